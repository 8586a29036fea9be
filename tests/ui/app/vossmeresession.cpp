// vossmere's own start-up, main loop and exit in a test program. Each test here is one run
// of the program, started by test_vossmereapp as a process of its own from a folder it
// made: this program (linked there), the stand-in engine install beside it, and the
// defaults file when the run has one; a HOME of its own. The environment tells a run what
// else the driver prepared (VX_DEMO_PORT, the demo server's port, and the like).

#include "battlelist/battlelisttab.h"
#include "battlelist/hostbattledialog.h"
#include "battlelist/mainjoinbattletab.h"
#include "battleroom/battleroomtab.h"
#include "chat/autojoinchanneldialog.h"
#include "chat/channelchooserdialog.h"
#include "chat/chatpanel.h"
#include "content/icorvane.h"
#include "content/tarnelcorvanelib.h"
#include "core/globalobjectholder.h"
#include "core/platform.h"
#include "core/settings.h"
#include "downloads/torrentwrapper.h"
#include "battleroom/mainsingleplayertab.h"
#include "battleroom/singleplayerbattle.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/ibattle.h"
#include "model/user.h"
#include "net/server.h"
#include "options/groupoptionspanel.h"
#include "options/lobbyoptionstab.h"
#include "options/mainoptionstab.h"
#include "core/engine/test_registry_fixture.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/faketorrent/faketorrent.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "support/tarnel/tarnelrecord.h"
#include "ui/app/sessionrun.h"
#include "ui/connectwindow.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/vossmereapp.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/choicdlg.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>

namespace {

wxString Home()
{
    return Env("HOME");
}

wxString ReadText(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened())
        file.ReadAll(&text);
    return text;
}

wxString StoreFile()
{
    return ReadText(Home() + "/.vossmere/vossmere.conf");
}

wxTopLevelWindow* WindowTitled(const wxString& title)
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top != nullptr && top->IsShown() && top->GetTitle() == title)
            return top;
    }
    return nullptr;
}

// The main notebook's page shown now.
wxWindow* SelectedPage()
{
    auto* book = dynamic_cast<wxAuiNotebook*>(ui().mw().FindWindow(MainWindow::ID_NOTEBOOK));
    return book != nullptr ? book->GetCurrentPage() : nullptr;
}

// The end of the run: the exit sequence, then what it left.
void ShutDownAndCheck()
{
    EXPECT_EQ(App().ShutDown(), 0);
    // The content library is unloaded (the global objects are gone, so asked of the system).
    EXPECT_EQ(ReadText("/proc/self/maps").Find(GetExecutableFolder() + "/corvane.so"), wxNOT_FOUND);
    const wxString store = StoreFile();
    EXPECT_TRUE(store.Contains("firstrun=0")) << store;
    EXPECT_TRUE(store.Contains("CacheVersion=9")) << store;
    EXPECT_TRUE(store.Contains("SettingsVersion=12")) << store;
}

int Mode(const wxString& path)
{
    struct stat info;
    if (stat(path.fn_str(), &info) != 0)
        return -1;
    return info.st_mode & 0777;
}

// The whole screen, for a box of the system's own (which has no window of the toolkit's).
void SaveScreen(const wxString& name)
{
    PumpFor(300);
    GdkWindow* root = gdk_get_default_root_window();
    gdk_display_sync(gdk_window_get_display(root));
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    ASSERT_NE(shot, nullptr);
    const wxString folder = wxString(VX_TEST_BINARY_DIR) + "/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(gdk_pixbuf_save(shot, (folder + "/" + name + ".png").utf8_str(), "png", nullptr, nullptr));
    g_object_unref(shot);
}

template <class Window>
Window* ShownTopLevel()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* window = dynamic_cast<Window*>(top); window != nullptr && window->IsShown())
            return window;
    return nullptr;
}

// Where the window is on the screen with its frame, once the X server shows it (a window
// manager maps a window only after placing it); an empty rectangle when it does not.
wxRect PlacedRect(wxWindow& window)
{
    GtkWidget* widget = static_cast<GtkWidget*>(window.GetHandle());
    GdkWindow* shown = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (shown == nullptr)
        return wxRect();
    // Mapped, at its own size, inside a frame (if any) that holds it, and there two looks
    // apart: a window manager frames and moves a window in steps.
    GdkRectangle frame{};
    const auto placed = [&] {
        if (gdk_window_get_state(shown) & GDK_WINDOW_STATE_WITHDRAWN)
            return false;
        const GdkRectangle before = frame;
        gdk_window_get_frame_extents(shown, &frame);
        const int width = gtk_widget_get_allocated_width(widget);
        const int height = gtk_widget_get_allocated_height(widget);
        return width > 1 && frame.width >= width && frame.height >= height && frame.x == before.x &&
               frame.y == before.y && frame.width == before.width && frame.height == before.height;
    };
    if (!PumpUntil([&] {
            PumpFor(50);
            return placed();
        }))
        return wxRect();
    return wxRect(frame.x, frame.y, frame.width, frame.height);
}

