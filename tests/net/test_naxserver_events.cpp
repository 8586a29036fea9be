// The protocol client with its own server events, end to end: logged on against the
// fake lobby over a loopback socket, it receives the server's lines, brings the lobby
// model up to date, tells the (recording) user interface and answers over the wire.
#include "test_naxserver_support.h"

#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/settings.h"
#include "model/channel.h"
#include "net/statusencoding.h"
#include "options/useractions.h"
#include "support/fakeui/fakeui.h"
#include "support/faketorrent/faketorrent.h"
#include "support/logcapture.h"
#include "support/memorysocket/memorysocket.h"

#include <wx/filefn.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Both names hold blanks, which is why the lines built from them part map, title and game with
// tabs. The maps have different options: this one gives "slagflow" and kOtherMap gives
// "spiretower", so a test can tell which map's options are loaded.
const std::string kMap = "Cinder Reach v2";
const std::string kOtherMap = "Hollow Spire v1";
const std::string kGame = "Veldt Wars 3.1";

// "BATTLEOPENED" of a battle on the stand-in's map and game.
std::string Opened(int id, const std::string& founder, const std::string& title = "title", int rank = 0,
                   const std::string& map = kMap)
{
    // The fields up to the hash are parted by blanks, the last three by tabs. The second zero is
    // the NAT field and stays 0 here, so the NAT test writes its own line. The hash is always
    // 12345, so a later UPDATEBATTLEINFO with 777 brings a different one.
    return "BATTLEOPENED " + std::to_string(id) + " 0 0 " + founder + " 10.0.0.1 8452 8 0 " + std::to_string(rank) +
           " 12345 " + map + "\t" + title + "\t" + kGame;
}

std::string BattleStatus(int team, bool spectator = false)
{
    // The result is two fields, the packed status and a fixed 255, so it can stand directly after
    // the nick in CLIENTBATTLESTATUS or between owner and AI in ADDBOT. Team and ally get the same
    // number, so BattleStatus(2) means team 2 and ally 2.
    UserBattleStatus bs;
    bs.team = team;
    bs.ally = team;
    bs.spectator = spectator;
    bs.sync = 1;
    return std::to_string(PackBattleStatus(bs)) + " 255";
}

// Lines that begin with the text.
Lines Starting(const Lines& lines, const std::string& prefix)
{
    // The order of the input is kept, so a test can compare the result with a list. A line shorter
    // than the prefix simply fails to match: compare from position 0 does not throw.
    Lines found;
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    return found;
}

// The recorded user-interface calls of that name, as "<message>|<caption>".
std::vector<wxString> UiTexts(const wxString& what)
{
    // The bar is written even if a part is empty, so a call with only a nick as its message reads
    // "robo|".
    std::vector<wxString> texts;
    for (const FakeUiCall& call : FakeUi::CallsTo(what))
        texts.push_back(call.message + "|" + call.caption);
    return texts;
}

// Counts from the last FakeUi::Clear() on. LogOn and Host both end with one, so calls made during
// them are not in later counts.
size_t UiCount(const wxString& what)
{
    return FakeUi::CallsTo(what).size();
}

// The stand-in library serves the content. Loading moves the working folder into the
// engine's: it is put back.
class StandinContent : public testing::Test
{
protected:
    // Runs once for each suite built on this fixture, not before each test, so the tests of a
    // suite share one loaded library and must not free it themselves.
    static void SetUpTestSuite()
    {
        const wxString cwd = wxGetCwd();
        ASSERT_TRUE(corvane().LoadCorvaneLib(wxString::FromUTF8(CORVANE_STANDIN_FULL)));
        wxSetWorkingDirectory(cwd);
    }
    static void TearDownTestSuite() { corvane().FreeCorvaneLib(); }
};

// The protocol client as the program runs it, with the server events it makes itself,
// against the fake lobby.
class LiveLobby : public StandinContent
{
protected:

    void SetUp() override
    {
        ASSERT_TRUE(lobby.IsListening());
        // The recorders are static and outlive a test. Without these two calls the exact counts
        // and lists below would include what the test before left behind.
        FakeUi::Clear();
        FakeTorrent::ClearLinkCalls();
        server.SetSocket(sock.get());
        // The budget is tested with the socket; here it would only slow the lines down.
        sock->SetSendRateLimit(0);
        server.SetUsername("alice");
        server.SetPassword("s3cret");
        // Mode 0 is the one in which logging on starts the download system and losing the
        // connection stops it; a test that wants the other case sets 1 after this. The stored
        // channels are emptied because each of them would add a JOIN to the lines sent at log-on.
        settings().SetTorrentAutoStartMode(0);
        settings().RemoveAllChannelsJoin();
    }

    void TearDown() override
    {
        // The server holds only a plain pointer to the socket, which the fixture owns and destroys
        // before the server, so the pointer is taken back first. The other calls reset static
        // switches that would otherwise carry over into the next test; TearDown also runs after a
        // failed ASSERT.
        server.SetSocket(nullptr);
        FakeUi::SetUiGone(false);
        FakeTorrent::SetGone(false);
        FakeUi::SetOnRequestBattleStatus(nullptr);
    }

