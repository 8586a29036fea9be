// Joining, hosting, leaving and starting battles, the UDP pings of NAT traversal and the
// open-port test, against the fake lobby, UDP listeners and the fake port-test page.
#include "test_naxserver_support.h"

#include "core/settings.h"
#include "support/fakehttp/fakeporttestserver.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "support/loopback.h"

#include <ctime>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Keeps the text of each datagram in arrival order and drops the source port. Reading does not
// empty the listener, so a test may look at the same datagrams again; a second round in one test
// needs Clear() first.
std::vector<std::string> Payloads(FakeUdpListener& listener)
{
    std::vector<std::string> payloads;
    for (const FakeDatagram& d : listener.Datagrams())
        payloads.push_back(d.payload);
    return payloads;
}

// A loopback TCP port that was free a moment ago.
unsigned short FreeTcpPort()
{
    // Stays 0 when the bind fails, so a caller then gets port 0 instead of a usable number.
    unsigned short port = 0;
    // Binding to port 0 lets the system pick the port, which comes back through the last argument.
    // The socket must be closed before returning, or the code under test could not bind that port
    // itself.
    const int fd = BindLoopback(SOCK_STREAM, 0, 0, port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// Baseline that the hosting tests copy and change field by field. Numbers differ from one another
// where a swap would otherwise go unseen, and the double space in the description shows whether
// free text reaches the wire unchanged.
BattleOptions Options()
{
    BattleOptions bo;
    bo.nat_type = 0;
    bo.host_port = 8452;
    bo.max_players = 8;
    bo.mod_hash = "123";
    bo.rank_needed = 3;
    bo.map_hash = "0";
    bo.map_name = "Small Map";
    bo.description = "My  game";
    bo.mod_name = "Veldt Wars 3.1";
    return bo;
}

// Pins the layout of OPENBATTLE: space-separated numbers first, then map name, description and mod
// name separated by TABs, because those three may hold spaces themselves. An empty password is
// sent as "*", since an empty word would shift the numbers after it.
TEST_F(WireTest, OpenBattleFieldsInOrder)
{
    BattleOptions tabs = Options();
    tabs.map_name = "A\tB";
    tabs.description = "x\ty";
    tabs.mod_name = "g\t1";
    BattleOptions hashes = Options();
    // Hashes are held as unsigned decimal text but travel as signed 32-bit numbers. 4294967295 -
    // 4294967296 gives -1, and 2147483648 - 4294967296 gives -2147483648, the lowest value that
    // fits.
    hashes.mod_hash = "4294967295";
    hashes.map_hash = "2147483648";
    const struct
    {
        BattleOptions options;
        const char* password;
        std::string line;
    } cases[] = {
        {Options(), "", "OPENBATTLE 0 0 * 8452 8 123 3 0 Small Map\tMy  game\tVeldt Wars 3.1"},
        {Options(), "abc", "OPENBATTLE 0 0 abc 8452 8 123 3 0 Small Map\tMy  game\tVeldt Wars 3.1"},
        {hashes, "", "OPENBATTLE 0 0 * 8452 8 -1 3 -2147483648 Small Map\tMy  game\tVeldt Wars 3.1"},
        // A TAB inside a field would shift the fields after it.
        {tabs, "", "OPENBATTLE 0 0 * 8452 8 123 3 0 A B\tx y\tg 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        BattleOptions bo = c.options;
        server.HostBattle(bo, c.password);
        // Sent() hands over the lines since its previous call, so each round sees its own line and
        // an extra one would fail the comparison.
        EXPECT_EQ(Lines{c.line}, Sent());
    }
    EXPECT_TRUE(udp.Datagrams().empty()); // no NAT traversal asked

    BattleOptions nat = Options();
    // With NAT type 1 the second number of the line becomes 1, and hosting also sends the login
    // name to the server's UDP port. Hosting sends one ping, where joining sends five.
    nat.nat_type = 1;
    server.HostBattle(nat, "");
    EXPECT_EQ(Lines{"OPENBATTLE 0 1 * 8452 8 123 3 0 Small Map\tMy  game\tVeldt Wars 3.1"}, Sent());
    EXPECT_EQ(Lines{"alice"}, Payloads(udp));
}

// Four managers are listed and one qualifies: M1 is away, M3 never logged on, M4 is in a game,
// which leaves M2. HostBattle sends no OPENBATTLE here; it asks the manager for a bot and keeps
// the battle's fields until that bot appears.
TEST_F(WireTest, RelayHostingAsksOnlyAManagerWhoIsFree)
{
    lobby.SendLine("ADDUSER M1 XX 0");
    lobby.SendLine("ADDUSER M2 XX 0");
    lobby.SendLine("ADDUSER M4 XX 0");
    // Lines are handled in order, so once the last user is known the earlier ones are too, and
    // GetUser below finds them.
    ASSERT_TRUE(WaitForCall("OnNewUser(M4|XX|0)"));
    server.GetUser("M1").GetStatus().away = true;
    server.GetUser("M4").GetStatus().in_game = true;
    server.SetRelayManagers(wxArrayString(4, std::vector<wxString>{"M1", "M2", "M3", "M4"}.data()));

    BattleOptions bo = Options();
    bo.relay_hosted = true;
    // Whichever manager the walk starts from, the free one is asked.
    for (int i = 0; i < 8; ++i) {
        server.HostBattle(bo, "pw");
        EXPECT_EQ(Lines{"SAYPRIVATE M2 !spawn"}, Sent());
        EXPECT_EQ("M2", server.GetRelayManager());
        // The pending text is the OPENBATTLE line without its command word, ready to be put behind
        // "!openbattle" for the bot.
        EXPECT_EQ("0 0 pw 8452 8 123 3 0 Small Map\tMy  game\tVeldt Wars 3.1", server.GetPendingOpenBattle());
    }

    // Now nobody is free. The rounds above left "M2" and a pending battle behind, so the empty
    // strings prove that a failed request clears both and no stale battle can be opened by a later
    // bot.
    server.GetUser("M2").GetStatus().in_game = true;
    server.HostBattle(bo, "pw");
    EXPECT_EQ(Lines{}, Sent());
    EXPECT_EQ("", server.GetRelayManager());
    EXPECT_EQ("", server.GetPendingOpenBattle());

    // With no managers at all the walk has nothing to start from; it must end quietly and not
    // index into the empty list.
    server.SetRelayManagers(wxArrayString());
    server.HostBattle(bo, "pw");
    EXPECT_EQ(Lines{}, Sent());
}

// Follows the whole relay exchange: the manager is asked to spawn, its private reply names the
// bot, the bot's logon triggers "!openbattle" with the pending fields, and the battle founded by
// that bot is joined automatically.
TEST_F(WireTest, RelayHostingFromSpawnToTheJoinedBattle)
{
    // The automatic join reads its password from the settings, not from the HostBattle argument,
    // so the store has to be filled beforehand.
    settings().SetLastHostPassword("pw");
    lobby.SendLine("ADDUSER M1 XX 0");
    ASSERT_TRUE(WaitForCall("OnNewUser(M1|XX|0)"));
    server.SetRelayManagers(wxArrayString(1, std::vector<wxString>{"M1"}.data()));
    BattleOptions bo = Options();
    bo.relay_hosted = true;
    server.HostBattle(bo, "pw");
    EXPECT_EQ(Lines{"SAYPRIVATE M1 !spawn"}, Sent());

    // The reply must come before the ADDUSER line: it is what tells the client that RelayBot7 is
    // the bot it waits for and not an ordinary user logging on.
    lobby.SendLine("SAIDPRIVATE M1 RelayBot7");
    lobby.SendLine("ADDUSER RelayBot7 XX 0");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("SAYPRIVATE RelayBot7 "));
    lobby.SendLine("BATTLEOPENED 12 0 0 RelayBot7 10.0.0.2 8452 8 1 0 0 Small Map\tMy  game\tVeldt Wars 3.1");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("JOINBATTLE "));
    // The join carries the last hosting password as the store gives it back.
    EXPECT_EQ((Lines{"SAYPRIVATE RelayBot7 !openbattle 0 0 pw 8452 8 123 3 0 Small Map\tMy  game\tVeldt Wars 3.1",
                     "JOINBATTLE 12 " + settings().GetLastHostPassword().utf8_string()}),
              Sent());

    // Joined: the host's commands now go to the relay bot.
    lobby.SendLine("JOINBATTLE 12 0");
    ASSERT_TRUE(WaitForCall("OnJoinedBattle(12|0)"));
    // The lock shows up as the 1 in the second number of the command. The map name at the end is
    // empty here, hence the trailing space.
    server.GetBattle(12).SetIsLocked(true);
    server.SendHostInfo(HI_Locked);
    EXPECT_EQ(Lines{"SAYPRIVATE RelayBot7 !updatebattleinfo 0 1 0 "}, Sent());
}

// The relay bot is forgotten as soon as LEAVEBATTLE is sent, while the battle id stays 12 because
// the server has not answered yet.
TEST_F(WireTest, LeavingForgetsTheRelayBotWithoutAnAnswer)
{
    CurrentBattle(12, "RelayBot7");
    server.SetRelayBot("RelayBot7");
    server.LeaveBattle(12);
    EXPECT_EQ(Lines{"LEAVEBATTLE"}, Sent());
    EXPECT_EQ("", server.GetRelayBot());
    EXPECT_EQ(12, server.GetBattleId());
}

// The empty password leaves a trailing space on the wire. Finalizing afterwards must send nothing,
// since the join has already gone out and no other is pending. An unknown battle id is logged and
// sends nothing either.
TEST_F(WireTest, JoiningWithoutNatSendsTheJoinAtOnce)
{
    server._AddBattle(12);
    server.JoinBattle(12, "");
    EXPECT_EQ(Lines{"JOINBATTLE 12 "}, Sent());
    server.FinalizeJoinBattle();
    EXPECT_EQ(Lines{}, Sent());

    LogCapture log;
    server.JoinBattle(99, "pw");
    EXPECT_EQ(Lines{}, Sent());
    EXPECT_TRUE(log.Has("battle doesnt exist"));
}

TEST_F(WireTest, JoiningBehindNatPingsTheServerAndHoldsTheJoin)
{
    server._AddBattle(7).SetNatType(1);
    server.JoinBattle(7, "pw");
    // Five pings with the login name, all from the port the system chose for the first.
    const std::vector<FakeDatagram> pings = udp.Datagrams();
    // Fatal on purpose: the checks below index pings[0].
    ASSERT_EQ(5u, pings.size());
    for (const FakeDatagram& ping : pings) {
        EXPECT_EQ("alice", ping.payload);
        EXPECT_EQ(pings[0].source_port, ping.source_port);
    }
    EXPECT_EQ(int(pings[0].source_port), server.GetUdpSourcePort());
    EXPECT_EQ(5u, events->Count(wxString::Format("OnMyInternalUdpSourcePort(%u)", pings[0].source_port)));
    EXPECT_TRUE(server.JoinWaitsForUdpPort());
    EXPECT_EQ(Lines{}, Sent());

    // The server's answer releases the join, once.
    lobby.SendLine("UDPSOURCEPORT 5000");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("JOINBATTLE "));
    lobby.SendLine("UDPSOURCEPORT 5000");
    // Waiting for the second event makes sure the repeated answer has been handled; checking
    // earlier could miss a second JOINBATTLE still to come.
    ASSERT_TRUE(PumpUntil([&] { return events->Count("OnMyExternalUdpSourcePort(5000)") == 2; }));
    EXPECT_EQ(Lines{"JOINBATTLE 7 pw"}, Sent());

    // Without an answer the deadline releases it, once.
    FakeUi::Clear();
    udp.Clear();
    server.JoinBattle(7, "");
    EXPECT_EQ(5u, udp.Datagrams().size());
    EXPECT_EQ(Lines{}, Sent());
    // Backdating the clock by 11 seconds makes the wait look expired, so the deadline path runs
    // without a real delay. The late answer sent afterwards must not join again, and the user gets
    // one message box.
    server.SetUdpClock(int(time(nullptr)) - 11);
    ASSERT_TRUE(lobby.WaitForLineStartingWith("JOINBATTLE "));
    lobby.SendLine("UDPSOURCEPORT 5001");
    ASSERT_TRUE(WaitForCall("OnMyExternalUdpSourcePort(5001)"));
    EXPECT_EQ(Lines{"JOINBATTLE 7 "}, Sent());
    EXPECT_EQ(1u, FakeUi::CallsTo("ShowCustomMessageBoxNoModal").size());
}

