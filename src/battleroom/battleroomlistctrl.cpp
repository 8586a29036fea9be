/*
 * Displays a battle's players and bots, one row each, and keeps the rows filled, coloured and
 * sorted. AddUser stores the user's pointer in m_users and its position there as the row's item
 * data; that link is how a row finds its user again after sorting. Changes go through UpdateUser,
 * which refills the row and marks the order dirty, and SortIfDirty later does the sorting in one
 * go. A click on a column header sorts at once. Tooltips and private chats resolve their user
 * through the same item data.
 */
#include "battleroom/battleroomlistctrl.h"

#include "content/icorvane.h"
#include "core/checks.h"
#include "model/ibattle.h"
#include "model/user.h"
#include "ui/auimanagercontainer.h"
#include "ui/flags.h"
#include "ui/iconimagelist.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "widgets/listsort.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <map>

const char* const BattleroomListCtrl::kListName = "BattleroomListCtrl";

wxBEGIN_EVENT_TABLE(BattleroomListCtrl, CustomListCtrl)
    EVT_LIST_COL_CLICK(BattleroomListCtrl::kListId, BattleroomListCtrl::OnColumnClick)
    EVT_LIST_ITEM_ACTIVATED(BattleroomListCtrl::kListId, BattleroomListCtrl::OnRowActivated)
wxEND_EVENT_TABLE()