    // Logs on as alice; the server lists the burst's users and battles before the end of
    // the log-on. The lines the client sent meanwhile, the login first.
    Lines LogOn(const Lines& burst = {})
    {
        // Alice is listed before the burst, so lines of the burst may already refer to her.
        // LOGININFOEND comes last, which means users and battles of the burst exist by the time
        // the log-on is reported.
        Lines lines = {"ACCEPTED alice", "ADDUSER alice XX 2400"};
        lines.insert(lines.end(), burst.begin(), burst.end());
        lines.push_back("LOGININFOEND");
        lobby.AddReply("LOGIN", lines, true);
        server.Connect("127.0.0.1", lobby.Port());
        EXPECT_TRUE(PumpUntil([] { return UiCount("Ui::OnLoggedIn") == 1; }));
        // Taking the sent lines and then clearing the recorded calls gives the test a clean start:
        // what Sent() and UiCount() show afterwards comes from the test's own lines.
        const Lines sent = Sent();
        FakeUi::Clear();
        return sent;
    }

    // Sends the lines to the client and waits until it has handled them all.
    void Feed(const Lines& lines)
    {
        // The socket keeps the order of the lines, so once the message "mark 1" has reached the
        // user interface, every line sent before it has been handled. The counter only goes up and
        // is shared with Sent(), so an earlier marker cannot end a later wait.
        const wxString marker = wxString::Format("mark %d", ++m_marks);
        for (const std::string& line : lines)
            lobby.SendLine(line);
        lobby.SendLine("SERVERMSG " + marker.utf8_string());
        ASSERT_TRUE(PumpUntil([&] {
            for (const FakeUiCall& call : FakeUi::Calls())
                if (call.what == "Ui::OnServerMessage" && call.message == marker)
                    return true;
            return false;
        }));
        std::vector<FakeUiCall>& calls = FakeUi::Calls();
        // The marker is itself a server message. It is taken out of the record so that tests
        // listing the Ui::OnServerMessage calls find only their own texts.
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [&](const FakeUiCall& c) { return c.message == marker; }),
                    calls.end());
    }

    // The lines the client sent since the last call, up to a marker sent after them; the
    // keep-alive thread's pings are left out.
    Lines Sent() { return SentUpToMarker(server, lobby, m_marks); }

    // Alice hosts battle `id`, as the server opens it and confirms it.
    Battle& Host(int id, int rank = 0)
    {
        // BATTLEOPENED with alice as founder creates the battle, OPENBATTLE confirms that it is
        // hers and makes the client send its options. Those lines and the calls are then
        // discarded. A test that wants to look at them has to feed the two lines itself. The
        // returned reference is good only while the server lists the battle.
        Feed({Opened(id, "alice", "mine", rank), "OPENBATTLE " + std::to_string(id)});
        Sent();
        FakeUi::Clear();
        return server.GetBattle(id);
    }

    // The order of these members matters. The socket and the ticker are built on the server, so
    // they come after it and are destroyed before it; the socket still reports its end to the
    // server while being destroyed.
    FakeLobbyServer lobby;
    TestNaxServer server;
    std::unique_ptr<Socket> sock = std::make_unique<Socket>(server);
    UpdateTicker ticker{server};
    int m_marks = 0;
};

} // namespace

TEST_F(LiveLobby, LogOnJoinsTheStoredChannelsAndStartsTheDownloadSystemTheLossStopsIt)
{
    // An empty key still leaves the blank after the channel name, so the expected line is "JOIN
    // main " with a blank at its end.
    settings().AddChannelJoin("main", "");
    settings().AddChannelJoin("secret", "k3y");
    const Lines sent = LogOn({"ADDUSER bob DE 1"});
    EXPECT_EQ((Lines{"JOIN main ", "JOIN secret k3y"}), Starting(sent, "JOIN"));
    EXPECT_EQ(std::vector<wxString>{"ConnectToTorrentSystem 0"}, FakeTorrent::LinkCalls());
    EXPECT_TRUE(server.UserExists("bob"));

    lobby.CloseClient();
    ASSERT_TRUE(PumpUntil([] { return UiCount("Ui::OnDisconnected") == 1; }));
    // LogOn clears the calls of the user interface but not those of the download system, so the
    // list holds the start from the log-on as well as the stop. That the stop comes second is part
    // of the check.
    EXPECT_EQ((std::vector<wxString>{"ConnectToTorrentSystem 0", "DisconnectFromTorrentSystem"}),
              FakeTorrent::LinkCalls());
}

TEST_F(LiveLobby, DownloadSystemStartedWithTheProgramIsLeftAlone)
{
    // With mode 1 neither the log-on nor the loss may touch the download system, so the record
    // must be empty after both.
    settings().SetTorrentAutoStartMode(1);
    LogOn();
    lobby.CloseClient();
    ASSERT_TRUE(PumpUntil([] { return UiCount("Ui::OnDisconnected") == 1; }));
    EXPECT_TRUE(FakeTorrent::LinkCalls().empty());
}

TEST_F(LiveLobby, ConnectionEndingAtShutdownRaisesNothing)
{
    LogOn();
    // At exit the globals go before the socket, whose end still reports the disconnection.
    FakeUi::SetUiGone(true);
    FakeTorrent::SetGone(true);
    // Detached first, destroyed second, so the server is not left with a pointer to a dead socket.
    // The destruction then reports the disconnection while user interface and download system are
    // marked as gone, and nothing may be thrown on that path.
    server.SetSocket(nullptr);
    EXPECT_NO_THROW(sock.reset());
    EXPECT_FALSE(server.IsOnline());
    EXPECT_TRUE(lobby.WaitForNoClient());
}

