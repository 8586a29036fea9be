/*
 * Drives a Socket through real loopback connections to a fake lobby, and feeds hand-made events to
 * SocketEvents. Events reach the RecordingOwner when PumpUntil or PumpFor runs the event loop, and
 * the owner counts them and collects the received text. The fake lobby accepts and greets without
 * that loop, so its side is awaited separately with its own Wait methods. A test on a non-blocking
 * socket therefore pumps until the owner has heard of the connection before relying on it. What
 * was sent is judged by the bytes and lines the lobby recorded.
 */
#include "net/socket.h"
#include "net/socketevents.h"
#include "support/eventloop.h"
#include "support/logcapture.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "test_socketowner.h"

#include <gtest/gtest.h>

#include <wx/socket.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

const char* const LOOPBACK = "127.0.0.1";

// The whole line must match, so a ping with a number in front would not count.
bool IsPing(const FakeLobbyLine& line)
{
    return line.text == "PING";
}

// A connected no-wait socket to a fresh fake lobby that sends no greeting.
class ConnectedSocket : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lobby.IsListening());
        // The greeting has to be emptied before connecting, or its text would end up in
        // owner.received and spoil the exact comparisons in the tests.
        lobby.SetGreetingLine("");
        sock.Connect(LOOPBACK, lobby.Port());
        ASSERT_TRUE(PumpUntil([&] { return owner.connected == 1; }));
        // The two ends learn of the connection separately. The owner's event alone does not show
        // that the lobby already has its client.
        ASSERT_TRUE(lobby.WaitForClient());
    }

    FakeLobbyServer lobby;
    RecordingOwner owner;
    // The socket is declared last and so destroyed first: its destructor disconnects and calls the
    // owner, which must still exist then.
    Socket sock{owner};
};

TEST(SocketTest, ConnectionEventsReachTheOwner)
{
    FakeLobbyServer lobby;
    RecordingOwner owner;
    Socket sock(owner);
    EXPECT_EQ(Socket::STATE_CLOSED, sock.State());
    EXPECT_EQ("", sock.GetLocalAddress());

    sock.Connect(LOOPBACK, lobby.Port());
    // The attempt may be pending or already complete at this point, so only the closed state can
    // be ruled out.
    EXPECT_NE(Socket::STATE_CLOSED, sock.State());
    ASSERT_TRUE(PumpUntil([&] { return owner.connected == 1; }));
    EXPECT_EQ(&sock, owner.last_socket);
    EXPECT_EQ(Socket::STATE_CONNECTED, sock.State());
    EXPECT_EQ("127.0.0.1", sock.GetLocalAddress());

    // The greeting comes through the input event.
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("\n"); }));
    EXPECT_EQ("NaxServer 0.37 0.82.7 8201 0\n", owner.received);

    // Here the far end closes. The owner hears of it through an event, so the loop has to run,
    // unlike after a call to Disconnect().
    lobby.CloseClient();
    ASSERT_TRUE(PumpUntil([&] { return owner.disconnected == 1; }));
    EXPECT_EQ(Socket::STATE_CLOSED, sock.State());
    EXPECT_EQ(1, owner.connected);
}

TEST(SocketTest, DisconnectNotifiesTheOwnerAndClosesTheConnection)
{
    FakeLobbyServer lobby;
    RecordingOwner owner;
    Socket sock(owner);
    sock.Connect(LOOPBACK, lobby.Port());
    ASSERT_TRUE(PumpUntil([&] { return owner.connected == 1; }));
    ASSERT_TRUE(lobby.WaitForClient());

    sock.Disconnect();
    // No pumping comes before this check: Disconnect() calls the owner directly, before it
    // returns.
    EXPECT_EQ(1, owner.disconnected);
    EXPECT_EQ(Socket::STATE_CLOSED, sock.State());
    EXPECT_TRUE(lobby.WaitForNoClient());
    EXPECT_EQ("", sock.GetLocalAddress());
}

TEST(SocketTest, DisconnectWithoutConnectionStillNotifiesOnce)
{
    RecordingOwner owner;
    {
        Socket sock(owner);
        sock.Disconnect();
        EXPECT_EQ(1, owner.disconnected);
        EXPECT_EQ(Socket::STATE_CLOSED, sock.State());
    }
    // The destructor disconnects too.
    EXPECT_EQ(2, owner.disconnected);
}

