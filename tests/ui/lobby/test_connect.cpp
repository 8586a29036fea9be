// The controller's connection members over lobby servers of the test's own: connecting by
// itself or through the connect window, the stored password, the server page, joining the
// open channels again, disconnecting, reconnecting, the terms agreement and a game that
// ends after the connection was lost.
#include "ui/ui.h"

#include "battlelist/battlelisttab.h"
#include "battlelist/mainjoinbattletab.h"
#include "chat/chatpanel.h"
#include "chat/mainchattab.h"
#include "core/settings.h"
#include "net/server.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/agreementdialog.h"
#include "ui/connectwindow.h"
#include "ui/custommessagebox.h"
#include "ui/customdialogs.h"
#include "ui/lobby/connecttest.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/uitest.h"

#include <wx/aui/auibook.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <initializer_list>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

bool IsLine(const FakeLobbyLine& line, const std::string& word)
{
    return line.text == word || line.text.compare(0, word.size() + 1, word + " ") == 0;
}

std::size_t CountOf(const FakeLobbyServer& lobby, const std::string& word)
{
    return lobby.CountLines([&word](const FakeLobbyLine& l) { return IsLine(l, word); });
}

using ConnectControllerTest = ConnectTest;

// A show the toolkit still carries out would undo a hide before it.
void HideWhenShown(wxWindow* win)
{
    ASSERT_TRUE(PumpUntil([win] { return win->IsShownOnScreen(); }));
    PumpFor(50);
    win->Hide();
}

TEST_F(ConnectControllerTest, ThePagesNeedingAConnectionConnectOrShowTheWindow)
{
    Settings& store = settings();
    FakeLobbyServer lobby(AnyEngineGreeting());
    ASSERT_TRUE(lobby.IsListening());
    SaveLobby("Local lobby", lobby);
    AcceptLogins(lobby, "alice");
    store.SetServerAccountNick("Local lobby", "alice");
    MainWindow& win = ui().mw();
    win.GetNotebook().SetSelection(MainWindow::PAGE_SINGLEPLAYER);
    PumpFor(50);

    // Autoconnect off: the chat page offline shows the connect window, connecting nothing.
    ClickPageTab(win, MainWindow::PAGE_CHAT);
    ASSERT_TRUE(PumpUntil([] { return ShownConnectWindow() != nullptr; }));
    ConnectWindow* shown = ShownConnectWindow();
    EXPECT_EQ(shown->GetParent(), &win);
    // Centred over the main window.
    const wxPoint centre = Centre(win.GetScreenRect());
    EXPECT_NEAR(Centre(shown->GetScreenRect()).x, centre.x, 30);
    EXPECT_NEAR(Centre(shown->GetScreenRect()).y, centre.y, 30);
    EXPECT_FALSE(ui().HasServer());
    HideWhenShown(shown);
    // The File menu's item shows the same window again.
    ChooseMenu(win, MainWindow::ID_MENU_CONNECT);
    ASSERT_TRUE(PumpUntil([] { return ShownConnectWindow() != nullptr; }));
    EXPECT_EQ(ShownConnectWindow(), shown);
    HideWhenShown(shown);

    // Autoconnect on: the other pages do nothing, the multiplayer page connects without a
    // dialog, and once connected the chat page does nothing more.
    store.SetAutoConnect(true);
    for (int page : {MainWindow::PAGE_OPTIONS, MainWindow::PAGE_REPLAYS})
        ClickPageTab(win, page);
    PumpFor(100);
    EXPECT_FALSE(ui().HasServer());
    ClickPageTab(win, MainWindow::PAGE_MULTIPLAYER);
    ASSERT_TRUE(lobby.WaitForLineStartingWith("LOGIN alice "));
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().IsOnline(); }));
    EXPECT_EQ(ShownConnectWindow(), nullptr);
    EXPECT_EQ(win.GetNotebook().GetSelection(), MainWindow::PAGE_MULTIPLAYER);
    ClickPageTab(win, MainWindow::PAGE_CHAT);
    PumpFor(200);
    EXPECT_EQ(lobby.ConnectionCount(), 1);
    EXPECT_EQ(ShownConnectWindow(), nullptr);

    // The autoconnect forgot the old window: the next one is new and reads the settings.
    ChooseMenu(win, MainWindow::ID_MENU_CONNECT);
    ASSERT_TRUE(PumpUntil([] { return ShownConnectWindow() != nullptr; }));
    EXPECT_NE(ShownConnectWindow(), shown);
    store.SetAutoConnect(false);
}