TEST_F(LiveLobby, BattlesOpenAndCloseFoundersInGameUnknownFounders)
{
    // Status 1 has only the lowest bit set, the in-game flag. Dave is therefore already playing
    // when his battle opens, and the opening itself has to report the battle as started.
    LogOn({"ADDUSER bob DE 1", "ADDUSER dave DE 1", "CLIENTSTATUS dave 1"});
    Feed({Opened(1, "dave"), Opened(2, "stranger")});
    ASSERT_TRUE(server.BattleExists(1));
    EXPECT_TRUE(server.GetBattle(1).GetInGame());
    EXPECT_EQ(kMap, server.GetBattle(1).GetHostMapName().utf8_string());
    EXPECT_EQ(1u, UiCount("Ui::OnBattleStarted"));
    // A battle needs a listed founder. The opening by "stranger" creates no record and does not
    // reach the user interface, so the count of opened battles stays at one.
    EXPECT_FALSE(server.BattleExists(2));
    EXPECT_EQ(1u, UiCount("Ui::OnBattleOpened"));

    // The founder comes online: the same opening now lists the battle.
    Feed({"ADDUSER stranger SE 1", Opened(2, "stranger"), "JOINEDBATTLE 2 bob"});
    ASSERT_TRUE(server.BattleExists(2));
    // Addresses are compared on purpose: the user must point at the very record the server lists,
    // not at an equal one.
    EXPECT_EQ(&server.GetBattle(2), server.GetUser("bob").GetBattle());

    // Leaving and closing both have to clear the pointer kept in the user. Dave never sends a
    // leave line, so for him the closing alone must do it.
    Feed({"LEFTBATTLE 2 bob", "BATTLECLOSED 1", "BATTLECLOSED 1"});
    EXPECT_EQ(nullptr, server.GetUser("bob").GetBattle());
    EXPECT_FALSE(server.BattleExists(1));
    EXPECT_EQ(nullptr, server.GetUser("dave").GetBattle());
    EXPECT_EQ(1u, UiCount("Ui::OnBattleClosed")); // the second closing is dropped
}

TEST_F(LiveLobby, MyJoinLoadsTheOptionsAndAMapChangeResendsMyStatus)
{
    LogOn({"ADDUSER bob DE 1", Opened(2, "bob", "title", 0, kOtherMap)});
    Battle& battle = server.GetBattle(2);
    // A map change in a battle I am not in: nothing goes out.
    Feed({"UPDATEBATTLEINFO 2 0 0 777 " + kMap});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ("", battle.GetOptionsWrapper().GetValue("slagflow", MapOptions));

    Feed({"JOINBATTLE 2 99", "JOINEDBATTLE 2 alice"});
    EXPECT_EQ(&battle, server.GetMe().GetBattle());
    EXPECT_FALSE(server.GetMe().GetBattleStatus().spectator);
    EXPECT_EQ("slow", battle.GetOptionsWrapper().GetValue("slagflow", MapOptions));
    EXPECT_EQ("comends", battle.GetOptionsWrapper().GetValue("gamemode", ModOptions));
    EXPECT_EQ(1u, UiCount("Ui::OnJoinedBattle"));
    Sent();

    // The line names the map the battle already has, so it does not count as a map change and no
    // status goes out.
    Feed({"UPDATEBATTLEINFO 2 0 0 777 " + kMap}); // another hash alone
    EXPECT_TRUE(Sent().empty());
    // The fields are battle, spectators, locked, hash and map. The new map replaces the loaded map
    // options, so "spiretower" can now be read, and the third field, 1, locks the battle.
    Feed({"UPDATEBATTLEINFO 2 1 1 888 " + kOtherMap});
    EXPECT_EQ(1u, Starting(Sent(), "MYBATTLESTATUS ").size());
    EXPECT_EQ("The Watcher", battle.GetOptionsWrapper().GetValue("spiretower", MapOptions));
    EXPECT_TRUE(battle.IsLocked());

    // The server asks for my status: the battle answers with it.
    FakeUi::SetOnRequestBattleStatus([](Battle& b) { b.OnRequestBattleStatus(); });
    // The request reaches the battle by way of the user interface, whose part the callback plays
    // here. One status line on the wire shows the whole round trip.
    Feed({"REQUESTBATTLESTATUS"});
    EXPECT_EQ(1u, Starting(Sent(), "MYBATTLESTATUS ").size());
}