namespace {

// The header goes through translation only when translated is set. The tip serves both the column
// itself and GetTipText's fallback for its cells.
struct ColumnInfo
{
    const char* header;
    bool translated;
    const char* tip;
    int width;
};

// Indexed by column number, so the order must match the kColumn constants.
const ColumnInfo kColumns[BattleroomListCtrl::kColumnCount] = {
    {"r", false, "Player/Bot", wxLIST_AUTOSIZE_USEHEADER},
    {"s", false, "Faction icon", wxLIST_AUTOSIZE_USEHEADER},
    {"c", false, "Teamcolour", wxLIST_AUTOSIZE_USEHEADER},
    {"f", false, "Country", wxLIST_AUTOSIZE_USEHEADER},
    {"r", false, "Rank", wxLIST_AUTOSIZE_USEHEADER},
    {"Nickname", true, "Ingame name", 170},
    {"t", true, "Team number", wxLIST_AUTOSIZE_USEHEADER},
    {"a", true, "Ally number", wxLIST_AUTOSIZE_USEHEADER},
    {"cpu", true, "CPU speed (might not be accurate)", 80},
    {"Resource Bonus", true, "Resource Bonus", 130},
};

// The logic-error line of a row that does not exist; the update it belongs to ends.
void LogNoRow(int line)
{
    wxLogError("logic error ( %s:%d ): %s", __FILE__, line, "index = -1");
}

// Compares instead of subtracting, so no pair of ints can overflow.
int Compare(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareUpper(const wxString& a, const wxString& b)
{
    return a.Upper().Cmp(b.Upper());
}

// 9 for a bot; else 0 for the founder, 1 for the others, plus 5 ready, 7 any sync
// state reported, 10 spectator.
int StatusWeight(const IBattle* battle, const User& user)
{
    const UserBattleStatus& status = user.GetBattleStatus();
    if (status.IsBot())
        return 9;
    int weight = 1;
    if (battle != nullptr) {
        const wxString& founder = battle->GetBattleOptions().founder;
        if (user.GetNick() == founder && battle->UserExists(founder))
            weight = 0;
    }
    if (status.ready)
        weight += 5;
    if (status.sync != 0)
        weight += 7;
    if (status.spectator)
        weight += 10;
    return weight;
}

// 1000 stands above ordinary team, ally, side and bonus values, so spectators end up last in
// ascending order. A descending sort negates the result and puts them first.
int SpectatorsLast(const User& user, int value)
{
    return user.GetBattleStatus().spectator ? 1000 : value;
}

wxString BotAiFull(const UserBattleStatus& status)
{
    wxString text = status.ai_library;
    if (!status.ai_version.empty())
        text += " " + status.ai_version;
    return text;
}

// The side names of the battle's game; empty when the content cannot tell.
wxArrayString SideNames(const IBattle& battle)
{
    try {
        return corvane().GetSideNames(battle.GetHostModName());
    } catch (...) {
        return wxArrayString();
    }
}

} // namespace

BattleroomListCtrl::BattleroomListCtrl(wxWindow* parent, IBattle* battle, Ui* ui, bool readonly)
    : CustomListCtrl(parent, kListId, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxLC_REPORT | wxLC_SINGLE_SEL,
                     kListName, kColumnCount, true, UserActions::ActionHighlight),
      m_battle(battle),
      m_ui(ui),
      m_readonly(readonly)
{
    RegisterPane(this, "battleroomlistctrl");
    for (int column = 0; column < kColumnCount; ++column) {
        const ColumnInfo& info = kColumns[column];
        wxListItem item;
        item.SetText(info.translated ? wxGetTranslation(info.header) : wxString(info.header));
        item.SetImage(icons().IconBlank);
        InsertColumn(column, item, info.tip, true);
    }
    for (int column = 0; column < kColumnCount; ++column)
        SetColumnWidth(column, kColumns[column].width);
    // The key is the priority: team decides first, then ally, then nickname, all ascending.
    m_sortorder[0] = SortOrderEntry{kColumnTeam, 1};
    m_sortorder[1] = SortOrderEntry{kColumnAlly, 1};
    m_sortorder[2] = SortOrderEntry{kColumnNick, 1};
    if (!m_readonly)
        CreatePlayerMenu();
}

BattleroomListCtrl::~BattleroomListCtrl()
{
    DetachPane(this);
    DestroyPlayerMenu();
}

IBattle& BattleroomListCtrl::GetBattle()
{
    ASSERT_EXCEPTION(m_battle != nullptr, "m_battle == 0");
    return *m_battle;
}

// Being named as founder is not enough; the founder must also be present in the battle.
bool BattleroomListCtrl::IsFounder(const User& user) const
{
    if (m_battle == nullptr)
        return false;
    const wxString& founder = m_battle->GetBattleOptions().founder;
    return user.GetNick() == founder && m_battle->UserExists(founder);
}

// Goes from row to item data to m_users. Rows move when sorted but their data moves with them, so
// a row number must never index m_users directly. A row out of range gives null.
User* BattleroomListCtrl::GetRowUser(long index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    const std::size_t entry = static_cast<std::size_t>(GetItemData(index));
    return entry < m_users.size() ? m_users[entry] : nullptr;
}

void BattleroomListCtrl::AddUser(User& user)
{
    const bool bot = user.GetBattleStatus().IsBot();
    const long index = InsertItem(GetItemCount(), wxEmptyString, bot ? icons().IconBot : icons().IconNotReady);
    if (index == -1) {
        LogNoRow(__LINE__);
        return;
    }
    wxLogMessage("BattleroomListCtrl::AddUser index=%d name=%s", static_cast<int>(index), user.GetNick());
    // The pointer and the item data must both be in place before UpdateUser, which finds the user
    // through them. The third user added gets data 2, wherever sorting later puts the row.
    m_users.push_back(&user);
    SetItemData(index, static_cast<long>(m_users.size() - 1));
    UpdateUser(static_cast<int>(index));
    SetColumnWidth(kColumnNick, wxLIST_AUTOSIZE);
    MarkDirtySort();
}

void BattleroomListCtrl::UpdateUser(User& user)
{
    // For a user without a row the index is -1, which the overload below logs before it returns.
    UpdateUser(GetUserIndex(user));
}

void BattleroomListCtrl::UpdateUser(int index)
{
    if (index == -1) {
        LogNoRow(__LINE__);
        return;
    }
    // A row without a user is left as it is, without a log line.
    User* user = GetRowUser(index);
    if (user == nullptr)
        return;
    IconImageList& list = icons();
    const UserBattleStatus& status = user->GetBattleStatus();
    if (!status.IsBot()) {
        SetItemColumnImage(index, kColumnRank, list.GetRankIcon(static_cast<unsigned int>(user->GetRank()), true));
        SetItem(index, kColumnNick, user->GetNick());
        // Divided by a floating 1000.0 to keep the fraction: 2400 shows as "2.4 GHz".
        SetItem(index, kColumnCpu, wxString::Format("%.1f GHz", user->GetCpu() / 1000.0));
        // The user's flag, looked up once with his country: each fill would log a code
        // without a flag again.
        SetItemColumnImage(index, kColumnCountry, user->GetFlagIconIndex());
        // The founder's icon shows spectating but not readiness or sync, which appear only for the
        // others.
        SetItemImage(index, IsFounder(*user) ? list.GetHostIcon(status.spectator)
                                             : list.GetReadyIcon(status.spectator, status.ready,
                                                                 static_cast<unsigned int>(status.sync), false));
    } else {
        SetItemImage(index, list.IconBot);
        SetItemColumnImage(index, kColumnCountry, list.IconBlank);
        SetItemColumnImage(index, kColumnRank, list.IconBlank);
        // A bot shows its owner behind its name, and its AI takes the place of the CPU speed.
        SetItem(index, kColumnNick, user->GetNick() + " (" + status.owner + ")");
        SetItem(index, kColumnCpu, BotAiText(*user, corvane().SupportsFeature(kCorvaneSkirmishAI)));
    }
    // Side image and text are both cleared first, because FillSide sets only one of them; the
    // other would otherwise remain from an earlier state, such as after the player turned
    // spectator.
    SetItemColumnImage(index, kColumnSide, -1);
    SetItemColumnImage(index, kColumnNick, -1);
    SetItem(index, kColumnSide, wxEmptyString, -1);
    if (!status.spectator) {
        // Teams and allies are stored from 0 and shown from 1, so team 0 reads "1".
        SetItem(index, kColumnTeam, wxString::Format("%d", status.team + 1));
        SetItem(index, kColumnAlly, wxString::Format("%d", status.ally + 1));
        SetItem(index, kColumnBonus, wxString::Format("%d%%", status.handicap));
        SetItemColumnImage(index, kColumnColour, list.GetColourBox(status.colour));
        FillSide(index, *user);
    } else {
        // A spectator's cells are emptied explicitly, since the row may still hold the values from
        // when he was playing.
        SetItemColumnImage(index, kColumnColour, -1);
        SetItem(index, kColumnTeam, wxEmptyString);
        SetItem(index, kColumnAlly, wxEmptyString);
        SetItem(index, kColumnBonus, wxEmptyString);
    }
    HighlightItemUser(index, user->GetNick());
    // Only marks the order as stale, so a run of updates costs one sort, done in SortIfDirty.
    MarkDirtySort();
}

// Prefers the side's icon, then its name when there is no icon, then a numbered placeholder.
void BattleroomListCtrl::FillSide(long index, const User& user)
{
    const int side = user.GetBattleStatus().side;
    try {
        const wxString game = GetBattle().GetHostModName();
        const wxArrayString sides = corvane().GetSideNames(game);
        // The index comes from the user's status and may not fit this game's side list, so it is
        // checked before it is used as a subscript.
        ASSERT_EXCEPTION(side >= 0 && side < static_cast<int>(sides.size()), "Side index too high");
        const int icon = icons().GetSideIcon(game, side);
        if (icon >= 0)
            SetItemColumnImage(index, kColumnSide, icon);
        else
            SetItem(index, kColumnSide, sides[static_cast<std::size_t>(side)]);
    } catch (...) {
        // Any exception from the block above ends here, and side 2 then reads "s3".
        SetItem(index, kColumnSide, wxString::Format("s%d", side + 1));
    }
}

// With skirmish_ai set the full library and version text is returned. Otherwise a path is cut down
// to its file name: "AI/KAI-0.2.dll" loses its extension to give "AI/KAI-0.2", then its folder to
// give "KAI-0.2". "LuaAI:Zombie" becomes "Zombie".
wxString BattleroomListCtrl::BotAiText(const User& bot, bool skirmish_ai)
{
    wxString text = BotAiFull(bot.GetBattleStatus());
    if (skirmish_ai)
        return text;
    // Searches from the end, so only the part after the last dot goes and earlier dots in the name
    // survive.
    if (text.Find('.', true) != wxNOT_FOUND)
        text = text.BeforeLast('.');
    if (text.Find('/', true) != wxNOT_FOUND)
        text = text.AfterLast('/');
    if (text.Find('\\', true) != wxNOT_FOUND)
        text = text.AfterLast('\\');
    if (text.Find("LuaAI:") != wxNOT_FOUND)
        text = text.AfterFirst(':');
    return text;
}

void BattleroomListCtrl::RemoveUser(User& user)
{
    // Dropped before the row goes, so the menu does not keep pointing at a user who has left.
    if (m_menu_user == &user)
        m_menu_user = nullptr;
    const int index = GetUserIndex(user);
    // Only the row is deleted. The m_users entry stays, because erasing it would shift the
    // positions that the other rows hold as item data.
    if (index >= 0)
        DeleteItem(index);
    SetColumnWidth(kColumnNick, wxLIST_AUTOSIZE);
}

// Matches the object's address, not the nickname, and scans row by row because sorting leaves no
// fixed relation between user and row.
int BattleroomListCtrl::FindUserIndex(const User& user) const
{
    const long count = GetItemCount();
    for (long row = 0; row < count; ++row)
        if (GetRowUser(row) == &user)
            return static_cast<int>(row);
    return -1;
}

// For callers that expect the user to be listed: a miss is logged as an error, while FindUserIndex
// reports it silently.
int BattleroomListCtrl::GetUserIndex(User& user) const
{
    const int row = FindUserIndex(user);
    if (row == -1)
        wxLogError("GetUserIndex didn't find the user in this battle.");
    return row;
}

void BattleroomListCtrl::SortIfDirty()
{
    if (!m_dirty_sort)
        return;
    // Rows change places during the sort, so the selection is saved before it and put back after
    // it.
    SetSelectionRestorePoint();
    SortRows();
    RestoreSelection();
    m_dirty_sort = false;
}

// Gives a negative, zero or positive ascending result for one column; the caller applies the
// direction. battle may be null, in which case nobody ranks as founder.
int BattleroomListCtrl::CompareUsers(const IBattle* battle, const User& a, const User& b, int column)
{
    const UserBattleStatus& sa = a.GetBattleStatus();
    const UserBattleStatus& sb = b.GetBattleStatus();
    switch (column) {
    case kColumnStatus: return Compare(StatusWeight(battle, a), StatusWeight(battle, b));
    case kColumnSide: return Compare(SpectatorsLast(a, sa.side), SpectatorsLast(b, sb.side));
    case kColumnColour: {
        // Spectators count as 0 and players as 1, so here spectators come first in ascending
        // order, and two of them tie.
        if (sa.spectator || sb.spectator)
            return Compare(sa.spectator ? 0 : 1, sb.spectator ? 0 : 1);
        // Colours are ordered by brightness alone: (200, 100, 0) averages 100 and ties with (100,
        // 100, 100).
        const auto mean = [](const wxColour& c) { return (c.Red() + c.Green() + c.Blue()) / 3; };
        return Compare(mean(sa.colour), mean(sb.colour));
    }
    case kColumnCountry: return CompareUpper(a.GetCountry(), b.GetCountry());
    // A bot has no rank and gets 1000, which places it after the ranked players.
    case kColumnRank: return Compare(sa.IsBot() ? 1000 : a.GetRank(), sb.IsBot() ? 1000 : b.GetRank());
    case kColumnNick: return CompareUpper(a.GetNick(), b.GetNick());
    case kColumnTeam: return Compare(SpectatorsLast(a, sa.team), SpectatorsLast(b, sb.team));
    case kColumnAlly: return Compare(SpectatorsLast(a, sa.ally), SpectatorsLast(b, sb.ally));
    case kColumnCpu:
        // People come before bots, so a clock speed is never compared with an AI name. Bots are
        // then ordered by library and version, ignoring case.
        if (sa.IsBot() != sb.IsBot())
            return sa.IsBot() ? 1 : -1;
        if (!sa.IsBot())
            return Compare(a.GetCpu(), b.GetCpu());
        return (sa.ai_library.Upper() + " " + sa.ai_version.Upper())
            .Cmp(sb.ai_library.Upper() + " " + sb.ai_version.Upper());
    case kColumnBonus: return Compare(SpectatorsLast(a, sa.handicap), SpectatorsLast(b, sb.handicap));
    default: return 0;
    }
}

namespace {

// What one sort compares: three stable passes (level 3, then 2, then 1) give the same
// order as one sort by levels 1, 2, 3 with the rows' former order breaking the last tie.
struct SortContext
{
    const IBattle* battle;
    const std::vector<User*>* users;
    std::vector<SortOrderEntry> levels;
    std::map<long, long> position;
};

int wxCALLBACK CompareRows(wxIntPtr item1, wxIntPtr item2, wxIntPtr data)
{
    const SortContext& context = *reinterpret_cast<const SortContext*>(data);
    // The control passes item data, not row numbers, and that is exactly the index into m_users.
    const User* a = (*context.users)[static_cast<std::size_t>(item1)];
    const User* b = (*context.users)[static_cast<std::size_t>(item2)];
    for (const SortOrderEntry& level : context.levels) {
        int result = BattleroomListCtrl::CompareUsers(context.battle, *a, *b, level.col);
        if (level.direction < 0)
            result = -result;
        if (result != 0)
            return result;
    }
    // Equal users keep their former relative order, so repeated sorts do not shuffle them. at()
    // relies on SortRows having recorded every row.
    return Compare(context.position.at(static_cast<long>(item1)), context.position.at(static_cast<long>(item2)));
}

} // namespace

void BattleroomListCtrl::SortRows()
{
    // Without a Ui or a connected server the rows keep their current order.
    if (m_ui == nullptr || !m_ui->HasServer())
        return;
    SortContext context{m_battle, &m_users, {}, {}};
    for (int level = 0; level < 3; ++level) {
        const auto it = m_sortorder.find(level);
        // Levels that are missing or name a column outside the table are left out. With no levels
        // at all, the recorded positions keep the order unchanged.
        if (it != m_sortorder.end() && it->second.col >= 0 && it->second.col < kColumnCount)
            context.levels.push_back(it->second);
    }
    const long count = GetItemCount();
    // Recorded before SortItems starts moving rows, since it is the tie-breaker for the whole
    // sort.
    for (long row = 0; row < count; ++row)
        context.position[static_cast<long>(GetItemData(row))] = row;
    // The context is a local passed by address, which works because SortItems finishes all its
    // comparisons before it returns.
    SortItems(&CompareRows, reinterpret_cast<wxIntPtr>(&context));
}

void BattleroomListCtrl::OnColumnClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    if (column == -1)
        return;
    wxListItem header;
    header.SetMask(wxLIST_MASK_IMAGE);
    header.SetImage(-1);
    // Takes the image off the current first sort column; this must happen before the promotion,
    // which may put another column at level 0.
    SetColumn(m_sortorder[0].col, header);
    PromoteSortColumn(m_sortorder, column, 2);
    SortRows();
}

