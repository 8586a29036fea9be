// What the lobby reports reaching the windows: a lobby server of the test's own sends
// the protocol lines, the real model and controller route them to the chat panels, the
// battle list and the battle room; a joined battle's start runs the stand-in engine. Also
// the services the windows call: the web browser and the downloads.
#include "ui/ui.h"

#include "battlelist/battlelisttab.h"
#include "battlelist/mainjoinbattletab.h"
#include "battleroom/battleroomtab.h"
#include "chat/chatpanel.h"
#include "chat/mainchattab.h"
#include "chat/nicklistctrl.h"
#include "content/icorvane.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "net/socket.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/faketorrent/faketorrent.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "support/tarnel/tarnelrecord.h"
#include "ui/aboutinfo.h"
#include "ui/custommessagebox.h"
#include "ui/customdialogs.h"
#include "ui/iconimagelist.h"
#include "ui/lobby/lobbychat.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/servermessagebox.h"

#include <wx/aui/auibook.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/tokenzr.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kMap = "Cinder Reach v2";
const std::string kGame = "Veldt Wars 3.1";

std::string Opened(int id, const std::string& founder)
{
    return BattleOpenedLine(id, founder);
}

class ModelEventsTest : public LobbyChatTest
{
protected:
    Server& Serv() { return ui().GetServer(); }

    // Waits until the line (its time stamp left out) shows in the panel.
    static bool Shows(ChatPanel& panel, const wxString& line)
    {
        return PumpUntil([&] { return ShowsLine(panel, line); });
    }
};

TEST_F(ModelEventsTest, AChannelPageShowsWhatHappensInTheChannel)
{
    ChatPanel& panel = JoinedChannel("quarry");
    Channel& channel = Serv().GetChannel("quarry");
    EXPECT_EQ(channel.uidata.panel, &panel);
    EXPECT_EQ(ui().mw().GetNotebook().GetSelection(), MainWindow::PAGE_CHAT);
    // The users already there are listed without a line.
    for (const wxString& line : ViewLines(panel))
        EXPECT_FALSE(line.Contains("joined")) << line;

    m_lobby.SendLine("ADDUSER carol FR 1");
    settings().SetHighlightedWords("flood;granite");
    for (const char* line : {"SAID quarry bob hello all", "SAID quarry alice my own line", "SAID quarry bob granite ahead",
                             "SAIDEX quarry bob waves", "JOINED quarry carol", "LEFT quarry carol gone fishing",
                             "CHANNELMESSAGE quarry the quarry closes at dusk"})
        m_lobby.SendLine(line);
    ASSERT_TRUE(Shows(panel, " ** Server ** the quarry closes at dusk"));
    Settings& store = settings();
    EXPECT_EQ(LineColour(panel, " <bob> hello all"), store.GetChatColourNormal());
    EXPECT_EQ(LineColour(panel, " <alice> my own line"), store.GetChatColourMine());
    EXPECT_EQ(LineColour(panel, " <bob> granite ahead"), store.GetChatColourHighlight());
    EXPECT_TRUE(ShowsLine(panel, " * bob waves"));
    EXPECT_TRUE(ShowsLine(panel, " ** carol joined the channel."));
    EXPECT_TRUE(ShowsLine(panel, " ** carol left the channel( gone fishing )."));
    EXPECT_EQ(panel.GetNickList()->GetItemCount(), 2);
    SaveScreenshot(&ui().mw(), "channelpage");

    // A line for a channel whose panel is gone is dropped with an error.
    const size_t shown = ViewLines(panel).size();
    channel.uidata.panel = nullptr;
    {
        LogCapture log;
        m_lobby.SendLine("SAID quarry bob anyone here");
        EXPECT_TRUE(PumpUntil([&] { return log.Has("ud->panel NULL", wxLOG_Error); }));
    }
    channel.uidata.panel = &panel;
    EXPECT_EQ(ViewLines(panel).size(), shown);
}

