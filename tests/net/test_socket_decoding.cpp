#include "net/socket.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "test_socketowner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Text the socket gives for bytes that are not UTF-8: the local code page when it can
// decode them, otherwise latin-1.
wxString NotUtf8(const std::string& bytes)
{
    wxString text(bytes.data(), wxConvLocal, bytes.size());
    return text.empty() ? wxString(bytes.data(), wxConvISO8859_1, bytes.size()) : text;
}

wxString Utf8(const std::string& bytes)
{
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

// Plain text longer than the pieces the socket widens at a time, in one read.
const std::string kLongPlain = [] {
    std::string text;
    for (int i = 0; i < 2500; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}();

struct Case
{
    const char* name;
    std::vector<std::string> reads;  // each arrives in a read of its own
    wxString expected;
};

class SocketDecodingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        lobby.SetGreetingLine("");
        sock.Connect("127.0.0.1", lobby.Port());
        ASSERT_TRUE(PumpUntil([&] { return owner.connected == 1; }));
        ASSERT_TRUE(lobby.WaitForClient());
    }

    // Sends each piece only after the socket has read the one before, so the pieces
    // cannot merge into one read.
    void Deliver(const Case& c)
    {
        owner.received.clear();
        for (const std::string& piece : c.reads) {
            const int before = owner.data_events;
            lobby.SendRaw(piece);
            ASSERT_TRUE(PumpUntil([&] { return owner.data_events > before; })) << c.name;
        }
    }

    FakeLobbyServer lobby;
    RecordingOwner owner;
    Socket sock{owner};
};

TEST_F(SocketDecodingTest, CharacterSplitAcrossReadsArrivesIntact)
{
    const Case cases[] = {
        {"two-byte", {"x\xC3", "\xBC\n"}, Utf8("x\xC3\xBC\n")},
        {"three-byte after text", {"A\xE2\x82", "\xAC" "B\n"}, Utf8("A\xE2\x82\xAC" "B\n")},
        {"three-byte lead alone", {"\xE2", "\x82\xAC\n"}, Utf8("\xE2\x82\xAC\n")},
        {"four-byte in halves", {"\xF0\x9F", "\x98\x80\n"}, Utf8("\xF0\x9F\x98\x80\n")},
        {"four-byte byte by byte", {"\xF0", "\x9F", "\x98", "\x80\n"}, Utf8("\xF0\x9F\x98\x80\n")},
        {"several characters", {"gr\xC3\xBC\xC3", "\x9F" "e \xE2\x82", "\xAC\n"},
         Utf8("gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\n")},
        // Long plain text is widened in pieces: a character far into the read, after them.
        {"after long plain text", {kLongPlain + "x\xC3", "\xBC\n"}, Utf8(kLongPlain + "x\xC3\xBC\n")},
        {"within long plain text", {kLongPlain + "\xC3\xBC" + kLongPlain + "\n"},
         Utf8(kLongPlain + "\xC3\xBC" + kLongPlain + "\n")},
    };
    for (const Case& c : cases) {
        Deliver(c);
        EXPECT_EQ(c.expected, owner.received) << c.name;
    }
}

TEST_F(SocketDecodingTest, BytesThatAreNotUtf8FallBack)
{
    const Case cases[] = {
        {"latin-1 in one read", {"caf\xE9 ok\n"}, NotUtf8("caf\xE9 ok\n")},
        // A latin-1 letter at the end looks like the start of a sequence until the
        // next read shows it is not.
        {"latin-1 letter at the end", {"caf\xE9", "\n"}, "caf" + NotUtf8("\xE9\n")},
        {"broken sequence", {"\xE2\x82", "A\n"}, NotUtf8("\xE2\x82" "A\n")},
        // Valid text after a fallback is UTF-8 again.
        {"valid afterwards", {"\xFF\n", "\xC3\xA9\n"}, NotUtf8("\xFF\n") + Utf8("\xC3\xA9\n")},
        // What was widened of a read before its first byte beyond ASCII is not kept twice.
        {"latin-1 after long plain text", {kLongPlain + "caf\xE9 ok\n"}, NotUtf8(kLongPlain + "caf\xE9 ok\n")},
    };
    for (const Case& c : cases) {
        Deliver(c);
        EXPECT_EQ(c.expected, owner.received) << c.name;
    }
}

} // namespace
