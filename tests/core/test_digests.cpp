/*
 * Checks the project's MD5, Base64 and CRC-32 code against fixed expected strings and, for the
 * CRC, against zlib run on the same bytes. Raw digests pass through a small hex helper so that
 * they can be compared as text, while one Base64 test encodes the sixteen digest bytes directly.
 * The tests share no state, so they can run in any order.
 */
#include "core/base64.h"
#include "core/crc.h"
#include "core/md5.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <string>

namespace {

std::string Hex(const MD5Digest& digest)
{
    // The high half of a byte comes first: 0xd4 gives "d" from 0xd4 >> 4 = 13, then "4" from 0xd4
    // & 15 = 4.
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += digits[digest.Value()[i] >> 4];
        out += digits[digest.Value()[i] & 15];
    }
    return out;
}

std::string Md5Hex(const std::string& text)
{
    // The constructor gets a pointer without a length, so test inputs must not contain a zero
    // byte.
    MD5 md5(text.c_str());
    return Hex(md5.Digest());
}

TEST(MD5, Rfc1321TestSuite)
{
    const struct {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5Hex(c.input), c.digest) << '"' << c.input << '"';
}

// MD5 appends one marker byte and an eight-byte length, then fills up to 64. With 55 characters
// that is 55 + 1 + 8 = 64, exactly one block; 56 characters already need a second one.
TEST(MD5, PaddingAroundTheBlockBoundary)
{
    // Digests of n times 'a', computed independently.
    const struct {
        size_t length;
        const char* digest;
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"},
        {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},
        {128, "e510683b3f5ffe4093d021808bc6ff70"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5Hex(std::string(c.length, 'a')), c.digest) << c.length;
}

TEST(MD5, DigestTwiceGivesTheSameBytes)
{
    MD5 md5("password");
    const std::string first = Hex(md5.Digest());
    // Asking for the digest must not alter the state it is computed from.
    EXPECT_EQ(Hex(md5.Digest()), first);
    EXPECT_EQ(first, "5f4dcc3b5aa765d61d8327deb882cf99");
}

TEST(Base64, LengthsAndPadding)
{
    const unsigned char bytes[] = {'f', 'o', 'o', 'b', 'a', 'r'};
    const char* expected[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
    for (unsigned int n = 0; n <= 6; ++n) {
        const wxString text = Base64Encode(bytes, n);
        EXPECT_EQ(text, expected[n]) << n;
        // Each started group of three bytes yields four characters: for n = 4, 4 * ((4 + 2) / 3) =
        // 8, matching "Zm9vYg==".
        EXPECT_EQ(text.length(), 4 * ((n + 2) / 3)) << n;
    }
    // These bits split into the values 62, 63, 62, 63, the two non-alphanumeric characters of the
    // alphabet. Bytes above 0x7F would also expose sign extension.
    const unsigned char high[] = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(Base64Encode(high, 3), "+/+/");
}

TEST(Base64, PasswordHashForm)
{
    MD5 md5("secret");
    const wxString hash = Base64Encode(md5.Digest().Value(), 16);
    EXPECT_EQ(hash, "Xr4ilOzQ4PCOq3aQ0qbuaQ==");
}

TEST(Crc32, MatchesZlibOnRandomData)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (size_t length : {0u, 1u, 7u, 64u, 1000u, 65537u}) {
        std::string data(length, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        Crc32 crc;
        crc.Update(data);
        const uLong expected = crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
        EXPECT_EQ(crc.GetCrc(), expected) << length;

        // Fed in two steps, and after a Reset, the same.
        crc.Reset();
        // Length 7 splits into 3 and 4 bytes; length 1 into 0 and 1, which also covers an empty
        // update.
        crc.Update(data.data(), length / 2);
        crc.Update(data.data() + length / 2, length - length / 2);
        EXPECT_EQ(crc.GetCrc(), expected) << length;
    }
}

TEST(Crc32, KnownValues)
{
    Crc32 crc;
    EXPECT_EQ(crc.GetCrc(), 0u);
    crc.Update(std::string("123456789"));
    EXPECT_EQ(crc.GetCrc(), 0xCBF43926u);
    EXPECT_EQ(crc.GetCrc(), 0xCBF43926u);  // reading does not finish the value
}

} // namespace
