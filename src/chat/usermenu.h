#ifndef VX_CHAT_USERMENU_H
#define VX_CHAT_USERMENU_H

// A user's context menu bound to a parent window of type T, bringing the user-group
// items: "Add to group..." (with "Create new group..." and one item per group) and
// "Remove from group". Their events are connected on the parent to its
// OnUserMenuCreateGroup, OnUserMenuDeleteFromGroup and OnUserMenuAddToGroup.

#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <vector>

#include "options/useractions.h"

namespace VX_GENERIC {

template <class T>
class UserMenu : public wxMenu
{
public:
    static constexpr int kCreateGroupId = 24565;
    static constexpr int kRemoveFromGroupId = 24566;
    static constexpr int kFirstGroupId = 24567;

    UserMenu(T* parent, const wxString& title = wxEmptyString, long style = 0)
        : wxMenu(title, style), m_parent(parent)
    {
        m_groups_menu = new wxMenu();
        m_create_item = m_groups_menu->Append(kCreateGroupId, _("Create new group..."));
        m_groups_menu->AppendSeparator();
        m_groups_item = AppendSubMenu(m_groups_menu, _("Add to group..."));
        m_remove_item = Append(kRemoveFromGroupId, _("Remove from group"));
        m_parent->Connect(kCreateGroupId, wxEVT_MENU, wxCommandEventHandler(T::OnUserMenuCreateGroup));
        m_parent->Connect(kRemoveFromGroupId, wxEVT_MENU, wxCommandEventHandler(T::OnUserMenuDeleteFromGroup));
    }

    // Before the menu is shown for nick: for another user in no group the adding items are
    // enabled and removing disabled, for one in a group the reverse, for the own user all
    // three disabled; then the groups not yet listed get their items.
    void RefreshGroupItems(const wxString& nick, bool is_me)
    {
        const bool in_group = !useractions().GetUserGroup(nick).empty();
        m_groups_item->Enable(!is_me && !in_group);
        m_create_item->Enable(!is_me && !in_group);
        m_remove_item->Enable(!is_me && in_group);
        SyncGroupList();
    }

    // The group name of the item with id kFirstGroupId + index; empty when there is none.
    wxString GroupNameForItem(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_group_names.size()))
            return wxString();
        return m_group_names[static_cast<size_t>(index)];
    }

    // Adds one item for every group not yet listed.
    void SyncGroupList(const std::vector<wxString>& groups = {})
    {
        for (const wxString& name : groups) {
            if (std::find(m_group_names.begin(), m_group_names.end(), name) != m_group_names.end())
                continue;
            const int id = kFirstGroupId + static_cast<int>(m_group_names.size());
            m_group_names.push_back(name);
            m_groups_menu->Append(id, name);
            m_parent->Connect(id, wxEVT_MENU, wxCommandEventHandler(T::OnUserMenuAddToGroup));
        }
    }

private:
    T* m_parent;
    wxMenu* m_groups_menu;
    wxMenuItem* m_groups_item;
    wxMenuItem* m_create_item;
    wxMenuItem* m_remove_item;
    std::vector<wxString> m_group_names;
};

} // namespace VX_GENERIC

#endif