// Whether the box shows with its centre over the window.
void ExpectOver(wxWindow& box, wxWindow& window)
{
    const wxRect rect = PlacedRect(box);
    const wxRect under = PlacedRect(window);
    EXPECT_TRUE(!rect.IsEmpty() && under.Contains(rect.x + rect.width / 2, rect.y + rect.height / 2))
        << box.GetLabel() << " at " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << " over "
        << under.x << "," << under.y << " " << under.width << "x" << under.height;
}

// The welcome box of a first start, answered with OK.
void AnswerWelcome(DialogAnswerer& answer)
{
    answer.Press(wxID_OK, [](wxDialog& dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(&dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetCaption(), "Welcome");
        EXPECT_TRUE(box->GetMessage().StartsWith("Hi " + wxGetUserName() + ",\nIt looks like this is your first "
                                                 "time using Vossmere."))
            << box->GetMessage();
        EXPECT_TRUE(box->GetMessageDialogStyle() & wxICON_INFORMATION);
        EXPECT_EQ(box->GetParent(), &ui().mw());
        ExpectOver(*box, ui().mw());
        SaveScreen("first_start_welcome");
    });
}

// The wizard's choice, answered with the index (or Cancel for -1).
void AnswerWizard(DialogAnswerer& answer, int choice)
{
    answer.Press(choice < 0 ? wxID_CANCEL : wxID_OK, [choice](wxDialog& dialog) {
        auto* wizard = dynamic_cast<wxSingleChoiceDialog*>(&dialog);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->GetTitle(), "First time wizard");
        EXPECT_EQ(wizard->GetSelection(), 0);
        // Every choice shows whole.
        wxListBox* list = nullptr;
        for (wxWindow* child : wizard->GetChildren())
            if ((list = dynamic_cast<wxListBox*>(child)) != nullptr)
                break;
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->GetCountPerPage(), 3);
        if (choice == 1)
            SaveScreenshot(wizard, "first_start_wizard");
        if (choice >= 0)
            wizard->SetSelection(choice);
    });
}

// The text fields inside the window, in the order they were made.
void CollectTextFields(wxWindow& window, std::vector<wxTextCtrl*>& fields)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* field = dynamic_cast<wxTextCtrl*>(child))
            fields.push_back(field);
        CollectTextFields(*child, fields);
    }
}

// Whether a label of the window or of one inside it starts with the text.
bool ShowsText(wxWindow& window, const wxString& text)
{
    if (auto* label = dynamic_cast<wxStaticText*>(&window); label != nullptr && label->GetLabel().StartsWith(text))
        return true;
    for (wxWindow* child : window.GetChildren())
        if (ShowsText(*child, text))
            return true;
    return false;
}

const char* const kSubFolders[] = {"mods", "maps", "base", "demos", "screenshots"};

