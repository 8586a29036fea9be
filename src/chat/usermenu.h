#ifndef VX_CHAT_USERMENU_H
#define VX_CHAT_USERMENU_H

// A user's context menu bound to an owner window of type T, bringing the user-group
// items: "Add to group..." (with "Create new group..." and one item per group) and
// "Remove from group". Their commands are bound on the owner to its
// OnUserMenuCreateGroup, OnUserMenuDeleteFromGroup and OnUserMenuAddToGroup; the owner
// knows the user a command is for (its list's selected row) and appends its own items.

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <cstdint>
#include <map>

#include "options/useractions.h"
#include "ui/ui.h"

namespace VX_GENERIC {

constexpr int kUserMenuCreateGroupId = 24565;
constexpr int kUserMenuRemoveFromGroupId = 24566;
// The group item of index i has this id + i; an index is never reused.
constexpr int kUserMenuFirstGroupId = 24567;

template <class T>
class UserMenu : public wxMenu
{
public:
    UserMenu(T* owner, const wxString& title = wxEmptyString, long style = 0)
        : wxMenu(title, style), m_groups_menu(new wxMenu()), m_owner(owner)
    {
        m_create_item = m_groups_menu->Append(kUserMenuCreateGroupId, _("Create new group..."));
        m_groups_menu->AppendSeparator();
        m_groups_item = AppendSubMenu(m_groups_menu, _("Add to group..."));
        m_remove_item = Append(kUserMenuRemoveFromGroupId, _("Remove from group"));
        m_owner->Connect(kUserMenuCreateGroupId, wxEVT_MENU, wxCommandEventHandler(T::OnUserMenuCreateGroup));
        m_owner->Connect(kUserMenuRemoveFromGroupId, wxEVT_MENU, wxCommandEventHandler(T::OnUserMenuDeleteFromGroup));
    }

    // Right before the owner pops the menu up. Without a user every group item is off;
    // for another user in no group the adding items are on and removing off, for one in a
    // group the reverse, for the own user all off; then the new groups get their items.
    void EnableItems(bool user_selected, const wxString& nick)
    {
        if (!user_selected) {
            m_groups_item->Enable(false);
            m_remove_item->Enable(false);
            m_create_item->Enable(false);
            return;
        }
        bool me = false;
        try {
            me = ui().IsThisMe(nick);
        } catch (const std::exception&) {
            // No controller (any more): nobody is the own user.
        }
        const bool known = useractions().IsKnownUser(nick, false);
        m_groups_item->Enable(!me && !known);
        m_create_item->Enable(!me && !known);
        m_remove_item->Enable(!me && known);
        UpdateGroups();
    }

    // Adds an item for every group that has none yet, in the order of the group names.
    void UpdateGroups()
    {
        const wxArrayString names = useractions().GetGroupNames();
        const bool first = m_listed_groups.IsEmpty();
        if (first)
            m_listed_groups = names;
        for (const wxString& name : names) {
            if (!first && m_listed_groups.Index(name, true) != wxNOT_FOUND)
                continue;
            const int id = kUserMenuFirstGroupId + int(m_group_counter);
            m_groups_menu->Append(id, name);
            m_owner->Connect(id, wxEVT_MENU, wxCommandEventHandler(T::OnUserMenuAddToGroup));
            if (!first)
                m_listed_groups.Add(name);
            m_index_to_group[m_group_counter] = name;
            m_group_to_id[name] = id;
            ++m_group_counter;
        }
    }

    // The group of the item with that index; empty when no item has it.
    wxString GetGroupByEvtID(unsigned int index) const
    {
        const auto found = m_index_to_group.find(index);
        return found == m_index_to_group.end() ? wxString() : found->second;
    }

private:
    wxMenu* m_groups_menu;
    wxMenuItem* m_groups_item = nullptr;
    wxMenuItem* m_remove_item = nullptr;
    wxMenuItem* m_create_item = nullptr;
    wxArrayString m_listed_groups;
    T* m_owner;
    std::uint32_t m_group_counter = 0;
    std::map<unsigned int, wxString> m_index_to_group;
    std::map<wxString, int> m_group_to_id;
};

} // namespace VX_GENERIC

#endif
