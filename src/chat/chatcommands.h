#ifndef VX_CHAT_CHATCOMMANDS_H
#define VX_CHAT_CHATCOMMANDS_H

// The rules of what a chat panel sends, apart from the panel: how typed text becomes
// lines, where each line goes by the panel's kind, what a raw server line leaves and
// echoes, and how the answers of the menus' questions are read.

#include "chat/chatkinds.h"

#include <wx/string.h>

#include <vector>

// More lines than this in one send ask first.
constexpr size_t kFloodLineLimit = 5;

// The text cut at "\r\n", "\r" and "\n" alike, empty lines dropped (a paste that did not
// pass the paste handler keeps its carriage returns).
std::vector<wxString> SplitSayLines(const wxString& text);

// A typed line as the program log may show it: a slash line is cut to its command word
// (the rest may be a password), a raw server line has its passwords and keys masked.
wxString SayLogText(PanelKind kind, const wxString& line);

// Where a line goes that no global or local command took.
enum class SayRoute {
    UnboundError,    // the panel's room is gone: its error line, and the send ends
    UnboundSilent,   // the server panel without a server: nothing at all
    RoomSay,         // chat in the room (or a private message)
    RoomCommand,     // the room's slash commands, then the server's
    ServerCommand,   // the server's slash commands
    RawLine,         // a protocol line to the server, as typed
};

SayRoute RouteSayLine(PanelKind kind, bool bound, const wxString& line);

// Whether the send goes on to the next line after a line that took this route and was
// carried out: only chat and raw lines let it.
bool SayContinues(SayRoute route);

// The error line of an unbound panel of the kind; empty for the server panel.
wxString UnboundPanelError(PanelKind kind);
// The error line of a slash line that no handler knows.
wxString NoSuchCommandError(const wxString& line);

// A raw line that, in upper case, begins with "LEAVE" names the channel after its first
// blank (up to the next); true and the name for such a line (the name empty when the
// line has no blank).
bool RawLeaveChannel(const wxString& line, wxString& channel);
// The echo of a raw line in the server panel, its secrets masked.
wxString RawLineEcho(const wxString& line);
// A raw line as it may be shown or logged: what the connection marks as a password or
// key replaced by the mask.
wxString MaskRawLine(const wxString& line);

// The minutes of a mute answer: the integer at its start, "0x" read as hexadecimal and a
// leading 0 as octal, else decimal; 0 when the answer does not start with one.
int ParseMuteMinutes(const wxString& answer);

#endif
