#include "model/user.h"

User::User(const wxString& nick) : CommonUser(nick, wxEmptyString, 0)
{
}

User::User(const wxString& nick, Server& serv) : CommonUser(nick, wxEmptyString, 0), m_serv(&serv)
{
}

User::~User() = default;

void User::UpdateBattleStatus(const UserBattleStatus& status)
{
    UserBattleStatus& held = m_bstatus;
    held.team = status.team;
    held.ally = status.ally;
    held.colour = status.colour;
    held.colour_index = status.colour_index;
    held.handicap = status.handicap;
    held.side = status.side;
    held.sync = status.sync;
    held.spectator = status.spectator;
    held.ready = status.ready;
    if (!status.ai_library.empty())
        held.ai_library = status.ai_library;
    if (!status.ai_version.empty())
        held.ai_version = status.ai_version;
    if (!status.owner.empty())
        held.owner = status.owner;
    if (status.pos.x > 0)
        held.pos.x = status.pos.x;
    if (status.pos.y > 0)
        held.pos.y = status.pos.y;
    if (!status.ip.empty())
        held.ip = status.ip;
    if (status.udp_port != 0)
        held.udp_port = status.udp_port;
}
