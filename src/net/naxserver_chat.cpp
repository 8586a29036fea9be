// Outgoing chat, channel and moderation commands, the own user status and the slash
// commands typed into a chat box.
#include "net/naxserver.h"

#include "core/settings.h"
#include "model/user.h"
#include "net/socket.h"
#include "net/statusencoding.h"

#include <wx/log.h>
#include <wx/tokenzr.h>

#include <string_view>

namespace {

void Trace(const char* name, const wxString& params = wxString())
{
    // Callers pass a channel name here at most; keys and message texts are not handed to the log.
    wxLogVerbose("%s ( %s )", name, params);
}

// A topic travels on one protocol line: its line feeds go as backslash and n.
wxString EscapeLineFeeds(wxString text)
{
    text.Replace("\n", "\\n");
    return text;
}

} // namespace

// Records the join and the key before sending. A later join of the same channel overwrites the
// key, and the entry in m_joins_sent is taken out again by PartChannel, JOINFAILED or
// FORCELEAVECHANNEL. An empty key simply leaves a trailing blank after the channel name.
void NaxServer::JoinChannel(const wxString& channel, const wxString& key)
{
    Trace("JoinChannel", channel);
    m_joins_sent.insert(channel);
    m_channel_keys[channel] = key;
    SendCmd("JOIN", channel + " " + key);
}

void NaxServer::PartChannel(const wxString& channel)
{
    Trace("PartChannel", channel);
    // Only the join record goes; the key stays in m_channel_keys.
    m_joins_sent.erase(channel);
    SendCmd("LEAVE", channel);
}

void NaxServer::DoActionChannel(const wxString& channel, const wxString& msg)
{
    Trace("DoActionChannel");
    SendCmd("SAYEX", channel + " " + msg);
}

void NaxServer::SayChannel(const wxString& channel, const wxString& msg)
{
    Trace("SayChannel");
    SendCmd("SAY", channel + " " + msg);
}

// Sends without showing anything itself. The server's SAYPRIVATE echo is what the dispatcher turns
// into the own chat line, after FilterPrivateEcho has held back protocol traffic such as "!spawn".
void NaxServer::SayPrivate(const wxString& nick, const wxString& msg)
{
    Trace("SayPrivate");
    SendCmd("SAYPRIVATE", nick + " " + msg);
}

void NaxServer::DoActionPrivate(const wxString& nick, const wxString& msg)
{
    Trace("DoActionPrivate");
    SendCmd("SAYPRIVATEEX", nick + " " + msg);
}

// The battle id is unused because SAYBATTLE has no field for it; the same holds for SAYBATTLEEX
// below.
void NaxServer::SayBattle(int /*battleid*/, const wxString& msg)
{
    Trace("SayBattle");
    SendCmd("SAYBATTLE", msg);
}

void NaxServer::DoActionBattle(int /*battleid*/, const wxString& msg)
{
    Trace("DoActionBattle");
    SendCmd("SAYBATTLEEX", msg);
}

void NaxServer::Ring(const wxString& nick)
{
    Trace("Ring");
    SendCmd("RING", nick);
}

void NaxServer::SetChannelTopic(const wxString& channel, const wxString& topic)
{
    // A topic of two lines, a and b, goes out as the four characters a, backslash, n, b. The
    // dispatcher's CHANNELTOPIC row turns the pair back into a line feed.
    SendCmd("CHANNELTOPIC", channel + " " + EscapeLineFeeds(topic));
}

void NaxServer::SetChannelKey(const wxString& channel, const wxString& key)
{
    SendCmd("SETCHANNELKEY", channel + " " + key);
}

void NaxServer::MuteUser(const wxString& channel, const wxString& nick, int minutes, bool byip)
{
    // Muting bob in main for 5 minutes by address gives "main bob 5 ip"; without byip the last
    // word is left out rather than sent as a zero.
    SendCmd("MUTE", channel + " " + nick + wxString::Format(" %d", minutes) + (byip ? " ip" : ""));
}

void NaxServer::UnmuteUser(const wxString& channel, const wxString& nick)
{
    SendCmd("UNMUTE", channel + " " + nick);
}

void NaxServer::KickUser(const wxString& nick, const wxString& text)
{
    SendCmd("KICKUSER", nick + " " + text);
}

void NaxServer::GetUserIP(const wxString& nick)
{
    SendCmd("GETIP", nick);
}

void NaxServer::GetUserLastLogin(const wxString& nick)
{
    SendCmd("GETLASTLOGINTIME", nick);
}

void NaxServer::GetUserLastIP(const wxString& nick)
{
    SendCmd("GETLASTIP", nick);
}

void NaxServer::FindUsersByIP(const wxString& address)
{
    SendCmd("FINDIP", address);
}

void NaxServer::SetBotMode(const wxString& nick, bool isbot)
{
    SendCmd("SETBOTMODE", nick + (isbot ? " 1" : " 0"));
}

// The whole text is passed as the command, with no parameters, so the caller supplies a complete
// protocol line.
void NaxServer::SendRaw(const wxString& raw)
{
    SendCmd(raw);
}

void NaxServer::GetInGameTime(const wxString& nick)
{
    SendCmd("GETINGAMETIME", nick);
}

void NaxServer::RequestChannels()
{
    SendCmd("CHANNELS");
}

void NaxServer::SendMyUserStatus()
{
    Trace("SendMyUserStatus");
    // Packs what the user model holds at this moment, so a status change must be written to the
    // own user before this call.
    SendCmd("MYSTATUS", wxString::Format("%d", PackUserStatus(GetMe().GetStatus())));
}

