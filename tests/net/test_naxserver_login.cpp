// Connection, log-on, registration, keep-alive and the road to the lobby's state.
#include "test_naxserver_support.h"

#include "core/platform.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/user.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"

#include <wx/platinfo.h>
#include <wx/version.h>

#include <zlib.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

const char* const kSecretHash = "Xr3iwEcK8GOQv6kT6hwscZ=="; // MD5 of "secret", base64

// A line shorter than the prefix compares unequal and gives false; position 0 is valid even for an
// empty line.
bool StartsWith(const FakeLobbyLine& line, const std::string& prefix)
{
    return line.text.compare(0, prefix.size(), prefix) == 0;
}

// The user id as the server computes it: CRC-32 of the hardware address and the host.
unsigned long ExpectedUserId(const wxString& mac, const wxString& host)
{
    // Without a hardware address the id is 0, not the checksum of the host alone.
    if (mac.empty())
        return 0;
    const std::string bytes = (mac + host).utf8_string();
    // The inner call with Z_NULL yields the start value of the checksum. Address and host are
    // joined without a separator, so the order and exact spelling of both decide the id.
    return crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
}

// GetPasswordHash hashes plain text but hands back unchanged whatever IsPasswordHash accepts, so a
// stored hash is not hashed a second time. The cases below fix where that border lies.
TEST(NaxServerPassword, HashForms)
{
    NaxServer server;
    EXPECT_EQ(kSecretHash, server.GetPasswordHash("secret"));
    EXPECT_EQ("1B0C2L2PlpHlcYnY0EgItt==", server.GetPasswordHash(""));

    // 22 letters and two equals signs make 24 characters, the shape that base64 gives the 16 bytes
    // of an MD5. The form alone decides: these letters are not the hash of anything used here.
    const wxString hashlike = "abcdefghijklmnopqrstuv==";
    ASSERT_EQ(24u, hashlike.length());
    EXPECT_TRUE(server.IsPasswordHash(hashlike));
    EXPECT_EQ(hashlike, server.GetPasswordHash(hashlike));

    // 21 letters and the padding make 23 characters, one too few, so this text is hashed like any
    // password. The last check below has the right length of 24 but a single equals sign, and is
    // refused as well.
    const wxString shorter = "abcdefghijklmnopqrstu==";
    EXPECT_FALSE(server.IsPasswordHash(shorter));
    EXPECT_NE(shorter, server.GetPasswordHash(shorter));
    EXPECT_FALSE(server.IsPasswordHash("abcdefghijklmnopqrstuvw="));

    // The process runs in the C locale, which cannot hold these letters: the hash is
    // taken over their UTF-8 bytes, not over nothing.
    const wxString umlauts = wxString::FromUTF8("p\xc3\xa4ssw\xc3\xb6rd");
    EXPECT_EQ("EoAhD0NpvP+/p7SAihVT2s==", server.GetPasswordHash(umlauts));
}

// The fixture scripts no reply to LOGIN here, so the server stops between connected and online,
// and the test can look at exactly that state.
TEST_F(ServerOverSocket, LoginLineAsBuilt)
{
    server.Connect("127.0.0.1", lobby.Port());
    auto login = lobby.WaitForLineStartingWith("LOGIN ");
    ASSERT_TRUE(login);
    // Blanks separate the fields up to the program version; a tab sets off the user id. The id is
    // computed here from the socket's own hardware address, so the expectation holds on any
    // machine.
    const wxString expected = "LOGIN alice " + wxString(kSecretHash) + " " + GetCpuSpeedMHz() +
                              " 127.0.0.1 Vossmere " + GetProgramVersion() + "\t" +
                              wxString::Format("%lu", ExpectedUserId(sock.GetMacAddress(), "127.0.0.1"));
    EXPECT_EQ(expected.utf8_string(), login->text);
    // Both numbers are compared as text because one is an unsigned long and the other an unsigned
    // int.
    EXPECT_EQ(wxString::Format("%lu", ExpectedUserId(sock.GetMacAddress(), "127.0.0.1")),
              wxString::Format("%u", server.GetUserIdCrc()));
    EXPECT_TRUE(events->Has("OnConnected(Nax Server|0.37|1|0.82.7)"));
    EXPECT_DOUBLE_EQ(0.37, server.GetProtocolVersion());
    EXPECT_EQ(8201, server.GetServerUdpPort());
    EXPECT_TRUE(server.IsConnected());
    // Being connected takes the greeting; being online takes the ACCEPTED line, which has not
    // come.
    EXPECT_FALSE(server.IsOnline());
}

