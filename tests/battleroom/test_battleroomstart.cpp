// Starting from the room, fixing colours and a content reload, through the real road, with
// the stand-in engine recording its start.
#include "battleroomtest.h"

#include "content/icorvane.h"
#include "core/platform.h"
#include "core/settings.h"
#include "support/dialoganswerer.h"
#include "support/tarnel/tarnelrecord.h"
#include "ui/uitest.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/tglbtn.h>

#include <cstdlib>

namespace {

// A member of battle 4 with that status.
void AddMember(FakeLobbyServer& lobby, const std::string& nick, const UserBattleStatus& status)
{
    // The order matters: the user has to be known before he can join, and a member of the battle
    // before a status can apply to him.
    lobby.SendLine("ADDUSER " + nick + " XX 1");
    lobby.SendLine("JOINEDBATTLE 4 " + nick);
    lobby.SendLine(StatusLine(nick, status));
}

// Each team gets an ally number of its own, so players on different teams are opponents. Without a
// colour argument all players share the same dark grey.
UserBattleStatus Player(int team, bool ready, const wxColour& colour = wxColour(10, 10, 10))
{
    UserBattleStatus status;
    status.team = team;
    status.ally = team;
    status.ready = ready;
    status.sync = 1;
    status.colour = colour;
    return status;
}

// Starts each test without an engine record, so that a record found later can only come from an
// engine started by that test.
class RoomStartTest : public BattleRoomTest
{
protected:
    void SetUp() override
    {
        BattleRoomTest::SetUp();
        wxRemoveFile(EngineRecordPath());
    }
};

TEST_F(RoomStartTest, EveryoneReadyStartsAtOnceTheEngineGetsTheScriptAndAutolockLocks)
{
    Battle& battle = JoinedBattle("alice");
    BattleRoomTab& room = Room();
    AddMember(m_lobby, "bob", Player(1, true));
    // The start must wait for bob's ready status, as an unready player would bring up a question
    // instead of a start.
    ASSERT_TRUE(PumpUntil([&] { return battle.UserExists("bob") && battle.GetUser("bob").GetBattleStatus().ready; }));
    wxToggleButton& autolock = Control<wxToggleButton>(room, BattleRoomTab::BROOM_AUTOLOCK);
    autolock.SetValue(true);
    Click(autolock, wxEVT_TOGGLEBUTTON, 1);
    m_lobby.ClearReceived();

    // Given no button to press, it only counts. Zero answered dialogs shows that the start asked
    // nothing.
    DialogAnswerer none;
    Click(Control<wxButton>(room, BattleRoomTab::BROOM_START), wxEVT_BUTTON);
    EXPECT_EQ(none.Answered(), 0);
    // The start locks at once; looked at later, a stand-in engine that has already ended
    // would have unlocked it again.
    EXPECT_TRUE(battle.IsLocked());
    // The lobby is told that alice is in the game. The lock is looked for right after this without
    // another wait, so it must have been sent by then.
    ASSERT_TRUE(WaitForSent(m_lobby, "MYSTATUS 1"));
    const std::vector<std::string> info = SentStartingWith(m_lobby, "UPDATEBATTLEINFO");
    ASSERT_FALSE(info.empty());
    // The lock flag is a word of its own in this line, hence the spaces around the 1.
    EXPECT_NE(info.front().find(" 1 "), std::string::npos) << info.front();

    TarnelRecord record;
    // The engine is a process of its own that has to start and write its record, so the wait is
    // far longer than for a lobby line.
    ASSERT_TRUE(PumpUntil([&] { return ReadTarnelRecord(EngineRecordPath(), record); }, 15000));
    ASSERT_TRUE(record.readable);
    EXPECT_NE(record.bytes.find("[GAME]"), std::string::npos);
    EXPECT_NE(record.bytes.find("Name=bob;"), std::string::npos) << record.bytes;
    EXPECT_NE(record.bytes.find("IsHost=1;"), std::string::npos) << record.bytes;
    // The game's end unlocks the battle again.
    ASSERT_TRUE(PumpUntil([] { return !ui().IsTarnelRunning(); }, 15000));
    ASSERT_TRUE(PumpUntil([&] { return !battle.IsLocked(); }));
}

TEST_F(RoomStartTest, TheRingAnswerRingsOnlyTheUnreadyPlayersAndStartsNothing)
{
    Battle& battle = JoinedBattle("alice");
    AddMember(m_lobby, "bob", Player(1, false));
    AddMember(m_lobby, "carol", Player(2, false));
    AddMember(m_lobby, "dave", Player(3, true));
    // Not ready, just like bob and carol, but a spectator. Erin shows that the ring goes by who
    // plays and not by the ready flag alone.
    UserBattleStatus watcher = Player(0, false);
    watcher.spectator = true;
    AddMember(m_lobby, "erin", watcher);
    m_lobby.SendLine("ADDBOT 4 Ironclad alice 4195398 11829830 DemoAI");
    ASSERT_TRUE(PumpUntil([&] { return battle.UserExists("Ironclad") && battle.UserExists("erin") &&
                                       battle.GetUser("erin").GetBattleStatus().spectator; }));
    m_lobby.ClearReceived();

    DialogAnswerer answer;
    answer.Press(wxID_YES);
    Click(Control<wxButton>(Room(), BattleRoomTab::BROOM_START), wxEVT_BUTTON);
    EXPECT_TRUE(answer.Done());
    // Carol's ring is the later of the two. The pumping after it gives a wrong third ring time to
    // show up before the whole list is compared.
    ASSERT_TRUE(WaitForSent(m_lobby, "RING carol"));
    PumpFor(200);
    EXPECT_EQ(SentStartingWith(m_lobby, "RING"), (std::vector<std::string>{"RING bob", "RING carol"}));
    // No in-game status and no running engine: the answer rings the players and ends the attempt
    // to start.
    EXPECT_TRUE(SentStartingWith(m_lobby, "MYSTATUS").empty());
    EXPECT_FALSE(ui().IsTarnelRunning());
}

TEST_F(RoomStartTest, FixColoursForcesOnlyTheColoursFarFromTheirPaletteMatch)
{
    Battle& battle = JoinedBattle("alice");
    m_lobby.SendLine(StatusLine("alice", Player(0, true, wxColour(255, 0, 0))));
    // Near blue (5 away); the host's own red (its nearest free one, dark red, is 93 away);
    // near the dark green (38 away).
    AddMember(m_lobby, "bob", Player(1, false, wxColour(0, 0, 250)));
    AddMember(m_lobby, "carol", Player(2, false, wxColour(255, 0, 0)));
    AddMember(m_lobby, "dave", Player(3, false, wxColour(0, 200, 0)));
    // Waits for the last member's colour and the host's own, since the choice of free colours
    // depends on everyone's.
    ASSERT_TRUE(PumpUntil([&] {
        return battle.UserExists("dave") && battle.GetUser("dave").GetBattleStatus().colour == wxColour(0, 200, 0) &&
               battle.GetMe().GetBattleStatus().colour == wxColour(255, 0, 0);
    }));
    m_lobby.ClearReceived();
    ChooseMenu(Room(), BattleRoomTab::BROOM_FIXCOLOURS);
    ASSERT_TRUE(WaitForSent(m_lobby, "FORCETEAMCOLOR"));
    PumpFor(200);
    // Colours travel as one number with red in the lowest byte, so 162 is the dark red 162, 0, 0,
    // and 255 - 162 gives the 93 named above. Bob at 5 and dave at 38 are left alone, which puts
    // the limit between 38 and 93.
    EXPECT_EQ(SentStartingWith(m_lobby, "FORCETEAMCOLOR"), std::vector<std::string>{"FORCETEAMCOLOR carol 162"});
}

// The install the library serves is a copy that lacks the battle's map until it gains it.
class RoomContentTest : public BattleRoomTest
{
protected:
    void TearDown() override
    {
        // The order matters: the variable goes first so that the reload returns to the usual
        // install, and the folder is deleted only when the library no longer serves from it.
        unsetenv("CORVANE_CONTENT_DIR");
        ui().ReloadCorvane();
        // Empty when the test stopped before it had made its copy, and then there is nothing to
        // delete.
        if (!m_folder.empty())
            wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        BattleRoomTest::TearDown();
    }

