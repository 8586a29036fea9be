// The battle list page through the real road: the fake lobby server's lines reach it
// through NaxServer, ServerEvents and the controller; its list, counter, information box,
// filter switches, menu and the size rule.
#include "battlelist/battlelisttab.h"

#include "battlelist/battlelistctrl.h"
#include "battlelist/battlelistfilter.h"
#include "battlelist/battlelistfiltervalues.h"
#include "battlelist/battlelisttest.h"
#include "battlelist/mainjoinbattletab.h"
#include "chat/nicklistctrl.h"
#include "content/icorvane.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "mapview/mapctrl.h"
#include "model/battle.h"
#include "net/server.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/faketorrent/faketorrent.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbychat.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <string>
#include <vector>

namespace {

// Feeds lobby protocol lines to the running main window and checks what its battle list page makes
// of them. LogIn connects and adds the users, Opened builds the line for a battle, and the page is
// then read through Page(). Lines arrive through the event loop, so a test waits with Listed or
// PumpUntil before it looks. The page's filter controls and the settings are shared state, which
// the tests and TearDown put back.
const std::string kMap = "Cinder Reach v2";
const std::string kGame = "Veldt Wars 3.1";

// The map's checksum as the server sends it: the installed map's, else a made-up one.
std::string Hash(const std::string& map)
{
    // Asked first because only an installed map has a hash to read. The made-up number is also
    // what the download test looks for in the torrent calls.
    if (!corvane().MapExists(map))
        return "1592635559";
    return HashToSignedText(corvane().GetMap(wxString::FromUTF8(map)).hash).utf8_string();
}

// The map, the title and the game may contain blanks, so tabs part them while blanks part the
// fields before. The founder has to be a nick that LogIn has already added.
std::string Opened(int id, const std::string& founder, int max_players = 8, const std::string& map = kMap,
                   const std::string& game = kGame)
{
    const std::string hash = Hash(map);
    return "BATTLEOPENED " + std::to_string(id) + " 0 0 " + founder + " 10.0.0.1 8452 " +
           std::to_string(max_players) + " 0 0 " + hash + " " + map + "\tby " + founder + "\t" + game;
}

// Works on the main window's own page and not on a copy, with a fake server of its own for each
// test.
class BattleListTabTest : public BattleListTest
{
protected:
    // Undoes what a test may have left on: the filter, its stored switch and the chosen notebook
    // page. The setting is written even if the filter is off, as the two can differ after a failed
    // test.
    void TearDown() override
    {
        BattleListTab& page = Page();
        if (page.GetFilter().GetActiv())
            page.SetFilterActiv(false);
        settings().SetBattleFilterActive(false);
        ui().mw().GetJoinTab().GetNotebook().SetSelection(0);
        BattleListTest::TearDown();
    }

    static BattleListTab& Page() { return ui().mw().GetJoinTab().GetBattleListTab(); }
    // There is a server only once a connection has been started, so this is for use after LogIn.
    static Server& Serv() { return ui().GetServer(); }

    // Logged in, on the multiplayer page, with users of the given nicks.
    void LogIn(std::initializer_list<const char*> users)
    {
        // The login comes first and the users after it; a battle line can name a founder or member
        // only once that user is known.
        LogInAsAlice(m_lobby);
        for (const char* nick : users)
            m_lobby.SendLine(std::string("ADDUSER ") + nick + " SE 2000");
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
    }

    // Rows move with each sort and vanish with the filter, so tests name battles by id and ask for
    // the row anew each time. The result is -1 for a battle that is not listed.
    static int RowOf(int id)
    {
        BattleListCtrl& list = Page().GetListCtrl();
        for (long row = 0; row < list.GetBattleCount(); ++row)
            if (list.GetDataFromIndex(row)->GetBattleId() == id)
                return static_cast<int>(row);
        return -1;
    }

