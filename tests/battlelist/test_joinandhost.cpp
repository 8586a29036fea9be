// Joining and hosting through the real road: a lobby server of the test's own with the
// battle side of a server answers the protocol client; the battle list page's "Join" and
// "Host new..." run their checks, their boxes are answered with their real buttons, and
// the lines the client sends are read back.
#include "battlelist/battlelistctrl.h"
#include "battlelist/battlelisttab.h"
#include "battlelist/battlelisttest.h"
#include "battlelist/hostbattledialog.h"
#include "battlelist/mainjoinbattletab.h"
#include "battleroom/battleroomtab.h"
#include "chat/chatpanel.h"
#include "content/icorvane.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "model/battle.h"
#include "net/naxserver.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/fakehttp/fakeporttestserver.h"
#include "support/fakelobby/fakebattlemode.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/faketorrent/faketorrent.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/connectwindow.h"
#include "ui/custommessagebox.h"
#include "ui/lobby/lobbychat.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/servermessagebox.h"
#include "ui/ui.h"
#include "ui/uitest.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/control.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

// A loopback port nobody listens on right now.
unsigned short FreePort()
{
    // The port in the zeroed address is 0, which makes the kernel choose a free one at bind;
    // getsockname() then tells which. The socket never listens and is closed before returning, so
    // nothing holds the port for the caller.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t size = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A box's text as it reads: its line breaks (its own and the wrapping's) as blanks, its
// labels' "&&" as the "&" shown.
wxString Flat(wxString text)
{
    // Lets callers search for a sentence as it is meant to read, wherever the box happened to wrap
    // it: "router && firewall" broken over two lines is found as "router & firewall".
    text.Replace("\n", " ");
    return wxControl::RemoveMnemonics(text);
}

// The non-modal box of that caption saying that, once it is shown.
CustomMessageBox* ShownBox(const wxString& caption, const wxString& saying)
{
    // Pumps events until a match turns up, since such a box may appear only after the call that
    // caused it has returned. Boxes already on their way out are skipped, so one dismissed earlier
    // isn't taken for a new one. When the wait runs out the result is null, which callers have to
    // check.
    CustomMessageBox* found = nullptr;
    PumpUntil([&] {
        for (wxWindow* win : wxTopLevelWindows)
            if (auto* box = dynamic_cast<CustomMessageBox*>(win);
                box != nullptr && !box->IsBeingDeleted() && box->IsShown() && box->GetTitle() == caption &&
                Flat(DialogText(*box)).Contains(wxString(saying).Trim().Trim(false)))
                found = box;
        return found != nullptr;
    });
    return found;
}

ConnectWindow* ShownConnectWindow()
{
    for (wxWindow* child : ui().mw().GetChildren())
        if (auto* win = dynamic_cast<ConnectWindow*>(child); win && win->IsShown())
            return win;
    return nullptr;
}

class JoinHostTest : public BattleListTest
{
protected:
    void SetUp() override
    {
        BattleListTest::SetUp();
        m_mode.Serve(m_lobby);
    }

    // The windows and the settings are shared by the whole program, so the battle, the connect
    // windows and the page selection are put back before the base class cleans up.
    void TearDown() override
    {
        ui().mw().GetJoinTab().LeaveCurrentBattle();
        // Each pass hides the window it found, and ShownConnectWindow() returns only shown ones,
        // so the loop ends however many are open.
        while (ConnectWindow* win = ShownConnectWindow())
            win->Hide();
        ui().mw().GetJoinTab().GetNotebook().SetSelection(0);
        BattleListTest::TearDown();
    }

    static BattleListTab& Page() { return ui().mw().GetJoinTab().GetBattleListTab(); }
    static MainJoinBattleTab& Join() { return ui().mw().GetJoinTab(); }

    // Logged in as alice with the relay-host accounts online, on the multiplayer page.
    void LogIn()
    {
        // The order follows the protocol: the acceptance, the users, the relay accounts, and
        // LOGININFOEND as the last line, which closes the log-in data.
        std::vector<std::string> login{"ACCEPTED alice", "ADDUSER alice XX 2400", "ADDUSER bob DE 1800"};
        for (const std::string& line : FakeBattleMode::LoginLines())
            login.push_back(line);
        login.push_back("LOGININFOEND");
        m_lobby.AddReply("LOGIN", login, true);
        settings().SetServer("Local lobby", "127.0.0.1", m_lobby.Port());
        ui().DoConnect("Local lobby", "alice", "secret");
        ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
        // The relay hosts are asked for their managers at the log-in; what follows is the test's.
        ASSERT_TRUE(m_lobby.WaitForLine(
            [](const FakeLobbyLine& l) { return l.text == "SAYPRIVATE RelayHostManagerList !listmanagers"; }));
        // Waiting for that query matters because BattleLines() counts SAYPRIVATE. If it arrived
        // after ClearReceived(), every exact comparison of the sent lines would fail. The short
        // pump lets the rest of the log-in's lines come in before the list is emptied.
        PumpFor(50);
        m_lobby.ClearReceived();
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
    }

    // A battle of the stand-in's content, hosted by `founder`.
    static FakeBattle Standin(int id, const std::string& founder)
    {
        FakeBattle battle;
        battle.id = id;
        battle.founder = founder;
        battle.map = Utf8(kStandinMap);
        // The content library gives its checksums as decimal text while the fake battle holds
        // 32-bit numbers. Taking them from the installed map and game is what makes MapExists()
        // and ModExists() true for this battle.
        battle.map_hash = static_cast<uint32_t>(std::strtoul(Utf8(corvane().GetMap(kStandinMap).hash).c_str(), nullptr, 10));
        battle.game = Utf8(kStandinGame);
        battle.game_hash = static_cast<uint32_t>(std::strtoul(Utf8(corvane().GetMod(kStandinGame).hash).c_str(), nullptr, 10));
        battle.title = "by " + founder;
        return battle;
    }

    // The battle kept by the server and announced to the client, listed on the page.
    Battle& Offer(const FakeBattle& battle)
    {
        // The server side learns of the battle before the client does, so a join can be answered
        // as soon as the announcement is out. The founder is sent before the battle lines that
        // name him.
        m_mode.AddBattle(battle);
        m_lobby.SendLine("ADDUSER " + battle.founder + " SE 2000");
        for (const std::string& line : FakeBattleMode::AnnounceLines(battle))
            m_lobby.SendLine(line);
        // The model and the list are filled separately, and the helpers below select through the
        // list, so both have to know the battle before a test goes on.
        EXPECT_TRUE(PumpUntil([&] {
            return ui().GetServer().BattleExists(battle.id) && Page().IsListed(ui().GetServer().GetBattle(battle.id));
        }));
        return ui().GetServer().GetBattle(battle.id);
    }

    static void Select(int id)
    {
        BattleListCtrl& list = Page().GetListCtrl();
        // The row has to be searched for because a battle's place in the list doesn't follow from
        // its id. A value still at -1 after the loop means the battle is not listed, and the
        // ASSERT names the id.
        long row = -1;
        for (long i = 0; i < list.GetBattleCount(); ++i)
            if (list.GetDataFromIndex(i)->GetBattleId() == id)
                row = i;
        ASSERT_GE(row, 0) << id;
        list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // "Join" acts on the page's selected battle, not on the row's state, so the press has to
        // wait until the selection has reached the page.
        ASSERT_TRUE(PumpUntil([&] {
            return Page().GetSelectedBattle() != nullptr && Page().GetSelectedBattle()->GetBattleId() == id;
        }));
    }

    // Selects the battle and presses "Join", the battle list in front.
    static void PressJoin(int id)
    {
        Join().GetNotebook().SetSelection(0);
        Select(id);
        ASSERT_TRUE(PressButton(&Page(), BattleListTab::BATTLE_JOIN));
    }
    // Presses "Join" and answers the one box it shows with the button; its caption and text.
    static std::pair<wxString, wxString> JoinAnswering(int id, int button)
    {
        std::pair<wxString, wxString> seen;
        DialogAnswerer answer;
        // Title and text are copied while the box still exists; it is gone once the button has
        // been pressed. The answer is queued before PressJoin(), which doesn't return until the
        // box is closed.
        answer.Press(button, [&](wxDialog& box) { seen = {box.GetTitle(), DialogText(box)}; });
        PressJoin(id);
        EXPECT_TRUE(answer.Done());
        return seen;
    }

    static void PressHost()
    {
        // The outer page is chosen here as well, because a test that never calls LogIn() hasn't
        // been brought to the multiplayer page.
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
        Join().GetNotebook().SetSelection(0);
        ASSERT_TRUE(PressButton(&Page(), BattleListTab::BATTLE_HOST));
    }

    // The battle lines the client sent, in order.
    std::vector<std::string> BattleLines() const
    {
        // A line counts when it starts with the word and a blank or is the word alone, so a bare
        // "LEAVEBATTLE" and "JOINBATTLE 7 " are both kept, while a longer command that merely
        // starts alike is not. No line can match two words, so none appears twice.
        std::vector<std::string> lines;
        for (const std::string& line : m_lobby.LineTexts())
            for (const char* word : {"JOINBATTLE", "LEAVEBATTLE", "OPENBATTLE", "SAYPRIVATE"})
                if (line.rfind(std::string(word) + " ", 0) == 0 || line == word)
                    lines.push_back(line);
        return lines;
    }

    bool InBattle(int id) const
    {
        // Waits for the server's answer to be worked in; a battle that is already the current one
        // satisfies it at once, so it also serves to check that the user stayed.
        return PumpUntil([id] {
            IBattle* current = Join().GetCurrentBattle();
            return current != nullptr && current->GetBattleId() == id;
        });
    }

    // Whether the server's message reached the user, in the server page or in its box.
    static bool ServerSaid(const wxString& text)
    {
        // Looks in both places on each round because the message may show up in either. The page
        // can have no panel yet, in which case only the box is considered.
        return PumpUntil([&] {
            if (ServerMessageBox* box = FindTopLevel<ServerMessageBox>(); box != nullptr && LastRow(*box).Contains(text))
                return true;
            if (ChatPanel* page = ui().GetServer().m_ui.panel)
                for (const wxString& line : ViewLines(*page))
                    if (line.Contains(text))
                        return true;
            return false;
        });
    }

    static std::vector<wxString> PageTitles()
    {
        std::vector<wxString> titles;
        wxAuiNotebook& tabs = Join().GetNotebook();
        for (size_t i = 0; i < tabs.GetPageCount(); ++i)
            titles.push_back(tabs.GetPageText(i));
        return titles;
    }

    FakeLobbyServer m_lobby{AnyEngineGreeting()};
    FakeBattleMode m_mode;
};

// The notebook's pages once a battle is open. "Battleroom" is at index 1, the page the tests
// expect in front after joining or hosting.
const std::vector<wxString> kFivePages = {"Battle list", "Battleroom", "Map", "Options", "Unit Restrictions"};

// --- Joining.

TEST_F(JoinHostTest, JoiningAnOpenBattleSendsTheIdWithABlankAndTheAnswerOpensFivePages)
{
    LogIn();
    Battle& battle = Offer(Standin(7, "carol"));
    ASSERT_TRUE(battle.ModExists());
    ASSERT_TRUE(battle.MapExists());
    PressJoin(7);
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("JOINBATTLE "));
    // The command keeps its blank even without a password: the field after the id is then empty.
    // The comparison is exact, so losing that blank fails the test.
    EXPECT_EQ(BattleLines(), std::vector<std::string>{"JOINBATTLE 7 "});
    ASSERT_TRUE(InBattle(7));
    EXPECT_EQ(PageTitles(), kFivePages);
    EXPECT_EQ(Join().GetNotebook().GetSelection(), 1);
    // The list's double click joins the same way: here the user is already in it.
    BattleListCtrl& list = Page().GetListCtrl();
    // Built by hand in place of a real double click. ProcessEvent() returns only after the
    // question about the current battle has been answered, which is why the answerer is set up
    // before it.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list.GetId());
    activated.m_itemIndex = list.GetSelectedIndex();
    activated.SetEventObject(&list);
    DialogAnswerer answer;
    wxString question;
    answer.Press(wxID_NO, [&](wxDialog& box) { question = DialogText(box); });
    list.GetEventHandler()->ProcessEvent(activated);
    EXPECT_TRUE(answer.Done());
    EXPECT_TRUE(question.Contains("Do you want to leave current battle to and join this one?")) << question;
}

