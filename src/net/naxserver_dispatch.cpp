// The receiving half of the protocol: one incoming command at a time.
#include "net/naxserver.h"

#include "content/tarnelcorvanelib.h"
#include "core/checks.h"
#include "core/conversion.h"
#include "core/platform.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/serverevents.h"
#include "model/user.h"
#include "net/statusencoding.h"

#include <wx/log.h>
#include <wx/platinfo.h>
#include <wx/version.h>

#include <locale>
#include <sstream>

namespace {

wxString WithoutBlanks(wxString text)
{
    text.Replace(" ", "");
    return text;
}

bool IsStatsAccount(const wxString& nick)
{
    return nick == kStatsAccountPrimary || nick == kStatsAccountSecondary;
}

UserBattleStatus ParseBattleStatusWithColour(long status, long colour)
{
    UserBattleStatus bs = ParseBattleStatus(static_cast<uint32_t>(status));
    bs.colour = ParseColour(static_cast<uint32_t>(colour));
    return bs;
}

} // namespace

double NaxServer::ParseProtocolVersion(const wxString& word)
{
    // Read with "." whatever the process locale, so a comma locale does not make every
    // server look unsupported.
    std::istringstream in(word.utf8_string());
    in.imbue(std::locale::classic());
    double version = 0;
    if (!(in >> version))
        return 0;
    return version;
}

bool NaxServer::SupportsSkirmishAi()
{
    return corvanelib().SupportsFeature(3);
}

NatType NaxServer::IntToNatType(int nat)
{
    switch (nat) {
    case NAT_NONE:
    case NAT_HOLE_PUNCHING:
    case NAT_SECOND_MODE:
        return static_cast<NatType>(nat);
    default:
        ASSERT_EXCEPTION(false, "invalid value");
    }
    return NAT_NONE;
}

void NaxServer::SendStatsReport()
{
    const wxString report = "stats.report " + GetProgramVersion() + " " + WithoutBlanks(wxVERSION_STRING) + " " +
                            WithoutBlanks(wxPlatformInfo::Get().GetOperatingSystemIdName());
    for (const wxString& account : {kStatsAccountPrimary, kStatsAccountSecondary})
        if (UserExists(account))
            SayPrivate(account, report);
    if (UserExists(kRelayManagerListAccount))
        SayPrivate(kRelayManagerListAccount, "!listmanagers");
}

// True when the echo of an own private message is protocol traffic that the chat hides.
bool NaxServer::FilterPrivateEcho(const wxString& nick, const wxString& msg) const
{
    if ((nick == m_relay_bot || nick == m_relay_manager) && msg.StartsWith("!"))
        return true;
    if (nick == kRelayManagerListAccount && msg == "!listmanagers")
        return true;
    if (IsStatsAccount(nick) && msg.StartsWith("stats.report"))
        return true;
    return false;
}

// True when the private message was a relay-hosting answer and goes no further.
bool NaxServer::HandleRelayAnswer(const wxString& nick, const wxString& msg)
{
    if (!m_relay_manager.empty() && nick == m_relay_manager) {
        if (msg.StartsWith(wxString(wxUniChar(1))))
            m_server_events->OnServerMessageBox(msg.AfterFirst(' '));
        else
            m_relay_bot = msg;
        m_relay_manager.clear();
        return true;
    }
    if (nick == kRelayManagerListAccount && msg.StartsWith("managerlist ")) {
        m_relay_managers = wxSplit(msg.AfterFirst(' '), '\t', '\0');
        for (size_t i = m_relay_managers.GetCount(); i-- > 0;)
            if (m_relay_managers[i].empty())
                m_relay_managers.RemoveAt(i);
        return true;
    }
    return false;
}

