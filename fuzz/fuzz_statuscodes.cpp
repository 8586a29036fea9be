// The protocol's packed integers as the dispatcher decodes them from any number a server
// sends: a user's status, a user's battle status and a colour. Each decoded record packs
// back into the bits it was read from, and decoding that gives the same record.
#include "net/statusencoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Fail(const char* what, uint32_t value)
{
    std::fprintf(stderr, "status check failed for %u: %s\n", value, what);
    std::abort();
}

// The bits each record keeps; the others are dropped on reading.
constexpr uint32_t kUserStatusBits = 0x7Fu;
constexpr uint32_t kBattleStatusBits = 0x2u | 0x3Cu | 0x3C0u | 0x400u | (0x7Fu << 11) | (0x3u << 22) | (0xFu << 24);
constexpr uint32_t kColourBits = 0xFFFFFFu;

bool SameUser(const UserStatus& a, const UserStatus& b)
{
    return a.in_game == b.in_game && a.away == b.away && a.rank == b.rank && a.moderator == b.moderator &&
           a.bot == b.bot;
}

bool SameBattle(const UserBattleStatus& a, const UserBattleStatus& b)
{
    return a.ready == b.ready && a.team == b.team && a.ally == b.ally && a.spectator == b.spectator &&
           a.handicap == b.handicap && a.sync == b.sync && a.side == b.side;
}

void Check(uint32_t value)
{
    const UserStatus user = ParseUserStatus(static_cast<int>(value));
    if (static_cast<uint32_t>(PackUserStatus(user)) != (value & kUserStatusBits))
        Fail("a user status packs into other bits", value);
    if (!SameUser(ParseUserStatus(PackUserStatus(user)), user))
        Fail("a packed user status reads back as another", value);
    if (user.rank < 0 || user.rank > 7)
        Fail("a rank outside 0..7", value);

    const UserBattleStatus battle = ParseBattleStatus(value);
    if (static_cast<uint32_t>(PackBattleStatus(battle)) != (value & kBattleStatusBits))
        Fail("a battle status packs into other bits", value);
    if (!SameBattle(ParseBattleStatus(static_cast<uint32_t>(PackBattleStatus(battle))), battle))
        Fail("a packed battle status reads back as another", value);
    if (battle.team < 0 || battle.team > 15 || battle.ally < 0 || battle.ally > 15 || battle.side < 0 ||
        battle.side > 15 || battle.handicap < 0 || battle.handicap > 127 || battle.sync < 0 || battle.sync > 3)
        Fail("a battle status field outside its width", value);

    const wxColour colour = ParseColour(value);
    if (!colour.IsOk() || colour.Alpha() != 255)
        Fail("a colour that is not opaque", value);
    if (static_cast<uint32_t>(PackColour(colour)) != (value & kColourBits))
        Fail("a colour packs into other bits", value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (size_t at = 0; at + 4 <= size; at += 4) {
        uint32_t value = 0;
        std::memcpy(&value, data + at, 4);
        Check(value);
    }
    return 0;
}