TEST_F(JoinHostTest, APasswordedBattleAsksForItsPasswordMaskedAndSendsIt)
{
    LogIn();
    FakeBattle locked = Standin(7, "carol");
    locked.password = "letmein";
    Offer(locked);
    // Starts before the prompt opens and is read after the join has gone through, so it covers the
    // typing, the sending and the server's answer.
    LogCapture log;
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& dialog) {
            auto* prompt = dynamic_cast<wxTextEntryDialog*>(&dialog);
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->GetTitle(), "Enter password");
            EXPECT_TRUE(DialogText(dialog).Contains("Battle password"));
            EXPECT_EQ(prompt->GetValue(), "");
            // Starts as false, so a prompt in which no text control is found fails the check
            // instead of passing unseen.
            bool masked = false;
            for (wxWindow* child : dialog.GetChildren())
                if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                    masked = text->HasFlag(wxTE_PASSWORD);
            EXPECT_TRUE(masked);
            prompt->SetValue("letmein");
            SaveScreenshot(&dialog, "battlepasswordprompt");
        });
        PressJoin(7);
        EXPECT_TRUE(answer.Done());
    }
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("JOINBATTLE "));
    EXPECT_EQ(BattleLines(), std::vector<std::string>{"JOINBATTLE 7 letmein"});
    ASSERT_TRUE(InBattle(7));
    for (const LogLine& line : log.Lines())
        EXPECT_FALSE(line.text.Contains("letmein")) << line.text;
}

