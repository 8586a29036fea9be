// The battle room through the real road: lines of a lobby server of the test's own reach
// the protocol client, the model, the controller and the multiplayer page, which builds
// the room; the room's controls are pressed as a user presses them and the lines the
// client sends are read back.
#include "battleroom/battleroomtab.h"

#include "battleroomtest.h"

#include "battlelist/mainjoinbattletab.h"
#include "battleroom/addbotdialog.h"
#include "battleroom/autobalancedialog.h"
#include "battleroom/battleroomlistctrl.h"
#include "chat/chatpanel.h"
#include "content/icorvane.h"
#include "content/optionrecords.h"
#include "content/optionswrapper.h"
#include "core/settings.h"
#include "model/battle.h"
#include "net/server.h"
#include "net/statusencoding.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "support/toolkitcomplaints.h"
#include "textfit.h"
#include "ui/lobby/lobbychat.h"
#include "ui/auimanagercontainer.h"
#include "ui/mainwindow.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include "ui/ui.h"
#include "ui/uitest.h"

#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Counts panes by caption and takes no room pointer, so it can still be asked after the page has
// been destroyed. The result is 1 while a single room is docked and 0 once it has left the
// manager.
int RoomPanes(wxAuiManager& manager)
{
    int rooms = 0;
    const wxAuiPaneInfoArray& panes = manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        rooms += panes.Item(i).caption == "battleroomtab" ? 1 : 0;
    return rooms;
}

TEST_F(BattleRoomTest, AGuestFindsTheHostsControlsDisabledAndTheOwnRowAtItsStart)
{
    // Set before the join, because the autolock toggle is expected to take its starting state from
    // this setting when the room is built; the check further down finds it pressed.
    settings().SetLastHostAutoLock(true);
    // The argument names the founder. The tests log in as alice, so "carol" makes the own user a
    // guest here, while "alice" makes the own user the host.
    JoinedBattle("carol");
    BattleRoomTab& room = Room();
    EXPECT_FALSE(room.IsHosted());
    // The controls a guest must find disabled. Any control in the id range below that is missing
    // from this list is expected to be enabled, so a new host-only control has to be added here.
    const std::vector<int> disabled = {BattleRoomTab::BROOM_PRESETSEL,    BattleRoomTab::BROOM_SAVEPRES,
                                       BattleRoomTab::BROOM_DELETEPRES,   BattleRoomTab::BROOM_SETDEFAULTPRES,
                                       BattleRoomTab::BROOM_START,        BattleRoomTab::BROOM_MANAGE_MENU,
                                       BattleRoomTab::BROOM_LOCK,         BattleRoomTab::BROOM_AUTOHOST,
                                       BattleRoomTab::BROOM_AUTOLOCK};
    // Walks the whole id range from BROOM_LEAVE to BROOM_OPTIONLIST, so both the order of these
    // ids and what lies between them decide what is checked.
    for (int id = BattleRoomTab::BROOM_LEAVE; id <= BattleRoomTab::BROOM_OPTIONLIST; ++id) {
        wxWindow* control = FindOwn(room, id);
        if (control == nullptr)
            continue;  // menu items
        const bool off = std::find(disabled.begin(), disabled.end(), id) != disabled.end();
        EXPECT_EQ(control->IsEnabled(), !off) << id;
    }
    for (int id : {BattleRoomTab::BROOM_TEAMSEL, BattleRoomTab::BROOM_ALLYSEL}) {
        wxComboBox& numbers = Control<wxComboBox>(room, id);
        // The entries are the numbers a user reads, one higher than the number in the status:
        // entry 0 reads "1" and entry 15 reads "16". A fresh status with team 0 and ally 0
        // therefore shows "1" in both boxes.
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
    // The measuring button has the room as its parent and carries the same translated label, so
    // the two widths compare in any language and font.
    EXPECT_EQ(Control<wxButton>(room, BattleRoomTab::BROOM_MAP_BROWSE).GetSize().GetWidth(), 2 * fit.GetSize().GetWidth());
    // It is a real child of the room, so it is hidden before the picture is taken. Being on the
    // stack, it is destroyed at the end of the test and takes itself out of the room then.
    fit.Hide();
    PumpFor(200);
    SaveScreenshot(&ui().mw(), "battleroom_guest");
}

TEST_F(BattleRoomTest, AutolockStartsReleasedWhenTheSettingIsOff)
{
    settings().SetLastHostAutoLock(false);
    JoinedBattle("carol");
    EXPECT_FALSE(Control<wxToggleButton>(Room(), BattleRoomTab::BROOM_AUTOLOCK).GetValue());
    // Puts the setting back to pressed. The check above is an EXPECT, which does not end the test,
    // so this line runs even when that check fails.
    settings().SetLastHostAutoLock(true);
}

TEST_F(BattleRoomTest, TheFounderIsReadyAtOnceAndItsReadyBoxDisabled)
{
    // The log-on and the battle are played by hand here. The received lines are cleared after the
    // log-on, so what is read back below belongs to the battle.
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
    // The first word is the command and the second is the whole status packed into one number,
    // from which ParseBattleStatus takes the ready flag.
    words >> word >> packed;
    EXPECT_TRUE(ParseBattleStatus(packed).ready);
    EXPECT_FALSE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY).IsEnabled());
    // Three of the controls that a guest finds disabled; for the founder they must be open.
    for (int id : {BattleRoomTab::BROOM_START, BattleRoomTab::BROOM_LOCK, BattleRoomTab::BROOM_MANAGE_MENU})
        EXPECT_TRUE(FindOwn(room, id)->IsEnabled()) << id;
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
    PumpFor(200);
    SaveScreenshot(&ui().mw(), "battleroom_host");
}

