// Joining, hosting (directly or through a relay host), leaving and starting battles, and
// the own battle status.
#include "net/naxserver.h"

#include "core/checks.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/serverevents.h"
#include "model/user.h"
#include "net/statusencoding.h"

#include <wx/log.h>

#include <ctime>
#include <random>
#include <stdexcept>

namespace {

void Trace(const char* name)
{
    // The format expects two strings, so an empty wxString fills the parentheses for methods that
    // log no parameters.
    wxLogVerbose("%s ( %s )", name, wxString());
}

int Now()
{
    return int(time(nullptr));
}

bool UsesNatTraversal(int nattype)
{
    return nattype == NAT_HOLE_PUNCHING || nattype == NAT_SECOND_MODE;
}

// The last three fields of OPENBATTLE are separated by TABs, so none may hold one.
wxString WithoutTabs(wxString text)
{
    text.Replace("\t", " ");
    return text;
}

// Which relay-host manager is asked first. A generator of its own: reseeding the
// process's rand() would make the autobalance's draws repeat.
size_t FirstManagerToAsk(size_t count)
{
    // The generator is static, so it is seeded on the first call and then carries on. The upper
    // bound is inclusive and count must be at least 1: with count 3 the draw is 0, 1 or 2, and
    // with 0 the bound would wrap round. HostBattle checks for an empty list first.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
}

} // namespace

// Turns a failed check into null, both for the id -1 (no battle) and for an id whose battle is
// gone from the list, so callers must test the result.
IBattle* NaxServer::GetCurrentBattle()
{
    try {
        ASSERT_EXCEPTION(m_battle_id != -1, "invalid m_battle_id value");
        ASSERT_LOGIC(BattleExists(m_battle_id), "battle doesn't exists");
    } catch (const std::exception&) {
        return nullptr;
    }
    return &GetBattle(m_battle_id);
}

// Keeps id and password in members because the join may go out much later, from
// FinalizeJoinBattle, when the arguments are gone.
void NaxServer::JoinBattle(const int& battleid, const wxString& password)
{
    Trace("JoinBattle");
    m_join_battle_password = password;
    m_join_battle_id = battleid;
    if (!BattleExists(battleid)) {
        wxLogMessage("battle doesnt exist");
        return;
    }
    IBattle& battle = GetBattle(battleid);
    if (UsesNatTraversal(battle.GetNatType())) {
        m_udp_source_port = settings().GetClientPort();
        m_udp_clock = Now();
        // Set before the pings, since FinalizeJoinBattle sends nothing while this flag is down.
        m_join_after_udp_port = true;
        for (int i = 0; i < 5; ++i)
            UdpPingTheServer(m_username);
        // Stamped again so that the clock holds the time after the fifth ping, not before the
        // first.
        m_udp_clock = Now();
        // The join goes out on the server's UDPSOURCEPORT, or when the deadline passes.
        return;
    }
    // A direct join raises the flag too, or FinalizeJoinBattle would return without sending.
    m_join_after_udp_port = true;
    FinalizeJoinBattle();
}

void NaxServer::FinalizeJoinBattle()
{
    if (!m_join_after_udp_port)
        return;
    SendCmd("JOINBATTLE", wxString::Format("%d ", m_join_battle_id) + m_join_battle_password);
    // Lowering the flag makes the join a one-shot: a second UDPSOURCEPORT sends nothing.
    m_join_after_udp_port = false;
}

wxString NaxServer::OpenBattleParams(const BattleOptions& bo, const wxString& password)
{
    // An empty password travels as "*", because a blank field would shift the ones after it. NAT
    // type 0, no password, port 8452 and 10 players begin as "0 0 * 8452 10 ".
    return wxString::Format("0 %d ", bo.nat_type) + (password.empty() ? wxString("*") : password) +
           wxString::Format(" %u %u ", bo.host_port, bo.max_players) + HashToSignedText(bo.mod_hash) +
           wxString::Format(" %d ", bo.rank_needed) + HashToSignedText(bo.map_hash) + " " +
           WithoutTabs(bo.map_name) + "\t" + WithoutTabs(bo.description) + "\t" + WithoutTabs(bo.mod_name);
}

void NaxServer::HostBattle(BattleOptions& bo, const wxString& password)
{
    Trace("HostBattle");
    wxLogMessage("hosting with nat type %d", bo.nat_type);
    const wxString params = OpenBattleParams(bo, password);
    // Parameters left from an earlier relay attempt must not reach a bot that logs in later.
    m_pending_open_battle.clear();

    if (!bo.relay_hosted) {
        SendCmd("OPENBATTLE", params);
    } else if (!m_relay_managers.IsEmpty()) {
        const size_t count = m_relay_managers.GetCount();
        const size_t start = FirstManagerToAsk(count);
        m_relay_manager.clear();
        // Walks the ring once from a random start: with 3 managers and start 2 the order is 2, 0,
        // 1. The first one online, not in game and not away is asked.
        size_t i = start;
        do {
            const wxString& manager = m_relay_managers[i];
            if (UserExists(manager)) {
                const UserStatus status = GetUser(manager).GetStatus();
                if (!status.in_game && !status.away) {
                    // Set before the message goes out, because FilterPrivateEcho and
                    // HandleRelayAnswer recognise the manager by this member. The parameters wait
                    // until the bot's ADDUSER arrives.
                    m_relay_manager = manager;
                    m_pending_open_battle = params;
                    SayPrivate(manager, "!spawn");
                    break;
                }
            }
            i = (i + 1) % count;
        } while (i != start);
    }

    if (bo.nat_type > 0)
        UdpPingTheServer(m_username);
}

// Leaves m_battle_id alone; the dispatcher resets it when LEFTBATTLE names the own user.
void NaxServer::LeaveBattle(const int& /*battleid*/)
{
    Trace("LeaveBattle");
    m_relay_bot.clear();
    SendCmd("LEAVEBATTLE");
}

void NaxServer::StartHostedBattle()
{
    Trace("StartHostedBattle");
    try {
        ASSERT_LOGIC(m_battle_id != -1, "Invalid m_battle_id");
        ASSERT_LOGIC(BattleExists(m_battle_id), "battle doesn't exists");
    } catch (const std::logic_error&) {
        return;
    }
    IBattle* battle = GetCurrentBattle();
    if (battle != nullptr && UsesNatTraversal(battle->GetNatType())) {
        // The pings to the server and the five rounds to the clients come before the start event,
        // while the game is not yet launched by it.
        UdpPingTheServer(m_username);
        for (int i = 0; i < 5; ++i)
            UdpPingAllClients();
    }
    m_server_events->OnStartHostedBattle(m_battle_id);
}

void NaxServer::SendMyBattleStatus(UserBattleStatus& bs)
{
    Trace("SendMyBattleStatus");
    GetMe().UpdateBattleStatus(bs);
    // Copied after UpdateBattleStatus, so any change that call makes to bs is also sent.
    const UserBattleStatus copy = bs;
    SendCmd("MYBATTLESTATUS", wxString::Format("%d %d", PackBattleStatus(copy), PackColour(copy.colour)));
}
