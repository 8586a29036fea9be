// The connect window driven through its real controls, over the real controller and lobby
// servers of the test's own: what it shows from the settings, the server key and port
// rules with their boxes, the login path's settings and connection, the choice of a saved
// server and the registration path's checks and answers.
#include "ui/connectwindow.h"

#include "core/settings.h"
#include "net/server.h"
#include "ui/gui/windowactions.h"
#include "ui/lobby/connecttest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uitest.h"

#include "support/dialoganswerer.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/eventloop.h"
#include "support/logcapture.h"
#include "support/screenshot.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/file.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <gtk/gtk.h>

#include <optional>

namespace {

const wxString kHash = "Xr3iwEcK8GOQv6kT6hwscZ==";  // MD5 of "secret", Base64

// The window's controls, found as a user sees them.
struct Controls
{
    // Raw pointers into a live window. They stay good across hiding and showing because the
    // fixture destroys its windows only in TearDown, so one Find per test is enough.
    wxNotebook* pages = nullptr;
    wxComboBox* server = nullptr;
    wxTextCtrl* nick = nullptr;
    wxTextCtrl* password = nullptr;
    wxCheckBox* remember = nullptr;
    wxCheckBox* autoconnect = nullptr;
    wxButton* ok = nullptr;
    wxButton* cancel = nullptr;
    wxTextCtrl* reg_nick = nullptr;
    wxTextCtrl* reg_password = nullptr;
    wxTextCtrl* reg_retype = nullptr;
};

// Looks at direct children only, not at deeper levels, and keeps the order of the parent's child
// list. Find relies on that order to tell fields of the same class apart.
template <class T>
std::vector<T*> ChildrenOf(wxWindow* parent)
{
    std::vector<T*> found;
    for (wxWindow* child : parent->GetChildren())
        if (T* t = dynamic_cast<T*>(child))
            found.push_back(t);
    return found;
}

// Text fields and check boxes are taken by position, so the indices must follow the order in which
// the pages create them; adding a field before another one shifts them. A missing one makes at()
// throw, while the controls looked up by id come back null if absent or of another class.
Controls Find(ConnectWindow& win)
{
    Controls c;
    c.pages = ChildrenOf<wxNotebook>(&win).at(0);
    // Page 0 is the login and page 1 the registration. The tests use the same two numbers with
    // SetSelection and GetSelection.
    wxWindow* login = c.pages->GetPage(0);
    wxWindow* reg = c.pages->GetPage(1);
    c.server = dynamic_cast<wxComboBox*>(login->FindWindow(ConnectWindow::ID_SERVER));
    const auto login_fields = ChildrenOf<wxTextCtrl>(login);
    c.nick = login_fields.at(0);
    c.password = login_fields.at(1);
    const auto checks = ChildrenOf<wxCheckBox>(login);
    c.remember = checks.at(0);
    c.autoconnect = checks.at(1);
    c.ok = dynamic_cast<wxButton*>(win.FindWindow(wxID_OK));
    c.cancel = dynamic_cast<wxButton*>(win.FindWindow(wxID_CANCEL));
    const auto reg_fields = ChildrenOf<wxTextCtrl>(reg);
    c.reg_nick = reg_fields.at(0);
    c.reg_password = reg_fields.at(1);
    c.reg_retype = reg_fields.at(2);
    return c;
}

wxArrayString ComboEntries(wxComboBox* combo)
{
    wxArrayString entries;
    for (unsigned int i = 0; i < combo->GetCount(); ++i)
        entries.push_back(combo->GetString(i));
    return entries;
}

// A box's message as its labels show it: one label a line, empty lines as space.
wxString Shown(const wxString& message)
{
    wxString shown;
    // The '\0' turns off wxSplit's escape character, so a backslash in a message stays as it is.
    // With empty lines dropped, "A.\n\nB" becomes "A.\nB", the form in which TextsOf is compared.
    for (const wxString& line : wxSplit(message, '\n', '\0'))
        if (!line.empty())
            shown += (shown.empty() ? "" : "\n") + line;
    return shown;
}

wxString TipOf(wxWindow* window)
{
    // A window without a tip has no wxToolTip object at all, so that case is mapped to an empty
    // string.
    return window->GetToolTip() ? window->GetToolTip()->GetTip() : wxString();
}

// The toolkit's program-wide tooltip switch, which it keeps in GTK's settings.
bool ProgramTooltipsOn()
{
    // It has to be a gboolean: g_object_get writes through an untyped variadic pointer, and a
    // gboolean is as wide as an int, so a C++ bool would be too small for it. The nullptr ends the
    // argument list.
    gboolean on = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-enable-tooltips", &on, nullptr);
    return on;
}

// Strings copied out of a message box, so that a test can compare them after the box is gone.
struct Box
{
    wxString caption;
    wxString message;
};

// Answers the next box with OK and keeps what it said.
void AnswerBox(DialogAnswerer& answer, std::optional<Box>& seen)
{
    // The callback writes through a reference, so the optional has to outlive the answerer; the
    // tests declare it first. If it is still empty afterwards, no box was answered.
    answer.Press(wxID_OK, [&seen](wxDialog& box) { seen = Box{box.GetTitle(), TextsOf(&box)}; });
}

// Adds to ConnectTest the handling of the window itself. Tests put their settings in place, call
// Open once, fill the controls from Find and finish with PressOk; to go on with the same window,
// which OK only hides, they call ShowAgain.
class ConnectWindowTest : public ConnectTest
{
protected:
    void TearDown() override
    {
        ConnectTest::TearDown();
        // Destroy on a top-level window only queues it for deletion, so the pump below gives the
        // event loop the turn in which the windows really go, before the next test starts.
        for (ConnectWindow* win : m_windows)
            win->Destroy();
        m_windows.clear();
        PumpFor(20);
    }

