// The room against the demo lobby through the real road: a guest of the demo's battle 1
// sees its founder's option change as a bold row of the option list, and the map's options
// in their sections on the options page.
#include "battleroom/battleroomtab.h"

#include "battleroom/battleroommmoptionstab.h"
#include "optionsections.h"

#include "battlelist/mainjoinbattletab.h"
#include "core/settings.h"
#include "model/battle.h"
#include "net/server.h"
#include "support/demolobby/demolobby.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/listctrl.h>

#include <wx/arrstr.h>

#include <chrono>

namespace {

class RoomDemoTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        ASSERT_TRUE(m_server.IsListening());
        m_demo.Serve(m_server);
    }
    void TearDown() override
    {
        ui().Disconnect();
        m_demo.StopHeartbeat();
        LobbyControllerTest::TearDown();
    }

    // The option list: the room's only list control outside its chat.
    static wxListCtrl* OptionList(wxWindow& parent)
    {
        for (wxWindow* child : parent.GetChildren())
            if (child->GetId() == BattleRoomTab::BROOM_OPTIONLIST)
                if (auto* list = dynamic_cast<wxListCtrl*>(child))
                    return list;
        return nullptr;
    }

    // Logged in and in the demo's battle 1 as a guest, the multiplayer page shown; none
    // when a step did not come.
    static BattleRoomTab* JoinBattleOne(const FakeLobbyServer& server)
    {
        settings().SetServer("Local lobby", "127.0.0.1", server.Port());
        ui().DoConnect("Local lobby", "tester", "secret");
        if (!PumpUntil([] { return ui().HasServer() && ui().GetServer().IsOnline(); }) ||
            !PumpUntil([] { return ui().GetServer().BattleExists(DemoLobby::kOptionBattle); }))
            return nullptr;
        ui().GetServer().GetBattle(DemoLobby::kOptionBattle).Join();
        MainJoinBattleTab& join = ui().mw().GetJoinTab();
        if (!PumpUntil([&] { return join.GetCurrentBattle() != nullptr; }))
            return nullptr;
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
        return &join.GetBattleRoomTab();
    }

    FakeLobbyServer m_server{DemoLobby::Greeting()};
    // Beats far apart: the battle traffic is run by the test, second by second.
    DemoLobby m_demo{LoadDemoContent(VX_STANDIN_DIR), std::chrono::hours(1)};
};

TEST_F(RoomDemoTest, AGuestOfBattleOneSeesTheFoundersOptionChangeAsABoldRow)
{
    BattleRoomTab* joined = JoinBattleOne(m_server);
    ASSERT_NE(joined, nullptr);
    BattleRoomTab& room = *joined;
    ASSERT_FALSE(room.IsHosted());

    // The changed option's row, light while it is at its default.
    // The game option among the tags of the founder's welcome.
    wxString change;
    for (const DemoBattle& battle : m_demo.Battles())
        if (battle.id == DemoLobby::kOptionBattle)
            for (const std::string& line : DemoHostWelcome(battle))
                for (const wxString& tag : wxSplit(wxString::FromUTF8(line).AfterFirst(' '), '\t'))
                    if (wxString(line).StartsWith("SETSCRIPTTAGS") && tag.StartsWith("game/modoptions/"))
                        change = tag;
    ASSERT_FALSE(change.empty());
    const wxString key = change.AfterLast('/').BeforeFirst('=');
    wxListCtrl* list = OptionList(room);
    ASSERT_NE(list, nullptr);
    long row = -1;
    for (long r = 0; r < list->GetItemCount(); ++r)
        if (room.GetOptionTag(r) == "0_" + key)
            row = r;
    ASSERT_NE(row, -1) << key;
    EXPECT_EQ(list->GetItemFont(row).GetWeight(), wxFONTWEIGHT_LIGHT);

    for (int second = 1; second <= DemoLobby::kOptionDelaySeconds + 1; ++second)
        for (const std::string& line : m_demo.LockedBattleTraffic(second))
            m_server.SendLine(line);
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemFont(row).GetWeight() == wxFONTWEIGHT_BOLD; }));
    Battle& battle = room.GetBattle();
    EXPECT_EQ(battle.GetOptionsWrapper().GetValue(key, ModOptions), change.AfterFirst('='));
    list->EnsureVisible(row);
    PumpFor(200);
    SaveScreenshot(&ui().mw(), "battleroom_demo_option_change");
}

TEST_F(RoomDemoTest, TheOptionsPageShowsTheMapsOptionsInTheirSections)
{
    BattleRoomTab* room = JoinBattleOne(m_server);
    ASSERT_NE(room, nullptr);
    MainJoinBattleTab& join = ui().mw().GetJoinTab();
    BattleroomMMOptionsTab<Battle>& page = join.GetMMOptionsTab();
    join.GetNotebook().SetSelection(join.GetNotebook().GetPageIndex(&page));
    PumpFor(50);

    const OptionGroup& map = room->GetBattle().GetOptionsWrapper().GetGroup(MapOptions);
    ASSERT_FALSE(map.bools.empty() && map.numbers.empty() && map.lists.empty() && map.strings.empty())
        << room->GetBattle().GetHostMapName();
    EXPECT_EQ(FindNamed<wxWindow>(page, "1_no_opts"), nullptr);
    EXPECT_EQ(OptionsOutsideTheirSections(page, "Map Options", MapOptions, map), std::vector<wxString>());
    SaveScreenshot(&ui().mw(), "battleroom_demo_map_options");
}

} // namespace
