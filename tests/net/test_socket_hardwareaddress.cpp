/*
 * Checks the text form of hardware addresses: up to six bytes as decimal numbers with colons
 * between them. Fixed bytes test the formatting exactly, while the socket's answer depends on the
 * machine and is tested for its form alone.
 */
#include "net/hardwareaddress.h"
#include "net/socket.h"
#include "test_socketowner.h"

#include <gtest/gtest.h>

#include <wx/regex.h>

#include <vector>

namespace {

TEST(HardwareAddressTest, TextForm)
{
    struct Case
    {
        std::vector<unsigned char> bytes;
        const char* text;
    };
    // Bytes are written in decimal without padding: 0x1A is 16 + 10, so 26.
    const Case cases[] = {
        {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "0:26:43:60:77:94"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "255:255:255:255:255:255"},
        // Shorter addresses end with the separator, longer ones are cut at six bytes.
        {{0x01, 0x02, 0x03}, "1:2:3:"},
        {{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11}, "10:11:12:13:14:15"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, FormatHardwareAddress(c.bytes.data(), c.bytes.size()));
}

TEST(HardwareAddressTest, SocketGivesEmptyTextOrSixNumbers)
{
    RecordingOwner owner;
    Socket sock(owner);
    const wxString text = sock.GetMacAddress();
    if (!text.empty()) {
        // The second alternative admits a short address, whose text ends with a colon.
        wxRegEx form("^([0-9]{1,3}:){5}[0-9]{1,3}$|^([0-9]{1,3}:){1,5}$");
        EXPECT_TRUE(form.Matches(text)) << text;
    }
}

} // namespace