TEST_F(ConnectControllerTest, AutoconnectWithNothingSavedUsesTheEmptyAccount)
{
    Settings& store = settings();
    FakeLobbyServer lobby(AnyEngineGreeting());
    ASSERT_TRUE(lobby.IsListening());
    SaveLobby("Local lobby", lobby);
    store.SetAutoConnect(true);
    store.SetServerAccountSavePass("Local lobby", true);
    ui().Connect();
    const auto login = lobby.WaitForLineStartingWith("LOGIN ");
    ASSERT_TRUE(login);
    // No nick, and the hash of the empty password, which is now the stored one.
    EXPECT_EQ(login->text.compare(0, 7, "LOGIN  "), 0) << login->text;
    EXPECT_NE(login->text.find(Md5Base64("").utf8_string()), std::string::npos);
    EXPECT_EQ(store.GetServerAccountPass("Local lobby"), Md5Base64(""));
    store.SetAutoConnect(false);
}

TEST_F(ConnectControllerTest, AStoredHashIsGivenBackUnchanged)
{
    Settings& store = settings();
    FakeLobbyServer lobby(AnyEngineGreeting());
    ASSERT_TRUE(lobby.IsListening());
    SaveLobby("Local lobby", lobby);
    store.SetServerAccountSavePass("Local lobby", true);
    const wxString hash = Md5Base64("secret");
    LogCapture log;
    ui().DoConnect("Local lobby", "alice", hash);
    const auto login = lobby.WaitForLineStartingWith("LOGIN ");
    ASSERT_TRUE(login);
    const std::string start = ("LOGIN alice " + hash + " ").utf8_string();
    EXPECT_EQ(login->text.compare(0, start.size(), start), 0) << login->text;
    EXPECT_EQ(store.GetServerAccountPass("Local lobby"), hash);
    // Neither the password nor its hash reaches the log.
    EXPECT_FALSE(log.HasContaining(hash));
}

TEST_F(ConnectControllerTest, AnUnsavedServerIsALogicErrorAndTheConnectionStays)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogIn(lobby, "Local lobby");
    LogCapture log;
    EXPECT_THROW(ui().DoConnect("Nowhere", "alice", "pw"), std::logic_error);
    wxString reason;
    EXPECT_THROW(ui().DoRegister("Nowhere", "alice", "pw", reason), std::logic_error);
    EXPECT_TRUE(log.HasContaining("Server does not exist in settings"));
    EXPECT_TRUE(ui().GetServer().IsOnline());
    EXPECT_EQ(lobby.ConnectionCount(), 1);
}

TEST_F(ConnectControllerTest, DisconnectSaysGoodbyeAndTellsTheUser)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogIn(lobby, "Local lobby");
    LogCapture log;
    ui().Disconnect();
    EXPECT_FALSE(ui().HasServer());
    EXPECT_TRUE(lobby.WaitForLineStartingWith("EXIT"));
    EXPECT_TRUE(lobby.WaitForNoClient());
    EXPECT_TRUE(log.Has("OnDisconnected (  )"));
    // The notice does not wait for an answer.
    ASSERT_TRUE(PumpUntil([] { return FindTopLevel<CustomMessageBox>() != nullptr; }));
    CustomMessageBox* box = FindTopLevel<CustomMessageBox>();
    EXPECT_EQ(box->GetTitle(), "Not online");
    EXPECT_EQ(DialogText(*box), "Disconnected from server");
    EXPECT_FALSE(box->IsModal());
    // Once more: nothing.
    EXPECT_NO_THROW(ui().Disconnect());
}

