#ifndef VX_TESTS_BATTLEROOM_TEXTFIT_H
#define VX_TESTS_BATTLEROOM_TEXTFIT_H

// Whether texts are shown whole: the cells a report list would cut (its columns against
// the texts' extents, and the columns against the list's width), and the controls laid
// out narrower than they ask to be.

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

// The list draws a cell's text 4 pixels in from each edge of its column.
inline constexpr int kListCellMargin = 8;

// "row,column: text" for every cell whose text does not fit its column, and "columns" when
// the columns together are wider than what the list shows.
inline std::vector<std::string> CutCells(wxListCtrl& list)
{
    std::vector<std::string> cut;
    int columns = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        columns += list.GetColumnWidth(column);
    if (columns > list.GetClientSize().GetWidth())
        cut.push_back("columns " + std::to_string(columns) + " > " + std::to_string(list.GetClientSize().GetWidth()));
    for (long row = 0; row < list.GetItemCount(); ++row) {
        const wxFont own = list.GetItemFont(row);
        const wxFont font = own.IsOk() ? own : list.GetFont();
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            const wxString text = list.GetItemText(row, column);
            int width = 0;
            list.GetTextExtent(text, &width, nullptr, nullptr, nullptr, &font);
            if (!text.empty() && width + kListCellMargin > list.GetColumnWidth(column))
                cut.push_back(std::to_string(row) + "," + std::to_string(column) + ": " + text.utf8_string());
        }
    }
    return cut;
}

// The labels, buttons, check boxes and choices under the window (itself included) whose
// text does not fit them as shown: a label or check box narrower than its best width, a
// button or a choice narrower than its text and the room its frame or arrow takes. (A
// button or choice may be given a width below its best one and still show its text.)
inline std::vector<std::string> NarrowControls(wxWindow& parent)
{
    std::vector<std::string> narrow;
    if (parent.IsShownOnScreen()) {
        const int width = parent.GetSize().GetWidth();
        int need = 0;
        wxString text;
        if (dynamic_cast<wxStaticText*>(&parent) != nullptr || dynamic_cast<wxCheckBox*>(&parent) != nullptr) {
            text = parent.GetLabel();
            need = parent.GetBestSize().GetWidth();
        } else if (dynamic_cast<wxAnyButton*>(&parent) != nullptr) {
            text = parent.GetLabel();
            need = parent.GetTextExtent(text).GetWidth() + 8;
        } else if (auto* choice = dynamic_cast<wxChoice*>(&parent)) {
            text = choice->GetStringSelection();
            need = parent.GetTextExtent(text).GetWidth() + 24;
        } else if (auto* combo = dynamic_cast<wxComboBox*>(&parent)) {
            text = combo->GetValue();
            need = parent.GetTextExtent(text).GetWidth() + 24;
        }
        if (width < need)
            narrow.push_back(text.utf8_string() + " " + std::to_string(width) + " < " + std::to_string(need));
    }
    for (wxWindow* child : parent.GetChildren()) {
        const std::vector<std::string> more = NarrowControls(*child);
        narrow.insert(narrow.end(), more.begin(), more.end());
    }
    return narrow;
}

#endif
