// Outgoing chat, channel and moderation commands, the own user status and the slash
// commands typed into a chat box.
#include "net/naxserver.h"

#include "core/settings.h"
#include "model/user.h"
#include "net/socket.h"
#include "net/statusencoding.h"

#include <wx/log.h>
#include <wx/tokenzr.h>

namespace {

void Trace(const char* name, const wxString& params = wxString())
{
    wxLogVerbose("%s ( %s )", name, params);
}

// A topic travels on one protocol line: its line feeds go as backslash and n.
wxString EscapeLineFeeds(wxString text)
{
    text.Replace("\n", "\\n");
    return text;
}

} // namespace

void NaxServer::JoinChannel(const wxString& channel, const wxString& key)
{
    Trace("JoinChannel", channel);
    m_channel_keys[channel] = key;
    SendCmd("JOIN", channel + " " + key);
}

void NaxServer::PartChannel(const wxString& channel)
{
    Trace("PartChannel", channel);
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
    SendCmd("CHANNELTOPIC", channel + " " + EscapeLineFeeds(topic));
}

void NaxServer::SetChannelKey(const wxString& channel, const wxString& key)
{
    SendCmd("SETCHANNELKEY", channel + " " + key);
}

void NaxServer::MuteUser(const wxString& channel, const wxString& nick, int minutes, bool byip)
{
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
    SendCmd("MYSTATUS", wxString::Format("%d", PackUserStatus(GetMe().GetStatus())));
}

User& NaxServer::GetMe()
{
    return GetUser(m_username);
}

bool NaxServer::ExecuteSlashCommand(const wxString& line)
{
    if (m_sock == nullptr)
        return false;
    const wxArrayString words = wxStringTokenize(line, " ", wxTOKEN_STRTOK);
    if (words.IsEmpty())
        return false;
    const wxString& command = words[0];
    const size_t count = words.GetCount();
    const wxString rest = line.Find(' ') == wxNOT_FOUND ? wxString() : line.AfterFirst(' ');

    if (command == "/ingame") {
        if (count != 2)
            return false;
        SendCmd("GETINGAMETIME", words[1]);
    } else if (command == "/kick") {
        if (count < 2)
            return false;
        SendCmd("KICKUSER", rest);
    } else if (command == "/ban") {
        if (count < 2)
            return false;
        SendCmd("BAN", rest);
    } else if (command == "/unban") {
        if (count != 2)
            return false;
        SendCmd("UNBAN", words[1]);
    } else if (command == "/banlist") {
        SendCmd("BANLIST");
    } else if (command == "/topic") {
        SendCmd("CHANNELTOPIC", EscapeLineFeeds(rest));
    } else if (command == "/chanmsg") {
        if (count < 2)
            return false;
        SendCmd("CHANNELMESSAGE", rest);
    } else if (command == "/ring") {
        if (count != 2)
            return false;
        SendCmd("RING", words[1]);
    } else if (command == "/ip") {
        if (count != 2)
            return false;
        SendCmd("GETIP", words[1]);
    } else if (command == "/mute") {
        if (count != 4 && count != 5)
            return false;
        SendCmd("MUTE", rest);
    } else if (command == "/unmute") {
        if (count != 3)
            return false;
        SendCmd("UNMUTE", words[1] + " " + words[2]);
    } else if (command == "/mutelist") {
        if (count != 2)
            return false;
        SendCmd("MUTELIST", words[1]);
    } else if (command == "/lastlogin") {
        if (count != 2)
            return false;
        SendCmd("GETLASTLOGINTIME", words[1]);
    } else if (command == "/findip") {
        if (count != 2)
            return false;
        SendCmd("FINDIP", words[1]);
    } else if (command == "/lastip") {
        if (count != 2)
            return false;
        SendCmd("GETLASTIP", words[1]);
    } else if (command == "/rename") {
        if (count != 2)
            return false;
        SendCmd("RENAMEACCOUNT", words[1]);
        settings().SetServerAccountNick(settings().GetDefaultServer(), words[1]);
    } else if (command == "/testmd5") {
        // Straight to the dispatcher, never through the received-line log: the hash
        // logs on as well as the password does.
        ExecuteCommand("SERVERMSG", GetPasswordHash(rest), -1);
    } else if (command == "/hook") {
        SendCmd("HOOK", rest);
    } else if (command == "/quit") {
        SendCmd("EXIT", rest);
    } else if (command == "/changepassword") {
        if (count != 3)
            return false;
        SendCmd("CHANGEPASSWORD", GetPasswordHash(words[1]) + " " + GetPasswordHash(words[2]));
    } else {
        return false;
    }
    return true;
}