    // A new window over the main window, shown as the controller shows it: so it reads
    // the settings of this test.
    ConnectWindow* Open()
    {
        auto* win = new ConnectWindow(&ui().mw(), ui());
        // Noted at once, before any check can fail, so that TearDown gets rid of the window in
        // every case.
        m_windows.push_back(win);
        win->CentreOnParent(wxBOTH);
        win->Show();
        EXPECT_TRUE(PumpUntil([win] { return win->IsShownOnScreen(); }));
        PumpFor(50);
        return win;
    }

    // Brings back the same object after OK, Cancel or Close has hidden it, with its typed fields
    // intact. It returns void because ASSERT_TRUE needs that; a failed assertion leaves this
    // helper, not the calling test.
    static void ShowAgain(ConnectWindow* win)
    {
        win->Show();
        ASSERT_TRUE(PumpUntil([win] { return win->IsShownOnScreen(); }));
    }

    // Presses OK through the keyboard's Enter on the default button, as a user would after
    // typing; waits until OK's work is done.
    void PressOk(ConnectWindow* win, wxWindow* from)
    {
        // The window being hidden is the sign that OK was handled, whether the login went ahead or
        // an error box came up. Such a box opens while this function waits, so its answerer must
        // be set up before the call.
        PressKeyIn(from, WXK_RETURN);
        EXPECT_TRUE(PumpUntil([win] { return !win->IsShown(); }));
        PumpFor(20);
    }

    // The login that reached the lobby: its nick and password hash.
    static void ExpectLogin(FakeLobbyServer& lobby, const wxString& nick, const wxString& password)
    {
        // Takes the password as typed and hashes it here. For "LOGIN bob <hash> ..." the split
        // gives words[1] = "bob" and words[2] = the hash, hence at least three words.
        const auto login = lobby.WaitForLineStartingWith("LOGIN ");
        ASSERT_TRUE(login);
        const wxArrayString words = wxSplit(wxString::FromUTF8(login->text), ' ', '\0');
        ASSERT_GE(words.size(), 3u);
        EXPECT_EQ(words[1], nick);
        EXPECT_EQ(words[2], Md5Base64(password));
    }

