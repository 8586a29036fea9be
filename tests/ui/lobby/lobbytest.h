#ifndef VX_TESTS_UI_LOBBY_LOBBYTEST_H
#define VX_TESTS_UI_LOBBY_LOBBYTEST_H

// Window tests of the lobby's controller and main window. The process runs in a
// temporary HOME, with the stand-in engine and content library as the current engine
// profile (their writable data and the engine's record in a temporary folder), SDL's
// dummy audio driver and the recording download system; the global objects are destroyed
// at the end as the program does.

#include "ui/uitest.h"

#include <wx/string.h>

#include <functional>
#include <vector>

class FakeLobbyServer;
class IBattle;
struct FakeLobbyGreeting;
class MainWindow;
class wxFrame;
class wxMenu;
class wxWindow;

// The stand-in engine's record and the engine data folder of this run.
wxString EngineRecordPath();
wxString EngineDataFolder();

// Runs the action from the event loop, as an event handler runs, and waits for it.
void RunInLoop(const std::function<void()>& action);

// Sends the menu command to the window as choosing the item does.
void ChooseMenu(wxWindow& window, int id);
// Tells the window one of its menus opened, as the toolkit does.
void OpenMenu(wxFrame& window, wxMenu* menu);

// The ids of a menu's items in order (separators as wxID_SEPARATOR).
std::vector<int> MenuIds(const wxMenu& menu);

// The texts a dialog shows, line by line (a message box shows each line of its message
// apart).
wxString DialogText(wxWindow& dialog);

// Clicks the main notebook's tab of that page with the real pointer.
void ClickPageTab(MainWindow& window, int page);

// The process-wide controller with its main window shown and the stand-in content library
// loaded, the download system left to the user; after each test no connection, no engine
// and no open box is left.
class LobbyControllerTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The lobby greeting of a server that takes any engine version.
FakeLobbyGreeting AnyEngineGreeting();
// The controller connected to the lobby and logged in as alice, with bob online too.
void LogInAsAlice(FakeLobbyServer& lobby);
// Logged in as alice: the lobby opens her battle of that id on the installed map, with
// Veldt Wars 3.1, and she is its founder.
IBattle& OpenBattleOfAlice(FakeLobbyServer& lobby, int id, const wxString& map);

// The stand-in library serving a copy of its content, changed by the test, while the
// object lives; the main window's pages are told of both reloads.
class ServedContent
{
public:
    explicit ServedContent(const std::function<void(const wxString& folder)>& change);
    ~ServedContent();
    ServedContent(const ServedContent&) = delete;
    ServedContent& operator=(const ServedContent&) = delete;

private:
    wxString m_folder;
};

#endif