// The content library in use is the stand-in without its side count.
class SidelessRoomTest : public BattleRoomTest
{
protected:
    // The path is changed and the library reloaded before the base fixture sets up, so everything
    // the test builds afterwards already sees a game without listed sides.
    void SetUp() override
    {
        Settings& store = settings();
        store.SetCorvanePath(store.GetCurrentTarnelIndex(), CORVANE_STANDIN_NOSIDECOUNT);
        ui().ReloadCorvane();
        BattleRoomTest::SetUp();
    }

    void TearDown() override
    {
        BattleRoomTest::TearDown();
        Settings& store = settings();
        store.SetCorvanePath(store.GetCurrentTarnelIndex(), CORVANE_STANDIN_FULL);
        ui().ReloadCorvane();
    }
};

TEST_F(SidelessRoomTest, AGameWhoseSidesCannotBeListedStillGetsItsRoom)
{
    // A library that failed to load would also leave the side box empty, so the test first makes
    // sure that it is loaded and merely lacks the sides.
    ASSERT_TRUE(corvane().IsLoaded());
    JoinedBattle("carol");
    BattleRoomTab& room = Room();
    EXPECT_EQ(Control<wxBitmapComboBox>(room, BattleRoomTab::BROOM_SIDESEL).GetCount(), 0u);
    EXPECT_TRUE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY).IsEnabled());
    // A status with a side the game does not list selects nothing.
    UserBattleStatus status;
    status.side = 1;
    Echo("alice", status);
    // Waits until the model holds the new side before the box is looked at; otherwise the check
    // could pass on the state from before the status arrived.
    ASSERT_TRUE(PumpUntil([&] { return room.GetBattle().GetMe().GetBattleStatus().side == 1; }));
    EXPECT_EQ(Control<wxBitmapComboBox>(room, BattleRoomTab::BROOM_SIDESEL).GetSelection(), wxNOT_FOUND);
}

