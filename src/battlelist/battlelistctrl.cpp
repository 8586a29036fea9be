/*
 * Shows battles as rows of a virtual list, with the battle pointers in m_data in display order and
 * m_rows giving, by battle id, each one's row index and kept sort keys. Adding, removing and
 * sorting change the order and must leave both in step, or look-ups by battle reach the wrong row.
 * The paint and tip callbacks ask the battle itself for its values, so a changed battle needs only
 * a repaint and a later sort. The context menu acts on the selected row and hands downloads to the
 * Ui.
 */
#include "battlelist/battlelistctrl.h"

#include "model/ibattle.h"
#include "model/user.h"
#include "ui/auimanagercontainer.h"
#include "ui/flags.h"
#include "ui/iconimagelist.h"
#include "ui/ui.h"
#include "ui/uiutils.h"

#include <wx/intl.h>
#include <wx/log.h>

const char* const BattleListCtrl::kListName = "BattleListCtrl";

// PopupMenu sends the chosen command to this window, so the two download entries are handled here
// as well.
wxBEGIN_EVENT_TABLE(BattleListCtrl, CustomVirtListCtrl<IBattle*>)
    EVT_LIST_ITEM_RIGHT_CLICK(BattleListCtrl::kListId, BattleListCtrl::OnListRightClick)
    EVT_MENU(BattleListCtrl::kMenuDownloadMap, BattleListCtrl::OnDownloadMap)
    EVT_MENU(BattleListCtrl::kMenuDownloadMod, BattleListCtrl::OnDownloadMod)
wxEND_EVENT_TABLE()

BattleListCtrl::BattleListCtrl(wxWindow* parent, Ui& ui)
    : CustomVirtListCtrl<IBattle*>(parent, kListId, wxDefaultPosition, wxDefaultSize,
                                   wxSUNKEN_BORDER | wxLC_SINGLE_SEL | wxLC_ALIGN_LEFT | wxLC_REPORT, kListName, 10, 3,
                                   &BattleListCtrl::CompareBattles, true, UserActions::ActionHighlight),
      m_ui(ui)
{
    // GetTipText reads a column's tip from m_colinfovec by the column's number, so the order of
    // these calls has to follow the column constants.
    AddColumn(kColumnStatus, -2, "s", _("Status"));
    AddColumn(kColumnCountry, -2, "c", _("Country"));
    AddColumn(kColumnRank, -2, "r", _("Minimum rank to join"));
    AddColumn(kColumnDescription, 170, _("Description"), _("Game description"));
    AddColumn(kColumnMap, 140, _("Map"), _("Mapname"));
    AddColumn(kColumnMod, 130, _("Mod"), _("Modname"));
    AddColumn(kColumnHost, 110, _("Host"), _("Name of the Host"));
    AddColumn(kColumnSpectators, -2, _("a"), _("Number of Spectators"));
    AddColumn(kColumnPlayers, -2, _("p"), _("Number of Players joined"));
    AddColumn(kColumnMaxPlayers, -2, _("m"), _("Maximum number of Players that can join"));
    RegisterPane(this, "battlelistctrl");
    // The defaults apply only when no order is there yet. Sort compares by levels 0 to 2, so the
    // map at level 3 does not affect it.
    if (m_sortorder.empty()) {
        m_sortorder[0] = SortOrderEntry{kColumnStatus, 1};
        m_sortorder[1] = SortOrderEntry{kColumnMod, 1};
        m_sortorder[2] = SortOrderEntry{kColumnMaxPlayers, 1};
        m_sortorder[3] = SortOrderEntry{kColumnMap, 1};
    }
}

BattleListCtrl::~BattleListCtrl() = default;

// Gives null for a negative row, such as the -1 of "nothing selected", and for one past the end.
// Callers therefore need only one null test before they use the battle.
IBattle* BattleListCtrl::RowBattle(long item) const
{
    if (item < 0 || item >= static_cast<long>(m_data.size()))
        return nullptr;
    return m_data[static_cast<std::size_t>(item)];
}

// Rewrites the stored indexes from the given row to the end; earlier rows are taken to be right
// already. Null rows have no id and are skipped.
void BattleListCtrl::Reindex(std::size_t from)
{
    for (std::size_t row = from; row < m_data.size(); ++row)
        if (m_data[row] != nullptr)
            m_rows[m_data[row]->GetBattleId()].index = row;
}

