/*
 * Shows the user groups in a list and, beside it, the actions, highlight colour and members of the
 * one group named by m_current_group. ShowGroup is the path that changes the shown group: it sets
 * that name and then refreshes the selection, boxes, colour and members from useractions() and the
 * settings. Changes go to useractions() at once, with no apply step. Update refreshes the two
 * lists when groups or members change, but leaves the boxes and the colour alone while a group is
 * shown. The lists must be filled before a row can be looked up by name.
 */
#include "options/groupoptionspanel.h"

#include "core/settings.h"
#include "options/selectusersdialog.h"
#include "options/useractions.h"
#include "ui/uiutils.h"
#include "widgets/colorbutton.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

// The seven action boxes share one handler because it writes the state of all of them, whichever
// was clicked. Selections in the two lists have a handler each.
wxBEGIN_EVENT_TABLE(GroupOptionsPanel, wxPanel)
    EVT_BUTTON(GroupOptionsPanel::ID_REMOVE_GROUP, GroupOptionsPanel::OnRemoveGroup)
    EVT_BUTTON(GroupOptionsPanel::ID_RENAME_GROUP, GroupOptionsPanel::OnRenameGroup)
    EVT_BUTTON(GroupOptionsPanel::ID_ADD_GROUP, GroupOptionsPanel::OnAddNewGroup)
    EVT_LISTBOX(GroupOptionsPanel::ID_GROUP_LIST, GroupOptionsPanel::OnGroupSelected)
    EVT_CHECKBOX(GroupOptionsPanel::ID_NOTIFY_LOGIN, GroupOptionsPanel::OnActionChanged)
    EVT_CHECKBOX(GroupOptionsPanel::ID_IGNORE_CHAT, GroupOptionsPanel::OnActionChanged)
    EVT_CHECKBOX(GroupOptionsPanel::ID_NOTIFY_HOSTED, GroupOptionsPanel::OnActionChanged)
    EVT_CHECKBOX(GroupOptionsPanel::ID_IGNORE_PM, GroupOptionsPanel::OnActionChanged)
    EVT_CHECKBOX(GroupOptionsPanel::ID_NOTIFY_STATUS, GroupOptionsPanel::OnActionChanged)
    EVT_CHECKBOX(GroupOptionsPanel::ID_AUTOKICK, GroupOptionsPanel::OnActionChanged)
    EVT_CHECKBOX(GroupOptionsPanel::ID_HIGHLIGHT, GroupOptionsPanel::OnActionChanged)
    EVT_BUTTON(GroupOptionsPanel::ID_HIGHLIGHT_COLOR, GroupOptionsPanel::OnHighlightColor)
    EVT_LISTBOX(GroupOptionsPanel::ID_MEMBERS_LIST, GroupOptionsPanel::OnUserSelected)
    EVT_BUTTON(GroupOptionsPanel::ID_ADD_USERS, GroupOptionsPanel::OnAddUsers)
    EVT_BUTTON(GroupOptionsPanel::ID_REMOVE_USERS, GroupOptionsPanel::OnRemoveUsers)
wxEND_EVENT_TABLE()

namespace {

// Creates one action box and puts it into the next free cell of the grid, so the order of the
// calls decides where each box stands. border_flags says which sides get the 5 pixel border.
wxCheckBox* ActionCheck(wxWindow* parent, wxSizer& grid, int id, const wxString& label, const wxString& tip,
                        int border_flags)
{
    auto* check = new wxCheckBox(parent, id, label);
    check->SetToolTip(tip);
    grid.Add(check, 0, border_flags, 5);
    return check;
}

// wxBU_EXACTFIT makes the button only as wide as its label needs. Unlike ActionCheck, it adds
// nothing to a sizer; the caller has to place the button.
wxButton* NarrowButton(wxWindow* parent, int id, const wxString& label, const wxString& tip)
{
    auto* button = new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    button->SetToolTip(tip);
    return button;
}

} // namespace