void BattleroomListCtrl::OnRowActivated(wxListEvent&)
{
    if (m_readonly)
        return;
    // The selection's item data is an m_users index, so it is checked against the vector before
    // use. Bots are excluded, as there is nobody to chat with.
    const long data = GetSelectedData();
    if (data < 0 || static_cast<std::size_t>(data) >= m_users.size())
        return;
    User* user = m_users[static_cast<std::size_t>(data)];
    if (user == nullptr || user->GetBattleStatus().IsBot())
        return;
    ui().mw().OpenPrivateChat(*user, false);
}

// Looks the nickname up from the row, and does nothing for a row that has no user.
void BattleroomListCtrl::HighlightItem(long item)
{
    if (const User* user = GetRowUser(item))
        HighlightItemUser(item, user->GetNick());
}

// Gives an empty text outside the rows or columns. Cells with nothing particular to say fall back
// to the column's own tip.
wxString BattleroomListCtrl::GetTipText(long item, int column) const
{
    const User* user = GetRowUser(item);
    if (user == nullptr || column < 0 || column >= kColumnCount)
        return wxString();
    const UserBattleStatus& status = user->GetBattleStatus();
    const bool bot = status.IsBot();
    switch (column) {
    case kColumnStatus:
        if (bot)
            return "This is an AI controlled Player (bot)";
        return status.spectator ? "Spectator" : "Human Player";
    case kColumnSide: {
        if (status.spectator)
            return "Spectators have no side";
        if (m_battle != nullptr) {
            const wxArrayString sides = SideNames(*m_battle);
            if (status.side >= 0 && status.side < static_cast<int>(sides.size()))
                return sides[static_cast<std::size_t>(status.side)];
        }
        // With no side name to be found, the text last stored by SetTipWindowText is returned, so
        // the tip stays as it was.
        return m_tiptext;
    }
    case kColumnCountry:
        return bot ? wxString("This bot is from nowhere particluar") : GetFullCountryName(user->GetCountry().Upper());
    case kColumnRank: return bot ? wxString("This bot has no rank") : User::GetRankName(user->GetRank());
    case kColumnNick: return user->GetNick();
    case kColumnCpu: return bot ? BotAiFull(status) : wxString(kColumns[column].tip);
    default: return kColumns[column].tip;
    }
}

void BattleroomListCtrl::SetTipWindowText(long item_hit, const wxPoint& position)
{
    // Only the horizontal position is needed to find the column, as the row is already known from
    // item_hit.
    m_tiptext = GetTipText(item_hit, GetColumnFromPos(position.x));
}