TEST_F(JoinHostTest, AWrongPasswordShowsTheServersRefusalAndCancelSendsNothing)
{
    LogIn();
    FakeBattle locked = Standin(7, "carol");
    locked.password = "letmein";
    Offer(locked);
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& dialog) { dynamic_cast<wxTextEntryDialog&>(dialog).SetValue("guess"); });
        PressJoin(7);
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_TRUE(ServerSaid("Failed to join battle. Wrong password."));
    EXPECT_EQ(Join().GetCurrentBattle(), nullptr);

    // In another battle: leaving it for this one, then cancelling the prompt, leaves it
    // left and asks nothing of the server.
    Offer(Standin(8, "dave"));
    PressJoin(8);
    ASSERT_TRUE(InBattle(8));
    m_lobby.ClearReceived();
    {
        DialogAnswerer answer;
        // Two boxes in a row: Yes to leaving battle 8, then Cancel in the password prompt of
        // battle 7. The leaving has been sent by the time the prompt opens, so cancelling doesn't
        // bring battle 8 back.
        answer.Press(wxID_YES).Press(wxID_CANCEL);
        PressJoin(7);
        EXPECT_TRUE(answer.Done());
    }
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("LEAVEBATTLE"));
    // A line that should not come can't be waited for, so the client gets a moment to send it
    // before the exact comparison below.
    PumpFor(100);
    EXPECT_EQ(BattleLines(), std::vector<std::string>{"LEAVEBATTLE"});
    EXPECT_EQ(Join().GetCurrentBattle(), nullptr);
    EXPECT_EQ(PageTitles(), std::vector<wxString>{"Battle list"});
}

