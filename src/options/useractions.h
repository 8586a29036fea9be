#ifndef VX_OPTIONS_USERACTIONS_H
#define VX_OPTIONS_USERACTIONS_H

// User groups and the actions bound to them, answered from memory; rebuilt from the
// settings store by Reload. User-interface thread only.

#include <map>

#include <wx/arrstr.h>
#include <wx/string.h>

class UserActions
{
public:
    // One bit per action; a group's actions are a set of them.
    enum ActionFlag {
        ActionNone = 1,
        ActionHighlight = 2,
        ActionNotifyLogin = 4,
        ActionIgnoreChat = 8,
        ActionIgnorePm = 16,
        ActionAutokick = 32,
        ActionNotifyHosted = 64,
        ActionNotifyStatus = 128,
    };

    // Runs Reload.
    UserActions();

    // False for a nick in no group, for ActionNone and for anything but a single bit;
    // otherwise whether the nick's group carries the action (nicks compared with case).
    bool UserHasAction(int action, const wxString& nick) const;
    // The nick's group, empty when it belongs to none.
    wxString GetUserGroup(const wxString& nick) const;

    // Whether the nick belongs to a group; with warn, a group member also gets the notice
    // that one user cannot be in two groups.
    bool IsKnownUser(const wxString& nick, bool warn) const;
    // A copy of the sorted group names.
    wxArrayString GetGroupNames() const;

    // Each change goes to the store first; the model is then rebuilt from it.
    // Creates the group (no actions, the new-group colour) unless it exists.
    void AddGroup(const wxString& group);
    // Nothing for a nick already in a group or for the own nick while connected.
    void AddUserToGroup(const wxString& group, const wxString& nick);
    // Takes the nick out of its group; nothing (and no store write) for a nick in none.
    void RemoveUser(const wxString& nick);

    // Rebuilds every map from the store's groups.
    void Reload();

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
