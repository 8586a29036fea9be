/*
 * Builds the filter panel's controls and judges single rows against them. An edit to the name or
 * the type first updates a derived value, the compiled expression or the type number, and then
 * asks the dialog to refill its list. RowPassesFilter reads those values together with the live
 * state of the text box and the check box, so a handler has to update its value before it calls
 * OnChange.
 */
#include "downloads/filelistfilter.h"

#include "downloads/filelistdialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/regex.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(FileListFilter, wxPanel)
    EVT_TEXT(FileListFilter::ID_NAME_TEXT, FileListFilter::OnChangeName)
    EVT_CHOICE(FileListFilter::ID_TYPE_CHOICE, FileListFilter::OnChangeType)
    EVT_CHECKBOX(FileListFilter::ID_ONDISK_CHECK, FileListFilter::OnChangeOnDisk)
wxEND_EVENT_TABLE()

FileListFilter::FileListFilter(wxWindow* parent, wxWindowID id, FileListDialog* dialog, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style), m_dialog(dialog)
{
    auto* main_sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    m_name_label = new wxStaticText(this, wxID_ANY, "Filename:", wxDefaultPosition, wxSize(90, -1));
    row->Add(m_name_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_name_text = new wxTextCtrl(this, ID_NAME_TEXT, wxEmptyString, wxDefaultPosition, wxSize(220, -1),
                                 wxSIMPLE_BORDER);
    const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_name_text->SetFont(wxFont(normal.GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    row->Add(m_name_text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* type_group = new wxBoxSizer(wxHORIZONTAL);
    m_type_label = new wxStaticText(this, wxID_ANY, "Filetype:");
    // A horizontal sizer takes vertical alignment only: the group sits at the row's end.
    type_group->Add(m_type_label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString types;
    types.Add("Any");
    types.Add("Map");
    types.Add("Mod");
    m_type_choice = new wxChoice(this, ID_TYPE_CHOICE, wxDefaultPosition, wxDefaultSize, types, wxSIMPLE_BORDER);
    type_group->Add(m_type_choice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(type_group, 0, wxEXPAND);

    auto* disk_group = new wxBoxSizer(wxHORIZONTAL);
    m_on_disk_check = new wxCheckBox(this, ID_ONDISK_CHECK, "Filter files already on disk");
    disk_group->Add(m_on_disk_check, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(disk_group, 0, wxEXPAND);

    box->Add(row, 1, wxEXPAND);
    main_sizer->Add(box, 1, wxEXPAND);
    SetSizer(main_sizer);
    Layout();
    main_sizer->SetSizeHints(this);

    CompileName();
    // No entry of the choice is selected yet, so the number is set directly to -1, the value that
    // picking "Any" gives.
    m_type_filter = -1;
    OnChange();
}

// Defined here, where wxRegEx is a complete type: the header only declares it, and the unique_ptr
// needs the whole class to delete it.
FileListFilter::~FileListFilter() = default;

// Compiling once per edit spares a compilation for each row. Text that is no valid expression
// still leaves an object, whose IsValid is false.
void FileListFilter::CompileName()
{
    m_name_expression = std::make_unique<wxRegEx>(m_name_text->GetValue(), wxRE_EXTENDED | wxRE_ICASE);
}

void FileListFilter::OnChange()
{
    if (m_dialog != nullptr)
        m_dialog->UpdateList();
}

void FileListFilter::OnChangeName(wxCommandEvent& /*event*/)
{
    CompileName();
    OnChange();
}

void FileListFilter::OnChangeType(wxCommandEvent& /*event*/)
{
    // The entries "Any", "Map" and "Mod" have the positions 0, 1 and 2, which become -1, 0 and 1.
    // RowPassesFilter compares 0 and 1 with the row's type; -1 meets neither test and lets every
    // type through.
    m_type_filter = m_type_choice->GetSelection() - 1;
    OnChange();
}

void FileListFilter::OnChangeOnDisk(wxCommandEvent& /*event*/)
{
    OnChange();
}

bool FileListFilter::RowPassesFilter(const TorrentTable::PRow& row)
{
    if (!row.ok())
        return false;
    const wxString name = row->name;
    // An empty box admits every name. "(v2" finds "Delta (V2)" as plain text although it does not
    // compile, and "^delta" finds the same name only as an expression.
    const bool contains = name.Upper().Contains(m_name_text->GetValue().Upper());
    // An expression that did not compile matches nothing (matching it would assert).
    if (!contains && !(m_name_expression && m_name_expression->IsValid() && m_name_expression->Matches(name)))
        return false;
    if (m_type_filter == 0 && row->type != 0)
        return false;
    if (m_type_filter == 1 && row->type != 1)
        return false;
    if (m_on_disk_check->IsChecked() && row->IsContentLocal())
        return false;
    return true;
}
