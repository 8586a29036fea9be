// The fake lobby's own behaviour, seen through a real Socket: the network tests of the
// protocol client lean on it.
#include "net/socket.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "test_socketowner.h"

#include <gtest/gtest.h>

namespace {

class FakeLobbyTest : public testing::Test
{
protected:
    // Each test calls this itself instead of leaving it to SetUp(), because the greeting and the
    // scripted replies have to be in place before the client arrives.
    void Connect()
    {
        sock.Connect("127.0.0.1", lobby.Port());
        ASSERT_TRUE(PumpUntil([&] { return owner.connected == 1; }));
        ASSERT_TRUE(lobby.WaitForClient());
    }

    FakeLobbyServer lobby;
    RecordingOwner owner;
    Socket sock{owner};
};

TEST_F(FakeLobbyTest, GreetingIsConfigurable)
{
    FakeLobbyGreeting greeting;
    greeting.version = "0.36";
    greeting.engine = "0.82.5.1";
    greeting.udp_port = 8300;
    greeting.lan = 1;
    lobby.SetGreeting(greeting);
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("\n"); }));
    EXPECT_EQ("NaxServer 0.36 0.82.5.1 8300 1\n", owner.received);
}

TEST_F(FakeLobbyTest, RecordsLinesWithoutLineEndsInOrder)
{
    lobby.SetGreetingLine("");
    Connect();
    // The last line is sent in two parts and must be recorded once, when its newline comes. Both
    // kinds of line end are removed from the recorded lines, while ReceivedBytes() keeps them as
    // sent.
    sock.Send("LOGIN alice\r\nJOIN main\nSAY main half");
    sock.Send(" done\n");
    // SAY is the last line, so once it is there the two before it have been recorded as well.
    ASSERT_TRUE(lobby.WaitForLineStartingWith("SAY"));
    const std::vector<FakeLobbyLine> lines = lobby.Lines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("LOGIN alice", lines[0].text);
    EXPECT_EQ("JOIN main", lines[1].text);
    EXPECT_EQ("SAY main half done", lines[2].text);
    for (const FakeLobbyLine& line : lines)
        EXPECT_EQ(1, line.connection);
    EXPECT_LE(lines[0].arrived, lines[2].arrived);
    EXPECT_EQ("LOGIN alice\r\nJOIN main\nSAY main half done\n", lobby.ReceivedBytes());

    lobby.ClearReceived();
    EXPECT_TRUE(lobby.Lines().empty());
    EXPECT_EQ(0u, lobby.ReceivedByteCount());
}

TEST_F(FakeLobbyTest, AnswersPingsAndScriptedCommandsWithTheirPrefix)
{
    lobby.SetGreetingLine("");
    // The last argument makes the reply good for one use: bob's REGISTER is answered and carol's
    // is not.
    lobby.AddReply("REGISTER", {"REGISTRATIONACCEPTED"}, true);
    lobby.SetResponder([](const FakeLobbyLine& line) {
        // An empty list means no answer. The reply is given without a number, and the lobby puts
        // the #3 of the request in front.
        return line.text.find("JOIN ") != std::string::npos ? std::vector<std::string>{"JOIN main"}
                                                              : std::vector<std::string>{};
    });
    Connect();
    sock.Send("PING\n#7 PING\n#12 REGISTER bob x\nREGISTER carol y\n#3 JOIN main\n");
    // The JOIN was sent last, so its answer shows that the earlier lines have been dealt with and
    // that a missing answer is really missing.
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("JOIN main\n"); }));
    EXPECT_EQ("PONG\n#7 PONG\n#12 REGISTRATIONACCEPTED\n#3 JOIN main\n", owner.received);
}

TEST_F(FakeLobbyTest, PingsCanGoUnanswered)
{
    lobby.SetGreetingLine("");
    lobby.SetAnswerPing(false);
    lobby.AddReply("MARK", {"MARKED"});
    Connect();
    // MARK follows PING on the same connection, so a PONG would have to arrive before MARKED.
    sock.Send("PING\nMARK\n");
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("MARKED\n"); }));
    EXPECT_EQ("MARKED\n", owner.received);
}

TEST_F(FakeLobbyTest, PiecesArriveAsOneText)
{
    lobby.SetGreetingLine("");
    Connect();
    lobby.SendInPieces({"SAID main al", "ice hel", "lo\n"}, 30);
    // Only the last piece holds a newline, so waiting for it means waiting for all three.
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("\n"); }));
    EXPECT_EQ("SAID main alice hello\n", owner.received);
}

TEST_F(FakeLobbyTest, OutputQueuedBeforeConnectWaitsForTheClient)
{
    lobby.SetGreetingLine("WELCOME");
    // This is queued with no client present, and the greeting must still come first once one
    // connects.
    lobby.SendLine("MOTD hello");
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("MOTD hello\n"); }));
    EXPECT_EQ("WELCOME\nMOTD hello\n", owner.received);
}

TEST_F(FakeLobbyTest, ClosingTheClientAfterQueuedOutput)
{
    lobby.SetGreetingLine("");
    Connect();
    lobby.SendLine("DENIED bye");
    // The close must not overtake the line queued before it, or the owner would be disconnected
    // without having read it.
    lobby.CloseClient();
    ASSERT_TRUE(PumpUntil([&] { return owner.disconnected == 1; }));
    EXPECT_EQ("DENIED bye\n", owner.received);
    EXPECT_TRUE(lobby.WaitForNoClient());
    EXPECT_EQ(1, lobby.ClosedCount());

    // It keeps listening for the next client.
    sock.Connect("127.0.0.1", lobby.Port());
    ASSERT_TRUE(lobby.WaitForConnectionCount(2));
}

TEST_F(FakeLobbyTest, StopEndsTheConnection)
{
    Connect();
    // Stopping ends both the listening and the open connection, which the owner sees as an
    // ordinary disconnection.
    lobby.Stop();
    EXPECT_FALSE(lobby.IsListening());
    ASSERT_TRUE(PumpUntil([&] { return owner.disconnected == 1; }));
}

} // namespace