// The groups page, built before the first start's set-up made the group "Default", lists
// it and shows it ready to edit.
void ExpectTheDefaultGroupShown()
{
    MainOptionsTab& options = ui().mw().GetOptionsTab();
    options.SetSelection(MainOptionsTab::PAGE_GROUPS);
    GroupOptionsPanel& groups = options.GetGroupOptionsPanel();
    auto* list = dynamic_cast<wxListBox*>(groups.FindWindow(GroupOptionsPanel::ID_GROUP_LIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(list->GetStringSelection(), "Default");
    EXPECT_EQ(groups.GetCurrentGroup(), "Default");
    for (int id : {GroupOptionsPanel::ID_NOTIFY_LOGIN, GroupOptionsPanel::ID_IGNORE_CHAT,
                   GroupOptionsPanel::ID_NOTIFY_HOSTED, GroupOptionsPanel::ID_IGNORE_PM,
                   GroupOptionsPanel::ID_NOTIFY_STATUS, GroupOptionsPanel::ID_AUTOKICK, GroupOptionsPanel::ID_HIGHLIGHT,
                   GroupOptionsPanel::ID_HIGHLIGHT_COLOR, GroupOptionsPanel::ID_ADD_USERS}) {
        wxWindow* control = groups.FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_TRUE(control->IsEnabled()) << id;
    }
    EXPECT_TRUE(PumpUntil([&] { return groups.IsShownOnScreen(); }));
    SaveScreenshot(&ui().mw(), "first_start_groups");
    options.SetSelection(MainOptionsTab::PAGE_TARNEL);
}

class Session : public testing::Test
{
protected:
    void SetUp() override
    {
        FakeTorrent::Clear();
        FakeTorrent::ClearLinkCalls();
    }
};

// The driver made ~/tarnel (the folder chooser takes only a folder that exists) and an
// engine key bindings file in the system's shared data folder.
TEST_F(Session, FirstStartCreatesTheDataFoldersAndTheDefaults)
{
    const wxString data = Home() + "/tarnel";
    {
        DialogAnswerer answer(20000);
        AnswerWelcome(answer);
        AnswerWizard(answer, 1);
        answer.Choose(data);
        ASSERT_TRUE(App().StartUp());
        EXPECT_TRUE(answer.Done());
    }
    // Found by the engine search beside the program.
    EXPECT_TRUE(corvane().IsLoaded());
    EXPECT_EQ(settings().GetCurrentCorvanePath(), GetExecutableFolder() + "/corvane.so");
    for (const char* sub : kSubFolders)
        EXPECT_TRUE(wxDirExists(data + "/" + sub)) << sub;
    EXPECT_EQ(corvanelib().GetTarnelConfigString("TarnelData", wxString()), data);

    Settings& store = settings();
    const wxArrayString servers = store.GetServers();
    EXPECT_GE(servers.size(), 4u);
    EXPECT_TRUE(store.ServerExists(kDefaultServerName));
    EXPECT_EQ(store.GetDefaultServer(), kDefaultServerName);
    EXPECT_EQ(store.GetChannelJoinIndex("main"), 0);
    EXPECT_EQ(store.GetChannelJoinIndex("newbies"), 1);
    EXPECT_TRUE(store.GetGroupList("/Groups").Index("Default") != wxNOT_FOUND);
    EXPECT_TRUE(store.ReadBool("/Tarnel/UseOldLaunchMethod", false));
    EXPECT_EQ(Mode(wxStandardPaths::Get().GetUserDataDir()), 0700);
    EXPECT_EQ(ReadText(data + "/uikeys.txt"), "bind any+a attack\n");
    EXPECT_NE(WindowTitled("Notice"), nullptr);
    EXPECT_EQ(SelectedPage(), static_cast<wxWindow*>(&ui().mw().GetOptionsTab()));
    ExpectTheDefaultGroupShown();
    EXPECT_TRUE(App().TimerRuns());
    // No download system unless asked for; the tick runs it.
    EXPECT_TRUE(FakeTorrent::LinkCalls().empty());

    RunMainLoop([] { EXPECT_TRUE(PumpUntil([] { return FakeTorrent::UpdateCount() >= 3; })); });
    ShutDownAndCheck();
}

// The driver left a key bindings file of the user's own in ~/tarnel; the older client's
// settings are there.
TEST_F(Session, FirstStartDoingNothingCreatesNothing)
{
    const wxString data = Home() + "/tarnel";
    ScopedRegistry registry;
    const wxString older = "HKEY_CURRENT_USER\\Software\\NaxClient\\Preferences";
    registry->keys.insert(older);
    registry->values[{older, "Username"}] = "oldhand";
    {
        DialogAnswerer answer(20000);
        AnswerWelcome(answer);
        AnswerWizard(answer, 0);
        answer.Press(wxID_YES, [](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetTitle(), "Import settings?");
            EXPECT_TRUE(ShowsText(dialog, "Should I try to import (some) NaxClient settings?"));
        });
        ASSERT_TRUE(App().StartUp());
        EXPECT_TRUE(answer.Done());
    }
    for (const char* sub : kSubFolders)
        EXPECT_FALSE(wxDirExists(data + "/" + sub)) << sub;
    EXPECT_EQ(ReadText(data + "/uikeys.txt"), "my own keys\n");
    EXPECT_EQ(settings().GetServerAccountNick(settings().GetDefaultServer()), "oldhand");
    EXPECT_EQ(SelectedPage(), static_cast<wxWindow*>(&ui().mw().GetOptionsTab()));
    RunMainLoop([] {});
    ShutDownAndCheck();
}

TEST_F(Session, FirstStartWithTheWizardCancelledListsTheFoldersToMake)
{
    const wxString data = Home() + "/tarnel";
    {
        DialogAnswerer answer(20000);
        AnswerWelcome(answer);
        AnswerWizard(answer, -1);
        answer.Press(wxID_OK, [data](wxDialog& dialog) {
            auto* box = dynamic_cast<wxMessageDialog*>(&dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetMessage(), "Something went wrong when creating the directories\nPlease create manually "
                                         "the following folders:\n" +
                                             data + "\n" + data + "/mods\n" + data + "/maps\n" + data + "/base\n");
        });
        ASSERT_TRUE(App().StartUp());
        EXPECT_TRUE(answer.Done());
    }
    for (const char* sub : kSubFolders)
        EXPECT_FALSE(wxDirExists(data + "/" + sub)) << sub;
    RunMainLoop([] {});
    ShutDownAndCheck();
}

// A configuration saved before (the driver wrote it) with the download system's auto-start
// mode of VX_AUTOSTART_MODE.
TEST_F(Session, ANormalStartShowsTheSinglePlayerPage)
{
    long mode = -1;
    ASSERT_TRUE(Env("VX_AUTOSTART_MODE").ToLong(&mode));
    {
        DialogAnswerer none;
        ASSERT_TRUE(App().StartUp());
        EXPECT_EQ(none.Answered(), 0);
    }
    EXPECT_TRUE(corvane().IsLoaded());
    EXPECT_EQ(SelectedPage(), static_cast<wxWindow*>(&ui().mw().GetSinglePlayerTab()));
    EXPECT_TRUE(ui().mw().IsShown());
    EXPECT_EQ(WindowTitled("Notice"), nullptr);
    EXPECT_TRUE(App().TimerRuns());
    // Mode 1 connects during the start-up; 0 waits for the login, 2 for the user.
    if (mode == 1)
        EXPECT_EQ(FakeTorrent::LinkCalls(), std::vector<wxString>{"ConnectToTorrentSystem 0"});
    else
        EXPECT_TRUE(FakeTorrent::LinkCalls().empty());

    RunMainLoop([] { EXPECT_TRUE(PumpUntil([] { return FakeTorrent::UpdateCount() >= 3; })); });
    const bool linked_before = torrent().IsConnectedToTorrentSystem();
    ShutDownAndCheck();
    // The exit closed the link.
    EXPECT_EQ(FakeTorrent::LinkCalls().back(), "DisconnectFromTorrentSystem");
    EXPECT_EQ(linked_before, mode == 1);
}

// The driver wrote a configuration of settings version 0 and cache version 8 with a file
// in the cache, one that cannot be deleted where the file system allows (named by
// VX_UNDELETABLE_CACHE_FILE).
TEST_F(Session, AnOldConfigurationComesOutUpgraded)
{
    {
        LogCapture log;
        ASSERT_TRUE(App().StartUp());
        std::vector<wxString> steps;
        for (const LogLine& line : log.Lines())
            if (line.text.StartsWith("settings upgrade step "))
                steps.push_back(line.text.BeforeFirst('('));
        const std::vector<wxString> expected{
            "settings upgrade step 1 ", "settings upgrade step 2 ", "settings upgrade step 3 ",
            "settings upgrade step 4 ", "settings upgrade step 5 ", "settings upgrade step 6 ",
            "settings upgrade step 7 ", "settings upgrade step 8 ", "settings upgrade step 9 "};
        EXPECT_EQ(steps, expected);
        EXPECT_TRUE(log.HasContaining("erasing old cache ver 8 (app cache ver 9)"));
    }
    Settings& store = settings();
    EXPECT_EQ(store.GetTorrentPort(), 8453);
    EXPECT_EQ(store.GetHighlightedWords(), "word;olduser");
    EXPECT_NE(store.GetChannelJoinIndex("vossmere"), -1);
    EXPECT_EQ(SelectedPage(), static_cast<wxWindow*>(&ui().mw().GetSinglePlayerTab()));
    EXPECT_TRUE(App().TimerRuns());
    // The start-up went on past the file it could not delete.
    const wxString undeletable = Env("VX_UNDELETABLE_CACHE_FILE");
    if (!undeletable.empty()) {
        EXPECT_TRUE(wxFileExists(undeletable));
    }
    RunMainLoop([] {});
    ShutDownAndCheck();
}

TEST_F(Session, TheLanguageChoiceAsksForARestartOnlyWhenChosen)
{
    ASSERT_TRUE(App().StartUp());
    RunMainLoop([] {
        MainWindow& window = ui().mw();
        {
            DialogAnswerer answer;
            answer.Press(wxID_CANCEL, [](wxDialog& dialog) { EXPECT_EQ(dialog.GetTitle(), "Language"); });
            wxCommandEvent choose(wxEVT_MENU, MainWindow::ID_MENU_LANGUAGE);
            window.ProcessWindowEvent(choose);
            EXPECT_TRUE(answer.Done());
        }
        PumpFor(100);
        EXPECT_EQ(WindowTitled("Restart required"), nullptr);
        {
            DialogAnswerer answer;
            answer.Press(wxID_OK);
            wxCommandEvent choose(wxEVT_MENU, MainWindow::ID_MENU_LANGUAGE);
            window.ProcessWindowEvent(choose);
            EXPECT_TRUE(answer.Done());
        }
        EXPECT_TRUE(PumpUntil([] { return WindowTitled("Restart required") != nullptr; }));
    });
    ShutDownAndCheck();
}

// A first start answered as a new user answers it: the welcome box, the wizard's first choice.
void StartUpAsANewUser()
{
    DialogAnswerer answer(20000);
    AnswerWelcome(answer);
    AnswerWizard(answer, 0);
    ASSERT_TRUE(App().StartUp());
    EXPECT_TRUE(answer.Done());
}

// The build's own defaults file beside the program (its port moved to the demo server's of
// this run) and the demo server program listening: what `make run` gives a new user.
TEST_F(Session, TheBuildDefaultsReachTheDemoServer)
{
    long port = 0;
    ASSERT_TRUE(Env("VX_DEMO_PORT").ToLong(&port));
    ASSERT_NO_FATAL_FAILURE(StartUpAsANewUser());
    EXPECT_TRUE(corvane().IsLoaded());
    Settings& store = settings();
    EXPECT_EQ(store.GetServers(), wxArrayString(1, "Local demo server"));
    EXPECT_EQ(store.GetDefaultServer(), "Local demo server");
    EXPECT_EQ(store.GetServerHost("Local demo server"), "127.0.0.1");
    EXPECT_EQ(store.GetServerPort("Local demo server"), port);
    EXPECT_FALSE(store.GetAutoUpdate());
    EXPECT_EQ(store.GetTorrentAutoStartMode(), 2);

    RunMainLoop([] {
        Ui& controller = ui();
        // File > Connect..., the defaults kept, a nick and a password typed.
        wxCommandEvent connect(wxEVT_MENU, MainWindow::ID_MENU_CONNECT);
        ui().mw().ProcessWindowEvent(connect);
        ConnectWindow* window = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            for (wxWindow* top : wxTopLevelWindows)
                if ((window = dynamic_cast<ConnectWindow*>(top)) != nullptr && window->IsShown())
                    return true;
            window = nullptr;
            return false;
        }));
        auto* server_field = dynamic_cast<wxComboBox*>(window->FindWindow(ConnectWindow::ID_SERVER));
        ASSERT_NE(server_field, nullptr);
        EXPECT_EQ(server_field->GetValue(), "Local demo server");
        std::vector<wxTextCtrl*> fields;
        CollectTextFields(*window, fields);
        // The login page's nick and password come first.
        ASSERT_GE(fields.size(), 2u);
        fields[0]->SetValue("newplayer");
        fields[1]->SetValue("any password");
        SaveScreenshot(window, "connect_demo_server");
        ASSERT_TRUE(PressButton(window, wxID_OK));
        ASSERT_TRUE(PumpUntil([&] { return controller.IsConnected() && controller.GetServer().IsOnline(); }, 15000));
        Server& server = controller.GetServer();
        ASSERT_TRUE(PumpUntil([&] { return server.GetNumChannels() == 2; }, 10000));
        Channel& main = server.GetChannel("main");
        EXPECT_TRUE(main.GetTopic().StartsWith("Welcome to the local demo lobby server.")) << main.GetTopic();
        EXPECT_TRUE(main.UserExists("Ansgar"));
        EXPECT_TRUE(main.UserExists("newplayer"));
        EXPECT_TRUE(server.GetChannel("newbies").UserExists("Eskel"));
        EXPECT_TRUE(server.GetUser("Ansgar").GetStatus().moderator);
        EXPECT_TRUE(server.GetUser("Marshal").GetStatus().bot);
        EXPECT_TRUE(server.GetUser("Cirila").GetStatus().away);
        EXPECT_TRUE(server.GetUser("Dunmore").GetStatus().in_game);
        // The demo battles are on the stand-in's content, so the lobby has what they need.
        ASSERT_TRUE(server.BattleExists(1));
        ASSERT_TRUE(server.BattleExists(2));
        EXPECT_FALSE(server.GetBattle(1).IsPassworded());
        EXPECT_TRUE(server.GetBattle(2).IsPassworded());
        for (int id : {1, 2}) {
            EXPECT_TRUE(server.GetBattle(id).MapExists()) << id;
            EXPECT_TRUE(server.GetBattle(id).ModExists()) << id;
        }
        // The channel's page, with its topic; a line typed there comes back as said by the
        // user.
        ChatPanel* panel = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (panel = ui().mw().GetChannelChatPanel("main")) != nullptr; }));
        ui().mw().ShowChannelChat(main);
        wxTextCtrl* view = panel->GetChatView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return view->GetValue().Contains("Welcome to the local demo lobby server."); }))
            << view->GetValue();
        // Typed into the page and sent, as the user does.
        auto* input = dynamic_cast<wxTextCtrl*>(panel->FindWindow(ChatPanel::CHAT_TEXT));
        ASSERT_NE(input, nullptr);
        input->SetValue("hello demo");
        ASSERT_TRUE(PressButton(panel, ChatPanel::CHAT_SEND));
        EXPECT_TRUE(PumpUntil([&] { return view->GetValue().Contains("<newplayer> hello demo"); }))
            << view->GetValue();
        SaveScreenshot(&ui().mw(), "mainwindow_demo_channel");

        // One demo user answers in private, on a page of its own.
        User& talker = server.GetUser("Brannoch");
        talker.Say("hi there");
        EXPECT_TRUE(PumpUntil([&] {
            return talker.uidata.panel != nullptr && talker.uidata.panel->GetChatView() != nullptr &&
                   talker.uidata.panel->GetChatView()->GetValue().Contains("Hello newplayer");
        }));

        // A game against bots runs the stand-in engine.
        const wxString record = Env("TARNEL_STANDIN_RECORD");
        SinglePlayerBattle battle(controller, nullptr);
        EXPECT_TRUE(controller.StartSinglePlayerGame(battle));
        EXPECT_TRUE(PumpUntil([&] { return !controller.IsTarnelRunning(); }, 15000));
        TarnelRecord run;
        EXPECT_TRUE(ReadTarnelRecord(record, run));

        // The channel list and the auto-join list from the Tools menu, over the main window.
        MainWindow& main_window = ui().mw();
        const auto choose = [&main_window](int item) {
            wxCommandEvent menu(wxEVT_MENU, item);
            main_window.ProcessWindowEvent(menu);
        };
        const std::pair<int, std::function<wxDialog*()>> lists[] = {
            {MainWindow::ID_MENU_CHANNEL_LIST, [] { return ShownTopLevel<ChannelChooserDialog>(); }},
            {MainWindow::ID_MENU_AUTOJOIN, [] { return ShownTopLevel<AutojoinChannelDialog>(); }},
        };
        for (const auto& [item, find] : lists) {
            choose(item);
            wxDialog* list = nullptr;
            ASSERT_TRUE(PumpUntil([&] { return (list = find()) != nullptr; })) << item;
            ExpectOver(*list, main_window);
            SaveScreenshot(list, wxString::Format("demo_dialog_%d", item));
            list->Hide();
        }

        // Every page of the main window in turn.
        auto* book = dynamic_cast<wxAuiNotebook*>(main_window.FindWindow(MainWindow::ID_NOTEBOOK));
        ASSERT_NE(book, nullptr);
        for (size_t page = 0; page < book->GetPageCount(); ++page) {
            book->SetSelection(page);
            wxWindow* shown = book->GetPage(page);
            EXPECT_TRUE(PumpUntil([shown] { return shown->IsShownOnScreen(); })) << page;
            PumpFor(100);
            SaveScreenshot(&main_window, wxString::Format("mainwindow_demo_page_%zu", page));
        }

        // Disconnected from the File menu, the lobby goes on offline.
        choose(MainWindow::ID_MENU_DISCONNECT);
        EXPECT_TRUE(PumpUntil([&] { return !controller.IsConnected(); }, 10000));
        PumpFor(200);
    });
    ShutDownAndCheck();
}

