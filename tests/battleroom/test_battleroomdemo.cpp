// The room against the demo lobby through the real road (demo world -> fake lobby server ->
// NaxServer -> ServerEvents -> Ui -> the room): the autohost of battle 1 starts the game
// once everyone is ready, and the stand-in engine runs.
#include "battleroomtest.h"

#include "core/settings.h"
#include "support/demolobby/demolobby.h"
#include "support/screenshot.h"
#include "support/tarnel/tarnelrecord.h"

#include <wx/checkbox.h>
#include <wx/filefn.h>

#include <chrono>

namespace {

class DemoRoomTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        ASSERT_TRUE(m_server.IsListening());
        m_lobby.Serve(m_server);
    }

    void TearDown() override
    {
        ui().Disconnect();
        m_lobby.StopHeartbeat();
        LobbyControllerTest::TearDown();
        m_server.Stop();
    }

    FakeLobbyServer m_server{DemoLobby::Greeting()};
    DemoLobby m_lobby{LoadDemoContent(VX_STANDIN_DIR), std::chrono::milliseconds(50)};
};

TEST_F(DemoRoomTest, TheAutohostStartsItsBattleOnceTheClientIsReadyAndTheEngineRuns)
{
    wxRemoveFile(EngineRecordPath());
    settings().SetServer("Local lobby", "127.0.0.1", m_server.Port());
    ui().DoConnect("Local lobby", "tester", "secret");
    ASSERT_TRUE(PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }));
    ASSERT_TRUE(PumpUntil([] { return ui().GetServer().BattleExists(DemoLobby::kAutohostBattle); }));
    ui().GetServer().JoinBattle(DemoLobby::kAutohostBattle, "");
    MainJoinBattleTab& join = ui().mw().GetJoinTab();
    ASSERT_TRUE(PumpUntil([&] { return join.GetCurrentBattle() != nullptr; }));
    BattleRoomTab& room = join.GetBattleRoomTab();
    // The founder, the player there and the client, each with a row.
    ASSERT_TRUE(PumpUntil([&] { return room.GetPlayersList().GetItemCount() == 3; }));
    ASSERT_TRUE(m_server.WaitForLineStartingWith("MYBATTLESTATUS"));
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
    PumpFor(200);
    SaveScreenshot(&ui().mw(), "battleroom_demo_autohost");

    TarnelRecord record;
    ASSERT_NO_FATAL_FAILURE(ReadyForTheAutohostsGame(room, record));
    EXPECT_NE(record.bytes.find("Name=tester;"), std::string::npos) << record.bytes;
}

}  // namespace