// Keeps the battle's address, not a copy, so the battle must stay alive until RemoveBattle or
// Clear. A second battle with an id already listed is refused, which keeps one row for each id.
// The new row goes to the end and no sort is requested here.
void BattleListCtrl::AddBattle(IBattle& battle)
{
    if (m_rows.count(battle.GetBattleId()) != 0) {
        wxLogWarning("Battle already in list.");
        return;
    }
    m_data.push_back(&battle);
    m_rows[battle.GetBattleId()].index = m_data.size() - 1;
    // The count grows before the repaint, since the control must know the row before it can
    // refresh it.
    SetItemCount(static_cast<long>(m_data.size()));
    RefreshItem(static_cast<long>(m_data.size()) - 1);
}

void BattleListCtrl::RemoveBattle(IBattle& battle)
{
    IBattle* const key = &battle;
    // The index has to be found before the entry in m_rows is erased below, as the look-up goes
    // through it.
    const int index = GetIndexFromData(key);
    if (index < 0) {
        wxLogError("Didn't find the battle to remove.");
        return;
    }
    // The selection stays with its battles: the rows below move up one place, and a
    // selected battle that goes leaves no row selected.
    SaveSelection();
    // The battle leaves the saved selection as well, so that RestoreSelection is not given a
    // pointer that is no longer in the list.
    m_selected_data.erase(std::remove(m_selected_data.begin(), m_selected_data.end(), key), m_selected_data.end());
    // With row 5 selected, removing row 2 makes it 4, removing row 5 makes it -1, and removing row
    // 7 leaves it alone.
    if (m_selected_index == index)
        m_selected_index = -1;
    else if (m_selected_index > index)
        --m_selected_index;
    m_rows.erase(battle.GetBattleId());
    m_data.erase(m_data.begin() + index);
    // Rows before the removed one keep their place, so the renumbering starts at the gap: after
    // row 2 goes, the former row 3 is stored as 2.
    Reindex(static_cast<std::size_t>(index));
    SetItemCount(static_cast<long>(m_data.size()));
    SelectNone();
    RestoreSelection();
    RefreshVisibleItems();
}

// Repaints the row only if it is on the page, and marks the order as out of date in either case,
// because the changed values may belong elsewhere. The kept sort keys are not touched here; Sort
// brings them up to date.
void BattleListCtrl::UpdateBattle(IBattle& battle)
{
    IBattle* const key = &battle;
    const int index = GetIndexFromData(key);
    // A row off the page is painted fresh when it scrolls into view.
    long top = 0;
    long last = 0;
    if (index >= 0 && VisibleRows(top, last) && index >= top && index <= last)
        RefreshItem(index);
    MarkDirtySort();
}

// The index goes together with the rows. Entries left behind would make AddBattle refuse the same
// ids later and let look-ups return rows that no longer exist.
void BattleListCtrl::Clear()
{
    m_rows.clear();
    CustomVirtListCtrl<IBattle*>::Clear();
}

// Looks the row up by battle id rather than scanning m_data. A null battle and an unknown id are
// both logged and give -1, so callers must test for a negative index.
int BattleListCtrl::GetIndexFromData(IBattle* const& battle) const
{
    if (battle != nullptr) {
        const auto it = m_rows.find(battle->GetBattleId());
        if (it != m_rows.end())
            return static_cast<int>(it->second.index);
    }
    wxLogError("didn't find the battle.");
    return -1;
}

wxString BattleListCtrl::OnGetItemText(long item, long column) const
{
    const IBattle* battle = RowBattle(item);
    if (battle == nullptr)
        return wxString();
    switch (column) {
    case kColumnDescription: return battle->GetDescription();
    case kColumnMap: return battle->GetHostMapName();
    case kColumnMod: return battle->GetHostModName();
    case kColumnHost: return battle->GetBattleOptions().founder;
    case kColumnSpectators: return wxString::Format("%d", static_cast<int>(battle->GetSpectators()));
    // The user count includes spectators, so 10 users with 3 spectators show as 7 players.
    case kColumnPlayers:
        return wxString::Format("%d", battle->GetNumUsers() - static_cast<int>(battle->GetSpectators()));
    case kColumnMaxPlayers: return wxString::Format("%d", static_cast<int>(battle->GetMaxPlayers()));
    // The status, country and rank columns end here: they show an icon and no text.
    default: return wxString();
    }
}