    // Windows made by Open. They are hidden rather than deleted when closed, so the pointers hold
    // until TearDown destroys them.
    std::vector<ConnectWindow*> m_windows;
};

TEST_F(ConnectWindowTest, ShowsTheDefaultServersAccountAndItsChoices)
{
    Settings& store = settings();
    // A server beyond the built-in ones, to show that the list holds saved servers too. It must
    // not become the selected one, as it is not made the default.
    store.SetServer("zeta:8300", "zeta", 8300);
    store.SetServerAccountNick("Official server", "alice");
    store.SetServerAccountSavePass("Official server", true);
    store.SetServerAccountPass("Official server", kHash);
    store.SetAutoConnect(true);

    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    EXPECT_EQ(win->GetTitle(), "Connect to lobby server");
    EXPECT_EQ(c.pages->GetPageCount(), 2u);
    EXPECT_EQ(c.pages->GetPageText(0), "Login");
    EXPECT_EQ(c.pages->GetPageText(1), "Register");
    EXPECT_EQ(c.pages->GetSelection(), 0);
    EXPECT_EQ(ComboEntries(c.server), store.GetServers());
    // The zeta server saved above makes one of the five; the other four are there without this
    // test saving them.
    EXPECT_EQ(ComboEntries(c.server).size(), 5u);
    EXPECT_EQ(c.server->GetValue(), "Official server");
    EXPECT_EQ(c.nick->GetValue(), "alice");
    // The field shows the stored hash itself, since that is what the settings keep for a
    // remembered password.
    EXPECT_EQ(c.password->GetValue(), kHash);
    EXPECT_TRUE(c.password->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(c.remember->GetValue());
    EXPECT_TRUE(c.autoconnect->GetValue());
    EXPECT_EQ(c.remember->GetLabel(), "Remember password");
    EXPECT_EQ(c.autoconnect->GetLabel(), "Autoconnect next time");
    EXPECT_EQ(c.ok->GetLabel(), "Ok");
    EXPECT_EQ(c.cancel->GetLabel(), "Cancel");
    EXPECT_TRUE(c.reg_nick->GetValue().empty());
    EXPECT_TRUE(c.reg_password->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(c.reg_retype->HasFlag(wxTE_PASSWORD));
    EXPECT_NE(TextsOf(c.pages->GetPage(1)).Find("Retype password"), wxNOT_FOUND);
    EXPECT_NE(TextsOf(c.pages->GetPage(0)).Find("\"Register\" tab."), wxNOT_FOUND);

    // A nick is saved: OK has the focus and Enter presses it.
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == c.ok; }))
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"none") << " "
        << (wxWindow::FindFocus() ? wxGetTopLevelParent(wxWindow::FindFocus())->GetClassInfo()->GetClassName() : L"");
    EXPECT_EQ(win->GetDefaultItem(), c.ok);
    // OK at the left, Cancel at the right, below the pages.
    EXPECT_LT(c.ok->GetScreenPosition().x, c.cancel->GetScreenPosition().x);
    // Screen coordinates are used because the buttons and the notebook's rectangle are then
    // measured from the same origin.
    EXPECT_GT(c.ok->GetScreenPosition().y, c.pages->GetScreenRect().GetBottom());
    // Fitted to its contents, which is also its smallest size.
    EXPECT_EQ(win->GetMinSize(), win->GetSize());

    // The window's own icon: a yellow bolt on a clear ground.
    const wxIcon icon = WindowIcon(*win);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 16);
    EXPECT_EQ(icon.GetHeight(), 16);
    const wxImage bolt = Pixels(icon);
    // The bottom left corner has to be clear, and the middle pixel strong in red and green but
    // weak in blue, which makes yellow. Bounds instead of exact colours leave room for shading.
    EXPECT_TRUE(bolt.IsTransparent(0, 15));
    EXPECT_GT(bolt.GetRed(8, 8), 200);
    EXPECT_GT(bolt.GetGreen(8, 8), 150);
    EXPECT_LT(bolt.GetBlue(8, 8), 100);

    EXPECT_EQ(TipOf(c.server), "Server to connect to. You can connect to any server you like by "
                               "typing in hostaddress:port format.");
    EXPECT_EQ(TipOf(c.autoconnect),
              "remember connection details and automatically connect to server on next lobby startup");
    SaveScreenshot(win, "connectwindow_login");
    c.pages->SetSelection(1);
    // Lets the newly selected page be laid out and painted before it is captured.
    PumpFor(100);
    SaveScreenshot(win, "connectwindow_register");
}

TEST_F(ConnectWindowTest, WithoutSavedNickTheNickFieldHasTheFocusAndTipsFollowTheSetting)
{
    // The setting is off while the program-wide switch is turned on, so the two can be told apart:
    // the window must leave its own tips unset and must not turn the switch off for everybody.
    settings().SetShowTooltips(false);
    wxToolTip::Enable(true);
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    EXPECT_TRUE(c.nick->GetValue().empty());
    // The counterpart to the test with a saved nick, where OK gets the focus: without one there is
    // something to type first.
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == c.nick; }));
    EXPECT_TRUE(TipOf(c.server).empty());
    EXPECT_TRUE(TipOf(c.autoconnect).empty());
    // The program-wide switch is not the window's.
    EXPECT_TRUE(ProgramTooltipsOn());
}

TEST_F(ConnectWindowTest, LoginWithNewBareHostSavesItOnTheDefaultPortAndConnects)
{
    std::string address;
    std::unique_ptr<FakeLobbyServer> lobby = DefaultPortLobby(address);
    ASSERT_TRUE(lobby);
    const wxString host = wxString::FromUTF8(address);
    const wxString key = host + ":8200";
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    ASSERT_TRUE(TypeInto(c.server, host));
    ASSERT_TRUE(TypeInto(c.nick, "bob"));
    ASSERT_TRUE(TypeInto(c.password, "secret"));
    PressOk(win, c.password);

    EXPECT_FALSE(win->IsShown());
    Settings& store = settings();
    EXPECT_TRUE(store.ServerExists(key));
    EXPECT_EQ(store.GetServerHost(key), host);
    EXPECT_EQ(store.GetServerPort(key), 8200);
    EXPECT_EQ(store.GetServerAccountNick(key), "bob");
    // The remember box was left unticked, so the nick is stored but the password is not marked as
    // saved.
    EXPECT_FALSE(store.GetServerAccountSavePass(key));
    EXPECT_EQ(store.GetDefaultServer(), key);
    EXPECT_FALSE(store.GetAutoConnect());
    // Reloaded: listed and shown.
    EXPECT_NE(ComboEntries(c.server).Index(key), wxNOT_FOUND);
    // The field now reads host and port, not the bare host that was typed, because the entry was
    // saved and selected under its full key.
    EXPECT_EQ(c.server->GetValue(), key);
    // Written to the file before connecting.
    wxString file;
    ASSERT_TRUE(wxFile(store.GetChosenPath()).ReadAll(&file));
    // The settings file writes a colon in a section name with a backslash before it, so "h:8200"
    // is looked for as "[Server/Servers/h\:8200]".
    wxString escaped = key;
    escaped.Replace(":", "\\:");
    EXPECT_NE(file.Find("[Server/Servers/" + escaped + "]"), wxNOT_FOUND) << file;
    ExpectLogin(*lobby, "bob", "secret");
    // The fields keep what was typed.
    EXPECT_EQ(c.nick->GetValue(), "bob");
}