TEST(SocketTest, ReconnectingReplacesTheConnection)
{
    FakeLobbyServer lobby;
    RecordingOwner owner;
    Socket sock(owner);
    sock.Connect(LOOPBACK, lobby.Port());
    ASSERT_TRUE(PumpUntil([&] { return owner.connected == 1; }));
    sock.Connect(LOOPBACK, lobby.Port());
    ASSERT_TRUE(PumpUntil([&] { return owner.connected == 2; }));
    ASSERT_TRUE(lobby.WaitForConnectionCount(2));

    sock.Send("SAY main hello\n");
    auto line = lobby.WaitForLineStartingWith("SAY");
    ASSERT_TRUE(line);
    // The lobby numbers its connections from 1, so 2 shows that the text went over the new
    // connection and not the replaced one.
    EXPECT_EQ(2, line->connection);
}

TEST(SocketTest, FailedAttemptKeepsReportingConnecting)
{
    unsigned short port;
    {
        // This lobby exists only to obtain a port number. It is destroyed at the end of the block,
        // so nothing listens there and the attempt below fails.
        FakeLobbyServer closed;
        port = closed.Port();
    }
    RecordingOwner owner;
    Socket sock(owner);
    sock.Connect(LOOPBACK, port);
    ASSERT_TRUE(PumpUntil([&] { return owner.disconnected == 1; }));
    EXPECT_EQ(0, owner.connected);
    // A failed attempt reaches the owner as a disconnection without a connection before it, yet
    // the state does not fall back to closed. It takes an explicit Disconnect() to get there.
    EXPECT_EQ(Socket::STATE_CONNECTING, sock.State());
    EXPECT_EQ("", sock.GetLocalAddress());

    sock.Disconnect();
    EXPECT_EQ(Socket::STATE_CLOSED, sock.State());
}

TEST(SocketTest, TextSentBeforeTheConnectionIsUpStaysPending)
{
    FakeLobbyServer lobby;
    lobby.SetGreetingLine("");
    RecordingOwner owner;
    Socket sock(owner);
    sock.Connect(LOOPBACK, lobby.Port());
    // Whether this write fails (still connecting) or goes out, nothing of it is lost:
    // without a rate limit the next send carries what is left.
    sock.Send("EARLY\n");
    ASSERT_TRUE(PumpUntil([&] { return owner.connected == 1; }));
    EXPECT_TRUE(sock.Send("LATER\n"));
    ASSERT_TRUE(lobby.WaitForLineStartingWith("LATER"));
    // All received bytes are compared, so EARLY being lost, sent twice or sent after LATER would
    // show.
    EXPECT_EQ("EARLY\nLATER\n", lobby.ReceivedBytes());
}

TEST(SocketTest, WithoutClientSendFailsAndReceiveIsEmpty)
{
    LogCapture log;
    RecordingOwner owner;
    Socket sock(owner);
    // Without a connection attempt there is nothing to write to: the call returns false and logs
    // an error instead of throwing.
    EXPECT_FALSE(sock.Send("PING\n"));
    EXPECT_EQ("", sock.Receive());
    EXPECT_TRUE(log.Has("Socket NULL", wxLOG_Error));
}

TEST_F(ConnectedSocket, SendsTextAsUtf8)
{
    // The literal is split after \x9F because a hexadecimal escape takes in every hex digit that
    // follows, and the letter e is one.
    EXPECT_TRUE(sock.Send(wxString::FromUTF8("SAY main gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\n")));
    auto line = lobby.WaitForLineStartingWith("SAY");
    ASSERT_TRUE(line);
    EXPECT_EQ("SAY main gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", line->text);
}

TEST_F(ConnectedSocket, ReceivesScriptedLines)
{
    lobby.SendLine("ACCEPTED alice");
    lobby.SendReply(12, "PONG");
    ASSERT_TRUE(PumpUntil([&] { return owner.received == "ACCEPTED alice\n#12 PONG\n"; }));
    EXPECT_EQ(&sock, owner.last_socket);
}