int BattleListCtrl::OnGetItemImage(long item) const
{
    const IBattle* battle = RowBattle(item);
    return battle == nullptr ? -1 : icons().GetBattleStatusIcon(*battle);
}

namespace {

// The founder's record, or null while he is not among the members.
const User* Founder(const IBattle& battle)
{
    const wxString& nick = battle.GetBattleOptions().founder;
    return battle.UserExists(nick) ? &battle.GetUser(nick) : nullptr;
}

// Empty while the founder is not among the members.
wxString FounderCountry(const IBattle& battle)
{
    const User* founder = Founder(battle);
    return founder == nullptr ? wxString() : founder->GetCountry();
}

} // namespace

int BattleListCtrl::OnGetItemColumnImage(long item, long column) const
{
    const IBattle* battle = RowBattle(item);
    if (battle == nullptr)
        return -1;
    const IconImageList& list = icons();
    switch (column) {
    case kColumnStatus: return list.GetBattleStatusIcon(*battle);
    case kColumnCountry: {
        // Asked at every paint: the founder's flag as it was looked up with his country.
        const User* founder = Founder(*battle);
        // Without a founder the cell still gets an icon, the one the image list gives for an empty
        // country.
        return founder != nullptr ? founder->GetFlagIconIndex() : list.GetFlagIcon(wxString());
    }
    case kColumnRank: return list.GetRankIcon(static_cast<unsigned int>(battle->GetRankNeeded()), false);
    case kColumnMap: return battle->MapExists() ? list.IconPresent : list.IconMissing;
    case kColumnMod: return battle->ModExists() ? list.IconPresent : list.IconMissing;
    default: return -1;
    }
}

// The founder is tried first and then the members in their order, and the first highlight found
// colours the row. A null result leaves the row in its default look.
wxListItemAttr* BattleListCtrl::OnGetItemAttr(long item) const
{
    const IBattle* battle = RowBattle(item);
    if (battle == nullptr)
        return nullptr;
    if (wxListItemAttr* attr = HighlightItemUser(item, battle->GetBattleOptions().founder))
        return attr;
    for (int i = 0; i < battle->GetNumUsers(); ++i)
        if (wxListItemAttr* attr = HighlightItemUser(item, battle->GetUser(i).GetNick()))
            return attr;
    return nullptr;
}

wxString BattleListCtrl::GetTipText(long item, int column) const
{
    const IBattle* battle = RowBattle(item);
    if (battle == nullptr)
        return wxString();
    switch (column) {
    case kColumnStatus: return icons().GetBattleStatus(*battle);
    case kColumnCountry: return GetFullCountryName(FounderCountry(*battle));
    case kColumnRank:
    // These two columns explain themselves with the header's tip instead of a value of the battle.
    case kColumnMaxPlayers: return m_colinfovec[static_cast<std::size_t>(column)].tip;
    case kColumnDescription: return battle->GetDescription();
    case kColumnMap: return RefineMapname(battle->GetHostMapName());
    case kColumnMod: return GetShortModName(battle->GetHostModName());
    case kColumnHost: return battle->GetBattleOptions().founder;
    case kColumnSpectators:
    case kColumnPlayers: {
        // Both columns share one loop: the flag picks the heading and the members whose spectator
        // state equals it, one nick to a line.
        const bool spectators = column == kColumnSpectators;
        wxString text = spectators ? _("Spectators:") : _("Active Players:");
        for (int i = 0; i < battle->GetNumUsers(); ++i) {
            const User& user = battle->GetUser(i);
            if (user.GetBattleStatus().spectator == spectators)
                text += "\n" + user.GetNick();
        }
        return text;
    }
    default: return wxString();
    }
}

// The column comes from the pointer's x position. A hit on no row gives an empty tip, through
// RowBattle.
void BattleListCtrl::SetTipWindowText(long item_hit, const wxPoint& position)
{
    m_tiptext = GetTipText(item_hit, GetColumnFromPos(position.x));
}