    static void Select(int id)
    {
        BattleListCtrl& list = Page().GetListCtrl();
        const int row = RowOf(id);
        ASSERT_GE(row, 0) << id;
        // The last argument is the mask of the bits to change and the one before it their new
        // values, so both bits are set.
        list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // The page learns of the selection through an event, and until then its selected battle
        // may be null or another one.
        ASSERT_TRUE(PumpUntil([&] { return Page().GetSelectedBattle() != nullptr &&
                                           Page().GetSelectedBattle()->GetBattleId() == id; }));
    }

    // Waits for the page to list that many battles.
    static bool Listed(int count) { return PumpUntil([&] { return Page().GetBattleCount() == count; }); }

    // A new fixture is made for each test, so no battles or users carry over on the server side.
    FakeLobbyServer m_lobby{AnyEngineGreeting()};
};

TEST_F(BattleListTabTest, OpenedBattlesGetRowsAndTheCounterAndAClosedOneGoes)
{
    LogIn({"carol", "dave", "erin"});
    m_lobby.SendLine(Opened(1, "carol"));
    m_lobby.SendLine(Opened(2, "dave"));
    m_lobby.SendLine(Opened(3, "erin"));
    ASSERT_TRUE(Listed(3));
    EXPECT_EQ(Page().GetCounterText().GetLabel(), "3 battles displayed");
    EXPECT_TRUE(Page().IsListed(Serv().GetBattle(2)));
    // The one in the middle is closed, so the rows on both sides of it have to survive.
    m_lobby.SendLine("BATTLECLOSED 2");
    ASSERT_TRUE(Listed(2));
    EXPECT_EQ(Page().GetCounterText().GetLabel(), "2 battles displayed");
    EXPECT_EQ(RowOf(2), -1);
}

TEST_F(BattleListTabTest, MemberAndInfoChangesUpdateRowsAndTheOrderChangesOnlyAtTheSort)
{
    LogIn({"carol", "dave", "erin"});
    // Sorted by maximum players within one game and status: battle 1 (4) before 2 (8).
    m_lobby.SendLine(Opened(1, "carol", 4));
    m_lobby.SendLine(Opened(2, "dave", 8));
    ASSERT_TRUE(Listed(2));
    // Sorted by hand to start from a known order, since the test is about when the order changes.
    Page().SortBattleList();
    ASSERT_EQ(RowOf(1), 0);
    BattleListCtrl& list = Page().GetListCtrl();
    m_lobby.SendLine("JOINEDBATTLE 1 erin");
    // Column 8 counts the players: the founder and erin make 2.
    ASSERT_TRUE(PumpUntil([&] { return list.OnGetItemText(RowOf(1), 8) == "2"; }));
    // Battle 1 locked now weighs more: it moves down, but only at the periodic sort.
    m_lobby.SendLine("UPDATEBATTLEINFO 1 1 1 12345 " + kMap);
    // After the id the line gives the spectators and then the lock. Column 7 shows the 1
    // spectator, which leaves 2 - 1 = 1 player in column 8.
    ASSERT_TRUE(PumpUntil([&] { return list.OnGetItemText(RowOf(1), 7) == "1"; }));
    EXPECT_EQ(list.OnGetItemText(RowOf(1), 8), "1");
    EXPECT_EQ(RowOf(1), 0);
    // Runs the page's periodic work directly instead of waiting for it, and the locked battle
    // drops to row 1.
    ui().mw().GetJoinTab().Update();
    EXPECT_EQ(RowOf(1), 1);
    // One user is left and one spectator is still counted, so 1 - 1 gives 0 players.
    m_lobby.SendLine("LEFTBATTLE 1 erin");
    ASSERT_TRUE(PumpUntil([&] { return list.OnGetItemText(RowOf(1), 8) == "0"; }));
}

TEST_F(BattleListTabTest, SelectingABattleFillsTheInformationBoxWithItsPlayers)
{
    LogIn({"carol", "dave", "erin", "fred"});
    m_lobby.SendLine(Opened(5, "carol", 10, "Twin_Lakes-2.smf"));
    for (const char* nick : {"dave", "erin", "fred"})
        m_lobby.SendLine(std::string("JOINEDBATTLE 5 ") + nick);
    // Bots count as users of the battle but get no row among the nicks: 4 people and 2 bots make 6
    // users, less 1 spectator gives "5 / 10", while the list holds 4.
    m_lobby.SendLine("ADDBOT 5 rusty carol 4195398 11829830 DemoAI");
    m_lobby.SendLine("ADDBOT 5 clank carol 4195398 11829830 DemoAI");
    m_lobby.SendLine("UPDATEBATTLEINFO 5 1 0 " + Hash("Twin_Lakes-2.smf") + " Twin_Lakes-2.smf");
    // HasServer is asked before Serv() is used. The wait covers the last line sent, so the box is
    // not filled from a half-built battle.
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && Serv().BattleExists(5) &&
                                      Serv().GetBattle(5).GetNumUsers() == 6 &&
                                      Serv().GetBattle(5).GetSpectators() == 1; }));
    Select(5);
    BattleListTab& page = Page();
    EXPECT_EQ(page.GetMapText().GetLabel(), "Twin Lakes 2");
    EXPECT_EQ(page.GetModText().GetLabel(), kGame);
    EXPECT_EQ(page.GetPlayersText().GetLabel(), "5 / 10");
    EXPECT_EQ(page.GetSpectatorsText().GetLabel(), "1");
    NickListCtrl& players = page.GetPlayers();
    ASSERT_EQ(players.GetUserCount(), 4);
    std::vector<wxString> nicks;
    for (long row = 0; row < players.GetUserCount(); ++row)
        nicks.push_back(players.GetUserAt(row)->GetNick());
    // Sorted because the test is about who is listed, not in which order.
    std::sort(nicks.begin(), nicks.end());
    EXPECT_EQ(nicks, (std::vector<wxString>{"carol", "dave", "erin", "fred"}));
    EXPECT_EQ(page.GetMinimap().GetBattle(), &Serv().GetBattle(5));

    // A change of the selected battle shows at once; the server closing it leaves nothing
    // pointing at it.
    m_lobby.SendLine("LEFTBATTLE 5 fred");
    // Fred's leaving makes 5 users, less the 1 spectator 4.
    ASSERT_TRUE(PumpUntil([&] { return page.GetPlayersText().GetLabel() == "4 / 10"; }));
    EXPECT_EQ(players.GetUserCount(), 3);
    m_lobby.SendLine("BATTLECLOSED 5");
    ASSERT_TRUE(Listed(0));
    EXPECT_EQ(page.GetSelectedBattle(), nullptr);
    EXPECT_EQ(page.GetMinimap().GetBattle(), nullptr);
    EXPECT_EQ(page.GetPlayersText().GetLabel(), "0 / 0");
    EXPECT_EQ(players.GetUserCount(), 0);
    // Painting and sorting once more would touch the closed battle if the page or its list still
    // held a pointer to it.
    page.Refresh();
    page.Update();
    page.GetListCtrl().SortList(true);
}