TEST_F(ConnectedSocket, ReadsEverythingWaitingAroundTheChunkSize)
{
    // One input event drains the socket, also when the data fills whole read chunks.
    for (std::size_t size : {1336u, 1337u, 1338u, 2674u, 5000u}) {
        owner.received.clear();
        // The newline counts towards the size. The sizes lie just below, at and above one chunk of
        // 1337 bytes, at exactly two chunks (2674), and at three chunks with 989 bytes over
        // (5000).
        const std::string data = std::string(size - 1, 'x') + "\n";
        lobby.SendRaw(data);
        ASSERT_TRUE(PumpUntil([&] { return owner.received.length() >= data.size(); })) << size;
        EXPECT_EQ(wxString(data), owner.received) << size;
    }
}

TEST_F(ConnectedSocket, RateLimitHoldsBytesBeyondTheBudgetUntilRefilled)
{
    sock.SetSendRateLimit(800);
    const std::string data = std::string(1999, 'a') + "\n";
    // The budget starts with one second's worth, so 800 of the 2000 bytes leave at once and 1200
    // wait. The result is still true: it means accepted, not fully written.
    EXPECT_TRUE(sock.Send(data));

    ASSERT_TRUE(lobby.WaitForBytes(800));
    // Time passing does not refill the budget, only OnTimer() does, so the count must stand still
    // however long the loop runs.
    PumpFor(200);
    EXPECT_EQ(800u, lobby.ReceivedByteCount());

    // 100 ms at 800 bytes per second frees 80 bytes.
    sock.OnTimer(100);
    ASSERT_TRUE(lobby.WaitForBytes(880));
    PumpFor(100);
    EXPECT_EQ(880u, lobby.ReceivedByteCount());

    // Later text queues behind what is pending.
    EXPECT_TRUE(sock.Send("SAY main later\n"));
    PumpFor(100);
    EXPECT_EQ(880u, lobby.ReceivedByteCount());

    // After 880 bytes 1120 are left, and the later text adds 15 to make 1135. The first full
    // second sends 800 of them, reaching 1680, and the next has room for the remaining 335.
    sock.OnTimer(1000);
    ASSERT_TRUE(lobby.WaitForBytes(1680));
    sock.OnTimer(1000);
    ASSERT_TRUE(lobby.WaitForBytes(data.size() + 15));
    EXPECT_EQ(data + "SAY main later\n", lobby.ReceivedBytes());
}

TEST_F(ConnectedSocket, WithoutRateLimitEverythingGoesAtOnce)
{
    const std::string data = std::string(4999, 'b') + "\n";
    EXPECT_TRUE(sock.Send(data));
    ASSERT_TRUE(lobby.WaitForBytes(data.size()));
    EXPECT_EQ(data, lobby.ReceivedBytes());
}

TEST_F(ConnectedSocket, PingThreadSendsTheTextRepeatedly)
{
    EXPECT_FALSE(sock.PingEnabled());
    sock.SetPingInfo("PING\n", 20);
    EXPECT_TRUE(sock.PingEnabled());
    ASSERT_TRUE(lobby.WaitForLineCount(IsPing, 3));
    // The fake answers every ping.
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("PONG\n"); }));

    // A second start keeps the running thread and its interval.
    sock.SetPingInfo("PING\n", 3600000);
    const std::size_t before = lobby.CountLines(IsPing);
    // Three more pings arrive within the wait only if the old interval of 20 still holds. With the
    // new one the wait would run out.
    EXPECT_TRUE(lobby.WaitForLineCount(IsPing, before + 3));

    // An empty text stops the thread. The marker sent afterwards gives a fixed point from which
    // the ping count may no longer grow.
    sock.SetPingInfo("");
    EXPECT_FALSE(sock.PingEnabled());
    // Everything the thread sent is in front of the marker.
    sock.Send("MARK\n");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("MARK"));
    const std::size_t stopped = lobby.CountLines(IsPing);
    // This spans more than seven intervals of 20, so a thread still running would be noticed.
    PumpFor(150);
    EXPECT_EQ(stopped, lobby.CountLines(IsPing));
    // Pings and the marker are sent from different threads. Each recorded line must be one or the
    // other, never a mixture of both.
    for (const std::string& text : lobby.LineTexts())
        EXPECT_TRUE(text == "PING" || text == "MARK") << text;
}