TEST_F(ModelEventsTest, TheJoinChannelItemJoinsTheTypedChannelWithoutAKey)
{
    LogInAsAlice(m_lobby);
    m_lobby.ClearReceived();
    DialogAnswerer answer;
    answer.Press(wxID_OK, [](wxDialog& box) { dynamic_cast<wxTextEntryDialog&>(box).SetValue("quarry"); });
    ChooseMenu(ui().mw(), MainWindow::ID_MENU_JOIN_CHANNEL);
    EXPECT_TRUE(answer.WaitDone());
    const auto join = WaitForSent(m_lobby, "JOIN ");
    ASSERT_TRUE(join);
    EXPECT_EQ(*join, "JOIN quarry ");
}

TEST_F(ModelEventsTest, PrivateLinesOpenThePageOfTheirUser)
{
    LogInAsAlice(m_lobby);
    User& bob = Serv().GetUser("bob");
    ASSERT_EQ(bob.uidata.panel, nullptr);
    m_lobby.SendLine("SAIDPRIVATE bob psst");
    ASSERT_TRUE(PumpUntil([&] { return bob.uidata.panel != nullptr; }));
    ChatPanel& page = *bob.uidata.panel;
    ASSERT_TRUE(Shows(page, " <bob> psst"));
    // Opened for a line that came in: the input line keeps its focus elsewhere.
    EXPECT_NE(wxWindow::FindFocus(), reinterpret_cast<wxWindow*>(page.GetInputLine()));
    // The echo of my own line shows my nick in his page.
    m_lobby.SendLine("SAYPRIVATE bob on my way");
    ASSERT_TRUE(Shows(page, " <alice> on my way"));

    // Offline, the page lets him go; online again, it takes him back.
    m_lobby.SendLine("REMOVEUSER bob");
    ASSERT_TRUE(PumpUntil([&] { return page.GetUser() == nullptr; }));
    m_lobby.SendLine("ADDUSER bob DE 1800");
    ASSERT_TRUE(PumpUntil([&] { return Serv().UserExists("bob") && page.GetUser() == &Serv().GetUser("bob"); }));
    EXPECT_EQ(Serv().GetUser("bob").uidata.panel, &page);

    // Tools › "Open private chat...": a focused page for a known nick, nothing for another.
    MainChatTab& chat = ui().mw().GetChatTab();
    const size_t pages = chat.GetNotebook().GetPageCount();
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& box) { dynamic_cast<wxTextEntryDialog&>(box).SetValue("nobody"); });
        ChooseMenu(ui().mw(), MainWindow::ID_MENU_PRIVATE_CHAT);
        EXPECT_TRUE(answer.WaitDone());
    }
    PumpFor(100);
    EXPECT_EQ(chat.GetNotebook().GetPageCount(), pages);
    m_lobby.SendLine("ADDUSER carol FR 1");
    ASSERT_TRUE(PumpUntil([&] { return Serv().UserExists("carol"); }));
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& box) { dynamic_cast<wxTextEntryDialog&>(box).SetValue("carol"); });
        ChooseMenu(ui().mw(), MainWindow::ID_MENU_PRIVATE_CHAT);
        EXPECT_TRUE(answer.WaitDone());
    }
    ChatPanel* carol = Serv().GetUser("carol").uidata.panel;
    ASSERT_NE(carol, nullptr);
    EXPECT_EQ(chat.GetNotebook().GetPageCount(), pages + 1);
    EXPECT_EQ(chat.GetActiveChatPanel(), carol);
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == reinterpret_cast<wxWindow*>(carol->GetInputLine()); }));
}