// Hosts a battle on the demo server with "Test firewall" on: the build's defaults name the
// demo's port-test page, which connects back to the hosting port; a few seconds after the
// battle opens two demo users join it.
TEST_F(Session, HostsWithTheFirewallTestOnTheDemoServer)
{
    long port = 0;
    ASSERT_TRUE(Env("VX_DEMO_PORT").ToLong(&port));
    long host_port = 0;
    ASSERT_TRUE(Env("VX_HOST_PORT").ToLong(&host_port));
    ASSERT_NO_FATAL_FAILURE(StartUpAsANewUser());
    EXPECT_EQ(settings().GetPortTestHost(), "127.0.0.1");
    EXPECT_EQ(settings().GetPortTestPort(), port + 3);
    settings().SetLastHostPort(static_cast<int>(host_port));
    RunMainLoop([] {
        Ui& controller = ui();
        controller.DoConnect("Local demo server", "newhost", "any password");
        ASSERT_TRUE(PumpUntil([&] { return controller.IsConnected() && controller.GetServer().IsOnline(); }, 15000));
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
        MainJoinBattleTab& join = ui().mw().GetJoinTab();
        {
            DialogAnswerer answer;
            answer.Press(HostBattleDialog::kHostId, [](wxDialog& dialog) {
                auto& host = dynamic_cast<HostBattleDialog&>(dialog);
                host.Mod().SetSelection(0);
                host.Description().SetValue("Firewall tested");
                host.TestFirewall().SetValue(true);
            });
            ASSERT_TRUE(PressButton(&join.GetBattleListTab(), BattleListTab::BATTLE_HOST));
            EXPECT_TRUE(answer.Done());
        }
        EXPECT_TRUE(settings().GetTestHostPort());
        ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() != nullptr; }, 15000));
        IBattle& battle = *join.GetCurrentBattle();
        EXPECT_EQ(battle.GetFounder().GetNick(), "newhost");
        EXPECT_EQ(join.GetNotebook().GetPageCount(), 5u);
        EXPECT_TRUE(PumpUntil([&] { return battle.UserExists("Galen") && battle.UserExists("Morwen"); }, 15000));
        // The channel pages opened at the log-in took the front; the battle's pages again.
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
        EXPECT_TRUE(PumpUntil([&] { return join.GetBattleRoomTab().IsShownOnScreen(); }));
        PumpFor(200);
        SaveScreenshot(&ui().mw(), "demo_hosted_battle");
        dynamic_cast<Battle&>(battle).Leave();
        EXPECT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() == nullptr; }, 10000));
        controller.Disconnect();
        EXPECT_TRUE(PumpUntil([&] { return !controller.IsConnected(); }, 10000));
        PumpFor(200);
    });
    ShutDownAndCheck();
}

