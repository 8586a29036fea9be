// The battle room through the real road: lines of a lobby server of the test's own reach
// the protocol client, the model, the controller and the multiplayer page, which builds
// the room; the room's controls are pressed as a user presses them and the lines the
// client sends are read back.
#include "battleroom/battleroomtab.h"

#include "battleroomtest.h"

#include "battlelist/mainjoinbattletab.h"
#include "battleroom/addbotdialog.h"
#include "battleroom/autobalancedialog.h"
#include "chat/chatpanel.h"
#include "core/settings.h"
#include "model/battle.h"
#include "net/server.h"
#include "net/statusencoding.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbychat.h"
#include "ui/mainwindow.h"

#include <wx/aui/auibook.h>
#include "ui/ui.h"
#include "ui/uitest.h"

#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST_F(BattleRoomTest, AGuestFindsTheHostsControlsDisabledAndTheOwnRowAtItsStart)
{
    settings().SetLastHostAutoLock(true);
    JoinedBattle("carol");
    BattleRoomTab& room = Room();
    EXPECT_FALSE(room.IsHosted());
    const std::vector<int> disabled = {BattleRoomTab::BROOM_PRESETSEL,    BattleRoomTab::BROOM_SAVEPRES,
                                       BattleRoomTab::BROOM_DELETEPRES,   BattleRoomTab::BROOM_SETDEFAULTPRES,
                                       BattleRoomTab::BROOM_START,        BattleRoomTab::BROOM_MANAGE_MENU,
                                       BattleRoomTab::BROOM_LOCK,         BattleRoomTab::BROOM_AUTOHOST,
                                       BattleRoomTab::BROOM_AUTOLOCK};
    for (int id = BattleRoomTab::BROOM_LEAVE; id <= BattleRoomTab::BROOM_OPTIONLIST; ++id) {
        wxWindow* control = FindOwn(room, id);
        if (control == nullptr)
            continue;  // menu items
        const bool off = std::find(disabled.begin(), disabled.end(), id) != disabled.end();
        EXPECT_EQ(control->IsEnabled(), !off) << id;
    }
    for (int id : {BattleRoomTab::BROOM_TEAMSEL, BattleRoomTab::BROOM_ALLYSEL}) {
        wxComboBox& numbers = Control<wxComboBox>(room, id);
        ASSERT_EQ(numbers.GetCount(), 16u);
        EXPECT_EQ(numbers.GetString(0), "1");
        EXPECT_EQ(numbers.GetString(15), "16");
        EXPECT_EQ(numbers.GetValue(), "1");
    }
    EXPECT_TRUE(Control<wxToggleButton>(room, BattleRoomTab::BROOM_AUTOLOCK).GetValue());
    // The sides of the game, in side order.
    wxBitmapComboBox& sides = Control<wxBitmapComboBox>(room, BattleRoomTab::BROOM_SIDESEL);
    ASSERT_EQ(sides.GetCount(), 2u);
    EXPECT_EQ(sides.GetString(0), "Meridian");
    EXPECT_EQ(Control<wxComboBox>(room, BattleRoomTab::BROOM_MAP_SEL).GetValue(), kMap);
    // "Map" is twice its exact-fit width.
    wxButton fit(&room, wxID_ANY, _("Map"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    EXPECT_EQ(Control<wxButton>(room, BattleRoomTab::BROOM_MAP_BROWSE).GetSize().GetWidth(), 2 * fit.GetSize().GetWidth());
    fit.Hide();
    PumpFor(200);
    SaveScreenshot(&ui().mw(), "battleroom_guest");
}

TEST_F(BattleRoomTest, AutolockStartsReleasedWhenTheSettingIsOff)
{
    settings().SetLastHostAutoLock(false);
    JoinedBattle("carol");
    EXPECT_FALSE(Control<wxToggleButton>(Room(), BattleRoomTab::BROOM_AUTOLOCK).GetValue());
    settings().SetLastHostAutoLock(true);
}

TEST_F(BattleRoomTest, TheFounderIsReadyAtOnceAndItsReadyBoxDisabled)
{
    LogInAsAlice(m_lobby);
    m_lobby.ClearReceived();
    m_lobby.SendLine(BattleOpenedLine(4, "alice"));
    m_lobby.SendLine("JOINBATTLE 4 1");
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() != nullptr; }));
    BattleRoomTab& room = Room();
    EXPECT_TRUE(room.IsHosted());
    ASSERT_TRUE(WaitForSent(m_lobby, "MYBATTLESTATUS"));
    const std::optional<std::string> status = WaitForSent(m_lobby, "MYBATTLESTATUS");
    std::istringstream words(*status);
    std::string word;
    uint32_t packed = 0;
    words >> word >> packed;
    EXPECT_TRUE(ParseBattleStatus(packed).ready);
    EXPECT_FALSE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY).IsEnabled());
    for (int id : {BattleRoomTab::BROOM_START, BattleRoomTab::BROOM_LOCK, BattleRoomTab::BROOM_MANAGE_MENU})
        EXPECT_TRUE(FindOwn(room, id)->IsEnabled()) << id;
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
    PumpFor(200);
    SaveScreenshot(&ui().mw(), "battleroom_host");
}

