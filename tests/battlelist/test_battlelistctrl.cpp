// The battle list control over model battles: the comparator, the cells and tooltips,
// the row colours, its own bookkeeping and what it keeps under its name.
#include "battlelist/battlelistctrl.h"

#include "battlelist/battlelisttest.h"
#include "core/settings.h"
#include "support/eventloop.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/iconimagelist.h"
#include "ui/ui.h"

#include <functional>


namespace {

class BattleListCtrlTest : public BattleListTest
{
protected:
    // The cast is sound because the factory passed here makes exactly this type. Unframe has to
    // come before a second call in one test, since Framed overwrites the frame pointer.
    BattleListCtrl& MakeList()
    {
        m_list = static_cast<BattleListCtrl*>(
            &Framed([](wxFrame* frame) { return new BattleListCtrl(frame, ui()); }, wxSize(900, 300)));
        return *m_list;
    }

    // Counts lines whose whole text is equal, so a longer message that merely contains the text is
    // not counted.
    static int Count(LogCapture& log, const wxString& text)
    {
        int n = 0;
        for (const LogLine& line : log.Lines())
            n += line.text == text ? 1 : 0;
        return n;
    }

    // Reduces a comparison to -1, 0 or 1, so that the cases fix only its direction and not its
    // magnitude.
    static int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