TEST_F(BattleListTabTest, TheActiveFilterKeepsRejectedBattlesOutUntilTheyPass)
{
    LogIn({"carol", "dave"});
    // The switch does not hold while offline, as the test of the "Activated" box shows, so the
    // connection has to stand first.
    ASSERT_TRUE(PumpUntil([] { return ui().IsConnected(); }));
    BattleListTab& page = Page();
    page.SetFilterActiv(true);
    // No locked battles.
    wxCheckBox* locked = dynamic_cast<wxCheckBox*>(page.GetFilter().FindWindow(BattleListFilter::kLockedBox));
    ASSERT_NE(locked, nullptr);
    // No event is needed: no battle is listed yet, and those that come are tested against the box
    // as it stands then.
    locked->SetValue(false);
    m_lobby.SendLine(Opened(1, "carol"));
    m_lobby.SendLine("UPDATEBATTLEINFO 1 0 1 12345 " + kMap);
    m_lobby.SendLine(Opened(2, "dave"));
    // Lines are handled in order, so once battle 2 exists the lock of battle 1 has been handled
    // too. Without this wait a count of 1 could be battle 1 itself, still unlocked.
    ASSERT_TRUE(PumpUntil([] { return Serv().BattleExists(2); }));
    ASSERT_TRUE(Listed(1));
    EXPECT_FALSE(page.IsListed(Serv().GetBattle(1)));
    // Unlocked, it passes on its update.
    m_lobby.SendLine("UPDATEBATTLEINFO 1 0 0 12345 " + kMap);
    ASSERT_TRUE(Listed(2));
    Select(1);
    // Locked again, it goes and the information box clears.
    m_lobby.SendLine("UPDATEBATTLEINFO 1 0 1 12345 " + kMap);
    ASSERT_TRUE(Listed(1));
    EXPECT_FALSE(page.IsListed(Serv().GetBattle(1)));
    EXPECT_EQ(page.GetSelectedBattle(), nullptr);
    EXPECT_EQ(page.GetMapText().GetLabel(), "");
    // Off, every battle is back.
    page.SetFilterActiv(false);
    // Checked without a wait, as switching the filter refills the list before the call returns.
    EXPECT_EQ(page.GetBattleCount(), 2);
    EXPECT_FALSE(settings().GetBattleFilterActive());
    locked->SetValue(true);
}

