// The replay list control: its cells, comparisons and header-click rules as tables, and
// the control itself on the main window's Replays page over the stand-in's replays,
// driven through its header, rows and menu.
#include "replays/replaylist.h"
#include "replays/replaylistctrl.h"
#include "replays/replaytab.h"
#include "replays/replaytest.h"

#include "core/conversion.h"
#include "core/settings.h"
#include "support/eventloop.h"
#include "support/faketorrent/faketorrent.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/iconimagelist.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/tipwin.h>
#include <wx/uiaction.h>

#include <algorithm>

// Found from the standard library's comparison of two orders.
bool operator==(const SortOrderEntry& a, const SortOrderEntry& b)
{
    // Both fields count, so two orders with the same columns but one reversed direction come out
    // unequal.
    return a.col == b.col && a.direction == b.direction;
}

namespace {

// A header click as the toolkit reports it.
void ClickColumn(ReplayListCtrl& ctrl, int column)
{
    // The event carries the list's own id and object, so the handler sees it as coming from this
    // control. ProcessWindowEvent runs the handler before it returns, so a caller can read the new
    // sort order on the next line.
    wxListEvent event(wxEVT_LIST_COL_CLICK, ReplayListCtrl::RLIST_LIST);
    event.m_col = column;
    event.SetEventObject(&ctrl);
    ctrl.ProcessWindowEvent(event);
}

// A record with the battle's users and spectators given.
Replay Record(const wxString& file, int users = 2, unsigned int spectators = 0)
{
    // Spectators are just a number in the battle options; no user is marked as one. The number may
    // therefore exceed the users added, which the tests for negative counts rely on.
    Replay replay;
    replay.filename = file;
    for (int i = 0; i < users; ++i)
        replay.battle.AddUser(User(wxString::Format("player%d", i), "DE", 0));
    replay.battle.GetBattleOptions().spectators = spectators;
    return replay;
}

TEST(ReplayListCells, TextsOfTheColumns)
{
    // Three users less one spectator give the "2" expected in column 3.
    Replay replay = Record("demos/20240312_201544_Cinder_Reach_v2_0.82.6.trp", 3, 1);
    replay.date = "2024-03-12 21:15:44";
    replay.battle.SetHostMod("Veldt Wars 3.1", "1");
    replay.battle.SetHostMap("Cinder Reach v2", "2");
    replay.engine_version = "0.82.6";
    struct Case {
        int duration;
        int size;
        long column;
        const char* text;
    };
    // Hours are neither wrapped at 24 nor cut to two digits: 3725 s is 1 h, 2 min and 5 s, and
    // 360000 s is 100 h. Sizes are divided by 1024 and rounded down, so 1023 bytes show as 0 KB.
    // Column 8 lies past the last one and gives an empty text.
    const Case cases[] = {
        {0, 0, 0, "2024-03-12 21:15:44"},
        {0, 0, 1, "Veldt Wars 3.1"},
        {0, 0, 2, "Cinder Reach v2"},
        {0, 0, 3, "2"},
        {59, 0, 4, "00:00:59"},
        {3725, 0, 4, "01:02:05"},
        {360000, 0, 4, "100:00:00"},
        {0, 0, 4, "00:00:00"},
        {0, 0, 5, "0.82.6"},
        {0, 1023, 6, "0 KB"},
        {0, 1024, 6, "1 KB"},
        {0, 2048, 6, "2 KB"},
        {0, 0, 7, "20240312_201544_Cinder_Reach_v2_0.82.6.trp"},
        {0, 0, 8, ""},
    };
    for (const Case& c : cases) {
        // One record serves all cases; only these two fields change between them.
        replay.duration = c.duration;
        replay.size = c.size;
        EXPECT_EQ(ReplayListCtrl::CellText(&replay, c.column), c.text) << c.column << " " << c.duration;
    }
    // A name without a directory is shown whole, and a null record gives an empty text instead of
    // being read.
    Replay bare = Record("bare.trp");
    EXPECT_EQ(ReplayListCtrl::CellText(&bare, 7), "bare.trp");
    EXPECT_EQ(ReplayListCtrl::CellText(nullptr, 0), "");
}

TEST(ReplayListCells, ComparisonPerColumn)
{
    // Each field of a sorts before the same field of b, so one loop can check every column.
    // "alpha" against "Beta" and "a.trp" against "B.trp" hold only if case is ignored, since
    // capitals come before small letters in plain character order.
    Replay a = Record("demos/a.trp", 2);
    Replay b = Record("demos/B.trp", 3);
    a.date = "2024-01-01 10:00:00";
    b.date = "2024-01-02 09:00:00";
    a.battle.SetHostMod("alpha", "");
    b.battle.SetHostMod("Beta", "");
    a.battle.SetHostMap("Cinder", "");
    b.battle.SetHostMap("glass", "");
    a.duration = 100;
    b.duration = 200;
    a.engine_version = "0.81";
    b.engine_version = "0.82";
    a.size = 1;
    b.size = 2;
    // Direction -1 turns the sign of the result round, and a record compared with itself gives 0.
    for (int column = 0; column < 8; ++column) {
        EXPECT_LT(ReplayListCtrl::CompareOneCrit(&a, &b, column, 1), 0) << column;
        EXPECT_GT(ReplayListCtrl::CompareOneCrit(&a, &b, column, -1), 0) << column;
        EXPECT_EQ(ReplayListCtrl::CompareOneCrit(&a, &a, column, 1), 0) << column;
    }
    // A column without a comparison counts as equal, so it leaves the decision to the next sort
    // level.
    EXPECT_EQ(ReplayListCtrl::CompareOneCrit(&a, &b, 8, 1), 0);

    // Names and versions without regard to case; dates as they are.
    Replay upper = a;
    upper.battle.SetHostMod("ALPHA", "");
    upper.filename = "demos/A.TRP";
    EXPECT_EQ(ReplayListCtrl::CompareOneCrit(&a, &upper, 1, 1), 0);
    EXPECT_EQ(ReplayListCtrl::CompareOneCrit(&a, &upper, 7, 1), 0);

    // One nick, two spectators: a negative count, after every other ascending.
    Replay negative = Record("demos/n.trp", 1, 2);
    // The count is 1 - 2 = -1 and its text shows that, yet the comparison ranks it above the 3
    // players of b and the 2 of a. Text and sort order part ways here, so a change to the
    // comparison's number type would show up.
    ASSERT_EQ(ReplayListCtrl::PlayerCount(negative), -1);
    EXPECT_EQ(ReplayListCtrl::CellText(&negative, 3), "-1");
    EXPECT_GT(ReplayListCtrl::CompareOneCrit(&negative, &b, 3, 1), 0);
    EXPECT_GT(ReplayListCtrl::CompareOneCrit(&negative, &a, 3, 1), 0);
}

SortOrder Order(std::initializer_list<std::pair<int, int>> levels)
{
    // The position in the list becomes the level, with level 0 deciding first. Direction 1 is
    // ascending and -1 descending.
    SortOrder order;
    int level = 0;
    for (const auto& [col, direction] : levels)
        order[level++] = SortOrderEntry{col, direction};
    return order;
}

TEST(ReplayListCells, HeaderClicksShiftTheLevels)
{
    struct Case {
        const char* what;
        SortOrder before;
        std::vector<int> clicks;
        SortOrder after;
    };
    // A click on the level-0 column only flips its direction. A click on another column puts it at
    // level 0, ascending, and moves the levels before its old place down by one with their
    // directions kept. With column 2 clicked at level 2, columns 0 and 1 move to levels 1 and 2
    // and column 3 stays at level 3. A column from no level pushes the last one out, so there are
    // still four.
    const SortOrder start = Order({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    const Case cases[] = {
        {"the level-0 column once", start, {0}, Order({{0, -1}, {1, 1}, {2, 1}, {3, 1}})},
        {"the level-0 column twice", start, {0, 0}, start},
        {"a column in no level", start, {5}, Order({{5, 1}, {0, 1}, {1, 1}, {2, 1}})},
        {"the column of level 2", Order({{0, 1}, {1, -1}, {2, -1}, {3, -1}}), {2},
         Order({{2, 1}, {0, 1}, {1, -1}, {3, -1}})},
        {"the column of level 3", start, {3}, Order({{3, 1}, {0, 1}, {1, 1}, {2, 1}})},
    };
    for (const Case& c : cases) {
        // ShiftSortLevels changes the order in place, so each case works on a copy and the table
        // stays as written.
        SortOrder order = c.before;
        for (int column : c.clicks)
            ReplayListCtrl::ShiftSortLevels(order, column);
        EXPECT_EQ(order, c.after) << c.what;
    }
}

TEST(ReplayListCells, TooltipsTellMoreFromThePlayersColumnOn)
{
    Replay replay = Record("demos/20240312_201544_Cinder_Reach_v2_0.82.6.trp");
    replay.date = "2024-03-12 21:15:44";
    // The tips are taken from mod_name and map_name, not from the battle's host mod and map, which
    // this record leaves unset.
    replay.mod_name = "Veldt Wars Public Beta 3.1";
    replay.map_name = "Cinder_Reach_v2";
    replay.engine_version = "0.82.6";
    // Past column 2 the tips do not follow the cells: index 3 gives a shortened mod name, 4 the
    // engine version, 5 the whole path, and 6 to 8 nothing.
    const char* const tips[] = {"2024-03-12 21:15:44",
                                "Veldt Wars Public Beta 3.1",
                                "Cinder_Reach_v2",
                                "VW pb 3.1",
                                "0.82.6",
                                "demos/20240312_201544_Cinder_Reach_v2_0.82.6.trp",
                                "",
                                "",
                                ""};
    // Column -1 is what a pointer outside the columns gives. The condition picks the empty text
    // before the array is touched, so tips is not indexed with -1.
    for (int column = -1; column < 9; ++column)
        EXPECT_EQ(ReplayListCtrl::TipText(replay, column), column < 0 ? "" : tips[column]) << column;
}

// The Replays page of the main window, filled as at start-up and shown.
class ReplayPageTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        // The recorded calls are static and outlive a test, so they are emptied here; the menu
        // test expects none before its first request.
        FakeTorrent::Clear();
        MainWindow& window = ui().mw();
        wxAuiNotebook& notebook = window.GetNotebook();
        // The helpers below click at screen positions, so the page has to be the one in front.
        notebook.SetSelection(notebook.GetPageIndex(&Page()));
        Page().ReloadList();
        // Waiting for a row matters as much as waiting for the page: ClickHeader measures the
        // header by the rectangle of row 0.
        ASSERT_TRUE(PumpUntil([this] { return Ctrl().IsShownOnScreen() && Ctrl().GetItemCount() > 0; }));
    }

    ReplayTab& Page() { return ui().mw().GetReplaysTab(); }
    ReplayListCtrl& Ctrl() { return Page().GetListCtrl(); }

    // Searches from the top and returns the first match, or -1 when there is none, so callers
    // assert on it before use. A row number holds only until the list is sorted or filled again.
    long RowOf(const std::function<bool(const Replay&)>& match)
    {
        for (long row = 0; row < Ctrl().GetRowCount(); ++row)
            if (match(*Ctrl().GetRow(row)))
                return row;
        return -1;
    }

    static void Click(const wxPoint& screen)
    {
        // The events are pumped between move and press so that the control has seen the pointer
        // arrive, and again afterwards so that the click is handled before the caller goes on.
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        PumpFor(50);
        sim.MouseClick();
        PumpFor(100);
    }

    // Clicks the header of the column with the real pointer: the header fills the
    // control's top down to the first row.
    // A second click on one header goes a little aside, so it is no double click.
    void ClickHeader(int column, int aside = 0)
    {
        // A failed assertion here leaves this helper only, not the calling test.
        wxRect first;
        ASSERT_TRUE(Ctrl().GetItemRect(0, first));
        int x = 0;
        for (int c = 0; c < column; ++c)
            x += Ctrl().GetColumnWidth(c);
        // The widths before the column add up to its left edge, and 12 pixels more step clear of
        // the divider. Half the first row's top is the middle of the header: a row starting at y =
        // 24 gives y = 12.
        Click(Ctrl().ClientToScreen(wxPoint(x + 12 + aside, first.y / 2)));
    }

    void ClickRow(long row)
    {
        // The page's detail row leaves the list a few rows' height.
        Ctrl().EnsureVisible(row);
        // The scrolling has to take effect before the rectangle is read, or the click would land
        // on another row.
        PumpFor(50);
        wxRect rect;
        ASSERT_TRUE(Ctrl().GetItemRect(row, rect));
        // The row may start left of the view when the list is scrolled sideways.
        Click(Ctrl().ClientToScreen(wxPoint(std::max(rect.x, 0) + 30, rect.y + rect.height / 2)));
    }

    int HeaderImage(int column)
    {
        // GetColumn fills in just what the mask asks for, so without the image bit the returned
        // image would mean nothing.
        wxListItem item;
        item.SetMask(wxLIST_MASK_IMAGE);
        Ctrl().GetColumn(column, item);
        return item.GetImage();
    }
};

TEST_F(ReplayPageTest, TheStandinsReplaysListedAndSortedByHeaderClicks)
{
    ASSERT_EQ(Ctrl().GetItemCount(), 9);
    ASSERT_EQ(Ctrl().GetColumnCount(), 8);
    // The list is sorted from the start, but no header shows an arrow until one is clicked, hence
    // the two checks on each column's image.
    const char* const labels[] = {"Date", "Mod", "Map", "Players", "Duration", "Tarnel Version", "Filesize", "File"};
    for (int column = 0; column < 8; ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        Ctrl().GetColumn(column, item);
        EXPECT_EQ(item.GetText(), labels[column]);
        EXPECT_NE(HeaderImage(column), ICON_UP) << column;
        EXPECT_NE(HeaderImage(column), ICON_DOWN) << column;
    }
    // Sorted by date at construction, then as read: the earliest first.
    EXPECT_EQ(Ctrl().GetItemText(0, 5), "0.81.2");

    LogCapture log;
    // Column 4 was not at level 0, so it takes that level ascending and the date moves to level 1.
    // The second click, 40 pixels aside, finds it at level 0 and just reverses it.
    ClickHeader(4);
    ASSERT_TRUE(PumpUntil([&] { return log.Has("click col: 4"); }));
    EXPECT_TRUE(log.Has("sorting level0 by 4 direction 1"));
    EXPECT_TRUE(log.Has("sorting level1 by 0 direction 1"));
    EXPECT_EQ(HeaderImage(4), ICON_UP);
    ClickHeader(4, 40);
    ASSERT_TRUE(PumpUntil([&] { return HeaderImage(4) == ICON_DOWN; }));
    EXPECT_EQ(Ctrl().GetSortOrder().at(0).direction, -1);
    std::vector<int> durations;
    for (long row = 0; row < Ctrl().GetRowCount(); ++row)
        durations.push_back(Ctrl().GetRow(row)->duration);
    // Going backwards, the durations must not fall, which means they do not rise from the top of
    // the list down. Equal neighbours such as 300, 200, 200 pass.
    EXPECT_TRUE(std::is_sorted(durations.rbegin(), durations.rend()));
    // The longest replay is now on top: 1 h, 13 min and 30 s are 4410 s.
    EXPECT_EQ(Ctrl().GetItemText(0, 4), "01:13:30");

    // A click beside the columns changes nothing.
    const SortOrder before = Ctrl().GetSortOrder();
    // The click is still logged, so the log line shows that the handler ran and left the order
    // alone.
    ClickColumn(Ctrl(), -1);
    EXPECT_TRUE(log.Has("click col: -1"));
    EXPECT_EQ(Ctrl().GetSortOrder(), before);
    PumpFor(100);
    EXPECT_FALSE(SaveScreenshot(&ui().mw(), "replays_page_sorted").empty());
}

TEST_F(ReplayPageTest, RecordsShowTheirTextsAndTips)
{
    // The name is spelled out in UTF-8 bytes, so the match depends neither on the encoding of the
    // source nor on the locale.
    const long zoe = RowOf([](const Replay& r) { return r.battle.UserExists(wxString::FromUTF8("Zo\xc3\xab")); });
    ASSERT_GE(zoe, 0);
    const Replay& replay = *Ctrl().GetRow(zoe);
    EXPECT_EQ(replay.battle.GetUser(0).GetNick(), "Ardentia");
    EXPECT_EQ(replay.battle.GetUser(1).GetNick(), wxString::FromUTF8("Zo\xc3\xab"));
    EXPECT_EQ(Ctrl().GetItemText(zoe, 1), "Veldt Wars 3.1");
    EXPECT_EQ(Ctrl().GetItemText(zoe, 3), "2");
    // The cell drops the directory, while the tip at index 5 keeps it.
    EXPECT_EQ(Ctrl().GetItemText(zoe, 7), "20240801_183000_Cinder_Reach_v2_0.82.6.trp");
    EXPECT_EQ(ReplayListCtrl::TipText(replay, 5), "demos/20240801_183000_Cinder_Reach_v2_0.82.6.trp");

    // The team game: two spectators' worth of users left out of the count.
    const long team = RowOf([](const Replay& r) { return r.battle.GetHostMapName() == "Saltmarsh Crossing" &&
                                                         r.engine_version == "0.82.6"; });
    ASSERT_GE(team, 0);
    EXPECT_EQ(Ctrl().GetItemText(team, 3), "4");

    // A second record of one file gives no second row.
    LogCapture log;
    // The copy lives at another address than the list's record, so the duplicate must be
    // recognised by what it holds and not by its pointer.
    Replay copy = replay;
    Ctrl().AddReplay(copy);
    EXPECT_EQ(Ctrl().GetItemCount(), 9);
    EXPECT_TRUE(log.Has("Replay already in list."));
    // Removing a record the list does not hold is logged and changes nothing, so the count is
    // checked again.
    Ctrl().RemoveReplay(Record("demos/none.trp"));
    EXPECT_TRUE(log.Has("Didn't find the replay to remove."));
    EXPECT_EQ(Ctrl().GetItemCount(), 9);
}

TEST_F(ReplayPageTest, TooltipOfTheCellUnderThePointer)
{
    const long zoe = RowOf([](const Replay& r) { return r.battle.UserExists(wxString::FromUTF8("Zo\xc3\xab")); });
    ASSERT_GE(zoe, 0);
    wxRect rect;
    ASSERT_TRUE(Ctrl().GetItemRect(zoe, rect));
    // The first five widths add up to the left edge of column 5, whose tip is the replay's path.
    int x = 0;
    for (int c = 0; c < 5; ++c)
        x += Ctrl().GetColumnWidth(c);
    wxUIActionSimulator sim;
    sim.MouseMove(Ctrl().ClientToScreen(wxPoint(x + 10, rect.y + rect.height / 2)));
    const wxString path = "demos/20240801_183000_Cinder_Reach_v2_0.82.6.trp";
    // The text is set before the tip window opens, so this wait ends early enough for the next
    // move to come before the window.
    ASSERT_TRUE(PumpUntil([&] { return Ctrl().GetTipText() == path; }));

    // Below the last row before it shows: the timer starts again for the same text.
    wxRect last;
    ASSERT_TRUE(Ctrl().GetItemRect(Ctrl().GetItemCount() - 1, last));
    sim.MouseMove(Ctrl().ClientToScreen(wxPoint(x + 10, last.GetBottom() + 40)));
    ASSERT_TRUE(PumpUntil([&] { return Ctrl().GetTipWindow() != nullptr; }, 4000));
    EXPECT_TRUE(Ctrl().GetTipWindow()->IsShown());
    EXPECT_EQ(Ctrl().GetTipText(), "");
    EXPECT_FALSE(SaveScreenshot(&ui().mw(), "replays_page_tooltip").empty());
    // The pointer is not moved again: the window closes by itself, and the control's pointer to it
    // has to go back to null.
    EXPECT_TRUE(PumpUntil([&] { return Ctrl().GetTipWindow() == nullptr; }, 4000));
}

TEST_F(ReplayPageTest, MenuAsksForTheSelectedReplaysMapAndGame)
{
    EXPECT_EQ(MenuIds(Ctrl().GetPopup()),
              (std::vector<int>{ReplayListCtrl::RLIST_DLMAP, ReplayListCtrl::RLIST_DLMOD}));
    EXPECT_EQ(Ctrl().GetPopup().FindItemByPosition(0)->GetItemLabel(), "Download &map");
    EXPECT_EQ(Ctrl().GetPopup().FindItemByPosition(1)->GetItemLabel(), "Download m&od");

    // With the link up, the empty call list below can only come from the lack of a selection.
    FakeTorrent::SetLinked(true);
    // Nothing without a selection.
    ChooseMenu(Ctrl(), ReplayListCtrl::RLIST_DLMAP);
    ChooseMenu(Ctrl(), ReplayListCtrl::RLIST_DLMOD);
    EXPECT_TRUE(FakeTorrent::Calls().empty());

    const long missing = RowOf([](const Replay& r) { return r.battle.GetHostMapName() == "Ashen Gorge v4"; });
    ASSERT_GE(missing, 0);
    EXPECT_FALSE(Ctrl().GetRow(missing)->battle.MapExists());
    ClickRow(missing);
    // The click reaches the list through the event loop, and the menu handlers read the selected
    // index, so the menu must wait for it.
    ASSERT_TRUE(PumpUntil([&] { return Ctrl().GetSelectedIndex() == missing; }));
    ChooseMenu(Ctrl(), ReplayListCtrl::RLIST_DLMAP);
    ChooseMenu(Ctrl(), ReplayListCtrl::RLIST_DLMOD);
    // The hash is read from the record and must not be empty, or the request expected below would
    // prove little.
    const wxString modhash = Ctrl().GetRow(missing)->battle.GetHostModHash();
    EXPECT_FALSE(modhash.empty());
    // The requests are compared in the order of the menu choices, map first. The map's hash is
    // expected in the form HashToUnsignedText gives, the game's just as the record holds it.
    EXPECT_EQ(FakeTorrent::Calls(), (std::vector<wxString>{"RequestFileByHash " + HashToUnsignedText("-1284515601"),
                                                           "RequestFileByHash " + modhash}));
    EXPECT_FALSE(SaveScreenshot(&ui().mw(), "replays_page_selected").empty());
}

TEST_F(ReplayPageTest, SortOrderKeptUnderTheListsName)
{
    // The frame owns the control, so destroying the frame ends both.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "order");
    auto* ctrl = new ReplayListCtrl(frame, Page().GetReplayList());
    frame->Show();
    ClickColumn(*ctrl, 6);
    // A copy is taken while the control exists; after DestroyAndWait the pointer is dead and only
    // the settings still hold the order.
    const SortOrder shown = ctrl->GetSortOrder();
    ASSERT_TRUE(DestroyAndWait(frame));
    EXPECT_EQ(settings().GetSortOrder("replaylistctrl"), shown);
    EXPECT_EQ(shown.at(0).col, 6);

    // This order differs from the one just saved in columns and directions, so a control that
    // ignored the settings could not match it by chance.
    const SortOrder stored = Order({{7, -1}, {2, 1}, {1, 1}, {0, -1}});
    settings().SetSortOrder("replaylistctrl", stored);
    frame = new wxFrame(nullptr, wxID_ANY, "order");
    ctrl = new ReplayListCtrl(frame, Page().GetReplayList());
    EXPECT_EQ(ctrl->GetSortOrder(), stored);
    // Still no arrow before a click, whatever was loaded.
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    ctrl->GetColumn(7, item);
    EXPECT_NE(item.GetImage(), ICON_DOWN);
    ASSERT_TRUE(DestroyAndWait(frame));
}

} // namespace
