/*
 * Turns a list of online users, a filter and free typing into one field of names, from which the
 * result is read. The constructor builds the controls and then loads the list. Clicks pass through
 * m_selection, whose names are merged into the field, while filtering moves entries between the
 * list and m_hidden_entries without dropping names already chosen. Each list entry owns a heap
 * string through its item data, so entries must be added with AddEntry and removed with
 * RemoveEntry. m_quiet mutes the selection handlers while the dialog changes the list itself.
 */
#include "options/selectusersdialog.h"

#include "model/user.h"
#include "model/userlist.h"
#include "net/server.h"
#include "options/useractions.h"
#include "ui/iconimagelist.h"
#include "ui/ui.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/wupdlock.h>

#include <memory>

wxBEGIN_EVENT_TABLE(SelectUsersDialog, wxDialog)
    EVT_TEXT(SelectUsersDialog::ID_FILTER_TEXT, SelectUsersDialog::OnFilterText)
    EVT_LIST_ITEM_ACTIVATED(SelectUsersDialog::ID_USER_LIST, SelectUsersDialog::OnNameActivated)
    EVT_LIST_ITEM_DESELECTED(SelectUsersDialog::ID_USER_LIST, SelectUsersDialog::OnNameDeselected)
    EVT_LIST_ITEM_SELECTED(SelectUsersDialog::ID_USER_LIST, SelectUsersDialog::OnNameSelected)
    EVT_BUTTON(wxID_CANCEL, SelectUsersDialog::OnCancel)
    EVT_BUTTON(wxID_OK, SelectUsersDialog::OnOk)
wxEND_EVENT_TABLE()

namespace {

// The item data of a list entry is a pointer to its own copy of the name, allocated by AddEntry
// and freed by RemoveEntry.
wxString* EntryName(wxUIntPtr data)
{
    return reinterpret_cast<wxString*>(data);
}

// The list control hands a sort callback the data of two items, not their labels or indexes, which
// is why the entries carry their names. Both values are dereferenced, so every entry needs its
// string before a sort.
int wxCALLBACK CompareEntryNames(wxIntPtr a, wxIntPtr b, wxIntPtr /*unused*/)
{
    return EntryName(wxUIntPtr(a))->CmpNoCase(*EntryName(wxUIntPtr(b)));
}

} // namespace

wxArrayString SelectUsersDialog::GetUsers(wxWindow* parent)
{
    SelectUsersDialog dialog(parent, wxID_ANY, _("Select Users"), wxDefaultPosition, wxSize(358, 518));
    wxArrayString users;
    if (dialog.ShowModal() == wxID_OK)
        users = dialog.GetSelectedUsers();
    return users;
}

