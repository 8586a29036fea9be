#ifndef VX_TESTS_UI_LOBBY_LOBBYCHAT_H
#define VX_TESTS_UI_LOBBY_LOBBYCHAT_H

// What the chat panels of a lobby test show, and the protocol lines the client sent.

#include "support/fakelobby/fakelobbyserver.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

class ChatPanel;
class wxDialog;

// The view's lines without their time stamps.
std::vector<wxString> ViewLines(ChatPanel& panel);
// Whether one line of the view, its time stamp left out, is the text.
bool ShowsLine(ChatPanel& panel, const wxString& line);
// The text colour of the line of the view that ends with the text, or none.
std::optional<wxColour> LineColour(ChatPanel& panel, const wxString& text);

// The last row of a message box that collects rows.
wxString LastRow(wxDialog& box);

// The client's lines since the last clear, its keep-alive pings left out.
std::vector<std::string> SentLines(const FakeLobbyServer& lobby);
// Waits until the client has sent a line starting with the text; the line, or none.
std::optional<std::string> WaitForSent(const FakeLobbyServer& lobby, const std::string& prefix);

#endif