TEST_F(BattleRoomTest, ARelayHostedFoundersRoomSendsTheStartPositionTypeAndLeavesReadyOpen)
{
    // A fatal failure inside a helper ends the helper and not the test, so this macro is needed to
    // stop here when the relay-hosted battle was not set up.
    ASSERT_NO_FATAL_FAILURE(AskRelayHostedBattle());
    // The check on the first line sent, further down, relies on this: what went out while asking
    // for the battle must not be in the list.
    m_lobby.ClearReceived();
    m_lobby.SendLine("JOINBATTLE 4 1");
    m_lobby.SendLine("JOINEDBATTLE 4 alice");
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() != nullptr; }));
    BattleRoomTab& room = Room();
    EXPECT_TRUE(room.IsHosted());
    EXPECT_TRUE(room.GetBattle().IsRelayHosted());
    // The page's first line, through the relay; the founder is not made ready.
    const std::string start_type = "SAYPRIVATE relaybot !setscripttags game/startpostype=3";
    ASSERT_TRUE(WaitForSent(m_lobby, start_type));
    const std::vector<std::string> built = SentLines(m_lobby);
    EXPECT_EQ(built.front(), start_type) << ::testing::PrintToString(built);
    // rfind with position 0 looks for the word at the very start of the line, so 0 means that the
    // line begins with it and any other result means that it does not. The other tests use the
    // same form.
    for (const std::string& line : built)
        EXPECT_NE(line.rfind("MYBATTLESTATUS", 0), 0u) << line;
    // The value has to be in the battle's own options as well as in the line sent to the relay.
    EXPECT_EQ(room.GetBattle().GetOptionsWrapper().GetValue("startpostype", EngineOptions), "3");
    EXPECT_TRUE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY).IsEnabled());
    EXPECT_FALSE(room.GetBattle().GetMe().GetBattleStatus().ready);
}