// The greeting may already wait when the event loop first looks at the socket: the console
// loop then reports only the input, never the completed connection.
TEST_F(ServerOverSocket, GreetingWaitingBeforeTheLoopRunsIsRead)
{
    // Connect returns before the greeting is handled. The loop below then waits on the lobby's
    // side alone, so that greeting and completed connection are both pending when events are first
    // processed.
    server.Connect("127.0.0.1", lobby.Port());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (lobby.GreetedCount() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield(); // without running the event loop
    ASSERT_EQ(1, lobby.GreetedCount());

    // This wait lets the client's events run: LOGIN can go out because the greeting is read even
    // though no separate connection event announced it.
    ASSERT_TRUE(lobby.WaitForLineStartingWith("LOGIN "));
    EXPECT_TRUE(server.IsConnected());
    EXPECT_EQ(1u, events->Count("OnConnected("));
    // What follows still arrives, and the connection is reported once.
    lobby.SendLine("SERVERMSG after the greeting");
    ASSERT_TRUE(WaitForCall("OnServerMessage(after the greeting)"));
    EXPECT_EQ(1u, events->Count("OnConnected("));
    // The address field of the login line is filled in on this path too.
    EXPECT_TRUE(wxString::FromUTF8(lobby.WaitForLineStartingWith("LOGIN ")->text).Contains(" 127.0.0.1 "));
}

TEST_F(ServerOverSocket, LogOnLogsNothingAtWarningLevelOrAbove)
{
    LogCapture log;
    lobby.AddReply("LOGIN", {"ACCEPTED alice", "ADDUSER alice XX 2400", "LOGININFOEND"}, true);
    server.Connect("127.0.0.1", lobby.Port());
    ASSERT_TRUE(WaitForCall("OnLoginInfoComplete()"));
    // In wxLog a smaller level is more severe, so a level greater than wxLOG_Warning means a mere
    // message or less. An error or warning during an ordinary log-on fails the test with its text.
    for (const LogLine& line : log.Lines())
        EXPECT_GT(line.level, wxLOG_Warning) << line.text;
}

// The secrets must reach the wire in clear but appear in the log as the mask. The JOIN line is
// awaited at the lobby first, which shows that the masking changes the log text and not the
// command.
TEST_F(ServerOverSocket, NoSecretInAnyLogLine)
{
    LogCapture log;
    ConnectAndWaitForLogin();
    server.SendCmd("JOIN", "private chankey");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("JOIN private chankey"));
    // wxLog can hold records back, such as those from other threads. Without the flush the checks
    // for absence could pass merely because a line had not arrived yet.
    wxLog::FlushActive();
    // The two masked lines must be present, or the three checks for absence would also pass on an
    // empty capture. The hash counts as a secret as well, since it is what LOGIN carries.
    EXPECT_TRUE(log.HasContaining("sent: LOGIN alice " + kLogMask + " "));
    EXPECT_TRUE(log.Has("sent: JOIN private " + kLogMask));
    EXPECT_FALSE(log.HasContaining(kSecretHash));
    EXPECT_FALSE(log.HasContaining("chankey"));
    EXPECT_FALSE(log.HasContaining("secret"));
}