// The chat view of the chat tab's page with that title, or null.
wxTextCtrl* PageView(const wxString& title)
{
    wxAuiNotebook& tabs = ui().mw().GetChatTab().GetNotebook();
    for (size_t i = 0; i < tabs.GetPageCount(); ++i)
        if (tabs.GetPageText(i) == title)
            return dynamic_cast<wxTextCtrl*>(tabs.GetPage(i)->FindWindow(ChatPanel::CHAT_LOG));
    return nullptr;
}

// The lobby lets alice join every channel asked for, with bob in it, and leave it.
void AnswerJoinsAndLeaves(FakeLobbyServer& lobby)
{
    lobby.SetResponder([](const FakeLobbyLine& line) -> std::vector<std::string> {
        const auto channel = [&line](std::size_t from) { return line.text.substr(from, line.text.find(' ', from) - from); };
        if (IsLine(line, "JOIN"))
            return {"JOIN " + channel(5), "CLIENTS " + channel(5) + " alice bob"};
        if (IsLine(line, "LEAVE"))
            return {"LEFT " + channel(6) + " alice"};
        return {};
    });
}

std::size_t JoinsOf(const FakeLobbyServer& lobby, const std::string& channel)
{
    return lobby.CountLines([&channel](const FakeLobbyLine& l) { return l.text == "JOIN " + channel + " "; });
}

// The auto-join channels of the test, the saved ones given back at its end.
class AutoJoin
{
public:
    explicit AutoJoin(std::initializer_list<const char*> channels) : m_saved(settings().GetChannelsJoin())
    {
        Set({});
        for (const char* channel : channels)
            settings().AddChannelJoin(channel, wxEmptyString);
    }
    ~AutoJoin()
    {
        Set(m_saved);
    }

private:
    static void Set(const std::vector<ChannelJoinInfo>& channels)
    {
        for (const ChannelJoinInfo& channel : settings().GetChannelsJoin())
            settings().RemoveChannelJoin(channel.name);
        for (const ChannelJoinInfo& channel : channels)
            settings().AddChannelJoin(channel.name, channel.password);
    }

    std::vector<ChannelJoinInfo> m_saved;
};

TEST_F(ConnectControllerTest, TheServerPageFollowsTheConnectionAndChannelPagesAreJoinedAgain)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    AnswerJoinsAndLeaves(lobby);
    AutoJoin none({});
    LogIn(lobby, "Local lobby");
    wxTextCtrl* view = PageView("Local lobby");
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetValue().Find(" ** Server ** Connecting to server Local lobby..."), wxNOT_FOUND)
        << view->GetValue();
    EXPECT_NE(view->GetValue().Find(" ** Server ** Connected to Nax Server."), wxNOT_FOUND) << view->GetValue();
    EXPECT_EQ(static_cast<wxWindow*>(ui().GetServer().m_ui.panel), view->GetParent());

    for (const char* channel : {"main", "vossmere"})
        ui().JoinChannel(channel, wxEmptyString);
    ASSERT_TRUE(PumpUntil([] { return PageView("main") != nullptr && PageView("vossmere") != nullptr; }));

    lobby.ClearReceived();
    ui().Disconnect();
    ASSERT_TRUE(lobby.WaitForLineStartingWith("EXIT"));
    EXPECT_NE(view->GetValue().Find(" ** Server ** Disconnected from server."), wxNOT_FOUND) << view->GetValue();
    EXPECT_NE(view->GetValue().Find("Chat closed."), wxNOT_FOUND) << view->GetValue();
    ASSERT_TRUE(PumpUntil([] { return FindTopLevel<CustomMessageBox>() != nullptr; }));
    CloseGlobalMessageBoxes();

    // The next login joins the open channel pages again, but for "vossmere"; the server
    // page is the same one, bound to the new client.
    lobby.ClearReceived();
    ui().DoConnect("Local lobby", "alice", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().IsOnline(); }));
    ASSERT_TRUE(lobby.WaitForLineStartingWith("JOIN main"));
    PumpFor(200);
    EXPECT_EQ(CountOf(lobby, "JOIN"), 1u);
    EXPECT_EQ(PageView("Local lobby"), view);
    EXPECT_EQ(static_cast<wxWindow*>(ui().GetServer().m_ui.panel), view->GetParent());
    SaveScreenshot(&ui().mw(), "connect_serverpage");
}