TEST_F(LiveLobby, MyHostedBattleLoadsItsOptionsAndTheGamesDefaultPresetAndSendsThemAll)
{
    // The game's own default for "gamemode" is "comends", as the join test shows. The preset uses
    // another value, so finding "killall" proves that the preset was applied over the default.
    settings().SetHostingPreset("Quick", ModOptions, {{"gamemode", "killall"}});
    settings().SetModDefaultPresetName(wxString::FromUTF8(kGame), "Quick");
    LogOn();
    // Host() is not used here because it would discard the sent tags and the recorded calls, which
    // are just what this test looks at.
    Feed({Opened(3, "alice", "mine"), "OPENBATTLE 3"});
    Battle& battle = server.GetBattle(3);
    EXPECT_EQ("killall", battle.GetOptionsWrapper().GetValue("gamemode", ModOptions));
    EXPECT_EQ("slow", battle.GetOptionsWrapper().GetValue("slagflow", MapOptions));
    std::string tags;
    // The options may be spread over several lines. Joining them with a tab after each gives every
    // tag a tab at its end, so the search for "gamemode=killall" plus tab cannot match a longer
    // value.
    for (const std::string& line : Starting(Sent(), "SETSCRIPTTAGS "))
        tags += line + "\t";
    EXPECT_NE(std::string::npos, tags.find("game/modoptions/gamemode=killall\t"));
    EXPECT_NE(std::string::npos, tags.find("game/mapoptions/slagflow=slow\t"));
    EXPECT_EQ(1u, UiCount("Ui::OnHostedBattle"));
    // The settings are shared by the whole program. A preset left as the default would change the
    // options of battles that later tests host with the same game.
    settings().SetModDefaultPresetName(wxString::FromUTF8(kGame), "");
    settings().DeletePreset("Quick");
}

TEST_F(LiveLobby, CommandSpamKicksOncePerCalendarSecondWhileIHost)
{
    LogOn({"ADDUSER bob DE 1", "ADDUSER carol DE 1"});
    std::time_t now = 2000;
    // The clock reads the local variable by reference, so assigning to "now" moves the time of the
    // spam counter. Feed returns only when its lines are handled, so each batch falls into the
    // second set before it.
    server.GetServerEvents().SetClock([&now] { return now; });
    Host(3);
    Feed({"JOINEDBATTLE 3 bob"});
    Sent();
    const Lines flood(8, "CLIENTBATTLESTATUS bob " + BattleStatus(0));

    // Eight status lines in one second are the limit: seven pass, the eighth brings the
    // announcement and the kick. The ninth, still in second 2000, must not bring another.
    Feed(flood);
    EXPECT_EQ((Lines{"SAYBATTLEEX is autokicking bob due to command spam.", "KICKFROMBATTLE bob"}), Sent());
    Feed({flood[0]}); // a ninth in that second
    EXPECT_TRUE(Sent().empty());

    now = 2001;
    // Seven lines in 2001 and seven in 2002 make fourteen close together, yet neither second
    // reaches eight, so the count starts anew with each second. One more line in 2002 is its
    // eighth and kicks.
    Feed(Lines(7, flood[0]));
    now = 2002;
    Feed(Lines(7, flood[0])); // seven and seven across a second boundary
    EXPECT_TRUE(Sent().empty());
    Feed({flood[0]});
    EXPECT_EQ(1u, Starting(Sent(), "KICKFROMBATTLE bob").size());

    // As a guest nothing is counted.
    Feed({Opened(4, "carol"), "JOINBATTLE 4 1", "JOINEDBATTLE 4 alice", "JOINEDBATTLE 4 bob"});
    Sent();
    now = 2003;
    Feed(Lines(9, flood[0]));
    EXPECT_TRUE(Starting(Sent(), "KICKFROMBATTLE").empty());
}

TEST_F(LiveLobby, RankLimitOfMyHostedBattleSpectatesAJoiningPlayer)
{
    // The rank lies above the two lowest bits of the status: 16 / 4 = 4.
    LogOn({"ADDUSER bob DE 1", "ADDUSER vet DE 1", "CLIENTSTATUS vet 16"}); // vet: rank 4
    // The first 3 is the battle's id, the second its rank limit. Vet has rank 4 and may play; bob
    // has had no status line and falls below the limit. Exactly one announcement and one command
    // show that vet was left alone.
    Host(3, 3);
    Feed({"JOINEDBATTLE 3 vet", "JOINEDBATTLE 3 bob"});
    const Lines sent = Sent();
    EXPECT_EQ((Lines{"SAYBATTLEEX Rank limit autospec: bob"}), Starting(sent, "SAYBATTLEEX"));
    EXPECT_EQ((Lines{"FORCESPECTATORMODE bob"}), Starting(sent, "FORCESPECTATORMODE"));
}

