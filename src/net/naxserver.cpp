#include "net/naxserver.h"

#include "core/checks.h"
#include "core/conversion.h"
#include "core/loglevel.h"
#include "model/serverevents.h"
#include "net/commandwords.h"
#include "net/socket.h"

#include <wx/log.h>

#include <algorithm>
#include <vector>
#include <stdexcept>

const wxString kStatsAccountPrimary = "StatsCollector";
const wxString kStatsAccountSecondary = "StatsArchive";
const wxString kRelayManagerListAccount = "RelayHostManagerList";

namespace {

// Characters of received text the line buffer keeps room for between reads.
constexpr size_t kKeptBufferCapacity = 1 << 16;

} // namespace

NaxServer::NaxServer()
    : m_server_events(new ServerEvents(*this))
{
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

wxString NaxServer::CommandToCode(const wxString& command)
{
    const CommandWord word = CommandWordOf(command);
    return word == CommandWord::UNKNOWN ? command : wxString(CommandWordCode(word));
}

wxString NaxServer::CodeToCommand(const wxString& code)
{
    const CommandWord word = code.length() == 1 ? CommandWordOfCode(code[0]) : CommandWord::UNKNOWN;
    return word == CommandWord::UNKNOWN ? code : wxString(CommandWordText(word));
}

void NaxServer::OnDataReceived(Socket* sock)
{
    if (sock == nullptr)
        return;
    sock->ReceiveInto(m_line_buffer);
    // Lines are taken by position and what was taken goes once per read, so a read costs
    // what it holds. The positions live in the object and are read again after every line:
    // a handler that runs a nested event loop may receive (and take lines) meanwhile.
    // Each line is copied into the room the one before left, a local of the call, so a
    // nested read has its own.
    wxString line;
    for (;;) {
        const size_t lf = m_line_buffer.find('\n', std::max(m_line_start, m_line_scanned));
        if (lf == wxString::npos)
            break;
        // A carriage return before the line feed ends the line with it, also when the two
        // came in different reads; any other carriage return stays part of the line.
        size_t end = lf;
        if (end > m_line_start && m_line_buffer[end - 1] == '\r')
            --end;
        const size_t length = end - m_line_start;
        const size_t rest = m_line_buffer.length() - (lf + 1);
        if (length >= kKeptBufferCapacity / 2 && rest <= length) {
            // A long line (a channel's member list) is taken with the buffer's room instead of
            // being copied, and what follows it moves to a buffer of its own; that costs no
            // more than the copy would, and the line is widened only once.
            line.swap(m_line_buffer);
            m_line_buffer.assign(line, lf + 1, rest);
            line.Truncate(end);
            line.erase(0, m_line_start);
            m_line_start = 0;
        } else {
            line.assign(m_line_buffer, m_line_start, length);
            m_line_start = lf + 1;
        }
        m_line_scanned = m_line_start;
        ParseLine(line, true);
    }
    m_line_buffer.erase(0, m_line_start);
    m_line_start = 0;
    m_line_scanned = m_line_buffer.length();
    // A large read leaves a large buffer behind: what waits for its line end is small.
    if (m_line_buffer.capacity() > kKeptBufferCapacity && m_line_buffer.length() < kKeptBufferCapacity / 2)
        m_line_buffer.Shrink();
}

// Whether the line's first word, followed by a blank, is SAYPRIVATE (in any case, or its code).
static bool IsPrivateEcho(const wxString& line)
{
    const size_t blank = line.find(' ');
    if (blank == wxString::npos)
        return false;
    const CommandWord word = blank == 1 ? CommandWordOfCode(line[0]) : CommandWord::UNKNOWN;
    return (word != CommandWord::UNKNOWN ? word : CommandWordOfUpper(line, 0, blank)) == CommandWord::SAYPRIVATE;
}

wxString NaxServer::MaskReceived(const wxString& line)
{
    // The server echoes own private messages, a relayed battle opening with its password among them.
    if (!IsPrivateEcho(line))
        return line;
    const wxString word = line.BeforeFirst(' ');
    const wxString masked = MaskSecrets("SAYPRIVATE " + line.AfterFirst(' '));
    return word + masked.Mid(wxStrlen("SAYPRIVATE"));
}

bool NaxServer::ParseLine(const wxString& line)
{
    return ParseLine(line, false);
}

bool NaxServer::ParseLine(const wxString& line, bool framed)
{
    // Most lines are logged as they came, without a copy; a quiet log looks at none.
    if (VX_LOG_LEVEL_ENABLED(wxLOG_Message)) {
        if (IsPrivateEcho(line))
            VX_LOG_MESSAGE("%s", MaskReceived(line));
        else
            VX_LOG_MESSAGE("%s", line);
    }
    if (line.empty())
        return false;
    if (!framed) {
        try {
            const size_t lf = line.find('\n');
            ASSERT_LOGIC(lf == wxString::npos || lf == line.length() - 1, "losing data");
        } catch (const std::logic_error&) {
            return false;
        }
    }

    // A reply id ("#" and digits) may lead the line; "#" alone or "# " is the code of PING.
    size_t start = 0;
    int replyid = 0;
    if (line.length() > 1 && line[0] == '#' && wxIsdigit(line[1])) {
        const size_t blank = line.find(' ', 1);
        const size_t idend = blank == wxString::npos ? line.length() : blank;
        const wxString idtext = line.substr(1, idend - 1);
        if (idtext.find_first_not_of("0123456789") == wxString::npos) {
            replyid = int(StringToLong(idtext));
            start = idend;
            if (start < line.length() && line[start] == ' ')
                ++start;
        }
    }

    // The command word is chosen by its number: by its code, or by its upper-case text.
    // The word is short: a plain scan beats the library's search call.
    const wchar_t* const chars = line.wc_str();
    const size_t length = line.length();
    size_t wordend = start;
    while (wordend < length && chars[wordend] != L' ')
        ++wordend;
    const size_t blank = wordend < length ? wordend : wxString::npos;
    CommandWord command = CommandWord::UNKNOWN;
    if (wordend - start == 1 && (command = CommandWordOfCode(line[start])) != CommandWord::UNKNOWN)
        m_code_mode = true;
    else
        command = CommandWordOfUpper(line, start, wordend);
    const size_t paramstart = blank == wxString::npos ? line.length() : blank + 1;

    try {
        if (command == CommandWord::UNKNOWN) {
            ExecuteCommand(line.substr(start, wordend - start).Upper(), line.substr(paramstart), replyid);
        } else {
            ParamCursor params(line, paramstart);
            ExecuteCommand(command, params, replyid);
        }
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
    VX_LOG_MESSAGE("sent: %s", logged);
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
