// The receiving half of the protocol: one incoming command at a time.
#include "net/naxserver.h"

#include "content/tarnelcorvanelib.h"
#include "core/checks.h"
#include "core/conversion.h"
#include "core/loglevel.h"
#include "core/platform.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/serverevents.h"
#include "model/user.h"
#include "net/commandwords.h"
#include "net/statusencoding.h"

#include <wx/log.h>
#include <wx/version.h>

#include <locale>
#include <sstream>

namespace {

// The stats report separates its fields by blanks, so each value has to be a single word: "Windows
// 10" becomes "Windows10".
wxString WithoutBlanks(wxString text)
{
    text.Replace(" ", "");
    return text;
}

// Used for the own echoes, where either account may be the addressee.
bool IsStatsAccount(const wxString& nick)
{
    return nick == kStatsAccountPrimary || nick == kStatsAccountSecondary;
}

// Status and colour arrive as signed decimals but are bit patterns. The cast keeps the low 32
// bits, so -1 becomes 0xFFFFFFFF. The colour is a field of its own on the wire and is filled in
// after the status has been parsed.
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
    // Text that does not begin with a number, or a number out of range, gives 0, which the
    // NAXSERVER row reports as an unsupported version. "0.36" gives 0.36.
    if (!(in >> version))
        return 0;
    return version;
}

// Decides in the ADDBOT row whether an AI text is split into name and version.
bool NaxServer::SupportsSkirmishAi()
{
    return corvanelib().SupportsFeature(3);
}

// Lets through the three listed values and fails the assertion for others. BATTLEOPENED calls this
// while building the arguments of OnBattleOpened, so a throwing assertion means the battle is not
// announced.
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

// Runs at LOGININFOEND, when the ADDUSER lines of the login have filled the user list that
// UserExists consults. Accounts that are not online are skipped. The relay manager list is
// requested here as well, so the same setting governs both.
void NaxServer::SendStatsReport()
{
    const wxString report = "stats.report " + GetProgramVersion() + " " + WithoutBlanks(wxVERSION_STRING) + " " +
                            WithoutBlanks(GetOperatingSystemName());
    for (const wxString& account : {kStatsAccountPrimary, kStatsAccountSecondary})
        if (UserExists(account))
            SayPrivate(account, report);
    if (UserExists(kRelayManagerListAccount))
        SayPrivate(kRelayManagerListAccount, "!listmanagers");
}

// True when the echo of an own private message is protocol traffic that the chat hides.
bool NaxServer::FilterPrivateEcho(const wxString& nick, const wxString& msg) const
{
    // HostBattle stores the manager before it sends "!spawn", so the echo already matches here.
    // Lines without the leading "!" remain visible, as they are ordinary chat with that user.
    if ((nick == m_relay_bot || nick == m_relay_manager) && msg.StartsWith("!"))
        return true;
    if (nick == kRelayManagerListAccount && msg == "!listmanagers")
        return true;
    // Compared by prefix, since the rest of the report varies with program version and system.
    if (IsStatsAccount(nick) && msg.StartsWith("stats.report"))
        return true;
    return false;
}

// True when the private message was a relay-hosting answer and goes no further.
bool NaxServer::HandleRelayAnswer(const wxString& nick, const wxString& msg)
{
    // The next private message of the manager that was asked counts as its answer. One that starts
    // with character code 1 is an error, shown from after its first blank; any other is taken
    // whole as the nick of the bot, for which ADDUSER and BATTLEOPENED then watch.
    if (!m_relay_manager.empty() && nick == m_relay_manager) {
        if (msg.StartsWith(wxString(wxUniChar(1))))
            m_server_events->OnServerMessageBox(msg.AfterFirst(' '));
        else
            m_relay_bot = msg;
        // The request is answered, so later messages from this manager are chat again.
        m_relay_manager.clear();
        return true;
    }
    if (nick == kRelayManagerListAccount && msg.StartsWith("managerlist ")) {
        // The names are separated by TABs, and the null character switches off wxSplit's escape
        // handling, so a backslash in a name stays as it is.
        m_relay_managers = wxSplit(msg.AfterFirst(' '), '\t', '\0');
        // Runs backwards so that RemoveAt does not shift entries still to be visited; testing
        // before the decrement ends the loop at 0 without wrapping. Names a and b with an empty
        // one between them leave a list of 2.
        for (size_t i = m_relay_managers.GetCount(); i-- > 0;)
            if (m_relay_managers[i].empty())
                m_relay_managers.RemoveAt(i);
        return true;
    }
    return false;
}