TEST_F(BattleListTabTest, WhileOnEachFilterChangeFiltersTheListAtOnceWhileOffNoneUntilSwitchedOn)
{
    LogIn({"carol"});
    ASSERT_TRUE(PumpUntil([] { return ui().IsConnected(); }));
    m_lobby.SendLine(Opened(1, "carol"));
    ASSERT_TRUE(Listed(1));
    BattleListTab& page = Page();
    wxCheckBox* open = dynamic_cast<wxCheckBox*>(page.GetFilter().FindWindow(BattleListFilter::kOpenBox));
    ASSERT_NE(open, nullptr);
    // Setting the box sends no event, and this test is about the event: it is what makes the page
    // filter again.
    const auto click = [&](bool value) {
        open->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, BattleListFilter::kOpenBox);
        event.SetEventObject(open);
        event.SetInt(value);
        open->GetEventHandler()->ProcessEvent(event);
    };
    click(false);
    EXPECT_EQ(page.GetBattleCount(), 1);
    // The box was already unchecked while the filter was off, and switching on applies it to the
    // battles listed.
    page.SetFilterActiv(true);
    EXPECT_EQ(page.GetBattleCount(), 0);
    click(true);
    EXPECT_EQ(page.GetBattleCount(), 1);
    click(false);
    EXPECT_EQ(page.GetBattleCount(), 0);
    // Off brings the battle back although the box is still unchecked.
    page.SetFilterActiv(false);
    EXPECT_EQ(page.GetBattleCount(), 1);
    open->SetValue(true);
}

