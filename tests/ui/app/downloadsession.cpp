// vossmere on its real download system in a test program: libtorrent's session, the
// tracker link and the torrent-file fetch, as the program has them. Started by
// test_vossmereapp as a process of its own from a folder laid out as the program's, with
// the build's defaults pointing at the demo server of the run (VX_DEMO_PORT) and a HOME
// of its own, whose engine data folder (~/tarnel) takes what is downloaded.

#include "battlelist/battlelistctrl.h"
#include "battlelist/battlelisttab.h"
#include "battlelist/hostbattledialog.h"
#include "battlelist/mainjoinbattletab.h"
#include "battleroom/battleroomtab.h"
#include "battleroom/mainsingleplayertab.h"
#include "battleroom/singleplayertab.h"
#include "content/icorvane.h"
#include "core/settings.h"
#include "downloads/maintorrenttab.h"
#include "downloads/torrentlistctrl.h"
#include "downloads/torrentwrapper.h"
#include "model/battle.h"
#include "model/ibattle.h"
#include "net/server.h"
#include "replays/replaylist.h"
#include "replays/replaylistctrl.h"
#include "replays/replaytab.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/programrun.h"
#include "support/screenshot.h"
#include "ui/app/sessionrun.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The battle of that id in the list, or -1.
long RowOf(BattleListCtrl& list, int id)
{
    for (long row = 0; row < list.GetBattleCount(); ++row)
        if (list.GetDataFromIndex(row)->GetBattleId() == id)
            return row;
    return -1;
}

// The column of the list with that title, or -1.
int ColumnTitled(wxListCtrl& list, const wxString& title)
{
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        if (list.GetColumn(column, item) && item.GetText() == title)
            return column;
    }
    return -1;
}

// The local addresses (as the kernel writes them, "0100007F" for 127.0.0.1) of this
// process's sockets bound to the port in one of /proc/net's tables ("tcp", "udp6", ...).
// The tables list the whole network namespace, where other tests run beside this one, so
// only the sockets this process holds (by inode) count.
std::vector<std::string> BoundAddresses(const std::string& table, int port)
{
    std::set<std::string> own;
    // Every entry of the folder is a link to what the descriptor holds ("socket:[inode]").
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(fds)) {
            char target[64] = {};
            const std::string path = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
            const std::string link(target, length > 0 ? static_cast<size_t>(length) : 0);
            if (link.rfind("socket:[", 0) == 0 && link.back() == ']')
                own.insert(link.substr(8, link.size() - 9));
        }
        closedir(fds);
    }
    std::ifstream in("/proc/self/net/" + table);
    std::vector<std::string> addresses;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        const std::size_t colon = local.rfind(':');
        if (colon != std::string::npos && std::stoi(local.substr(colon + 1), nullptr, 16) == port &&
            own.count(inode) != 0)
            addresses.push_back(local.substr(0, colon));
    }
    return addresses;
}

