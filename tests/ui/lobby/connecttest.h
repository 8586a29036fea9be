#ifndef VX_TESTS_UI_LOBBY_CONNECTTEST_H
#define VX_TESTS_UI_LOBBY_CONNECTTEST_H

// Tests of connecting: the lobby controller tests' set-up, with the saved servers reset to
// the built-in list, no connection before each test and no connect window shown after it.

#include "support/fakelobby/fakelobbyserver.h"
#include "ui/lobby/lobbytest.h"

#include <wx/string.h>

#include <memory>
#include <string>

class ConnectWindow;

// A lobby on the default port 8200, on a loopback address of this process's own (a bare
// host name connects there); null when no such address could be bound.
std::unique_ptr<FakeLobbyServer> DefaultPortLobby(std::string& address);

// The Base64 text of the MD5 digest of the UTF-8 text, by OpenSSL.
wxString Md5Base64(const wxString& text);

// The connect window the controller shows, or null.
ConnectWindow* ShownConnectWindow();

class ConnectTest : public LobbyControllerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Saves the lobby as the server `name` and makes it the default server.
    static void SaveLobby(const wxString& name, const FakeLobbyServer& lobby);
    // The lobby answers a login with its acceptance and the end of the login information.
    static void AcceptLogins(FakeLobbyServer& lobby, const std::string& nick);
    // Connected and logged in as the nick on the lobby, saved as `name`.
    void LogIn(FakeLobbyServer& lobby, const wxString& name, const std::string& nick = "alice");
};

#endif