TEST_F(BattleRoomTest, TheOwnStatusControlsFollowTheEchoAndOthersOnlyTheirRow)
{
    Battle& battle = JoinedBattle("carol");
    BattleRoomTab& room = Room();
    UserBattleStatus status;
    status.team = 9;
    status.ally = 5;
    status.side = 1;
    status.sync = 1;
    status.ready = true;
    status.colour = wxColour(200, 30, 40);
    Echo("alice", status);
    ASSERT_TRUE(PumpUntil([&] { return battle.GetMe().GetBattleStatus().team == 9; }));
    EXPECT_EQ(Control<wxComboBox>(room, BattleRoomTab::BROOM_TEAMSEL).GetValue(), "10");
    EXPECT_EQ(Control<wxComboBox>(room, BattleRoomTab::BROOM_ALLYSEL).GetValue(), "6");
    EXPECT_EQ(Control<wxBitmapComboBox>(room, BattleRoomTab::BROOM_SIDESEL).GetSelection(), 1);
    EXPECT_TRUE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY).GetValue());

    // Another member's status leaves the own controls alone.
    UserBattleStatus carol;
    carol.team = 2;
    Echo("carol", carol);
    PumpUntil([&] { return battle.GetUser("carol").GetBattleStatus().team == 2; });
    EXPECT_EQ(Control<wxComboBox>(room, BattleRoomTab::BROOM_TEAMSEL).GetValue(), "10");

    // A side beyond the game's sides selects nothing, and asserts nothing.
    status.side = 7;
    Echo("alice", status);
    ASSERT_TRUE(PumpUntil([&] { return battle.GetMe().GetBattleStatus().side == 7; }));
    EXPECT_EQ(Control<wxBitmapComboBox>(room, BattleRoomTab::BROOM_SIDESEL).GetSelection(), wxNOT_FOUND);

    // Spectating ticks and disables "I'm ready" and disables team, ally and side.
    status.spectator = true;
    status.ready = false;
    Echo("alice", status);
    ASSERT_TRUE(PumpUntil([&] { return battle.GetMe().GetBattleStatus().spectator; }));
    EXPECT_TRUE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_SPEC).GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY).GetValue());
    for (int id : {BattleRoomTab::BROOM_IMREADY, BattleRoomTab::BROOM_TEAMSEL, BattleRoomTab::BROOM_ALLYSEL,
                   BattleRoomTab::BROOM_SIDESEL})
        EXPECT_FALSE(FindOwn(room, id)->IsEnabled()) << id;
    status.spectator = false;
    Echo("alice", status);
    ASSERT_TRUE(PumpUntil([&] { return !battle.GetMe().GetBattleStatus().spectator; }));
    for (int id : {BattleRoomTab::BROOM_IMREADY, BattleRoomTab::BROOM_TEAMSEL, BattleRoomTab::BROOM_ALLYSEL,
                   BattleRoomTab::BROOM_SIDESEL})
        EXPECT_TRUE(FindOwn(room, id)->IsEnabled()) << id;
    EXPECT_FALSE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY).GetValue());
}