// The exit while online, in the auto-join channels, a private chat and a battle room, with
// the main window still open: the controller goes with its connection and everything that
// shows it, after every other global refuses access.
TEST_F(Session, EndsOnlineWithTheMainWindowOpen)
{
    ASSERT_NO_FATAL_FAILURE(StartUpAsANewUser());
    Ui& controller = ui();
    controller.DoConnect("Local demo server", "leaver", "any password");
    ASSERT_TRUE(PumpUntil([&] { return controller.IsConnected() && controller.GetServer().IsOnline(); }, 15000));
    Server& server = controller.GetServer();
    ASSERT_TRUE(PumpUntil([&] { return server.GetNumChannels() == 2; }, 10000));
    User& talker = server.GetUser("Brannoch");
    talker.Say("hi there");
    ASSERT_TRUE(PumpUntil([&] { return talker.uidata.panel != nullptr; }));
    MainJoinBattleTab& join = controller.mw().GetJoinTab();
    dynamic_cast<Battle&>(server.GetBattle(1)).Join();
    ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() != nullptr; }, 15000));
    ASSERT_TRUE(controller.mw().IsShown());

    EXPECT_EQ(App().ShutDown(), 0);
    EXPECT_THROW(ui(), GlobalDestroyedError);
}

// Logs on to the demo server, with its log going to whatever standard output is, then
// leaves the file VX_LOGGED_ON_MARKER and waits to be killed.
TEST_F(Session, LogsOnAndWaitsToBeKilled)
{
    ASSERT_NO_FATAL_FAILURE(StartUpAsANewUser());
    RunMainLoop([] {
        Ui& controller = ui();
        controller.DoConnect("Local demo server", "newplayer", "any password");
        ASSERT_TRUE(PumpUntil([&] { return controller.IsConnected() && controller.GetServer().IsOnline(); }, 15000));
        // Logged on: the auto-join channels are joined.
        ASSERT_TRUE(PumpUntil([&] { return controller.GetServer().GetNumChannels() == 2; }, 10000));
        wxFFile(Env("VX_LOGGED_ON_MARKER"), "w").Write("logged on\n");
        PumpUntil([] { return false; }, 100000);
    });
}