TEST_F(ConnectWindowTest, TypedHostAndPortIsSavedUnderThatNameAndSavedNamesKeepTheirAddress)
{
    Settings& store = settings();
    // Two lobbies on the loopback address that differ in their port alone, so the one receiving a
    // login proves which port was used.
    FakeLobbyServer typed(AnyEngineGreeting());
    FakeLobbyServer saved(AnyEngineGreeting());
    ASSERT_TRUE(typed.IsListening());
    ASSERT_TRUE(saved.IsListening());
    const wxString key = wxString::Format("127.0.0.1:%d", int(typed.Port()));
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    ASSERT_TRUE(TypeInto(c.nick, "bob"));
    ASSERT_TRUE(TypeInto(c.password, "pw"));
    ASSERT_TRUE(TypeInto(c.server, key));
    PressOk(win, c.server);
    EXPECT_EQ(store.GetServerHost(key), "127.0.0.1");
    EXPECT_EQ(store.GetServerPort(key), typed.Port());
    EXPECT_EQ(store.GetDefaultServer(), key);
    ExpectLogin(typed, "bob", "pw");

    // Saved while the window is hidden and then typed by name, so the login has to look the name
    // up in the settings at the time of OK.
    store.SetServer("Local lobby", "127.0.0.1", saved.Port());
    ShowAgain(win);
    ASSERT_TRUE(TypeInto(c.server, "Local lobby"));
    PressOk(win, c.server);
    EXPECT_EQ(store.GetServerHost("Local lobby"), "127.0.0.1");
    EXPECT_EQ(store.GetServerPort("Local lobby"), saved.Port());
    // A text without a colon gets the default port only if it is not already a saved name. Treated
    // as a bare host, this one would have been stored as "Local lobby:8200".
    EXPECT_FALSE(store.ServerExists("Local lobby:8200"));
    EXPECT_EQ(store.GetDefaultServer(), "Local lobby");
    ExpectLogin(saved, "bob", "pw");
    // The first connection made way for the second.
    EXPECT_TRUE(typed.WaitForNoClient());
}

// One row of the table below. A refused text sets caption, message and warning and leaves the rest
// null; an accepted one has those three null and sets saved, host and port.
struct KeyCase
{
    const char* text;
    const char* caption;  // the box, none when the login goes ahead
    const char* message;
    const char* warning;
    const char* saved;    // the server then saved with its host and port
    const char* host;
    int port;
};

// Every text a user can type, with what the login makes of it; none ends the program.
TEST_F(ConnectWindowTest, ServerTextsAndTheirBoxes)
{
    const char* const out_of_range = "Port number out of range.\n\nIt must be an integer between 1 and 65535";
    const KeyCase cases[] = {
        {"myhost:80a", "Invalid port", "Invalid port.", "Invalid port.", nullptr, nullptr, 0},
        {"myhost:0", "Invalid port", out_of_range, "port number out of range", nullptr, nullptr, 0},
        {"myhost:65536", "Invalid port", out_of_range, "port number out of range", nullptr, nullptr, 0},
        {"a:b:c", "Invalid host", "Invalid host/port.", "invalid host/port.", nullptr, nullptr, 0},
        {"a::8200", "Invalid host", "Invalid host/port.", "invalid host/port.", nullptr, nullptr, 0},
        {"", "Invalid host", "Invalid host/port.", "invalid host/port.", nullptr, nullptr, 0},
        {"host:", "Invalid host", "Invalid host/port.", "invalid host/port.", nullptr, nullptr, 0},
        {":8200", "Invalid host", "Invalid host/port.", "invalid host/port.", nullptr, nullptr, 0},
        {"127.0.0.1:8300:", nullptr, nullptr, nullptr, "127.0.0.1:8300:", "127.0.0.1", 8300},
        {"localhost:65535", nullptr, nullptr, nullptr, "localhost:65535", "localhost", 65535},
        {"127.0.0.2:1", nullptr, nullptr, nullptr, "127.0.0.2:1", "127.0.0.2", 1},
    };
    Settings& store = settings();
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.text);
        // Each case starts without a client and with a known default server, so HasServer and
        // GetDefaultServer below show what this case did and not what an earlier one left behind.
        ui().Disconnect();
        store.SetDefaultServer("Official server");
        ShowAgain(win);
        ASSERT_TRUE(TypeInto(c.nick, "carol"));
        ASSERT_TRUE(TypeInto(c.server, wxString::FromUTF8(k.text)));
        // A fresh capture per case; several rows expect the same warning, and an older one must
        // not satisfy a later row.
        LogCapture log;
        std::optional<Box> box;
        {
            // Set up before OK is pressed, as the box blocks until it is answered. In a case that
            // logs in nothing is queued, and WaitDone then has no box to wait for.
            DialogAnswerer answer;
            if (k.caption)
                AnswerBox(answer, box);
            PressOk(win, c.server);
            EXPECT_TRUE(answer.WaitDone());
        }
        EXPECT_FALSE(win->IsShown());
        if (k.caption) {
            ASSERT_TRUE(box);
            EXPECT_EQ(box->caption, k.caption);
            EXPECT_EQ(box->message, Shown(k.message));
            EXPECT_TRUE(log.Has(k.warning, wxLOG_Warning));
            EXPECT_FALSE(ui().HasServer());
        } else {
            EXPECT_FALSE(box);
            EXPECT_EQ(store.GetServerHost(k.saved), k.host);
            EXPECT_EQ(store.GetServerPort(k.saved), k.port);
            // A client for that server was made.
            EXPECT_TRUE(ui().HasServer());
            EXPECT_EQ(store.GetDefaultServer(), k.saved);
        }
    }
    // A port error comes after the default server and nick are stored; a text with no
    // host is refused before anything is.
    EXPECT_EQ(store.GetServerAccountNick("myhost:80a"), "carol");
    // These texts contain a colon but lack one half, so they must not turn up as servers under the
    // typed text.
    for (const char* no_host : {"host:", ":8200"})
        EXPECT_FALSE(store.ServerExists(no_host)) << no_host;
    // Saved servers have sections of their own below this group, so the group itself must hold no
    // loose entries, even after the three accepted cases.
    EXPECT_EQ(store.GetEntryList("/Server/Servers").size(), 0u);
}

