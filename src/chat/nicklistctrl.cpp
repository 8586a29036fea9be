/*
 * Keeps the rows of a virtual user list as pointers in m_data, with m_listed as a parallel set
 * that rejects duplicates. Adding, removing and updating users must change both together, while
 * the drawing callbacks reach a row's user through GetUserAt and take text, icons and colours from
 * it on demand. Additions and updates only mark the list dirty; Sort reorders the rows later. A
 * right click first settles the selected row, which the menu handler then reads.
 */
#include "chat/nicklistctrl.h"

#include <wx/intl.h>
#include <wx/log.h>

#include "chat/chatpanel.h"
#include "chat/usermenu.h"
#include "core/checks.h"
#include "model/user.h"
#include "ui/flags.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

namespace {

enum Column { kColumnStatus = 0, kColumnCountry = 1, kColumnRank = 2, kColumnNick = 3 };

// The weights keep the ranks apart: a moderator bot in a game scores 1000 + 100 - 10 = 1090, an
// idle moderator 100, an idle player 0 and a playing one -10, so being in a game only reorders
// users of equal standing.
int StatusScore(const User& user)
{
    const UserStatus status = user.GetStatus();
    return (status.bot ? 1000 : 0) + (status.moderator ? 100 : 0) - (status.in_game ? 10 : 0);
}

// CmpNoCase promises only the sign of its result, so this cuts it to -1, 0 or 1 before it is
// multiplied by the sort direction.
int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

wxBEGIN_EVENT_TABLE(NickListCtrl, CustomVirtListCtrl<const User*>)
    EVT_LIST_ITEM_ACTIVATED(NickListCtrl::kListId, NickListCtrl::OnActivateItem)
    EVT_LIST_ITEM_RIGHT_CLICK(NickListCtrl::kListId, NickListCtrl::OnRightClickItem)
    EVT_CONTEXT_MENU(NickListCtrl::OnShowMenu)
wxEND_EVENT_TABLE()

NickListCtrl::NickListCtrl(wxWindow* parent, bool show_header, VX_GENERIC::UserMenu<ChatPanel>* popup,
                           bool singleSelectList, const wxString& name, bool highlight)
    : CustomVirtListCtrl<const User*>(parent, kListId, wxDefaultPosition, wxDefaultSize,
                                      wxLC_REPORT | wxLC_VIRTUAL | wxSUNKEN_BORDER |
                                          (show_header ? 0 : wxLC_NO_HEADER) | (singleSelectList ? wxLC_SINGLE_SEL : 0),
                                      name, 4, 3, &NickListCtrl::CompareUsers, highlight, UserActions::ActionHighlight),
      m_menu(popup)
{
    AddColumn(kColumnStatus, 20, _("s"), "Status");
    AddColumn(kColumnCountry, 20, _("c"), "Country");
    AddColumn(kColumnRank, 20, _("r"), "Rank");
    AddColumn(kColumnNick, 120, _("Nickname"), "Nickname");
    // These defaults apply only if no sort order is present once the columns are added. Key 0 is
    // the first criterion, and the later keys settle ties.
    if (m_sortorder.empty()) {
        m_sortorder[0] = SortOrderEntry{kColumnStatus, -1};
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
    // The duplicate test goes by address, not by nick: a second object with the same nick would
    // get its own row.
    wxLogVerbose("AddUser (  )");
    // A set beside the rows keeps the check cheap for a crowded channel.
    if (!m_listed.insert(&user).second)
        return;
    m_data.push_back(&user);
    // The control must know the new row count before the last row can be refreshed.
    SetItemCount(static_cast<long>(m_data.size()));
    RefreshItem(static_cast<long>(m_data.size()) - 1);
    SetColumnWidth(kColumnNick, wxLIST_AUTOSIZE);
    SetColumnWidth(kColumnStatus, wxLIST_AUTOSIZE);
    MarkDirtySort();
}

void NickListCtrl::RemoveUser(const User& user)
{
    // The row is found by nick, so the stored pointer may differ from the address of the argument.
    // That is why the set entry is erased through m_data, and before the row itself goes; erasing
    // &user could leave a stale pointer behind.
    const int index = GetIndexFromData(&user);
    if (index < 0) {
        wxLogError("Didn't find the user to remove.");
        return;
    }
    m_listed.erase(m_data[static_cast<size_t>(index)]);
    m_data.erase(m_data.begin() + index);
    SetItemCount(static_cast<long>(m_data.size()));
    SetColumnWidth(kColumnNick, wxLIST_AUTOSIZE);
    RefreshVisibleItems();
}

void NickListCtrl::ClearUsers()
{
    Clear();
    // Without this, users listed before would be taken for duplicates and could not be added
    // again.
    m_listed.clear();
}

void NickListCtrl::UserUpdated(const User& user)
{
    const int index = GetIndexFromData(&user);
    if (index < 0) {
        wxLogWarning("NickListCtrl::UserUpdated error, index == -1 .");
        return;
    }
    // The row may hold another object of the same nick. Swapping the pointer in both containers
    // makes the list follow the object passed in, and the position stays put until the next sort.
    m_listed.erase(m_data[static_cast<size_t>(index)]);
    m_data[static_cast<size_t>(index)] = &user;
    m_listed.insert(&user);
    MarkDirtySort();
    RefreshItem(index);
}

const User* NickListCtrl::GetUserAt(long row) const
{
    // Checking both bounds here lets the callers pass -1 or an outdated row and just test for
    // null.
    if (row < 0 || row >= static_cast<long>(m_data.size()))
        return nullptr;
    return m_data[static_cast<size_t>(row)];
}

wxString NickListCtrl::OnGetItemText(long item, long column) const
{
    const User* user = GetUserAt(item);
    // The other three columns show only icons, supplied by OnGetItemColumnImage.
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

// Linear search with a case-sensitive nick comparison, whose cost grows with the list. A miss is
// logged here as well as by the callers that report it themselves.
int NickListCtrl::GetIndexFromData(const User* const& data) const
{
    if (data != nullptr) {
        for (size_t i = 0; i < m_data.size(); ++i) {
            if (m_data[i] != nullptr && m_data[i]->GetNick() == data->GetNick())
                return static_cast<int>(i);
        }
    }
    wxLogError("didn't find the user.");
    return -1;
}

void NickListCtrl::SetTipWindowText(long item_hit, const wxPoint& position)
{
    const int column = GetColumnFromPos(position.x);
    const User* user = GetUserAt(item_hit);
    // The column bound also protects the m_colinfovec lookup in the default case below.
    if (column < 0 || column >= static_cast<int>(m_colinfovec.size()) || user == nullptr) {
        m_tiptext.clear();
        return;
    }
    const UserStatus status = user->GetStatus();
    switch (column) {
    case kColumnStatus:
        // Bot outranks moderator, and in game outranks away: a moderator bot that is away while
        // playing reads "This bot is ingame".
        m_tiptext = wxString("This ") + (status.bot ? "bot " : (status.moderator ? "moderator " : "player ")) +
                    (status.in_game ? "is ingame" : (status.away ? "is away" : "is available"));
        break;
    case kColumnCountry: m_tiptext = GetFullCountryName(user->GetCountry().Upper()); break;
    case kColumnRank: m_tiptext = User::GetRankName(user->GetRank()); break;
    case kColumnNick: m_tiptext = user->GetNick(); break;
    default: m_tiptext = m_colinfovec[static_cast<size_t>(column)].tip; break;
    }
}

int NickListCtrl::CompareStatus(const User* a, const User* b)
{
    ASSERT_LOGIC(a != nullptr, "user1 = 0");
    ASSERT_LOGIC(b != nullptr, "user2 = 0");
    const int score_a = StatusScore(*a);
    const int score_b = StatusScore(*b);
    return score_a < score_b ? -1 : (score_a > score_b ? 1 : 0);
}

int NickListCtrl::CompareUsers(const User* a, const User* b, int column, int direction)
{
    switch (column) {
    case kColumnStatus: return direction * CompareStatus(a, b);
    // The operands are swapped here and in the two cases below, unlike for the status, so the same
    // direction value has the opposite sense there.
    case kColumnCountry: return direction * Sign(b->GetCountry().CmpNoCase(a->GetCountry()));
    case kColumnRank: return direction * CompareSimple(b->GetRank(), a->GetRank());
    case kColumnNick: return direction * Sign(b->GetNick().CmpNoCase(a->GetNick()));
    default: return 0;
    }
}

void NickListCtrl::Sort()
{
    if (m_data.empty())
        return;
    // A virtual list keeps its selection by row number, and sorting moves users between rows. The
    // selection is therefore saved before the sort, then cleared and restored, or other users
    // would end up selected.
    SaveSelection();
    InsertionSort(m_data, m_comparator);
    SelectNone();
    RestoreSelection();
    RefreshVisibleItems();
}

void NickListCtrl::OnRightClickItem(wxListEvent& event)
{
    const long row = event.GetIndex();
    // Only a row outside the selection replaces it; right-clicking inside a multiple selection
    // leaves that selection whole.
    if (row >= 0 && row < GetItemCount() && GetItemState(row, wxLIST_STATE_SELECTED) == 0) {
        SelectNone();
        SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    // OnShowMenu reads this index to find its user, so it is set even if the row was selected
    // already.
    if (row >= 0)
        SetSelectedIndex(row);
    event.Skip();
}

void NickListCtrl::OnShowMenu(wxContextMenuEvent&)
{
    wxLogVerbose("OnShowMenu (  )");
    if (m_menu == nullptr)
        return;
    const User* user = GetUserAt(GetSelectedIndex());
    if (user == nullptr)
        return;
    // Must come before the popup, because it also appends items for groups created since the last
    // time.
    m_menu->EnableItems(true, user->GetNick());
    CancelTooltipTimer();
    PopupMenu(m_menu);
}

void NickListCtrl::OnActivateItem(wxListEvent& event)
{
    const long row = event.GetIndex();
    if (row == -1)
        return;
    // The rows hold const pointers, but opening a private chat needs a modifiable user, hence the
    // cast.
    if (const User* user = GetUserAt(row))
        ui().mw().OpenPrivateChat(const_cast<User&>(*user), true);
    SetSelectedIndex(row);
}