TEST_F(ModelEventsTest, ServerLinesGoToTheServerPageOrElseIntoABox)
{
    LogInAsAlice(m_lobby);
    Server& server = Serv();
    if (ChatPanel* page = server.m_ui.panel)
        page->SetServer(nullptr);
    m_lobby.SendLine("SERVERMSG the quarry is flooded");
    ASSERT_TRUE(PumpUntil([] { return FindTopLevel<ServerMessageBox>() != nullptr; }));
    ServerMessageBox& box = *FindTopLevel<ServerMessageBox>();
    EXPECT_EQ(box.GetTitle(), "Server message");
    EXPECT_EQ(LastRow(box), "the quarry is flooded");

    ChatPanel* page = ui().mw().GetChatTab().AddChatPanel(server, "Local lobby");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(server.m_ui.panel, page);
    m_lobby.SendLine("MOTD Welcome to the quarry");
    m_lobby.SendLine("SERVERMSG the water is gone");
    m_lobby.SendLine("FROBNICATE left right");
    ASSERT_TRUE(Shows(*page, " ** motd ** Welcome to the quarry"));
    ASSERT_TRUE(Shows(*page, " ** Server ** the water is gone"));
    ASSERT_TRUE(PumpUntil([&] {
        for (const wxString& line : ViewLines(*page))
            if (line.Contains("FROBNICATE") && line.Contains("left right"))
                return true;
        return false;
    }));
    EXPECT_EQ(LastRow(box), "the quarry is flooded");
}

TEST_F(ModelEventsTest, AStatusChangeRefreshesTheNickListsAndInGameTheBattleList)
{
    ChatPanel& panel = JoinedChannel("quarry");
    LogCapture log;
    m_lobby.SendLine("CLIENTSTATUS bob 1");
    ASSERT_TRUE(PumpUntil([&] { return Serv().GetUser("bob").GetStatus().in_game; }));
    // The row is found and refreshed: the nick list says nothing of a missing user.
    PumpFor(100);
    EXPECT_FALSE(log.HasContaining("UserUpdated error"));
    EXPECT_EQ(panel.GetNickList()->GetItemCount(), 2);
}

TEST_F(ModelEventsTest, ABattleClosedByItsHostTakesItsPagesAndItsMembers)
{
    Battle& battle = JoinedBattle("carol");
    MainJoinBattleTab& join = ui().mw().GetJoinTab();
    EXPECT_TRUE(join.GetBattleListTab().IsListed(battle));
    m_lobby.SendLine("JOINEDBATTLE 4 bob");
    ASSERT_TRUE(PumpUntil([&] { return battle.UserExists("bob"); }));
    User& alice = Serv().GetUser("alice");
    User& bob = Serv().GetUser("bob");
    User& carol = Serv().GetUser("carol");
    EXPECT_EQ(bob.GetBattle(), &battle);

    m_lobby.SendLine("BATTLECLOSED 4");
    ASSERT_TRUE(PumpUntil([] { return FindTopLevel<CustomMessageBox>() != nullptr; }));
    CustomMessageBox& box = *FindTopLevel<CustomMessageBox>();
    EXPECT_EQ(box.GetTitle(), "Battle closed");
    EXPECT_TRUE(DialogText(box).Contains("The current battle was closed by the host.")) << DialogText(box);
    EXPECT_EQ(join.GetCurrentBattle(), nullptr);
    EXPECT_EQ(join.GetBattleListTab().GetBattleCount(), 0);
    for (User* user : {&alice, &bob, &carol})
        EXPECT_EQ(user->GetBattle(), nullptr) << user->GetNick();
}

// The closed battle is no current battle any more: the keep-alive ticks find nothing to
// complain of, and the founder's row loses its in-battle icon.
TEST_F(ModelEventsTest, AClosedCurrentBattleIsForgottenAndItsFounderLeavesIt)
{
    JoinedBattle("carol");
    User& carol = Serv().GetUser("carol");
    const int in_battle = icons().GetUserListStateIcon(carol.GetStatus(), false, true);
    const int outside = icons().GetUserListStateIcon(carol.GetStatus(), false, false);
    ASSERT_NE(in_battle, outside);
    EXPECT_EQ(carol.GetStatusIconIndex(), in_battle);

    m_lobby.SendLine("BATTLECLOSED 4");
    ASSERT_TRUE(PumpUntil([] { return FindTopLevel<CustomMessageBox>() != nullptr; }));
    CloseGlobalMessageBoxes();
    EXPECT_EQ(Serv().GetCurrentBattle(), nullptr);
    EXPECT_EQ(carol.GetBattle(), nullptr);
    EXPECT_EQ(carol.GetStatusIconIndex(), outside);

    // A tick at every second: two of them pass.
    LogCapture log;
    Serv().SetKeepaliveInterval(0);
    PumpFor(2200);
    Serv().SetKeepaliveInterval(15);
    for (const LogLine& line : log.Lines()) {
        EXPECT_GT(line.level, wxLOG_Warning) << line.text;
        EXPECT_FALSE(line.text.Contains("battle doesn't exists")) << line.text;
    }
}