TEST_F(JoinHostTest, AMissingGameOffersItsDownloadAndNeverJoins)
{
    LogIn();
    FakeBattle elsewhere = Standin(7, "carol");
    elsewhere.game = "Not Here 2.0";
    elsewhere.game_hash = 0x7abcdef1u;
    Battle& battle = Offer(elsewhere);
    ASSERT_FALSE(battle.ModExists());
    for (const int button : {wxID_NO, wxID_YES}) {
        // Emptied on each pass, so a request recorded for one answer can't be counted for the
        // other. No is tried first and must leave no request; Yes must leave one.
        FakeTorrent::Clear();
        FakeTorrent::SetLinked(true);
        const auto [caption, text] = JoinAnswering(7, button);
        EXPECT_EQ(caption, "Mod not available");
        EXPECT_TRUE(text.Contains("You need to download the mod before you can join this game.")) << text;
        EXPECT_TRUE(text.Contains("Should i try to download it for you?")) << text;
        EXPECT_TRUE(text.Contains("\"Download Manager\"")) << text;
        const std::vector<wxString> calls = FakeTorrent::Calls();
        // A listed battle's game is known by name until a join brings its hash.
        const wxString request = battle.GetHostModHash().empty() ? "RequestFileByName " + battle.GetHostModName()
                                                                 : "RequestFileByHash " + battle.GetHostModHash();
        const bool asked = std::find(calls.begin(), calls.end(), request) != calls.end();
        // Checks both directions at once: the request has to be there after Yes and has to be
        // absent after No.
        EXPECT_EQ(asked, button == wxID_YES);
    }
    PumpFor(100);
    EXPECT_TRUE(BattleLines().empty());
}

TEST_F(JoinHostTest, AMissingMapIsOfferedBeforeThePasswordAndNoStillJoins)
{
    LogIn();
    FakeBattle elsewhere = Standin(7, "carol");
    elsewhere.map = "Far Away Hills";
    elsewhere.map_hash = 0x1234567u;
    elsewhere.password = "pw";
    Battle& battle = Offer(elsewhere);
    ASSERT_FALSE(battle.MapExists());
    std::vector<wxString> asked;
    {
        DialogAnswerer answer;
        // The answers are used in the order the boxes appear, and each notes its title, so the
        // list compared below proves that the map is asked about first. Saying No declines only
        // the download; the flow goes on to the password and the join.
        answer.Press(wxID_NO, [&](wxDialog& box) { asked.push_back(box.GetTitle()); })
            .Press(wxID_OK, [&](wxDialog& box) {
                asked.push_back(box.GetTitle());
                dynamic_cast<wxTextEntryDialog&>(box).SetValue("pw");
            });
        PressJoin(7);
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_EQ(asked, (std::vector<wxString>{"Map not available", "Enter password"}));
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("JOINBATTLE "));
    EXPECT_EQ(BattleLines(), std::vector<std::string>{"JOINBATTLE 7 pw"});
    ASSERT_TRUE(InBattle(7));
}