TEST_F(LiveLobby, ScriptTagsStartBoxesBotsAndBattleChat)
{
    LogOn({"ADDUSER bob DE 1", "ADDUSER carol DE 1", Opened(2, "bob"), "JOINEDBATTLE 2 carol"});
    // Carol is a spectator but still carries team number 1, the same as the bot added below. This
    // lets the test show that a team's start position is stored for every member with that number,
    // playing or not.
    Feed({"JOINBATTLE 2 1", "JOINEDBATTLE 2 alice", "CLIENTBATTLESTATUS carol " + BattleStatus(1, true),
          "CLIENTBATTLESTATUS bob " + BattleStatus(2)});
    Battle& battle = server.GetBattle(2);
    FakeUi::Clear();

    // After the owner come the two fields of BattleStatus and then the AI, whose name is cut at
    // the bar: "KAI|1.0" gives the library "KAI".
    Feed({"ADDBOT 2 robo bob " + BattleStatus(1) + " KAI|1.0"});
    ASSERT_TRUE(battle.UserExists("robo"));
    EXPECT_EQ("KAI", battle.GetUser("robo").GetBattleStatus().ai_library);
    EXPECT_EQ("bob", battle.GetUser("robo").GetBattleStatus().owner);
    // Tags are parted by tabs. The two start position keys differ in upper and lower case and must
    // both be understood. A key directly below "game/", such as startpostype, belongs to the
    // engine options.
    Feed({"SETSCRIPTTAGS game/modoptions/gamemode=killall\tgame/restrict/tank=0\tgame/Team1/StartPosX=100\t"
          "game/team1/startposy=200\tgame/startpostype=2"});
    EXPECT_EQ("killall", battle.GetOptionsWrapper().GetValue("gamemode", ModOptions));
    EXPECT_EQ("2", battle.GetOptionsWrapper().GetValue("startpostype", EngineOptions));
    EXPECT_EQ(1u, battle.GetRestrictions().count("tank"));
    // Team 1: the spectator and the bot; bob is on team 2.
    for (const char* nick : {"carol", "robo"}) {
        EXPECT_EQ(100, battle.GetUser(nick).GetBattleStatus().pos.x) << nick;
        EXPECT_EQ(200, battle.GetUser(nick).GetBattleStatus().pos.y) << nick;
    }
    EXPECT_NE(100, battle.GetUser("bob").GetBattleStatus().pos.x);

    // The numbers are the box's id, left, top, right and bottom, so box 2 ends at 200 on the
    // right. Removing box 1 must not move box 2 to another id.
    Feed({"ADDSTARTRECT 1 0 10 100 90", "ADDSTARTRECT 2 110 10 200 90", "REMOVESTARTRECT 1"});
    EXPECT_FALSE(battle.GetStartRect(1).IsOk());
    EXPECT_TRUE(battle.GetStartRect(2).IsOk());
    EXPECT_EQ(200, battle.GetStartRect(2).right);

    // A bot is updated and removed; the user interface hears of it while its record exists.
    FakeUi::Clear();
    // Update and removal come in one batch. Both calls must carry the bot's nick, which is read
    // from its record, so the record may go only after the user interface was told.
    Feed({"UPDATEBOT 2 robo " + BattleStatus(3), "REMOVEBOT 2 robo"});
    EXPECT_FALSE(battle.UserExists("robo"));
    EXPECT_EQ((std::vector<wxString>{"robo|"}), UiTexts("Ui::OnUserBattleStatus"));
    EXPECT_EQ((std::vector<wxString>{"robo|"}), UiTexts("Ui::OnUserLeftBattle"));

    Feed({"SAIDBATTLE carol gl hf", "SAIDBATTLEEX carol waves"});
    EXPECT_EQ((std::vector<wxString>{"gl hf|carol"}), UiTexts("Ui::OnSaidBattle"));
    EXPECT_EQ((std::vector<wxString>{"waves|carol"}), UiTexts("Ui::OnBattleAction"));
}

TEST_F(LiveLobby, BattleChatReachesTheAutomaticHostOfMyBattle)
{
    LogOn({"ADDUSER bob DE 1"});
    Battle& battle = Host(3);
    Feed({"JOINEDBATTLE 3 bob"});
    Sent();
    Feed({"SAIDBATTLE bob !help"});
    EXPECT_TRUE(Sent().empty()); // off by default
    // The same command is fed three times: with the host switched off, as an action with it
    // switched on, and as plain chat with it switched on. Only the last may be answered.
    battle.GetAutoHost().SetEnabled(true);
    Feed({"SAIDBATTLEEX bob !help"});
    EXPECT_TRUE(Sent().empty()); // actions never reach it
    Feed({"SAIDBATTLE bob !help"});
    EXPECT_FALSE(Starting(Sent(), "SAYBATTLEEX ").empty());
}

TEST_F(LiveLobby, FounderGoingOfflineClosesHisBattleAndLeavesNobodyPointingAtIt)
{
    // The second bot's line ends with a blank, so its AI field is empty. It has to be treated as a
    // bot all the same when its owner goes.
    LogOn({"ADDUSER bob DE 1", "ADDUSER carol DE 1", Opened(2, "bob"), "JOINEDBATTLE 2 carol",
           "ADDBOT 2 robo bob 0 0 KAI|1.0", "ADDBOT 2 blank bob 0 0 "});
    Feed({"JOINBATTLE 2 1", "JOINEDBATTLE 2 alice"});
    // The five are bob, carol, the two bots and alice. Closing the battle has to report each of
    // them as leaving, which is the five counted below, and the battle itself once.
    ASSERT_EQ(5, server.GetBattle(2).GetNumUsers());
    FakeUi::Clear();
    Feed({"REMOVEUSER bob"});
    EXPECT_FALSE(server.BattleExists(2));
    EXPECT_FALSE(server.UserExists("bob"));
    EXPECT_EQ(nullptr, server.GetUser("carol").GetBattle());
    EXPECT_EQ(nullptr, server.GetMe().GetBattle());
    EXPECT_EQ(5u, UiCount("Ui::OnUserLeftBattle"));
    EXPECT_EQ(1u, UiCount("Ui::OnBattleClosed"));

    // A quitter whose battle no longer lists its founder goes all the same, ghost-free.
    Feed({Opened(4, "carol"), "ADDUSER dave DE 1", "JOINEDBATTLE 4 dave", "LEFTBATTLE 4 carol", "REMOVEUSER dave"});
    EXPECT_FALSE(server.UserExists("dave"));
    EXPECT_FALSE(server.GetBattle(4).UserExists("dave"));
    // The capture starts only now, so it sees just the second arrival of dave. Had his old record
    // survived, adding him again would log that he already exists.
    LogCapture log;
    Feed({"ADDUSER dave DE 1"});
    EXPECT_TRUE(server.UserExists("dave"));
    EXPECT_FALSE(log.HasContaining("already exists"));
}