TEST_F(BattleListTabTest, ActivatedIsUndoneOfflineAndSwitchesAndIsStoredOnline)
{
    BattleListTab& page = Page();
    wxCheckBox& activated = page.GetFilterActivBox();
    const auto click = [&](bool value) {
        activated.SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, BattleListTab::BATTLE_LIST_FILTER_ACTIV);
        event.SetEventObject(&activated);
        event.SetInt(value);
        activated.GetEventHandler()->ProcessEvent(event);
    };
    // Nobody is logged in yet, so the handler has to take the tick back and leave both the filter
    // and the setting off.
    click(true);
    EXPECT_FALSE(activated.GetValue());
    EXPECT_FALSE(page.GetFilter().GetActiv());
    EXPECT_FALSE(settings().GetBattleFilterActive());

    LogIn({"carol"});
    ASSERT_TRUE(PumpUntil([] { return ui().IsConnected(); }));
    wxCheckBox* open = dynamic_cast<wxCheckBox*>(page.GetFilter().FindWindow(BattleListFilter::kOpenBox));
    ASSERT_NE(open, nullptr);
    // Set without an event while the filter is off, so the list empties at the click on
    // "Activated" and not before.
    open->SetValue(false);
    m_lobby.SendLine(Opened(1, "carol"));
    ASSERT_TRUE(Listed(1));
    click(true);
    EXPECT_TRUE(page.GetFilter().GetActiv());
    EXPECT_TRUE(settings().GetBattleFilterActive());
    EXPECT_EQ(page.GetBattleCount(), 0);
    EXPECT_EQ(page.GetCounterText().GetLabel(), "0 battles displayed");
    click(false);
    EXPECT_EQ(page.GetCounterText().GetLabel(), "1 battles displayed");
    open->SetValue(true);
}

TEST_F(BattleListTabTest, ADisconnectEmptiesTheListTheCounterAndTheInformationBox)
{
    LogIn({"carol"});
    m_lobby.SendLine(Opened(1, "carol"));
    ASSERT_TRUE(Listed(1));
    Select(1);
    // The server sends no closing line for the battle here, so the client has to clear the list
    // and the selection by itself.
    ui().Disconnect();
    ASSERT_TRUE(Listed(0));
    BattleListTab& page = Page();
    EXPECT_EQ(page.GetCounterText().GetLabel(), "0 battles displayed");
    EXPECT_EQ(page.GetSelectedBattle(), nullptr);
    EXPECT_EQ(page.GetPlayersText().GetLabel(), "0 / 0");
    EXPECT_EQ(page.GetSpectatorsText().GetLabel(), "0");
    EXPECT_EQ(page.GetMapText().GetLabel(), "");
}

TEST_F(BattleListTabTest, AtAHeightOf400TheInformationBoxHidesAt401ItShows)
{
    BattleListTab& page = Page();
    MainWindow& win = ui().mw();
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
    // The page's height follows from the window's less whatever surrounds it, so the window is
    // resized by the difference: a page of 520 wanted at 400 takes 120 off. It tries up to five
    // times, since a new size may take effect late or not exactly.
    const auto height = [&](int wanted) {
        for (int i = 0; i < 5 && page.GetClientSize().GetHeight() != wanted; ++i) {
            const int off = wanted - page.GetClientSize().GetHeight();
            win.SetSize(win.GetSize() + wxSize(0, off));
            PumpUntil([&] { return page.GetClientSize().GetHeight() == wanted; }, 2000);
        }
        return page.GetClientSize().GetHeight() == wanted;
    };
    ASSERT_TRUE(height(400));
    EXPECT_FALSE(page.IsInfoBoxShown());
    EXPECT_FALSE(page.GetInfoLine().IsShown());
    EXPECT_FALSE(page.GetInfoShowButton().GetValue());
    // One pixel more is the smallest height at which the box shows, so the two checks pin the
    // limit from both sides.
    ASSERT_TRUE(height(401));
    EXPECT_TRUE(page.IsInfoBoxShown());
    EXPECT_TRUE(page.GetInfoLine().IsShown());
    EXPECT_TRUE(page.GetInfoShowButton().GetValue());
    // The toggle hides it until the next size change.
    page.GetInfoShowButton().SetValue(false);
    wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, BattleListTab::BATTLE_LIST_INFO_BUTTON);
    toggle.SetEventObject(&page.GetInfoShowButton());
    page.GetInfoShowButton().GetEventHandler()->ProcessEvent(toggle);
    EXPECT_FALSE(page.IsInfoBoxShown());
    // Any height above the limit brings the box back; the toggle's choice is not kept over a
    // resize.
    win.SetSize(win.GetSize() + wxSize(0, 100));
    EXPECT_TRUE(PumpUntil([&] { return page.IsInfoBoxShown(); }));
}