TEST_F(JoinHostTest, AnIncompatibleEngineRefusesJoiningAndHosting)
{
    FakeLobbyGreeting other;
    other.engine = "9.9.9";
    // Has to be set before LogIn(), since the server greets the client as it connects and the
    // engine version is taken from there.
    m_lobby.SetGreeting(other);
    LogIn();
    Offer(Standin(7, "carol"));
    LogCapture log;
    const auto [caption, text] = JoinAnswering(7, wxID_OK);
    EXPECT_EQ(caption, "Tarnel error");
    EXPECT_TRUE(text.Contains("Joining battles is disabled due to the incompatible tarnel version you're using."));
    EXPECT_TRUE(log.Has("trying to join battles with imcompatible tarnel version", wxLOG_Warning));

    // The two refusals are read in different ways: joining shows a box that has to be answered
    // before the press returns, while hosting leaves a non-modal one that ShownBox() looks for
    // afterwards.
    PressHost();
    EXPECT_NE(ShownBox("Tarnel error", "Hosting is disabled due to the incompatible version you're using"), nullptr);
    EXPECT_TRUE(log.Has("Hosting is disabled due to the incompatible version ", wxLOG_Warning));
    PumpFor(100);
    EXPECT_TRUE(BattleLines().empty());
}

TEST_F(JoinHostTest, ARunningEngineRefusesJoiningAndHosting)
{
    LogIn();
    Offer(Standin(7, "carol"));
    // Put into the environment before WatchReplay() launches anything; the last argument replaces
    // a value that is already set.
    setenv("TARNEL_STANDIN_WAIT_MS", "3000", 1);
    const wxString replay = EngineDataFolder() + "/demos/running.sdf";
    ASSERT_TRUE(wxFileName::Mkdir(EngineDataFolder() + "/demos", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    {
        // The block closes the file, and with it flushes the content to disk, before the replay is
        // opened.
        wxFFile file(replay, "wb");
        ASSERT_TRUE(file.Write(wxString("replay")));
    }
    ASSERT_TRUE(ui().WatchReplay(replay));
    ASSERT_TRUE(ui().IsTarnelRunning());
    const wxString text = JoinAnswering(7, wxID_OK).second;
    EXPECT_TRUE(text.Contains("You already are running a Tarnel instance, close it first in order to be able to join "
                              "another battle."))
        << text;
    PressHost();
    EXPECT_NE(ShownBox("Tarnel error", "You already are running a Tarnel instance, close it first in order to be able "
                                       "to host a new game"),
              nullptr);
    EXPECT_TRUE(BattleLines().empty());
}

TEST_F(JoinHostTest, AlreadyInABattleNoKeepsItAndYesLeavesItBeforeTheJoin)
{
    LogIn();
    Offer(Standin(7, "carol"));
    Offer(Standin(8, "dave"));
    PressJoin(8);
    ASSERT_TRUE(InBattle(8));
    // Drops the "JOINBATTLE 8 " that got the user here, so the comparisons below see only what the
    // two answers cause.
    m_lobby.ClearReceived();
    {
        DialogAnswerer answer;
        answer.Press(wxID_NO, [](wxDialog& box) { EXPECT_EQ(box.GetTitle(), "Already in a battle"); });
        PressJoin(7);
        EXPECT_TRUE(answer.Done());
    }
    PumpFor(100);
    EXPECT_TRUE(BattleLines().empty());
    EXPECT_TRUE(InBattle(8));
    {
        DialogAnswerer answer;
        answer.Press(wxID_YES);
        PressJoin(7);
        EXPECT_TRUE(answer.Done());
    }
    ASSERT_TRUE(InBattle(7));
    // The order counts here: the old battle is left before the new one is asked for. The earlier
    // No must have added nothing, since the list was not cleared in between.
    EXPECT_EQ(BattleLines(), (std::vector<std::string>{"LEAVEBATTLE", "JOINBATTLE 7 "}));
    EXPECT_EQ(PageTitles(), kFivePages);
}

// --- Hosting.

class HostTest : public JoinHostTest
{
protected:
    // Writes every setting the hosting flow reads from the dialog, so nothing stored by an earlier
    // test leaks in. The port, the 6 players, the rank 0 and the NAT value 0 are the ones
    // OpenLine() spells out.
    void SetUp() override
    {
        JoinHostTest::SetUp();
        Settings& store = settings();
        store.SetLastHostMod(kStandinGame);
        store.SetLastHostMap(kStandinMap);
        store.SetLastHostDescription("Come and play");
        store.SetLastHostPassword("");
        store.SetLastHostPort(8452);
        store.SetLastHostNATSetting(0);
        store.SetTestHostPort(false);
        store.SetLastHostRelayedMode(false);
        store.SetLastHostPlayerNum(6);
        store.SetLastHostRank(0);
    }

    // Presses "Host new..." and answers the dialog with "Host" as it stands.
    static void Host()
    {
        DialogAnswerer answer;
        answer.Press(HostBattleDialog::kHostId);
        PressHost();
        EXPECT_TRUE(answer.Done());
    }

    static std::string Signed(const wxString& hash) { return Utf8(HashToSignedText(hash)); }

    // The line expected for SetUp()'s settings, as "OPENBATTLE 0 0 * 8452 6 ...": the second
    // number is the NAT setting, "*" stands for no password, and the 0 between the two hashes is
    // the rank. Map, description and game may contain blanks, so they are parted by TABs. Changing
    // a number in SetUp() means changing it here.
    static std::string OpenLine(const wxString& map, const wxString& description, const std::string& password = "*",
                                int port = 8452)
    {
        return "OPENBATTLE 0 0 " + password + " " + std::to_string(port) + " 6 " +
               Signed(corvane().GetMod(kStandinGame).hash) + " 0 " + Signed(corvane().GetMap(map).hash) + " " +
               Utf8(map) + "\t" + Utf8(description) + "\t" + Utf8(kStandinGame);
    }

    // Call it after LogIn(): it needs the connected server object, and the cast to a reference
    // throws if that is of another class.
    static void ShortenPortTest() { dynamic_cast<NaxServer&>(ui().GetServer()).SetPortTestWait(300); }
};

TEST_F(HostTest, OfflineSaysSoAndOpensTheConnectWindow)
{
    LogCapture log;
    // No LogIn() before this, so there is no server. The press returns without a dialog to answer,
    // and the refusal shows as a non-modal box.
    PressHost();
    EXPECT_NE(ShownBox("Not Online.", "You cannot host a game while being offline. Please connect to a lobby server."),
              nullptr);
    EXPECT_TRUE(log.Has("Trying to host while offline", wxLOG_Warning));
    EXPECT_TRUE(PumpUntil([] { return ShownConnectWindow() != nullptr; }));
}

TEST_F(HostTest, ACancelledDialogSendsNothingAndHostSendsTheStoredBattle)
{
    LogIn();
    {
        DialogAnswerer answer;
        answer.Press(HostBattleDialog::kCancelId);
        PressHost();
        EXPECT_TRUE(answer.Done());
    }
    PumpFor(100);
    EXPECT_TRUE(BattleLines().empty());

    // A TAB typed into the description arrives as one field.
    settings().SetLastHostDescription("Come\tand play");
    Host();
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("OPENBATTLE "));
    EXPECT_EQ(BattleLines(), std::vector<std::string>{OpenLine(kStandinMap, "Come and play")});
    // The hashes go signed: a checksum beyond 31 bits is a negative number.
    for (const wxString& hash : {corvane().GetMod(kStandinGame).hash, corvane().GetMap(kStandinMap).hash}) {
        unsigned long value = 0;
        ASSERT_TRUE(hash.ToULong(&value));
        EXPECT_EQ(Signed(hash)[0] == '-', value > 0x7fffffffUL) << hash;
    }
    ASSERT_TRUE(InBattle(FakeBattleMode::kFirstOpenedId));
    EXPECT_EQ(PageTitles(), kFivePages);
    EXPECT_EQ(Join().GetNotebook().GetSelection(), 1);
    EXPECT_TRUE(Join().GetBattleRoomTab().IsHosted());
    EXPECT_EQ(Join().GetCurrentBattle()->GetHostMapName(), kStandinMap);
}

TEST_F(HostTest, AMapNotInstalledHostsOnTheFirstMapAndAnUnknownGameStops)
{
    LogIn();
    settings().SetLastHostMap("Nowhere At All");
    Host();
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("OPENBATTLE "));
    const wxString first = corvane().GetMap(0).name;
    EXPECT_EQ(BattleLines(), std::vector<std::string>{OpenLine(first, "Come and play")});
    ASSERT_TRUE(InBattle(FakeBattleMode::kFirstOpenedId));

    // Leaving the hosted battle for a new one, whose game is no longer installed: the
    // dialog is closed with OK as it is (its own check is passed by), the flow stops.
    m_lobby.ClearReceived();
    settings().SetLastHostMod("Long Gone 0.1");
    LogCapture log;
    {
        DialogAnswerer answer;
        // Yes answers the question about the hosted battle. EndWith() then closes the host dialog
        // without pressing "Host", so nothing is stored and the missing game's name stays in the
        // settings for the flow to stumble on.
        answer.Press(wxID_YES).EndWith(wxID_OK);
        PressHost();
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_NE(ShownBox("Error starting battle.", "Battle not started beacuse the mod you selected could not be found."),
              nullptr);
    EXPECT_TRUE(log.Has("can't host: mod not found", wxLOG_Warning));
    PumpFor(100);
    // Leaving comes before the game is looked up, so the old battle is gone even though no new one
    // is opened.
    EXPECT_EQ(BattleLines(), std::vector<std::string>{"LEAVEBATTLE"});
}

TEST_F(HostTest, AHandEditedPortOutsideTheRangeHostsOnTheDefault)
{
    LogIn();
    settings().SetLastHostPort(70000);
    {
        DialogAnswerer answer;
        // Pressing "Host" would have replaced the port by the default while storing it. Ending the
        // dialog from outside leaves 70000 in the settings, so it is the hosting flow's own range
        // check that has to turn it into 8452.
        answer.EndWith(wxID_OK);
        PressHost();
        EXPECT_TRUE(answer.Done());
    }
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("OPENBATTLE "));
    EXPECT_EQ(BattleLines(), std::vector<std::string>{OpenLine(kStandinMap, "Come and play")});
}