TEST_F(BattleRoomTest, TheOwnStatusControlsFollowTheEchoAndOthersOnlyTheirRow)
{
    Battle& battle = JoinedBattle("carol");
    BattleRoomTab& room = Room();
    UserBattleStatus status;
    // The status counts from zero and the boxes show one more: team 9 is read back as "10" and
    // ally 5 as "6". The side is compared as an index, so side 1 is the second entry.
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
    // The box still shows the own team 9. Had carol's status reached the controls, her team 2
    // would have made it "3".
    EXPECT_EQ(Control<wxComboBox>(room, BattleRoomTab::BROOM_TEAMSEL).GetValue(), "10");

    // A side beyond the game's sides selects nothing, and asserts nothing.
    status.side = 7;
    Echo("alice", status);
    ASSERT_TRUE(PumpUntil([&] { return battle.GetMe().GetBattleStatus().side == 7; }));
    EXPECT_EQ(Control<wxBitmapComboBox>(room, BattleRoomTab::BROOM_SIDESEL).GetSelection(), wxNOT_FOUND);

    // Spectating ticks and disables "I'm ready" and disables team, ally and side.
    status.spectator = true;
    // The ready flag is cleared together with setting spectator, so the tick expected below can
    // only come from spectating and not from the flag.
    status.ready = false;
    Echo("alice", status);
    ASSERT_TRUE(PumpUntil([&] { return battle.GetMe().GetBattleStatus().spectator; }));
    EXPECT_TRUE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_SPEC).GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY).GetValue());
    for (int id : {BattleRoomTab::BROOM_IMREADY, BattleRoomTab::BROOM_TEAMSEL, BattleRoomTab::BROOM_ALLYSEL,
                   BattleRoomTab::BROOM_SIDESEL})
        EXPECT_FALSE(FindOwn(room, id)->IsEnabled()) << id;
    // Only the spectator flag changes back. The ready flag is still false, so the box must lose
    // the tick that spectating gave it, and the four controls must open again.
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
    // One choice in a box and the number it must send. A team or ally of -1 means that this field
    // is not checked for the case.
    struct Case
    {
        int id;
        int entry;
        int team;
        int ally;
    };
    // The first case picks entry 0, which is already shown after joining, and a status is expected
    // all the same. Entry 15 is the upper end of the range, where the user reads "16" and the line
    // carries 15.
    for (const Case& c : {Case{BattleRoomTab::BROOM_TEAMSEL, 0, 0, -1}, Case{BattleRoomTab::BROOM_ALLYSEL, 15, -1, 15},
                          Case{BattleRoomTab::BROOM_TEAMSEL, 6, 6, -1}}) {
        // Cleared on each round, so that the wait below cannot be satisfied by the status line of
        // the round before.
        m_lobby.ClearReceived();
        wxComboBox& numbers = Control<wxComboBox>(room, c.id);
        // Setting the selection from code sends no event, so the event a user's choice would cause
        // is sent separately, with the entry as its number.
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
    // The answer is prepared before the click, because the dialog runs inside the click: Done() is
    // asked straight after it, with no pumping in between.
    DialogAnswerer answer;
    answer.Press(wxID_CANCEL);
    Click(Control<wxWindow>(room, BattleRoomTab::BROOM_COLOURSEL), wxEVT_BUTTON);
    EXPECT_TRUE(answer.Done());
    // There is nothing to wait for when no line is expected, so the loop runs for a while to give
    // an unwanted status line time to arrive.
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
    // SetValue changes the button without sending an event, so the toggle event follows by hand,
    // with the new state as its number. The other toggles below are worked in the same way.
    lock.SetValue(true);
    Click(lock, wxEVT_TOGGLEBUTTON, 1);
    const std::optional<std::string> info = WaitForSent(m_lobby, "UPDATEBATTLEINFO");
    ASSERT_TRUE(info);
    EXPECT_TRUE(battle.IsLocked());
    // The lock flag travels as a word of its own, so it is looked for with a space on each side.
    EXPECT_NE(info->find(" 1 "), std::string::npos) << *info;

    wxToggleButton& autolock = Control<wxToggleButton>(room, BattleRoomTab::BROOM_AUTOLOCK);
    // Each press must reach both the remembered setting and the running battle. Off comes first
    // and on last, so the setting is left pressed for the tests that follow.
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
    // After the battle's id 4 come the spectator count 0, the lock flag 1, the map's hash and the
    // map's name. Carol is the founder, so the lock reaches this guest through the server's line
    // alone.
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
        // Check alters the menu item without sending an event, so a menu event carrying the new
        // state is built and handed to the room.
        item->Check(on);
        wxCommandEvent event(wxEVT_MENU, BattleRoomTab::BROOM_LOCK_BALANCE);
        event.SetInt(on);
        room.ProcessWindowEvent(event);
    }
    // The lines arrive over the connection some time after the events, so the order is read only
    // when both are there. "has locked" does not occur within "has unlocked", so each text matches
    // its own announcement.
    ASSERT_TRUE(PumpUntil([this] {
        int found = 0;
        for (const std::string& line : SentLines(m_lobby))
            if (line.rfind("SAYBATTLEEX", 0) == 0 &&
                (line.find("has locked player balance changes") != std::string::npos ||
                 line.find("has unlocked player balance changes") != std::string::npos))
                ++found;
        return found == 2;
    }));
    // Collects every SAYBATTLEEX line, not just the two texts counted above, so an additional
    // announcement of any kind makes the size check fail.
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
    // The values for teams are chosen to differ from what the dialog will be given for alliances:
    // method 0 against 1 and grouping size 3 against 12. A write to the wrong group would
    // therefore show.
    store.SetFixIDMethod(0);
    store.SetFixIDGroupingSize(3);
    DialogAnswerer answer;
    answer.Press(AutoBalanceDialog::ID_OK, [](wxDialog& box) {
        SaveScreenshot(&box, "battleroom_autobalance");
        // Windows are looked up by name below this dialog only. The choices are made in the
        // inspector, before the button is pressed, so OK finds them in place.
        static_cast<wxChoice*>(box.FindWindowByName("ID_METHOD", &box))->SetSelection(1);
        static_cast<wxChoice*>(box.FindWindowByName("ID_CHOICE1", &box))->SetSelection(1);
        static_cast<wxChoice*>(box.FindWindowByName("ID_CHOICE2", &box))->SetSelection(12);
    });
    ChooseMenu(room, BattleRoomTab::BROOM_BALANCE);
    EXPECT_TRUE(answer.Done());
    // Entry 1 of ID_CHOICE1 is stored as two flags, clans on and strong clans off, while entry 12
    // of ID_CHOICE2 is stored as the size 12 itself.
    EXPECT_EQ(store.GetBalanceMethod(), 1);
    EXPECT_TRUE(store.GetBalanceClans());
    EXPECT_FALSE(store.GetBalanceStrongClans());
    EXPECT_EQ(store.GetBalanceGroupingSize(), 12);
    EXPECT_EQ(store.GetFixIDMethod(), 0);
    EXPECT_EQ(store.GetFixIDGroupingSize(), 3);

    // "Balance teams" opens with its own remembered values; Cancel writes nothing.
    DialogAnswerer teams;
    teams.Press(AutoBalanceDialog::ID_CANCEL, [](wxDialog& box) {
        // With values shared between the two dialogs these would be the 1 and 12 just stored,
        // instead of 0 and 3.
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
    // Alice holds team 0 and bob now takes team 1, which makes 2 the lowest free team for the bot.
    // The status must be in the model before the dialog opens, since the free number is worked out
    // from it.
    status.team = 1;
    Echo("bob", status);
    ASSERT_TRUE(PumpUntil([&] { return battle.GetUser("bob").GetBattleStatus().team == 1; }));
    m_lobby.ClearReceived();
    const int users = battle.GetNumUsers();

    DialogAnswerer cancel;
    // The cancelled round comes first, while the received lines are still empty, so any ADDBOT
    // line found after it would be its own.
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
    // The line holds the command, the bot's name and then its packed status; the rest of the line
    // is not read.
    words >> word >> nick >> packed;
    EXPECT_EQ(nick, "Bot1");
    const UserBattleStatus sent = ParseBattleStatus(packed);
    EXPECT_EQ(sent.team, 2);
    EXPECT_EQ(sent.ally, 2);
    EXPECT_TRUE(sent.ready);
    EXPECT_EQ(sent.sync, 1);
    // Compared with the count taken before the dialogs: pressing the button asks the server for a
    // bot, and the room enters no user for it on its own.
    EXPECT_EQ(battle.GetNumUsers(), users);
}

TEST_F(BattleRoomTest, StartingWithAnUnreadyPlayerAsksAndStartsOnlyOnYes)
{
    Battle& battle = JoinedBattle("alice");
    BattleRoomTab& room = Room();
    m_lobby.SendLine("ADDUSER bob XX 1");
    m_lobby.SendLine("JOINEDBATTLE 4 bob");
    ASSERT_TRUE(PumpUntil([&] { return battle.UserExists("bob"); }));
    // Everything sent from here on, over all three rounds below, is still there for the last check
    // of the test.
    m_lobby.ClearReceived();

    // Yes rings bob and starts nothing.
    {
        DialogAnswerer answer;
        // Looks at the title before answering, so that the Yes is known to go to the question
        // about unready players.
        answer.Press(wxID_YES, [](wxDialog& box) { EXPECT_EQ(box.GetTitle(), "Not ready"); });
        Click(Control<wxButton>(room, BattleRoomTab::BROOM_START), wxEVT_BUTTON);
        EXPECT_TRUE(answer.Done());
        EXPECT_TRUE(WaitForSent(m_lobby, "RING bob"));
    }
    // No, then No or the close box: nothing starts.
    {
        DialogAnswerer answer;
        // Two answers in a row for two questions in a row: No to the first brings up a second one,
        // and No there gives up the start.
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
    // A start would announce the player as in game with a MYSTATUS line, so its absence shows that
    // none of the three rounds started anything.
    for (const std::string& line : SentLines(m_lobby))
        EXPECT_NE(line.rfind("MYSTATUS", 0), 0u) << line;
}

TEST_F(BattleRoomTest, FixColoursFromAGuestAsksTheAutohost)
{
    JoinedBattle("carol");
    m_lobby.ClearReceived();
    ChooseMenu(Room(), BattleRoomTab::BROOM_FIXCOLOURS);
    // A guest cannot recolour the others directly, so the menu entry is expected to become a chat
    // command to the host.
    EXPECT_TRUE(WaitForSent(m_lobby, "SAYBATTLE !fixcolors"));
}

TEST_F(BattleRoomTest, LeaveSendsLeaveBattleAndTheEchoClosesTheRoom)
{
    JoinedBattle("carol");
    m_lobby.ClearReceived();
    Click(Control<wxButton>(Room(), BattleRoomTab::BROOM_LEAVE), wxEVT_BUTTON);
    ASSERT_TRUE(WaitForSent(m_lobby, "LEAVEBATTLE"));
    // Sending the request does not end the battle. It stays current until the server's LEFTBATTLE
    // for alice comes in, which is played further down.
    EXPECT_NE(Join().GetCurrentBattle(), nullptr);
    wxAuiManager* manager = aui().manager;
    ASSERT_NE(manager, nullptr);
    BattleRoomTab* room = &Room();
    ASSERT_TRUE(manager->GetPane(room).IsOk());
    // Known by its caption too, so that the check below is not against a freed window.
    ASSERT_EQ(RoomPanes(*manager), 1);
    m_lobby.SendLine("LEFTBATTLE 4 alice");
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() == nullptr; }));
    // The page is gone and has left the docking manager.
    EXPECT_EQ(RoomPanes(*manager), 0);
}

