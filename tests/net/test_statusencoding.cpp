/*
 * Pins the bit layout of the packed numbers for user status, battle status and colours, in both
 * directions. Tables pair packed values with the expected fields, and SCOPED_TRACE names a failing
 * row by its packed number. The packing checks feed decoded or hand-made records back and compare
 * integers, including values too wide for their fields. The last test covers the range check on
 * the NAT type.
 */
#include "net/naxserver.h"
#include "net/statusencoding.h"

#include "core/checks.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct UserStatusCase
{
    int packed;
    bool in_game, away;
    int rank;
    bool moderator, bot;
};

TEST(StatusEncoding, UserStatusDecodesTheLowByte)
{
    // In the low byte 1 is in_game, 2 is away, rank takes three bits in steps of 4, 32 is
    // moderator and 64 is bot. So 300 is 256 + 44, and 44 = 32 + 3 * 4 gives a moderator of rank
    // 3.
    const UserStatusCase cases[] = {
        {0, false, false, 0, false, false},
        {1, true, false, 0, false, false},
        {2, false, true, 0, false, false},
        {4 * 5, false, false, 5, false, false},
        {32, false, false, 0, true, false},
        {64, false, false, 0, false, true},
        {127, true, true, 7, true, true},
        {300, false, false, 3, true, false}, // low byte 44
        {128, false, false, 0, false, false},
        {INT_MAX, true, true, 7, true, true},
    };
    for (const UserStatusCase& c : cases) {
        SCOPED_TRACE(c.packed);
        const UserStatus s = ParseUserStatus(c.packed);
        EXPECT_EQ(c.in_game, s.in_game);
        EXPECT_EQ(c.away, s.away);
        EXPECT_EQ(c.rank, s.rank);
        EXPECT_EQ(c.moderator, s.moderator);
        EXPECT_EQ(c.bot, s.bot);
    }
}

TEST(StatusEncoding, UserStatusPacksWithinItsFields)
{
    EXPECT_EQ(127, PackUserStatus(ParseUserStatus(127)));
    EXPECT_EQ(44, PackUserStatus(ParseUserStatus(300)));
    UserStatus wide;
    // Uncut, 9 * 4 = 36 would also set the moderator bit, 32; cut to three bits the rank leaves
    // just 4.
    wide.rank = 9; // 3 bits: 1
    EXPECT_EQ(4, PackUserStatus(wide));
    EXPECT_EQ(0, PackUserStatus(UserStatus()));
}

struct BattleStatusCase
{
    uint32_t packed;
    bool ready;
    int team, ally;
    bool spectator;
    int handicap, sync, side;
};

TEST(StatusEncoding, BattleStatusDecodesEveryField)
{
    // Bit 10 (1024) marks a player, so spectator is true in the rows without it, 0 included. The
    // summed row reads as ready 2, team 3 << 2 = 12, ally 2 << 6 = 128, player 1024, sync 1 << 22
    // and side 1 << 24.
    const BattleStatusCase cases[] = {
        {0, false, 0, 0, true, 0, 0, 0},
        {1024, false, 0, 0, false, 0, 0, 0},
        {1, false, 0, 0, true, 0, 0, 0}, // bit 0 ignored
        {2, true, 0, 0, true, 0, 0, 0},
        {15u << 2, false, 15, 0, true, 0, 0, 0},
        {15u << 6, false, 0, 15, true, 0, 0, 0},
        {127u << 11, false, 0, 0, true, 127, 0, 0},
        {4194304, false, 0, 0, true, 0, 1, 0},
        {8388608, false, 0, 0, true, 0, 2, 0},
        {15u << 24, false, 0, 0, true, 0, 0, 15},
        {(15u << 28) | (15u << 18), false, 0, 0, true, 0, 0, 0}, // unused bits ignored
        {2 + 12 + 128 + 1024 + 4194304 + 16777216, true, 3, 2, false, 0, 1, 1},
        // Above 2^31 the integer reader saturates before decoding.
        {uint32_t(INT_MAX), true, 15, 15, false, 127, 3, 15},
    };
    for (const BattleStatusCase& c : cases) {
        SCOPED_TRACE(c.packed);
        const UserBattleStatus s = ParseBattleStatus(c.packed);
        EXPECT_EQ(c.ready, s.ready);
        EXPECT_EQ(c.team, s.team);
        EXPECT_EQ(c.ally, s.ally);
        EXPECT_EQ(c.spectator, s.spectator);
        EXPECT_EQ(c.handicap, s.handicap);
        EXPECT_EQ(c.sync, s.sync);
        EXPECT_EQ(c.side, s.side);
        // The colour and the AI library are not part of this integer, so decoding leaves them
        // black and empty.
        EXPECT_EQ(wxColour(0, 0, 0), s.colour);
        EXPECT_TRUE(s.ai_library.empty());
    }
}

TEST(StatusEncoding, BattleStatusPacksAndRoundTrips)
{
    UserBattleStatus s;
    s.team = 3;
    s.ally = 2;
    s.spectator = false;
    s.ready = true;
    s.handicap = 0;
    s.sync = 1;
    s.side = 1;
    const int expected = 2 + 12 + 128 + 1024 + 4194304 + 16777216;
    EXPECT_EQ(expected, PackBattleStatus(s));
    const UserBattleStatus back = ParseBattleStatus(uint32_t(expected));
    EXPECT_EQ(expected, PackBattleStatus(back));

    UserBattleStatus wide;
    // Uncut, 17 << 2 = 68 would put its 64 into the ally bits.
    wide.team = 17; // 4 bits: 1
    wide.spectator = true;
    EXPECT_EQ(1 << 2, PackBattleStatus(wide));
    EXPECT_EQ(1024, PackBattleStatus(UserBattleStatus())); // the default record is a player
}

TEST(StatusEncoding, ColourBothWays)
{
    const struct
    {
        // Signed, so that a row can hold a negative number; the cast below turns -16776961 into
        // 0xFF0000FF, whose low byte is red.
        long packed;
        wxColour colour;
    } cases[] = {
        {255, wxColour(255, 0, 0)},
        {255L * 256, wxColour(0, 255, 0)},
        {255L * 65536, wxColour(0, 0, 255)},
        {-(16777216L - 255), wxColour(255, 0, 0)}, // top byte set
        {0, wxColour(0, 0, 0)},
        {INT_MAX, wxColour(255, 255, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed);
        const wxColour got = ParseColour(static_cast<uint32_t>(c.packed));
        EXPECT_EQ(c.colour.Red(), got.Red());
        EXPECT_EQ(c.colour.Green(), got.Green());
        EXPECT_EQ(c.colour.Blue(), got.Blue());
        EXPECT_EQ(255, got.Alpha());
    }
    EXPECT_EQ(255, PackColour(wxColour(255, 0, 0)));
    EXPECT_EQ(16777215, PackColour(wxColour(255, 255, 255)));
    EXPECT_EQ(16777215, PackColour(wxColour(255, 255, 255, 0))); // alpha is not sent
}

TEST(StatusEncoding, NatTypeIsChecked)
{
    for (int nat : {0, 1, 2})
        EXPECT_EQ(nat, NaxServer::IntToNatType(nat));
    for (int nat : {3, -1, INT_MAX})
        EXPECT_THROW(NaxServer::IntToNatType(nat), assert_exception);
}

} // namespace
