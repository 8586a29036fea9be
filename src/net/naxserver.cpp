#include "net/naxserver.h"

#include "core/checks.h"
#include "core/conversion.h"
#include "model/serverevents.h"
#include "net/socket.h"

#include <wx/log.h>

#include <map>
#include <vector>
#include <stdexcept>

const wxString kStatsAccountPrimary = "StatsCollector";
const wxString kStatsAccountSecondary = "StatsArchive";
const wxString kRelayManagerListAccount = "RelayHostManagerList";

namespace {

std::map<wxString, wxString>& CodeToWordMap()
{
    static std::map<wxString, wxString> map;
    return map;
}

std::map<wxString, wxString>& WordToCodeMap()
{
    static std::map<wxString, wxString> map;
    return map;
}

// The n-th word (from 1) has the code U+0022 + n.
const char* const kCommandWords[] = {
    "PING", "PONG", "NAXSERVER", "REQUESTUPDATEFILE", "REGISTER", "REGISTRATIONDENIED",
    "REGISTRATIONACCEPTED", "RENAMEACCOUNT", "CHANGEPASSWORD", "LOGIN", "ACCEPTED", "DENIED",
    "LOGININFOEND", "AGREEMENT", "AGREEMENTEND", "CONFIRMAGREEMENT", "MOTD", "OFFERFILE",
    "UDPSOURCEPORT", "CLIENTIPPORT", "HOSTPORT", "SERVERMSG", "SERVERMSGBOX", "ADDUSER",
    "REMOVEUSER", "JOIN", "JOINFAILED", "CHANNELS", "CHANNEL", "ENDOFCHANNELS", "MUTELIST",
    "MUTELISTBEGIN", "MUTELISTEND", "CHANNELTOPIC", "CLIENTS", "JOINED", "LEAVE", "LEFT",
    "FORCELEAVECHANNEL", "CHANNELMESSAGE", "SAY", "SAID", "SAYEX", "SAIDEX", "SAYPRIVATE",
    "SAIDPRIVATE", "OPENBATTLE", "BATTLEOPENED", "BATTLECLOSED", "JOINBATTLE", "JOINEDBATTLE",
    "LEFTBATTLE", "LEAVEBATTLE", "JOINBATTLEFAILED", "OPENBATTLEFAILED", "UPDATEBATTLEINFO",
    "SAYBATTLE", "SAIDBATTLE", "SAYBATTLEEX", "SAIDBATTLEEX", "MYSTATUS", "CLIENTSTATUS",
    "MYBATTLESTATUS", "CLIENTBATTLESTATUS", "REQUESTBATTLESTATUS", "HANDICAP", "KICKFROMBATTLE",
    "FORCEQUITBATTLE", "FORCETEAMNO", "FORCEALLYNO", "FORCETEAMCOLOR", "FORCESPECTATORMODE",
    "DISABLEUNITS", "ENABLEUNITS", "ENABLEALLUNITS", "RING", "REDIRECT", "BROADCAST", "ADDBOT",
    "REMOVEBOT", "UPDATEBOT", "ADDSTARTRECT", "REMOVESTARTRECT", "MAPGRADES", "MAPGRADESFAILED",
    "SCRIPTSTART", "SCRIPT", "SCRIPTEND", "SETSCRIPTTAGS", "TESTLOGIN", "TESTLOGINACCEPT",
    "TESTLOGINDENY", "ACQUIREUSERID", "USERID",
};

static_assert(sizeof(kCommandWords) / sizeof(kCommandWords[0]) == 94, "94 command codes");

} // namespace

NaxServer::NaxServer()
    : m_server_events(new ServerEvents(*this))
{
    FillCommandCodeTable();
    m_relay_managers.Clear();
}

NaxServer::~NaxServer()
{
    delete m_server_events;
}

void NaxServer::SetServerEvents(ServerEvents* events)
{
    delete m_server_events;
    m_server_events = events;
}

void NaxServer::FillCommandCodeTable()
{
    std::map<wxString, wxString>& codes = CodeToWordMap();
    int n = 1;
    for (const char* word : kCommandWords) {
        codes[wxString(wxUniChar(0x22 + n))] = word;
        ++n;
    }
    std::map<wxString, wxString>& words = WordToCodeMap();
    for (const auto& entry : codes)
        words[entry.second] = entry.first;
}