void StartUpAskingNothing()
{
    DialogAnswerer none;
    ASSERT_TRUE(App().StartUp());
    EXPECT_EQ(none.Answered(), 0);
}

LobbyOptionsTab& ShowGeneralOptions()
{
    ui().mw().ShowConfigure(MainOptionsTab::PAGE_GENERAL);
    return ui().mw().GetOptionsTab().GetGeneralPage();
}

// The first tick's update check against a closed port: the query's own box, then "Error".
TEST_F(Session, TheFirstTickShowsTheFailedQuery)
{
    ASSERT_NO_FATAL_FAILURE(StartUpAskingNothing());
    RunMainLoop([] {
        EXPECT_TRUE(PumpUntil([] { return WindowTitled("Error") != nullptr; }, 20000));
        std::vector<wxString> texts;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* top = dynamic_cast<wxTopLevelWindow*>(window);
            if (top == nullptr || !top->IsShown() || top == &ui().mw())
                continue;
            wxString text = top->GetTitle() + "|";
            std::function<void(wxWindow&)> collect = [&](wxWindow& inner) {
                if (auto* label = dynamic_cast<wxStaticText*>(&inner))
                    text += label->GetLabel();
                for (wxWindow* child : inner.GetChildren())
                    collect(*child);
            };
            collect(*top);
            texts.push_back(text);
        }
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_TRUE(texts[0].StartsWith("|Error connecting! Error is: Failed to connect to server")) << texts[0];
        EXPECT_TRUE(texts[1].StartsWith("Error|There was an error checking for the latest version.")) << texts[1];
        SaveScreenshot(WindowTitled("Error"), "update-check-failed");
        CloseGlobalMessageBoxes();
    });
    ShutDownAndCheck();
}