TEST_F(LiveLobby, NatPortsAndAddressesOfTheCurrentBattle)
{
    // Written out because Opened() always puts 0 in the NAT field, and this battle needs 1.
    LogOn({"ADDUSER bob DE 1", "BATTLEOPENED 2 0 1 bob 10.0.0.1 8452 8 0 0 1 " + kMap + "\tt\t" + kGame});
    // Before I am in a battle nothing is stored.
    Feed({"HOSTPORT 9000", "CLIENTIPPORT bob 1.2.3.4 6000"});
    EXPECT_EQ(8452u, server.GetBattle(2).GetHostPort());
    EXPECT_EQ("", server.GetUser("bob").GetBattleStatus().ip);

    // Port 0 for a member of a battle with NAT traversal is stored as it comes, and the battle
    // chat gets a notice about him. Its text starts with a blank because the nick is passed
    // separately.
    Feed({"JOINBATTLE 2 1", "JOINEDBATTLE 2 alice", "HOSTPORT 9000", "CLIENTIPPORT bob 1.2.3.4 0"});
    EXPECT_EQ(9000u, server.GetBattle(2).GetHostPort());
    EXPECT_EQ("1.2.3.4", server.GetUser("bob").GetBattleStatus().ip);
    EXPECT_EQ(0u, server.GetUser("bob").GetBattleStatus().udp_port);
    EXPECT_EQ((std::vector<wxString>{" does not really support nat traversal|bob"}), UiTexts("Ui::OnBattleAction"));
}

TEST_F(LiveLobby, BannedAddressIsKickedWhenItBecomesKnown)
{
    LogOn({"ADDUSER bob DE 1", "ADDUSER carol DE 1"});
    Battle& battle = Host(3);
    Feed({"JOINEDBATTLE 3 bob", "CLIENTIPPORT bob 1.2.3.4 6000"});
    // The ban works on the address known for bob at this moment, so his CLIENTIPPORT has to come
    // before the command.
    battle.ExecuteSayCommand("/ipban bob");
    Feed({"LEFTBATTLE 3 bob", "JOINEDBATTLE 3 carol"});
    // Drops what banning bob has sent, so that the kick found below can only come from carol's
    // address line. Her port differs from bob's, which shows that the address alone decides.
    Sent();
    Feed({"CLIENTIPPORT carol 1.2.3.4 6001"});
    EXPECT_EQ((Lines{"KICKFROMBATTLE carol"}), Starting(Sent(), "KICKFROMBATTLE"));
}

TEST_F(LiveLobby, ChannelLinesIgnoredByGroupAndTopics)
{
    settings().AddGroup("Muted");
    wxArrayString members;
    members.Add("bob");
    // Alice is put into the ignored group too, to show that one's own channel lines appear
    // regardless.
    members.Add("alice");
    settings().SetGroupMembers(members, "Muted");
    settings().SetGroupActions("Muted", UserActions::ActionIgnoreChat | UserActions::ActionIgnorePm);
    // The group's actions take effect after a reload. The same call after deleting the group at
    // the end keeps bob from being ignored in later tests.
    useractions().Reload();
    LogOn({"ADDUSER bob DE 1", "ADDUSER carol DE 1"});
    Feed({"JOIN main", "CLIENTS main alice bob carol", "SAID main bob spam", "SAIDEX main bob waves",
          "SAID main alice mine", "SAID main carol hello", "SAIDPRIVATE bob psst", "SAIDPRIVATE carol hi",
          "CHANNELTOPIC main carol 1700000000000 line one\\nline two"});
    EXPECT_EQ((std::vector<wxString>{"mine|main alice", "hello|main carol"}), UiTexts("Ui::OnChannelSaid"));
    // Ignoring chat covers bob's SAID line but not his SAIDEX action, which is still shown. His
    // private message is dropped through the second flag.
    EXPECT_EQ((std::vector<wxString>{"waves|main bob"}), UiTexts("Ui::OnChannelDidAction"));
    EXPECT_EQ((std::vector<wxString>{"hi|carol"}), UiTexts("Ui::OnUserSaid"));
    // The topic travels on one line with a backslash and an "n" for each line break; the client
    // turns the pair into a real one.
    EXPECT_EQ("line one\nline two", server.GetChannel("main").GetTopic());
    EXPECT_EQ(3, server.GetChannel("main").GetNumUsers());
    settings().DeleteGroup("Muted");
    useractions().Reload();
}

