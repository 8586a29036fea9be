/*
 * Converts between the protocol's packed integers and the structs and colours the program works
 * with, by masking and shifting fixed bit positions. Nothing is kept between calls. Each parser
 * has a packer with the same layout, so a shift or mask changed in one must be changed in the
 * other.
 */
#include "net/statusencoding.h"

// 45 (0x2D) gives in_game, rank 3 from bits 2 to 4, and moderator.
UserStatus ParseUserStatus(int status)
{
    const unsigned int bits = static_cast<unsigned int>(status) & 0xFFu;
    UserStatus result;
    result.in_game = (bits & 0x01) != 0;
    result.away = (bits & 0x02) != 0;
    result.rank = int((bits >> 2) & 0x07);
    result.moderator = (bits & 0x20) != 0;
    result.bot = (bits & 0x40) != 0;
    return result;
}

int PackUserStatus(const UserStatus& status)
{
    unsigned int bits = 0;
    bits |= status.in_game ? 0x01u : 0u;
    bits |= status.away ? 0x02u : 0u;
    bits |= (static_cast<unsigned int>(status.rank) & 0x07u) << 2;
    bits |= status.moderator ? 0x20u : 0u;
    bits |= status.bot ? 0x40u : 0u;
    return int(bits);
}

UserBattleStatus ParseBattleStatus(uint32_t status)
{
    UserBattleStatus result;
    result.ready = (status & (1u << 1)) != 0;
    result.team = int((status >> 2) & 0x0Fu);
    result.ally = int((status >> 6) & 0x0Fu);
    // Inverted: a set bit 10 means not a spectator, so status 0 reads as a spectator.
    result.spectator = (status & (1u << 10)) == 0;
    result.handicap = int((status >> 11) & 0x7Fu);
    result.sync = int((status >> 22) & 0x03u);
    result.side = int((status >> 24) & 0x0Fu);
    return result;
}

// Ready, team 3, ally 1 and not a spectator give 2 + 12 + 64 + 1024 = 1102.
int PackBattleStatus(const UserBattleStatus& status)
{
    uint32_t bits = 0;
    bits |= status.ready ? (1u << 1) : 0u;
    bits |= (static_cast<uint32_t>(status.team) & 0x0Fu) << 2;
    bits |= (static_cast<uint32_t>(status.ally) & 0x0Fu) << 6;
    bits |= status.spectator ? 0u : (1u << 10);
    bits |= (static_cast<uint32_t>(status.handicap) & 0x7Fu) << 11;
    bits |= (static_cast<uint32_t>(status.sync) & 0x03u) << 22;
    bits |= (static_cast<uint32_t>(status.side) & 0x0Fu) << 24;
    return int(bits);
}

wxColour ParseColour(uint32_t colour)
{
    return wxColour(colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu, 255);
}

int PackColour(const wxColour& colour)
{
    // Red 255, green 128 and blue 0 give 33023; alpha is dropped.
    return int(colour.Red()) + int(colour.Green()) * 256 + int(colour.Blue()) * 65536;
}