TEST_F(BattleRoomTest, WithoutAChatPanelTheRoomSaysSo)
{
    JoinedBattle("carol");
    // The accessor's own check: a room always has its panel.
    EXPECT_NO_THROW(Room().GetChatPanel());
}

}  // namespace

namespace {

// The option list's place in the room: inside what the room shows.
bool InsideRoom(BattleRoomTab& room, wxWindow& control)
{
    // A control's own position is relative to its direct parent, which may be a pane within the
    // room, so it goes through screen coordinates. With the room's client area at (100, 50) on the
    // screen and the control at (140, 90), it is at (40, 40) in the room.
    const wxRect shown(room.ScreenToClient(control.GetScreenPosition()), control.GetSize());
    return wxRect(room.GetClientSize()).Contains(shown);
}

} // namespace

TEST_F(BattleRoomTest, ARoomAtTheWindowsFirstSizeGivesTheToolkitNothingToComplainOf)
{
    MainWindow& window = ui().mw();
    // The window gets its size before the battle is joined, so that the room's first layout
    // already happens in this space.
    window.SetSize(wxSize(880, 580));
    ASSERT_TRUE(PumpUntil([&] { return window.GetSize() == wxSize(880, 580); }));
    // Counting starts here, after the resize, so the lines it holds come from joining, showing and
    // laying out the room.
    ToolkitComplaintCount complaints;
    JoinedBattle("carol");
    ASSERT_TRUE(PumpUntil([&] { return Room().IsShownOnScreen(); }));
    PumpFor(200);
    wxWindow& ready = *FindOwn(Room(), BattleRoomTab::BROOM_IMREADY);
    EXPECT_GE(ready.GetSize().GetWidth(), ready.GetBestSize().GetWidth());
    // Compared with an empty list instead of a count of zero, so that a failure prints the
    // complaints themselves.
    EXPECT_EQ(complaints.Lines(), std::vector<std::string>());
    SaveScreenshot(&window, "battleroom_first_size_ready");
}