TEST_F(LiveLobby, RedirectBeforeLogOnSavesAndConnectsRefusedFormsDoNothing)
{
    LogCapture log;
    // The named server is not saved: the user is asked first, and agrees.
    FakeUi::SetMessageBoxAnswer(wxYES);
    // LogOn is not used since the server never accepts the login here. Ports 70000 and -5 lie
    // outside the range of a port and must be refused without a question, so only 8301 leads to
    // Ui::Ask and to a connection.
    lobby.AddReply("LOGIN", {"REDIRECT 127.0.0.1 70000", "REDIRECT 127.0.0.1 -5", "REDIRECT 127.0.0.1 8301",
                             "SERVERMSG done"},
                   true);
    server.Connect("127.0.0.1", lobby.Port());
    ASSERT_TRUE(PumpUntil([] { return UiCount("Ui::OnServerMessage") == 1; }));
    // Once the client is done with the line.
    ASSERT_TRUE(PumpUntil([] { return UiCount("Ui::DoConnect") > 0; }));
    // Waiting for the first connection would miss a second one that comes slightly later. The
    // extra 50 gives it time to show up before the count is checked.
    PumpFor(50);
    // An ASSERT, because the next line takes the first element and the list must not be empty.
    ASSERT_EQ(1u, UiCount("Ui::DoConnect"));
    const FakeUiCall connect = FakeUi::CallsTo("Ui::DoConnect")[0];
    EXPECT_EQ("127.0.0.1:8301", connect.message);
    EXPECT_EQ("alice", connect.caption);
    EXPECT_EQ(1, connect.number); // the password is handed on
    EXPECT_EQ("127.0.0.1", settings().GetServerHost("127.0.0.1:8301"));
    EXPECT_EQ(8301, settings().GetServerPort("127.0.0.1:8301"));
    EXPECT_FALSE(settings().ServerExists("127.0.0.1:70000"));
    EXPECT_EQ(1u, UiCount("Ui::Ask"));
    // The answer is static and TearDown does not reset it, so the test puts it back itself.
    FakeUi::SetMessageBoxAnswer(wxOK);
    for (const LogLine& line : log.Lines())
        EXPECT_FALSE(line.text.Contains("s3cret")) << line.text;
}

TEST_F(LiveLobby, MutelistKickedBoxAndServerMessages)
{
    LogOn();
    // The time is given in seconds and shown in minutes without cutting it down: 90 becomes 2
    // minutes. Alice is in no battle when FORCEQUITBATTLE arrives, and the notice is shown all the
    // same. BROADCAST takes the same way as SERVERMSG, while SERVERMSGBOX opens a message instead.
    Feed({"MUTELISTBEGIN main", "MUTELIST bob 90", "MUTELIST carol indefinite", "MUTELISTEND", "FORCEQUITBATTLE",
          "SERVERMSG maintenance soon", "SERVERMSGBOX read me", "BROADCAST all hands"});
    EXPECT_EQ((std::vector<wxString>{"Begin mutelist for main|main mutelist", "bob 2 minutes remaining|Mutelist",
                                     "carol indefinite time remaining|Mutelist", "End mutelist for main|Mutelist"}),
              UiTexts("ShowMutelistWindow"));
    EXPECT_EQ((std::vector<wxString>{"You were kicked from the battle!|Kicked by Host"}),
              UiTexts("ShowCustomMessageBoxNoModal"));
    EXPECT_EQ((std::vector<wxString>{"maintenance soon|", "all hands|"}), UiTexts("Ui::OnServerMessage"));
    EXPECT_EQ((std::vector<wxString>{"read me|Server Message"}), UiTexts("Ui::ShowMessage"));
}

// Receive sequences that once left a battle pointing at a user or bot already gone (the
// sanitizer run shows any use of such a record); each leaves a sound model.
typedef StandinContent ServerEventsSequences;