TEST_F(ConnectedSocket, PingThreadStopsOnDisconnect)
{
    sock.SetPingInfo("PING\n", 20);
    ASSERT_TRUE(lobby.WaitForLineCount(IsPing, 1));
    sock.Disconnect();
    EXPECT_FALSE(sock.PingEnabled());
    EXPECT_EQ(0u, sock.GetPingInterval());
}

TEST_F(ConnectedSocket, PingThreadStopsOnConnect)
{
    sock.SetPingInfo("PING\n", 20);
    ASSERT_TRUE(lobby.WaitForLineCount(IsPing, 1));
    sock.Connect(LOOPBACK, lobby.Port());
    // This is checked before the new connection is up: the thread ends in Connect() itself and has
    // to be started again for the new connection.
    EXPECT_FALSE(sock.PingEnabled());
    ASSERT_TRUE(PumpUntil([&] { return owner.connected == 2; }));
}

TEST(SocketEventsTest, EventKindsBecomeOwnerCalls)
{
    // One event and what it should cause: the number of calls of each kind to the owner, and a
    // piece of the log text, or null where no log text is checked.
    struct Case
    {
        wxSocketNotify kind;
        bool with_socket;
        int connected, disconnected, data;
        const char* logged;
    };
    // The socket in these rows was never connected, so input counts as data alone. On a socket
    // that is still connecting, input would report the connection first.
    const Case cases[] = {
        {wxSOCKET_INPUT, true, 0, 0, 1, nullptr},
        {wxSOCKET_LOST, true, 0, 1, 0, nullptr},
        {wxSOCKET_CONNECTION, true, 1, 0, 0, nullptr},
        {wxSOCKET_OUTPUT, true, 0, 0, 0, "Unknown socket event."},
        {wxSOCKET_INPUT, false, 0, 0, 0, "sock = 0"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        RecordingOwner owner;
        Socket sock(owner);
        SocketEvents events(owner);
        wxSocketEvent event(SocketEvents::SOCKET_ID);
        event.m_event = c.kind;
        // The event carries its Socket as client data. Without it the handler cannot tell which
        // socket is meant, so it logs an error and leaves the owner alone.
        event.m_clientData = c.with_socket ? &sock : nullptr;
        // An event with a known identifier counts as handled even when it ends in a logged error.
        EXPECT_TRUE(events.ProcessEvent(event));
        EXPECT_EQ(c.connected, owner.connected) << c.kind;
        EXPECT_EQ(c.disconnected, owner.disconnected) << c.kind;
        EXPECT_EQ(c.data, owner.data_events) << c.kind;
        if (c.with_socket && c.logged == nullptr) {
            EXPECT_EQ(&sock, owner.last_socket);
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.HasContaining(c.logged)) << c.logged;
            EXPECT_TRUE(log.HasContaining("logic error ( src/net/socketevents.cpp:")) << c.logged;
        }
    }
}

// An event loop may report input before, or instead of, the completed connection: input
// on a socket still connecting completes it, the owner hears of the connection first and
// once, and the input is read although the toolkit has not seen the connection yet.
TEST(SocketEventsTest, InputWhileConnectingCompletesTheConnection)
{
    FakeLobbyServer lobby;
    RecordingOwner owner;
    Socket sock(owner);
    sock.Connect("127.0.0.1", lobby.Port());
    // The greeting must have been sent while the socket still believes it is connecting. Pumping
    // here could deliver the connection event and lose that situation, so the loop only yields,
    // and the deadline keeps a failure from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (lobby.GreetedCount() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield(); // the event loop does not run meanwhile
    ASSERT_EQ(1, lobby.GreetedCount());
    ASSERT_EQ(Socket::STATE_CONNECTING, sock.State());

    SocketEvents events(owner);
    wxSocketEvent input(SocketEvents::SOCKET_ID);
    input.m_event = wxSOCKET_INPUT;
    input.m_clientData = &sock;
    // One call has to do everything: complete the connection, tell the owner and read the
    // greeting. Nothing is pumped before the checks that follow.
    EXPECT_TRUE(events.ProcessEvent(input));
    EXPECT_EQ(1, owner.connected);
    EXPECT_EQ(Socket::STATE_CONNECTED, sock.State());
    EXPECT_EQ("NaxServer 0.37 0.82.7 8201 0\n", owner.received);
    EXPECT_EQ("127.0.0.1", sock.GetLocalAddress());

    // The toolkit's own events follow: no second connection, and later input still arrives.
    lobby.SendLine("SERVERMSG more");
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("more"); }));
    EXPECT_EQ(1, owner.connected);
    EXPECT_EQ(Socket::STATE_CONNECTED, sock.State());
    sock.Send("PING\n");
    EXPECT_TRUE(lobby.WaitForLineStartingWith("PING"));
}

