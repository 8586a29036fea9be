#include "model/battle.h"
#include "model/channel.h"
#include "model/serverevents.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

namespace {

class ServerEventsTest : public ::testing::Test
{
protected:
    // This client is online in every test, as after a log-on.
    void SetUp() override
    {
        events.OnNewUser("me", "DE", 0);
        FakeUi::Clear();
    }

    // Names of the recorded user-interface calls, in order.
    std::vector<wxString> UiCalls()
    {
        std::vector<wxString> names;
        for (const FakeUiCall& call : FakeUi::Calls())
            names.push_back(call.what);
        return names;
    }

    void OpenBattle(int id, const wxString& founder)
    {
        events.OnBattleOpened(id, 0, 0, founder, "10.0.0.1", 8452, 8, false, 0, "123", "Tundra", "title", "Game");
    }

    TestServer serv;
    ServerEvents events{serv};
};

} // namespace

TEST_F(ServerEventsTest, ConnectedStoresTheEngineVersionTellsTheUiAndLogsIn)
{
    events.OnConnected("nax", "0.35", true, "83.0");
    EXPECT_EQ("83.0", serv.GetRequiredEngineVersion());
    ASSERT_EQ(1u, FakeUi::CallsTo("Ui::OnConnected").size());
    EXPECT_EQ("nax", FakeUi::Calls()[0].message);
    EXPECT_EQ("0.35", FakeUi::Calls()[0].caption);
    EXPECT_EQ(1, FakeUi::Calls()[0].number);
    EXPECT_EQ(std::vector<wxString>{"Login"}, serv.sent);

    events.OnDisconnected();
    EXPECT_EQ("", serv.GetRequiredEngineVersion());
    EXPECT_EQ(1u, FakeUi::CallsTo("Ui::OnDisconnected").size());
}

TEST_F(ServerEventsTest, DisconnectedWhileTheUiIsAlreadyGone)
{
    // At exit the socket's destructor still reports the disconnection.
    events.OnConnected("nax", "0.35", true, "83.0");
    FakeUi::Clear();
    FakeUi::SetUiGone(true);
    EXPECT_NO_THROW(events.OnDisconnected());
    FakeUi::SetUiGone(false);
    EXPECT_EQ("", serv.GetRequiredEngineVersion());
    EXPECT_TRUE(FakeUi::Calls().empty());
}

TEST_F(ServerEventsTest, NewUserOnceAndDuplicateLogged)
{
    events.OnNewUser("alice", "DE", 2400);
    EXPECT_EQ(1u, FakeUi::CallsTo("Ui::OnUserOnline").size());
    ASSERT_TRUE(serv.UserExists("alice"));
    EXPECT_EQ("DE", serv.GetUser("alice").GetCountry());
    EXPECT_EQ(2400, serv.GetUser("alice").GetCpu());

    LogCapture log;
    EXPECT_THROW(events.OnNewUser("alice", "FR", 1), std::logic_error);
    EXPECT_TRUE(log.HasContaining("logic error ( src/model/serverevents.cpp:"));
    EXPECT_TRUE(log.HasContaining("New user from server, but already exists!"));
    EXPECT_EQ("DE", serv.GetUser("alice").GetCountry());
    EXPECT_EQ(1u, FakeUi::CallsTo("Ui::OnUserOnline").size());
}

TEST_F(ServerEventsTest, BattleOpenedByAFounderInGameStartsAtOnce)
{
    events.OnNewUser("host", "DE", 0);
    UserStatus ingame;
    ingame.in_game = true;
    events.OnUserStatus("host", ingame);
    FakeUi::Clear();

    OpenBattle(3, "host");
    ASSERT_TRUE(serv.BattleExists(3));
    Battle& battle = serv.GetBattle(3);
    EXPECT_TRUE(battle.GetInGame());
    EXPECT_EQ("Tundra", battle.GetHostMapName());
    EXPECT_EQ("123", battle.GetHostMapHash());
    EXPECT_EQ("Game", battle.GetHostModName());
    EXPECT_EQ("title", battle.GetDescription());
    EXPECT_EQ(8u, battle.GetMaxPlayers());
    EXPECT_EQ(&battle, serv.GetUser("host").GetBattle());
    EXPECT_EQ((std::vector<wxString>{"Ui::OnBattleOpened", "Ui::OnBattleStarted"}), UiCalls());

    LogCapture log;
    events.OnBattleOpened(3, 0, 0, "host", "ip", 1, 2, true, 0, "9", "Other", "t", "g");
    EXPECT_TRUE(log.HasContaining("New battle from server, but already exists!"));
    EXPECT_EQ("Tundra", serv.GetBattle(3).GetHostMapName());
}