    BattleListCtrl* m_list = nullptr;
};

TEST_F(BattleListCtrlTest, BattlesCompareColumnByColumnAndADirectionOfMinusOneInvertsEach)
{
    // Starts from the default setup and changes only what a case is about, so that nothing else
    // can decide the comparison.
    const auto setup = [](auto change) {
        BattleSetup s;
        change(s);
        return s;
    };
    struct Case
    {
        const char* what;
        BattleSetup a;
        BattleSetup b;
        int column;
        int expected;
    };
    // The founder counts as a player: one more player with a maximum of 2 makes a battle full.
    // Locked and passworded adds up to 100 + 50 = 150, still below 1000 for in game. In the
    // players case the first battle has 7 users less 3 spectators, which is 4, against 5 in the
    // second, although it has more users. 0x80000000 would be negative as a signed number and sort
    // before 16. Column 10 does not exist, so even an open and a locked battle compare equal
    // there.
    const Case cases[] = {
        // Status weights: open 0, full 25, passworded 50, locked 100, in game 1000.
        {"open before full", {}, setup([](BattleSetup& s) { s.players = 1, s.max_players = 2; }), 0, -1},
        {"full before passworded", setup([](BattleSetup& s) { s.players = 1, s.max_players = 2; }),
         setup([](BattleSetup& s) { s.passworded = true; }), 0, -1},
        {"passworded before locked", setup([](BattleSetup& s) { s.passworded = true; }),
         setup([](BattleSetup& s) { s.locked = true; }), 0, -1},
        {"locked and passworded before in game", setup([](BattleSetup& s) { s.locked = s.passworded = true; }),
         setup([](BattleSetup& s) { s.ingame = true; }), 0, -1},
        {"locked before locked and passworded", setup([](BattleSetup& s) { s.locked = true; }),
         setup([](BattleSetup& s) { s.locked = s.passworded = true; }), 0, -1},
        {"two open battles", {}, {}, 0, 0},
        {"countries ignore case", setup([](BattleSetup& s) { s.country = "de"; }),
         setup([](BattleSetup& s) { s.country = "DE"; }), 1, 0},
        {"countries in order", setup([](BattleSetup& s) { s.country = "AT"; }), {}, 1, -1},
        {"rank signed", setup([](BattleSetup& s) { s.rank = -1; }), setup([](BattleSetup& s) { s.rank = 1; }), 2, -1},
        {"descriptions ignore case", setup([](BattleSetup& s) { s.description = "ALPHA"; }),
         setup([](BattleSetup& s) { s.description = "beta"; }), 3, -1},
        {"maps by refined name", setup([](BattleSetup& s) { s.map = "Twin_Lakes-2.smf"; }),
         setup([](BattleSetup& s) { s.map = "twin lakes 2.sd7"; }), 4, 0},
        {"games by short name", setup([](BattleSetup& s) { s.game = "Veldt Wars 3.1"; }),
         setup([](BattleSetup& s) { s.game = "VW 3.1"; }), 5, 0},
        {"hosts ignore case", setup([](BattleSetup& s) { s.founder = "Zed"; }),
         setup([](BattleSetup& s) { s.founder = "alf"; }), 6, 1},
        {"spectators", setup([](BattleSetup& s) { s.spectators = 2; }), setup([](BattleSetup& s) { s.spectators = 1; }),
         7, 1},
        {"players are users less spectators", setup([](BattleSetup& s) { s.players = 3, s.spectators = 3; }),
         setup([](BattleSetup& s) { s.players = 4; }), 8, -1},
        {"maximum players unsigned", setup([](BattleSetup& s) { s.max_players = 0x80000000u; }),
         setup([](BattleSetup& s) { s.max_players = 16; }), 9, 1},
        {"no such column", {}, setup([](BattleSetup& s) { s.locked = true; }), 10, 0},
    };
    for (const Case& c : cases) {
        IBattle& a = m_battles.Make(c.a);
        IBattle& b = m_battles.Make(c.b);
        EXPECT_EQ(Sign(BattleListCtrl::CompareBattles(&a, &b, c.column, 1)), c.expected) << c.what;
        // Negating the expectation leaves 0 as it is, so equal battles must stay equal in both
        // directions.
        EXPECT_EQ(Sign(BattleListCtrl::CompareBattles(&a, &b, c.column, -1)), -c.expected) << c.what;
    }
}

// Expects the ids 3, then 2 and 5 in either order, then 1, then 4. Status puts the locked battle
// last, the game name puts Iron Tide first among the open ones, and the maximum puts 4 before 10.
TEST_F(BattleListCtrlTest, WithoutAStoredOrderStatusThenGameThenMaximumPlayersAndNeverTheMap)
{
    BattleListCtrl& list = MakeList();
    BattleSetup open_big;
    open_big.id = 1;
    open_big.max_players = 10;
    open_big.map = "Hollow Spire v1";
    BattleSetup open_small = open_big;
    open_small.id = 2;
    open_small.max_players = 4;
    open_small.map = "Korrigan Steppe";
    BattleSetup open_iron = open_big;
    open_iron.id = 3;
    open_iron.game = "Iron Tide 1.4";
    BattleSetup locked = open_small;
    locked.id = 4;
    locked.locked = true;
    // Equal but for the map, in both orders.
    BattleSetup twin_a = open_small;
    twin_a.id = 5;
    twin_a.map = "Glasswater Basin 1.3";
    // Added as 4, 1, 5, 2, 3, which is not the expected order, so rows left unsorted would fail.
    for (const BattleSetup& s : {locked, open_big, twin_a, open_small, open_iron})
        list.AddBattle(m_battles.Make(s));
    list.SortList(true);
    std::vector<int> order;
    for (long row = 0; row < list.GetBattleCount(); ++row)
        order.push_back(list.GetDataFromIndex(row)->GetBattleId());
    // Stops the test here on a wrong count, because the checks below index the vector directly.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], 3);  // Iron Tide before Veldt Wars
    EXPECT_EQ(order[3], 1);  // the larger battle after the two small ones
    EXPECT_EQ(order[4], 4);  // locked last
    // These two tie on status, game and maximum, so their order is left open.
    EXPECT_TRUE((order[1] == 2 && order[2] == 5) || (order[1] == 5 && order[2] == 2));
    // Looking up a battle's row must agree with the sorted rows, not with the order of adding.
    for (long row = 0; row < list.GetBattleCount(); ++row)
        EXPECT_EQ(list.GetIndexFromData(list.GetDataFromIndex(row)), row);
}

// What a row sorts by follows its battle: a battle changed after a sort takes its new place
// at the next one, in every text column, whether its row was refreshed or not.
TEST_F(BattleListCtrlTest, ABattleChangedAfterASortTakesItsNewPlaceAtTheNextSort)
{
    BattleListCtrl& list = MakeList();
    // Each case names a column, a setter for the text behind it, and whether the list is told of
    // the first change through UpdateBattle. Where it is not, the sort itself has to pick up the
    // new text.
    const struct
    {
        int column;
        std::function<void(OfflineBattle&, const wxString&)> set;
        bool refreshed;
    } cases[] = {
        {BattleListCtrl::kColumnCountry,
         [](OfflineBattle& b, const wxString& v) { b.GetUser(b.GetBattleOptions().founder).SetCountry(v); }, false},
        {BattleListCtrl::kColumnDescription, [](OfflineBattle& b, const wxString& v) { b.SetDescription(v); }, false},
        {BattleListCtrl::kColumnMap, [](OfflineBattle& b, const wxString& v) { b.SetHostMap(v, "1"); }, true},
        {BattleListCtrl::kColumnMod, [](OfflineBattle& b, const wxString& v) { b.SetHostMod(v, "1"); }, false},
        {BattleListCtrl::kColumnHost, [](OfflineBattle& b, const wxString& v) { b.SetFounder(v); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // The battles of the previous case stay alive in the store, so their rows have to be taken
        // out by hand. Each case then starts with just its own two.
        list.Clear();
        BattleSetup first;
        first.id = 1;
        BattleSetup second = first;
        second.id = 2;
        OfflineBattle& a = m_battles.Make(first);
        OfflineBattle& b = m_battles.Make(second);
        c.set(a, "Bravo");
        c.set(b, "charlie");
        list.AddBattle(a);
        list.AddBattle(b);
        // A header click makes this column the first sort key. It is sent as an event so that the
        // list's own handler does the work.
        wxListEvent click(wxEVT_LIST_COL_CLICK, list.GetId());
        click.m_col = c.column;
        click.SetEventObject(&list);
        list.GetEventHandler()->ProcessEvent(click);
        // Whichever battle is on top is remembered instead of assumed, so the checks hold for
        // either sort direction. Ascending, "Bravo" is above "charlie". With "delta" the first
        // battle drops below, and with "Alpha" it returns to the top. Descending, the same steps
        // run mirrored.
        const IBattle* top = list.GetDataFromIndex(0);
        c.set(a, "delta");
        if (c.refreshed)
            list.UpdateBattle(a);
        list.SortList(true);
        EXPECT_NE(list.GetDataFromIndex(0), top);
        // Lower-cased again: "Delta" sorts where "delta" did.
        c.set(a, "Delta");
        // A case-sensitive comparison would put "Delta" before "charlie", since capitals have
        // lower codes, and bring the old top row back.
        list.SortList(true);
        EXPECT_NE(list.GetDataFromIndex(0), top);
        c.set(a, "Alpha");
        list.SortList(true);
        EXPECT_EQ(list.GetDataFromIndex(0), top);
        for (long row = 0; row < list.GetBattleCount(); ++row)
            EXPECT_EQ(list.GetIndexFromData(list.GetDataFromIndex(row)), row);
    }
    list.Clear();
}

TEST_F(BattleListCtrlTest, CellsShowCountsFlagsRanksAndThePresentOrMissingContent)
{
    BattleListCtrl& list = MakeList();
    BattleSetup setup;
    setup.founder = "Hester";
    setup.country = "SE";
    setup.players = 3;
    setup.spectators = 2;
    setup.rank = 3;
    setup.description = "Evening 2v2";
    setup.max_players = 6;
    // The setup is reused for the second row with only the id and the map changed, so any
    // difference between the two rows' content icons comes from the map.
    IBattle& here = m_battles.Make(setup);
    setup.id = 2;
    setup.map = "Thornwood Vale v2";
    IBattle& missing = m_battles.Make(setup);
    list.AddBattle(here);
    list.AddBattle(missing);
    // The founder, three players and two spectators make six users. The players column below
    // therefore shows 6 - 2 = 4.
    ASSERT_EQ(here.GetNumUsers(), 6);
    const IconImageList& icons_ = icons();
    struct Cell
    {
        long column;
        wxString text;
        int image;
    };
    // Status, country and rank are shown by an icon alone and have empty text. An image of -1
    // means that the cell has no icon.
    const Cell cells[] = {
        {0, "", icons_.GetBattleStatusIcon(here)},
        {1, "", icons_.GetFlagIcon("SE")},
        {2, "", icons_.GetRankIcon(3, false)},
        {3, "Evening 2v2", -1},
        {4, kStandinMap, icons_.IconPresent},
        {5, kStandinGame, icons_.IconPresent},
        {6, "Hester", -1},
        {7, "2", -1},
        {8, "4", -1},
        {9, "6", -1},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(list.OnGetItemText(0, c.column), c.text) << c.column;
        EXPECT_EQ(list.OnGetItemColumnImage(0, c.column), c.image) << c.column;
    }
    EXPECT_EQ(list.OnGetItemImage(0), icons_.GetBattleStatusIcon(here));
    // Map and game are judged separately: the second row lacks its map but still shows its game as
    // present.
    EXPECT_EQ(list.OnGetItemColumnImage(1, 4), icons_.IconMissing);
    EXPECT_EQ(list.OnGetItemColumnImage(1, 5), icons_.IconPresent);
    // Outside the rows nothing.
    EXPECT_EQ(list.OnGetItemText(2, 3), "");
    // With two rows, index 2 is the first one past the end, which is where an off-by-one in the
    // bounds check would show.
    EXPECT_EQ(list.OnGetItemImage(2), -1);
    EXPECT_EQ(list.OnGetItemColumnImage(2, 0), -1);
    SaveScreenshot(m_frame, "battlelistctrl");
}

TEST_F(BattleListCtrlTest, TooltipsNameTheSpectatorsAndPlayersAndTheCountry)
{
    BattleListCtrl& list = MakeList();
    BattleSetup setup;
    setup.founder = "Hester";
    setup.country = "QQ";
    setup.players = 1;
    setup.spectators = 2;
    setup.bots = 1;
    setup.map = "Twin_Lakes-2.smf";
    setup.game = "Veldt Wars 3.1";
    // Five users and bots in all: the founder, one player, two spectators and one bot. The bot
    // counts as an active player and is listed before "Hester-p1", although it was added last, so
    // the names do not follow the order of joining.
    IBattle& battle = m_battles.Make(setup);
    list.AddBattle(battle);
    EXPECT_EQ(list.GetTipText(0, 7), "Spectators:\nHester-s1\nHester-s2");
    EXPECT_EQ(list.GetTipText(0, 8), "Active Players:\nHester\nHester-b1\nHester-p1");
    // QQ has no country name, so the tip falls back to the code followed by a note.
    EXPECT_EQ(list.GetTipText(0, 1), "QQ (Full country name not found)");
    EXPECT_EQ(list.GetTipText(0, 2), "Minimum rank to join");
    EXPECT_EQ(list.GetTipText(0, 9), "Maximum number of Players that can join");
    EXPECT_EQ(list.GetTipText(0, 0), "Game is open for players");
    // The tip shows the refined map name: underscore and hyphen become spaces and the extension is
    // dropped. The game tip likewise shows the short name, not the one the battle was set up with.
    EXPECT_EQ(list.GetTipText(0, 4), "Twin Lakes 2");
    EXPECT_EQ(list.GetTipText(0, 5), "VW 3.1");
    EXPECT_EQ(list.GetTipText(0, 6), "Hester");
    // A column past the last one and a row past the end both give an empty tip instead of failing.
    EXPECT_EQ(list.GetTipText(0, 11), "");
    EXPECT_EQ(list.GetTipText(1, 3), "");
}

TEST_F(BattleListCtrlTest, RowsTakeTheFoundersGroupColourElseTheFirstHighlightedMember)
{
    BattleListCtrl& list = MakeList();
    BattleSetup setup;
    setup.founder = "boss";
    setup.players = 2;
    list.AddBattle(m_battles.Make(setup));
    // With nobody in a highlighted group the row has no attribute at all, and the list draws it in
    // its default colours.
    EXPECT_EQ(list.OnGetItemAttr(0), nullptr);
    // Only the second player is in this group, so the colour can come only from searching the
    // members beyond the founder.
    SetGroup("members", wxArrayString(1, "boss-p2"), wxColour(10, 120, 30));
    ASSERT_NE(list.OnGetItemAttr(0), nullptr);
    EXPECT_EQ(list.OnGetItemAttr(0)->GetBackgroundColour(), wxColour(10, 120, 30));
    // The founder's group is added second and still wins, so precedence does not depend on which
    // group was created first. The player's group remains in place meanwhile.
    SetGroup("bosses", wxArrayString(1, "boss"), wxColour(200, 30, 40));
    ASSERT_NE(list.OnGetItemAttr(0), nullptr);
    EXPECT_EQ(list.OnGetItemAttr(0)->GetBackgroundColour(), wxColour(200, 30, 40));
    EXPECT_EQ(list.OnGetItemAttr(1), nullptr);
}

TEST_F(BattleListCtrlTest, AddingTwiceKeepsOneRowAndRemovingAnAbsentBattleSaysSo)
{
    BattleListCtrl& list = MakeList();
    IBattle& battle = m_battles.Make(BattleSetup());
    // Capturing starts before the first add, so the counts below cover every add and removal in
    // the test.
    LogCapture log;
    list.AddBattle(battle);
    list.AddBattle(battle);
    EXPECT_EQ(list.GetItemCount(), 1);
    // The second add is refused with a single message, and the first one must not log it.
    EXPECT_EQ(Count(log, "Battle already in list."), 1);
    list.RemoveBattle(battle);
    EXPECT_EQ(list.GetItemCount(), 0);
    // Removing an absent battle logs two messages, one for the failed lookup and one for the
    // removal. Both are counted after the two removals, so a count of 1 also shows that the
    // successful one logged neither.
    list.RemoveBattle(battle);
    EXPECT_EQ(Count(log, "didn't find the battle."), 1);
    EXPECT_EQ(Count(log, "Didn't find the battle to remove."), 1);
}

TEST_F(BattleListCtrlTest, RemovingARowKeepsTheSelectionOnItsBattle)
{
    BattleListCtrl& list = MakeList();
    std::vector<IBattle*> battles;
    for (int id = 1; id <= 3; ++id) {
        BattleSetup setup;
        setup.id = id;
        battles.push_back(&m_battles.Make(setup));
        list.AddBattle(*battles.back());
    }
    list.SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The list's own selected index is awaited through the event loop, since it need not be up to
    // date as soon as the item state is set.
    ASSERT_TRUE(PumpUntil([&] { return list.GetSelectedIndex() == 2; }));
    // Taking out row 0 moves the selected battle from row 2 to row 1. An index left at 2 would
    // point past the two remaining rows.
    list.RemoveBattle(*battles[0]);
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    EXPECT_EQ(list.GetSelectedData(), battles[2]);
    // The selection is held twice, in the list's own index and in the control's item state. Both
    // have to move together, or the highlighted row and the selected battle would differ.
    EXPECT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
    // When the selected battle itself goes, nothing is selected afterwards; the selection does not
    // pass to a neighbour.
    list.RemoveBattle(*battles[2]);
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    EXPECT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), -1);
    // The battle that began in row 1 is now the only one left, so its lookup must give row 0.
    EXPECT_EQ(list.GetIndexFromData(battles[1]), 0);
}

TEST_F(BattleListCtrlTest, WidthsAndTheSortOrderComeBackInANewList)
{
    {
        BattleListCtrl& list = MakeList();
        // As the user's drag leaves it.
        list.wxListCtrl::SetColumnWidth(3, 222);
        // The call above names the base class, so it only changes the width on screen and runs no
        // override. This event is what tells the list that a drag has ended on column 3.
        wxListEvent dragged(wxEVT_LIST_COL_END_DRAG, list.GetId());
        dragged.m_col = 3;
        dragged.SetEventObject(&list);
        list.GetEventHandler()->ProcessEvent(dragged);
        wxListEvent click(wxEVT_LIST_COL_CLICK, list.GetId());
        click.m_col = 6;
        click.SetEventObject(&list);
        list.GetEventHandler()->ProcessEvent(click);
        // The first list is destroyed before the second is made, so the new one can get the width
        // only from what was stored.
        Unframe();
    }
    const SortOrder stored = settings().GetSortOrder("BattleListCtrl");
    // Stops the test here if nothing was stored, since reading entry 0 of an empty order would
    // throw.
    ASSERT_FALSE(stored.empty());
    // The clicked column has to come first in the stored order, ahead of any keys that were there
    // before.
    EXPECT_EQ(stored.at(0).col, 6);
    BattleListCtrl& again = MakeList();
    EXPECT_EQ(again.GetColumnWidth(3), 222);
}

} // namespace