// A version that is no number turns the third field of OnConnected from 1 to 0, while the text
// itself is passed on as received. The log-on goes ahead all the same: LOGIN is still sent.
TEST_F(ServerOverSocket, UnsupportedVersionIsReported)
{
    FakeLobbyGreeting greeting;
    greeting.version = "beta";
    lobby.SetGreeting(greeting);
    ConnectAndWaitForLogin();
    EXPECT_TRUE(events->Has("OnConnected(Nax Server|beta|0|0.82.7)"));
}

TEST_F(ServerOverSocket, PingGoesOutOnItsInterval)
{
    ConnectAndWaitForLogin();
    // Every 10 seconds from the socket's own thread, never through the command log.
    const auto is_ping = [](const FakeLobbyLine& l) { return l.text == "PING"; };
    // Two pings at 10 seconds apart need up to 20 seconds, so a limit of 25000 milliseconds leaves
    // 5 to spare.
    ASSERT_TRUE(lobby.WaitForLineCount(is_ping, 2, 25000));
    EXPECT_TRUE(server.IsConnected());
    // Each PONG reaches the server events as a reply to no recorded ping.
    ASSERT_TRUE(PumpUntil([&] { return events->Count("OnPong(-2)") >= 2; }));
}

TEST_F(ServerOverSocket, FullLogOnRoadReachesTheEventsInOrder)
{
    // The whole script is the answer to one LOGIN. Users come before the lines that name them: bob
    // is added, then gets a status, then opens battle 3.
    lobby.AddReply("LOGIN",
                   {"ACCEPTED alice", "MOTD Welcome to the test lobby", "ADDUSER alice XX 2400", "ADDUSER bob DE 1800",
                    "CLIENTSTATUS bob 4", "BATTLEOPENED 3 0 0 bob 10.0.0.2 8452 8 0 0 123 Small Map\tbob's game\tGame",
                    "JOINEDBATTLE 3 bob", "LOGININFOEND"},
                   true);
    server.Connect("127.0.0.1", lobby.Port());
    ASSERT_TRUE(WaitForCall("OnLoginInfoComplete()"));
    std::vector<wxString> road;
    // Pings run on their own timer, so a pong could fall between any two of these events. They are
    // left out to keep the comparison exact.
    for (const wxString& call : events->calls)
        if (!call.StartsWith("OnPong"))
            road.push_back(call);
    // Status 4 has just bit 2 set and shows as the 1 in the third number of OnUserStatus. In the
    // battle line, blanks split the leading fields and tabs the last three, which is how "Small
    // Map" and "bob's game" keep their blanks.
    EXPECT_EQ((std::vector<wxString>{
                  "OnConnected(Nax Server|0.37|1|0.82.7)",
                  "OnLogin()",
                  "OnMotd(Welcome to the test lobby)",
                  "OnNewUser(alice|XX|2400)",
                  "OnNewUser(bob|DE|1800)",
                  "OnUserStatus(bob|0|0|1|0|0)",
                  "OnBattleOpened(3|0|0|bob|10.0.0.2|8452|8|0|0|123|Small Map|bob's game|Game)",
                  "OnUserJoinedBattle(3|bob)",
                  "OnLoginInfoComplete()",
              }),
              road);
    EXPECT_TRUE(server.IsOnline());
    EXPECT_EQ("alice", server.GetMe().GetNick());
}

// A signal handler writes this, hence volatile sig_atomic_t, the type the language lets a handler
// store to. It is a flag, not a count: several ended children still leave 1.
volatile sig_atomic_t g_children_ended = 0;

