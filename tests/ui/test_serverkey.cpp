// The connect window's server field: the key a typed text becomes, and what a key holds.
#include "ui/serverkey.h"

#include <gtest/gtest.h>

#include "support/wxprint.h"

namespace {

TEST(ServerKey, BareNewHostGetsTheDefaultPort)
{
    EXPECT_EQ(ServerKeyFromText("myhost", false), "myhost:8200");
    // A saved server's name, and anything with a ':', is its own key.
    EXPECT_EQ(ServerKeyFromText("Official server", true), "Official server");
    EXPECT_EQ(ServerKeyFromText("myhost:8300", false), "myhost:8300");
    EXPECT_EQ(ServerKeyFromText("host:", false), "host:");
    // An empty text is the server list's own group, which exists once servers are saved.
    EXPECT_EQ(ServerKeyFromText("", true), "");
    EXPECT_EQ(ServerKeyFromText("", false), ":8200");
}

struct KeyCase
{
    const char* key;
    ServerKeyCheck::Result result;
    const char* host;
    int port;
};

TEST(ServerKey, PiecesAndPorts)
{
    const KeyCase cases[] = {
        {"Official server", ServerKeyCheck::kSavedName, "", 0},
        {"myhost:8200", ServerKeyCheck::kHostAndPort, "myhost", 8200},
        {"10.0.0.7:1", ServerKeyCheck::kHostAndPort, "10.0.0.7", 1},
        {"myhost:65535", ServerKeyCheck::kHostAndPort, "myhost", 65535},
        // An empty piece after the last ':' does not count.
        {"myhost:8300:", ServerKeyCheck::kHostAndPort, "myhost", 8300},
        {"myhost:+80", ServerKeyCheck::kHostAndPort, "myhost", 80},
        {"myhost:80a", ServerKeyCheck::kInvalidPort, "", 0},
        {"myhost: 80", ServerKeyCheck::kInvalidPort, "", 0},
        {"myhost:0x50", ServerKeyCheck::kInvalidPort, "", 0},
        {"myhost:-", ServerKeyCheck::kInvalidPort, "", 0},
        {"myhost::", ServerKeyCheck::kInvalidPort, "", 0},
        {"myhost:0", ServerKeyCheck::kPortOutOfRange, "", 0},
        {"myhost:65536", ServerKeyCheck::kPortOutOfRange, "", 0},
        {"myhost:-8200", ServerKeyCheck::kPortOutOfRange, "", 0},
        {"myhost:99999999999999999999", ServerKeyCheck::kPortOutOfRange, "", 0},
        // An empty piece before a ':' counts.
        {"a::8200", ServerKeyCheck::kInvalidHost, "", 0},
        {"a:b:c", ServerKeyCheck::kInvalidHost, "", 0},
        {"::", ServerKeyCheck::kNoHost, "", 0},
        {"", ServerKeyCheck::kNoHost, "", 0},
        {"host:", ServerKeyCheck::kNoHost, "", 0},
        {":", ServerKeyCheck::kNoHost, "", 0},
        {":8200", ServerKeyCheck::kNoHost, "", 0},
    };
    for (const KeyCase& c : cases) {
        const ServerKeyCheck check = CheckServerKey(wxString::FromUTF8(c.key));
        EXPECT_EQ(check.result, c.result) << c.key;
        EXPECT_EQ(check.host, wxString::FromUTF8(c.host)) << c.key;
        EXPECT_EQ(check.port, c.port) << c.key;
    }
}

} // namespace