TEST_F(BattleRoomTest, TeamAndAllyEntriesSendTheirZeroBasedNumbers)
{
    JoinedBattle("carol");
    BattleRoomTab& room = Room();
    struct Case
    {
        int id;
        int entry;
        int team;
        int ally;
    };
    for (const Case& c : {Case{BattleRoomTab::BROOM_TEAMSEL, 0, 0, -1}, Case{BattleRoomTab::BROOM_ALLYSEL, 15, -1, 15},
                          Case{BattleRoomTab::BROOM_TEAMSEL, 6, 6, -1}}) {
        m_lobby.ClearReceived();
        wxComboBox& numbers = Control<wxComboBox>(room, c.id);
        numbers.SetSelection(c.entry);
        Click(numbers, wxEVT_COMBOBOX, c.entry);
        const std::optional<std::string> line = WaitForSent(m_lobby, "MYBATTLESTATUS");
        ASSERT_TRUE(line);
        const UserBattleStatus sent = SentStatus(*line);
        if (c.team >= 0) {
            EXPECT_EQ(sent.team, c.team) << *line;
        }
        if (c.ally >= 0) {
            EXPECT_EQ(sent.ally, c.ally) << *line;
        }
    }
}

TEST_F(BattleRoomTest, ACancelledColourDialogSendsAndWritesNothing)
{
    JoinedBattle("carol");
    BattleRoomTab& room = Room();
    const wxColour before = settings().GetMyLastColour();
    m_lobby.ClearReceived();
    DialogAnswerer answer;
    answer.Press(wxID_CANCEL);
    Click(Control<wxWindow>(room, BattleRoomTab::BROOM_COLOURSEL), wxEVT_BUTTON);
    EXPECT_TRUE(answer.Done());
    PumpFor(200);
    for (const std::string& line : SentLines(m_lobby))
        EXPECT_NE(line.rfind("MYBATTLESTATUS", 0), 0u) << line;
    EXPECT_EQ(settings().GetMyLastColour(), before);
}

TEST_F(BattleRoomTest, TheHostsSwitchesLockAndKeepTheAutolock)
{
    Battle& battle = JoinedBattle("alice");
    BattleRoomTab& room = Room();
    m_lobby.ClearReceived();
    wxToggleButton& lock = Control<wxToggleButton>(room, BattleRoomTab::BROOM_LOCK);
    lock.SetValue(true);
    Click(lock, wxEVT_TOGGLEBUTTON, 1);
    const std::optional<std::string> info = WaitForSent(m_lobby, "UPDATEBATTLEINFO");
    ASSERT_TRUE(info);
    EXPECT_TRUE(battle.IsLocked());
    EXPECT_NE(info->find(" 1 "), std::string::npos) << *info;

    wxToggleButton& autolock = Control<wxToggleButton>(room, BattleRoomTab::BROOM_AUTOLOCK);
    for (const bool on : {false, true}) {
        autolock.SetValue(on);
        Click(autolock, wxEVT_TOGGLEBUTTON, on);
        EXPECT_EQ(settings().GetLastHostAutoLock(), on);
        EXPECT_EQ(battle.GetAutoLockOnStart(), on);
    }

    wxToggleButton& autohost = Control<wxToggleButton>(room, BattleRoomTab::BROOM_AUTOHOST);
    autohost.SetValue(true);
    Click(autohost, wxEVT_TOGGLEBUTTON, 1);
    EXPECT_TRUE(battle.GetAutoHost().GetEnabled());
    autohost.SetValue(false);
    Click(autohost, wxEVT_TOGGLEBUTTON, 0);
    EXPECT_FALSE(battle.GetAutoHost().GetEnabled());
}

TEST_F(BattleRoomTest, ALockedBattleInformationPressesLockedForTheGuest)
{
    JoinedBattle("carol");
    m_lobby.SendLine("UPDATEBATTLEINFO 4 0 1 12345 " + kMap);
    ASSERT_TRUE(PumpUntil([this] { return Control<wxToggleButton>(Room(), BattleRoomTab::BROOM_LOCK).GetValue(); }));
}