    wxString m_folder;
};

TEST_F(RoomContentTest, AReloadAfterTheMapArrivesSendsTheStatusSyncedAndTheRoomShowsTheMap)
{
    // The hashes are read while the full install is still loaded. The battle line below needs the
    // map's hash at a time when the library no longer knows the map.
    const CorvaneMap map = corvane().GetMap(wxString::FromUTF8(kMap));
    const CorvaneMod game = corvane().GetMod(wxString::FromUTF8(kGame));
    ASSERT_FALSE(map.hash.empty());
    ASSERT_FALSE(game.hash.empty());
    m_folder = wxFileName::CreateTempFileName("vx-room-content");
    // wxWidgets creates a file along with the name. It has to go so that a folder can take its
    // place.
    wxRemoveFile(m_folder);
    ASSERT_TRUE(CopyDirectory(wxString::FromUTF8(CORVANE_STANDIN_CONTENT), m_folder, true));
    const wxString map_folder = m_folder + "/maps/cinder_reach_v2.sdd";
    const wxString kept = m_folder + "/cinder_reach_v2.sdd";
    ASSERT_TRUE(wxRenameFile(map_folder, kept));
    // Set before the reload, which is when the new folder takes effect.
    setenv("CORVANE_CONTENT_DIR", m_folder.utf8_string().c_str(), 1);
    ui().ReloadCorvane();
    // Tells a good load that merely lacks the map from a load that failed altogether, in which the
    // map would be missing too.
    ASSERT_TRUE(corvane().IsLoaded());
    ASSERT_FALSE(corvane().MapExists(wxString::FromUTF8(kMap)));

    LogInAsAlice(m_lobby);
    m_lobby.SendLine("ADDUSER carol XX 1");
    // Written out in full because the room has to compare a real map hash. Tabs part the map, the
    // title and the game, as these names may contain spaces.
    m_lobby.SendLine("BATTLEOPENED 4 0 0 carol 10.0.0.1 8452 8 0 0 " + map.hash.utf8_string() + " " + kMap +
                     "\tby carol\t" + kGame);
    m_lobby.SendLine("JOINBATTLE 4 " + game.hash.utf8_string());
    m_lobby.SendLine("JOINEDBATTLE 4 alice");
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() != nullptr; }));
    m_lobby.SendLine("REQUESTBATTLESTATUS");
    const std::optional<std::string> before = WaitForSent(m_lobby, "MYBATTLESTATUS");
    ASSERT_TRUE(before);
    // Sync 2 says that the content is not all there, and 1 further down that it is.
    EXPECT_EQ(SentStatus(*before).sync, 2) << *before;
    wxListCtrl& rows = Control<wxListCtrl>(Room(), BattleRoomTab::BROOM_OPTIONLIST);
    // The second column of the first three rows: the map's size, its wind range and its tidal
    // strength. Unknown values show as question marks.
    const auto map_rows = [&] {
        return std::vector<wxString>{rows.GetItemText(0, 1), rows.GetItemText(1, 1), rows.GetItemText(2, 1)};
    };
    EXPECT_EQ(map_rows(), (std::vector<wxString>{"?x?", "?-?", "?"}));

    // The status sent before the reload must not be taken for the one after it, which has to come
    // without a new request from the lobby.
    m_lobby.ClearReceived();
    ASSERT_TRUE(wxRenameFile(kept, map_folder));
    ui().ReloadCorvane();
    const std::optional<std::string> after = WaitForSent(m_lobby, "MYBATTLESTATUS");
    ASSERT_TRUE(after);
    EXPECT_EQ(SentStatus(*after).sync, 1) << *after;
    // The map choice is filled anew with the arrived map chosen, and its rows are read as
    // at a join with the map present.
    wxComboBox& choice = Control<wxComboBox>(Room(), BattleRoomTab::BROOM_MAP_SEL);
    const int entry = choice.FindString(kMap);
    ASSERT_NE(entry, wxNOT_FOUND);
    EXPECT_EQ(choice.GetSelection(), entry);
    EXPECT_EQ(choice.GetValue(), kMap);
    const CorvaneMap present = corvane().GetMapEx(wxString::FromUTF8(kMap));
    // The size is shown in units of 512, so a map 8192 wide and 4096 high would read "16x8".
    EXPECT_EQ(map_rows(), (std::vector<wxString>{
                              wxString::Format("%.0fx%.0f", present.info.width / 512.0, present.info.height / 512.0),
                              wxString::Format("%d-%d", present.info.minWind, present.info.maxWind),
                              wxString::Format("%d", present.info.tidalStrength)}));
}