// The log-on's auto-join and the rejoin of the open channel pages name the same channels:
// each is joined once.
TEST_F(ConnectControllerTest, AReconnectJoinsEachChannelOnce)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    AnswerJoinsAndLeaves(lobby);
    AutoJoin channels({"main", "dev"});
    LogIn(lobby, "Local lobby");
    ASSERT_TRUE(PumpUntil([] { return PageView("main") != nullptr && PageView("dev") != nullptr; }));
    EXPECT_EQ(JoinsOf(lobby, "main"), 1u);
    EXPECT_EQ(JoinsOf(lobby, "dev"), 1u);

    lobby.CloseClient();
    ASSERT_TRUE(PumpUntil([] { return !ui().IsConnected(); }));
    ASSERT_TRUE(PumpUntil([] { return FindTopLevel<CustomMessageBox>() != nullptr; }));
    CloseGlobalMessageBoxes();
    lobby.ClearReceived();
    ui().DoConnect("Local lobby", "alice", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
    ASSERT_TRUE(lobby.WaitForLineCount([](const FakeLobbyLine& l) { return IsLine(l, "JOIN"); }, 2));
    // The answers came back and the pages are bound again.
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().GetNumChannels() == 2; }));
    PumpFor(200);
    EXPECT_EQ(JoinsOf(lobby, "main"), 1u);
    EXPECT_EQ(JoinsOf(lobby, "dev"), 1u);
    EXPECT_EQ(CountOf(lobby, "JOIN"), 2u);

    // A channel left is joined again when asked for.
    ui().GetServer().PartChannel("dev");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("LEAVE dev"));
    lobby.ClearReceived();
    ui().JoinChannel("dev", wxEmptyString);
    EXPECT_TRUE(lobby.WaitForLineStartingWith("JOIN dev"));
}

// A log-on with a battle and a channel, chat in it and one's own leaving: nothing of it is
// a fault, so nothing is logged as one.
TEST_F(ConnectControllerTest, ANormalSessionLogsNoWarningAndNoAssertion)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    AnswerJoinsAndLeaves(lobby);
    AutoJoin channels({"main"});
    lobby.AddReply("LOGIN", {"ACCEPTED alice", "ADDUSER alice XX 2400", "ADDUSER bob DE 1800",
                             "BATTLEOPENED 4 0 0 bob 10.0.0.1 8452 8 0 0 12345 Cinder Reach v2\tby bob\tVeldt Wars 3.1",
                             "UPDATEBATTLEINFO 4 0 0 12345 Cinder Reach v2", "CLIENTSTATUS bob 1", "LOGININFOEND"});
    SaveLobby("Local lobby", lobby);
    LogCapture log;
    ui().DoConnect("Local lobby", "alice", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
    ASSERT_TRUE(PumpUntil([] { return PageView("main") != nullptr; }));
    lobby.SendLine("SAID main bob hello");
    lobby.SendLine("UPDATEBATTLEINFO 4 1 0 12345 Cinder Reach v2");
    ASSERT_TRUE(PumpUntil([] { return PageView("main")->GetValue().Contains("<bob> hello"); }));
    ChatPanel* page = ui().GetChannelChatPanel("main");
    ASSERT_NE(page, nullptr);
    page->Say("/part");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("LEAVE main"));
    PumpFor(200);
    for (const LogLine& line : log.Lines()) {
        EXPECT_GT(line.level, wxLOG_Warning) << line.text;
        EXPECT_FALSE(line.text.Contains("runtime assertion")) << line.text;
        EXPECT_FALSE(line.text.Contains("ud->panel NULL")) << line.text;
    }
}