// Builds the group list with its buttons on the left and the details of the shown group on the
// right, then shows the first group. Controls inside a static box get that box as parent, not the
// panel.
GroupOptionsPanel::GroupOptionsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : wxPanel(parent, id, pos, size, style)
{
    // The control sorts its rows itself, so a row number here need not match the position in
    // GetGroupNames(). For that reason groups are looked up by name throughout, not by index.
    m_group_list = new wxListBox(this, ID_GROUP_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxLB_SORT | wxLB_SINGLE | wxLB_ALWAYS_SB);
    m_remove_group_button = NarrowButton(this, ID_REMOVE_GROUP, _("Remove"), _("Remove an existing group"));
    // Off until ShowGroup finds a selected row.
    m_remove_group_button->Disable();
    m_rename_group_button = NarrowButton(this, ID_RENAME_GROUP, _("Rename.."), _("Rename an existing group"));
    m_rename_group_button->Disable();
    m_add_group_button = NarrowButton(this, ID_ADD_GROUP, _("Add New.."), _("Add new group"));

    m_group_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    auto* actions_box = new wxStaticBoxSizer(wxVERTICAL, m_group_panel, _("Group Actions"));
    wxWindow* actions = actions_box->GetStaticBox();
    // Two columns, filled row by row. Seven boxes and the colour row make eight cells, so the
    // highlight box and its colour share the fourth and last row; a box added before them would
    // split the pair.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    const int top_sides = wxTOP | wxLEFT | wxRIGHT;
    m_notify_login_check = ActionCheck(actions, *grid, ID_NOTIFY_LOGIN, _("Notify login/logout"),
                                       _("Notify when users of this group go online or offline"), top_sides);
    m_ignore_chat_check = ActionCheck(actions, *grid, ID_IGNORE_CHAT, _("Ignore Chat"),
                                      _("Ignore anything said in channel by any of the users in this group"),
                                      top_sides);
    m_notify_hosted_check = ActionCheck(actions, *grid, ID_NOTIFY_HOSTED, _("Notify Hosted Battles"),
                                        _("Notify when users of this group hosts a battle"), top_sides);
    m_ignore_pm_check = ActionCheck(actions, *grid, ID_IGNORE_PM, _("Ignore PM"),
                                    _("Ignore anything said in private chat by any of the users in this group"),
                                    top_sides);
    m_notify_status_check = ActionCheck(actions, *grid, ID_NOTIFY_STATUS, _("Notify Status Change"),
                                        _("Notify when the status of a users in this group changes"), top_sides);
    m_autokick_check = ActionCheck(actions, *grid, ID_AUTOKICK, _("Autokick"),
                                   _("Auto kick any of the users in this group from battles hosted"), wxALL);
    m_highlight_check = ActionCheck(actions, *grid, ID_HIGHLIGHT, _("Highlight"),
                                    _("Highlight battles and the names of users in this group"), top_sides);
    auto* colour_row = new wxBoxSizer(wxHORIZONTAL);
    m_highlight_color_label = new wxStaticText(actions, wxID_ANY, _("Highlight Color"), wxDefaultPosition,
                                               wxDefaultSize, wxST_NO_AUTORESIZE);
    colour_row->Add(m_highlight_color_label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // At its natural size, as the chat page's colour buttons.
    m_highlight_color_button =
        new ColorButton(actions, ID_HIGHLIGHT_COLOR, *wxBLACK, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    m_highlight_color_button->SetToolTip(_("Select highlight color"));
    colour_row->Add(m_highlight_color_button, 0, wxALL, 5);
    grid->Add(colour_row, 1, wxEXPAND);
    actions_box->Add(grid, 0, wxEXPAND);

    auto* users_box = new wxStaticBoxSizer(wxVERTICAL, m_group_panel, _("Users in group"));
    wxWindow* users = users_box->GetStaticBox();
    auto* users_row = new wxBoxSizer(wxHORIZONTAL);
    // Several members can be selected, so that one click on Remove takes them all. There is no
    // sort style, because ReloadUsersList puts the names in order before it sets them.
    m_members_list = new wxListBox(users, ID_MEMBERS_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                   wxLB_MULTIPLE);
    users_row->Add(m_members_list, 1, wxEXPAND | wxALL, 5);
    auto* users_buttons = new wxBoxSizer(wxVERTICAL);
    m_add_users_button = NarrowButton(users, ID_ADD_USERS, _("Add.."), _("Add users to group"));
    m_remove_users_button = NarrowButton(users, ID_REMOVE_USERS, _("Remove"), _("Remove users from group"));
    // Enabled by OnUserSelected once a member is selected, and disabled again whenever the list is
    // refilled.
    m_remove_users_button->Disable();
    users_buttons->Add(m_add_users_button, 0, wxEXPAND | wxTOP | wxRIGHT, 5);
    users_buttons->Add(m_remove_users_button, 0, wxEXPAND | wxTOP | wxRIGHT, 5);
    users_row->Add(users_buttons);
    users_box->Add(users_row, 1, wxEXPAND);

    auto* group_sizer = new wxBoxSizer(wxVERTICAL);
    group_sizer->Add(actions_box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    group_sizer->Add(users_box, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    m_group_panel->SetSizer(group_sizer);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_group_list, 1, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 5);
    auto* group_buttons = new wxBoxSizer(wxHORIZONTAL);
    group_buttons->Add(m_remove_group_button, 0, wxTOP | wxLEFT | wxRIGHT, 5);
    group_buttons->Add(m_rename_group_button, 0, wxTOP | wxLEFT | wxRIGHT, 5);
    group_buttons->AddStretchSpacer();
    group_buttons->Add(m_add_group_button, 0, wxTOP | wxLEFT | wxRIGHT, 5);
    left->Add(group_buttons, 0, wxEXPAND | wxBOTTOM, 5);

    auto* main_sizer = new wxBoxSizer(wxHORIZONTAL);
    // Extra width is shared 2 to 3: of 500 pixels the group list gets about 200 and the details
    // about 300.
    main_sizer->Add(left, 2, wxEXPAND);
    main_sizer->Add(m_group_panel, 3, wxEXPAND | wxALL, 5);
    SetSizer(main_sizer);
    Layout();

    // Last, because it writes to nearly every control created above.
    ShowFirstGroup();
}

// Replaces the toolkit's Update, which only repaints, with one that first brings the lists up to
// date with the stored groups.
void GroupOptionsPanel::Update()
{
    // A group that came while none was shown is shown: the page is never left without one
    // while groups exist.
    if (m_current_group.empty() && !GetFirstGroupName().empty()) {
        ShowFirstGroup();
    } else {
        // The shown group stays the same here. If it no longer exists, no row is selected and the
        // member list comes out empty.
        ReloadGroupsList();
        ReloadUsersList();
    }
    // The base method repaints at once whatever the reload has invalidated.
    wxPanel::Update();
}

// First in the order of GetGroupNames(), which need not be the top row of the sorted list. Empty
// when there are no groups, and that empty name is how the page knows that it shows none.
wxString GroupOptionsPanel::GetFirstGroupName() const
{
    const wxArrayString names = useractions().GetGroupNames();
    return names.IsEmpty() ? wxString() : names[0];
}

// Makes the given group the shown one; an empty name stands for the first group. The group list
// must already hold the name, since only its selection is changed here, so callers that add or
// delete a group run ReloadGroupsList first.
void GroupOptionsPanel::ShowGroup(const wxString& group)
{
    m_current_group = group.empty() ? GetFirstGroupName() : group;
    // The search respects case, so "Clan" and "clan" are two groups. When the name is not listed,
    // the old selection is cleared rather than left on another group's row.
    const int at = m_group_list->FindString(m_current_group, true);
    if (at != wxNOT_FOUND)
        m_group_list->SetSelection(at);
    else
        m_group_list->SetSelection(wxNOT_FOUND);

    // One bit for each action. A mask with only ActionIgnorePm and ActionHighlight set ticks those
    // two boxes and clears the other five. SetValue sends no checkbox event, so filling the boxes
    // does not run OnActionChanged and write them back.
    const int actions = useractions().GetGroupActions(m_current_group);
    m_notify_login_check->SetValue(actions & UserActions::ActionNotifyLogin);
    m_ignore_chat_check->SetValue(actions & UserActions::ActionIgnoreChat);
    m_notify_hosted_check->SetValue(actions & UserActions::ActionNotifyHosted);
    m_ignore_pm_check->SetValue(actions & UserActions::ActionIgnorePm);
    m_notify_status_check->SetValue(actions & UserActions::ActionNotifyStatus);
    m_autokick_check->SetValue(actions & UserActions::ActionAutokick);
    m_highlight_check->SetValue(actions & UserActions::ActionHighlight);
    m_highlight_color_button->SetColor(useractions().GetGroupColor(m_current_group));
    ReloadUsersList();
    // Depends on the selected row, so it has to come after the selection above. The button is
    // enabled for "Default" too; OnRemoveGroup turns that group down.
    m_remove_group_button->Enable(!m_group_list->GetStringSelection().empty());
    EnableGroupControls();
}

// Greys the controls that act on the shown group when there is none. The button that removes
// members is left out, because it follows the selection in the member list instead.
void GroupOptionsPanel::EnableGroupControls()
{
    const bool shown = !m_current_group.empty();
    // The casts give the braced list a single element type; with the mixed control types the loop
    // would not compile.
    for (wxWindow* control :
         {static_cast<wxWindow*>(m_notify_login_check), static_cast<wxWindow*>(m_ignore_chat_check),
          static_cast<wxWindow*>(m_notify_hosted_check), static_cast<wxWindow*>(m_ignore_pm_check),
          static_cast<wxWindow*>(m_notify_status_check), static_cast<wxWindow*>(m_autokick_check),
          static_cast<wxWindow*>(m_highlight_check), static_cast<wxWindow*>(m_highlight_color_button),
          static_cast<wxWindow*>(m_add_users_button)})
        control->Enable(shown);
}

// The list is filled first so that ShowGroup can find and select the row of the group it picks.
void GroupOptionsPanel::ShowFirstGroup()
{
    ReloadGroupsList();
    ShowGroup(wxString());
}

// Clear also drops the selection, so the shown group is selected again by name afterwards. Setting
// it from code sends no list event, so OnGroupSelected is not run. If the group is gone, no row is
// selected and m_current_group keeps the old name.
void GroupOptionsPanel::ReloadGroupsList()
{
    m_group_list->Clear();
    for (const wxString& group : useractions().GetGroupNames())
        m_group_list->Append(group);
    const int at = m_group_list->FindString(m_current_group, true);
    if (at != wxNOT_FOUND)
        m_group_list->SetSelection(at);
}

// Refills the member list for m_current_group, so that name has to be set before the call. Any
// selection among the members is lost.
void GroupOptionsPanel::ReloadUsersList()
{
    // A group deleted elsewhere while shown has no members; reading them would bring its
    // path back into the store.
    wxArrayString members;
    // Case matters here as well, and an empty m_current_group that matches no group leaves the
    // list empty.
    if (useractions().GetGroupNames().Index(m_current_group, true) != wxNOT_FOUND)
        members = settings().GetGroupMembers(m_current_group);
    // By character codes: every upper-case initial before every lower-case one.
    members.Sort([](const wxString& a, const wxString& b) { return a.Cmp(b); });
    m_members_list->Set(members);
    // The refilled list has no selected rows, and no event reports that, so the button is switched
    // off here.
    m_remove_users_button->Disable();
}

// The selected name is checked against the present groups before it is shown. A row whose group
// has since been deleted, or an event that leaves nothing selected, changes nothing.
void GroupOptionsPanel::OnGroupSelected(wxCommandEvent& /*event*/)
{
    const wxString selected = m_group_list->GetStringSelection();
    if (useractions().GetGroupNames().Index(selected, true) != wxNOT_FOUND)
        ShowGroup(selected);
}

// Cancelling changes nothing. Confirming an empty name adds no group, and ShowGroup, given that
// empty name, goes to the first one.
void GroupOptionsPanel::OnAddNewGroup(wxCommandEvent& /*event*/)
{
    wxTextEntryDialog ask(this, _("Name of new group:"), _("Add New Group"), wxEmptyString,
                          wxOK | wxCANCEL | wxCENTRE);
    if (ask.ShowModal() != wxID_OK)
        return;
    const wxString name = ask.GetValue();
    if (!name.empty())
        useractions().AddGroup(name);
    // The new name must be in the list before ShowGroup looks for its row; otherwise the group
    // would be shown with no row selected and Remove greyed.
    ReloadGroupsList();
    ShowGroup(name);
}

// The group named "Default" is not deleted from this page, and without a shown group there is
// nothing to delete.
void GroupOptionsPanel::OnRemoveGroup(wxCommandEvent& /*event*/)
{
    if (m_current_group == "Default" || m_current_group.empty())
        return;
    useractions().DeleteGroup(m_current_group);
    ReloadGroupsList();
    // The deleted name is still in m_current_group at this point; the empty argument replaces it
    // with the first of the remaining groups, or with an empty name when none is left.
    ShowGroup(wxString());
}

void GroupOptionsPanel::OnRenameGroup(wxCommandEvent& /*event*/) {}

void GroupOptionsPanel::OnActionChanged(wxCommandEvent& /*event*/)
{
    if (m_current_group.empty())
        return;
    // Every box is written, in this order, not only the one clicked. Each change refreshes
    // this page, which leaves the boxes alone; the group is taken before the first.
    const wxString group = m_current_group;
    // Pairs each box with its action bit, matching the pairs ShowGroup reads. An action added to
    // the page has to appear in both places.
    const std::pair<wxCheckBox*, int> boxes[] = {
        {m_notify_login_check, UserActions::ActionNotifyLogin},   {m_ignore_chat_check, UserActions::ActionIgnoreChat},
        {m_notify_hosted_check, UserActions::ActionNotifyHosted}, {m_ignore_pm_check, UserActions::ActionIgnorePm},
        {m_notify_status_check, UserActions::ActionNotifyStatus}, {m_autokick_check, UserActions::ActionAutokick},
        {m_highlight_check, UserActions::ActionHighlight},
    };
    // One click makes seven calls: ticking only Highlight also sends the other six with the state
    // they already show. Were Update to reload the boxes from the store between two calls, a
    // clicked box not yet written would fall back to its old state.
    for (const auto& box : boxes)
        useractions().ChangeAction(group, box.second, box.first->IsChecked());
}

// Without a shown group, or when no valid colour comes back, the stored colour stays as it is.
void GroupOptionsPanel::OnHighlightColor(wxCommandEvent& event)
{
    auto* button = dynamic_cast<ColorButton*>(event.GetEventObject());
    if (button == nullptr || m_current_group.empty())
        return;
    const wxColour chosen = GetColourFromUser(this, button->GetColor(), m_current_group, "Default");
    if (!chosen.IsOk())
        return;
    // The button is coloured here because Update does not reload the colour of the shown group.
    button->SetColor(chosen);
    useractions().SetGroupColor(m_current_group, chosen);
}

// GetSelections returns the number of selected rows, so the button is usable while at least one
// member is selected.
void GroupOptionsPanel::OnUserSelected(wxCommandEvent& /*event*/)
{
    wxArrayInt selected;
    m_remove_users_button->Enable(m_members_list->GetSelections(selected) > 0);
}

// Adds the chosen names one by one to the shown group. An empty array from the dialog leaves both
// the group and the list as they were.
void GroupOptionsPanel::OnAddUsers(wxCommandEvent& /*event*/)
{
    if (m_current_group.empty())
        return;
    const wxArrayString users = SelectUsersDialog::GetUsers(this);
    for (const wxString& user : users) {
        // Adjacent separators in the dialog's names field give empty names.
        if (!user.empty())
            useractions().AddUserToGroup(m_current_group, user);
    }
    if (!users.IsEmpty())
        ReloadUsersList();
}

// Removes the selected members by name, then refills the list, which also disables the button
// again.
void GroupOptionsPanel::OnRemoveUsers(wxCommandEvent& /*event*/)
{
    // Taken before the first change: each one refills the list.
    wxArrayInt selected;
    m_members_list->GetSelections(selected);
    // Row numbers are turned into names while they still fit the list. With A, B and C listed and
    // rows 0 and 1 selected, row 1 would be C, not B, once A was gone.
    wxArrayString names;
    for (int index : selected)
        names.Add(m_members_list->GetString(unsigned(index)));
    for (const wxString& name : names)
        useractions().RemoveUser(name);
    ReloadUsersList();
}
