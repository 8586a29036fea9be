#ifndef VX_CHAT_NICKLISTCTRL_H
#define VX_CHAT_NICKLISTCTRL_H

// The nick list of a channel panel: status, country, rank and nick of every user in the
// channel, sorted by nick. A right click on a selected row refreshes the user menu for
// that user and pops it up.

#include <wx/listctrl.h>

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

    NickListCtrl(wxWindow* parent, bool show_header = true, VX_GENERIC::UserMenu<ChatPanel>* popup = nullptr,
                 bool singleSelectList = true, const wxString& name = "NickListCtrl", bool highlight = true);
    // The user menu goes with the list.
    ~NickListCtrl() override;

    void AddUser(const User& user);
    // A user not in the list only logs a warning.
    void RemoveUser(const User& user);
    void ClearUsers();
    // Refreshes the user's row and re-sorts.
    void UserUpdated(const User& user);

    // The user in that row; null outside the rows.
    const User* GetUserAt(long row) const;
    long GetUserCount() const { return static_cast<long>(m_data.size()); }

    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;
    int GetIndexFromData(const User* const& data) const override;

    static int CompareByColumn(const User* a, const User* b, int column, int direction);

protected:
    void Sort() override;
    void OnShowMenu(wxContextMenuEvent& event);

private:
    VX_GENERIC::UserMenu<ChatPanel>* m_menu;

    wxDECLARE_EVENT_TABLE();
};

#endif
