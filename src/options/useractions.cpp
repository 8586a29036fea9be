/*
 * Keeps lookup tables of groups, members and actions derived from the settings store. Every change
 * follows one order: write to the store, rebuild all tables with Reload, then call UpdateUI, so
 * views refresh against a complete model. Queries use the tables, except for the highlight colour,
 * which is read from the store. Since Reload empties the tables, references and iterators into
 * them do not survive a change.
 */
#include "options/useractions.h"

#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "ui/customdialogs.h"
#include "ui/ui.h"

#include <wx/intl.h>
#include <wx/log.h>

namespace {

// The empty name reaches the whole "/Groups/" subtree of the store.
bool Refused(const wxString& group, const char* operation)
{
    // A true result means the caller must return before touching the store; the operation name
    // only serves the log.
    if (!group.empty())
        return false;
    wxLogWarning("%s: the empty group name is refused", operation);
    return true;
}

} // namespace

// The first call constructs the object and so runs Reload, which means the settings must be usable
// by then.
UserActions& useractions()
{
    static GlobalObjectHolder<UserActions> holder;
    return holder.GetInstance();
}

UserActions::UserActions()
{
    Reload();
}

bool UserActions::UserHasAction(int action, const wxString& nick) const
{
    // Most users are in no group: every log-on and status asks.
    if (action == ActionNone || m_knownUsers.IsEmpty() || m_knownUsers.Index(nick) == wxNOT_FOUND)
        return false;
    // Looked up with find, as indexing would insert an empty entry for an unknown action and is
    // not possible in a const method.
    const auto people = m_actionsPeople.find(action);
    return people != m_actionsPeople.end() && people->second.Index(nick, true) != wxNOT_FOUND;
}

wxString UserActions::GetUserGroup(const wxString& nick) const
{
    const auto group = m_peopleGroup.find(nick);
    return group == m_peopleGroup.end() ? wxString() : group->second;
}

bool UserActions::IsKnownUser(const wxString& nick, bool warn) const
{
    // Membership is decided silently; the notice needs both a known nick and warn. It is not
    // modal, so the caller gets its answer without waiting for the user.
    const bool known = m_knownUsers.Index(nick) != wxNOT_FOUND;
    if (known && warn)
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                    _("To prevent logical inconsistencies, adding a user to more than one group is not allowed"),
                                    _("Cannot add user to group"), wxOK | wxICON_INFORMATION);
    return known;
}

namespace {
// A single slot: installing another function replaces the one before, and a null pointer turns
// refreshing off.
UserActions::ViewRefresh g_view_refresh = nullptr;
} // namespace

void UserActions::SetViewRefresh(ViewRefresh refresh)
{
    g_view_refresh = refresh;
}

void UserActions::UpdateUI()
{
    if (g_view_refresh != nullptr)
        g_view_refresh();
}

int UserActions::GetGroupActions(const wxString& group) const
{
    const auto actions = m_groupActions.find(group);
    return actions == m_groupActions.end() ? 0 : actions->second;
}

wxColour UserActions::GetGroupColor(const wxString& group) const
{
    // Reading records the default: for the empty name that would make a group "Opts".
    if (group.empty())
        return wxColour("#64648C");
    return settings().GetGroupHLColor(group);
}

wxArrayString UserActions::GetGroupNames() const
{
    wxArrayString names;
    for (const wxString& group : m_groupNames)
        names.Add(group);
    return names;
}

void UserActions::AddGroup(const wxString& group)
{
    if (Refused(group, "AddGroup"))
        return;
    settings().AddGroup(group);
    Reload();
    UpdateUI();
}

void UserActions::DeleteGroup(const wxString& group)
{
    if (Refused(group, "DeleteGroup"))
        return;
    settings().DeleteGroup(group);
    Reload();
    UpdateUI();
}

void UserActions::AddUserToGroup(const wxString& group, const wxString& nick)
{
    if (Refused(group, "AddUserToGroup") || IsKnownUser(nick, false) || ui().IsThisMe(nick))
        return;
    // This refers into m_groupMap, which Reload clears, so it must not be used after that call.
    // The whole member list is written, not just the new nick.
    wxSortedArrayString& members = m_groupMap[group];
    members.Add(nick);
    settings().SetGroupMembers(members, group);
    Reload();
    UpdateUI();
}

void UserActions::ChangeAction(const wxString& group, int action, bool add)
{
    if (Refused(group, "ChangeAction"))
        return;
    const int actions = GetGroupActions(group);
    // With bits 5 set, adding 2 gives 7 and clearing 4 gives 1. Adding a bit already set or
    // clearing an absent one leaves the value unchanged.
    settings().SetGroupActions(group, add ? (actions | action) : (actions & ~action));
    Reload();
    UpdateUI();
}

void UserActions::SetGroupColor(const wxString& group, const wxColour& colour)
{
    if (Refused(group, "SetGroupColor"))
        return;
    settings().SetGroupHLColor(colour, group);
    Reload();
    UpdateUI();
}

void UserActions::RemoveUser(const wxString& nick)
{
    const auto group = m_peopleGroup.find(nick);
    if (group == m_peopleGroup.end())
        return;
    // Both this reference and the iterator end with Reload, so the group name is last used in the
    // store write before it.
    wxSortedArrayString& members = m_groupMap[group->second];
    members.Remove(nick);
    settings().SetGroupMembers(members, group->second);
    Reload();
    UpdateUI();
}

void UserActions::Reload()
{
    Settings& store = settings();
    // The names are loaded first because the loops below walk them, in sorted order.
    m_groupNames.Clear();
    for (const wxString& group : store.GetGroups())
        m_groupNames.Add(group);

    m_groupMap.clear();
    m_groupActions.clear();
    m_actionsGroups.clear();
    m_actionsPeople.clear();
    m_peopleGroup.clear();
    m_knownUsers.Clear();

    for (const wxString& group : m_groupNames) {
        wxSortedArrayString& members = m_groupMap[group];
        for (const wxString& nick : store.GetGroupMembers(group))
            members.Add(nick);
        for (const wxString& nick : members) {
            m_knownUsers.Add(nick);
            // If the store lists a nick in two groups, the later group in sorted order wins: for
            // "A" and "B" the nick maps to "B". It still gets the actions of both.
            m_peopleGroup[nick] = group;
        }
        m_groupActions[group] = store.GetGroupActions(group);
    }

    // Only single bits get an entry, so a combination of bits finds nobody.
    for (int i = 0; i < ActionCount; ++i) {
        // Bit i stands for action i, so i = 2 gives 4. Both lists are created even when no group
        // carries the action.
        const int bit = 1 << i;
        wxArrayString& groups = m_actionsGroups[bit];
        wxArrayString& people = m_actionsPeople[bit];
        for (const wxString& group : m_groupNames) {
            if ((m_groupActions[group] & bit) == 0)
                continue;
            groups.Add(group);
            for (const wxString& nick : m_groupMap[group])
                people.Add(nick);
        }
    }
    // Every group is listed under ActionNone, whatever its bits. UserHasAction rejects that value
    // before any lookup.
    m_actionsGroups[ActionNone] = m_groupNames;
}
