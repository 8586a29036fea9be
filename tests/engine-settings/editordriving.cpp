/*
 * Reads a settings frame's notebook and menus and changes its controls from code, without moving
 * the pointer. The page readers go through EditorNotebook and give an empty or null result when
 * the frame has no notebook. Setting a menu item, combo box or slider from code sends no command
 * event, so each driver first sets the new state and then sends the event itself; handlers that
 * read the control back then find the new value.
 */
#include "engine-settings/editordriving.h"

#include "engine-settings/pagetest.h"
#include "engine-settings/settings_frame.h"

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <functional>

wxNotebook* EditorNotebook(wxWindow* frame)
{
    return dynamic_cast<wxNotebook*>(frame->FindWindow(kSettingsNotebookId));
}

std::vector<wxString> PageLabels(wxWindow* frame)
{
    std::vector<wxString> labels;
    wxNotebook* notebook = EditorNotebook(frame);
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
        labels.push_back(notebook->GetPageText(i));
    return labels;
}

wxString SelectedPageLabel(wxWindow* frame)
{
    wxNotebook* notebook = EditorNotebook(frame);
    const int selected = notebook ? notebook->GetSelection() : wxNOT_FOUND;
    return selected == wxNOT_FOUND ? wxString() : notebook->GetPageText(selected);
}

wxWindow* PageById(wxWindow* frame, int id)
{
    wxNotebook* notebook = EditorNotebook(frame);
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
        if (notebook->GetPage(i)->GetId() == id)
            return notebook->GetPage(i);
    return nullptr;
}

bool MenuItemChecked(wxWindow* frame, int item)
{
    auto* top = dynamic_cast<wxFrame*>(frame);
    wxMenuBar* bar = top ? top->GetMenuBar() : nullptr;
    return bar && bar->FindItem(item) && bar->IsChecked(item);
}

bool ChooseMenuItem(wxWindow* frame, int item)
{
    auto* top = dynamic_cast<wxFrame*>(frame);
    wxMenuBar* bar = top ? top->GetMenuBar() : nullptr;
    wxMenu* menu = nullptr;
    // FindItem searches submenus too and fills in the menu that holds the item, the one that has
    // to send the event.
    wxMenuItem* entry = bar ? bar->FindItem(item, &menu) : nullptr;
    if (!entry)
        return false;
    // SendEvent takes -1 for an item that cannot be checked; otherwise the event carries the state
    // reached after the change.
    int checked = -1;
    if (entry->IsCheck()) {
        entry->Check(!entry->IsChecked());
        checked = entry->IsChecked();
    } else if (entry->IsRadio()) {
        entry->Check(true);
        checked = 1;
    }
    menu->SendEvent(item, checked);
    return true;
}

bool SelectEntry(wxComboBox* choice, const wxString& text)
{
    // The match is case-sensitive, so a text differing only in case is refused.
    const int at = choice->FindString(text, true);
    if (at == wxNOT_FOUND)
        return false;
    Choose(choice, at);
    return true;
}

void SlideTo(wxSlider* slider, int position)
{
    slider->SetValue(position);
    wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
    event.SetEventObject(slider);
    event.SetInt(position);
    slider->GetEventHandler()->ProcessEvent(event);
}

wxString BoxText(wxDialog& box)
{
    wxString text;
    // A named std::function, because the lambda calls itself to reach texts nested in panels; they
    // come out depth first.
    std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                text += (text.empty() ? "" : "\n") + label->GetLabel();
            collect(child);
        }
    };
    collect(&box);
    return text;
}
