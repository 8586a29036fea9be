#include "net/naxserver.h"

#include "core/checks.h"
#include "core/conversion.h"
#include "core/loglevel.h"
#include "model/serverevents.h"
#include "net/commandwords.h"
#include "net/socket.h"

#include <wx/log.h>

#include <algorithm>
#include <cwchar>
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

// The text one receive cuts its lines from, while it handles them.
struct NaxServer::Receiving
{
    const wxString& text;
    // Where the lines after the one being handled start.
    size_t rest = 0;
    // A nested receive has taken those lines over.
    bool taken = false;
};

void NaxServer::OnDataReceived(Socket* sock)
{
    if (sock == nullptr)
        return;
    // A handler that runs a nested event loop may receive while its line is handled. The
    // nested receive takes the lines after that one over, so they still come in order,
    // and leaves the text the line lies in as it is.
    if (m_receiving != nullptr) {
        m_line_buffer.assign(m_receiving->text, m_receiving->rest, wxString::npos);
        m_receiving->taken = true;
        m_receiving = nullptr;
        m_line_scanned = 0;
    }
    sock->ReceiveInto(m_line_buffer);
    // Each line is handled where it lies, in a text of this call's own: nothing is copied,
    // and what was taken goes once per read, so a read costs what it holds.
    wxString text;
    text.swap(m_line_buffer);
    Receiving receiving{text};
    size_t start = 0;
    try {
        for (;;) {
            const size_t from = std::max(start, m_line_scanned);
            const wchar_t* const found =
                from < text.length() ? std::wmemchr(text.wc_str() + from, L'\n', text.length() - from) : nullptr;
            if (found == nullptr)
                break;
            const size_t lf = static_cast<size_t>(found - text.wc_str());
            // A carriage return before the line feed ends the line with it, also when the
            // two came in different reads; any other carriage return stays part of the line.
            size_t end = lf;
            if (end > start && text[end - 1] == '\r')
                --end;
            receiving.rest = lf + 1;
            m_receiving = &receiving;
            ParseLine(text, start, end, true);
            m_receiving = nullptr;
            start = lf + 1;
            if (receiving.taken)
                return;
        }
    } catch (...) {
        m_receiving = nullptr;
        if (!receiving.taken)
            KeepUnhandled(text, start);
        throw;
    }
    KeepUnhandled(text, start);
}

void NaxServer::KeepUnhandled(wxString& text, size_t start)
{
    text.erase(0, start);
    m_line_buffer.swap(text);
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
    return ParseLine(line, 0, line.length(), false);
}

bool NaxServer::ParseLine(const wxString& text, size_t begin, size_t end, bool framed)
{
    const wchar_t* const chars = text.wc_str();
    // A quiet log looks at no line; a logged one is logged as it came, from a text whose
    // room is reused from line to line (the log call is over before any handler runs).
    if (VX_LOG_LEVEL_ENABLED(wxLOG_Message)) {
        const bool whole = begin == 0 && end == text.length();
        if (!whole)
            m_logged_line.assign(chars + begin, end - begin);
        const wxString& line = whole ? text : m_logged_line;
        if (IsPrivateEcho(line))
            VX_LOG_MESSAGE("%s", MaskReceived(line));
        else
            VX_LOG_MESSAGE("%s", line);
    }
    if (begin == end)
        return false;
    if (!framed) {
        try {
            const size_t lf = text.find('\n', begin);
            ASSERT_LOGIC(lf == wxString::npos || lf >= end - 1, "losing data");
        } catch (const std::logic_error&) {
            return false;
        }
    }

    // A reply id ("#" and digits) may lead the line; "#" alone or "# " is the code of PING.
    size_t start = begin;
    int replyid = 0;
    if (end - begin > 1 && chars[begin] == '#' && wxIsdigit(chars[begin + 1])) {
        const size_t idend = FindInRange(chars, begin + 1, end, L' ');
        const wxString idtext(chars + begin + 1, idend - begin - 1);
        if (idtext.find_first_not_of("0123456789") == wxString::npos) {
            replyid = int(StringToLong(idtext));
            start = idend;
            if (start < end && chars[start] == ' ')
                ++start;
        }
    }

    // The command word is chosen by its number: by its code, or by its upper-case text.
    const size_t wordend = FindInRange(chars, start, end, L' ');
    CommandWord command = CommandWord::UNKNOWN;
    if (wordend - start == 1 && (command = CommandWordOfCode(chars[start])) != CommandWord::UNKNOWN)
        m_code_mode = true;
    else
        command = CommandWordOfUpper(text, start, wordend);
    const size_t paramstart = wordend < end ? wordend + 1 : end;

    try {
        if (command == CommandWord::UNKNOWN) {
            ExecuteCommand(wxString(chars + start, wordend - start).Upper(), wxString(chars + paramstart, end - paramstart),
                           replyid);
        } else {
            ParamCursor params(text, paramstart, end);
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