TEST_F(ServerEventsTest, FounderStatusChangesStartAndEndTheGame)
{
    events.OnNewUser("host", "DE", 0);
    OpenBattle(1, "host");
    FakeUi::Clear();

    UserStatus st;
    st.in_game = true;
    events.OnUserStatus("host", st);
    EXPECT_TRUE(serv.GetBattle(1).GetInGame());
    st.away = true; // no change of the in-game flag: no battle event
    events.OnUserStatus("host", st);
    st.in_game = false;
    events.OnUserStatus("host", st);
    EXPECT_FALSE(serv.GetBattle(1).GetInGame());
    // Each status of the founder first refreshes his battle (User::SetStatus).
    EXPECT_EQ((std::vector<wxString>{"Ui::OnBattleInfoUpdated", "Ui::OnUserStatusChanged", "Ui::OnBattleStarted",
                                     "Ui::OnBattleInfoUpdated", "Ui::OnUserStatusChanged",
                                     "Ui::OnBattleInfoUpdated", "Ui::OnUserStatusChanged",
                                     "Ui::OnBattleInfoUpdated"}),
              UiCalls());

    LogCapture log;
    events.OnUserStatus("nobody", st);
    EXPECT_TRUE(log.HasContaining("OnUserStatus() failed ! (exception)"));
}

TEST_F(ServerEventsTest, QuitOfAFounderEmptiesAndClosesHisBattle)
{
    events.OnNewUser("host", "DE", 0);
    events.OnNewUser("guest", "DE", 0);
    OpenBattle(4, "host");
    events.OnUserJoinedBattle(4, "guest");
    UserBattleStatus bot;
    bot.ai_library = "KAI";
    events.OnBattleAddBot(4, "bot", bot);
    ASSERT_EQ(3, serv.GetBattle(4).GetNumUsers());
    FakeUi::Clear();

    events.OnUserQuit("host");
    EXPECT_FALSE(serv.BattleExists(4));
    EXPECT_FALSE(serv.UserExists("host"));
    ASSERT_TRUE(serv.UserExists("guest"));
    EXPECT_EQ(nullptr, serv.GetUser("guest").GetBattle());
    EXPECT_EQ(3u, FakeUi::CallsTo("Ui::OnUserLeftBattle").size());
    EXPECT_EQ(1u, FakeUi::CallsTo("Ui::OnBattleClosed").size());
    EXPECT_EQ("Ui::OnUserOffline", UiCalls().back());
}

TEST_F(ServerEventsTest, UnknownBattleOrChannelPropagatesUnknownUserIsDropped)
{
    events.OnNewUser("alice", "DE", 0);
    LogCapture log;
    EXPECT_THROW(events.OnBattleClosed(99), std::runtime_error);
    EXPECT_THROW(events.OnChannelSaid("nowhere", "alice", "hi"), std::logic_error);
    EXPECT_THROW(events.OnStartHostedBattle(99), std::runtime_error);

    events.OnJoinChannelResult(true, "main", "");
    EXPECT_NO_THROW(events.OnChannelSaid("main", "ghost", "hi"));
    EXPECT_NO_THROW(events.OnPrivateMessage("ghost", "hi", false));
    events.OnChannelSaid("main", "alice", "hi");
    ASSERT_EQ(1u, FakeUi::CallsTo("Ui::OnChannelSaid").size());
    EXPECT_EQ("main alice", FakeUi::CallsTo("Ui::OnChannelSaid")[0].caption);
}

TEST_F(ServerEventsTest, JoinChannelResultAppliesTheRecordedKey)
{
    serv.JoinChannel("secret", "k3y");
    events.OnJoinChannelResult(true, "secret", "");
    events.OnJoinChannelResult(true, "open", ""); // never asked for: empty key
    EXPECT_EQ("k3y", serv.GetChannel("secret").GetPassword());
    EXPECT_EQ("", serv.GetChannel("open").GetPassword());
    EXPECT_EQ(2u, FakeUi::CallsTo("Ui::OnJoinedChannelSuccessful").size());

    events.OnJoinChannelResult(false, "closed", "banned");
    auto shown = FakeUi::CallsTo("Ui::ShowMessage");
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Join channel failed", shown[0].caption);
    EXPECT_EQ("Could not join channel closed because: banned", shown[0].message);
}