// The end of the log-on sets off two private messages: a report to the primary statistics account
// and a question to RelayHostManagerList. Both recipients must be online, which is why the LOGIN
// script adds them as users.
TEST_F(ServerOverSocket, StatisticsReportAndManagerListAfterLogOn)
{
    lobby.AddReply("LOGIN",
                   {"ACCEPTED alice", "ADDUSER alice XX 2400", "ADDUSER " + std::string(kStatsAccountPrimary.utf8_str()) + " XX 0",
                    "ADDUSER RelayHostManagerList XX 0", "LOGININFOEND"},
                   true);
    // The scripted reply holds an echo of the report and a manager list of two names split by a
    // tab. Both are consumed by the server itself, which the last check relies on.
    lobby.AddReply("SAYPRIVATE",
                   {"SAYPRIVATE " + std::string(kStatsAccountPrimary.utf8_str()) + " stats.report echoed",
                    "SAIDPRIVATE RelayHostManagerList managerlist M1\tM2"});
    // The report's system name starts no process (the toolkit's platform facts start dozens).
    g_children_ended = 0;
    // SIGCHLD arrives when a child process ends. The handler is in place before Connect, so it
    // covers the stretch in which the report is put together.
    struct sigaction counting{};
    counting.sa_handler = [](int) { g_children_ended = 1; };
    sigemptyset(&counting.sa_mask);
    struct sigaction previous{};
    sigaction(SIGCHLD, &counting, &previous);
    server.Connect("127.0.0.1", lobby.Port());
    ASSERT_TRUE(WaitForCall("OnLoginInfoComplete()"));
    auto report = lobby.WaitForLineStartingWith("SAYPRIVATE " + std::string(kStatsAccountPrimary.utf8_str()) + " ");
    // The earlier handler returns before the report is checked, because ASSERT_TRUE leaves the
    // test at once when the report is missing.
    sigaction(SIGCHLD, &previous, nullptr);
    EXPECT_EQ(0, g_children_ended);
    ASSERT_TRUE(report);
    // Dropping two words removes SAYPRIVATE and the account name and leaves the message itself.
    wxString words = wxString::FromUTF8(report->text).AfterFirst(' ').AfterFirst(' ');
    // Blanks separate the fields of the report, so they are taken out of the toolkit and system
    // names: a name like "A B" goes out as "AB" and the message keeps its four words.
    wxString toolkit = wxVERSION_STRING;
    toolkit.Replace(" ", "");
    wxString system = wxPlatformInfo::Get().GetOperatingSystemIdName();
    system.Replace(" ", "");
    EXPECT_EQ("stats.report " + GetProgramVersion() + " " + toolkit + " " + system, words);
    // The second account is not online: nothing goes to it.
    EXPECT_EQ(0u, lobby.CountLines([](const FakeLobbyLine& l) {
        return StartsWith(l, "SAYPRIVATE " + std::string(kStatsAccountSecondary.utf8_str()));
    }));
    ASSERT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) { return l.text == "SAYPRIVATE RelayHostManagerList !listmanagers"; }));
    // The managers M1 and M2 arrive through the event loop, so the count has to be waited for, not
    // read at once.
    ASSERT_TRUE(PumpUntil([&] { return server.GetRelayManagers().GetCount() == 2; }));
    // Neither the echo of the report nor the manager list shows as a private message.
    EXPECT_EQ(0u, events->Count("OnPrivateMessage"));
}

// Both recipients are online as in the test before, so the setting is the one reason left for the
// silence. It silences the question to RelayHostManagerList as well as the report.
TEST_F(ServerOverSocket, NoReportWhenStatisticsAreOff)
{
    // The settings outlive a single test, so the switch is turned back on at the end.
    settings().SetReportStats(false);
    lobby.AddReply("LOGIN",
                   {"ACCEPTED alice", "ADDUSER " + std::string(kStatsAccountPrimary.utf8_str()) + " XX 0",
                    "ADDUSER RelayHostManagerList XX 0", "LOGININFOEND"},
                   true);
    server.Connect("127.0.0.1", lobby.Port());
    ASSERT_TRUE(WaitForCall("OnLoginInfoComplete()"));
    // A missing line cannot be waited for. The marker is sent after the log-on is complete; once
    // it has arrived, a private message sent earlier would have arrived too.
    server.SendCmd("SAY", "main marker");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("SAY main marker"));
    EXPECT_EQ(0u, lobby.CountLines([](const FakeLobbyLine& l) { return StartsWith(l, "SAYPRIVATE"); }));
    settings().SetReportStats(true);
}

