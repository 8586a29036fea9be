#include "chat/nicklistctrl.h"

#include <wx/intl.h>
#include <wx/log.h>

#include "chat/chatpanel.h"
#include "chat/usermenu.h"
#include "model/user.h"
#include "ui/ui.h"

namespace {

enum Column { kColumnStatus = 0, kColumnCountry = 1, kColumnRank = 2, kColumnNick = 3 };

} // namespace

wxBEGIN_EVENT_TABLE(NickListCtrl, CustomVirtListCtrl<const User*>)
    EVT_CONTEXT_MENU(NickListCtrl::OnShowMenu)
wxEND_EVENT_TABLE()

NickListCtrl::NickListCtrl(wxWindow* parent, bool show_header, VX_GENERIC::UserMenu<ChatPanel>* popup,
                           bool singleSelectList, const wxString& name, bool highlight)
    : CustomVirtListCtrl<const User*>(parent, kListId, wxDefaultPosition, wxDefaultSize,
                                      wxLC_VIRTUAL | wxSUNKEN_BORDER | wxLC_REPORT |
                                          (show_header ? 0 : wxLC_NO_HEADER) | (singleSelectList ? wxLC_SINGLE_SEL : 0),
                                      name, 4, 4, &NickListCtrl::CompareByColumn, highlight),
      m_menu(popup)
{
    AddColumn(kColumnStatus, 20, wxEmptyString, _("Status"));
    AddColumn(kColumnCountry, 20, wxEmptyString, _("Country"));
    AddColumn(kColumnRank, 20, wxEmptyString, _("Rank"));
    AddColumn(kColumnNick, 120, _("Nickname"), _("Nickname"));
    if (m_sortorder.empty()) {
        m_sortorder[0] = SortOrderEntry{kColumnStatus, 1};
        m_sortorder[1] = SortOrderEntry{kColumnNick, 1};
        m_sortorder[2] = SortOrderEntry{kColumnRank, 1};
        m_sortorder[3] = SortOrderEntry{kColumnCountry, 1};
    }
}

NickListCtrl::~NickListCtrl()
{
    delete m_menu;
}

void NickListCtrl::AddUser(const User& user)
{
    if (GetIndexFromData(&user) >= 0)
        return;
    m_data.push_back(&user);
    SetItemCount(static_cast<long>(m_data.size()));
    MarkDirtySort();
    RefreshItem(static_cast<long>(m_data.size()) - 1);
}

void NickListCtrl::RemoveUser(const User& user)
{
    const int index = GetIndexFromData(&user);
    if (index < 0) {
        wxLogWarning("Didn't find the user to remove.");
        return;
    }
    SaveSelection();
    m_data.erase(m_data.begin() + index);
    SetItemCount(static_cast<long>(m_data.size()));
    SelectNone();
    RestoreSelection();
    RefreshVisibleItems();
}

void NickListCtrl::ClearUsers()
{
    Clear();
    SetItemCount(0);
    Refresh();
}

void NickListCtrl::UserUpdated(const User& user)
{
    const int index = GetIndexFromData(&user);
    if (index < 0) {
        wxLogWarning("NickListCtrl::UserUpdated error, index == -1 .");
        return;
    }
    RefreshItem(index);
    MarkDirtySort();
}

const User* NickListCtrl::GetUserAt(long row) const
{
    if (row < 0 || row >= static_cast<long>(m_data.size()))
        return nullptr;
    return m_data[static_cast<size_t>(row)];
}

wxString NickListCtrl::OnGetItemText(long item, long column) const
{
    const User* user = GetUserAt(item);
    if (user == nullptr || column != kColumnNick)
        return wxString();
    return user->GetNick();
}

int NickListCtrl::OnGetItemImage(long) const
{
    return -1;
}

int NickListCtrl::OnGetItemColumnImage(long item, long column) const
{
    const User* user = GetUserAt(item);
    if (user == nullptr)
        return -1;
    switch (column) {
    case kColumnStatus: return user->GetStatusIconIndex();
    case kColumnCountry: return user->GetFlagIconIndex();
    case kColumnRank: return user->GetRankIconIndex();
    default: return -1;
    }
}

wxListItemAttr* NickListCtrl::OnGetItemAttr(long item) const
{
    const User* user = GetUserAt(item);
    return user != nullptr ? HighlightItemUser(item, user->GetNick()) : nullptr;
}

int NickListCtrl::GetIndexFromData(const User* const& data) const
{
    for (size_t i = 0; i < m_data.size(); ++i) {
        if (m_data[i] == data)
            return static_cast<int>(i);
    }
    return -1;
}

int NickListCtrl::CompareByColumn(const User* a, const User* b, int column, int direction)
{
    switch (column) {
    case kColumnStatus: {
        // Moderators first, then the players not in game.
        const UserStatus sa = a->GetStatus();
        const UserStatus sb = b->GetStatus();
        const int ra = (sa.moderator ? 0 : 2) + (sa.in_game ? 1 : 0);
        const int rb = (sb.moderator ? 0 : 2) + (sb.in_game ? 1 : 0);
        return direction * CompareSimple(ra, rb);
    }
    case kColumnCountry: return direction * a->GetCountry().CmpNoCase(b->GetCountry());
    case kColumnRank: return direction * CompareSimple(a->GetRank(), b->GetRank());
    case kColumnNick: return direction * a->GetNick().CmpNoCase(b->GetNick());
    default: return 0;
    }
}

void NickListCtrl::Sort()
{
    SaveSelection();
    InsertionSort(m_data, m_comparator);
    SelectNone();
    RestoreSelection();
    RefreshVisibleItems();
}

void NickListCtrl::OnShowMenu(wxContextMenuEvent&)
{
    if (m_menu == nullptr)
        return;
    const User* user = GetUserAt(GetSelectedIndex());
    if (user == nullptr)
        return;
    m_menu->EnableItems(true, user->GetNick());
    PopupMenu(m_menu);
}