TEST_F(BattleListTabTest, ARightClickOnABattleWithoutItsMapSelectsItAndOffersTheMap)
{
    LogIn({"carol", "dave"});
    m_lobby.SendLine(Opened(1, "carol"));
    // This map is not installed, so Hash gives the made-up number, and downloading the map is the
    // one thing to offer.
    m_lobby.SendLine(Opened(2, "dave", 8, "Thornwood Vale v2", kGame));
    ASSERT_TRUE(Listed(2));
    Page().SortBattleList();
    BattleListCtrl& list = Page().GetListCtrl();
    // The other battle is selected, as a left click left it.
    Select(1);
    // Called directly because a shown popup menu would block the test. It selects the row, builds
    // the menu and returns whether there is anything to offer.
    ASSERT_TRUE(list.PrepareContextMenu(RowOf(2)));
    EXPECT_EQ(MenuIds(*list.GetContextMenu()), std::vector<int>{BattleListCtrl::kMenuDownloadMap});
    EXPECT_EQ(list.GetSelectedIndex(), RowOf(2));
    // The control's own state is asked as well: the selection has to have moved there, not just
    // the index that the list keeps.
    EXPECT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), RowOf(2));
    ChooseMenu(list, BattleListCtrl::kMenuDownloadMap);
    // The link is down: the hash waits on the resume list and the link is asked up.
    EXPECT_NE(settings().GetTorrentResumeList().Index("1592635559"), wxNOT_FOUND);
    EXPECT_FALSE(FakeTorrent::LinkCalls().empty());
    // With the link up the hash is asked for at once.
    FakeTorrent::SetLinked(true);
    ChooseMenu(list, BattleListCtrl::kMenuDownloadMap);
    const std::vector<wxString> calls = FakeTorrent::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RequestFileByHash 1592635559"), calls.end());

    // A battle with everything here offers nothing; the first row is as any other.
    EXPECT_FALSE(list.PrepareContextMenu(RowOf(1)));
    EXPECT_EQ(list.GetSelectedIndex(), RowOf(1));
    // Which battle is in row 0 depends on the sort, so the expected answer is taken from that
    // battle. Row 0 must not be mistaken for "no row".
    EXPECT_EQ(list.PrepareContextMenu(0), !list.GetDataFromIndex(0)->MapExists());
    EXPECT_EQ(list.GetSelectedIndex(), 0);
}

TEST_F(BattleListTabTest, ThePageWithBattlesTheInformationBoxAndTheFilter)
{
    LogIn({"carol", "dave", "erin"});
    m_lobby.SendLine(Opened(1, "carol"));
    m_lobby.SendLine(Opened(2, "dave", 4, "Hollow Spire v1", "Iron Tide 1.4"));
    m_lobby.SendLine(Opened(3, "erin", 2, "Thornwood Vale v2", "Skyforge 0.9"));
    m_lobby.SendLine("JOINEDBATTLE 2 erin");
    ASSERT_TRUE(Listed(3));
    MainWindow& win = ui().mw();
    win.SetSize(wxSize(1000, 760));
    BattleListTab& page = Page();
    page.GetFilterShowButton().SetValue(true);
    // The same event serves to show and to hide the filter; the button's value is set before each
    // sending.
    wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, BattleListTab::BATTLE_LIST_FILTER_BUTTON);
    toggle.SetEventObject(&page.GetFilterShowButton());
    page.GetFilterShowButton().GetEventHandler()->ProcessEvent(toggle);
    EXPECT_TRUE(page.GetFilter().IsShown());
    Page().SortBattleList();
    // This waits for the selection to arrive, and the map picture checked next belongs to the
    // selected battle.
    Select(2);
    // The first picture of a map takes seconds under the sanitizers on a loaded machine.
    ASSERT_TRUE(PumpUntil([&] { return page.GetMinimap().HasMinimap(); }, 30000));
    ASSERT_TRUE(PumpUntil([&] { return page.IsInfoBoxShown(); }));
    // Gives the last paint events time to run before the picture is taken.
    PumpFor(200);
    SaveScreenshot(&win, "battlelisttab");
    page.GetFilterShowButton().SetValue(false);
    page.GetFilterShowButton().GetEventHandler()->ProcessEvent(toggle);
    EXPECT_FALSE(page.GetFilter().IsShown());
}

