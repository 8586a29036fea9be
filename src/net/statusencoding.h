#ifndef VX_NET_STATUSENCODING_H
#define VX_NET_STATUSENCODING_H

// The protocol's three packed integers: a user's status flags, a user's settings inside a
// battle, and a player's colour. Out-of-range fields are cut to their widths.

#include "model/userstatus.h"

#include <wx/colour.h>

#include <cstdint>

// A battle's NAT traversal type as the protocol numbers it.
enum NatType
{
    NAT_NONE = 0,
    NAT_HOLE_PUNCHING = 1,
    NAT_SECOND_MODE = 2,
};

UserStatus ParseUserStatus(int status);
int PackUserStatus(const UserStatus& status);

UserBattleStatus ParseBattleStatus(uint32_t status);
int PackBattleStatus(const UserBattleStatus& status);

// Red in the low byte, then green and blue; the top byte is ignored. Always opaque.
wxColour ParseColour(uint32_t colour);
int PackColour(const wxColour& colour);

#endif
