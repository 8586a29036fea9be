// The multiplayer page through the real road: the server's confirmations of a join or a
// hosted battle open the battle's four pages, leaving closes them, and the routing
// reaches the pages that exist (the map page's trace lines tell) while a missing page
// costs one run-time assertion line.
#include "battlelist/battlelisttab.h"
#include "battlelist/battlelisttest.h"
#include "battlelist/battlelistfilter.h"
#include "battlelist/mainjoinbattletab.h"
#include "battleroom/battleoptionstab.h"
#include "battleroom/battleroomlistctrl.h"
#include "battleroom/battleroommmoptionstab.h"
#include "battleroom/battleroomtab.h"
#include "chat/chatpanel.h"
#include "content/icorvane.h"
#include "core/checks.h"
#include "core/settings.h"
#include "mapview/battlemaptab.h"
#include "model/battle.h"
#include "net/server.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakebattlemode.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Drives the multiplayer page of the running main window against a fake lobby that m_mode serves.
// The page belongs to the program and not to the fixture, so what one test leaves open the next
// would find; TearDown therefore brings it back to no battle and the first tab.
class MultiplayerPageTest : public BattleListTest
{
protected:
    void SetUp() override
    {
        BattleListTest::SetUp();
        m_mode.Serve(m_lobby);
    }

    void TearDown() override
    {
        // Closes the battle's pages before the base fixture tears down. With no battle open the
        // call leaves the tabs as they are, so tests that never joined pass through here too.
        Page().LeaveCurrentBattle();
        Page().GetNotebook().SetSelection(0);
        BattleListTest::TearDown();
    }

    static MainJoinBattleTab& Page() { return ui().mw().GetJoinTab(); }

    void LogIn()
    {
        LogInAsAlice(m_lobby);
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
    }

    // A battle on the stand-in's content, announced; its founder and members online.
    void Offer(int id, const std::string& founder, const std::vector<std::string>& players = {})
    {
        FakeBattle battle;
        battle.id = id;
        battle.founder = founder;
        battle.map = kStandinMap.utf8_string();
        battle.game = kStandinGame.utf8_string();
        // The hashes come from the loaded content, so the offered battle names content the client
        // really has. stoul reads decimal text and throws on anything else; the cast keeps the low
        // 32 bits.
        battle.map_hash = static_cast<uint32_t>(std::stoul(corvane().GetMap(kStandinMap).hash.utf8_string()));
        battle.game_hash = static_cast<uint32_t>(std::stoul(corvane().GetMod(kStandinGame).hash.utf8_string()));
        battle.title = "by " + founder;
        // Numbering starts at 1: a lone "dave" gets PlayerStatus(1, 1), and a second member would
        // get PlayerStatus(2, 1). The founder is not part of this list.
        for (std::size_t i = 0; i < players.size(); ++i)
            battle.members.push_back({players[i], FakeBattleMode::PlayerStatus(int(i) + 1, 1), 0x3050E0});
        // People go online before the battle is announced, so that the client knows the users by
        // the time battle lines name them.
        m_lobby.SendLine("ADDUSER " + founder + " SE 2000");
        for (const std::string& player : players)
            m_lobby.SendLine("ADDUSER " + player + " FI 1800");
        // Registering comes before announcing, because the loop below dereferences
        // m_mode.Battle(id) to build its lines.
        m_mode.AddBattle(battle);
        for (const std::string& line : FakeBattleMode::AnnounceLines(*m_mode.Battle(id)))
            m_lobby.SendLine(line);
        // The lines arrive through the event loop, hence the wait. A timeout marks the test as
        // failed but returns only from this helper; the test's body goes on.
        ASSERT_TRUE(PumpUntil([id] { return ui().GetServer().BattleExists(id); }));
    }