TEST_F(WireTest, PingsLeaveFromTheClientPortAndAFailedPingChangesNothing)
{
    // The client port is taken: no ping can leave from it.
    auto taken = std::make_unique<FakeUdpListener>();
    ASSERT_TRUE(taken->IsListening());
    const int port = taken->Port();
    settings().WriteInt("/General/ClientPort", port);
    server._AddBattle(7).SetNatType(2);
    LogCapture log;
    server.JoinBattle(7, "pw");
    EXPECT_TRUE(udp.Datagrams().empty());
    EXPECT_TRUE(log.Has("socket's IsOk() is false, no UDP ping done."));
    // The configured client port is still reported although nothing was sent, and no internal-port
    // event is raised for the failed attempt.
    EXPECT_EQ(port, server.GetUdpSourcePort());
    EXPECT_EQ(0u, events->Count("OnMyInternalUdpSourcePort"));

    taken.reset();
    server.JoinBattle(7, "pw");
    // Put back before the fatal check below: the settings outlive the test, and an early return
    // would leave the fixed port in force for later tests.
    settings().WriteInt("/General/ClientPort", 0);
    ASSERT_EQ(5u, udp.Datagrams().size());
    EXPECT_EQ(port, udp.Datagrams()[0].source_port);
    EXPECT_EQ(5u, events->Count(wxString::Format("OnMyInternalUdpSourcePort(%d)", port)));
}