TEST_F(ConnectControllerTest, DisconnectingClosesTheBattlePagesBeforeTheClientGoes)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogIn(lobby, "Local lobby");
    lobby.SendLine("ADDUSER bob DE 1800");
    lobby.SendLine("BATTLEOPENED 4 0 0 bob 10.0.0.1 8452 8 0 0 12345 Cinder Reach v2\tby bob\tVeldt Wars 3.1");
    lobby.SendLine("JOINBATTLE 4 1");
    lobby.SendLine("JOINEDBATTLE 4 alice");
    MainJoinBattleTab& join = ui().mw().GetJoinTab();
    ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() != nullptr; }));
    EXPECT_GT(join.GetNotebook().GetPageCount(), 1u);
    EXPECT_EQ(join.GetBattleListTab().GetBattleCount(), 1);

    // The room and the list let go of the battle inside the disconnection, while the
    // client and its battles still exist.
    ui().Disconnect();
    EXPECT_FALSE(ui().HasServer());
    EXPECT_EQ(join.GetCurrentBattle(), nullptr);
    EXPECT_EQ(join.GetNotebook().GetPageCount(), 1u);
    EXPECT_EQ(join.GetBattleListTab().GetBattleCount(), 0);
    PumpFor(100);
}

TEST_F(ConnectControllerTest, ALostConnectionKeepsTheClientUntilTheNextConnection)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogIn(lobby, "Local lobby");
    lobby.CloseClient();
    ASSERT_TRUE(PumpUntil([] { return !ui().IsConnected(); }));
    EXPECT_TRUE(ui().HasServer());
    ASSERT_TRUE(PumpUntil([] { return FindTopLevel<CustomMessageBox>() != nullptr; }));
    EXPECT_EQ(FindTopLevel<CustomMessageBox>()->GetTitle(), "Not online");
    CloseGlobalMessageBoxes();
    // A new connection replaces the lost one (the lobby still accepts logins).
    ui().DoConnect("Local lobby", "alice", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().IsOnline(); }));
    EXPECT_EQ(lobby.ConnectionCount(), 2);
}

TEST_F(ConnectControllerTest, ReconnectAsksForAPasswordThatIsNotRemembered)
{
    Settings& store = settings();
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogIn(lobby, "Local lobby");
    store.SetServerAccountNick("Local lobby", "alice");

    // Cancelled: nothing changes.
    {
        DialogAnswerer answer;
        answer.Press(wxID_CANCEL, [](wxDialog& dialog) { EXPECT_EQ(dialog.GetTitle(), "Server password"); });
        ui().Reconnect();
        EXPECT_TRUE(answer.Done());
    }
    PumpFor(100);
    EXPECT_TRUE(ui().GetServer().IsOnline());
    EXPECT_EQ(lobby.ConnectionCount(), 1);
    EXPECT_EQ(CountOf(lobby, "EXIT"), 0u);

    // The typed password is the one the new login sends.
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& dialog) {
            for (wxWindow* child : dialog.GetChildren())
                if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                    field->ChangeValue("typed again");
        });
        ui().Reconnect();
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_TRUE(lobby.WaitForConnectionCount(2));
    EXPECT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) {
        return l.connection == 2 && IsLine(l, "LOGIN") &&
               l.text.find(Md5Base64("typed again").utf8_string()) != std::string::npos;
    }));
    EXPECT_EQ(CountOf(lobby, "EXIT"), 1u);

    // Remembered: no question, the stored hash logs in.
    store.SetServerAccountSavePass("Local lobby", true);
    store.SetServerAccountPass("Local lobby", Md5Base64("kept"));
    CloseGlobalMessageBoxes();
    ui().Reconnect();
    EXPECT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) {
        return l.connection == 3 && IsLine(l, "LOGIN") &&
               l.text.find(Md5Base64("kept").utf8_string()) != std::string::npos;
    }));
}

// The lobby answers the first login with its terms, every later one with its acceptance.
void SendAgreement(FakeLobbyServer& lobby)
{
    auto logins = std::make_shared<int>(0);
    lobby.SetResponder([logins](const FakeLobbyLine& line) -> std::vector<std::string> {
        if (!IsLine(line, "LOGIN"))
            return {};
        if ((*logins)++ == 0)
            return {"AGREEMENT {\\rtf1\\ansi\\pard\\b Terms\\b0\\par", "AGREEMENT 1. Be kind.\\par}", "AGREEMENTEND"};
        return {"ACCEPTED alice", "ADDUSER alice XX 2400", "LOGININFOEND"};
    });
}

