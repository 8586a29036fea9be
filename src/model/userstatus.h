#ifndef VX_MODEL_USERSTATUS_H
#define VX_MODEL_USERSTATUS_H

// The small value records that describe a user: his lobby-wide status, his settings
// inside the battle he is in, and a start position.

#include <wx/colour.h>
#include <wx/string.h>

class UserStatus
{
public:
    bool in_game = false;
    bool away = false;
    int rank = 0; // 0 to 7
    bool moderator = false;
    bool bot = false; // an automated lobby account, not an AI player

    // How this status differs from the old one, for the status-change notice: the away
    // change first, then the in-game change; other changes give the empty text.
    wxString ChangeText(const UserStatus& old) const;
};

// -1 in a coordinate means that no position is set.
class UserPosition
{
public:
    int x = -1;
    int y = -1;
};

// Black, the colour of a battle status not yet given one; made once and shared, since a
// colour made from its values is a heap object and every user record holds one.
const wxColour& UnsetBattleColour();

class UserBattleStatus
{
public:
    int team = 0;
    int ally = 0;
    wxColour colour = UnsetBattleColour();
    // Not sent by the server: the client's own bookkeeping, carried across status updates.
    int colour_index = -1;
    int handicap = 0;
    int side = 0;
    int sync = 0; // 0 not reported, 1 synced, 2 unsynced
    bool spectator = false;
    bool ready = false;
    UserPosition pos;
    wxString owner;      // an AI player's owner
    wxString ai_library; // not empty for an AI player
    wxString ai_version;
    wxString ip;
    unsigned int udp_port = 0;

    bool IsBot() const { return !ai_library.empty(); }
};

#endif