TEST(SocketEventsTest, OtherIdentifiersAreNotHandled)
{
    RecordingOwner owner;
    Socket sock(owner);
    SocketEvents events(owner);
    // Handlers are bound to one identifier, so the next number finds none: the event stays
    // unprocessed although its kind and socket are valid.
    wxSocketEvent event(SocketEvents::SOCKET_ID + 1);
    event.m_event = wxSOCKET_CONNECTION;
    event.m_clientData = &sock;
    EXPECT_FALSE(events.ProcessEvent(event));
    EXPECT_EQ(0, owner.connected);
}

TEST(SocketTest, StaleOutputDoesNotReachTheNextConnection)
{
    FakeLobbyServer lobby;
    lobby.SetGreetingLine("");
    RecordingOwner owner;
    Socket sock(owner);
    // A budget of 10 lets just "SAY main t" out, so the rest of the line is still pending when the
    // socket connects again.
    sock.SetSendRateLimit(10);
    sock.Connect(LOOPBACK, lobby.Port());
    ASSERT_TRUE(PumpUntil([&] { return owner.connected == 1; }));
    sock.Send("SAY main this line is longer than the budget\n");
    ASSERT_TRUE(lobby.WaitForBytes(10));

    sock.Connect(LOOPBACK, lobby.Port());
    ASSERT_TRUE(PumpUntil([&] { return owner.connected == 2; }));
    ASSERT_TRUE(lobby.WaitForConnectionCount(2));
    // The ten bytes of the first connection are dropped here. This has to wait for the second
    // connection, so that what is recorded afterwards belongs to that one.
    lobby.ClearReceived();
    sock.Send("EXIT\n");
    // The budget may still be used up, so a second's worth is added: 10 bytes, enough for the 5 of
    // EXIT. A leftover from the old line would have gone out first.
    sock.OnTimer(1000);
    ASSERT_TRUE(lobby.WaitForLineStartingWith("EXIT"));
    EXPECT_EQ("EXIT\n", lobby.ReceivedBytes());
}

TEST(SocketTest, BlockingSocketWaitsAndDeliversNoEvents)
{
    FakeLobbyServer lobby;
    lobby.AddReply("REGISTER", {"REGISTRATIONACCEPTED"});
    RecordingOwner owner;
    Socket sock(owner, true);
    sock.Connect(LOOPBACK, lobby.Port());
    // No event loop has run: in blocking mode Connect() returns with the connection made.
    EXPECT_EQ(Socket::STATE_CONNECTED, sock.State());

    wxString greeting;
    // A receive returns what has arrived, which may be part of the line, so the parts are joined
    // up to the newline. An empty part ends the test instead of looping forever.
    while (!greeting.Contains("\n")) {
        const wxString part = sock.Receive();
        ASSERT_FALSE(part.empty());
        greeting += part;
    }
    EXPECT_EQ("NaxServer 0.37 0.82.7 8201 0\n", greeting);

    EXPECT_TRUE(sock.Send("REGISTER bob hash\n"));
    EXPECT_EQ("REGISTRATIONACCEPTED\n", sock.Receive());
    // The loop runs once more so that an event wrongly queued by the blocking socket would reach
    // the owner before the counts are checked.
    PumpFor(50);
    EXPECT_EQ(0, owner.connected);
    EXPECT_EQ(0, owner.data_events);
}

} // namespace
