/*
 * Prepares the process for the lobby window tests and drives the windows for them. The environment
 * makes a temporary folder and points the engine, the content library and the settings into it
 * before the first test runs. The fixture then loads the content and shows the main window where
 * that is still undone, and after each test disconnects, waits for the engine and closes boxes.
 * The free helpers send events or protocol lines and turn the event loop until the effect shows,
 * so they need the application object and, for logging in, a listening lobby.
 */
#include "ui/lobby/lobbytest.h"

#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/conversion.h"
#include "core/platform.h"
#include "core/settings.h"
#include "model/battle.h"
#include "chat/channelchooserdialog.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/faketorrent/faketorrent.h"
#include "support/temporaryhome.h"
#include "support/destroyglobals.h"
#include "net/server.h"
#include "ui/custommessagebox.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/uitick.h"
#include "ui/ui.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstdlib>

namespace {

// Empty until the environment's SetUp has run, so paths built from it earlier would start at the
// file system's root.
wxString g_root;

class LobbyEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X's, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vx-lobby-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_root = wxString::FromUTF8(pattern);
        // No session bus here: without an address libdbus would try to start one through
        // the X display when SDL starts, and keep what that allocated.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("CORVANE_WRITABLE_DIR", (g_root + "/data").utf8_string().c_str(), 1);
        setenv("TARNEL_STANDIN_RECORD", EngineRecordPath().utf8_string().c_str(), 1);
        Settings& store = settings();
        const wxString profile = store.GetCurrentTarnelIndex();
        store.SetCorvanePath(profile, CORVANE_STANDIN_FULL);
        store.SetTarnelBinPath(profile, TARNEL_STANDIN);
    }

    void TearDown() override
    {
        // Keeps wxWidgets from logging errors if part of the folder can't be removed.
        wxLogNull quiet;
        wxFileName::Rmdir(g_root, wxPATH_RMDIR_RECURSIVE);
    }
};

// After the temporary HOME, before the global objects go.
testing::Environment* const g_lobby_environment = testing::AddGlobalTestEnvironment(new LobbyEnvironment);

} // namespace

wxString EngineRecordPath()
{
    return g_root + "/tarnel-record.txt";
}

wxString EngineDataFolder()
{
    return g_root + "/data";
}

// CallAfter only queues the action; the pumping below makes the loop run it. A timeout fails the
// test but returns only from this function, so the caller goes on.
void RunInLoop(const std::function<void()>& action)
{
    bool done = false;
    wxTheApp->CallAfter([&] {
        action();
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
}

void ChooseMenu(wxWindow& window, int id)
{
    // ProcessWindowEvent runs the handlers before it returns, so the command's direct effects can
    // be checked at once.
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&window);
    window.ProcessWindowEvent(event);
}

void OpenMenu(wxFrame& window, wxMenu* menu)
{
    wxMenuEvent event(wxEVT_MENU_OPEN, 0, menu);
    event.SetEventObject(menu);
    window.ProcessWindowEvent(event);
}

// Items inside a submenu are not listed, only the id of the item that opens it.
std::vector<int> MenuIds(const wxMenu& menu)
{
    std::vector<int> ids;
    for (const wxMenuItem* item : menu.GetMenuItems())
        ids.push_back(item->GetId());
    return ids;
}

void ClickPageTab(MainWindow& window, int page)
{
    wxAuiNotebook& notebook = window.GetNotebook();
    wxAuiTabCtrl* tabs = nullptr;
    int index = -1;
    // A notebook can be split into several tab controls, so the page's index in the notebook need
    // not be its index in the control that holds its tab.
    ASSERT_TRUE(notebook.FindTab(notebook.GetPage(page), &tabs, &index));
    const wxRect rect = tabs->GetPage(index).rect;
    wxUIActionSimulator sim;
    // The rectangle is relative to the tab control: x 100 and width 80 aim at 140, which is then
    // turned into screen coordinates.
    sim.MouseMove(tabs->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)));
    // Lets the pointer's move be handled before the click arrives.
    PumpFor(30);
    sim.MouseClick();
    PumpFor(50);
}

