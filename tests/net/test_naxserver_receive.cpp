// The receive path from the socket's bytes to the dispatcher: whatever the size of the reads,
// the same lines, in the same order, each once.
#include "test_naxserver_support.h"

#include "support/memorysocket/memorysocket.h"

#include <wx/debug.h>

#include <ios>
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

// Lines far longer than the buffer keeps between reads, among short ones, at every kind of
// read, and a nested receive right after one: the same lines in the same order.
TEST_F(MemoryFed, LongLinesAmongShortOnesAndANestedReceive)
{
    const auto members = [](const std::string& channel, int count, std::string& line, std::vector<wxString>& calls) {
        line = "CLIENTS " + channel;
        for (int i = 0; i < count; ++i) {
            const std::string nick = "member" + std::to_string(i);
            line += " " + nick;
            calls.push_back("OnChannelJoin(" + wxString(channel) + "|" + wxString(nick) + ")");
        }
    };
    std::vector<wxString> expected = {"OnServerMessage(before)"};
    std::string first;
    members("main", 6000, first, expected);
    expected.push_back("OnServerMessageBox(nest)");
    expected.push_back("OnServerMessage(after)");
    std::string second;
    members("side", 5000, second, expected);
    expected.push_back("OnServerMessage(nested one)");
    expected.push_back("OnServerMessage(nested two)");
    expected.push_back("OnServerMessage(last)");
    const std::string bytes = "SERVERMSG before\n" + first + "\r\nSERVERMSGBOX nest\nSERVERMSG after\n" + second + "\n";
    for (const std::size_t read : {std::size_t{0}, std::size_t{1337}, std::size_t{65536}, bytes.size() - 1}) {
        SCOPED_TRACE("reads of " + std::to_string(read) + " bytes");
        TestNaxServer fresh;
        MemorySocket input(fresh);
        NestedReceive* nested = new NestedReceive(fresh, input);
        fresh.SetServerEvents(nested);
        fresh.SetSocket(&input);
        input.Feed(bytes, read);
        input.DeliverAll();
        input.Feed("two\nSERVERMSG last\n");
        input.DeliverAll();
        EXPECT_EQ(expected, nested->calls);
        fresh.SetSocket(nullptr);
    }
}

// A handler whose event loop receives lines one of which runs an event loop again: two
// levels of nested receives, each starting within a line of the one around it.
class TwiceNestedReceive : public RecordingEvents
{
public:
    TwiceNestedReceive(Server& serv, MemorySocket& sock, std::size_t read)
        : RecordingEvents(serv, false), m_sock(sock), m_read(read)
    {
    }

    void OnServerMessageBox(const wxString& msg) override
    {
        RecordingEvents::OnServerMessageBox(msg);
        if (msg == "outer")
            m_sock.Feed("SERVERMSG d\nSERVERMSGBOX inner\nSERVERMSG e\n", m_read);
        else if (msg == "inner")
            m_sock.Feed("SERVERMSG f\nSERVERMSG g", m_read);
        else
            return;
        m_sock.DeliverAll();
    }

private:
    MemorySocket& m_sock;
    std::size_t m_read;
};

TEST_F(MemoryFed, NestedReceivesWithinNestedReceivesKeepTheOrderOfTheLines)
{
    const std::vector<wxString> expected = {"OnServerMessage(a)", "OnServerMessageBox(outer)", "OnServerMessage(b)",
                                            "OnServerMessage(c)", "OnServerMessage(d)", "OnServerMessageBox(inner)",
                                            "OnServerMessage(e)", "OnServerMessage(f)", "OnServerMessage(g h)",
                                            "OnServerMessage(i)"};
    for (const std::size_t read : {0, 1, 2, 3, 5, 7, 11, 12, 13, 20, 31, 64}) {
        SCOPED_TRACE("reads of " + std::to_string(read) + " bytes");
        TestNaxServer fresh;
        MemorySocket input(fresh);
        TwiceNestedReceive* nested = new TwiceNestedReceive(fresh, input, read);
        fresh.SetServerEvents(nested);
        fresh.SetSocket(&input);
        input.Feed("SERVERMSG a\nSERVERMSGBOX outer\r\nSERVERMSG b\nSERVERMSG c\n", read);
        input.DeliverAll();
        input.Feed(" h\nSERVERMSG i\n", read);
        input.DeliverAll();
        EXPECT_EQ(expected, nested->calls);
        fresh.SetSocket(nullptr);
    }
}

// A hostile server's bytes: no character beyond U+10FFFF and no lone surrogate reaches the
// events, whatever decoder took them, in one read or split.
TEST_F(MemoryFed, ReceivedTextHoldsOnlyUnicodeScalarValues)
{
    const char* const sequences[] = {
        "\xF4\xBC\xB3\xB6",      // beyond U+10FFFF
        "\xF7\xBF\xBF\xBF",      // the largest four-byte form
        "\xF4\x90\x80\x80",      // U+110000
        "\xED\xA0\x80",          // a high surrogate
        "\xED\xBF\xBF",          // a low surrogate
        "\xC3\xBC \xF4\xBC\xB3\xB6", // beside a valid character
    };
    for (const char* sequence : sequences) {
        for (std::size_t read : {std::size_t(0), std::size_t(1), std::size_t(3)}) {
            SCOPED_TRACE(testing::PrintToString(std::string(sequence)) + " in reads of " + std::to_string(read));
            events->calls.clear();
            sock.Feed("SERVERMSG <" + std::string(sequence) + ">\n", read);
            sock.DeliverAll();
            ASSERT_EQ(1u, events->calls.size());
            const wxString& text = events->calls[0];
            EXPECT_TRUE(text.StartsWith("OnServerMessage(<")) << text;
            for (wxUniChar c : text) {
                const wxUint32 value = c.GetValue();
                EXPECT_TRUE(value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) << std::hex << value;
            }
            // Converting it back cannot fail.
            EXPECT_FALSE(text.utf8_string().empty());
        }
    }
    // Each invalid four-byte sequence is one replacement character.
    events->calls.clear();
    sock.Feed("SERVERMSG a\xF4\xBC\xB3\xB6z\n");
    sock.DeliverAll();
    ASSERT_EQ(1u, events->calls.size());
    EXPECT_EQ(wxString(L"OnServerMessage(a\uFFFDz)"), events->calls[0]);
}

bool g_asserted = false;

void RecordAssertion(const wxString&, int, const wxString&, const wxString&, const wxString&)
{
    g_asserted = true;
}

// A private message from a nick beyond Unicode, from no known user: the client's own
// events log the unknown sender, and no conversion on the way asserts.
TEST(ReceivedText, AnUnknownSenderBeyondUnicodeRaisesNoToolkitAssertion)
{
    g_asserted = false;
    const wxAssertHandler_t before = wxSetAssertHandler(RecordAssertion);
    {
        NaxServer server;
        MemorySocket sock(server);
        server.SetSocket(&sock);
        // The receive target's input: reads of 10 bytes, a coded "SAYPRIVATE".
        sock.Feed("O \xF4\xBC\xB3\xB6\n", 10);
        sock.DeliverAll();
        EXPECT_EQ(0, server.GetUserList().GetNumUsers());
        server.SetSocket(nullptr);
    }
    wxSetAssertHandler(before);
    EXPECT_FALSE(g_asserted);
}

} // namespace