// Keeps the looked-up user in m_me, so that repeated calls skip the search in the user list. The
// cached pointer counts as good while no user has been removed since and its nick still equals
// m_username. The removal count is compared first, because after a removal the pointer may dangle
// and must not be read for its nick.
User& NaxServer::GetMe()
{
    // Compares the characters in place, without building temporary strings.
    const auto view = [](const wxString& s) { return std::wstring_view(s.wx_str(), s.length()); };
    if (m_me == nullptr || m_me_removals != m_users.GetRemovalCount() || view(m_me->GetNick()) != view(m_username)) {
        // Cleared before the lookup: if GetUser throws, the old pointer would otherwise stand
        // beside the new removal count and pass as current.
        m_me = nullptr;
        m_me_removals = m_users.GetRemovalCount();
        m_me = &GetUser(m_username);
    }
    return *m_me;
}

namespace {

// What a slash command sends after its protocol word.
enum class SlashParams { None, Second, Rest, RestTopic, SecondAndThird };

// One row of the table: the typed word, the number of words accepted, and what is sent for it.
struct SlashCommand
{
    const char* typed;
    size_t min_words; // the command itself included
    size_t max_words; // 0: no limit
    // Null for /testmd5, which ExecuteSlashCommand answers locally before any row's command is
    // sent.
    const char* command;
    SlashParams params;
};

// Compared in this order, exactly and case-sensitively; the first match decides.
const SlashCommand kSlashCommands[] = {
    {"/ingame", 2, 2, "GETINGAMETIME", SlashParams::Second},
    {"/kick", 2, 0, "KICKUSER", SlashParams::Rest},
    {"/ban", 2, 0, "BAN", SlashParams::Rest},
    {"/unban", 2, 2, "UNBAN", SlashParams::Second},
    {"/banlist", 1, 0, "BANLIST", SlashParams::None},
    {"/topic", 1, 0, "CHANNELTOPIC", SlashParams::RestTopic},
    {"/chanmsg", 2, 0, "CHANNELMESSAGE", SlashParams::Rest},
    {"/ring", 2, 2, "RING", SlashParams::Second},
    {"/ip", 2, 2, "GETIP", SlashParams::Second},
    {"/mute", 4, 5, "MUTE", SlashParams::Rest},
    {"/unmute", 3, 3, "UNMUTE", SlashParams::SecondAndThird},
    {"/mutelist", 2, 2, "MUTELIST", SlashParams::Second},
    {"/lastlogin", 2, 2, "GETLASTLOGINTIME", SlashParams::Second},
    {"/findip", 2, 2, "FINDIP", SlashParams::Second},
    {"/lastip", 2, 2, "GETLASTIP", SlashParams::Second},
    {"/rename", 2, 2, "RENAMEACCOUNT", SlashParams::Second},
    {"/testmd5", 1, 0, nullptr, SlashParams::Rest},
    {"/hook", 1, 0, "HOOK", SlashParams::Rest},
    {"/quit", 1, 0, "EXIT", SlashParams::Rest},
    {"/changepassword", 3, 3, "CHANGEPASSWORD", SlashParams::SecondAndThird},
};

} // namespace

// Returns true once a command was carried out, and false without a socket, for a blank line, an
// unlisted word or a wrong number of words. "/mute main bob 5" has 4 words, within 4 to 5, and
// sends MUTE with "main bob 5".
bool NaxServer::ExecuteSlashCommand(const wxString& line)
{
    if (m_sock == nullptr)
        return false;
    // In this mode a run of blanks counts as one separator, so extra blanks do not add to the word
    // count.
    const wxArrayString words = wxStringTokenize(line, " ", wxTOKEN_STRTOK);
    if (words.IsEmpty())
        return false;
    const size_t count = words.GetCount();
    // Cut from the line itself, not joined from the words, so blanks inside a kick reason or topic
    // survive.
    const wxString rest = line.Find(' ') == wxNOT_FOUND ? wxString() : line.AfterFirst(' ');

    for (const SlashCommand& slash : kSlashCommands) {
        if (words[0] != slash.typed)
            continue;
        // Ends the search at once, as each typed word has one row: "/unmute main" has 2 words
        // where 3 are needed.
        if (count < slash.min_words || (slash.max_words != 0 && count > slash.max_words))
            return false;
        // As a wxString the comparisons below test the text; two char pointers would compare
        // addresses.
        const wxString typed = slash.typed;
        if (typed == "/testmd5") {
            // Straight to the dispatcher, never through the received-line log: the hash
            // logs on as well as the password does.
            ExecuteCommand("SERVERMSG", GetPasswordHash(rest), -1);
        } else if (typed == "/changepassword") {
            // Both the old and the new password are hashed before they are sent. The row's count
            // of exactly 3 guarantees that words 1 and 2 exist.
            SendCmd(slash.command, GetPasswordHash(words[1]) + " " + GetPasswordHash(words[2]));
        } else {
            wxString params;
            switch (slash.params) {
            case SlashParams::None:
                break;
            case SlashParams::Second:
                params = words[1];
                break;
            case SlashParams::Rest:
                params = rest;
                break;
            case SlashParams::RestTopic:
                params = EscapeLineFeeds(rest);
                break;
            case SlashParams::SecondAndThird:
                params = words[1] + " " + words[2];
                break;
            }
            SendCmd(slash.command, params);
        }
        // The row demands exactly 2 words, so words[1] is present. The stored nick changes as soon
        // as the command is sent, without waiting for an answer.
        if (typed == "/rename")
            settings().SetServerAccountNick(settings().GetDefaultServer(), words[1]);
        return true;
    }
    return false;
}