TEST_F(ModelEventsTest, TheFounderSeesNoBoxWhenHisBattleCloses)
{
    JoinedBattle("alice");
    MainJoinBattleTab& join = ui().mw().GetJoinTab();
    m_lobby.SendLine("BATTLECLOSED 4");
    ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() == nullptr; }));
    PumpFor(100);
    EXPECT_EQ(FindTopLevel<CustomMessageBox>(), nullptr);
    EXPECT_EQ(Serv().GetUser("alice").GetBattle(), nullptr);
}

TEST_F(ModelEventsTest, LeavingTheBattleTakesItsPagesAndABotLeavingDoesNot)
{
    Battle& battle = JoinedBattle("carol");
    MainJoinBattleTab& join = ui().mw().GetJoinTab();
    wxAuiNotebook& tabs = join.GetNotebook();
    EXPECT_GT(tabs.GetPageCount(), 1u);
    EXPECT_NE(tabs.GetPageIndex(&join.GetBattleRoomTab()), wxNOT_FOUND);
    ChatPanel& room = join.GetBattleRoomTab().GetChatPanel();
    m_lobby.SendLine("JOINEDBATTLE 4 bob");
    ASSERT_TRUE(Shows(room, " ** bob joined the battle."));
    m_lobby.SendLine("SAIDBATTLE bob gl hf");
    ASSERT_TRUE(Shows(room, " <bob> gl hf"));

    // A bot comes and goes: the room stays, and says nothing of it.
    m_lobby.SendLine("ADDBOT 4 robo carol 0 0 KAI|1.0");
    ASSERT_TRUE(PumpUntil([&] { return battle.UserExists("robo"); }));
    m_lobby.SendLine("REMOVEBOT 4 robo");
    ASSERT_TRUE(PumpUntil([&] { return !battle.UserExists("robo"); }));
    EXPECT_EQ(join.GetCurrentBattle(), &battle);
    for (const wxString& line : ViewLines(room))
        EXPECT_FALSE(line.Contains("robo")) << line;

    m_lobby.SendLine("LEFTBATTLE 4 alice");
    ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() == nullptr; }));
    EXPECT_EQ(tabs.GetPageCount(), 1u);
    EXPECT_EQ(FindTopLevel<CustomMessageBox>(), nullptr);
}

TEST_F(ModelEventsTest, JoiningWithoutTheContentLibrarySaysTheSettingsAreWrong)
{
    LogInAsAlice(m_lobby);
    m_lobby.SendLine("ADDUSER carol XX 1");
    m_lobby.SendLine(Opened(4, "carol"));
    ASSERT_TRUE(PumpUntil([] { return ui().mw().GetJoinTab().GetBattleListTab().GetBattleCount() == 1; }));
    corvane().FreeCorvaneLib();
    DialogAnswerer answer;
    answer.Press(wxID_OK, [](wxDialog& box) {
        EXPECT_EQ(box.GetTitle(), "Tarnel settings error");
        EXPECT_EQ(DialogText(box), "Your tarnel settings are probably not configured correctly,\nyou should take another "
                                   "look at your settings before trying\nto play online.");
    });
    m_lobby.SendLine("JOINBATTLE 4 1");
    EXPECT_TRUE(answer.WaitDone());
    // The pages stay open.
    EXPECT_NE(ui().mw().GetJoinTab().GetCurrentBattle(), nullptr);
    ui().ReloadCorvane();
}