// A new user on the build's defaults logs on to the demo server, asks for the map that one
// of its battles names and the install lacks from that battle's menu in the battle list,
// and watches it on the Downloads page until the map is there. VX_MAP_BATTLE names the
// battle, VX_MAP_FILE the file the download ends as.
TEST(Session, TheMissingMapOfADemoBattleFromTheBattleListsMenu)
{
    long battle_id = 0;
    ASSERT_TRUE(Env("VX_MAP_BATTLE").ToLong(&battle_id));
    const wxString file_name = Env("VX_MAP_FILE");
    ASSERT_FALSE(file_name.empty());
    {
        // The welcome box, then "Do nothing" in the wizard.
        DialogAnswerer answer(20000);
        answer.Press(wxID_OK).Press(wxID_OK);
        ASSERT_TRUE(App().StartUp());
        EXPECT_TRUE(answer.Done());
    }
    ASSERT_TRUE(corvane().IsLoaded());
    // The build's defaults: no download system until it is asked for, and then on loopback.
    EXPECT_EQ(settings().GetTorrentAutoStartMode(), 2);
    EXPECT_TRUE(settings().GetTorrentLoopbackOnly());
    // A peer port of this run's own (tests beside this one run sessions too), applied as the
    // options page applies it.
    settings().SetTorrentPort(FreePort());
    torrent().UpdateSettings();
    const wxString target = settings().GetTarnelDataDir() + "/maps/" + file_name;
    ASSERT_FALSE(wxFileExists(target)) << target;

    RunMainLoop(
        [&] {
            Ui& controller = ui();
            controller.DoConnect("Local demo server", "newplayer", "any password");
            ASSERT_TRUE(
                PumpUntil([&] { return controller.IsConnected() && controller.GetServer().IsOnline(); }, 15000));
            Server& server = controller.GetServer();
            ASSERT_TRUE(PumpUntil([&] { return server.BattleExists(battle_id); }, 10000));
            IBattle& battle = server.GetBattle(battle_id);
            const wxString map = battle.GetHostMapName();
            const wxString hash = battle.GetHostMapHash();
            EXPECT_FALSE(battle.MapExists());
            EXPECT_FALSE(corvane().MapExists(map, hash));
            EXPECT_FALSE(torrent().IsConnectedToTorrentSystem());

            // The battle list's menu of that battle offers the map; choosing it starts the
            // download system.
            MainWindow& window = controller.mw();
            window.GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
            BattleListCtrl& list = window.GetJoinTab().GetBattleListTab().GetListCtrl();
            ASSERT_TRUE(PumpUntil([&] { return RowOf(list, battle_id) >= 0; }));
            ASSERT_TRUE(list.PrepareContextMenu(RowOf(list, battle_id)));
            ASSERT_NE(list.GetContextMenu()->FindItem(BattleListCtrl::kMenuDownloadMap), nullptr);
            wxCommandEvent choose(wxEVT_MENU, BattleListCtrl::kMenuDownloadMap);
            choose.SetEventObject(&list);
            list.ProcessWindowEvent(choose);
            EXPECT_TRUE(PumpUntil([] { return torrent().IsConnectedToTorrentSystem(); }, 10000));
            // The session takes peers on 127.0.0.1 alone, over TCP and uTP.
            const int peer_port = settings().GetTorrentPort();
            EXPECT_TRUE(PumpUntil([&] { return !BoundAddresses("tcp", peer_port).empty(); }));
            for (const char* table : {"tcp", "udp"})
                for (const std::string& address : BoundAddresses(table, peer_port))
                    EXPECT_EQ(address, "0100007F") << table;
            for (const char* table : {"tcp6", "udp6"})
                EXPECT_EQ(BoundAddresses(table, peer_port), std::vector<std::string>{}) << table;

            // The Downloads page lists the transfer while it runs (the demo's source paces
            // its bytes), and the file lands in the engine data folder's maps/; the reload
            // that follows shows the map present in the battle list.
            window.GetNotebook().SetSelection(MainWindow::PAGE_DOWNLOADS);
            TorrentListCtrl& transfers = window.GetDownloadsTab().GetList();
            const int percent_column = ColumnTitled(transfers, "% complete");
            ASSERT_GE(percent_column, 0);
            bool listed = false;
            bool shot = false;
            const bool arrived = PumpUntil(
                [&] {
                    listed = listed || transfers.GetItemCount() > 0;
                    // Part of the way there, as the page shows it.
                    double percent = 0;
                    if (!shot && transfers.GetItemCount() > 0 &&
                        transfers.GetItemText(0, percent_column).ToCDouble(&percent) && percent > 0 && percent < 100)
                        shot = !SaveScreenshot(&window, "program-download-running").empty();
                    return wxFileExists(target) && battle.MapExists();
                },
                90000);
            ASSERT_TRUE(arrived) << target;
            EXPECT_TRUE(listed);
            EXPECT_TRUE(shot) << "no transfer part of the way on the page";
            EXPECT_TRUE(corvane().MapExists(map, hash));
            EXPECT_FALSE(list.PrepareContextMenu(RowOf(list, battle_id)) &&
                         list.GetContextMenu()->FindItem(BattleListCtrl::kMenuDownloadMap) != nullptr);
            EXPECT_TRUE(settings().GetTorrentResumeList().empty());
            // Once moved, the transfer leaves the page.
            EXPECT_TRUE(PumpUntil([&] { return window.GetDownloadsTab().GetList().GetItemCount() == 0; }, 10000));
            controller.Disconnect();
            EXPECT_TRUE(PumpUntil([&] { return !controller.IsConnected(); }, 10000));
        },
        120000);
    EXPECT_EQ(App().ShutDown(), 0);
}