// Entry for a command given as text, such as the SERVERMSG that /testmd5 feeds in with reply id
// -1. An unlisted word is reported with its original spelling, which the enumerator could not give
// back.
void NaxServer::ExecuteCommand(const wxString& cmd, const wxString& inparams, int replyid)
{
    const CommandWord command = CommandWordOf(cmd);
    if (command == CommandWord::UNKNOWN)
        OnUnknownWord(cmd, inparams);
    else
        ExecuteCommand(command, inparams, replyid);
}

void NaxServer::OnUnknownWord(const wxString& cmd, const wxString& inparams)
{
    VX_LOG_MESSAGE("??? Cmd: %s params: %s", cmd, inparams);
    m_server_events->OnUnknownCommand(cmd, inparams);
}

// Makes the cursor that the row will consume; it starts at the first parameter and lasts for this
// one command.
void NaxServer::ExecuteCommand(CommandWord command, const wxString& inparams, int replyid)
{
    ParamCursor params(inparams);
    ExecuteCommand(command, params, replyid);
}

// Lends out a string from a pool, so that frequent commands can reuse its buffer instead of
// allocating a new one. The count of leases is the index of the next free string, and the pool
// grows when all are lent. An event that leads to another command while a lease is held therefore
// gets a different string. Through the unique_ptr the strings stay in place when the pool grows,
// which keeps outer references valid. Leases must end in reverse order.
NaxServer::WordLease::WordLease(NaxServer& server)
    : word(server.m_words_leased < server.m_word_room.size()
               ? *server.m_word_room[server.m_words_leased]
               : *server.m_word_room.emplace_back(std::make_unique<wxString>())),
      m_server(server)
{
    // Raised after the initialisers, which still need the old count as their index.
    ++server.m_words_leased;
}