TEST_F(BattleListTabTest, APageThatGoesStoresItsFilterAsTheProfileDefault)
{
    // Makes "other" the last used profile, so that finding "default" below proves the page stored
    // it.
    settings().SetBattleFilterValues(settings().GetBattleFilterValues("default"), "other");
    EXPECT_EQ(settings().GetLastBattleFilterProfileName(), "other");
    // A page in a frame of its own can be destroyed without touching the main window's page.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(20, 20), wxSize(800, 600));
    auto* page = new BattleListTab(frame, ui());
    auto* map = dynamic_cast<wxTextCtrl*>(page->GetFilter().FindWindow(BattleListFilter::kMapText));
    ASSERT_NE(map, nullptr);
    map->SetValue("spire");
    frame->Show();
    // The storing happens while the page is destroyed, so the settings are read only after the
    // wait. The pointers to the frame and its children are dead from here on.
    DestroyAndWait(frame);
    EXPECT_EQ(settings().GetLastBattleFilterProfileName(), "default");
    EXPECT_EQ(settings().GetBattleFilterValues("default").map, "spire");
    // Takes the map text out again, or a panel built later would start with "spire" in its filter.
    BattleListFilterValues cleared = settings().GetBattleFilterValues("default");
    cleared.map.clear();
    settings().SetBattleFilterValues(cleared, "default");
}

// The shown controls under the window whose rectangle on the screen is not inside their
// top-level window's client area.
void OutsideTheirWindow(wxWindow& parent, std::vector<std::string>& outside)
{
    for (wxWindow* child : parent.GetChildren()) {
        // A hidden control is skipped together with what it contains, since its children cannot be
        // on the screen either.
        if (!child->IsShownOnScreen())
            continue;
        wxWindow* top = wxGetTopLevelParent(child);
        // Both rectangles are in screen coordinates, so a control nested several panels deep can
        // be compared with the window directly.
        const wxRect frame(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize());
        const wxRect own(child->GetScreenPosition(), child->GetSize());
        if (!frame.Contains(own))
            outside.push_back(wxString::Format("%s %s (%d,%d %dx%d)", child->GetLabel(),
                                               child->GetClassInfo()->GetClassName(), own.x, own.y, own.width,
                                               own.height)
                                  .utf8_string());
        // Goes on below a control that was reported too, so the result names each shown control
        // that sticks out.
        OutsideTheirWindow(*child, outside);
    }
}

TEST_F(BattleListTabTest, EveryControlIsInsideTheWindowAtItsFirstSize)
{
    LogIn({"carol"});
    m_lobby.SendLine(Opened(1, "carol"));
    ASSERT_TRUE(Listed(1));
    MainWindow& win = ui().mw();
    win.SetSize(wxSize(880, 580));
    BattleListTab& page = Page();
    Select(1);
    // The new size and the information box both arrive through events. Waiting for both keeps the
    // measuring from catching the old layout.
    ASSERT_TRUE(PumpUntil([&] { return page.IsInfoBoxShown() && win.GetSize() == wxSize(880, 580); }));
    PumpFor(200);
    EXPECT_FALSE(page.GetFilter().IsShown());
    std::vector<std::string> outside;
    OutsideTheirWindow(page, outside);
    // Comparing with an empty list makes a failure print the names and places of the controls that
    // stick out.
    EXPECT_EQ(outside, std::vector<std::string>());
    SaveScreenshot(&win, "battlelisttab_first_size");
}

} // namespace