TEST_F(ServerEventsTest, ChannelMembersAndTopic)
{
    events.OnNewUser("alice", "DE", 0);
    events.OnJoinChannelResult(true, "main", "");
    events.OnChannelJoin("main", "alice");
    EXPECT_TRUE(serv.GetChannel("main").UserExists("alice"));
    events.OnChannelTopic("main", "alice", "welcome");
    EXPECT_EQ("welcome", serv.GetChannel("main").GetTopic());
    EXPECT_EQ("alice", serv.GetChannel("main").GetTopicSetBy());
    events.OnChannelPart("main", "alice", "gone");
    EXPECT_FALSE(serv.GetChannel("main").UserExists("alice"));
    EXPECT_EQ((std::vector<wxString>{"Ui::OnUserOnline", "Ui::OnJoinedChannelSuccessful", "Ui::OnChannelJoin",
                                     "Ui::OnChannelTopic", "Ui::OnUserLeftChannel"}),
              UiCalls());
}

TEST_F(ServerEventsTest, MutelistLines)
{
    struct Case {
        const char* remaining;
        const char* message;
    } cases[] = {
        {"0", "bob 1 minutes remaining"},
        {"59", "bob 1 minutes remaining"},
        {"60", "bob 2 minutes remaining"},
        {"119", "bob 2 minutes remaining"},
        {"soon", "bob 1 minutes remaining"},
        {"indefinite", "bob indefinite time remaining"},
    };
    for (const Case& c : cases) {
        FakeUi::Clear();
        events.OnMutelistItem("bob", c.remaining);
        ASSERT_EQ(1u, FakeUi::Calls().size());
        EXPECT_EQ(c.message, FakeUi::Calls()[0].message) << c.remaining;
        EXPECT_EQ("Mutelist", FakeUi::Calls()[0].caption);
        EXPECT_EQ(0x804, FakeUi::Calls()[0].style);
    }
    FakeUi::Clear();
    events.OnMutelistBegin("main");
    events.OnMutelistEnd("main");
    ASSERT_EQ(2u, FakeUi::Calls().size());
    EXPECT_EQ("Begin mutelist for main", FakeUi::Calls()[0].message);
    EXPECT_EQ("main mutelist", FakeUi::Calls()[0].caption);
    EXPECT_EQ("End mutelist for main", FakeUi::Calls()[1].message);
    EXPECT_EQ("Mutelist", FakeUi::Calls()[1].caption);

    FakeUi::Clear();
    events.OnKickedFromBattle();
    ASSERT_EQ(1u, FakeUi::CallsTo("ShowCustomMessageBoxNoModal").size());
    EXPECT_EQ("You were kicked from the battle!", FakeUi::Calls()[0].message);
    EXPECT_EQ("Kicked by Host", FakeUi::Calls()[0].caption);
}

TEST_F(ServerEventsTest, ScriptTagsStartBoxesAndRestrictions)
{
    events.OnNewUser("host", "DE", 0);
    events.OnNewUser("guest", "DE", 0);
    OpenBattle(5, "host");
    events.OnUserJoinedBattle(5, "guest");
    Battle& battle = serv.GetBattle(5);
    serv.GetUser("host").GetBattleStatus().team = 1;
    serv.GetUser("guest").GetBattleStatus().team = 1;
    serv.GetUser("guest").GetBattleStatus().spectator = true;
    FakeUi::Clear();

    events.OnSetBattleInfo(5, "game/team1/startposx", "100");
    EXPECT_EQ(100, serv.GetUser("host").GetBattleStatus().pos.x);
    EXPECT_EQ(100, serv.GetUser("guest").GetBattleStatus().pos.x);
    EXPECT_EQ(2u, FakeUi::CallsTo("Ui::OnUserBattleStatus").size());
    events.OnSetBattleInfo(5, "game/team1/startpos", "7");
    EXPECT_EQ(2u, FakeUi::CallsTo("Ui::OnUserBattleStatus").size());

    events.OnSetBattleInfo(5, "game/restrict/tank", "0");
    ASSERT_EQ(1u, battle.GetRestrictions().count("tank"));
    events.OnSetBattleInfo(5, "other/thing", "1");
    events.OnSetBattleInfo(5, "game/startpostype", "2");
    events.OnSetBattleInfo(5, "game/mapoptions/x", "1");
    events.OnBattleStartRectAdd(5, 0, 10, 20, 30, 40);
    EXPECT_TRUE(battle.GetStartRect(0).exists);
    EXPECT_FALSE(battle.GetStartRect(0).to_add);
    events.OnBattleStartRectRemove(5, 0);
    EXPECT_EQ(0u, battle.GetNumRects());
    events.OnBattleEnableAllUnits(5);
    EXPECT_TRUE(battle.GetRestrictions().empty());

    std::vector<wxString> keys;
    for (const FakeUiCall& call : FakeUi::CallsTo("Ui::OnBattleInfoUpdated"))
        keys.push_back(call.message);
    EXPECT_EQ((std::vector<wxString>{"3_restrictions", "2_startpostype", "1_x", "3_mapname", "3_mapname",
                                     "3_restrictions"}),
              keys);
}