TEST_F(ConnectWindowTest, PortErrorLeavesTheAutoconnectSwitchAndStoresDefaultAndNick)
{
    Settings& store = settings();
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    // The box is ticked so that the check at the end means something: the port error stops the
    // login after the default server and nick are stored, but before the autoconnect switch is.
    ASSERT_TRUE(ClickCheckBox(c.autoconnect));
    ASSERT_TRUE(TypeInto(c.nick, "dave"));
    ASSERT_TRUE(TypeInto(c.server, "myhost:0"));
    {
        DialogAnswerer answer;
        // What the box says is covered by the table test; here it only has to be closed so that OK
        // can finish.
        answer.Press(wxID_OK);
        PressOk(win, c.server);
        EXPECT_TRUE(answer.WaitDone());
    }
    EXPECT_EQ(store.GetDefaultServer(), "myhost:0");
    EXPECT_EQ(store.GetServerAccountNick("myhost:0"), "dave");
    EXPECT_FALSE(store.GetAutoConnect());
    EXPECT_FALSE(ui().HasServer());
}

// The remember box keeps the hash the server takes as the password, or nothing; the
// autoconnect box always remembers; the file never holds the hash as it is.
TEST_F(ConnectWindowTest, RememberedPasswordIsTheHashAndAutoconnectRemembers)
{
    Settings& store = settings();
    FakeLobbyServer lobby(AnyEngineGreeting());
    ASSERT_TRUE(lobby.IsListening());
    // Has to come before Open: the test never types a server, so the window must come up with this
    // lobby selected.
    SaveLobby("Local lobby", lobby);
    AcceptLogins(lobby, "erin");
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    // ClickCheckBox toggles, so the starting state has to be known; otherwise the click could just
    // as well switch remembering off.
    ASSERT_FALSE(c.remember->GetValue());
    ASSERT_TRUE(ClickCheckBox(c.remember));
    ASSERT_TRUE(TypeInto(c.nick, "erin"));
    const wxString typed = "pass word 1";
    ASSERT_TRUE(TypeInto(c.password, typed));
    // Capturing starts before OK so that it covers the whole login, during which neither the typed
    // password nor its hash may be logged.
    LogCapture log;
    PressOk(win, c.password);
    ExpectLogin(lobby, "erin", typed);
    const wxString hash = Md5Base64(typed);
    // An MD5 digest is 16 bytes: 15 of them give 20 Base64 characters and the last one gives 4
    // more with padding, 24 in all.
    EXPECT_EQ(hash.length(), 24u);
    EXPECT_EQ(store.GetServerAccountPass("Local lobby"), hash);
    EXPECT_TRUE(store.GetServerAccountSavePass("Local lobby"));
    wxString file;
    ASSERT_TRUE(wxFile(store.GetChosenPath()).ReadAll(&file));
    // The settings return the hash, yet the file must contain neither it nor the typed text, so
    // the stored form has to differ from both.
    EXPECT_EQ(file.Find(hash), wxNOT_FOUND);
    EXPECT_EQ(file.Find(typed), wxNOT_FOUND);
    EXPECT_FALSE(log.HasContaining(hash));
    EXPECT_FALSE(log.HasContaining(typed));

    // Remember off: emptied.
    ShowAgain(win);
    ASSERT_TRUE(ClickCheckBox(c.remember));
    PressOk(win, c.password);
    // The count runs on over the whole test, as each OK makes a new connection: two here, then
    // three and four below. Waiting for it shows that the login went ahead each time.
    EXPECT_TRUE(lobby.WaitForConnectionCount(2));
    EXPECT_FALSE(store.GetServerAccountSavePass("Local lobby"));
    EXPECT_TRUE(store.GetServerAccountPass("Local lobby").empty());

    // Autoconnect ticked, remember not: the flag is stored as set, with the hash.
    ShowAgain(win);
    // Confirms that remembering is still off, so the password stored next can only be due to the
    // autoconnect box. The password field was not touched since the first login, hence the same
    // hash.
    ASSERT_FALSE(c.remember->GetValue());
    ASSERT_TRUE(ClickCheckBox(c.autoconnect));
    PressOk(win, c.password);
    EXPECT_TRUE(lobby.WaitForConnectionCount(3));
    EXPECT_TRUE(store.GetAutoConnect());
    EXPECT_TRUE(store.GetServerAccountSavePass("Local lobby"));
    EXPECT_EQ(store.GetServerAccountPass("Local lobby"), hash);

    // Both off again: the flag follows the box.
    ShowAgain(win);
    // This click unticks autoconnect. With neither box set, the hash stored by the previous round
    // has to be emptied again.
    ASSERT_TRUE(ClickCheckBox(c.autoconnect));
    PressOk(win, c.password);
    EXPECT_TRUE(lobby.WaitForConnectionCount(4));
    EXPECT_FALSE(store.GetAutoConnect());
    EXPECT_FALSE(store.GetServerAccountSavePass("Local lobby"));
    EXPECT_TRUE(store.GetServerAccountPass("Local lobby").empty());
}