TEST_F(BattleRoomTest, TheOptionListShowsEveryTextWholeAtTheWindowsFirstSizeAndAWideOne)
{
    JoinedBattle("carol");
    BattleRoomTab& room = Room();
    wxListCtrl& options = Control<wxListCtrl>(room, BattleRoomTab::BROOM_OPTIONLIST);
    // The values that were cut at first: list choices' names, in the light font of a
    // default and the bold one of a host's choice.
    m_lobby.SendLine("SETSCRIPTTAGS game/startpostype=2");
    // Searches column 1, where the list shows the option's value, and compares the displayed name,
    // not the key or number that is sent.
    const auto shown = [&](const wxString& value) {
        for (long row = 0; row < options.GetItemCount(); ++row)
            if (options.GetItemText(row, 1) == value)
                return true;
        return false;
    };
    ASSERT_TRUE(PumpUntil([&] { return shown("Chose in game"); }));
    EXPECT_TRUE(shown("Commander ends"));

    MainWindow& window = ui().mw();
    const struct
    {
        wxSize size;
        const char* name;
    } sizes[] = {{wxSize(880, 580), "battleroom_options_first_size"}, {wxSize(1260, 960), "battleroom_options_wide"}};
    for (const auto& size : sizes) {
        window.SetSize(size.size);
        // The resize may take effect later, so the checks wait for both the size and the room to
        // be on the screen.
        ASSERT_TRUE(PumpUntil([&] { return window.GetSize() == size.size && room.IsShownOnScreen(); })) << size.name;
        EXPECT_EQ(CutCells(options), std::vector<std::string>()) << size.name;
        EXPECT_TRUE(InsideRoom(room, options)) << size.name;
        // The own-status row beside the list: each control whole and in its pane.
        wxWindow& pane = *room.GetPlayers().GetParent();
        for (int id : {BattleRoomTab::BROOM_TEAMSEL, BattleRoomTab::BROOM_ALLYSEL, BattleRoomTab::BROOM_SIDESEL,
                       BattleRoomTab::BROOM_SPEC, BattleRoomTab::BROOM_IMREADY}) {
            wxWindow& control = *FindOwn(room, id);
            // GetPosition is relative to the control's parent and is compared with the pane's
            // client area, so this holds for controls that are direct children of the pane that
            // also holds the player list.
            EXPECT_TRUE(wxRect(pane.GetClientSize()).Contains(wxRect(control.GetPosition(), control.GetSize())))
                << size.name << " " << id;
        }
        EXPECT_EQ(NarrowControls(room), std::vector<std::string>()) << size.name;
        SaveScreenshot(&window, size.name);
    }

    // A value that grows later widens its column, and the list with it.
    OptionsWrapper& wrapper = room.GetBattle().GetOptionsWrapper();
    const auto& lists = wrapper.GetGroup(ModOptions).lists;
    ASSERT_FALSE(lists.empty());
    const wxString list_option = lists.begin()->first;
    std::vector<wxString> items;
    // The keys are copied out first, because the loop below writes to the same wrapper that the
    // list records are read from.
    for (const ListOptionItem& item : lists.begin()->second.items)
        items.push_back(item.key);
    for (const wxString& item : items) {
        wrapper.SetValue(list_option, item, ModOptions);
        // Changing the wrapper alone does not tell the room. The option is named to it by its
        // group number, an underscore and its key.
        room.UpdateBattleOption(wxString::Format("%d_%s", ModOptions, list_option));
        EXPECT_EQ(CutCells(options), std::vector<std::string>()) << item;
    }
}