namespace {

// Each weight exceeds the sum of those below it (25 < 50, 75 < 100, 175 < 1000), so the states
// rank strictly: a battle that is passworded and full weighs 75 and still comes below one that is
// only locked. A new state needs a weight that keeps this.
int StatusWeight(const IBattle& battle)
{
    int w = 0;
    if (battle.GetInGame())
        w += 1000;
    if (battle.IsLocked())
        w += 100;
    if (battle.IsPassworded())
        w += 50;
    if (battle.IsFull())
        w += 25;
    return w;
}

int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

// Uses the same weight as the status sort key, so both orderings agree. Neither battle may be
// null.
int BattleListCtrl::CompareStatus(const IBattle* a, const IBattle* b)
{
    return CompareSimple(StatusWeight(*a), StatusWeight(*b));
}

// Brings a row's keys up to date at little cost. Numbers are simply read again, while a text key
// is rebuilt only when its source text differs from the one kept beside it, which saves the
// refining and lower-casing on most repeated sorts.
void BattleListCtrl::RefreshKeys(const IBattle& battle, KeptKeys& kept)
{
    SortKeys& keys = kept.keys;
    keys.status = StatusWeight(battle);
    keys.rank = battle.GetRankNeeded();
    keys.spectators = static_cast<int>(battle.GetSpectators());
    keys.players = battle.GetNumUsers() - keys.spectators;
    keys.max_players = battle.GetMaxPlayers();
    // Lower-cased, so that the comparisons ignore case at the cost of a plain compare. An
    // empty text gives an empty key, so fresh keys hold for empty texts.
    const auto remake = [](const wxString& source, wxString& from, wxString& key, auto make) {
        // The test is on the source as given, before refining and lower-casing. It relies on make
        // returning the same result for the same text.
        if (source == from)
            return;
        from = source;
        key = make(source).Lower();
    };
    const auto same = [](const wxString& text) { return text; };
    static const wxString none;
    const User* founder = Founder(battle);
    remake(founder == nullptr ? none : founder->GetCountry(), kept.country, keys.country, same);
    remake(battle.GetDescription(), kept.description, keys.description, same);
    // Map and mod sort by their refined names, while the cells show the names as the battle gives
    // them, so the visible order can differ from a plain sort of the cell texts.
    remake(battle.GetHostMapName(), kept.map, keys.map, RefineMapname);
    remake(battle.GetHostModName(), kept.mod, keys.mod, GetShortModName);
    remake(battle.GetBattleOptions().founder, kept.host, keys.host, same);
}

// Starts from blank kept keys, so every text is made anew. It serves callers that have no row to
// keep keys in.
BattleListCtrl::SortKeys BattleListCtrl::MakeSortKeys(const IBattle& battle)
{
    KeptKeys kept;
    RefreshKeys(battle, kept);
    return kept.keys;
}

// Compares one column only. A column without a key counts as equal, which passes the decision to
// the next sort level, and a direction of -1 turns the order round.
int BattleListCtrl::CompareKeys(const SortKeys& a, const SortKeys& b, int column, int direction)
{
    int result = 0;
    switch (column) {
    case kColumnStatus: result = CompareSimple(a.status, b.status); break;
    case kColumnCountry: result = a.country.compare(b.country); break;
    case kColumnRank: result = CompareSimple(a.rank, b.rank); break;
    case kColumnDescription: result = a.description.compare(b.description); break;
    case kColumnMap: result = a.map.compare(b.map); break;
    case kColumnMod: result = a.mod.compare(b.mod); break;
    case kColumnHost: result = a.host.compare(b.host); break;
    case kColumnSpectators: result = CompareSimple(a.spectators, b.spectators); break;
    case kColumnPlayers: result = CompareSimple(a.players, b.players); break;
    case kColumnMaxPlayers: result = CompareSimple(a.max_players, b.max_players); break;
    default: return 0;
    }
    // A compare may answer any magnitude; the levels only need the sign.
    return Sign(result) * direction;
}

// The comparison handed to the base class. It builds both sets of keys at every call, a cost that
// Sort avoids with the kept ones. A null battle counts as equal to anything.
int BattleListCtrl::CompareBattles(IBattle* a, IBattle* b, int column, int direction)
{
    if (a == nullptr || b == nullptr)
        return 0;
    return CompareKeys(MakeSortKeys(*a), MakeSortKeys(*b), column, direction);
}

void BattleListCtrl::Sort()
{
    if (m_data.empty())
        return;
    SaveSelection();
    // The base's ordering (the first three levels, equal rows in the reverse of their
    // previous order) over the rows' kept keys, brought up to date first.
    struct Entry
    {
        const SortKeys* keys;
        IBattle* battle;
    };
    // Null rows borrow these blank keys, so the comparison needs no null test. It is static, so
    // the entries can point to it.
    static const SortKeys kNoBattle;
    std::vector<Entry> rows;
    rows.reserve(m_data.size());
    for (IBattle* battle : m_data) {
        const SortKeys* keys = &kNoBattle;
        if (battle != nullptr) {
            Row& row = m_rows[battle->GetBattleId()];
            RefreshKeys(*battle, row.kept);
            // The entry points into m_rows, so no row may be erased from there until the sorting
            // is done.
            keys = &row.kept.keys;
        }
        rows.push_back({keys, battle});
    }
    SortOrderEntry levels[3];
    for (int level = 0; level < 3; ++level)
        levels[level] = m_sortorder[level];
    // The reversal followed by a stable sort turns equal rows round: A, B, C with equal keys come
    // out as C, B, A, and the next sort puts them back. An unstable sort would leave their order
    // to chance.
    std::reverse(rows.begin(), rows.end());
    std::stable_sort(rows.begin(), rows.end(), [&](const Entry& a, const Entry& b) {
        // The first level that differs decides. Rows equal on all three give false both ways, as a
        // strict ordering requires.
        for (const SortOrderEntry& entry : levels) {
            const int r = CompareKeys(*a.keys, *b.keys, entry.col, entry.direction);
            if (r != 0)
                return r < 0;
        }
        return false;
    });
    for (std::size_t row = 0; row < rows.size(); ++row)
        m_data[row] = rows[row].battle;
    // Every row may have moved, so all the indexes are rewritten, and only after m_data holds the
    // new order.
    Reindex(0);
    // Only the rows selected before need their state cleared: touching every row's state
    // would cost more than the sort.
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // The states cleared above belonged to the old row numbers; the saved selection is applied
    // again to the new order.
    RestoreSelection();
}

// Builds the menu for a row and tells whether it has anything to show. It offers a download only
// for what is missing, so with both map and mod present the menu is empty and the answer is false.
bool BattleListCtrl::PrepareContextMenu(long index)
{
    IBattle* battle = RowBattle(index);
    if (battle == nullptr)
        return false;
    // The generic list does not move the selection on a right click.
    if (m_selected_index != index) {
        SelectNone();
        SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // The download handlers read the battle from this index, so it must name the clicked row
        // before the menu opens.
        m_selected_index = index;
    }
    m_popup = std::make_unique<wxMenu>();
    if (!battle->MapExists())
        m_popup->Append(kMenuDownloadMap, _("Download &map"), wxEmptyString);
    if (!battle->ModExists())
        m_popup->Append(kMenuDownloadMod, _("Download m&od"), wxEmptyString);
    return m_popup->GetMenuItemCount() > 0;
}

void BattleListCtrl::OnListRightClick(wxListEvent& event)
{
    // The menu stays owned by m_popup; PopupMenu only borrows it while it is shown.
    if (PrepareContextMenu(event.GetIndex()))
        PopupMenu(m_popup.get());
}

IBattle* BattleListCtrl::SelectedBattle() const
{
    return RowBattle(m_selected_index);
}

// The battle is looked up when the command arrives, not when the menu was built. If it has been
// removed by then, the selected index is -1 and nothing is requested.
void BattleListCtrl::OnDownloadMap(wxCommandEvent& /*event*/)
{
    if (IBattle* battle = SelectedBattle())
        m_ui.DownloadMap(battle->GetHostMapHash(), battle->GetHostMapName());
}

// Takes the selected battle in the same way, and passes the mod's hash along with its name.
void BattleListCtrl::OnDownloadMod(wxCommandEvent& /*event*/)
{
    if (IBattle* battle = SelectedBattle())
        m_ui.DownloadMod(battle->GetHostModHash(), battle->GetHostModName());
}