wxString NaxServer::CommandToCode(const wxString& command)
{
    const std::map<wxString, wxString>& words = WordToCodeMap();
    const auto it = words.find(command);
    return it == words.end() ? command : it->second;
}

wxString NaxServer::CodeToCommand(const wxString& code)
{
    const std::map<wxString, wxString>& codes = CodeToWordMap();
    const auto it = codes.find(code);
    return it == codes.end() ? code : it->second;
}

void NaxServer::OnDataReceived(Socket* sock)
{
    if (sock == nullptr)
        return;
    m_line_buffer += sock->Receive();
    m_line_buffer.Replace("\r\n", "\n");
    int pos;
    while ((pos = m_line_buffer.Find('\n')) != wxNOT_FOUND) {
        const wxString line = m_line_buffer.Left(pos);
        m_line_buffer = m_line_buffer.Mid(pos + 1);
        ParseLine(line);
    }
}

wxString NaxServer::MaskReceived(const wxString& line)
{
    // The server echoes own private messages, a relayed battle opening with its password among them.
    const wxString word = line.BeforeFirst(' ');
    if (CodeToCommand(word).Upper() != "SAYPRIVATE" || line.Find(' ') == wxNOT_FOUND)
        return line;
    const wxString masked = MaskSecrets("SAYPRIVATE " + line.AfterFirst(' '));
    return word + masked.Mid(wxStrlen("SAYPRIVATE"));
}

bool NaxServer::ParseLine(const wxString& line)
{
    wxLogMessage("%s", MaskReceived(line));
    if (line.empty())
        return false;
    try {
        const int lf = line.Find('\n');
        ASSERT_LOGIC(lf == wxNOT_FOUND || lf == int(line.length()) - 1, "losing data");
    } catch (const std::logic_error&) {
        return false;
    }

    wxString text = line;

    // A reply id ("#" and digits) may lead the line; "#" alone or "# " is the code of PING.
    int replyid = 0;
    if (text.length() > 1 && text[0] == '#' && wxIsdigit(text[1])) {
        wxString idtext = text.Mid(1).BeforeFirst(' ');
        if (idtext.find_first_not_of("0123456789") == wxString::npos) {
            replyid = int(StringToLong(idtext));
            text = text.Mid(1 + idtext.length());
            if (text.StartsWith(" "))
                text = text.Mid(1);
        }
    }

    wxString cmd = text.BeforeFirst(' ');
    const wxString params = text.Find(' ') == wxNOT_FOUND ? wxString() : text.AfterFirst(' ');
    const wxString expanded = CodeToCommand(cmd);
    if (expanded != cmd)
        m_code_mode = true;
    cmd = expanded.Upper();

    try {
        ExecuteCommand(cmd, params, replyid);
    } catch (...) {
        // One bad line never stops the lines after it.
    }
    return true;
}

wxString NaxServer::StripLineBreaks(const wxString& param)
{
    wxString safe = param;
    safe.Replace("\r", " ");
    safe.Replace("\n", " ");
    return safe;
}

wxString NaxServer::MaskSecrets(const wxString& line)
{
    return MaskProtocolSecrets(line);
}

void NaxServer::SendCmd(const wxString& command, const wxString& param)
{
    try {
        ASSERT_LOGIC(m_sock != nullptr, "m_sock = 0");
    } catch (const std::logic_error&) {
        return;
    }
    // Outside text must not end the line early and start a command of its own.
    const wxString safecommand = StripLineBreaks(command);
    const wxString safeparam = StripLineBreaks(param);
    const wxString word = m_code_mode ? CommandToCode(safecommand) : safecommand;
    wxString line = word;
    if (!safeparam.empty())
        line += " " + safeparam;
    m_sock->Send(line + "\n");

    const wxString plain = safeparam.empty() ? safecommand : safecommand + " " + safeparam;
    wxString logged = MaskSecrets(plain);
    if (word != safecommand)
        logged = word + logged.Mid(safecommand.length());
    wxLogMessage("sent: %s", logged);
}

void NaxServer::RelayCmd(const wxString& command, const wxString& param)
{
    if (m_relay_bot.empty()) {
        wxLogWarning("Trying to send relayed commands but no relay bot is set!");
        return;
    }
    wxString msg = "!" + command.Lower();
    if (!param.empty())
        msg += " " + param;
    SayPrivate(m_relay_bot, msg);
}