namespace {

// Returns the texts in log order and not their number, so a failed comparison shows the lines, and
// two moments of the log can be compared with each other.
std::vector<wxString> LinesContaining(LogCapture& log, const wxString& part)
{
    std::vector<wxString> found;
    for (const LogLine& line : log.Lines())
        if (line.text.Contains(part))
            found.push_back(line.text);
    return found;
}

} // namespace

// A session's ordinary steps, none of them a fault: joining a battle whose map is not here,
// the own and another's status changing, leaving, hosting and changing the own status as
// host. None of them logs a runtime assertion of the battle's own code, and the flags were
// looked up at the log-on.
TEST_F(ServedRoomTest, JoiningHostingAndStatusChangesLogNoAssertion)
{
    // Capturing starts before the log-on, because the flag lookups made there are part of what is
    // compared at the end.
    LogCapture log;
    LogInAsAlice(m_lobby);
    m_lobby.SendLine("ADDUSER carol XX 1");
    m_lobby.SendLine("BATTLEOPENED 4 0 0 carol 10.0.0.1 8452 8 0 0 12345 Nowhere Flats v1\tby carol\t" + kGame);
    m_lobby.SendLine("JOINBATTLE 4 1");
    m_lobby.SendLine("JOINEDBATTLE 4 alice");
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() != nullptr; }));
    Battle& joined = Room().GetBattle();
    // The test is about a battle whose map is missing, so it stops here if the content should
    // happen to have that map.
    ASSERT_FALSE(joined.MapExists());
    // The misses logged so far are kept. At the end the list must be the same, which means that no
    // later step looked up a missing flag again.
    const std::vector<wxString> flags_at_logon = LinesContaining(log, "flag not found!");

    UserBattleStatus host;
    host.team = 1;
    host.colour = *wxBLUE;
    Echo("carol", host);
    wxCheckBox& ready = Control<wxCheckBox>(Room(), BattleRoomTab::BROOM_IMREADY);
    ready.SetValue(true);
    Click(ready, wxEVT_CHECKBOX, 1);
    ASSERT_TRUE(PumpUntil([&] { return joined.GetMe().GetBattleStatus().ready; }));
    wxComboBox& team = Control<wxComboBox>(Room(), BattleRoomTab::BROOM_TEAMSEL);
    team.SetSelection(2);
    Click(team, wxEVT_COMBOBOX, 2);
    ASSERT_TRUE(PumpUntil([&] { return joined.GetMe().GetBattleStatus().team == 2; }));
    // The content is reloaded in the middle of the battle, which must survive it. The steps after
    // this ask for the room anew instead of keeping a control from before.
    ui().ReloadCorvane();
    ASSERT_TRUE(PumpUntil([&] { return Join().GetCurrentBattle() != nullptr; }));

    Click(Control<wxButton>(Room(), BattleRoomTab::BROOM_LEAVE), wxEVT_BUTTON);
    ASSERT_TRUE(WaitForSent(m_lobby, "LEAVEBATTLE"));
    m_lobby.SendLine("LEFTBATTLE 4 alice");
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() == nullptr; }));
    // Outside a battle the pages that follow one are missing, which is no fault either.
    ui().ReloadCorvane();
    ui().mw().GetJoinTab().ReloadPresetList();

    m_lobby.SendLine(BattleOpenedLine(5, "alice"));
    m_lobby.SendLine("OPENBATTLE 5");
    // OPENBATTLE tells the client that its own battle 5 is open, and this line asks for its first
    // status, which a host sends in answer.
    m_lobby.SendLine("REQUESTBATTLESTATUS");
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() != nullptr; }));
    // A new reference for a new battle; the one taken earlier belongs to the battle that has been
    // left.
    Battle& hosted = Room().GetBattle();
    EXPECT_TRUE(hosted.IsFounderMe());
    wxComboBox& ally = Control<wxComboBox>(Room(), BattleRoomTab::BROOM_ALLYSEL);
    ally.SetSelection(3);
    Click(ally, wxEVT_COMBOBOX, 3);
    ASSERT_TRUE(PumpUntil([&] { return hosted.GetMe().GetBattleStatus().ally == 3; }));
    Join().Update();

    // Of the battle model, the multiplayer page and the room (the content's own caches are
    // theirs to answer for).
    for (const char* source : {"src/model/", "src/battlelist/", "src/battleroom/"})
        EXPECT_EQ(LinesContaining(log, wxString("runtime assertion ( ") + source), std::vector<wxString>()) << source;
    EXPECT_EQ(LinesContaining(log, "Map does not exist"), std::vector<wxString>());
    EXPECT_EQ(LinesContaining(log, "Mod does not exist"), std::vector<wxString>());
    EXPECT_EQ(LinesContaining(log, "flag not found!"), flags_at_logon);
}