// A battle hosted by an autohost: the served lobby plays its founder.
TEST_F(ServedRoomTest, TheAutohostStartsTheGameOnceEveryoneIsReadyAndTheEngineRuns)
{
    wxRemoveFile(EngineRecordPath());
    // Set before joining, so that the served lobby already acts as the autohost of battle 4 when
    // alice comes in.
    m_answers.SetAutohost(4);
    Battle& battle = JoinedBattle("carol");
    BattleRoomTab& room = Room();
    // Looks at the lobby's own view of the battle: carol and alice must both be members there
    // before anything is said to the autohost.
    ASSERT_TRUE(PumpUntil([&] { return m_answers.GetRoom(4) && m_answers.GetRoom(4)->members.size() == 2; }));

    m_lobby.ClearReceived();
    battle.Say("!help");
    ASSERT_TRUE(PumpUntil([&] {
        for (const wxString& line : ViewLines(room.GetChatPanel()))
            if (line.Contains(BattleRoomAnswers::kAutohostHelp))
                return true;
        return false;
    }));

    TarnelRecord record;
    // A fatal failure inside a helper only leaves the helper. The macro ends the test as well, so
    // that an unfilled record is not read below.
    ASSERT_NO_FATAL_FAILURE(ReadyForTheAutohostsGame(room, record));
    // A guest's script asks the host for the game.
    EXPECT_NE(record.bytes.find("IsHost=0;"), std::string::npos) << record.bytes;
}

}  // namespace