// The answer repeats the number LOGIN carries after its tab, here sent on request in the middle of
// a session.
TEST_F(ServerOverSocket, AcquireUserIdIsAnswered)
{
    ConnectAndWaitForLogin();
    lobby.SendLine("ACQUIREUSERID");
    auto answer = lobby.WaitForLineStartingWith("USERID ");
    ASSERT_TRUE(answer);
    EXPECT_EQ("USERID " + std::to_string(ExpectedUserId(sock.GetMacAddress(), "127.0.0.1")), answer->text);
}

// Four lines are sent, three of them unusable. They are handled in order, so once the last has
// reached the events the fate of the others is settled and can be checked without further waiting.
TEST_F(ServerOverSocket, BadLinesOverTheWireLeaveTheFollowingLinesIntact)
{
    ConnectAndWaitForLogin();
    lobby.SendLine("NOSUCHWORD one two");
    // Missing arguments do not stop the command: the name and country come out empty and the
    // number as 0.
    lobby.SendLine("ADDUSER");
    // The third number, 3, is what gets this battle refused. A line of the same shape with 0 there
    // opens a battle in the relay test below.
    lobby.SendLine("BATTLEOPENED 4 0 3 bob 10.0.0.2 8452 8 0 0 1 m\tt\tg");
    lobby.SendLine("SERVERMSG still reading");
    ASSERT_TRUE(WaitForCall("OnServerMessage(still reading)"));
    EXPECT_TRUE(events->Has("OnUnknownCommand(NOSUCHWORD|one two)"));
    EXPECT_TRUE(events->Has("OnNewUser(||0)"));
    EXPECT_EQ(0u, events->Count("OnBattleOpened"));
    EXPECT_TRUE(server.IsConnected());
}

// After a refusal the client ends the session itself: it passes the reason on as a server message,
// says EXIT and closes. The lobby does nothing beyond sending the one line.
TEST_F(ServerOverSocket, DeniedShowsTheReasonAndDisconnects)
{
    lobby.AddReply("LOGIN", {"DENIED Bad username/password"}, true);
    server.Connect("127.0.0.1", lobby.Port());
    ASSERT_TRUE(WaitForCall("OnDisconnected()"));
    EXPECT_TRUE(events->Has("OnServerMessage(Bad username/password)"));
    ASSERT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) { return l.text == "EXIT"; }));
    EXPECT_FALSE(server.IsConnected());
}

TEST_F(ServerOverSocket, DisconnectSendsExit)
{
    lobby.AddReply("LOGIN", {"ACCEPTED alice"}, true);
    server.Connect("127.0.0.1", lobby.Port());
    ASSERT_TRUE(WaitForCall("OnLogin()"));
    // ACCEPTED is enough to be online; LOGININFOEND is not needed for it.
    ASSERT_TRUE(server.IsOnline());
    server.Disconnect();
    ASSERT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) { return l.text == "EXIT"; }));
    EXPECT_EQ(1u, events->Count("OnDisconnected()"));
    EXPECT_FALSE(server.IsConnected());
    EXPECT_FALSE(server.IsOnline());
    // The lobby must have seen the connection close, so that the second Disconnect below really
    // meets a closed socket.
    ASSERT_TRUE(lobby.WaitForNoClient());

    // A second disconnect has nothing to close and sends nothing.
    server.Disconnect();
    EXPECT_EQ(1u, events->Count("OnDisconnected()"));
}

TEST_F(ServerOverSocket, DisconnectWhileConnectingSendsNothing)
{
    lobby.SetGreetingLine("");
    server.Connect("127.0.0.1", lobby.Port());
    server.Disconnect(); // the connection event has not arrived yet
    ASSERT_TRUE(lobby.WaitForClient());
    // The early Disconnect does not cancel the attempt: the connection still completes and can be
    // used.
    ASSERT_TRUE(PumpUntil([&] { return server.IsConnected(); }));
    // The marker again bounds the wait: an EXIT sent by the early call would be among the lines by
    // the time this one arrives.
    server.SendCmd("SAY", "main still here");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("SAY main still here"));
    EXPECT_EQ(0u, lobby.CountLines([](const FakeLobbyLine& l) { return l.text == "EXIT"; }));
    EXPECT_EQ(0u, events->Count("OnDisconnected"));
}

