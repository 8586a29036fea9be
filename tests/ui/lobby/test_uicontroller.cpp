// The process-wide controller with its main window, the stand-in engine and content
// library and a lobby server of the test's own: games started and ended, the dialogs it
// asks with, the ring, the periodic tick and the connection it holds.
#include "ui/ui.h"

#include "battleroom/singleplayerbattle.h"
#include "chat/channelchooserdialog.h"
#include "chat/channelchooserpanel.h"
#include "chat/channellistctrl.h"
#include "content/icorvane.h"
#include "core/checks.h"
#include "core/settings.h"
#include "model/user.h"
#include "net/server.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/logcapture.h"
#include "support/faketorrent/faketorrent.h"
#include "support/screenshot.h"
#include "support/tarnel/tarnelrecord.h"
#include "ui/custommessagebox.h"
#include "ui/customdialogs.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/uitick.h"

#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/filename.h>
#include <wx/textdlg.h>

#include <SDL_mixer.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <stdexcept>

namespace {

const char* const kLobby = "Local lobby";

class ControllerTest : public LobbyControllerTest
{
protected:
    // OnUpdate is called directly, so the number of ticks is exact and no time has to pass.
    static void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            ui().OnUpdate(100);
    }
};

TEST_F(ControllerTest, AReplayIsAGameUntilTheEngineEnds)
{
    setenv("TARNEL_STANDIN_WAIT_MS", "1500", 1);
    const wxString replay = EngineDataFolder() + "/demos/last game.sdf";
    ASSERT_TRUE(wxFileName::Mkdir(EngineDataFolder() + "/demos", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxRemoveFile(EngineRecordPath());
    {
        wxFFile file(replay, "wb");
        ASSERT_TRUE(file.Write(wxString("replay")));
    }
    Ui& controller = ui();
    EXPECT_FALSE(controller.IsInGame());
    ASSERT_TRUE(controller.WatchReplay(replay));
    EXPECT_TRUE(controller.IsInGame());
    EXPECT_TRUE(controller.IsTarnelRunning());
    EXPECT_EQ(FakeTorrent::Calls(), std::vector<wxString>{"SetIngameStatus 1"});

    // A second start while it runs is refused and changes nothing.
    EXPECT_FALSE(controller.WatchReplay(replay));
    EXPECT_TRUE(controller.IsInGame());
    // Still the one entry: the refused start neither repeats the 1 nor sends the 0, which would
    // mark the running game as over.
    EXPECT_EQ(FakeTorrent::Calls(), std::vector<wxString>{"SetIngameStatus 1"});

    // The engine's exit is noticed while events are pumped, so the end of the game can be checked
    // only after this wait.
    ASSERT_TRUE(PumpUntil([&] { return !controller.IsTarnelRunning(); }, 15000));
    EXPECT_FALSE(controller.IsInGame());
    EXPECT_EQ(FakeTorrent::Calls(), (std::vector<wxString>{"SetIngameStatus 1", "SetIngameStatus 0"}));
    TarnelRecord record;
    ASSERT_TRUE(ReadTarnelRecord(EngineRecordPath(), record));
    // The path contains a space and must still arrive as one argument, not as two split after
    // "last".
    EXPECT_EQ(record.args, wxArrayString(1, &replay));
}

TEST_F(ControllerTest, AStartRefusedWithNoEngineRunningEndsTheGameAtOnce)
{
    Ui& controller = ui();
    // Even root cannot write a file where a folder is.
    const wxString script = settings().GetTarnelDataDir() + "/script.txt";
    ASSERT_TRUE(wxFileName::Mkdir(script, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    SinglePlayerBattle battle(controller, nullptr);
    EXPECT_FALSE(controller.StartSinglePlayerGame(battle));
    EXPECT_FALSE(controller.IsTarnelRunning());
    EXPECT_FALSE(controller.IsInGame());
    // Both entries are there without any pumping: the status goes to 1 before the start has
    // succeeded and back to 0 within the failed call, so no engine exit is needed to reset it.
    EXPECT_EQ(FakeTorrent::Calls(), (std::vector<wxString>{"SetIngameStatus 1", "SetIngameStatus 0"}));

    // Once the script can be written the game starts.
    ASSERT_TRUE(wxFileName::Rmdir(script));
    FakeTorrent::Clear();
    EXPECT_TRUE(controller.StartSinglePlayerGame(battle));
    EXPECT_TRUE(controller.IsInGame());
    ASSERT_TRUE(PumpUntil([&] { return !controller.IsTarnelRunning(); }, 15000));
    EXPECT_FALSE(controller.IsInGame());
    EXPECT_EQ(FakeTorrent::Calls(), (std::vector<wxString>{"SetIngameStatus 1", "SetIngameStatus 0"}));
}

TEST_F(ControllerTest, TheEndOfAGameTellsTheServerOnlyWhileOnline)
{
    Ui& controller = ui();
    FakeLobbyServer lobby(AnyEngineGreeting());
    EXPECT_FALSE(controller.IsThisMe("alice"));
    LogInAsAlice(lobby);
    EXPECT_TRUE(controller.IsThisMe("alice"));
    // The comparison is case-sensitive, so a nick differing only in case is another user.
    EXPECT_FALSE(controller.IsThisMe("Alice"));
    EXPECT_FALSE(controller.IsThisMe("bob"));
    // The password is stored only when the user asked for it.
    EXPECT_EQ(settings().GetServerAccountPass(kLobby), "");

    User& me = controller.GetServer().GetMe();
    // No engine was started here, so the flag is raised by hand to give the end of the game
    // something to clear.
    me.GetStatus().in_game = true;
    // Drops what was received during the login, so the MYSTATUS found below comes from the call
    // that follows.
    lobby.ClearReceived();
    {
        // In no battle, as after a replay: there is no battle to ask the server for.
        LogCapture log;
        controller.OnTarnelTerminated(true);
        for (const LogLine& line : log.Lines())
            EXPECT_FALSE(line.text.Contains("runtime assertion") || line.text.Contains("m_battle_id")) << line.text;
    }
    const auto status = lobby.WaitForLineStartingWith("MYSTATUS");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "MYSTATUS 0");
    EXPECT_FALSE(me.GetStatus().in_game);

    // The connection lost, the server object is kept: the end of a game sends nothing.
    lobby.CloseClient();
    ASSERT_TRUE(PumpUntil([&] { return !controller.IsConnected(); }));
    EXPECT_TRUE(controller.HasServer());
    EXPECT_FALSE(controller.IsThisMe("alice"));
    lobby.ClearReceived();
    EXPECT_NO_THROW(controller.OnTarnelTerminated(true));
    // An absent line can't be waited for, so 200 ms are given for a wrong one to arrive before the
    // list is checked.
    PumpFor(200);
    EXPECT_TRUE(lobby.Lines().empty());
    controller.Disconnect();
    EXPECT_FALSE(controller.HasServer());
}

TEST_F(ControllerTest, QuitClosesTheMainWindowAndLeavesTheServer)
{
    Ui& controller = ui();
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogInAsAlice(lobby);
    settings().SetUseTabIcons(false);
    ChooseMenu(controller.mw(), wxID_EXIT);
    ASSERT_TRUE(lobby.WaitForLineStartingWith("EXIT"));
    ASSERT_TRUE(PumpUntil([&] { return !controller.IsMainWindowCreated(); }));
    EXPECT_FALSE(controller.IsConnected());
    EXPECT_TRUE(lobby.WaitForNoClient());
    // Saved on the way out.
    wxFileConfig saved(wxEmptyString, wxEmptyString, settings().GetChosenPath());
    // Read through a config object of its own, so the file answers and not the settings in memory.
    // The default is true, hence a missing key fails too.
    EXPECT_FALSE(saved.ReadBool("/GUI/UseTabIcons", true));
}

TEST_F(ControllerTest, WithoutAServerTheServerOperationsFailOrDoNothing)
{
    Ui& controller = ui();
    ASSERT_FALSE(controller.HasServer());
    EXPECT_FALSE(controller.IsConnected());
    EXPECT_NO_THROW(controller.JoinChannel("main", ""));
    // Passes only if the call throws std::logic_error, or a type derived from it, with exactly
    // this text. Returning normally is reported as a failure, and another kind of exception leaves
    // the lambda and fails the test.
    const auto fails_with = [](const std::function<void()>& call, const char* text) {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << text;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    fails_with([&] { controller.GetServer(); }, "m_serv NULL!");
    fails_with([&] { controller.TestHostPort(8452); }, "m_serv NULL!");
    fails_with([&] { controller.StartHostedBattle(); }, "m_serv = 0");
}

TEST_F(ControllerTest, ChannelsJoinedAndListedGoToTheServer)
{
    Ui& controller = ui();
    FakeLobbyServer lobby(AnyEngineGreeting());
    LogInAsAlice(lobby);
    controller.JoinChannel("main", "");
    const auto join = lobby.WaitForLineStartingWith("JOIN ");
    ASSERT_TRUE(join);
    // The password is empty, but the space that would separate it from the channel name is still
    // sent.
    EXPECT_EQ(join->text, "JOIN main ");

    lobby.AddReply("CHANNELS", {"CHANNEL main 12 The main channel", "CHANNEL dev 3", "CHANNEL newbies 40 Ask here",
                                "ENDOFCHANNELS"});
    MainWindow& win = controller.mw();
    ChooseMenu(win, MainWindow::ID_MENU_CHANNEL_LIST);
    ChannelChooserDialog& chooser = win.GetChannelChooser();
    EXPECT_TRUE(chooser.IsShown());
    ChannelListctrl& list = chooser.GetPanel().GetList();
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 3; }));
    // Rows keep the order of the reply: sorted by name, dev would come before main. Column 2 holds
    // the text after the number, so row 2 gives that of newbies.
    EXPECT_EQ(list.GetItemText(0, 0), "main");
    EXPECT_EQ(list.GetItemText(2, 2), "Ask here");

    // Shown, it asks no second time.
    ChooseMenu(win, MainWindow::ID_MENU_CHANNEL_LIST);
    PumpFor(300);
    EXPECT_EQ(lobby.CountLines([](const FakeLobbyLine& line) { return line.text == "CHANNELS"; }), 1u);
    EXPECT_EQ(list.GetItemCount(), 3);
    SaveScreenshot(&chooser, "channelchooser");
}

TEST_F(ControllerTest, ConnectingToAServerOfAnotherEngineVersionSaysSo)
{
    FakeLobbyGreeting greeting;
    greeting.engine = "97.0";
    FakeLobbyServer lobby(greeting);
    LogInAsAlice(lobby);
    ASSERT_TRUE(PumpUntil([] { return FindTopLevel<CustomMessageBox>() != nullptr; }));
    EXPECT_EQ(FindTopLevel<CustomMessageBox>()->GetTitle(), "Tarnel error");
    EXPECT_TRUE(DialogText(*FindTopLevel<CustomMessageBox>()).StartsWith(
        "No compatible installed tarnel version has been found, this server requires version: 97.0\n"))
        << DialogText(*FindTopLevel<CustomMessageBox>());
}

TEST_F(ControllerTest, TheTickStartsAndStopsTheDownloadSystemByItsMode)
{
    Ui& controller = ui();
    settings().SetTorrentAutoStartMode(kTorrentStartWithLogin);
    Tick(40);
    EXPECT_TRUE(FakeTorrent::Calls().empty());

    FakeLobbyServer lobby(AnyEngineGreeting());
    LogInAsAlice(lobby);
    Tick(20);
    EXPECT_EQ(FakeTorrent::Calls(), std::vector<wxString>{"ConnectToTorrentSystem 0"});
    // Once started, the system is not started again: twice as many ticks leave the list at one
    // entry.
    Tick(40);
    EXPECT_EQ(FakeTorrent::Calls().size(), 1u);

    controller.Disconnect();
    Tick(20);
    EXPECT_EQ(FakeTorrent::Calls(), (std::vector<wxString>{"ConnectToTorrentSystem 0", "DisconnectFromTorrentSystem"}));

    // Clears the update count as well: the 40 and 20 ticks from here give the 60 checked below,
    // without the 120 ticks before.
    FakeTorrent::Clear();
    settings().SetTorrentAutoStartMode(kTorrentStartManual);
    Tick(40);
    EXPECT_TRUE(FakeTorrent::Calls().empty());
    settings().SetTorrentAutoStartMode(kTorrentStartAlways);
    Tick(20);
    EXPECT_EQ(FakeTorrent::Calls(), std::vector<wxString>{"ConnectToTorrentSystem 0"});
    // The download system's own work runs on every tick.
    EXPECT_EQ(FakeTorrent::UpdateCount(), 60);
    settings().SetTorrentAutoStartMode(kTorrentStartManual);
}

TEST_F(ControllerTest, AMapAPresetNeedsIsDownloadedWhenTheUserSaysYes)
{
    Ui& controller = ui();
    // The comparison is exact, blanks included: wxString(' ', 37) is a run of 37 spaces before the
    // first line break, and 36 more follow the second.
    const wxString expected =
        "The selected preset requires the map Glacier Pass. Should it be downloaded?" + wxString(' ', 37) +
        "\n Selecting \"no\" will remove the missing map from the preset.\n" + wxString(' ', 36) +
        "Please reselect the preset after download finished";
    {
        DialogAnswerer answer;
        answer.Press(wxID_YES, [&expected](wxDialog& box) {
            EXPECT_EQ(box.GetTitle(), "Map missing");
            EXPECT_EQ(DialogText(box), expected);
            SaveScreenshot(&box, "map_missing");
        });
        EXPECT_TRUE(controller.OnPresetRequiringMap("Glacier Pass"));
        EXPECT_TRUE(answer.Done());
    }
    // Offline the download system is started; the map, asked for by name, waits in the
    // controller: the resume list takes no empty hash.
    EXPECT_EQ(FakeTorrent::Calls(), std::vector<wxString>{"ConnectToTorrentSystem 0"});
    EXPECT_EQ(settings().GetTorrentResumeList().Index(wxString()), wxNOT_FOUND);
    {
        DialogAnswerer answer;
        answer.Press(wxID_YES);
        EXPECT_TRUE(controller.OnPresetRequiringMap("Glacier Pass"));
    }
    // The first yes started the system, so this one can hand the request over at once. Only the
    // last call is compared, whatever came before it.
    EXPECT_EQ(FakeTorrent::Calls().back(), "RequestFileByName Glacier Pass");

    FakeTorrent::Clear();
    DialogAnswerer answer;
    answer.Press(wxID_NO);
    EXPECT_FALSE(controller.OnPresetRequiringMap("Glacier Pass"));
    EXPECT_TRUE(FakeTorrent::Calls().empty());
}

TEST_F(ControllerTest, ARingFlashesTheWindowAndSoundsOnlyWithPrivateSoundsOn)
{
    Ui& controller = ui();
    // Another window has the focus, as while the user works elsewhere.
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Elsewhere", wxPoint(300, 300), wxSize(200, 100));
    other->Show();
    other->Raise();
    other->SetFocus();
    // The window manager moves the focus with a delay; ringing before the main window is inactive
    // would leave the hint below unset.
    ASSERT_TRUE(PumpUntil([&] { return other->IsActive() && !controller.mw().IsActive(); }));
    GtkWindow* window = GTK_WINDOW(controller.mw().GetHandle());
    gtk_window_set_urgency_hint(window, FALSE);
    // Channel -1 stands for all channels. Silence first makes the playing count below the ring's
    // own.
    Mix_HaltChannel(-1);
    settings().SetChatPMSound(false);
    // From the event loop, as the server's ring arrives: the toolkit's attention request
    // needs a running loop.
    RunInLoop([&] { controller.OnRing("bob"); });
    // With -1, Mix_Playing returns how many channels are playing, so 0 means silence and 1 the
    // single ring sound.
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The toolkit asks for attention only for a window that is not the active one.
    EXPECT_TRUE(gtk_window_get_urgency_hint(window));

    settings().SetChatPMSound(true);
    RunInLoop([&] { controller.OnRing("bob"); });
    EXPECT_EQ(Mix_Playing(-1), 1);
    Mix_HaltChannel(-1);
    EXPECT_TRUE(DestroyAndWait(other));
}

TEST_F(ControllerTest, QuestionsAnswerWhatWasPressedAndTypedTextComesBackAnyway)
{
    Ui& controller = ui();
    {
        DialogAnswerer answer;
        answer.Press(wxID_YES, [](wxDialog& box) { EXPECT_EQ(box.GetTitle(), "Leave"); });
        answer.Press(wxID_NO);
        EXPECT_TRUE(controller.Ask("Leave", "Leave the battle?"));
        EXPECT_FALSE(controller.Ask("Leave", "Leave the battle?"));
    }
    // Makes a callback that types the given text. The inner lambda copies it, because it runs
    // later, when the temporary string passed in no longer exists.
    const auto typing = [](const wxString& text) {
        return [text](wxDialog& box) {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(&box);
            ASSERT_NE(entry, nullptr);
            entry->SetValue(text);
        };
    };
    wxString channel = "preset";
    {
        DialogAnswerer answer;
        answer.Press(wxID_CANCEL, [](wxDialog& box) {
            auto* entry = dynamic_cast<wxTextEntryDialog*>(&box);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(box.GetTitle(), "Join channel...");
            EXPECT_EQ(entry->GetValue(), "preset");
            entry->SetValue("typed");
        });
        answer.Press(wxID_OK, typing("main"));
        // Cancel gives false, yet the typed text has replaced the old value. A caller must
        // therefore look at the result before it uses the text. The next call starts from "typed".
        EXPECT_FALSE(controller.AskText("Join channel...", "Name of channel to join", channel));
        EXPECT_EQ(channel, "typed");
        EXPECT_TRUE(controller.AskText("Join channel...", "Name of channel to join", channel));
        EXPECT_EQ(channel, "main");
    }
    wxString password;
    DialogAnswerer answer;
    // wxPasswordEntryDialog derives from wxTextEntryDialog, so the same typing helper works on it.
    answer.Press(wxID_CANCEL, [&](wxDialog& box) {
        EXPECT_NE(dynamic_cast<wxPasswordEntryDialog*>(&box), nullptr);
        typing("hunter2")(box);
    });
    answer.Press(wxID_OK, typing("s3cret"));
    // The rule for a cancelled text holds for passwords too: false comes back, and the variable is
    // filled all the same.
    EXPECT_FALSE(controller.AskPassword("Server password", "Password", password));
    EXPECT_EQ(password, "hunter2");
    EXPECT_TRUE(controller.AskPassword("Server password", "Password", password));
    EXPECT_EQ(password, "s3cret");
}

} // namespace
