#ifndef VX_TESTS_SUPPORT_FAKELOBBY_FAKELOBBYSERVER_H
#define VX_TESTS_SUPPORT_FAKELOBBY_FAKELOBBYSERVER_H

// A lobby server stand-in for tests. It listens on 127.0.0.1 on a port the system picks
// (read it with Port()), serves one client connection at a time on its own thread,
// greets each client, records every line it receives with its arrival time, answers
// "PING" with "PONG" and sends whatever the test scripts. It stops when destroyed.
//
// Every member is safe to call from any thread. The Wait* helpers run the toolkit event
// loop of the calling thread (PumpUntil) while they wait, so the client under test keeps
// receiving its socket events; call them from the main thread.
//
// Typical use:
//   FakeLobbyServer lobby;                      // listening at once
//   socket.Connect("127.0.0.1", lobby.Port());
//   ASSERT_TRUE(lobby.WaitForClient());
//   auto login = lobby.WaitForLineStartingWith("LOGIN ");
//   ASSERT_TRUE(login);
//   lobby.SendLine("ACCEPTED alice");

#include "support/eventloop.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One line received from the client.
struct FakeLobbyLine
{
    std::string text;  // UTF-8 bytes without the line end ("\n" and a "\r" before it)
    std::chrono::steady_clock::time_point arrived;
    int connection = 0;  // 1 for the first client accepted, 2 for the next, ...
};

// The greeting sent on connect: "NaxServer <version> <engine> <udp port> <lan flag>".
struct FakeLobbyGreeting
{
    std::string version = "0.37";
    std::string engine = "0.82.7";
    int udp_port = 8201;
    int lan = 0;

    std::string Line() const;
};

class FakeLobbyServer
{
public:
    // Answers for one received line, run on the server thread. The returned lines are sent
    // (a "\n" is added to each), with the received line's reply prefix (see AddReply).
    // Answers of every kind queue behind output still pending, so they never cut a line
    // sent in pieces, and they are dropped when their connection ends before they go out.
    using Responder = std::function<std::vector<std::string>(const FakeLobbyLine& line)>;
    using LinePredicate = std::function<bool(const FakeLobbyLine& line)>;

    // Starts listening and serving at once; IsListening() tells whether that worked.
    explicit FakeLobbyServer(const FakeLobbyGreeting& greeting = FakeLobbyGreeting());
    // The same on a fixed loopback address and port (a server a client finds by a well-known
    // port: each test takes a loopback address of its own, such as 127.x.y.1, so that
    // programs running at once do not meet).
    FakeLobbyServer(const FakeLobbyGreeting& greeting, const std::string& address, unsigned short port);
    ~FakeLobbyServer();  // Stop()

    FakeLobbyServer(const FakeLobbyServer&) = delete;
    FakeLobbyServer& operator=(const FakeLobbyServer&) = delete;

    bool IsListening() const;
    unsigned short Port() const;
    // Closes the client connection and the listening socket and ends the server thread.
    void Stop();

    // --- Behaviour; takes effect for the next connection or the next received line.

    void SetGreeting(const FakeLobbyGreeting& greeting);
    // The greeting sent verbatim (a "\n" is added); empty text sends no greeting at all.
    void SetGreetingLine(const std::string& line);
    // Whether a received "PING" is answered with "PONG" (default: yes).
    void SetAnswerPing(bool answer);
    // Every received line whose command word is `command` (case-sensitive) is answered
    // with `lines`; with `once` only the first such line. The command word is the first
    // word after an optional reply prefix "#<digits> "; a prefixed line gets its replies
    // with the same prefix ("#12 PING" is answered "#12 PONG").
    void AddReply(const std::string& command, std::vector<std::string> lines, bool once = false);
    // Runs after the AddReply rules for every received line (replaces an earlier one).
    void SetResponder(Responder responder);
    // One more responder, run after that one and those added before; it stays.
    void AddResponder(Responder responder);
    // Told of every line queued for the client (a write of several lines comes at once),
    // on the thread that queues it.
    using SentObserver = std::function<void(const std::string& text)>;
    void AddSentObserver(SentObserver observer);

    // --- Sending to the client. Output is queued and written in order by the server
    // thread; output queued while no client is connected waits for the next one.

    void SendLine(const std::string& line);                 // line + "\n"
    void SendReply(int reply_id, const std::string& line);  // "#<id> " + line + "\n"
    void SendRaw(const std::string& bytes);                 // the bytes as they are, one write
    // Each piece in a write of its own, with a pause of gap_ms before every piece after the
    // first, so the client sees the text split across several reads.
    void SendInPieces(const std::vector<std::string>& pieces, int gap_ms = 50);
    // Closes the current client connection after the output queued before it is written.
    // Does nothing when no client is connected.
    void CloseClient();

    // --- Observation.

    bool HasClient() const;
    int ConnectionCount() const;   // clients accepted so far
    int ClosedCount() const;       // client connections ended so far (by either side)
    // Clients whose greeting is written (counted also when no greeting is set); once
    // counted, the greeting waits in the client's socket.
    int GreetedCount() const;
    std::vector<FakeLobbyLine> Lines() const;
    std::vector<std::string> LineTexts() const;
    // Lines matching the predicate, in arrival order.
    std::vector<FakeLobbyLine> LinesMatching(const LinePredicate& predicate) const;
    std::size_t CountLines(const LinePredicate& predicate) const;
    // Every byte received, from all connections, as it came.
    std::string ReceivedBytes() const;
    std::size_t ReceivedByteCount() const;
    // Forgets the recorded lines and bytes (counters of connections stay).
    void ClearReceived();

    // --- Waiting while the event loop runs. Each returns as soon as the condition holds.

    bool WaitForClient(int timeout_ms = 5000) const
    {
        return PumpUntil([this] { return HasClient(); }, timeout_ms);
    }
    // Until the number of accepted clients reaches `count`.
    bool WaitForConnectionCount(int count, int timeout_ms = 5000) const
    {
        return PumpUntil([this, count] { return ConnectionCount() >= count; }, timeout_ms);
    }
    // Until no client is connected (the client closed, or CloseClient was done).
    bool WaitForNoClient(int timeout_ms = 5000) const
    {
        return PumpUntil([this] { return !HasClient(); }, timeout_ms);
    }
    // The first recorded line matching the predicate (also one that came before the call).
    std::optional<FakeLobbyLine> WaitForLine(const LinePredicate& predicate, int timeout_ms = 5000) const
    {
        std::optional<FakeLobbyLine> found;
        PumpUntil(
            [&] {
                std::vector<FakeLobbyLine> matches = LinesMatching(predicate);
                if (!matches.empty())
                    found = matches.front();
                return found.has_value();
            },
            timeout_ms);
        return found;
    }
    std::optional<FakeLobbyLine> WaitForLineStartingWith(const std::string& prefix, int timeout_ms = 5000) const
    {
        return WaitForLine([&prefix](const FakeLobbyLine& l) { return l.text.compare(0, prefix.size(), prefix) == 0; },
                           timeout_ms);
    }
    // Until at least `count` lines match the predicate.
    bool WaitForLineCount(const LinePredicate& predicate, std::size_t count, int timeout_ms = 5000) const
    {
        return PumpUntil([&] { return CountLines(predicate) >= count; }, timeout_ms);
    }
    // Until at least `count` bytes were received (since the last ClearReceived).
    bool WaitForBytes(std::size_t count, int timeout_ms = 5000) const
    {
        return PumpUntil([this, count] { return ReceivedByteCount() >= count; }, timeout_ms);
    }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

#endif