// Here the lobby closes the connection, so the loss is noticed from the socket and not caused by a
// call to Disconnect.
TEST_F(ServerOverSocket, LostConnectionReachesTheEventsOnce)
{
    ConnectAndWaitForLogin();
    lobby.CloseClient();
    ASSERT_TRUE(WaitForCall("OnDisconnected()"));
    EXPECT_FALSE(server.IsOnline());
    EXPECT_FALSE(server.InCodeMode());
}

TEST(NaxServerConnect, FailedAttemptNeverReachesTheEvents)
{
    // A server is opened just to obtain a port and is gone by the end of the block, so nothing
    // should be listening there when Connect tries it.
    unsigned short port;
    {
        FakeLobbyServer closed;
        port = closed.Port();
    }
    // Counts the socket's lost event, so the test waits for the outcome of the attempt.
    struct LostCounter : TestNaxServer
    {
        int lost = 0;
        void OnDisconnected(Socket* sock) override
        {
            ++lost;
            // The call is passed on, so the server's own handling of the loss still runs and is
            // what the test observes.
            TestNaxServer::OnDisconnected(sock);
        }
    } server;
    RecordingEvents* events = new RecordingEvents(server);
    server.SetServerEvents(events);
    Socket sock(server);
    server.SetSocket(&sock);
    server.Connect("127.0.0.1", port);
    ASSERT_TRUE(PumpUntil([&] { return server.lost == 1; }));
    EXPECT_NE(Socket::STATE_CONNECTED, sock.State());
    // The socket's loss was seen once, yet the events hear nothing, because a connection that
    // never stood cannot be lost for the user.
    EXPECT_EQ(0u, events->Count("OnDisconnected"));
    EXPECT_FALSE(server.IsOnline());
    server.SetSocket(nullptr);
}

// No socket is set, so each operation meets a null pointer, logs it and returns. The failed
// Register leaves the reason as it was, so a caller must not expect a text with every false.
TEST(NaxServerConnect, WithoutSocketOperationsLogAndReturn)
{
    LogCapture log;
    NaxServer server;
    server.Connect("127.0.0.1", 1);
    server.Update(100);
    wxString reason = "untouched";
    EXPECT_FALSE(server.Register("127.0.0.1", 1, "bob", "pw", reason));
    EXPECT_EQ("untouched", reason);
    server.Disconnect();
    EXPECT_FALSE(server.IsConnected());
    EXPECT_FALSE(server.IsOnline());
    EXPECT_TRUE(log.HasContaining("m_sock = 0"));
}