TEST_F(ConnectWindowTest, ChoosingAServerTakesItsNickAndARememberedPassword)
{
    Settings& store = settings();
    store.SetServerAccountNick("Backup server 1", "frank");
    store.SetServerAccountSavePass("Backup server 1", true);
    store.SetServerAccountPass("Backup server 1", kHash);
    store.SetServerAccountNick("Backup server 2", "gina");
    // A password stored without the flag that says it is remembered; choosing this server must not
    // put it into the field.
    store.SetServerAccountPass("Backup server 2", "left over");
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    ASSERT_TRUE(TypeInto(c.password, "typed"));
    const bool remember = c.remember->GetValue();
    const bool autoconnect = c.autoconnect->GetValue();

    auto choose = [&](const wxString& name) {
        const int at = c.server->FindString(name);
        ASSERT_NE(at, wxNOT_FOUND) << name;
        // SetSelection changes the control without sending an event, so the one a user's choice
        // would cause is built by hand, with id, index and text, and handed to the control's
        // handlers.
        c.server->SetSelection(at);
        wxCommandEvent event(wxEVT_COMBOBOX, c.server->GetId());
        event.SetEventObject(c.server);
        event.SetInt(at);
        event.SetString(name);
        c.server->GetEventHandler()->ProcessEvent(event);
    };
    choose("Backup server 2");
    EXPECT_EQ(c.nick->GetValue(), "gina");
    // The nick follows the chosen server, but the password is replaced only by a remembered one,
    // so the typed text stays.
    EXPECT_EQ(c.password->GetValue(), "typed");
    choose("Backup server 1");
    EXPECT_EQ(c.nick->GetValue(), "frank");
    EXPECT_EQ(c.password->GetValue(), kHash);
    choose("Test server");
    // A server without an account empties the nick. The password field keeps the hash from the
    // choice before, since there is no remembered password to replace it.
    EXPECT_TRUE(c.nick->GetValue().empty());
    EXPECT_EQ(c.password->GetValue(), kHash);
    // Backup server 1 is stored with its password remembered, yet choosing it leaves both boxes as
    // they were.
    EXPECT_EQ(c.remember->GetValue(), remember);
    EXPECT_EQ(c.autoconnect->GetValue(), autoconnect);
}

TEST_F(ConnectWindowTest, CancelEscapeAndTheCloseBoxHideIt)
{
    Settings& store = settings();
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    ASSERT_TRUE(TypeInto(c.nick, "kept"));
    ASSERT_TRUE(PressButton(win, wxID_CANCEL));
    EXPECT_TRUE(PumpUntil([win] { return !win->IsShown(); }));

    ShowAgain(win);
    PressKeyIn(c.nick, WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([win] { return !win->IsShown(); }));

    ShowAgain(win);
    // Close without force sends the close event, which a window may answer by hiding; it takes the
    // same way as the title bar's close box.
    win->Close();
    EXPECT_TRUE(PumpUntil([win] { return !win->IsShown(); }));
    // Gives a queued deletion the time to happen, so the checks below would notice a window that
    // was destroyed instead of hidden.
    PumpFor(50);
    // Hidden, never destroyed, and nothing stored or connected.
    EXPECT_FALSE(win->IsBeingDeleted());
    EXPECT_EQ(c.nick->GetValue(), "kept");
    EXPECT_TRUE(store.GetServerAccountNick("Official server").empty());
    EXPECT_FALSE(ui().HasServer());
}

