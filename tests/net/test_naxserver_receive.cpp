// The receive path from the socket's bytes to the dispatcher: whatever the size of the reads,
// the same lines, in the same order, each once.
#include "test_naxserver_support.h"

#include "support/memorysocket/memorysocket.h"

#include <string>
#include <vector>

namespace {

// The protocol client with its socket fed from memory and its events recorded.
class MemoryFed : public testing::Test
{
protected:
    void SetUp() override
    {
        events = new RecordingEvents(server, false);
        server.SetServerEvents(events);
        server.SetSocket(&sock);
    }
    void TearDown() override { server.SetSocket(nullptr); }

    TestNaxServer server;
    MemorySocket sock{server};
    RecordingEvents* events = nullptr;
};

TEST_F(MemoryFed, EveryReadSizeGivesTheSameLines)
{
    // Line ends of both kinds, a lone carriage return, an empty line, characters of two,
    // three and four bytes, a code and a reply id; the last line has no end yet.
    const std::string bytes = "SERVERMSG one\r\n"
                              "SERVERMSG lone\rcr\n"
                              "\n"
                              "SERVERMSG gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80\r\n"
                              "8 coded\n"
                              "#12 SERVERMSG with id\r\r\n"
                              "SERVERMSG tail";
    const std::vector<wxString> expected = {
        "OnServerMessage(one)",
        "OnServerMessage(lone\rcr)",
        "OnServerMessage(" + wxString::FromUTF8("gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80") + ")",
        "OnServerMessage(coded)",
        "OnServerMessage(with id\r)",
    };
    for (std::size_t read = 0; read <= bytes.size(); read += read < 24 ? 1 : 17) {
        SCOPED_TRACE("reads of " + std::to_string(read) + " bytes");
        TestNaxServer fresh;
        RecordingEvents* rec = new RecordingEvents(fresh, false);
        fresh.SetServerEvents(rec);
        MemorySocket input(fresh);
        fresh.SetSocket(&input);
        input.Feed(bytes, read);
        input.DeliverAll();
        EXPECT_EQ(expected, rec->calls);
        // The unterminated line waits for its end.
        input.Feed("\n");
        input.DeliverAll();
        ASSERT_EQ(expected.size() + 1, rec->calls.size());
        EXPECT_EQ("OnServerMessage(tail)", rec->calls.back());
        fresh.SetSocket(nullptr);
    }
}

TEST_F(MemoryFed, OneLongLineInManySmallReads)
{
    std::string line = "CLIENTS main";
    std::vector<wxString> expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string nick = "user" + std::to_string(i);
        line += " " + nick;
        expected.push_back("OnChannelJoin(main|" + wxString(nick) + ")");
    }
    sock.Feed(line + "\r\n", 7);
    sock.DeliverAll();
    EXPECT_EQ(expected, events->calls);
}

// A handler that runs an event loop (a modal box) lets the socket's next input in while its
// own line is being handled: the lines still come in the order the server sent them.
class NestedReceive : public RecordingEvents
{
public:
    NestedReceive(Server& serv, MemorySocket& sock) : RecordingEvents(serv, false), m_sock(sock) {}

    void OnServerMessageBox(const wxString& msg) override
    {
        RecordingEvents::OnServerMessageBox(msg);
        if (msg != "nest")
            return;
        m_sock.Feed("SERVERMSG nested one\nSERVERMSG nested ", 5);
        m_sock.DeliverAll();
    }

private:
    MemorySocket& m_sock;
};

TEST_F(MemoryFed, ANestedReceiveKeepsTheOrderOfTheLines)
{
    NestedReceive* nested = new NestedReceive(server, sock);
    server.SetServerEvents(nested);
    sock.Feed("SERVERMSG first\nSERVERMSGBOX nest\nSERVERMSG after\n");
    sock.Deliver();
    sock.Feed("two\nSERVERMSG last\n");
    sock.DeliverAll();
    EXPECT_EQ((std::vector<wxString>{"OnServerMessage(first)", "OnServerMessageBox(nest)", "OnServerMessage(after)",
                                     "OnServerMessage(nested one)", "OnServerMessage(nested two)",
                                     "OnServerMessage(last)"}),
              nested->calls);
}

} // namespace
