#ifndef VX_CHAT_NICKLISTCTRL_H
#define VX_CHAT_NICKLISTCTRL_H

// The list of users beside a channel's chat and, without a menu, of a battle's players:
// status, country, rank and nick of every user, bots and moderators first, with tooltips
// per cell, rows coloured by user group, the user menu on a right click and a private
// chat on a double click.

#include <wx/listctrl.h>

#include <unordered_set>

#include "widgets/customvirtlistctrl.h"

class User;
class wxMenu;

namespace VX_GENERIC {
template <class T>
class UserMenu;
}
class ChatPanel;

class NickListCtrl : public CustomVirtListCtrl<const User*>
{
public:
    static constexpr wxWindowID kListId = 31765;

    NickListCtrl(wxWindow* parent, bool show_header, VX_GENERIC::UserMenu<ChatPanel>* popup, bool singleSelectList,
                 const wxString& name, bool highlight);
    // The user menu goes with the list.
    ~NickListCtrl() override;

    // Marks the list for sorting; a user listed already is not listed again.
    virtual void AddUser(const User& user);
    void RemoveUser(const User& user);
    void ClearUsers();
    // Redraws the user's row and marks the list for sorting.
    void UserUpdated(const User& user);

    // The user in that row; null outside the rows.
    const User* GetUserAt(long row) const;
    long GetUserCount() const { return static_cast<long>(m_data.size()); }

    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;
    // The row of the user of that nick; -1 when there is none.
    int GetIndexFromData(const User* const& data) const override;

    void SetTipWindowText(long item_hit, const wxPoint& position) override;
    const wxString& GetTipText() const { return m_tiptext; }

    static int CompareUsers(const User* a, const User* b, int column, int direction);
    // Bots 1000, moderators 100, in game -10: -1 when a scores lower than b.
    static int CompareStatus(const User* a, const User* b);

    void Sort() override;
    void OnShowMenu(wxContextMenuEvent& event);
    void OnActivateItem(wxListEvent& event);

private:
    // The generic list may leave a right-clicked row unselected.
    void OnRightClickItem(wxListEvent& event);

    VX_GENERIC::UserMenu<ChatPanel>* m_menu;
    std::unordered_set<const User*> m_listed;

    wxDECLARE_EVENT_TABLE();
};

#endif