// Fills the Register page and presses OK; the answerer takes the box that follows.
struct Registration
{
    const char* nick;
    const char* password;
    const char* retype;
};

class RegisterTest : public ConnectWindowTest
{
protected:
    // Leaves the box's texts in the caller's optional, which should be empty on entry, as an old
    // value would look like a new box. The server comes from the login page, so callers type it
    // there first.
    void Register(ConnectWindow* win, const Controls& c, const Registration& r, std::optional<Box>& box)
    {
        // The fields have to be on the visible page before keys can be sent to them, hence the
        // page change and the pump.
        c.pages->SetSelection(1);
        PumpFor(50);
        ASSERT_TRUE(TypeInto(c.reg_nick, wxString::FromUTF8(r.nick)));
        ASSERT_TRUE(TypeInto(c.reg_password, wxString::FromUTF8(r.password)));
        ASSERT_TRUE(TypeInto(c.reg_retype, wxString::FromUTF8(r.retype)));
        DialogAnswerer answer;
        AnswerBox(answer, box);
        // Enter in the last field presses the default button. OK acts on the selected page, so
        // with page 1 in front it registers instead of logging in.
        PressKeyIn(c.reg_retype, WXK_RETURN);
        EXPECT_TRUE(answer.WaitDone());
        // Shown again after every registration.
        EXPECT_TRUE(PumpUntil([win] { return win->IsShown(); }));
    }

    static std::size_t Registrations(const FakeLobbyServer& lobby)
    {
        // The nine characters include the space, so only the whole command word matches. A shorter
        // line compares unequal and is not counted.
        return lobby.CountLines([](const FakeLobbyLine& l) { return l.text.compare(0, 9, "REGISTER ") == 0; });
    }
};

TEST_F(RegisterTest, InvalidNickAndPasswordMismatchSendNothing)
{
    const char* const mismatch = "Registration failed, the reason was:\nPassword / confirmation mismatch (or empty "
                                 "passwort)";
    // The first two rows have matching passwords, so only the nick can be at fault. In the others
    // the nick is fine: "pw" against "pW" shows that case matters, and two empty passwords are
    // refused although they are equal.
    struct Case
    {
        Registration r;
        const char* caption;
        const char* message;
    } cases[] = {
        {{"bad nick", "pw", "pw"}, "Invalid nickname",
         "The entered nickname contains invalid characters like )? &%.\n Please try again"},
        {{"[]", "pw", "pw"}, "Invalid nickname",
         "The entered nickname contains invalid characters like )? &%.\n Please try again"},
        {{"helen", "pw", "pW"}, "Registration failed.", mismatch},
        {{"helen", "", ""}, "Registration failed.", mismatch},
    };
    Settings& store = settings();
    // A lobby that really listens, so that a connection count of 0 means none was attempted rather
    // than none was possible.
    FakeLobbyServer lobby(AnyEngineGreeting());
    ASSERT_TRUE(lobby.IsListening());
    const wxString key = wxString::Format("127.0.0.1:%d", int(lobby.Port()));
    const wxString before = store.GetDefaultServer();
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    ASSERT_TRUE(TypeInto(c.server, key));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.r.nick);
        LogCapture log;
        std::optional<Box> box;
        Register(win, c, k.r, box);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, k.caption);
        EXPECT_EQ(box->message, Shown(k.message));
        EXPECT_EQ(c.pages->GetSelection(), 1);
        // Compares two truth values: the mismatch warning must be logged in the password cases and
        // must be absent in the nickname cases.
        EXPECT_EQ(log.Has("registration failed, reason: password/confirmation mismatch", wxLOG_Warning),
                  wxString(k.caption) != "Invalid nickname");
    }
    // Nothing sent, nothing stored: not even the new address.
    PumpFor(100);
    EXPECT_EQ(lobby.ConnectionCount(), 0);
    EXPECT_FALSE(store.ServerExists(key));
    EXPECT_EQ(store.GetDefaultServer(), before);
}