// The steps build on each other: the manager names a bot, the bot logs on, the kept opening is
// sent to it, and the battle it founds is recognised by the founder's name and joined. Each wait
// makes sure that the server has reached the state the next line depends on.
TEST_F(ServerOverSocket, RelayHostedBattleFromSpawnToJoin)
{
    ConnectAndWaitForLogin();
    settings().SetLastHostPassword("hostpw");
    server.SetRelayManager("Manager1");
    // The text is kept exactly as it will follow "!openbattle", tabs included, because the bot
    // does not exist yet when the user asks for the battle.
    server.SetPendingOpenBattle("0 0 hostpw 8452 8 0 0 123 Small Map\tdesc\tGame");
    lobby.SendLine("SAIDPRIVATE Manager1 RelayBot7");
    ASSERT_TRUE(PumpUntil([&] { return server.GetRelayBot() == "RelayBot7"; }));

    // The bot logs on: the kept opening goes to it and is forgotten.
    lobby.SendLine("ADDUSER RelayBot7 XX 0");
    ASSERT_TRUE(lobby.WaitForLine(
        [](const FakeLobbyLine& l) { return l.text == "SAYPRIVATE RelayBot7 !openbattle 0 0 hostpw 8452 8 0 0 123 Small Map\tdesc\tGame"; }));
    EXPECT_EQ("", server.GetPendingOpenBattle());

    // The echo of the relayed opening is not shown; the bot's battle is relay-hosted and joined.
    LogCapture log;
    lobby.SendLine("SAYPRIVATE RelayBot7 !openbattle 0 0 hostpw 8452 8 0 0 123 Small Map\tdesc\tGame");
    // Bob's battle is the counterexample and comes first, so once battle 12 exists, 13 has been
    // handled too. It must be neither relay-hosted nor joined, which is why JoinBattle may appear
    // in the log exactly once.
    lobby.SendLine("BATTLEOPENED 13 0 0 bob 10.0.0.3 8452 8 0 0 1 m\tt\tg");
    lobby.SendLine("BATTLEOPENED 12 0 0 RelayBot7 10.0.0.2 8452 8 1 0 123 Small Map\tdesc\tGame");
    ASSERT_TRUE(PumpUntil([&] { return server.BattleExists(12); }));
    EXPECT_TRUE(server.GetBattle(12).IsRelayHosted());
    EXPECT_FALSE(server.GetBattle(13).IsRelayHosted());
    const std::vector<LogLine> lines = log.Lines();
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.text == "JoinBattle (  )"; }));
    EXPECT_EQ(0u, events->Count("OnPrivateMessage"));

    // Being kicked ends the tie to the bot, so its name must be gone before another battle is
    // hosted.
    lobby.SendLine("FORCEQUITBATTLE");
    ASSERT_TRUE(WaitForCall("OnKickedFromBattle()"));
    EXPECT_EQ("", server.GetRelayBot());
}

TEST_F(ServerOverSocket, HeldBackJoinGoesOutOnceOnUdpPortOrDeadline)
{
    ConnectAndWaitForLogin();
    // The server saw the NAT ping: the join goes out at once.
    server.HoldJoinForUdpPort(7, "pw");
    lobby.SendLine("UDPSOURCEPORT 5000");
    ASSERT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) { return l.text == "JOINBATTLE 7 pw"; }));
    EXPECT_FALSE(server.JoinWaitsForUdpPort());

    // No answer within 10 seconds: the user is told, and the join goes out without the punch.
    FakeUi::Clear();
    server.HoldJoinForUdpPort(8, "");
    // Setting the clock 11 seconds back puts it past the limit of 10, so the deadline is reached
    // without the test waiting for it. The empty password leaves the blank after the 8 at the end
    // of the line.
    server.SetUdpClock(int(time(nullptr)) - 11);
    ASSERT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) { return l.text == "JOINBATTLE 8 "; }));
    const auto boxes = FakeUi::CallsTo("ShowCustomMessageBoxNoModal");
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Error", boxes[0].caption);
    EXPECT_EQ("Failed to punch through NAT, playing this battle might not work for you or for other players.",
              boxes[0].message);
    EXPECT_EQ(long(wxICON_ERROR), boxes[0].style);

    // A late answer after the give-up sends nothing more.
    lobby.SendLine("UDPSOURCEPORT 5001");
    ASSERT_TRUE(WaitForCall("OnMyExternalUdpSourcePort(5001)"));
    server.SendCmd("SAY", "main marker");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("SAY main marker"));
    // One join each for battles 7 and 8. A third would mean that the held join was not forgotten
    // when it went out at the deadline.
    EXPECT_EQ(2u, lobby.CountLines([](const FakeLobbyLine& l) { return StartsWith(l, "JOINBATTLE"); }));
    EXPECT_EQ(1u, FakeUi::CallsTo("ShowCustomMessageBoxNoModal").size());
}