TEST_F(ServerEventsTest, MapChangeResendsMyStatusOnlyInMyBattle)
{
    events.OnNewUser("host", "DE", 0);
    OpenBattle(6, "host");
    events.OnBattleInfoUpdated(6, 1, true, "999", "Tundra"); // same name, other hash
    EXPECT_TRUE(serv.sent.empty());
    EXPECT_EQ("999", serv.GetBattle(6).GetHostMapHash());
    EXPECT_TRUE(serv.GetBattle(6).IsLocked());
    EXPECT_EQ(1u, serv.GetBattle(6).GetSpectators());
    events.OnBattleInfoUpdated(6, 1, true, "1", "Desert"); // I am not in it
    EXPECT_TRUE(serv.sent.empty());

    events.OnUserJoinedBattle(6, "me");
    events.OnBattleInfoUpdated(6, 1, true, "2", "Lake");
    EXPECT_EQ(std::vector<wxString>{"SendMyBattleStatus"}, serv.sent);
}

TEST_F(ServerEventsTest, JoinedHostedAndUdpPortsOfTheCurrentBattle)
{
    events.OnNewUser("host", "DE", 0);
    OpenBattle(8, "host");
    serv.GetUser("me").GetBattleStatus().spectator = true;
    events.OnJoinedBattle(8, "777");
    EXPECT_FALSE(serv.GetUser("me").GetBattleStatus().spectator);
    EXPECT_EQ("777", serv.GetBattle(8).GetHostModHash());
    EXPECT_EQ("Game", serv.GetBattle(8).GetHostModName());

    events.OnHostedBattle(8);
    EXPECT_EQ(std::vector<wxString>{"SendHostInfo 8192"}, serv.sent);

    events.OnHostExternalUdpPort(1234); // no current battle
    serv.current_battle = 8;
    events.OnHostExternalUdpPort(1234); // NAT type 0
    EXPECT_EQ(8452u, serv.GetBattle(8).GetHostPort());
    serv.GetBattle(8).SetNatType(1);
    events.OnHostExternalUdpPort(1234);
    EXPECT_EQ(1234u, serv.GetBattle(8).GetHostPort());
    events.OnMyExternalUdpSourcePort(2000);
    events.OnMyInternalUdpSourcePort(2001);
    EXPECT_EQ(2000u, serv.GetBattle(8).GetMyExternalUdpSourcePort());
    EXPECT_EQ(2001u, serv.GetBattle(8).GetMyInternalUdpSourcePort());
}

TEST_F(ServerEventsTest, EightStatusChangesInOneSecondKickOnceWhenIHost)
{
    events.OnNewUser("spammer", "DE", 0);
    OpenBattle(9, "me");
    events.OnUserJoinedBattle(9, "spammer");

    // The count is per clock second: retry when a second boundary fell inside the burst.
    bool counted = false;
    for (int attempt = 0; attempt < 5 && !counted; ++attempt) {
        serv.sent.clear();
        const std::time_t start = std::time(nullptr);
        for (int i = 0; i < 9; ++i)
            events.OnClientBattleStatus(9, "spammer", UserBattleStatus());
        counted = std::time(nullptr) == start;
    }
    ASSERT_TRUE(counted);
    EXPECT_EQ((std::vector<wxString>{"DoActionBattle 9 is autokicking spammer due to command spam.",
                                     "BattleKickPlayer 9 spammer"}),
              serv.sent);
}

TEST_F(ServerEventsTest, ClientBattleStatusKeepsTheHiddenField)
{
    events.OnNewUser("host", "DE", 0);
    OpenBattle(2, "host");
    User& host = serv.GetUser("host");
    host.GetBattleStatus().colour_index = 4;
    UserBattleStatus bs;
    bs.team = 3;
    bs.colour_index = 9;
    events.OnClientBattleStatus(2, "host", bs);
    EXPECT_EQ(3, host.GetBattleStatus().team);
    EXPECT_EQ(4, host.GetBattleStatus().colour_index);
    EXPECT_TRUE(serv.sent.empty()); // not my battle: no spam counting
}