TEST_F(ConnectControllerTest, AcceptingTheAgreementConfirmsAndLogsInAgain)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    ASSERT_TRUE(lobby.IsListening());
    SaveLobby("Local lobby", lobby);
    SendAgreement(lobby);
    wxString shown;
    DialogAnswerer answer;
    answer.Press(AgreementDialog::ID_YES, [&shown](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Accept Agreement");
        EXPECT_EQ(dialog.GetParent(), &ui().mw());
        for (wxWindow* child : dialog.GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                shown = text->GetValue();
        SaveScreenshot(&dialog, "agreementdialog_login");
    });
    ui().DoConnect("Local lobby", "alice", "secret");
    ASSERT_TRUE(answer.WaitDone());
    ASSERT_TRUE(lobby.WaitForLineCount([](const FakeLobbyLine& l) { return IsLine(l, "LOGIN"); }, 2));
    // The plain text, without the rich-text markup.
    EXPECT_NE(shown.Find("Terms"), wxNOT_FOUND) << shown;
    EXPECT_NE(shown.Find("1. Be kind."), wxNOT_FOUND) << shown;
    EXPECT_EQ(shown.Find("\\rtf"), wxNOT_FOUND) << shown;
    // The confirmation comes between the two logins.
    const std::vector<std::string> lines = lobby.LineTexts();
    std::vector<std::string> words;
    for (const std::string& line : lines)
        words.push_back(line.substr(0, line.find(' ')));
    const auto first_login = std::find(words.begin(), words.end(), "LOGIN");
    const auto confirm = std::find(words.begin(), words.end(), "CONFIRMAGREEMENT");
    ASSERT_NE(confirm, words.end());
    EXPECT_LT(first_login, confirm);
    EXPECT_EQ(lines[confirm - words.begin()], "CONFIRMAGREEMENT");
    EXPECT_EQ(std::count(confirm, words.end(), "LOGIN"), 1);
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().IsOnline(); }));
}

TEST_F(ConnectControllerTest, DecliningOrClosingTheAgreementSendsNothing)
{
    for (bool close_box : {false, true}) {
        SCOPED_TRACE(close_box ? "close box" : "No");
        FakeLobbyServer lobby(AnyEngineGreeting());
        ASSERT_TRUE(lobby.IsListening());
        SaveLobby("Local lobby", lobby);
        SendAgreement(lobby);
        {
            DialogAnswerer answer;
            if (close_box)
                answer.CloseWindow();
            else
                answer.Press(AgreementDialog::ID_NO);
            ui().DoConnect("Local lobby", "alice", "secret");
            ASSERT_TRUE(answer.WaitDone());
        }
        PumpFor(200);
        EXPECT_EQ(CountOf(lobby, "CONFIRMAGREEMENT"), 0u);
        EXPECT_EQ(CountOf(lobby, "LOGIN"), 1u);
        // Still connected, not logged in.
        EXPECT_TRUE(ui().IsConnected());
        EXPECT_FALSE(ui().GetServer().IsOnline());
        ui().Disconnect();
        CloseGlobalMessageBoxes();
    }
}