SelectUsersDialog::SelectUsersDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                     const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    m_main_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_filter_label = new wxStaticText(m_main_panel, wxID_ANY, _("Filter names"), wxDefaultPosition, wxDefaultSize,
                                      wxST_NO_AUTORESIZE);
    m_filter_text = new wxTextCtrl(m_main_panel, ID_FILTER_TEXT);
    m_filter_text->SetToolTip(_("Enter text filter to filter the online users list"));
    m_user_list = new wxListCtrl(m_main_panel, ID_USER_LIST, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxLC_SORT_ASCENDING | wxSUNKEN_BORDER);
    m_name_label = new wxStaticText(this, wxID_ANY, _("Name"));
    m_names_text = new wxTextCtrl(this, ID_NAMES_TEXT);
    m_separator_line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    m_ok_button = new wxButton(this, wxID_OK);
    m_cancel_button = new wxButton(this, wxID_CANCEL);

    auto* filter_row = new wxBoxSizer(wxHORIZONTAL);
    filter_row->Add(m_filter_label, 0, wxALIGN_BOTTOM | wxALL, 5);
    filter_row->Add(m_filter_text, 1, wxTOP | wxLEFT | wxRIGHT, 5);
    auto* panel_sizer = new wxBoxSizer(wxVERTICAL);
    panel_sizer->Add(filter_row, 0, wxEXPAND);
    panel_sizer->Add(m_user_list, 1, wxEXPAND | wxALL, 5);
    m_main_panel->SetSizer(panel_sizer);

    auto* names_row = new wxBoxSizer(wxHORIZONTAL);
    names_row->Add(m_name_label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    names_row->Add(m_names_text, 1, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_button_sizer = new wxStdDialogButtonSizer;
    m_button_sizer->AddButton(m_ok_button);
    m_button_sizer->AddButton(m_cancel_button);
    m_button_sizer->Realize();

    auto* main_sizer = new wxBoxSizer(wxVERTICAL);
    // Only the panel has a proportion, so extra height goes to the user list inside it and the
    // rows below keep their size.
    main_sizer->Add(m_main_panel, 1, wxEXPAND);
    main_sizer->Add(names_row, 0, wxEXPAND);
    main_sizer->Add(m_separator_line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    main_sizer->Add(m_button_sizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(main_sizer);
    Layout();

    InitializeList();
}

SelectUsersDialog::~SelectUsersDialog()
{
    // The list control does not own item data, so the strings are freed here, while the child
    // windows still exist; the base class destroys those afterwards.
    ClearList();
}

int SelectUsersDialog::ShowModal()
{
    m_selection.Clear();
    return wxDialog::ShowModal();
}

wxArrayString SelectUsersDialog::GetSelectedUsers() const
{
    // Typed names count as much as clicked ones: the field's text is the source, and m_selection
    // is not consulted.
    return ParseNamesField(m_names_text->GetValue());
}

void SelectUsersDialog::InitializeList()
{
    m_user_list->InsertColumn(0, _("Nickname"), wxLIST_FORMAT_LEFT, 300);
    // Shared with every list: not owned here.
    m_user_list->SetImageList(&icons(), wxIMAGE_LIST_NORMAL);
    m_user_list->SetImageList(&icons(), wxIMAGE_LIST_SMALL);
    m_user_list->SetImageList(&icons(), wxIMAGE_LIST_STATE);
    PopulateList();
}

void SelectUsersDialog::PopulateList()
{
    // Clearing comes before the connection check, so without a connection the list ends up empty
    // rather than stale.
    ClearList();
    Ui& controller = ui();
    if (!controller.IsConnected())
        return;
    wxWindowUpdateLocker frozen(m_user_list);
    UserList& users = controller.GetServer().GetUserList();
    for (int i = 0; i < users.GetNumUsers(); ++i) {
        User& user = users.GetUser(i);
        const wxString nick = user.GetNick();
        // Passing false asks about membership without raising the notice that a user cannot join a
        // second group.
        if (useractions().IsKnownUser(nick, false) || controller.IsThisMe(nick))
            continue;
        AddUser(nick, user.GetCountry());
    }
    SortList();
}

void SelectUsersDialog::AddUser(const wxString& name, const wxString& country)
{
    AddEntry(name, icons().GetFlagIcon(country));
}

long SelectUsersDialog::AddEntry(const wxString& name, int icon)
{
    // Position 0 is only a request, as a list with a sort style may place the entry elsewhere. The
    // name must therefore be attached at the returned index.
    const long index = m_user_list->InsertItem(0, name, icon);
    m_user_list->SetItemPtrData(index, reinterpret_cast<wxUIntPtr>(new wxString(name)));
    return index;
}

void SelectUsersDialog::RemoveEntry(long index)
{
    // The smart pointer takes over the string and frees it on return. The item data is zeroed
    // before the deletion, so nothing running during DeleteItem can pick up a pointer about to
    // dangle.
    std::unique_ptr<wxString> name(EntryName(m_user_list->GetItemData(index)));
    m_user_list->SetItemPtrData(index, 0);
    m_user_list->DeleteItem(index);
}

void SelectUsersDialog::ClearList()
{
    wxWindowUpdateLocker frozen(m_user_list);
    // The previous value is put back instead of false, because OnFilterText calls this with
    // m_quiet already true and needs it to stay so.
    const bool quiet = m_quiet;
    m_quiet = true;
    // Entries go one by one through RemoveEntry, since DeleteAllItems would leave their strings
    // allocated.
    while (m_user_list->GetItemCount() > 0)
        RemoveEntry(0);
    m_quiet = quiet;
}

void SelectUsersDialog::SortList()
{
    wxWindowUpdateLocker frozen(m_user_list);
    m_user_list->SortItems(CompareEntryNames, 0);
}

long SelectUsersDialog::FindEntry(const wxString& name) const
{
    for (long i = 0; i < m_user_list->GetItemCount(); ++i)
        if (m_user_list->GetItemText(i).CmpNoCase(name) == 0)
            return i;
    return -1;
}

void SelectUsersDialog::OnFilterText(wxCommandEvent& /*event*/)
{
    // Both sides are lowered, so case is ignored: "AN" keeps "Dan" and "Anna" and hides "Bob". An
    // empty filter hides nothing and brings every hidden entry back.
    const wxString filter = m_filter_text->GetValue().Lower();
    wxWindowUpdateLocker frozen(m_user_list);
    // GTK's generic list reports entries moved by a removal or the sort as deselected and
    // selected again: none of that is the user's doing.
    m_quiet = true;

    // Names are collected first and removed afterwards, as a removal during the scan would shift
    // the indexes still to be visited. For the same reason each one is looked up again by name.
    std::vector<wxString> leaving;
    for (long i = 0; i < m_user_list->GetItemCount(); ++i) {
        const wxString name = m_user_list->GetItemText(i);
        if (!filter.empty() && !name.Lower().Contains(filter)) {
            // The label alone is not enough to restore an entry later, so its flag is fetched too;
            // the mask limits the query to the image.
            wxListItem item;
            item.SetId(i);
            item.SetMask(wxLIST_MASK_IMAGE);
            m_user_list->GetItem(item);
            m_hidden_entries.push_back({name, item.GetImage()});
            leaving.push_back(name);
        }
    }
    // When nothing matches, emptying the list at once avoids a search for each name.
    if (long(leaving.size()) == m_user_list->GetItemCount()) {
        ClearList();
    } else {
        for (const wxString& name : leaving) {
            const long index = FindEntry(name);
            if (index >= 0)
                RemoveEntry(index);
        }
    }

    // Taken as a copy, since NameSelected rewrites the field while the last loop is still walking
    // these names.
    const wxArrayString names = GetSelectedUsers();
    // Going backwards keeps the indexes of unvisited elements valid after an erase. Entries hidden
    // just above fail the same test, so they stay hidden.
    for (size_t i = m_hidden_entries.size(); i-- > 0;) {
        if (filter.empty() || m_hidden_entries[i].name.Lower().Contains(filter)) {
            AddEntry(m_hidden_entries[i].name, m_hidden_entries[i].icon);
            m_hidden_entries.erase(m_hidden_entries.begin() + long(i));
        }
    }
    SortList();
    // An entry newly selected here counts as clicked.
    for (const wxString& name : names) {
        const long index = FindEntry(name);
        if (index < 0 || (m_user_list->GetItemState(index, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED))
            continue;
        m_user_list->SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // The handler ignores the event of this state change because m_quiet is set, so the effect
        // of a click is applied directly.
        NameSelected(m_user_list->GetItemText(index));
    }
    m_quiet = false;
}

namespace {

wxString EntryLabel(const wxListCtrl& list, const wxListEvent& event)
{
    // An event may arrive without its text; the label is then read from the list by index.
    return event.GetText().empty() ? list.GetItemText(event.GetIndex()) : event.GetText();
}

} // namespace

void SelectUsersDialog::OnNameSelected(wxListEvent& event)
{
    if (!m_quiet)
        NameSelected(EntryLabel(*m_user_list, event));
}

void SelectUsersDialog::NameSelected(const wxString& name)
{
    // A name already present is moved to the end, making it the latest selection. The check comes
    // first because Remove expects the name to be there.
    if (m_selection.Index(name, true) != wxNOT_FOUND)
        m_selection.Remove(name);
    m_selection.Add(name);
    UpdateNamesField();
}

void SelectUsersDialog::OnNameDeselected(wxListEvent& event)
{
    if (m_quiet)
        return;
    const wxString name = EntryLabel(*m_user_list, event);
    // The name has to leave m_selection before UpdateNamesField runs, or the merge would put it
    // straight back into the field.
    if (m_selection.Index(name, true) != wxNOT_FOUND)
        m_selection.Remove(name);
    wxArrayString names = GetSelectedUsers();
    const int at = names.Index(name, true);
    if (at != wxNOT_FOUND)
        names.RemoveAt(size_t(at));
    // Written before UpdateNamesField, which parses the field again and adds any still selected
    // name that is missing from it.
    m_names_text->ChangeValue(BuildNamesText(names));
    UpdateNamesField();
}

void SelectUsersDialog::OnNameActivated(wxListEvent& event)
{
    m_selection.Clear();
    m_selection.Add(EntryLabel(*m_user_list, event));
    EndModal(wxID_OK);
}

void SelectUsersDialog::OnCancel(wxCommandEvent& /*event*/)
{
    EndModal(wxID_CANCEL);
}

void SelectUsersDialog::OnOk(wxCommandEvent& /*event*/)
{
    EndModal(wxID_OK);
}

void SelectUsersDialog::UpdateNamesField()
{
    m_names_text->ChangeValue(BuildNamesText(MergeSelection(GetSelectedUsers(), m_selection)));
}

wxArrayString SelectUsersDialog::MergeSelection(const wxArrayString& field, const wxArrayString& selection)
{
    // With "Ann" in the field and Bob, then Cid selected, the result is Cid, Bob, Ann. Comparing
    // against the growing result also keeps two spellings of one selected name from both being
    // inserted.
    wxArrayString merged = field;
    for (const wxString& selected : selection) {
        bool present = false;
        for (const wxString& name : merged)
            present = present || name.CmpNoCase(selected) == 0;
        if (!present)
            merged.Insert(selected, 0);
    }
    return merged;
}

wxArrayString SelectUsersDialog::ParseNamesField(const wxString& text)
{
    // "Ann, Bob" gives "Ann", an empty name and "Bob", because the comma and the space each
    // separate.
    return wxStringTokenize(text, ";, ", wxTOKEN_RET_EMPTY);
}

wxString SelectUsersDialog::BuildNamesText(const wxArrayString& names)
{
    wxString text;
    for (const wxString& name : names) {
        // The test looks at the text so far, not the position: an empty name in the middle keeps
        // its separator ("a;;b"), while leading empty names vanish.
        if (!text.empty())
            text += ";";
        text += name;
    }
    return text;
}
