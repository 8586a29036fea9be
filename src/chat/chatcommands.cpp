/*
 * Turns what is typed into a chat panel into decisions and texts, keeping no state between calls.
 * Sent text is cut into lines; each line gets a route from the panel's kind, its binding and a
 * leading slash, and the route tells whether the send continues. The remaining functions word
 * errors, echoes and log entries or read a typed answer.
 */
#include "chat/chatcommands.h"

#include "net/protocolsecrets.h"

#include <wx/intl.h>

#include <cerrno>
#include <climits>
#include <cwchar>

std::vector<wxString> SplitSayLines(const wxString& text)
{
    std::vector<wxString> lines;
    wxString current;
    for (wxUniChar c : text) {
        // The "\n" of a "\r\n" pair finds current already empty, so the pair ends one line; a line
        // of blanks is kept.
        if (c == '\r' || c == '\n') {
            if (!current.empty())
                lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

wxString SayLogText(PanelKind kind, const wxString& line)
{
    if (line.StartsWith("/"))
        return line.BeforeFirst(' ');
    if (kind == PanelKindServer)
        return MaskRawLine(line);
    return line;
}

SayRoute RouteSayLine(PanelKind kind, bool bound, const wxString& line)
{
    const bool slash = line.StartsWith("/");
    // Tested before the slash, so even a command typed in a room that is gone ends in the error
    // route.
    if (!bound)
        return kind == PanelKindServer ? SayRoute::UnboundSilent : SayRoute::UnboundError;
    if (kind == PanelKindServer)
        return slash ? SayRoute::ServerCommand : SayRoute::RawLine;
    return slash ? SayRoute::RoomCommand : SayRoute::RoomSay;
}

bool SayContinues(SayRoute route)
{
    return route == SayRoute::RoomSay || route == SayRoute::RawLine;
}

wxString UnboundPanelError(PanelKind kind)
{
    switch (kind) {
    case PanelKindChannel:
        return _(" You are not in channel or channel does not exist.");
    case PanelKindBattle:
        return _(" You are not in battle or battle does not exist, use /help for a list of available commands.");
    case PanelKindPrivate:
        return _(" User is offline.");
    case PanelKindServer:
        break;
    }
    return wxString();
}

wxString NoSuchCommandError(const wxString& line)
{
    return wxString::Format(_(" Error: Command (%s) does not exist, use /help for a list of available commands."),
                            line);
}

bool RawLeaveChannel(const wxString& line, wxString& channel)
{
    if (!line.Upper().StartsWith("LEAVE"))
        return false;
    // "LEAVE main bye" gives "main"; when the function returns false, channel is left untouched.
    channel = line.Find(' ') == wxNOT_FOUND ? wxString() : line.AfterFirst(' ').BeforeFirst(' ');
    return true;
}

wxString MaskRawLine(const wxString& line)
{
    return MaskProtocolSecrets(line);
}

wxString RawLineEcho(const wxString& line)
{
    return _(" Sent: ") + "\"" + MaskRawLine(line) + "\"";
}

int ParseMuteMinutes(const wxString& answer)
{
    const std::wstring text = answer.ToStdWstring();
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose: "010" gives 8, "0x10" gives 16, "5 min" gives 5.
    const long value = std::wcstol(start, &end, 0);
    if (end == start)
        return 0;
    // Out of long's range wcstol returns its limit and sets ERANGE, so the sign picks the bound;
    // the comparison matters where long is wider than int.
    if (errno == ERANGE || value > INT_MAX)
        return value < 0 ? INT_MIN : INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