TEST_F(RegisterTest, AcceptedFillsTheLoginPageWhileTheConnectionRuns)
{
    Settings& store = settings();
    FakeLobbyServer current(AnyEngineGreeting());
    // An ordinary login that stays open throughout; the registration has to use a connection of
    // its own beside it.
    LogIn(current, "Local lobby");
    std::string address;
    std::unique_ptr<FakeLobbyServer> lobby = DefaultPortLobby(address);
    ASSERT_TRUE(lobby);
    // The reply has to be ready before Register presses OK, as the box under test depends on it.
    lobby->AddReply("REGISTER", {"REGISTRATIONACCEPTED"});
    const wxString host = wxString::FromUTF8(address);
    const wxString key = host + ":8200";

    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    ASSERT_TRUE(TypeInto(c.server, host));
    std::optional<Box> box;
    Register(win, c, {"ivan", "pw1", "pw1"}, box);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Registration successful");
    EXPECT_EQ(box->message, Shown("Registration successful,\nyou should now be able to login."));
    const auto request = lobby->WaitForLineStartingWith("REGISTER ");
    ASSERT_TRUE(request);
    EXPECT_EQ(wxString::FromUTF8(request->text), "REGISTER ivan " + Md5Base64("pw1"));
    // The new address was saved for the controller to read; nothing else was stored.
    EXPECT_EQ(store.GetServerHost(key), host);
    EXPECT_EQ(store.GetServerPort(key), 8200);
    EXPECT_EQ(store.GetDefaultServer(), "Local lobby");
    EXPECT_TRUE(store.GetServerAccountNick(key).empty());
    // The running connection was not touched.
    EXPECT_TRUE(ui().GetServer().IsOnline());
    EXPECT_EQ(current.ConnectionCount(), 1);
    // A short wait of 50 ms that is expected to run out: an EXIT would mean the registration had
    // closed the running login.
    EXPECT_FALSE(current.WaitForLineStartingWith("EXIT", 50));

    EXPECT_EQ(c.pages->GetSelection(), 0);
    EXPECT_EQ(c.nick->GetValue(), "ivan");
    // The password as typed, not its hash, although the hash was what went to the server. The
    // login below hashes it again and sends the same value.
    EXPECT_EQ(c.password->GetValue(), "pw1");
    // The next OK logs in with it.
    AcceptLogins(*lobby, "ivan");
    PressOk(win, c.nick);
    ExpectLogin(*lobby, "ivan", "pw1");
    // Registering left the default server alone; only the login moves it to the new address.
    EXPECT_EQ(store.GetDefaultServer(), key);
}

TEST_F(RegisterTest, RefusedAndSilentServersGiveTheirReason)
{
    FakeLobbyServer current(AnyEngineGreeting());
    LogIn(current, "Local lobby");
    FakeLobbyServer lobby(AnyEngineGreeting());
    ASSERT_TRUE(lobby.IsListening());
    const wxString key = wxString::Format("127.0.0.1:%d", int(lobby.Port()));
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    ASSERT_TRUE(TypeInto(c.server, key));

    lobby.AddReply("REGISTER", {"REGISTRATIONDENIED Nick already taken"}, true);
    {
        LogCapture log;
        std::optional<Box> box;
        Register(win, c, {"judy", "pw", "pw"}, box);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, "Registration failed.");
        EXPECT_EQ(box->message, Shown("Registration failed, the reason was:\nNick already taken"));
        EXPECT_TRUE(log.Has("registration failed, reason: Nick already taken", wxLOG_Warning));
        // After a refusal the Register page stays in front, so the user can change the entries and
        // try again; only success moves to the login page.
        EXPECT_EQ(c.pages->GetSelection(), 1);
        EXPECT_EQ(Registrations(lobby), 1u);
    }

    // The server reads the request and closes without a word.
    lobby.SetResponder([&lobby](const FakeLobbyLine& line) {
        if (line.text.compare(0, 9, "REGISTER ") == 0)
            lobby.CloseClient();
        return std::vector<std::string>{};
    });
    {
        std::optional<Box> box;
        Register(win, c, {"judy", "pw", "pw"}, box);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->message, Shown("Registration failed, the reason was:\nConnection timed out"));
        // Two in total, counting the refused one before: the second request did reach the server,
        // so the failure lies in the missing answer.
        EXPECT_EQ(Registrations(lobby), 2u);
    }
    EXPECT_TRUE(ui().GetServer().IsOnline());
    EXPECT_EQ(current.ConnectionCount(), 1);
}

TEST_F(RegisterTest, UnusableAddressIsRefusedWithTheLoginBoxes)
{
    ConnectWindow* win = Open();
    const Controls c = Find(*win);
    // The first two lack a usable host. The third has one, but 99999 is above the highest port,
    // 65535, and so gives the port box.
    for (const char* text : {"host:", "", "myhost:99999"}) {
        SCOPED_TRACE(text);
        // Each round ends on the Register page, while the server field is on the login page, which
        // must be in front again to be typed into.
        c.pages->SetSelection(0);
        PumpFor(50);
        ASSERT_TRUE(TypeInto(c.server, wxString::FromUTF8(text)));
        std::optional<Box> box;
        Register(win, c, {"kim", "pw", "pw"}, box);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, wxString(text).StartsWith("myhost") ? "Invalid port" : "Invalid host");
    }
    // Registration saves a new address only once it has passed the checks, so the refused one
    // leaves no server behind.
    EXPECT_FALSE(settings().ServerExists("myhost:99999"));
}

} // namespace