// The server is pinged once with the login name and each reachable player five times with "hai!",
// from the same local port. That shared port matters because the NAT mapping the server sees
// belongs to it.
TEST_F(WireTest, StartingAHostedBattleBehindNatPingsEveryPlayer)
{
    // Three players: one with an address and a port, one without address, one without port.
    FakeUdpListener bob, carol, dave;
    Battle& battle = CurrentBattle(7, "alice", 1);
    Player(battle, "bob").GetBattleStatus().ip = "127.0.0.1";
    server.GetUser("bob").GetBattleStatus().udp_port = bob.Port();
    Player(battle, "carol").GetBattleStatus().udp_port = carol.Port();
    Player(battle, "dave").GetBattleStatus().ip = "127.0.0.1";
    LogCapture log;
    server.StartHostedBattle();

    EXPECT_EQ(Lines{"alice"}, Payloads(udp));
    EXPECT_EQ(Lines(5, "hai!"), Payloads(bob));
    EXPECT_EQ(server.GetUdpSourcePort(), bob.Datagrams()[0].source_port);
    EXPECT_TRUE(Payloads(carol).empty());
    EXPECT_TRUE(Payloads(dave).empty());
    // Players who cannot be reached are logged with what is known about them, though no datagram
    // goes out to them.
    EXPECT_TRUE(log.Has(wxString::Format(" pinging nick=carol , ip= , port=%u", carol.Port())));
    EXPECT_TRUE(log.Has(" pinging nick=dave , ip=127.0.0.1 , port=0"));
    EXPECT_TRUE(events->Has("OnStartHostedBattle(7)"));
    EXPECT_EQ(Lines{}, Sent());
}