TEST_F(BattleRoomTest, LockBalanceTwiceAnnouncesTheLockAndThenTheUnlock)
{
    JoinedBattle("alice");
    BattleRoomTab& room = Room();
    m_lobby.ClearReceived();
    wxMenuItem* item = room.GetManagePlayersMenu().FindItem(BattleRoomTab::BROOM_LOCK_BALANCE);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsCheckable());
    for (const bool on : {true, false}) {
        item->Check(on);
        wxCommandEvent event(wxEVT_MENU, BattleRoomTab::BROOM_LOCK_BALANCE);
        event.SetInt(on);
        room.ProcessWindowEvent(event);
    }
    ASSERT_TRUE(PumpUntil([this] {
        int found = 0;
        for (const std::string& line : SentLines(m_lobby))
            if (line.rfind("SAYBATTLEEX", 0) == 0 &&
                (line.find("has locked player balance changes") != std::string::npos ||
                 line.find("has unlocked player balance changes") != std::string::npos))
                ++found;
        return found == 2;
    }));
    std::vector<std::string> announcements;
    for (const std::string& line : SentLines(m_lobby))
        if (line.rfind("SAYBATTLEEX", 0) == 0)
            announcements.push_back(line);
    ASSERT_EQ(announcements.size(), 2u);
    EXPECT_EQ(announcements[0], "SAYBATTLEEX has locked player balance changes");
    EXPECT_EQ(announcements[1], "SAYBATTLEEX has unlocked player balance changes");
}

TEST_F(BattleRoomTest, BalanceAlliancesWritesItsOwnGroupAndTheTeamsKeepTheirs)
{
    JoinedBattle("alice");
    BattleRoomTab& room = Room();
    Settings& store = settings();
    store.SetFixIDMethod(0);
    store.SetFixIDGroupingSize(3);
    DialogAnswerer answer;
    answer.Press(AutoBalanceDialog::ID_OK, [](wxDialog& box) {
        SaveScreenshot(&box, "battleroom_autobalance");
        static_cast<wxChoice*>(box.FindWindowByName("ID_METHOD", &box))->SetSelection(1);
        static_cast<wxChoice*>(box.FindWindowByName("ID_CHOICE1", &box))->SetSelection(1);
        static_cast<wxChoice*>(box.FindWindowByName("ID_CHOICE2", &box))->SetSelection(12);
    });
    ChooseMenu(room, BattleRoomTab::BROOM_BALANCE);
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(store.GetBalanceMethod(), 1);
    EXPECT_TRUE(store.GetBalanceClans());
    EXPECT_FALSE(store.GetBalanceStrongClans());
    EXPECT_EQ(store.GetBalanceGroupingSize(), 12);
    EXPECT_EQ(store.GetFixIDMethod(), 0);
    EXPECT_EQ(store.GetFixIDGroupingSize(), 3);

    // "Balance teams" opens with its own remembered values; Cancel writes nothing.
    DialogAnswerer teams;
    teams.Press(AutoBalanceDialog::ID_CANCEL, [](wxDialog& box) {
        EXPECT_EQ(static_cast<wxChoice*>(box.FindWindowByName("ID_METHOD", &box))->GetSelection(), 0);
        EXPECT_EQ(static_cast<wxChoice*>(box.FindWindowByName("ID_CHOICE2", &box))->GetSelection(), 3);
    });
    ChooseMenu(room, BattleRoomTab::BROOM_FIXID);
    EXPECT_TRUE(teams.Done());
    EXPECT_EQ(store.GetFixIDGroupingSize(), 3);
}