// The row of the list selected as a click selects it; false when it did not arrive.
bool SelectRow(wxListCtrl& list, long row)
{
    list.EnsureVisible(row);
    list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    return PumpUntil([&] { return (list.GetItemState(row, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED) != 0; });
}

// A new user's hour in one run, through the windows: the first start, the log-on to the
// demo server, every main page, the demo's battle 1 joined, its passworded battle joined
// and left, a battle hosted, a single-player game, a replay watched, the download system
// started from the Tools menu, and Quit from the File menu. The driver reads the log.
TEST(Session, ANewUsersWholeSessionOnTheDemoServer)
{
    {
        // The welcome box, then "Do nothing" in the wizard.
        DialogAnswerer answer(20000);
        answer.Press(wxID_OK).Press(wxID_OK);
        ASSERT_TRUE(App().StartUp());
        EXPECT_TRUE(answer.Done());
    }
    ASSERT_TRUE(corvane().IsLoaded());
    settings().SetTorrentPort(FreePort());
    torrent().UpdateSettings();
    const wxString record = Env("TARNEL_STANDIN_RECORD");

    RunMainLoop(
        [&] {
            Ui& controller = ui();
            MainWindow& window = controller.mw();
            controller.DoConnect("Local demo server", "newplayer", "any password");
            ASSERT_TRUE(
                PumpUntil([&] { return controller.IsConnected() && controller.GetServer().IsOnline(); }, 15000));
            Server& server = controller.GetServer();
            ASSERT_TRUE(PumpUntil([&] { return server.GetNumChannels() == 2 && server.BattleExists(2); }, 10000));

            // Every main page in turn.
            wxAuiNotebook& book = window.GetNotebook();
            for (size_t page = 0; page < book.GetPageCount(); ++page) {
                book.SetSelection(page);
                wxWindow* shown = book.GetPage(page);
                EXPECT_TRUE(PumpUntil([shown] { return shown->IsShownOnScreen(); })) << page;
                PumpFor(200);
            }

            // Battle 1 from the battle list with Join.
            book.SetSelection(MainWindow::PAGE_MULTIPLAYER);
            MainJoinBattleTab& join = window.GetJoinTab();
            BattleListTab& battles = join.GetBattleListTab();
            BattleListCtrl& list = battles.GetListCtrl();
            ASSERT_TRUE(PumpUntil([&] { return RowOf(list, 1) >= 0 && RowOf(list, 2) >= 0; }));
            ASSERT_TRUE(SelectRow(list, RowOf(list, 1)));
            ASSERT_TRUE(PressButton(&battles, BattleListTab::BATTLE_JOIN));
            ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() != nullptr; }, 10000));
            EXPECT_EQ(join.GetCurrentBattle()->GetBattleId(), 1);
            book.SetSelection(MainWindow::PAGE_MULTIPLAYER);
            PumpFor(500);

            // The passworded battle 2: leaving battle 1 for it, its password typed; then left
            // with the room's Leave.
            {
                DialogAnswerer answer;
                answer.Press(wxID_YES).Press(wxID_OK, [](wxDialog& prompt) {
                    for (wxWindow* child : prompt.GetChildren())
                        if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                            field->SetValue("demo");
                });
                // The battle list's page again, in front of the room.
                join.GetNotebook().SetSelection(0);
                ASSERT_TRUE(PumpUntil([&] { return battles.IsShownOnScreen(); }));
                ASSERT_TRUE(SelectRow(list, RowOf(list, 2)));
                ASSERT_TRUE(PressButton(&battles, BattleListTab::BATTLE_JOIN));
                EXPECT_TRUE(answer.Done());
            }
            ASSERT_TRUE(PumpUntil(
                [&] { return join.GetCurrentBattle() != nullptr && join.GetCurrentBattle()->GetBattleId() == 2; },
                10000));
            book.SetSelection(MainWindow::PAGE_MULTIPLAYER);
            PumpFor(500);
            ASSERT_TRUE(PressButtonLabel(&join.GetBattleRoomTab(), "Leave"));
            ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() == nullptr; }, 10000));

            // A battle of the user's own from the Host dialog; left again.
            {
                DialogAnswerer answer;
                answer.Press(HostBattleDialog::kHostId, [](wxDialog& dialog) {
                    auto& host = dynamic_cast<HostBattleDialog&>(dialog);
                    host.Mod().SetSelection(0);
                    host.Description().SetValue("A new user's battle");
                });
                join.GetNotebook().SetSelection(0);
                ASSERT_TRUE(PumpUntil([&] { return battles.IsShownOnScreen(); }));
                ASSERT_TRUE(PressButton(&battles, BattleListTab::BATTLE_HOST));
                EXPECT_TRUE(answer.Done());
            }
            ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() != nullptr; }, 15000));
            EXPECT_EQ(join.GetCurrentBattle()->GetFounder().GetNick(), "newplayer");
            book.SetSelection(MainWindow::PAGE_MULTIPLAYER);
            PumpFor(500);
            ASSERT_TRUE(PressButtonLabel(&join.GetBattleRoomTab(), "Leave"));
            ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() == nullptr; }, 10000));

            // A single-player game on the page's first game and map, without a bot.
            book.SetSelection(MainWindow::PAGE_SINGLEPLAYER);
            SinglePlayerTab& single = window.GetSinglePlayerTab().GetSinglePlayerTab();
            for (wxChoice* choice : {&single.GetModChoice(), &single.GetMapChoice()}) {
                ASSERT_GT(choice->GetCount(), 1u);
                choice->SetSelection(0);
                wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
                chosen.SetEventObject(choice);
                chosen.SetInt(0);
                choice->ProcessWindowEvent(chosen);
                PumpFor(200);
            }
            if (wxFileExists(record))
                wxRemoveFile(record);
            {
                DialogAnswerer answer;
                answer.Press(wxID_YES);
                ASSERT_TRUE(PressButton(&single, single.GetStartButton().GetId()));
                EXPECT_TRUE(answer.Done());
            }
            ASSERT_TRUE(PumpUntil([&] { return wxFileExists(record) && !controller.IsTarnelRunning(); }, 15000));

            // A replay of the install watched from the Replays page.
            book.SetSelection(MainWindow::PAGE_REPLAYS);
            ReplayTab& replays = window.GetReplaysTab();
            ReplayListCtrl& replay_list = replays.GetListCtrl();
            ASSERT_TRUE(PumpUntil([&] { return replay_list.GetItemCount() > 0; }, 10000));
            const wxString version = settings().GetTarnelVersionList().at(settings().GetCurrentTarnelIndex());
            long playable = -1;
            for (long row = 0; row < replay_list.GetRowCount() && playable < 0; ++row) {
                const Replay& replay = *replay_list.GetRow(row);
                if (replay.engine_version == version && replay.battle.MapExists() && replay.battle.ModExists())
                    playable = row;
            }
            ASSERT_GE(playable, 0);
            // Another replay looked at first, as a user browses the list.
            ASSERT_TRUE(SelectRow(replay_list, playable == 0 ? 1 : 0));
            PumpFor(300);
            ASSERT_TRUE(SelectRow(replay_list, playable));
            ASSERT_TRUE(PumpUntil([&] { return replays.GetWatchButton().IsEnabled(); }));
            PumpFor(300);
            if (wxFileExists(record))
                wxRemoveFile(record);
            ASSERT_TRUE(PressButton(&replays, replays.GetWatchButton().GetId()));
            ASSERT_TRUE(PumpUntil([&] { return wxFileExists(record) && !controller.IsTarnelRunning(); }, 15000));
            PumpFor(300);

            // The download system from the Tools menu, and its page.
            wxCommandEvent start(wxEVT_MENU, MainWindow::ID_MENU_START_TORRENT);
            window.ProcessWindowEvent(start);
            EXPECT_TRUE(PumpUntil([] { return torrent().IsConnectedToTorrentSystem(); }, 10000));
            book.SetSelection(MainWindow::PAGE_DOWNLOADS);
            PumpFor(500);

            // Quit from the File menu ends the main loop.
            wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
            window.ProcessWindowEvent(quit);
        },
        100000);
    EXPECT_EQ(App().ShutDown(), 0);
}

} // namespace

wxApp* CreateTestApp()
{
    return new VossmereUnderTest;
}