// The general options page of two runs on one HOME: the first applies values other than
// the defaults, the second shows them.
TEST_F(Session, TheGeneralOptionsApplied)
{
    ASSERT_NO_FATAL_FAILURE(StartUpAskingNothing());
    RunMainLoop([] {
        LobbyOptionsTab& page = ShowGeneralOptions();
        page.GetSpecifyBrowser().SetValue(true);
        wxCommandEvent chosen(wxEVT_RADIOBUTTON, LobbyOptionsTab::ID_RADIO_BROWSER);
        chosen.SetEventObject(&page.GetSpecifyBrowser());
        page.GetSpecifyBrowser().ProcessWindowEvent(chosen);
        page.GetBrowserPath().SetValue("/opt/my browser/run");
        page.GetReportStats().SetValue(false);
        page.GetUpdates().SetValue(false);
        page.GetMatchNearest().SetValue(true);
        page.GetTabIcons().SetValue(false);
        EXPECT_TRUE(PressButton(&ui().mw().GetOptionsTab(), MainOptionsTab::ID_APPLY));
    });
    ShutDownAndCheck();
    const wxString store = StoreFile();
    EXPECT_TRUE(store.Contains("WebBrowserPath=/opt/my browser/run")) << store;
}

TEST_F(Session, TheGeneralOptionsShownAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartUpAskingNothing());
    RunMainLoop([] {
        LobbyOptionsTab& page = ShowGeneralOptions();
        SaveScreenshot(&ui().mw(), "options_general_second_start");
        EXPECT_TRUE(page.GetSpecifyBrowser().GetValue());
        EXPECT_EQ(page.GetBrowserPath().GetValue(), "/opt/my browser/run");
        EXPECT_FALSE(page.GetReportStats().GetValue());
        EXPECT_FALSE(page.GetUpdates().GetValue());
        EXPECT_TRUE(page.GetMatchNearest().GetValue());
        EXPECT_FALSE(page.GetMatchExact().GetValue());
        EXPECT_FALSE(page.GetTabIcons().GetValue());
        EXPECT_FALSE(ui().mw().GetNotebook().GetPageBitmap(0).IsOk());
    });
    ShutDownAndCheck();
}

} // namespace

wxApp* CreateTestApp()
{
    return new VossmereUnderTest;
}
