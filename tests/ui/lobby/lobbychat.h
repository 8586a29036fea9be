#ifndef VX_TESTS_UI_LOBBY_LOBBYCHAT_H
#define VX_TESTS_UI_LOBBY_LOBBYCHAT_H

// What the chat panels of a lobby test show, the protocol lines the client sent, and the
// set-up of the tests that watch both.

#include "support/fakelobby/fakelobbyserver.h"
#include "ui/lobby/lobbytest.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

class Battle;
class ChatPanel;
class wxDialog;

// "BATTLEOPENED" of a battle on the stand-in's map "Cinder Reach v2" and game "Veldt Wars 3.1".
std::string BattleOpenedLine(int id, const std::string& founder);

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

// The lobby controller tests over a lobby of the test's own that takes any engine.
class LobbyChatTest : public LobbyControllerTest
{
protected:
    // Logged in as alice, the channel's page open with alice and bob listed.
    ChatPanel& JoinedChannel(const std::string& name);
    // Logged in as alice and in battle 4 opened by the founder, its room open.
    Battle& JoinedBattle(const std::string& founder);
    // Logged in as alice, a battle asked of the relay host "Manager1": its bot "relaybot" has
    // opened battle 4 and the client asked to join it (the answer is the test's).
    void AskRelayHostedBattle();

    FakeLobbyServer m_lobby{AnyEngineGreeting()};
};

#endif