TEST_F(ModelEventsTest, ARelayHostedStartHandsTheScriptOnAndRunsTheEngine)
{
    setenv("TARNEL_STANDIN_WAIT_MS", "800", 1);
    wxRemoveFile(EngineRecordPath());
    const wxString relay_script = settings().GetTarnelDataDir() + "/relayhost_script.txt";
    wxRemoveFile(relay_script);
    LogInAsAlice(m_lobby);
    // The whole script goes out at once, not at the lobby's pace.
    Serv().GetSocket()->SetSendRateLimit();
    // A relay host answers the request for a battle and opens it.
    m_lobby.SendLine("ADDUSER Manager1 XX 1");
    m_lobby.SendLine("SAIDPRIVATE RelayHostManagerList managerlist Manager1");
    ASSERT_TRUE(PumpUntil([&] { return Serv().UserExists("Manager1"); }));
    PumpFor(100);
    BattleOptions options;
    options.relay_hosted = true;
    options.map_name = kMap;
    options.mod_name = kGame;
    options.description = "relayed";
    Serv().HostBattle(options, "");
    ASSERT_TRUE(WaitForSent(m_lobby, "SAYPRIVATE Manager1 !spawn"));
    m_lobby.SendLine("SAIDPRIVATE Manager1 relaybot");
    m_lobby.SendLine("ADDUSER relaybot XX 1");
    m_lobby.SendLine(Opened(4, "relaybot"));
    ASSERT_TRUE(WaitForSent(m_lobby, "JOINBATTLE 4"));
    m_lobby.SendLine("JOINBATTLE 4 1");
    m_lobby.SendLine("JOINEDBATTLE 4 alice");
    MainJoinBattleTab& join = ui().mw().GetJoinTab();
    ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() != nullptr; }));
    Battle& battle = dynamic_cast<Battle&>(*join.GetCurrentBattle());
    ASSERT_TRUE(battle.IsRelayHosted());
    battle.SetAutoLockOnStart(true);
    battle.GetMe().GetBattleStatus().ready = true;
    // The host's client hands the relay my start position on joining: let it arrive first.
    ASSERT_TRUE(WaitForSent(m_lobby, "SAYPRIVATE relaybot !setscripttags"));

    m_lobby.ClearReceived();
    LogCapture log;
    m_lobby.SendLine("CLIENTSTATUS relaybot 1");
    ASSERT_TRUE(PumpUntil([] { return ui().IsInGame(); }));
    ASSERT_TRUE(WaitForSent(m_lobby, "MYSTATUS"));
    // The script file did not exist before: the access error is logged, it is written anyway.
    EXPECT_TRUE(log.Has("Access denied to script.txt.", wxLOG_Error));
    wxString written;
    ASSERT_TRUE(wxFFile(relay_script).ReadAll(&written, wxConvUTF8));
    EXPECT_TRUE(written.Contains("[GAME]")) << written;

    // The relay lines in order, then my battle status (not ready), my status in game, the lock.
    std::vector<std::string> lines;
    ASSERT_TRUE(PumpUntil([&] {
        lines = SentLines(m_lobby);
        for (const std::string& line : lines)
            if (line.find("!updatebattleinfo") != std::string::npos || line.rfind("UPDATEBATTLEINFO", 0) == 0)
                return true;
        return false;
    })) << ::testing::PrintToString(lines);
    // The room of a relay-hosted battle has the host choose the start positions: they go
    // to the relay first.
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind("SAYPRIVATE relaybot !setscripttags game/Team", 0) == 0)
        ++at;
    ASSERT_GE(lines.size(), at + 3);
    EXPECT_EQ(lines[at++], "SAYPRIVATE relaybot !cleanscript");
    for (const wxString& script_line : wxStringTokenize(written, "\n", wxTOKEN_STRTOK))
        EXPECT_EQ(lines[at++], "SAYPRIVATE relaybot !appendscriptline " + script_line.utf8_string());
    EXPECT_EQ(lines[at++], "SAYPRIVATE relaybot !startgame");
    ASSERT_LT(at + 1, lines.size());
    EXPECT_EQ(lines[at++].rfind("MYBATTLESTATUS", 0), 0u) << lines[at - 1];
    EXPECT_EQ(lines[at++], "MYSTATUS 1");
    EXPECT_FALSE(battle.GetMe().GetBattleStatus().ready);
    EXPECT_TRUE(battle.IsLocked());

    // The stand-in engine ran on the battle; its end unlocks the battle.
    ASSERT_TRUE(PumpUntil([] { return !ui().IsInGame(); }, 15000));
    TarnelRecord record;
    ASSERT_TRUE(ReadTarnelRecord(EngineRecordPath(), record));
    EXPECT_FALSE(battle.IsLocked());
}