// In NAT type 2 the three players are pinged on consecutive ports from 8300, one port each,
// whatever port they reported.
TEST_F(WireTest, SecondModePingsFixedPortsInTheBattlesUserOrder)
{
    std::vector<std::unique_ptr<FakeUdpListener>> players;
    for (unsigned short port = 8300; port < 8303; ++port) {
        players.emplace_back(new FakeUdpListener(port));
        // These ports are fixed by the mode and cannot be swapped for free ones, so a port held by
        // another program skips the test instead of failing it.
        if (!players.back()->IsListening())
            GTEST_SKIP() << "port " << port << " is taken";
    }
    Battle& battle = CurrentBattle(7, "alice", 2);
    for (const char* nick : {"dave", "bob", "carol"}) {
        UserBattleStatus& status = Player(battle, nick).GetBattleStatus();
        status.ip = "127.0.0.1";
        status.udp_port = 9999; // what they reported does not count
    }
    server.StartHostedBattle();
    EXPECT_EQ(Lines{"alice"}, Payloads(udp));
    for (auto& player : players)
        EXPECT_EQ(Lines(5, "hai!"), Payloads(*player));
    EXPECT_TRUE(events->Has("OnStartHostedBattle(7)"));
}

// Bob has a valid address and port throughout, so his silence comes from the NAT type in the first
// part and from alice not being the founder in the second. The start event fires in the first part
// even without pings.
TEST_F(WireTest, StartingWithoutNatOrAsGuestPingsNoPlayer)
{
    FakeUdpListener bob;
    Battle& battle = CurrentBattle(7, "alice", 0);
    Player(battle, "bob").GetBattleStatus().ip = "127.0.0.1";
    server.GetUser("bob").GetBattleStatus().udp_port = bob.Port();
    server.StartHostedBattle();
    EXPECT_TRUE(events->Has("OnStartHostedBattle(7)"));
    EXPECT_TRUE(udp.Datagrams().empty());
    EXPECT_TRUE(bob.Datagrams().empty());

    // A guest behind NAT pings the server only.
    battle.SetFounder("bob");
    battle.SetNatType(1);
    server.StartHostedBattle();
    EXPECT_EQ(Lines{"alice"}, Payloads(udp));
    EXPECT_TRUE(bob.Datagrams().empty());

    // Not in a battle: nothing is started.
    events->calls.clear();
    server.SetBattleId(-1);
    LogCapture log;
    server.StartHostedBattle();
    EXPECT_EQ(0u, events->Count("OnStartHostedBattle"));
    EXPECT_TRUE(log.HasContaining("Invalid m_battle_id"));
}