TEST_F(HostTest, ThePasswordTravelsBesideTheBattleAndReachesNoLog)
{
    LogIn();
    settings().SetLastHostPassword("hostpw");
    LogCapture log;
    Host();
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("OPENBATTLE "));
    EXPECT_EQ(BattleLines(), std::vector<std::string>{OpenLine(kStandinMap, "Come and play", "hostpw")});
    ASSERT_TRUE(InBattle(FakeBattleMode::kFirstOpenedId));
    EXPECT_TRUE(m_mode.Battle(FakeBattleMode::kFirstOpenedId)->password == "hostpw");
    for (const LogLine& line : log.Lines())
        EXPECT_FALSE(line.text.Contains("hostpw")) << line.text;
}

TEST_F(HostTest, RelayHostingSpawnsTheRelayBotWhoseBattleBecomesTheCurrentOne)
{
    LogIn();
    settings().SetLastHostRelayedMode(true);
    settings().SetLastHostPassword("relaypw");
    LogCapture log;
    Host();
    ASSERT_TRUE(InBattle(FakeBattleMode::kFirstOpenedId));
    IBattle& battle = *Join().GetCurrentBattle();
    EXPECT_TRUE(battle.IsRelayHosted());
    EXPECT_EQ(battle.GetFounder().GetNick(), "RelayBot1");
    const std::vector<std::string> sent = BattleLines();
    // Guards the indexing below. The relay's steps are asked for in order: a bot from the manager,
    // the battle from that bot, then an ordinary join with the same password.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], "SAYPRIVATE RelayManager !spawn");
    // The bot gets the same fields as a direct hosting; substr(11) cuts off "OPENBATTLE ", ten
    // letters and a blank.
    EXPECT_EQ(sent[1], "SAYPRIVATE RelayBot1 !openbattle " + OpenLine(kStandinMap, "Come and play", "relaypw").substr(11));
    EXPECT_EQ(sent[2], "JOINBATTLE 100 relaypw");
    // The client must not open a battle itself as well. The bot's command doesn't count, since its
    // line starts with SAYPRIVATE.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& l) { return l.rfind("OPENBATTLE", 0) == 0; }),
              0);
    for (const LogLine& line : log.Lines())
        EXPECT_FALSE(line.text.Contains("relaypw")) << line.text;
}