TEST_F(ModelEventsTest, DownloadsWaitForTheLinkAndNamesAreNotLost)
{
    Settings& store = settings();
    store.SetTorrentResumeList(wxArrayString());
    ui().DownloadMap("1234567", "Cinder Reach v2");
    EXPECT_EQ(store.GetTorrentResumeList(), wxArrayString(1, wxString("1234567")));
    EXPECT_EQ(FakeTorrent::Calls(), std::vector<wxString>{"ConnectToTorrentSystem 0"});
    // Asked again before the link is up: the list holds the hash once.
    FakeTorrent::Clear();
    ui().DownloadMap("1234567", "Cinder Reach v2");
    EXPECT_EQ(store.GetTorrentResumeList(), wxArrayString(1, wxString("1234567")));
    EXPECT_EQ(FakeTorrent::Calls(), std::vector<wxString>{"ConnectToTorrentSystem 0"});

    // A request by name alone leaves no empty hash; while the link is still coming up it
    // waits, once, and goes out by name when the link is there.
    FakeTorrent::Clear();
    for (int i = 0; i < 2; ++i) {
        ui().DownloadMod("", "Veldt Wars 3.1");
        // The link is still coming up.
        FakeTorrent::SetLinked(false);
        ui().OnUpdate(100);
    }
    EXPECT_EQ(store.GetTorrentResumeList(), wxArrayString(1, wxString("1234567")));
    EXPECT_EQ(FakeTorrent::Calls(), (std::vector<wxString>{"ConnectToTorrentSystem 0", "ConnectToTorrentSystem 0"}));
    FakeTorrent::SetLinked(true);
    ui().OnUpdate(100);
    ui().OnUpdate(100);
    EXPECT_EQ(FakeTorrent::Calls(), (std::vector<wxString>{"ConnectToTorrentSystem 0", "ConnectToTorrentSystem 0",
                                                          "RequestFileByName Veldt Wars 3.1"}));

    // Linked: asked at once, by hash when there is one.
    FakeTorrent::Clear();
    FakeTorrent::SetLinked(true);
    ui().DownloadMap("89abc", "Cinder Reach v2");
    ui().DownloadMap("", "Hollow Spire v1");
    EXPECT_EQ(FakeTorrent::Calls(),
              (std::vector<wxString>{"RequestFileByHash 89abc", "RequestFileByName Hollow Spire v1"}));
    FakeTorrent::SetLinked(false);
}

