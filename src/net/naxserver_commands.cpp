// Outgoing commands of chat, channels, battles, NAT traversal and hosting.
#include "net/naxserver.h"

#include "core/checks.h"
#include "model/battle.h"
#include "model/user.h"

#include <wx/log.h>

#include <stdexcept>

namespace {

void Trace(const char* name)
{
    // The second placeholder gets an empty string, so these trace lines end in empty parentheses.
    wxLogVerbose("%s ( %s )", name, wxString());
}

} // namespace

// Puts the nick first and separates it with one blank; everything after that blank is the message,
// which may hold blanks of its own. Nick bob and message "hi there" give the parameters "bob hi
// there".
void NaxServer::SayPrivate(const wxString& nick, const wxString& msg)
{
    Trace("SayPrivate");
    SendCmd("SAYPRIVATE", nick + " " + msg);
}

// Looks the user up by name on each call, so a changed m_username takes effect at once. The own
// user has to be in the user list by then, and the reference should not be kept beyond the user's
// removal.
User& NaxServer::GetMe()
{
    return GetUser(m_username);
}

// Gives null instead of an exception when there is no current battle, so callers need a null test
// but no try block.
IBattle* NaxServer::GetCurrentBattle()
{
    try {
        // The id is tested before the list is searched, as -1 stands for being in no battle.
        ASSERT_EXCEPTION(m_battle_id != -1, "invalid m_battle_id value");
        // An id can outlive its battle, for instance when the founder quits; GetBattle is reached
        // only for one that is still listed.
        ASSERT_LOGIC(BattleExists(m_battle_id), "battle doesn't exists");
    } catch (const std::exception&) {
        return nullptr;
    }
    // Points at the battle that GetBattle refers to, not at a copy, so changes made through it
    // reach the model.
    return &GetBattle(m_battle_id);
}

// Sends the join that was put aside in m_join_battle_id and m_join_battle_password, provided
// m_join_after_udp_port is raised. Battle 12 with password abc gives "12 abc"; an empty password
// leaves just "12 " with its trailing blank.
void NaxServer::FinalizeJoinBattle()
{
    if (!m_join_after_udp_port)
        return;
    SendCmd("JOINBATTLE", wxString::Format("%d ", m_join_battle_id) + m_join_battle_password);
    // Lowered after sending, so that a further call does not join a second time.
    m_join_after_udp_port = false;
}

// Not built yet: each of the operations below only writes its trace line.

bool NaxServer::ExecuteSlashCommand(const wxString& /*line*/)
{
    Trace("ExecuteSlashCommand");
    // False tells the caller that the line was not handled as a command.
    return false;
}

void NaxServer::JoinChannel(const wxString& channel, const wxString& /*key*/)
{
    // The channel name is traced here, while the key is not.
    wxLogVerbose("%s ( %s )", "JoinChannel", channel);
}

void NaxServer::PartChannel(const wxString& channel)
{
    wxLogVerbose("%s ( %s )", "PartChannel", channel);
}

void NaxServer::DoActionChannel(const wxString&, const wxString&) { Trace("DoActionChannel"); }
void NaxServer::SayChannel(const wxString&, const wxString&) { Trace("SayChannel"); }
void NaxServer::DoActionPrivate(const wxString&, const wxString&) { Trace("DoActionPrivate"); }
void NaxServer::SayBattle(int, const wxString&) { Trace("SayBattle"); }
void NaxServer::DoActionBattle(int, const wxString&) { Trace("DoActionBattle"); }
void NaxServer::Ring(const wxString&) { Trace("Ring"); }
void NaxServer::SetChannelTopic(const wxString&, const wxString&) { Trace("SetChannelTopic"); }
void NaxServer::SetChannelKey(const wxString&, const wxString&) { Trace("SetChannelKey"); }
void NaxServer::MuteUser(const wxString&, const wxString&, int, bool) { Trace("MuteUser"); }
void NaxServer::UnmuteUser(const wxString&, const wxString&) { Trace("UnmuteUser"); }
void NaxServer::KickUser(const wxString&, const wxString&) { Trace("KickUser"); }
void NaxServer::GetUserIP(const wxString&) { Trace("GetUserIP"); }
void NaxServer::GetUserLastLogin(const wxString&) { Trace("GetUserLastLogin"); }
void NaxServer::GetUserLastIP(const wxString&) { Trace("GetUserLastIP"); }
void NaxServer::FindUsersByIP(const wxString&) { Trace("FindUsersByIP"); }
void NaxServer::SetBotMode(const wxString&, bool) { Trace("SetBotMode"); }
void NaxServer::SendRaw(const wxString&) { Trace("SendRaw"); }
void NaxServer::GetInGameTime(const wxString&) { Trace("GetInGameTime"); }
void NaxServer::RequestChannels() { Trace("RequestChannels"); }
void NaxServer::SendMyUserStatus() { Trace("SendMyUserStatus"); }

void NaxServer::HostBattle(BattleOptions&, const wxString&) { Trace("HostBattle"); }
void NaxServer::JoinBattle(const int&, const wxString&) { Trace("JoinBattle"); }
void NaxServer::LeaveBattle(const int&) { Trace("LeaveBattle"); }
void NaxServer::StartHostedBattle() { Trace("StartHostedBattle"); }
void NaxServer::SendMyBattleStatus(UserBattleStatus&) { Trace("SendMyBattleStatus"); }

void NaxServer::UdpPingTheServer(const wxString&) { Trace("UdpPingTheServer"); }
void NaxServer::UdpPingAllClients() { Trace("UdpPingAllClients"); }
int NaxServer::TestOpenPort(unsigned int)
{
    Trace("TestOpenPort");
    // A fixed result: the port passed in has no influence on it.
    return 5;
}

void NaxServer::SendHostInfo(int) { Trace("SendHostInfo"); }
void NaxServer::SendHostInfo(const wxString&) { Trace("SendHostInfo"); }
void NaxServer::SendUserPosition(const User&) { Trace("SendUserPosition"); }
void NaxServer::SendScriptToRelayHost(const wxString&) { Trace("SendScriptToRelayHost"); }

void NaxServer::ForceSide(int, User&, int) { Trace("ForceSide"); }
void NaxServer::ForceTeam(int, User&, int) { Trace("ForceTeam"); }
void NaxServer::ForceAlly(int, User&, int) { Trace("ForceAlly"); }
void NaxServer::ForceColour(int, User&, const wxColour&) { Trace("ForceColour"); }
void NaxServer::ForceSpectator(int, User&, bool) { Trace("ForceSpectator"); }
void NaxServer::BattleKickPlayer(int, User&) { Trace("BattleKickPlayer"); }
void NaxServer::SetHandicap(int, User&, int) { Trace("SetHandicap"); }
void NaxServer::AddBot(int, const wxString&, UserBattleStatus&) { Trace("AddBot"); }
void NaxServer::RemoveBot(int, User*) { Trace("RemoveBot"); }
void NaxServer::UpdateBot(int, User&, UserBattleStatus&) { Trace("UpdateBot"); }