// The port test with "Test firewall" on and no NAT traversal.
TEST_F(HostTest, APortThePageReachesHostsAndOneItCannotReachIsRefused)
{
    LogIn();
    ShortenPortTest();
    FakePortTestServer page;
    ASSERT_TRUE(page.IsListening());
    settings().SetPortTestHost("127.0.0.1");
    settings().SetPortTestPort(page.Port());
    settings().SetTestHostPort(true);
    // A port that is free at this moment, because the test page has to be able to connect back to
    // it on this machine.
    const unsigned short port = FreePort();
    settings().SetLastHostPort(port);
    Host();
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("OPENBATTLE "));
    EXPECT_EQ(page.ConnectedBack(), 1);
    ASSERT_EQ(page.Requests().size(), 1u);
    EXPECT_NE(page.Requests()[0].find("port=" + std::to_string(port)), std::string::npos);
    ASSERT_TRUE(InBattle(FakeBattleMode::kFirstOpenedId));

    // Now the page does not connect back: the box names the port and nothing is hosted.
    m_lobby.SendLine("LEFTBATTLE 100 alice");
    // The battle is ended from the server's side, so the next "Host new..." finds the user in no
    // battle and asks nothing first; Host() has an answer for the dialog only.
    m_mode.CloseBattle(FakeBattleMode::kFirstOpenedId);
    m_lobby.SendLine("BATTLECLOSED 100");
    ASSERT_TRUE(PumpUntil([] { return Join().GetCurrentBattle() == nullptr; }));
    m_lobby.ClearReceived();
    page.SetConnectBack(false);
    // The shortened wait: a page that never connects back costs well under a second.
    const auto started = std::chrono::steady_clock::now();
    // 2 is the result when the page was asked but never connected back. Calling the test directly
    // also measures the wait, which has to stay under a second with the value ShortenPortTest()
    // sets.
    EXPECT_EQ(ui().TestHostPort(port), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    LogCapture log;
    Host();
    CustomMessageBox* box = ShownBox(
        wxMessageBoxCaptionStr,
        wxString::Format("Battle not started because the port you selected (%d) is unable to recieve incoming packets",
                         int(port)));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Flat(DialogText(*box)).Contains("checks your router & firewall configuration again"));
    EXPECT_TRUE(log.Has(wxString::Format("hosting port %d: test unsuccessful, closing battle", int(port)), wxLOG_Warning));
    PumpFor(100);
    // Here the page answered and the port proved closed, so nothing is hosted. A page that can't
    // be asked at all is treated differently: the next test expects a warning and the battle all
    // the same.
    EXPECT_TRUE(BattleLines().empty());
}