// The caller's status replaces the fields it sets, such as the team, but the address known for the
// own user survives although bs carries none. Red is the low byte of the colour: (255, 0, 0) gives
// 255 and white gives 255 + 255*256 + 255*65536 = 16777215. Changing the colour leaves the first
// number as it was.
TEST_F(WireTest, OwnBattleStatusIsMergedAndSent)
{
    server.GetMe().GetBattleStatus().ip = "10.0.0.5";
    UserBattleStatus bs;
    bs.team = 1;
    bs.ready = true;
    bs.sync = 1;
    bs.colour = wxColour(255, 0, 0);
    server.SendMyBattleStatus(bs);
    EXPECT_EQ(Lines{"MYBATTLESTATUS 4195334 255"}, Sent());
    EXPECT_EQ(1, server.GetMe().GetBattleStatus().team);
    EXPECT_EQ("10.0.0.5", server.GetMe().GetBattleStatus().ip);

    bs.colour = wxColour(255, 255, 255);
    server.SendMyBattleStatus(bs);
    EXPECT_EQ(Lines{"MYBATTLESTATUS 4195334 16777215"}, Sent());
}

// --- The open-port test.

class PortTest : public testing::Test
{
protected:
    // Points the settings at the local page, so no outside host is contacted. The short timeout
    // bounds the case in which no connection comes back. If the page cannot listen, the fatal
    // check keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(page.IsListening());
        settings().SetPortTestHost("127.0.0.1");
        settings().SetPortTestPort(page.Port());
        server.SetPortTestTimeout(1);
    }
    // The store outlives the test.
    void TearDown() override
    {
        settings().SetPortTestHost(kDefaultPortTestHost);
        settings().SetPortTestPort(80);
    }

    FakePortTestServer page;
    TestNaxServer server;
};

// Result 1 means the page connected back to the tested port. Position 0 requires the request line
// to come first, and the line ends around the Host header make it match as a whole line.
TEST_F(PortTest, ReachablePortAndTheRequest)
{
    const unsigned short port = FreeTcpPort();
    EXPECT_EQ(1, server.TestOpenPort(port));
    ASSERT_EQ(1u, page.Requests().size());
    const std::string request = page.Requests()[0];
    EXPECT_EQ(0u, request.find("GET /porttest.php?port=" + std::to_string(port) + " HTTP/1.0\r\n"));
    EXPECT_NE(std::string::npos, request.find("\r\nHost: 127.0.0.1\r\n"));
}

// Result 2: the page got its request, but nothing reached the port before the timeout.
TEST_F(PortTest, NoConnectionBack)
{
    page.SetConnectBack(false);
    EXPECT_EQ(2, server.TestOpenPort(FreeTcpPort()));
    EXPECT_EQ(1u, page.Requests().size());
}

// Result 3: the test has to listen on the port itself, which fails while the fake lobby holds it.
TEST_F(PortTest, PortAlreadyInUse)
{
    FakeLobbyServer taken; // listens on the port to be tested
    LogCapture log;
    EXPECT_EQ(3, server.TestOpenPort(taken.Port()));
    EXPECT_TRUE(log.Has("socket's IsOk() is false, no UDP packets can be checked"));
}

TEST_F(PortTest, PageUnreachable)
{
    // Nobody listens on this port, so the connection to the page fails and the result is 5. The
    // empty request list confirms that the fake page was not contacted.
    settings().SetPortTestPort(FreeTcpPort());
    EXPECT_EQ(5, server.TestOpenPort(FreeTcpPort()));
    EXPECT_TRUE(page.Requests().empty());
}

// Runs without the fixture and reads the shared store, so it relies on the fixture's TearDown
// having restored both values. Names under ".example" are reserved, so the default leads to no
// real host.
TEST(PortTestSettings, Defaults)
{
    EXPECT_EQ(kDefaultPortTestHost, settings().GetPortTestHost());
    EXPECT_TRUE(kDefaultPortTestHost.EndsWith(".example"));
    EXPECT_EQ(80, settings().GetPortTestPort());
}

} // namespace