namespace {

// Goes depth first, a window's own label before those of its children.
void CollectTexts(wxWindow& window, wxArrayString& lines)
{
    if (auto* text = dynamic_cast<wxStaticText*>(&window))
        lines.Add(text->GetLabel());
    for (wxWindow* child : window.GetChildren())
        CollectTexts(*child, lines);
}

} // namespace

wxString DialogText(wxWindow& dialog)
{
    wxArrayString lines;
    CollectTexts(dialog, lines);
    // The null escape character turns escaping off, so the labels are joined unchanged.
    return wxJoin(lines, '\n', '\0');
}

FakeLobbyGreeting AnyEngineGreeting()
{
    FakeLobbyGreeting greeting;
    greeting.engine = "*";
    return greeting;
}

void LogInAsAlice(FakeLobbyServer& lobby)
{
    ASSERT_TRUE(lobby.IsListening());
    // The reply is set before connecting, so it is ready when the login arrives.
    lobby.AddReply("LOGIN", {"ACCEPTED alice", "ADDUSER alice XX 2400", "ADDUSER bob DE 1800", "LOGININFOEND"}, true);
    settings().SetServer("Local lobby", "127.0.0.1", lobby.Port());
    ui().DoConnect("Local lobby", "alice", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
}

IBattle& OpenBattleOfAlice(FakeLobbyServer& lobby, int id, const wxString& map)
{
    // The hash comes from the loaded library, so the map must be one it knows.
    const std::string hash = HashToSignedText(corvane().GetMap(map).hash).utf8_string();
    lobby.SendLine("BATTLEOPENED " + std::to_string(id) + " 0 0 alice 10.0.0.1 8452 8 0 0 " + hash + " " +
                   map.utf8_string() + "\tby alice\tVeldt Wars 3.1");
    lobby.SendLine("OPENBATTLE " + std::to_string(id));
    Server& serv = ui().GetServer();
    // A function that returns a value can't use ASSERT_TRUE, so a timeout is recorded and the
    // lookup still follows.
    EXPECT_TRUE(PumpUntil([&] { return serv.BattleExists(id) && serv.GetBattle(id).IsFounderMe(); }));
    return serv.GetBattle(id);
}

ServedContent::ServedContent(const std::function<void(const wxString& folder)>& change)
{
    m_folder = wxFileName::CreateTempFileName("vx-content");
    // CreateTempFileName creates an empty file to reserve the name; it has to go before a folder
    // can take its place.
    wxRemoveFile(m_folder);
    EXPECT_TRUE(CopyDirectory(wxString::FromUTF8(CORVANE_STANDIN_CONTENT), m_folder, true));
    change(m_folder);
    setenv("CORVANE_CONTENT_DIR", m_folder.utf8_str(), 1);
    // The reload comes last, once the copy is changed and the variable names it.
    ui().ReloadCorvane();
}

ServedContent::~ServedContent()
{
    unsetenv("CORVANE_CONTENT_DIR");
    // Reloads without the variable before the folder is deleted, so the library has left the copy
    // by then.
    ui().ReloadCorvane();
    wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
}

void LobbyControllerTest::SetUp()
{
    FakeTorrent::Clear();
    Ui& controller = ui();
    // The library and the window outlive a test, so usually only the first one pays for loading
    // and showing them.
    if (!corvane().IsLoaded())
        controller.ReloadCorvane();
    ASSERT_TRUE(corvane().IsLoaded());
    if (!controller.mw().IsShown()) {
        controller.ShowMainWindow();
        ASSERT_TRUE(PumpUntil([&] { return controller.mw().IsShownOnScreen(); }));
    }
    settings().SetTorrentAutoStartMode(kTorrentStartManual);
}

void LobbyControllerTest::TearDown()
{
    ui().Disconnect();
    // An engine still running may be sleeping for the time a test set, hence the long limit of 15
    // seconds.
    EXPECT_TRUE(PumpUntil([] { return !ui().IsTarnelRunning(); }, 15000));
    unsetenv("TARNEL_STANDIN_WAIT_MS");
    CloseGlobalMessageBoxes();
    // The boxes a test left open that no one else closes.
    for (auto* box = FindTopLevel<CustomMessageBox>(); box != nullptr; box = FindTopLevel<CustomMessageBox>())
        DestroyAndWait(box);
    if (ui().IsMainWindowCreated())
        ui().mw().GetChannelChooser().Hide();
    PumpFor(50);
}