void NaxServer::ExecuteCommand(const wxString& cmd, const wxString& inparams, int replyid)
{
    wxString params = inparams;
    ServerEvents& events = *m_server_events;

    if (cmd == "NAXSERVER") {
        const wxString version = TakeWordParam(params);
        const wxString engine = TakeWordParam(params);
        const long udpport = TakeIntParam(params);
        TakeBoolParam(params); // LAN mode: not used
        m_protocol_version = ParseProtocolVersion(version);
        m_server_udp_port = int(udpport);
        events.OnConnected("Nax Server", version, m_protocol_version > 0, engine);
    } else if (cmd == "ACCEPTED") {
        if (m_online)
            return;
        m_online = true;
        m_username = params;
        events.OnLogin();
    } else if (cmd == "MOTD") {
        events.OnMotd(params);
    } else if (cmd == "ADDUSER") {
        const wxString nick = TakeWordParam(params);
        const wxString country = TakeWordParam(params);
        const long cpu = TakeIntParam(params);
        events.OnNewUser(nick, country, int(cpu));
        if (!m_relay_bot.empty() && nick == m_relay_bot) {
            RelayCmd("OPENBATTLE", m_pending_open_battle);
            m_pending_open_battle.clear();
        }
    } else if (cmd == "CLIENTSTATUS") {
        const wxString nick = TakeWordParam(params);
        const long status = TakeIntParam(params);
        events.OnUserStatus(nick, ParseUserStatus(int(status)));
    } else if (cmd == "BATTLEOPENED") {
        const int id = int(TakeIntParam(params));
        const bool replay = TakeBoolParam(params);
        const int nat = int(TakeIntParam(params));
        const wxString founder = TakeWordParam(params);
        const wxString ip = TakeWordParam(params);
        const int port = int(TakeIntParam(params));
        const int maxplayers = int(TakeIntParam(params));
        const bool haspass = TakeBoolParam(params);
        const int rank = int(TakeIntParam(params));
        const wxString maphash = HashToUnsignedText(TakeWordParam(params));
        const wxString map = TakeSentenceParam(params);
        const wxString title = TakeSentenceParam(params);
        const wxString game = TakeSentenceParam(params);
        events.OnBattleOpened(id, replay, IntToNatType(nat), founder, ip, port, maxplayers, haspass, rank, maphash,
                              map, title, game);
        if (!m_relay_bot.empty() && founder == m_relay_bot) {
            GetBattle(id).SetRelayHosted(true);
            JoinBattle(id, settings().GetLastHostPassword());
        }
    } else if (cmd == "JOINEDBATTLE") {
        const int id = int(TakeIntParam(params));
        const wxString nick = TakeWordParam(params);
        events.OnUserJoinedBattle(id, nick);
    } else if (cmd == "UPDATEBATTLEINFO") {
        const int id = int(TakeIntParam(params));
        const int spectators = int(TakeIntParam(params));
        const bool locked = TakeBoolParam(params);
        const wxString maphash = HashToUnsignedText(TakeWordParam(params));
        const wxString map = TakeSentenceParam(params);
        events.OnBattleInfoUpdated(id, spectators, locked, maphash, map);
    } else if (cmd == "LOGININFOEND") {
        if (settings().GetReportStats())
            SendStatsReport();
        events.OnLoginInfoComplete();
    } else if (cmd == "REMOVEUSER") {
        const wxString nick = TakeWordParam(params);
        if (nick == m_username)
            return;
        events.OnUserQuit(nick);
    } else if (cmd == "BATTLECLOSED") {
        const int id = int(TakeIntParam(params));
        if (id == m_battle_id)
            m_relay_bot.clear();
        events.OnBattleClosed(id);
    } else if (cmd == "LEFTBATTLE") {
        const int id = int(TakeIntParam(params));
        const wxString nick = TakeWordParam(params);
        events.OnUserLeftBattle(id, nick);
    } else if (cmd == "PONG") {
        OnPong(replyid);
    } else if (cmd == "JOIN") {
        const wxString channel = TakeWordParam(params);
        events.OnJoinChannelResult(true, channel, wxEmptyString);
    } else if (cmd == "SAID") {
        const wxString channel = TakeWordParam(params);
        const wxString nick = TakeWordParam(params);
        events.OnChannelSaid(channel, nick, params);
    } else if (cmd == "JOINED") {
        const wxString channel = TakeWordParam(params);
        const wxString nick = TakeWordParam(params);
        events.OnUserJoinChannel(channel, nick);
    } else if (cmd == "LEFT") {
        const wxString channel = TakeWordParam(params);
        const wxString nick = TakeWordParam(params);
        const wxString reason = TakeSentenceParam(params);
        events.OnChannelPart(channel, nick, reason);
    } else if (cmd == "CHANNELTOPIC") {
        const wxString channel = TakeWordParam(params);
        const wxString author = TakeWordParam(params);
        // Milliseconds since the epoch: more than 32 bits hold.
        wxLongLong_t ms = 0;
        if (!TakeWordParam(params).ToLongLong(&ms))
            ms = 0;
        params.Replace("\\n", "\n");
        events.OnChannelTopic(channel, author, params, static_cast<long>(ms / 1000));
    } else if (cmd == "SAIDEX") {
        const wxString channel = TakeWordParam(params);
        const wxString nick = TakeWordParam(params);
        events.OnChannelAction(channel, nick, params);
    } else if (cmd == "CLIENTS") {
        const wxString channel = TakeWordParam(params);
        for (wxString nick = TakeWordParam(params); !nick.empty(); nick = TakeWordParam(params))
            events.OnChannelJoin(channel, nick);
    } else if (cmd == "SAYPRIVATE") {
        const wxString nick = TakeWordParam(params);
        if (FilterPrivateEcho(nick, params))
            return;
        // The own line as the chat shows and logs it: a key given in it stays hidden.
        const wxString prefix = "SAYPRIVATE " + nick + " ";
        events.OnPrivateMessage(nick, MaskSecrets(prefix + params).Mid(prefix.length()), true);
    } else if (cmd == "SAIDPRIVATE") {
        const wxString nick = TakeWordParam(params);
        if (HandleRelayAnswer(nick, params))
            return;
        events.OnPrivateMessage(nick, params, false);
    } else if (cmd == "JOINBATTLE") {
        const int id = int(TakeIntParam(params));
        const wxString gamehash = HashToUnsignedText(TakeWordParam(params));
        m_battle_id = id;
        events.OnJoinedBattle(id, gamehash);
        events.OnBattleInfoUpdated(id);
    } else if (cmd == "CLIENTBATTLESTATUS") {
        const wxString nick = TakeWordParam(params);
        const long status = TakeIntParam(params);
        const long colour = TakeIntParam(params);
        events.OnClientBattleStatus(m_battle_id, nick, ParseBattleStatusWithColour(status, colour));
    } else if (cmd == "ADDSTARTRECT") {
        const int ally = int(TakeIntParam(params));
        const int left = int(TakeIntParam(params));
        const int top = int(TakeIntParam(params));
        const int right = int(TakeIntParam(params));
        const int bottom = int(TakeIntParam(params));
        events.OnBattleStartRectAdd(m_battle_id, ally, left, top, right, bottom);
    } else if (cmd == "REMOVESTARTRECT") {
        const int ally = int(TakeIntParam(params));
        events.OnBattleStartRectRemove(m_battle_id, ally);
    } else if (cmd == "ENABLEALLUNITS") {
        events.OnBattleEnableAllUnits(m_battle_id);
    } else if (cmd == "ENABLEUNITS") {
        for (wxString unit = TakeWordParam(params); !unit.empty(); unit = TakeWordParam(params))
            events.OnBattleEnableUnit(m_battle_id, unit);
    } else if (cmd == "DISABLEUNITS") {
        for (wxString unit = TakeWordParam(params); !unit.empty(); unit = TakeWordParam(params))
            events.OnBattleDisableUnit(m_battle_id, unit, 0);
    } else if (cmd == "CHANNEL") {
        const wxString name = TakeWordParam(params);
        const int users = int(TakeIntParam(params));
        const wxString topic = TakeSentenceParam(params);
        events.OnChannelList(name, users, topic);
    } else if (cmd == "ENDOFCHANNELS") {
        // Known, nothing to do.
    } else if (cmd == "REQUESTBATTLESTATUS") {
        events.OnRequestBattleStatus(m_battle_id);
    } else if (cmd == "SAIDBATTLE") {
        const wxString nick = TakeWordParam(params);
        events.OnSaidBattle(m_battle_id, nick, params);
    } else if (cmd == "SAIDBATTLEEX") {
        const wxString nick = TakeWordParam(params);
        events.OnBattleAction(m_battle_id, nick, params);
    } else if (cmd == "AGREEMENT") {
        m_agreement_text += TakeSentenceParam(params) + "\n";
    } else if (cmd == "AGREEMENTEND") {
        events.OnAcceptAgreement(m_agreement_text);
        m_agreement_text.clear();
    } else if (cmd == "OPENBATTLE") {
        const int id = int(TakeIntParam(params));
        m_battle_id = id;
        events.OnHostedBattle(id);
    } else if (cmd == "ADDBOT") {
        const int id = int(TakeIntParam(params));
        const wxString nick = TakeWordParam(params);
        const wxString owner = TakeWordParam(params);
        const long status = TakeIntParam(params);
        const long colour = TakeIntParam(params);
        const wxString ai = TakeSentenceParam(params);
        UserBattleStatus bs = ParseBattleStatusWithColour(status, colour);
        bs.ai_library = SupportsSkirmishAi() ? ai.BeforeFirst('|') : ai;
        bs.ai_version = ai.AfterFirst('|');
        bs.owner = owner;
        events.OnBattleAddBot(id, nick, bs);
    } else if (cmd == "UPDATEBOT") {
        const int id = int(TakeIntParam(params));
        const wxString nick = TakeWordParam(params);
        const long status = TakeIntParam(params);
        const long colour = TakeIntParam(params);
        events.OnBattleUpdateBot(id, nick, ParseBattleStatusWithColour(status, colour));
    } else if (cmd == "REMOVEBOT") {
        const int id = int(TakeIntParam(params));
        const wxString nick = TakeWordParam(params);
        events.OnBattleRemoveBot(id, nick);
    } else if (cmd == "RING") {
        events.OnRing(TakeWordParam(params));
    } else if (cmd == "SERVERMSG") {
        events.OnServerMessage(params);
    } else if (cmd == "JOINBATTLEFAILED") {
        events.OnServerMessage("Failed to join battle. " + TakeSentenceParam(params));
    } else if (cmd == "OPENBATTLEFAILED") {
        events.OnServerMessage("Failed to host new battle on server. " + TakeSentenceParam(params));
    } else if (cmd == "JOINFAILED") {
        const wxString channel = TakeWordParam(params);
        const wxString reason = TakeSentenceParam(params);
        events.OnServerMessage("Failed to join channel #" + channel + ". " + reason);
    } else if (cmd == "CHANNELMESSAGE") {
        const wxString channel = TakeWordParam(params);
        events.OnChannelMessage(channel, params);
    } else if (cmd == "ACQUIREUSERID") {
        SendCmd("USERID", UnsignedToString(m_user_id_crc.GetCrc()));
    } else if (cmd == "FORCELEAVECHANNEL") {
        const wxString channel = TakeWordParam(params);
        const wxString by = TakeWordParam(params);
        const wxString reason = TakeSentenceParam(params);
        events.OnChannelPart(channel, GetMe().GetNick(), "Kicked by <" + by + "> " + reason);
    } else if (cmd == "DENIED") {
        if (m_online)
            return;
        events.OnServerMessage(TakeSentenceParam(params));
        Disconnect();
    } else if (cmd == "HOSTPORT") {
        events.OnHostExternalUdpPort(int(TakeIntParam(params)));
    } else if (cmd == "UDPSOURCEPORT") {
        events.OnMyExternalUdpSourcePort(int(TakeIntParam(params)));
        if (m_join_after_udp_port)
            FinalizeJoinBattle();
    } else if (cmd == "CLIENTIPPORT") {
        const wxString nick = TakeWordParam(params);
        const wxString ip = TakeWordParam(params);
        const int port = int(TakeIntParam(params));
        events.OnClientIPPort(nick, ip, port);
    } else if (cmd == "SETSCRIPTTAGS") {
        for (wxString tag = TakeSentenceParam(params); !tag.empty(); tag = TakeSentenceParam(params)) {
            const wxString key = tag.BeforeFirst('=').Lower();
            const wxString value = tag.AfterFirst('=');
            events.OnSetBattleInfo(m_battle_id, key, value);
        }
        events.OnBattleInfoUpdated(m_battle_id);
    } else if (cmd == "FORCEQUITBATTLE") {
        m_relay_bot.clear();
        events.OnKickedFromBattle();
    } else if (cmd == "BROADCAST") {
        events.OnServerMessage(params);
    } else if (cmd == "SERVERMSGBOX") {
        events.OnServerMessageBox(params);
    } else if (cmd == "REDIRECT") {
        if (m_online)
            return;
        const wxString address = TakeWordParam(params);
        int port = int(TakeIntParam(params));
        if (address.empty())
            return;
        if (port == 0)
            port = 8200;
        events.OnRedirect(address, port, m_username, m_password);
    } else if (cmd == "MUTELISTBEGIN") {
        m_mutelist_channel = TakeWordParam(params);
        events.OnMutelistBegin(m_mutelist_channel);
    } else if (cmd == "MUTELIST") {
        const wxString nick = TakeWordParam(params);
        const wxString remaining = TakeWordParam(params);
        events.OnMutelistItem(m_mutelist_channel, nick, remaining);
    } else if (cmd == "MUTELISTEND") {
        events.OnMutelistEnd(m_mutelist_channel);
        m_mutelist_channel.clear();
    } else {
        wxLogMessage("??? Cmd: %s params: %s", cmd, inparams);
        events.OnUnknownCommand(cmd, inparams);
    }
}
