#ifndef VX_OPTIONS_USERACTIONS_H
#define VX_OPTIONS_USERACTIONS_H

// User groups and the actions bound to them, answered from memory; rebuilt from the
// settings store by Reload. User-interface thread only.

#include "core/useractionkeys.h"

#include <map>

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/string.h>

// The action bits (ActionFlag, ActionKeys) are those of the store.
class UserActions : public UserActionBits
{
public:

    // Runs Reload.
    UserActions();

    // False for a nick in no group, for ActionNone and for anything but a single bit;
    // otherwise whether the nick's group carries the action (nicks compared with case).
    bool UserHasAction(int action, const wxString& nick) const;
    // The nick's group, empty when it belongs to none.
    wxString GetUserGroup(const wxString& nick) const;
    // The group's action bits as loaded; 0 for a name that is no group.
    int GetGroupActions(const wxString& group) const;
    // The group's highlight colour, from the store; the default one for the empty name,
    // which is read from nowhere.
    wxColour GetGroupColor(const wxString& group) const;

    // Whether the nick belongs to a group; with warn, a group member also gets the notice
    // that one user cannot be in two groups.
    bool IsKnownUser(const wxString& nick, bool warn) const;
    // A copy of the sorted group names.
    wxArrayString GetGroupNames() const;

    // Each change goes to the store first; the model is then rebuilt from it and the views
    // showing groups are refreshed. The empty group name is refused (logged, nothing
    // changes): in the store it would name every group at once.
    // Creates the group (no actions, the new-group colour) unless it exists.
    void AddGroup(const wxString& group);
    // The group with its members, actions and colour.
    void DeleteGroup(const wxString& group);
    // Nothing for a nick already in a group or for the own nick while connected.
    void AddUserToGroup(const wxString& group, const wxString& nick);
    // Takes the nick out of its group; nothing (and no store write) for a nick in none.
    void RemoveUser(const wxString& nick);
    // Sets (add) or clears only the given bits.
    void ChangeAction(const wxString& group, int action, bool add);
    void SetGroupColor(const wxString& group, const wxColour& colour);

    // Rebuilds every map from the store's groups.
    void Reload();
    // Tells the views that show groups (the refresh installed, nothing without one).
    void UpdateUI();
    // The lobby's windows install theirs (options/groupviews.h); the model itself needs none.
    using ViewRefresh = void (*)();
    static void SetViewRefresh(ViewRefresh refresh);

private:
    typedef std::map<wxString, wxSortedArrayString> GroupMap;
    typedef std::map<wxString, int> GroupActionsMap;
    typedef std::map<int, wxArrayString> ActionGroupsMap;
    typedef std::map<int, wxArrayString> ActionPeopleMap;
    typedef std::map<wxString, wxString> PeopleGroupMap;

    GroupMap m_groupMap;
    GroupActionsMap m_groupActions;
    ActionGroupsMap m_actionsGroups;
    ActionPeopleMap m_actionsPeople;
    PeopleGroupMap m_peopleGroup;
    wxSortedArrayString m_knownUsers;
    wxSortedArrayString m_groupNames;
};

// The process-wide object, created on first use.
UserActions& useractions();

#endif