    // Joins through the client as the page's "Join" does, and waits for the server's answer.
    void JoinThrough(int id)
    {
        ui().GetServer().GetBattle(id).Join();
        // Checking the id as well as the null keeps a battle that was already open from ending the
        // wait too early.
        ASSERT_TRUE(PumpUntil([id] {
            IBattle* current = Page().GetCurrentBattle();
            return current != nullptr && current->GetBattleId() == id;
        }));
    }

    static std::vector<wxString> Titles()
    {
        // Collected in tab order, so one vector comparison checks the number of pages, their
        // titles and their order.
        std::vector<wxString> titles;
        for (size_t i = 0; i < Page().GetNotebook().GetPageCount(); ++i)
            titles.push_back(Page().GetNotebook().GetPageText(i));
        return titles;
    }

    // The run-time assertion lines of missing pages.
    static int Assertions(LogCapture& log)
    {
        // A matching line adds true as 1. A line ending in "m_map_tab == 0" counts, while an
        // assertion about some other condition does not.
        int count = 0;
        for (const LogLine& line : log.Lines())
            count += line.text.StartsWith("runtime assertion ( ") && line.text.EndsWith("_tab == 0");
        return count;
    }

    FakeLobbyServer m_lobby{AnyEngineGreeting()};
    FakeBattleMode m_mode;
};

// Listed in tab order, and the tests use the indexes as selections: 1 is the battleroom, 2 the
// map. The last four exist only during a battle.
const std::vector<wxString> kFivePages = {"Battle list", "Battleroom", "Map", "Options", "Unit Restrictions"};

TEST_F(MultiplayerPageTest, AFreshPageHoldsTheBattleListAloneAndItsGettersSaySo)
{
    MainJoinBattleTab& page = Page();
    EXPECT_EQ(Titles(), std::vector<wxString>{"Battle list"});
    EXPECT_EQ(page.GetNotebook().GetSelection(), 0);
    EXPECT_EQ(page.GetNotebook().GetId(), MainJoinBattleTab::kNotebookId);
    // The mask keeps the low nine bits. Of these, 0x171 wants bits 0, 4, 5, 6 and 8 set and the
    // other four clear; higher bits may differ.
    EXPECT_EQ(page.GetNotebook().GetWindowStyleFlag() & 0x1ff, 0x171);
    EXPECT_EQ(page.GetCurrentBattle(), nullptr);
    EXPECT_EQ(page.GetActiveChatPanel(), nullptr);
    EXPECT_NO_THROW(page.GetBattleListTab());
    // The condition text serves twice: as the exact message of the exception and as part of the
    // logged line.
    const struct
    {
        const char* condition;
        std::function<void()> get;
    } getters[] = {
        {"m_battle_tab == 0", [&] { page.GetBattleRoomTab(); }},
        {"m_map_tab == 0", [&] { page.GetMapTab(); }},
        {"m_opts_tab == 0", [&] { page.GetOptionsTab(); }},
        {"m_mm_opts_tab == 0", [&] { page.GetMMOptionsTab(); }},
    };
    for (const auto& getter : getters) {
        // A capture of its own for each getter starts the count at zero, so a result of 1 belongs
        // to this getter alone.
        LogCapture log;
        try {
            getter.get();
            // Reached only if the getter returns instead of throwing.
            ADD_FAILURE() << getter.condition;
        } catch (const assert_exception& e) {
            EXPECT_STREQ(e.what(), getter.condition);
        }
        ASSERT_EQ(Assertions(log), 1) << getter.condition;
        EXPECT_TRUE(log.HasContaining(wxString("): ") + getter.condition)) << getter.condition;
    }
}

