/*
 * Puts the shared ui() and settings() into a known state around each test and supplies fake
 * lobbies to log in to. A login runs in a fixed order: the lobby's reply is scripted, the lobby is
 * saved under a name, and DoConnect is then given that name.
 */
#include "ui/lobby/connecttest.h"

#include "core/settings.h"
#include "net/server.h"
#include "support/eventloop.h"
#include "ui/connectwindow.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/base64.h>

#include <openssl/evp.h>

#include <unistd.h>

// The low 16 bits of the process id pick the middle octets: pid 4660 (0x1234) gives 127.18.52.x,
// tried from host 1 to 254. On failure the address is left at the last one tried.
std::unique_ptr<FakeLobbyServer> DefaultPortLobby(std::string& address)
{
    const unsigned pid = unsigned(getpid());
    const std::string net = "127." + std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255) + ".";
    for (int host = 1; host < 255; ++host) {
        address = net + std::to_string(host);
        auto lobby = std::make_unique<FakeLobbyServer>(AnyEngineGreeting(), address, 8200);
        if (lobby->IsListening())
            return lobby;
    }
    return nullptr;
}

// Encodes the raw 16 digest bytes, not their hex form, so the result has 24 characters.
wxString Md5Base64(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.length(), digest, &size, EVP_md5(), nullptr);
    return wxBase64Encode(digest, size);
}

ConnectWindow* ShownConnectWindow()
{
    if (!ui().IsMainWindowCreated())
        return nullptr;
    for (wxWindow* child : ui().mw().GetChildren())
        if (auto* win = dynamic_cast<ConnectWindow*>(child); win && win->IsShown())
            return win;
    return nullptr;
}

void ConnectTest::SetUp()
{
    // Must be read before the base set-up, which may show the window; read afterwards, it could
    // hide the need to wait below.
    const bool shown = ui().IsMainWindowCreated() && ui().mw().IsShown();
    LobbyControllerTest::SetUp();
    if (!shown) {
        // The new window takes the keyboard focus a little later; windows shown after it
        // must not lose theirs to it.
        PumpUntil([] { return wxWindow::FindFocus() != nullptr; }, 1000);
        PumpFor(200);
    }
    ui().Disconnect();
    Settings& store = settings();
    for (const wxString& server : store.GetServers())
        store.DeleteServer(server);
    // Comes after the deletion loop, which would otherwise remove the built-in servers as well.
    store.AddDefaultServers();
    store.SetAutoConnect(false);
    store.SetShowTooltips(true);
}

void ConnectTest::TearDown()
{
    LobbyControllerTest::TearDown();
    // Hiding a window makes the search skip it, so the loop moves on to the next and ends when
    // none is shown.
    while (ConnectWindow* win = ShownConnectWindow())
        win->Hide();
    PumpFor(50);
}

void ConnectTest::SaveLobby(const wxString& name, const FakeLobbyServer& lobby)
{
    settings().SetServer(name, "127.0.0.1", lobby.Port());
    settings().SetDefaultServer(name);
}

void ConnectTest::AcceptLogins(FakeLobbyServer& lobby, const std::string& nick)
{
    lobby.AddReply("LOGIN", {"ACCEPTED " + nick, "ADDUSER " + nick + " XX 2400", "LOGININFOEND"});
}

// A failed assertion leaves only this function, so the calling test carries on unless it checks
// for the failure.
void ConnectTest::LogIn(FakeLobbyServer& lobby, const wxString& name, const std::string& nick)
{
    ASSERT_TRUE(lobby.IsListening());
    AcceptLogins(lobby, nick);
    SaveLobby(name, lobby);
    ui().DoConnect(name, wxString::FromUTF8(nick), "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
}