TEST_F(ServerEventsSequences, NoRecordIsUsedAfterItWent)
{
    const struct
    {
        const char* name;
        std::vector<const char*> lines;
    } cases[] = {
        {"a user listed in two battles quits",
         {"ACCEPTED alice", "ADDUSER alice X 1", "ADDUSER a X 1", "ADDUSER b X 1",
          "BATTLEOPENED 1 0 0 a h 1 2 0 0 0 m\tt\tg", "BATTLEOPENED 2 0 0 alice h 1 2 0 0 0 m\tt\tg",
          "JOINEDBATTLE 1 b", "JOINEDBATTLE 2 b", "REMOVEUSER b", "BATTLECLOSED 1", "BATTLECLOSED 2"}},
        {"my own user is not listed",
         {"ACCEPTED alice", "ADDUSER a X 1", "ADDUSER b X 1", "BATTLEOPENED 1 0 0 a h 1 2 0 0 0 m\tt\tg",
          "JOINEDBATTLE 1 b", "REMOVEUSER b", "BATTLECLOSED 1", "CLIENTSTATUS a 1"}},
        {"a bot leaves as a user",
         {"ACCEPTED alice", "ADDUSER alice X 1", "ADDUSER bob X 1", "BATTLEOPENED 5 0 0 bob h 1 2 0 0 0 m\tt\tg",
          "ADDBOT 5 bot1 bob 0 0 AI|1", "LEFTBATTLE 5 bot1", "BATTLECLOSED 5"}},
        {"a founder with a bot whose AI field is empty quits",
         {"ACCEPTED alice", "ADDUSER alice X 1", "ADDUSER bob X 1", "BATTLEOPENED 5 0 0 bob h 1 2 0 0 0 m\tt\tg",
          "ADDBOT 5 bot1 bob 0 0 ", "REMOVEUSER bob", "ADDUSER bob X 1"}},
        {"a bot named like an online member",
         {"ACCEPTED alice", "ADDUSER alice X 1", "ADDUSER bob X 1", "ADDUSER carol X 1",
          "BATTLEOPENED 5 0 0 bob h 1 2 0 0 0 m\tt\tg", "JOINEDBATTLE 5 carol", "ADDBOT 5 carol bob 0 0 AI|1",
          "BATTLECLOSED 5", "CLIENTSTATUS carol 1", "REMOVEUSER carol"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUi::Clear();
        // A new server for each case, fed without a socket. It is destroyed at the end of the
        // round, so its clean-up also runs over whatever the sequence left.
        TestNaxServer server;
        server.SetUsername("alice");
        for (const char* line : c.lines)
            server.ParseLine(wxString::FromUTF8(line));
        // Whatever stayed listed points only at what is still there.
        for (const char* nick : {"alice", "a", "b", "bob", "carol"}) {
            // The list holds the nicks of all cases together; those that are absent in this case,
            // or that have quit, are skipped.
            if (!server.UserExists(nick))
                continue;
            Battle* battle = server.GetUser(nick).GetBattle();
            if (battle != nullptr) {
                ASSERT_TRUE(server.BattleExists(battle->GetBattleId()));
                // The battle's entry under that nick must be the user's own record. Comparing
                // addresses catches a bot of the same name that has taken the place of an online
                // member.
                EXPECT_EQ(&server.GetUser(nick), &battle->GetUser(nick));
            }
        }
    }
}

// The same sequences as a server sends them, through the socket in reads of every size:
// a line split across reads changes nothing, and no record outlives what it points at.
TEST_F(ServerEventsSequences, ThroughTheSocketInReadsOfAnySize)
{
    const struct
    {
        const char* name;
        const char* bytes;
        std::vector<const char*> offline;  // the user interface hears of these going offline
    } cases[] = {
        {"a user listed in two battles quits, then the first battle closes",
         "ACCEPTED alice\nADDUSER alice X 1\nADDUSER a X 1\nADDUSER b X 1\n"
         "BATTLEOPENED 1 0 0 a h 1 2 0 0 0 m\tt\tg\nBATTLEOPENED 2 0 0 alice h 1 2 0 0 0 m\tt\tg\n"
         "JOINEDBATTLE 1 b\nJOINEDBATTLE 2 b\nREMOVEUSER b\nBATTLECLOSED 1\n",
         {"b"}},
        {"my own user is not listed when a member quits",
         "ACCEPTED alice\r\nADDUSER a X 1\r\nADDUSER b X 1\r\nBATTLEOPENED 1 0 0 a h 1 2 0 0 0 m\tt\tg\r\n"
         "JOINEDBATTLE 1 b\r\nREMOVEUSER b\r\nBATTLECLOSED 1\r\n",
         {"b"}},
        {"a bot leaves as a user",
         "ACCEPTED alice\nADDUSER alice X 1\nADDUSER bob X 1\nBATTLEOPENED 5 0 0 bob h 1 2 0 0 0 m\tt\tg\n"
         "ADDBOT 5 bot1 bob 0 0 AI|1\nLEFTBATTLE 5 bot1\n",
         {}},
        {"a founder whose bot has no AI field quits",
         "ACCEPTED alice\nADDUSER alice X 1\nADDUSER bob X 1\nBATTLEOPENED 5 0 0 bob h 1 2 0 0 0 m\tt\tg\n"
         "ADDBOT 5 bot1 bob 0 0 \nREMOVEUSER bob\n",
         {"bob"}},
    };
    for (const auto& c : cases) {
        // With reads of 1 byte each line arrives in pieces, and a CR and its LF come apart; with
        // 64 one read can hold the end of one line and the start of the next. The result must be
        // the same for each size.
        for (std::size_t read : {std::size_t(1), std::size_t(5), std::size_t(64), std::size_t(0)}) {
            SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(read));
            FakeUi::Clear();
            TestNaxServer server;
            server.SetUsername("alice");
            MemorySocket sock(server);
            server.SetSocket(&sock);
            sock.Feed(c.bytes, read);
            sock.DeliverAll();
            std::vector<wxString> offline;
            for (const FakeUiCall& call : FakeUi::CallsTo("Ui::OnUserOffline"))
                offline.push_back(call.message);
            // Only users count as going offline. A bot that leaves, alone or with its owner, must
            // not appear, so the third case expects an empty list and the fourth only bob.
            EXPECT_EQ(std::vector<wxString>(c.offline.begin(), c.offline.end()), offline);
            for (int i = 0; i < server.GetUserList().GetNumUsers(); ++i) {
                User& user = server.GetUserList().GetUser(i);
                if (Battle* battle = user.GetBattle()) {
                    ASSERT_TRUE(server.BattleExists(battle->GetBattleId()));
                    EXPECT_EQ(&user, &battle->GetUser(user.GetNick()));
                }
            }
            // The socket is a local made after the server and is destroyed before it, so the
            // server has to let go of it first.
            server.SetSocket(nullptr);
        }
    }
}