// Each row takes its fields off the cursor in the order they stand on the line, then updates
// members and raises the event. A Take call moves the cursor, so dropping or swapping one misreads
// the fields behind it. Several fields are therefore taken into locals first: C++ leaves the
// evaluation order of function arguments open. The order of member updates and events matters too,
// as handlers may look at the members.
void NaxServer::ExecuteCommand(CommandWord command, ParamCursor& params, int replyid)
{
    ServerEvents& events = *m_server_events;

    switch (command) {
    case CommandWord::NAXSERVER: {
        const wxString version = TakeWordParam(params);
        const wxString engine = TakeWordParam(params);
        const long udpport = TakeIntParam(params);
        // The value is dropped, but the field must still be consumed.
        TakeBoolParam(params); // LAN mode: not used
        m_protocol_version = ParseProtocolVersion(version);
        m_server_udp_port = int(udpport);
        // A version that could not be read is 0 and makes the third argument false.
        events.OnConnected("Nax Server", version, m_protocol_version > 0, engine);
        break;
    }
    case CommandWord::ACCEPTED: {
        // A repeated ACCEPTED must not raise OnLogin again.
        if (m_online)
            return;
        m_online = true;
        // The server's spelling of the name replaces the one used to log in. It is set before
        // OnLogin because GetMe searches by it.
        m_username = params.Rest();
        events.OnLogin();
        break;
    }
    case CommandWord::MOTD: {
        events.OnMotd(params.Rest());
        break;
    }
    case CommandWord::ADDUSER: {
        const WordLease lease(*this);
        const wxString& nick = lease.word;
        TakeWordParam(params, lease.word);
        const wxString country = TakeWordParam(params);
        const long cpu = TakeIntParam(params);
        events.OnNewUser(nick, country, int(cpu));
        // This is the bot named in the manager's answer. Its login is the moment to hand it the
        // parameters that HostBattle put aside, after OnNewUser has announced the bot.
        if (!m_relay_bot.empty() && nick == m_relay_bot) {
            RelayCmd("OPENBATTLE", m_pending_open_battle);
            m_pending_open_battle.clear();
        }
        break;
    }
    case CommandWord::CLIENTSTATUS: {
        const WordLease lease(*this);
        const wxString& nick = lease.word;
        TakeWordParam(params, lease.word);
        const long status = TakeIntParam(params);
        events.OnUserStatus(nick, ParseUserStatus(int(status)));
        break;
    }
    case CommandWord::BATTLEOPENED: {
        const int id = int(TakeIntParam(params));
        const bool replay = TakeBoolParam(params);
        const int nat = int(TakeIntParam(params));
        const wxString founder = TakeWordParam(params);
        const wxString ip = TakeWordParam(params);
        const int port = int(TakeIntParam(params));
        const int maxplayers = int(TakeIntParam(params));
        const bool haspass = TakeBoolParam(params);
        const int rank = int(TakeIntParam(params));
        // Hashes are handled as unsigned text inside the program, whereas OpenBattleParams writes
        // them in signed form.
        const wxString maphash = HashToUnsignedText(TakeWordParam(params));
        const wxString map = TakeSentenceParam(params);
        const wxString title = TakeSentenceParam(params);
        const wxString game = TakeSentenceParam(params);
        events.OnBattleOpened(id, replay, IntToNatType(nat), founder, ip, port, maxplayers, haspass, rank, maphash,
                              map, title, game);
        // The own relay-hosted battle is known by its founder, the bot. This has to follow
        // OnBattleOpened, since GetBattle and JoinBattle both need the battle to be listed. The
        // user then joins like any other player, with the password last used for hosting.
        if (!m_relay_bot.empty() && founder == m_relay_bot) {
            GetBattle(id).SetRelayHosted(true);
            JoinBattle(id, settings().GetLastHostPassword());
        }
        break;
    }
    case CommandWord::JOINEDBATTLE: {
        const int id = int(TakeIntParam(params));
        // The nick is read into a leased string, which has to stay leased until the event has
        // returned.
        const WordLease lease(*this);
        const wxString& nick = lease.word;
        TakeWordParam(params, lease.word);
        events.OnUserJoinedBattle(id, nick);
        break;
    }
    case CommandWord::UPDATEBATTLEINFO: {
        const int id = int(TakeIntParam(params));
        const int spectators = int(TakeIntParam(params));
        const bool locked = TakeBoolParam(params);
        const wxString maphash = HashToUnsignedText(TakeWordParam(params));
        const wxString map = TakeSentenceParam(params);
        events.OnBattleInfoUpdated(id, spectators, locked, maphash, map);
        break;
    }
    case CommandWord::LOGININFOEND: {
        // The setting is asked at each login, so a change applies from the next one.
        if (settings().GetReportStats())
            SendStatsReport();
        events.OnLoginInfoComplete();
        break;
    }
    case CommandWord::REMOVEUSER: {
        const wxString nick = TakeWordParam(params);
        // The own user stays in the list, where GetMe looks for it.
        if (nick == m_username)
            return;
        events.OnUserQuit(nick);
        // A founder who quits takes his battle along.
        if (m_battle_id != -1 && !BattleExists(m_battle_id))
            m_battle_id = -1;
        break;
    }
    case CommandWord::BATTLECLOSED: {
        const int id = int(TakeIntParam(params));
        // The relay bot has done its work once its battle closes. It is cleared only for the
        // current battle; others closing do not matter.
        if (id == m_battle_id)
            m_relay_bot.clear();
        events.OnBattleClosed(id);
        // Forgotten after the events, which still look at it.
        if (id == m_battle_id)
            m_battle_id = -1;
        break;
    }
    case CommandWord::LEFTBATTLE: {
        const int id = int(TakeIntParam(params));
        const wxString nick = TakeWordParam(params);
        // The event comes first, so its handlers still see m_battle_id. Only the own departure
        // resets it; another player leaving the same battle does not.
        events.OnUserLeftBattle(id, nick);
        if (id == m_battle_id && nick == m_username)
            m_battle_id = -1;
        break;
    }
    case CommandWord::PONG: {
        // The reply id is passed on so that the answer can be matched to its ping.
        OnPong(replyid);
        break;
    }
    case CommandWord::JOIN: {
        const wxString channel = TakeWordParam(params);
        events.OnJoinChannelResult(true, channel, wxEmptyString);
        break;
    }
    case CommandWord::SAID: {
        const wxString channel = TakeWordParam(params);
        const wxString nick = TakeWordParam(params);
        events.OnChannelSaid(channel, nick, params.Rest());
        break;
    }
    case CommandWord::JOINED: {
        const wxString channel = TakeWordParam(params);
        const wxString nick = TakeWordParam(params);
        events.OnUserJoinChannel(channel, nick);
        break;
    }
    case CommandWord::LEFT: {
        const wxString channel = TakeWordParam(params);
        const wxString nick = TakeWordParam(params);
        const wxString reason = TakeSentenceParam(params);
        events.OnChannelPart(channel, nick, reason);
        break;
    }
    case CommandWord::CHANNELTOPIC: {
        const wxString channel = TakeWordParam(params);
        const wxString author = TakeWordParam(params);
        // Milliseconds since the epoch: more than 32 bits hold.
        wxLongLong_t ms = 0;
        // A field that is not a number counts as 0. Otherwise 1500000000000 ms becomes 1500000000
        // seconds for the event.
        if (!TakeWordParam(params).ToLongLong(&ms))
            ms = 0;
        wxString topic = params.Rest();
        // Undoes the escaping of EscapeLineFeeds, through which a topic fits on one protocol line.
        topic.Replace("\\n", "\n");
        events.OnChannelTopic(channel, author, topic, static_cast<long>(ms / 1000));
        break;
    }
    case CommandWord::SAIDEX: {
        const wxString channel = TakeWordParam(params);
        const wxString nick = TakeWordParam(params);
        events.OnChannelAction(channel, nick, params.Rest());
        break;
    }
    case CommandWord::CLIENTS: {
        const wxString channel = TakeWordParam(params);
        events.OnChannelClients(channel, WordList(params.RestView()));
        break;
    }
    case CommandWord::SAYPRIVATE: {
        const wxString nick = TakeWordParam(params);
        const wxString msg = params.Rest();
        // Hidden echoes end here, before any event, so they are neither shown nor logged as chat.
        if (FilterPrivateEcho(nick, msg))
            return;
        // The own line as the chat shows and logs it: a key given in it stays hidden.
        const wxString prefix = "SAYPRIVATE " + nick + " ";
        // The prefix is put in front so that MaskSecrets sees a complete command line, then cut
        // off again by its length. Masking must therefore leave these first characters unchanged.
        events.OnPrivateMessage(nick, MaskSecrets(prefix + msg).Mid(prefix.length()), true);
        break;
    }
    case CommandWord::SAIDPRIVATE: {
        const wxString nick = TakeWordParam(params);
        const wxString msg = params.Rest();
        // An answer that belongs to relay hosting is used up here and does not open a private
        // chat.
        if (HandleRelayAnswer(nick, msg))
            return;
        events.OnPrivateMessage(nick, msg, false);
        break;
    }
    case CommandWord::JOINBATTLE: {
        const int id = int(TakeIntParam(params));
        const wxString gamehash = HashToUnsignedText(TakeWordParam(params));
        // Set before the events, so that a handler calling GetCurrentBattle gets the battle just
        // joined.
        m_battle_id = id;
        events.OnJoinedBattle(id, gamehash);
        events.OnBattleInfoUpdated(id);
        break;
    }
    case CommandWord::CLIENTBATTLESTATUS: {
        const wxString nick = TakeWordParam(params);
        const long status = TakeIntParam(params);
        const long colour = TakeIntParam(params);
        // The line names no battle; it concerns the one the user is in, so m_battle_id supplies
        // the id. The start rectangle and unit rows below rely on it in the same way.
        events.OnClientBattleStatus(m_battle_id, nick, ParseBattleStatusWithColour(status, colour));
        break;
    }
    case CommandWord::ADDSTARTRECT: {
        const int ally = int(TakeIntParam(params));
        const int left = int(TakeIntParam(params));
        const int top = int(TakeIntParam(params));
        const int right = int(TakeIntParam(params));
        const int bottom = int(TakeIntParam(params));
        events.OnBattleStartRectAdd(m_battle_id, ally, left, top, right, bottom);
        break;
    }
    case CommandWord::REMOVESTARTRECT: {
        const int ally = int(TakeIntParam(params));
        events.OnBattleStartRectRemove(m_battle_id, ally);
        break;
    }
    case CommandWord::ENABLEALLUNITS: {
        events.OnBattleEnableAllUnits(m_battle_id);
        break;
    }
    case CommandWord::ENABLEUNITS: {
        // The list has no count; the first empty word marks its end. A line without units raises
        // no event.
        for (wxString unit = TakeWordParam(params); !unit.empty(); unit = TakeWordParam(params))
            events.OnBattleEnableUnit(m_battle_id, unit);
        break;
    }
    case CommandWord::DISABLEUNITS: {
        for (wxString unit = TakeWordParam(params); !unit.empty(); unit = TakeWordParam(params))
            events.OnBattleDisableUnit(m_battle_id, unit, 0);
        break;
    }
    case CommandWord::CHANNEL: {
        const wxString name = TakeWordParam(params);
        const int users = int(TakeIntParam(params));
        const wxString topic = TakeSentenceParam(params);
        events.OnChannelList(name, users, topic);
        break;
    }
    case CommandWord::ENDOFCHANNELS: {
        // Known, nothing to do.
        break;
    }
    case CommandWord::REQUESTBATTLESTATUS: {
        events.OnRequestBattleStatus(m_battle_id);
        break;
    }
    case CommandWord::SAIDBATTLE: {
        const wxString nick = TakeWordParam(params);
        events.OnSaidBattle(m_battle_id, nick, params.Rest());
        break;
    }
    case CommandWord::SAIDBATTLEEX: {
        const wxString nick = TakeWordParam(params);
        events.OnBattleAction(m_battle_id, nick, params.Rest());
        break;
    }
    case CommandWord::AGREEMENT: {
        // The text arrives one line per command and is collected until AGREEMENTEND, with the line
        // feed put back after each.
        m_agreement_text += TakeSentenceParam(params) + "\n";
        break;
    }
    case CommandWord::AGREEMENTEND: {
        events.OnAcceptAgreement(m_agreement_text);
        // Emptied after use, so that an agreement sent again does not begin with the old text.
        m_agreement_text.clear();
        break;
    }
    case CommandWord::OPENBATTLE: {
        const int id = int(TakeIntParam(params));
        // As with JOINBATTLE, the id is stored before the event so that handlers find the battle.
        m_battle_id = id;
        events.OnHostedBattle(id);
        break;
    }
    case CommandWord::ADDBOT: {
        const int id = int(TakeIntParam(params));
        const wxString nick = TakeWordParam(params);
        const wxString owner = TakeWordParam(params);
        const long status = TakeIntParam(params);
        const long colour = TakeIntParam(params);
        const wxString ai = TakeSentenceParam(params);
        UserBattleStatus bs = ParseBattleStatusWithColour(status, colour);
        // "Name|1.0" is split into library "Name" and version "1.0" if skirmish AIs are supported;
        // otherwise the library keeps the whole text. Without a bar the library is the full text
        // in both cases and the version is empty.
        bs.ai_library = SupportsSkirmishAi() ? ai.BeforeFirst('|') : ai;
        bs.ai_version = ai.AfterFirst('|');
        bs.owner = owner;
        events.OnBattleAddBot(id, nick, bs);
        break;
    }
    case CommandWord::UPDATEBOT: {
        const int id = int(TakeIntParam(params));
        const wxString nick = TakeWordParam(params);
        const long status = TakeIntParam(params);
        const long colour = TakeIntParam(params);
        events.OnBattleUpdateBot(id, nick, ParseBattleStatusWithColour(status, colour));
        break;
    }
    case CommandWord::REMOVEBOT: {
        const int id = int(TakeIntParam(params));
        const wxString nick = TakeWordParam(params);
        events.OnBattleRemoveBot(id, nick);
        break;
    }
    case CommandWord::RING: {
        events.OnRing(TakeWordParam(params));
        break;
    }
    case CommandWord::SERVERMSG: {
        events.OnServerMessage(params.Rest());
        break;
    }
    case CommandWord::JOINBATTLEFAILED: {
        events.OnServerMessage("Failed to join battle. " + TakeSentenceParam(params));
        break;
    }
    case CommandWord::OPENBATTLEFAILED: {
        events.OnServerMessage("Failed to host new battle on server. " + TakeSentenceParam(params));
        break;
    }
    case CommandWord::JOINFAILED: {
        const wxString channel = TakeWordParam(params);
        const wxString reason = TakeSentenceParam(params);
        // The join did not succeed, so it no longer counts as sent.
        m_joins_sent.erase(channel);
        events.OnServerMessage("Failed to join channel #" + channel + ". " + reason);
        break;
    }
    case CommandWord::CHANNELMESSAGE: {
        const wxString channel = TakeWordParam(params);
        events.OnChannelMessage(channel, params.Rest());
        break;
    }
    case CommandWord::ACQUIREUSERID: {
        // The checksum is sent as unsigned decimal, so values above the signed range do not turn
        // negative.
        SendCmd("USERID", UnsignedToString(m_user_id_crc.GetCrc()));
        break;
    }
    case CommandWord::FORCELEAVECHANNEL: {
        const wxString channel = TakeWordParam(params);
        const wxString by = TakeWordParam(params);
        const wxString reason = TakeSentenceParam(params);
        // Forgets the join just as PartChannel does, though here the server ended the membership.
        m_joins_sent.erase(channel);
        // Reported as the own user's departure, with the kicker and the reason folded into one
        // text.
        events.OnChannelPart(channel, GetMe().GetNick(), "Kicked by <" + by + "> " + reason);
        break;
    }
    case CommandWord::DENIED: {
        // Refusal belongs to the login phase; once online it must not drop the connection.
        if (m_online)
            return;
        // The reason is passed on before Disconnect ends the session.
        events.OnServerMessage(TakeSentenceParam(params));
        Disconnect();
        break;
    }
    case CommandWord::HOSTPORT: {
        events.OnHostExternalUdpPort(int(TakeIntParam(params)));
        break;
    }
    case CommandWord::UDPSOURCEPORT: {
        // The event delivers the port before the join goes out. The flag is tested because this
        // answer can also arrive when no join is waiting, and FinalizeJoinBattle lowers it.
        events.OnMyExternalUdpSourcePort(int(TakeIntParam(params)));
        if (m_join_after_udp_port)
            FinalizeJoinBattle();
        break;
    }
    case CommandWord::CLIENTIPPORT: {
        const wxString nick = TakeWordParam(params);
        const wxString ip = TakeWordParam(params);
        const int port = int(TakeIntParam(params));
        events.OnClientIPPort(nick, ip, port);
        break;
    }
    case CommandWord::SETSCRIPTTAGS: {
        // Tags are taken until an empty one. Keys are lowered so that lookups do not depend on the
        // server's spelling, while values keep their case. Cutting at the first "=" leaves later
        // ones in the value: "A=b=c" gives key "a" and value "b=c".
        for (wxString tag = TakeSentenceParam(params); !tag.empty(); tag = TakeSentenceParam(params)) {
            const wxString key = tag.BeforeFirst('=').Lower();
            const wxString value = tag.AfterFirst('=');
            events.OnSetBattleInfo(m_battle_id, key, value);
        }
        // Raised once after the whole batch, not per tag.
        events.OnBattleInfoUpdated(m_battle_id);
        break;
    }
    case CommandWord::FORCEQUITBATTLE: {
        // Only the relay bot is forgotten here; m_battle_id is reset by the LEFTBATTLE or
        // BATTLECLOSED rows.
        m_relay_bot.clear();
        events.OnKickedFromBattle();
        break;
    }
    case CommandWord::BROADCAST: {
        events.OnServerMessage(params.Rest());
        break;
    }
    case CommandWord::SERVERMSGBOX: {
        events.OnServerMessageBox(params.Rest());
        break;
    }
    case CommandWord::REDIRECT: {
        // A redirect is followed only before login has completed.
        if (m_online)
            return;
        const wxString address = TakeWordParam(params);
        int port = int(TakeIntParam(params));
        if (address.empty())
            return;
        // Port 0 is replaced by the default 8200; an empty address, by contrast, drops the
        // redirect altogether.
        if (port == 0)
            port = 8200;
        // Name and password go along so that the login can be repeated at the new address.
        events.OnRedirect(address, port, m_username, m_password);
        break;
    }
    case CommandWord::MUTELISTBEGIN: {
        // The MUTELIST lines that follow do not repeat the channel, so it is remembered until
        // MUTELISTEND.
        m_mutelist_channel = TakeWordParam(params);
        events.OnMutelistBegin(m_mutelist_channel);
        break;
    }
    case CommandWord::MUTELIST: {
        const wxString nick = TakeWordParam(params);
        const wxString remaining = TakeWordParam(params);
        events.OnMutelistItem(m_mutelist_channel, nick, remaining);
        break;
    }
    case CommandWord::MUTELISTEND: {
        events.OnMutelistEnd(m_mutelist_channel);
        // Cleared after the event, which still needs the name.
        m_mutelist_channel.clear();
        break;
    }
    default:
        // A word of the code table that no row handles.
        OnUnknownWord(CommandWordText(command), params.Rest());
        break;
    }
}