// A stand-in browser: a script that writes each of its arguments on a line of its own.
class BrowserTest : public ModelEventsTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        m_dir = EngineDataFolder() + "/browser";
        ASSERT_TRUE(wxFileName::Mkdir(m_dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        WriteScript(m_dir + "/browser", m_dir + "/configured.out");
        // The toolkit opens the default browser through xdg-open.
        WriteScript(m_dir + "/xdg-open", m_dir + "/default.out");
        m_path = wxGetenv("PATH");
        setenv("PATH", (m_dir + ":" + m_path).utf8_string().c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", m_path.utf8_string().c_str(), 1);
        Settings& store = settings();
        store.SetWebBrowserUseDefault(true);
        store.SetWebBrowserPath("");
        LobbyControllerTest::TearDown();
    }

    static void WriteScript(const wxString& path, const wxString& out)
    {
        wxFFile file(path, "w");
        ASSERT_TRUE(file.Write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out +
                               ".part'\nmv '" + out + ".part' '" + out + "'\n"));
        file.Close();
        ASSERT_EQ(chmod(path.utf8_string().c_str(), 0755), 0);
    }

    // The arguments the browser of that kind got, once it ran; empty when it did not.
    std::vector<wxString> Arguments(const wxString& kind, int timeout_ms = 5000)
    {
        const wxString out = m_dir + "/" + kind + ".out";
        std::vector<wxString> args;
        if (!PumpUntil([&] { return wxFileExists(out); }, timeout_ms))
            return args;
        wxString text;
        wxFFile(out).ReadAll(&text, wxConvUTF8);
        wxRemoveFile(out);
        for (const wxString& arg : wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL))
            if (!arg.empty())
                args.push_back(arg);
        return args;
    }

    wxString m_dir;
    wxString m_path;
};

TEST_F(BrowserTest, EachRuleChoosesTheDefaultOrTheConfiguredBrowser)
{
    const wxString url = "http://example.org/find?q=stone \"quarry\" 'mill'";
    Settings& store = settings();
    struct Case
    {
        bool use_default;
        wxString path;
        const char* kind;
    };
    const Case cases[] = {
        {true, m_dir + "/browser", "default"},
        {false, "", "default"},
        {false, "use default", "default"},
        {false, m_dir + "/browser", "configured"},
        // A bare name is looked for on the search path.
        {false, "browser", "configured"},
    };
    for (const Case& c : cases) {
        store.SetWebBrowserUseDefault(c.use_default);
        store.SetWebBrowserPath(c.path);
        ui().OpenWebBrowser(url);
        EXPECT_EQ(Arguments(c.kind), std::vector<wxString>{url}) << c.path << " " << c.use_default;
    }
    EXPECT_EQ(FindTopLevel<CustomMessageBox>(), nullptr);

    // A path that starts nothing: the box names the address and the path.
    store.SetWebBrowserPath(m_dir + "/no such browser");
    ui().OpenWebBrowser(url);
    ASSERT_TRUE(PumpUntil([] { return FindTopLevel<CustomMessageBox>() != nullptr; }));
    CustomMessageBox& box = *FindTopLevel<CustomMessageBox>();
    EXPECT_EQ(box.GetTitle(), "Couldn't launch browser.");
    EXPECT_EQ(DialogText(box), "Couldn't launch browser. URL is: " + url + "\nBroser path is: " + m_dir +
                                   "/no such browser");
    EXPECT_TRUE(Arguments("configured", 300).empty());
}

TEST_F(BrowserTest, TheBugReportItemOpensTheTrackerWithTheReporter)
{
    ChooseMenu(ui().mw(), MainWindow::ID_MENU_BUG_REPORT);
    EXPECT_EQ(Arguments("default"), std::vector<wxString>{BugReportUrl()});

    // Logged in under a nick that an address must encode.
    m_lobby.AddReply("LOGIN", {"ACCEPTED [VX]ada", "ADDUSER [VX]ada XX 2400", "LOGININFOEND"}, true);
    settings().SetServer("Local lobby", "127.0.0.1", m_lobby.Port());
    ui().DoConnect("Local lobby", "[VX]ada", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
    ChooseMenu(ui().mw(), MainWindow::ID_MENU_BUG_REPORT);
    const std::vector<wxString> args = Arguments("default");
    EXPECT_EQ(args, std::vector<wxString>{BugReportUrl("[VX]ada")});
    ASSERT_EQ(args.size(), 1u);
    EXPECT_TRUE(args[0].Contains("%5BVX%5Dada")) << args[0];
}

} // namespace