TEST_F(MultiplayerPageTest, AConfirmedJoinOpensFivePagesAndASecondJoinReplacesThem)
{
    LogIn();
    Offer(4, "carol", {"dave"});
    Offer(5, "erin");
    JoinThrough(4);
    EXPECT_EQ(Titles(), kFivePages);
    EXPECT_EQ(Page().GetNotebook().GetSelection(), 1);
    // The reference cast throws if the page holds another kind of battle. This reference is used
    // again after battle 4 is left, so the object has to outlive the leaving.
    Battle& first = dynamic_cast<Battle&>(*Page().GetCurrentBattle());
    EXPECT_EQ(&Page().GetMapTab().GetBattle(), &first);
    EXPECT_EQ(&Page().GetOptionsTab().GetBattle(), &first);
    EXPECT_EQ(&Page().GetMMOptionsTab().GetBattle(), &first);
    // Starts at 1 because the battle list, at index 0, is not opened by the join.
    for (size_t i = 1; i < 5; ++i)
        EXPECT_TRUE(Page().GetNotebook().GetPageBitmap(i).IsOk()) << i;
    SaveScreenshot(&ui().mw(), "multiplayerbattlepages");

    // The room's player list holds the battle's people as the room found them.
    BattleroomListCtrl& players = Page().GetBattleRoomTab().GetPlayers();
    // A lower bound: carol and dave alone make two rows.
    EXPECT_GE(players.GetItemCount(), 2);
    EXPECT_EQ(&players.GetBattle(), static_cast<IBattle*>(&first));
    SaveScreenshot(&Page().GetBattleRoomTab(), "battleroomplayers");

    ui().GetServer().GetBattle(4).Leave();
    // The first battle has to be gone from the page before the next join, so that this part tests
    // a join from an empty page; the join on top of an open battle follows below.
    ASSERT_TRUE(PumpUntil([] { return Page().GetCurrentBattle() == nullptr; }));
    JoinThrough(5);
    EXPECT_EQ(Titles(), kFivePages);
    Battle& second = ui().GetServer().GetBattle(5);
    EXPECT_EQ(&Page().GetBattleRoomTab().GetBattle(), &second);
    EXPECT_EQ(&Page().GetMapTab().GetBattle(), &second);
    EXPECT_EQ(&Page().GetOptionsTab().GetBattle(), &second);
    EXPECT_EQ(&Page().GetMMOptionsTab().GetBattle(), &second);

    // The page alone, without the server: a join while in a battle leaves five pages.
    Page().JoinBattle(first);
    EXPECT_EQ(Titles(), kFivePages);
    EXPECT_EQ(Page().GetCurrentBattle(), &first);
    Page().LeaveCurrentBattle();
    EXPECT_EQ(Titles(), std::vector<wxString>{"Battle list"});
    // A second leave finds no battle and must change nothing, which TearDown depends on.
    Page().LeaveCurrentBattle();
    EXPECT_EQ(Titles(), std::vector<wxString>{"Battle list"});
}

TEST_F(MultiplayerPageTest, AHostedBattlesConfirmationGivesTheSamePagesAndLeavingClosesThem)
{
    LogIn();
    // The founder is alice, the user logged in here, which makes the battle the client's own. Tabs
    // set off title and game, so the names may contain spaces.
    m_lobby.SendLine("BATTLEOPENED 9 0 0 alice 127.0.0.1 8452 4 0 0 1 " + kStandinMap.utf8_string() + "\tmine\t" +
                     kStandinGame.utf8_string());
    // Names the battle by id only, so the line that describes battle 9 has to come first.
    m_lobby.SendLine("OPENBATTLE 9");
    m_lobby.SendLine("REQUESTBATTLESTATUS");
    ASSERT_TRUE(PumpUntil([] { return Page().GetCurrentBattle() != nullptr; }));
    EXPECT_EQ(Titles(), kFivePages);
    EXPECT_TRUE(Page().GetBattleRoomTab().IsHosted());
    // Once more by hand: the same pages for the same battle.
    Page().HostBattle(ui().GetServer().GetBattle(9));
    EXPECT_EQ(Titles(), kFivePages);
    EXPECT_EQ(Page().GetNotebook().GetSelection(), 1);
    EXPECT_EQ(Page().GetCurrentBattle(), &ui().GetServer().GetBattle(9));
    Page().LeaveCurrentBattle();
    EXPECT_EQ(Titles(), std::vector<wxString>{"Battle list"});
}