TEST_F(ConnectControllerTest, AGameEndingAfterTheConnectionWasLostEndsQuietly)
{
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogIn(lobby, "Local lobby");
    setenv("TARNEL_STANDIN_WAIT_MS", "800", 1);
    const wxString replay = EngineDataFolder() + "/demos/lost.sdf";
    ASSERT_TRUE(wxFileName::Mkdir(EngineDataFolder() + "/demos", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    {
        wxFFile file(replay, "wb");
        ASSERT_TRUE(file.Write(wxString("replay")));
    }
    ASSERT_TRUE(ui().WatchReplay(replay));
    EXPECT_TRUE(ui().IsInGame());
    lobby.CloseClient();
    ASSERT_TRUE(PumpUntil([] { return !ui().IsConnected(); }));
    LogCapture log;
    ASSERT_TRUE(PumpUntil([] { return !ui().IsTarnelRunning(); }, 15000));
    unsetenv("TARNEL_STANDIN_WAIT_MS");
    EXPECT_FALSE(ui().IsInGame());
    for (const LogLine& line : log.Lines())
        EXPECT_GT(line.level, wxLOG_Error) << line.text;
}

} // namespace

namespace {

// A server that sends the client elsewhere before the login: the client that read the
// line is replaced by one for the named server, with the same account, right away when
// the user saved that server.
TEST_F(ConnectControllerTest, ARedirectToASavedServerLogsOnThereWithTheSameAccount)
{
    FakeLobbyServer first(AnyEngineGreeting());
    FakeLobbyServer second(AnyEngineGreeting());
    ASSERT_TRUE(first.IsListening());
    ASSERT_TRUE(second.IsListening());
    first.AddReply("LOGIN", {"REDIRECT 127.0.0.1 " + std::to_string(second.Port()), "SERVERMSG after"}, true);
    AcceptLogins(second, "alice");
    SaveLobby("Second lobby", second);
    SaveLobby("Local lobby", first);
    const std::size_t saved = settings().GetServers().size();
    ui().DoConnect("Local lobby", "alice", "secret");
    const auto login = second.WaitForLineStartingWith("LOGIN alice ");
    ASSERT_TRUE(login);
    EXPECT_NE(login->text.find(Md5Base64("secret").utf8_string()), std::string::npos);
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
    EXPECT_NE(PageView("Second lobby"), nullptr);
    EXPECT_EQ(settings().GetServers().size(), saved);
    EXPECT_TRUE(first.WaitForNoClient());
}

// To a server the user did not save, the account goes only when he says Yes to the
// address shown; No leaves the connection closed and nothing reaches that server.
TEST_F(ConnectControllerTest, ARedirectToAnUnsavedServerAsksFirst)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        FakeLobbyServer first(AnyEngineGreeting());
        FakeLobbyServer second(AnyEngineGreeting());
        ASSERT_TRUE(first.IsListening());
        ASSERT_TRUE(second.IsListening());
        first.AddReply("LOGIN", {"REDIRECT 127.0.0.1 " + std::to_string(second.Port())}, true);
        AcceptLogins(second, "alice");
        SaveLobby("Local lobby", first);
        const wxString name = wxString::Format("127.0.0.1:%d", int(second.Port()));
        DialogAnswerer answer;
        answer.Press(yes ? wxID_YES : wxID_NO, [&name](wxDialog& box) {
            EXPECT_EQ(box.GetTitle(), "Redirect");
            EXPECT_NE(DialogText(box).Find(name), wxNOT_FOUND) << DialogText(box);
        });
        ui().DoConnect("Local lobby", "alice", "secret");
        ASSERT_TRUE(answer.WaitDone());
        if (yes) {
            ASSERT_TRUE(second.WaitForLineStartingWith("LOGIN alice "));
            ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
            EXPECT_EQ(settings().GetServerPort(name), second.Port());
            EXPECT_TRUE(first.WaitForNoClient());
        } else {
            EXPECT_TRUE(first.WaitForNoClient());
            wxTextCtrl* view = PageView("Local lobby");
            ASSERT_NE(view, nullptr);
            EXPECT_NE(view->GetValue().Find("Redirect to " + name + " not followed."), wxNOT_FOUND)
                << view->GetValue();
            PumpFor(200);
            EXPECT_EQ(second.ConnectionCount(), 0);
            EXPECT_FALSE(second.WaitForLineStartingWith("LOGIN", 100));
            EXPECT_FALSE(settings().ServerExists(name));
            ASSERT_TRUE(PumpUntil([] { return FindTopLevel<CustomMessageBox>() != nullptr; }));
            CloseGlobalMessageBoxes();
        }
        ui().Disconnect();
    }
}

} // namespace