TEST_F(HostTest, AnUnreachablePageIsSaidAndHostsAndHolePunchingNeverTests)
{
    LogIn();
    ShortenPortTest();
    settings().SetPortTestHost("127.0.0.1");
    // Nothing listens on this port, so the connection to the page fails and the test comes out
    // undetermined, neither passed nor failed.
    settings().SetPortTestPort(FreePort());
    settings().SetTestHostPort(true);
    settings().SetLastHostPort(8452);
    LogCapture log;
    Host();
    CustomMessageBox* box = ShownBox(wxMessageBoxCaptionStr, "The server used for testing your port 8452 is unreachable.");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(log.Has("hosting port 8452: test undetermined", wxLOG_Warning));
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("OPENBATTLE "));
    ASSERT_TRUE(InBattle(FakeBattleMode::kFirstOpenedId));
    DestroyAndWait(box);

    // Hole punching: the page is never asked, whatever the test setting says.
    FakePortTestServer page(false);
    settings().SetPortTestPort(page.Port());
    settings().SetLastHostNATSetting(1);
    m_lobby.ClearReceived();
    {
        DialogAnswerer answer;
        // The first answer leaves the battle hosted above. EndWith() closes the dialog without
        // storing its fields, so the flow works on the NAT value 1 set just before.
        answer.Press(wxID_YES).EndWith(wxID_OK);
        PressHost();
        EXPECT_TRUE(answer.Done());
    }
    ASSERT_TRUE(m_lobby.WaitForLineStartingWith("OPENBATTLE "));
    EXPECT_TRUE(page.Requests().empty());
    EXPECT_EQ(BattleLines().front(), "LEAVEBATTLE");
    // Compares the start of the line only: the second number is now 1, the stored NAT setting,
    // where OpenLine() has 0. Index 1 exists because the wait above saw the OPENBATTLE line and
    // the line before it is the LEAVEBATTLE.
    EXPECT_EQ(BattleLines()[1].rfind("OPENBATTLE 0 1 ", 0), 0u) << BattleLines()[1];
}

} // namespace