// Without a battle the pages are missing, which is no fault: the routing skips them
// without a line.
TEST_F(MultiplayerPageTest, WithoutABattleTheRoutingSkipsTheMissingPagesSilently)
{
    LogIn();
    MainJoinBattleTab& page = Page();
    // The test adds no users itself, so bob has to be known from the login.
    User& bob = ui().GetServer().GetUser("bob");
    const struct
    {
        const char* call;
        std::function<void()> run;
    } calls[] = {
        {"UpdateCurrentBattle", [&] { page.UpdateCurrentBattle(); }},
        {"UpdateCurrentBattle(key)", [&] { page.UpdateCurrentBattle("1_startpostype"); }},
        {"BattleUserUpdated", [&] { page.BattleUserUpdated(bob); }},
        {"ReloadPresetList", [&] { page.ReloadPresetList(); }},
        {"Update", [&] { page.Update(); }},
    };
    for (const auto& call : calls) {
        // The content worker logs from its own thread whenever it is scheduled.
        LogCapture log(LogCapture::kThisThread);
        EXPECT_NO_THROW(call.run()) << call.call;
        EXPECT_EQ(Assertions(log), 0) << call.call;
        EXPECT_TRUE(log.Lines().empty()) << call.call;
    }
    // The reload writes lines even without a battle, so it cannot share the empty-log check above;
    // chosen lines are counted instead.
    LogCapture log;
    page.OnCorvaneReloaded();
    EXPECT_EQ(Assertions(log), 0);
    int reloaded = 0;
    for (const LogLine& line : log.Lines())
        reloaded += line.text == "Battle list tab reloaded";
    EXPECT_EQ(reloaded, 2);
    EXPECT_TRUE(log.Has("OnCorvaneReloaded (  )"));
}

// Every page of a joined battle takes the routed calls without an assertion.
TEST_F(MultiplayerPageTest, InABattleTheRoutingReachesEveryPageWithoutAnAssertion)
{
    LogIn();
    Offer(4, "carol");
    JoinThrough(4);
    MainJoinBattleTab& page = Page();
    {
        // The block ends this capture before the next one begins, so a failed count points to its
        // own group of calls.
        LogCapture log;
        page.UpdateCurrentBattle("2_startpostype");
        EXPECT_EQ(Assertions(log), 0);
    }
    {
        LogCapture log;
        page.BattleUserUpdated(ui().GetServer().GetUser("carol"));
        page.ReloadPresetList();
        EXPECT_EQ(Assertions(log), 0);
    }
    {
        LogCapture log;
        page.UpdateCurrentBattle();
        page.OnCorvaneReloaded();
        EXPECT_EQ(Assertions(log), 0);
    }

    // The room's chat is the active one only while the room is in front.
    EXPECT_EQ(page.GetActiveChatPanel(), &page.GetBattleRoomTab().GetChatPanel());
    // Brings the map to the front. The battle stays joined, so the null below comes from the
    // selection alone.
    page.GetNotebook().SetSelection(2);
    EXPECT_EQ(page.GetActiveChatPanel(), nullptr);
}

// Both values are applied in turn, so a connect that ignored the setting would fail one of the
// checks whatever state the filter started in.
TEST_F(MultiplayerPageTest, ConnectingAppliesTheStoredFilterSwitch)
{
    settings().SetBattleFilterActive(true);
    Page().OnConnected();
    EXPECT_TRUE(Page().GetBattleListTab().GetFilter().GetActiv());
    settings().SetBattleFilterActive(false);
    Page().OnConnected();
    EXPECT_FALSE(Page().GetBattleListTab().GetFilter().GetActiv());
}

} // namespace