TEST_F(ServerOverSocket, KeepAliveWithoutNatMovesTheClockAndPingsNothing)
{
    ConnectAndWaitForLogin();
    // The battle is given NAT type 0 before the server reports the join, so the keep-alive finds a
    // current battle that needs no pinging.
    server._AddBattle(7).SetNatType(0);
    lobby.SendLine("JOINBATTLE 7 0");
    ASSERT_TRUE(WaitForCall("OnBattleInfoUpdated(7)"));

    LogCapture log;
    // A clock 100 seconds behind makes the keep-alive due. Its moving forward proves that the step
    // ran, so the missing ping is a decision and not a test that ended too soon.
    const int before = int(time(nullptr)) - 100;
    server.SetUdpClock(before);
    ASSERT_TRUE(PumpUntil([&] { return server.GetUdpClock() > before; }));
    EXPECT_FALSE(log.HasContaining("UdpPing"));
    EXPECT_EQ(0u, events->Count("OnMyInternalUdpSourcePort"));
}

// --- Registration: a blocking exchange without the event loop.

class Registration : public testing::Test
{
protected:
    // Each call uses a fresh server and a socket made for blocking use by its second argument, so
    // the answer is there when Register returns. The server drops its pointer before the socket is
    // destroyed.
    bool Register(wxString& reason)
    {
        NaxServer server;
        Socket sock(server, true);
        server.SetSocket(&sock);
        const bool result = server.Register("127.0.0.1", lobby.Port(), "bob", "secret", reason);
        server.SetSocket(nullptr);
        return result;
    }

    // The test framework builds the fixture anew for each test, so scripted replies do not carry
    // over from one to the next.
    FakeLobbyServer lobby;
};

TEST_F(Registration, Accepted)
{
    lobby.AddReply("REGISTER", {"REGISTRATIONACCEPTED"});
    wxString reason = "untouched";
    EXPECT_TRUE(Register(reason));
    // The reason is written on refusal or a broken exchange, not on success. The line sent carries
    // the hash, as LOGIN does, and not the password.
    EXPECT_EQ("untouched", reason);
    auto line = lobby.WaitForLineStartingWith("REGISTER ");
    ASSERT_TRUE(line);
    EXPECT_EQ("REGISTER bob " + std::string(kSecretHash), line->text);
}

TEST_F(Registration, DeniedWithItsReason)
{
    lobby.AddReply("REGISTER", {"REGISTRATIONDENIED Account name taken"});
    wxString reason;
    EXPECT_FALSE(Register(reason));
    EXPECT_EQ("Account name taken", reason);
}

// An answer that is neither acceptance nor denial counts as failure. Its text is not shown; a
// fixed reason takes its place.
TEST_F(Registration, UnknownAnswer)
{
    lobby.AddReply("REGISTER", {"SERVERMSG what?"});
    wxString reason;
    EXPECT_FALSE(Register(reason));
    EXPECT_EQ("Unknown answer from server", reason);
}

TEST_F(Registration, SilenceGivesConnectionTimedOut)
{
    // The server reads the request and closes without a word.
    lobby.SetResponder([this](const FakeLobbyLine& line) {
        // The 9 is the length of "REGISTER " with its blank. The empty list returned below means
        // that no line is sent, so the client's read ends with the closed connection, which gets
        // the same reason as a timeout.
        if (line.text.compare(0, 9, "REGISTER ") == 0)
            lobby.CloseClient();
        return std::vector<std::string>{};
    });
    wxString reason;
    EXPECT_FALSE(Register(reason));
    EXPECT_EQ("Connection timed out", reason);
}

// The greeting is checked before anything is sent, so neither name nor hash goes to a foreign
// service. The reason stays untouched here, unlike after a silent close.
TEST_F(Registration, NotALobbyServer)
{
    lobby.SetGreetingLine("SSH-2.0-OpenSSH");
    wxString reason = "untouched";
    EXPECT_FALSE(Register(reason));
    EXPECT_EQ("untouched", reason);
    EXPECT_EQ(0u, lobby.CountLines([](const FakeLobbyLine& l) { return StartsWith(l, "REGISTER"); }));
}

} // namespace