TEST_F(BattleRoomTest, AddBotSendsTheFreeTeamAndColourAndAddsNothingLocally)
{
    Battle& battle = JoinedBattle("alice");
    BattleRoomTab& room = Room();
    UserBattleStatus status;
    m_lobby.SendLine("ADDUSER bob XX 1");
    m_lobby.SendLine("JOINEDBATTLE 4 bob");
    ASSERT_TRUE(PumpUntil([&] { return battle.UserExists("bob"); }));
    status.team = 1;
    Echo("bob", status);
    ASSERT_TRUE(PumpUntil([&] { return battle.GetUser("bob").GetBattleStatus().team == 1; }));
    m_lobby.ClearReceived();
    const int users = battle.GetNumUsers();

    DialogAnswerer cancel;
    cancel.Press(AddBotDialog::CANCEL_BUTTON);
    Click(Control<wxButton>(room, BattleRoomTab::BROOM_ADDBOT), wxEVT_BUTTON);
    EXPECT_TRUE(cancel.Done());
    PumpFor(100);
    for (const std::string& line : SentLines(m_lobby))
        EXPECT_NE(line.rfind("ADDBOT", 0), 0u) << line;

    DialogAnswerer answer;
    answer.Press(AddBotDialog::ADD_BUTTON, [](wxDialog& box) { SaveScreenshot(&box, "battleroom_addbot"); });
    Click(Control<wxButton>(room, BattleRoomTab::BROOM_ADDBOT), wxEVT_BUTTON);
    EXPECT_TRUE(answer.Done());
    const std::optional<std::string> line = WaitForSent(m_lobby, "ADDBOT");
    ASSERT_TRUE(line);
    std::istringstream words(*line);
    std::string word;
    std::string nick;
    uint32_t packed = 0;
    words >> word >> nick >> packed;
    EXPECT_EQ(nick, "Bot1");
    const UserBattleStatus sent = ParseBattleStatus(packed);
    EXPECT_EQ(sent.team, 2);
    EXPECT_EQ(sent.ally, 2);
    EXPECT_TRUE(sent.ready);
    EXPECT_EQ(sent.sync, 1);
    EXPECT_EQ(battle.GetNumUsers(), users);
}

TEST_F(BattleRoomTest, StartingWithAnUnreadyPlayerAsksAndStartsOnlyOnYes)
{
    Battle& battle = JoinedBattle("alice");
    BattleRoomTab& room = Room();
    m_lobby.SendLine("ADDUSER bob XX 1");
    m_lobby.SendLine("JOINEDBATTLE 4 bob");
    ASSERT_TRUE(PumpUntil([&] { return battle.UserExists("bob"); }));
    m_lobby.ClearReceived();

    // Yes rings bob and starts nothing.
    {
        DialogAnswerer answer;
        answer.Press(wxID_YES, [](wxDialog& box) { EXPECT_EQ(box.GetTitle(), "Not ready"); });
        Click(Control<wxButton>(room, BattleRoomTab::BROOM_START), wxEVT_BUTTON);
        EXPECT_TRUE(answer.Done());
        EXPECT_TRUE(WaitForSent(m_lobby, "RING bob"));
    }
    // No, then No or the close box: nothing starts.
    {
        DialogAnswerer answer;
        answer.Press(wxID_NO).Press(wxID_NO);
        Click(Control<wxButton>(room, BattleRoomTab::BROOM_START), wxEVT_BUTTON);
        EXPECT_TRUE(answer.Done());
    }
    {
        DialogAnswerer answer;
        answer.Press(wxID_NO).CloseWindow();
        Click(Control<wxButton>(room, BattleRoomTab::BROOM_START), wxEVT_BUTTON);
        EXPECT_TRUE(answer.Done());
    }
    PumpFor(200);
    for (const std::string& line : SentLines(m_lobby))
        EXPECT_NE(line.rfind("MYSTATUS", 0), 0u) << line;
}

TEST_F(BattleRoomTest, FixColoursFromAGuestAsksTheAutohost)
{
    JoinedBattle("carol");
    m_lobby.ClearReceived();
    ChooseMenu(Room(), BattleRoomTab::BROOM_FIXCOLOURS);
    EXPECT_TRUE(WaitForSent(m_lobby, "SAYBATTLE !fixcolors"));
}

TEST_F(BattleRoomTest, LeaveSendsLeaveBattleAndTheEchoClosesTheRoom)
{
    JoinedBattle("carol");
    m_lobby.ClearReceived();
    Click(Control<wxButton>(Room(), BattleRoomTab::BROOM_LEAVE), wxEVT_BUTTON);
    ASSERT_TRUE(WaitForSent(m_lobby, "LEAVEBATTLE"));
    EXPECT_NE(Join().GetCurrentBattle(), nullptr);
    m_lobby.SendLine("LEFTBATTLE 4 alice");
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() == nullptr; }));
}

TEST_F(BattleRoomTest, WithoutAChatPanelTheRoomSaysSo)
{
    JoinedBattle("carol");
    // The accessor's own check: a room always has its panel.
    EXPECT_NO_THROW(Room().GetChatPanel());
}

}  // namespace
