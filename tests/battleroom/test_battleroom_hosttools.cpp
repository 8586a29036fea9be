// The host's tools of the battle room through the real road: a lobby server of the
// test's own, the protocol client, the model, the controller and the multiplayer page.
// The content is a fixture folder: the stand-in's own with maps whose sizes, winds and
// options the tests name.
#include "battleroom/battleroomtab.h"

#include "battlelist/mainjoinbattletab.h"
#include "chat/chatpanel.h"
#include "content/icorvane.h"
#include "core/conversion.h"
#include "core/platform.h"
#include "core/settings.h"
#include "mapview/mapselectdialog.h"
#include "model/battle.h"
#include "net/server.h"
#include "net/socket.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakebattlemode.h"
#include "support/screenshot.h"
#include "ui/custommessagebox.h"
#include "ui/uitest.h"
#include "ui/lobby/lobbychat.h"
#include "ui/mainwindow.h"
#include "ui/uiutils.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/choicdlg.h>
#include <wx/fileconf.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the battle room's option list, map choice and presets against a lobby server inside the
// test process. A test enters a battle with InBattle, clears the lines the server has received,
// works the room's own controls, then checks the rows shown, the model's values and the lines
// sent. Much of this goes through the event loop, so most checks first pump until a row, a model
// value or a line has arrived. HostToolsTest gives the content library a temporary folder with two
// maps added; PresetTest builds on it with an empty preset list. Settings and library are shared
// by the whole process, so what a test changes in them has to be put back.
const char* const kNorthSea = "north_sea-v2.sd7";
// The map choice shows this map as "Old Fort", while the protocol lines carry the name as it
// stands here. A test that mixes up the two forms fails.
const char* const kOldFort = "Old_Fort.smf";

// north_sea: 6144 x 10240, wind 0 to 14, tide 7, five options, one sharing the key of the
// game's number "startmetal" as a switch. Old_Fort: two options.
const char* const kNorthSeaInfo = R"([map]
name = north_sea-v2.sd7
description = Cold water between two shelves.
size = 12 20
tidal = 7
minwind = 0
maxwind = 14
depends = tarnel_mapassets.sdd
[start]
position = 900 900
position = 5000 9000
[option]
key = startmetal
name = Shelf metal
desc = Extra metal on the shelves.
type = bool
default = 0
[option]
key = icebergs
name = Icebergs
desc = Drifting ice.
type = bool
default = 1
[option]
key = seastate
name = Sea state
desc = How rough the water is.
type = list
default = calm
item = calm | Calm | Flat water.
item = storm | Storm | High waves.
[option]
key = depth
name = Depth
desc = Water depth.
type = number
default = 40
min = 0
max = 100
step = 5
[option]
key = banner
name = Banner
desc = Shown at the start.
type = string
default = north
)";

// Size, wind and tide all differ from north_sea's and no option key is shared, so a row left over
// from the other map shows up after a map change.
const char* const kOldFortInfo = R"([map]
name = Old_Fort.smf
description = A ruined fort on a hill.
size = 8 8
tidal = 2
minwind = 3
maxwind = 9
depends = tarnel_mapassets.sdd
[start]
position = 500 500
position = 3500 3500
[option]
key = walls
name = Walls
desc = The fort's walls stand.
type = bool
default = 1
[option]
key = gates
name = Gates
desc = How many gates are open.
type = number
default = 2
min = 0
max = 4
step = 1
)";

// Missing parent folders are made first, because opening a file for writing does not create them.
// The return value is false when the open or the write fails, and the file is closed on return,
// before the library reads it.
bool WriteText(const wxString& path, const char* text)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL);
    wxFFile file(path, "w");
    return file.IsOpened() && file.Write(wxString::FromUTF8(text));
}

// The room's own control with the id; the chat panel's controls share the numbers.
wxWindow* OwnControl(wxWindow& parent, int id)
{
    for (wxWindow* child : parent.GetChildren()) {
        // The whole subtree of the chat panel is left out, not only the panel itself, since a
        // control with the same number may sit deeper in it.
        if (dynamic_cast<ChatPanel*>(child) != nullptr)
            continue;
        // Depth first: a child's own id is tried before its descendants, and the first match ends
        // the search.
        wxWindow* found = child->GetId() == id ? child : OwnControl(*child, id);
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

// Each test gets its own copy of the content, so it can rely on exact sizes, option defaults and
// row counts.
class HostToolsTest : public LobbyChatTest
{
protected:
    void SetUp() override
    {
        LobbyChatTest::SetUp();
        m_folder = wxFileName::CreateTempFileName("vx-hosttools");
        // CreateTempFileName reserves the name by creating an empty file, which has to go before a
        // folder can take its place.
        wxRemoveFile(m_folder);
        ASSERT_TRUE(CopyDirectory(wxString::FromUTF8(CORVANE_STANDIN_CONTENT), m_folder, true));
        ASSERT_TRUE(WriteText(m_folder + "/maps/north_sea_v2.sdd/mapinfo.txt", kNorthSeaInfo));
        ASSERT_TRUE(WriteText(m_folder + "/maps/old_fort.sdd/mapinfo.txt", kOldFortInfo));
        // Set before the library is loaded below, so that this load already finds the copied
        // folder.
        setenv("CORVANE_CONTENT_DIR", m_folder.utf8_str(), 1);
        // The working directory is kept and put back around the load, so relative paths used later
        // do not depend on what loading does to it.
        const wxString cwd = wxGetCwd();
        ASSERT_TRUE(corvane().LoadCorvaneLib(CORVANE_STANDIN_FULL));
        wxSetWorkingDirectory(cwd);
        // Both added maps must be known by now. Without this check a mistake in the fixture would
        // show later as a puzzling failure in a row or a map choice.
        ASSERT_GE(corvane().GetMapIndex(kNorthSea), 0);
        ASSERT_GE(corvane().GetMapIndex(kOldFort), 0);
    }

    // The order matters: the user interface goes first, then the library is loaded again without
    // the variable, and only then is the folder deleted, so the library is no longer set to a
    // folder that is gone.
    void TearDown() override
    {
        LobbyChatTest::TearDown();
        unsetenv("CORVANE_CONTENT_DIR");
        const wxString cwd = wxGetCwd();
        corvane().LoadCorvaneLib(CORVANE_STANDIN_FULL);
        wxSetWorkingDirectory(cwd);
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    // Looked up on each call rather than kept, because some tests leave one battle and enter
    // another.
    MainJoinBattleTab& Join() { return ui().mw().GetJoinTab(); }
    BattleRoomTab& Room() { return Join().GetBattleRoomTab(); }

    // In battle 4 of the founder, on the map of that name (the lobby's battle information).
    Battle& InBattle(const std::string& founder, const std::string& map = kNorthSea)
    {
        // The tests that host log in as alice, so her name means hosting and any other founder
        // means joining as a guest.
        Battle& battle = founder == "alice" ? HostedBattle() : JoinedBattle(founder);
        // The flood guard would hold the long option lines back for seconds.
        ui().GetServer().GetSocket()->SetSendRateLimit(0);
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
        // Comes last, so that hosted and joined battles both start a test on the asked map,
        // whatever map they were opened with.
        ChangeMap(battle, map);
        return battle;
    }

    // Logged in as alice, hosting a battle the server's battle mode opened for her.
    Battle& HostedBattle()
    {
        // The server's answers for hosting are set up before the login, so they are ready when the
        // battle is opened.
        m_battles.Serve(m_lobby);
        LogInAsAlice(m_lobby);
        const CorvaneMap map = corvane().GetMap(wxString("Cinder Reach v2"));
        const CorvaneMod game = corvane().GetMod(wxString("Veldt Wars 3.1"));
        BattleOptions options;
        options.map_name = map.name;
        options.map_hash = map.hash;
        options.mod_name = game.name;
        options.mod_hash = game.hash;
        options.description = "alice's game";
        options.max_players = 8;
        // The call only starts the hosting. The battle becomes the page's current one after the
        // server has answered, hence the pumping below.
        ui().GetServer().HostBattle(options, wxEmptyString);
        EXPECT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() != nullptr; }));
        return dynamic_cast<Battle&>(*Join().GetCurrentBattle());
    }

    // The server's battle information naming the map, as the host's change comes back.
    void ChangeMap(Battle& battle, const std::string& map)
    {
        // A map in the library is announced with its own hash. One the library lacks, such as
        // Nowhere_Land-v3.smf, has no hash to look up and goes out with this value.
        std::string hash = "1";
        if (corvane().GetMapIndex(wxString::FromUTF8(map)) >= 0)
            hash = HashToSignedText(corvane().GetMap(wxString::FromUTF8(map)).hash).utf8_string();
        // The server's form of the line starts with the battle's id. The host's own form, checked
        // in the map choice test, has none.
        m_lobby.SendLine("UPDATEBATTLEINFO " + std::to_string(battle.GetBattleId()) + " 0 0 " + hash + " " + map);
        // This waits for the model's map name only; the tests that change the map afterwards also
        // wait for the Size row. A failure here returns from the helper alone, so the calling test
        // runs on, already marked as failed.
        ASSERT_TRUE(PumpUntil([&] { return battle.GetHostMapName() == wxString::FromUTF8(map); }));
    }

    // This and the two accessors below use the control without a null check, so the room with its
    // controls has to exist before they are called.
    wxListCtrl& Options() { return *static_cast<wxListCtrl*>(OwnControl(Room(), BattleRoomTab::BROOM_OPTIONLIST)); }
    wxComboBox& MapChoice() { return *static_cast<wxComboBox*>(OwnControl(Room(), BattleRoomTab::BROOM_MAP_SEL)); }
    wxComboBox& Presets() { return *static_cast<wxComboBox*>(OwnControl(Room(), BattleRoomTab::BROOM_PRESETSEL)); }

    // The texts are copied, so a column taken before an action can be compared with the one after
    // it.
    std::vector<wxString> Column(int column)
    {
        std::vector<wxString> texts;
        for (long row = 0; row < Options().GetItemCount(); ++row)
            texts.push_back(Options().GetItemText(row, column));
        return texts;
    }
    // Gives the first row with the label, or -1. Separator rows all have an empty label, so they
    // are reached by counting from a named row instead.
    long RowOf(const wxString& label)
    {
        const std::vector<wxString> labels = Column(0);
        const auto it = std::find(labels.begin(), labels.end(), label);
        return it == labels.end() ? -1 : static_cast<long>(it - labels.begin());
    }
    // The row is searched anew on each call, which lets a pumped condition use this while rows are
    // being replaced. The label must be present, as a miss would hand on row -1.
    wxString ValueOf(const wxString& label) { return Options().GetItemText(RowOf(label), 1); }
    // The weight carries the option's state: light at the default, bold away from it.
    wxFontWeight WeightOf(const wxString& label) { return Options().GetItemFont(RowOf(label)).GetWeight(); }

    // A double click on the row as the pointer gives it, at the row's middle.
    void DoubleClickRow(long row)
    {
        wxListCtrl& list = Options();
        // The row must be scrolled into view before its rectangle is asked for, or the click would
        // land outside the visible part.
        list.EnsureVisible(row);
        wxRect rect;
        ASSERT_TRUE(list.GetItemRect(row, rect));
        // The rows are drawn by the list's first child window, which also takes the mouse, so the
        // events go there and not to the list control around it.
        wxWindow* area = list.GetChildren().GetFirst()->GetData();
        const wxPoint at(rect.x + 10, rect.y + rect.height / 2);
        // The order a real double click has: the second press arrives as the double click event,
        // not as another button down, and is followed by its own release.
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP}) {
            wxMouseEvent mouse(type);
            mouse.SetPosition(at);
            mouse.m_leftDown = type != wxEVT_LEFT_UP;
            mouse.SetEventObject(area);
            area->GetEventHandler()->ProcessEvent(mouse);
        }
    }

    // The event goes through the control's own handler and, being a command event, travels up to
    // its parents, so it reaches a handler bound on the room. The selection stays -1 for buttons,
    // which have none.
    void Click(wxWindow& control, wxEventType type, int selection = -1)
    {
        wxCommandEvent event(type, control.GetId());
        event.SetEventObject(&control);
        event.SetInt(selection);
        control.GetEventHandler()->ProcessEvent(event);
    }

    void Pick(wxComboBox& combo, int entry)
    {
        // Setting the selection from code sends no event, so the one a user's choice would cause
        // is sent separately.
        combo.SetSelection(entry);
        Click(combo, wxEVT_COMBOBOX, entry);
    }

    std::vector<std::string> SentStarting(const std::string& prefix)
    {
        std::vector<std::string> lines;
        for (const std::string& line : SentLines(m_lobby))
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        return lines;
    }

    // Owned by the test: filled in SetUp and deleted with everything in it in TearDown.
    wxString m_folder;
    FakeBattleMode m_battles;
};

TEST_F(HostToolsTest, RowsComeInOrderWithTheMapsInformationAndValueTexts)
{
    InBattle("carol");
    EXPECT_EQ(ValueOf("Size"), "12x20");
    EXPECT_EQ(ValueOf("Windspeed"), "0-14");
    EXPECT_EQ(ValueOf("Tidal strength"), "7");
    // Row 4 is compared with itself below, so only its place is checked and not its wording. The
    // empty labels are the separators between the groups; the one at row 12 divides the game's
    // options from the map's.
    const std::vector<wxString> labels = Column(0);
    // Information, engine, game (switches, texts, numbers, lists, each by key), map.
    const std::vector<wxString> expected = {
        "Size", "Windspeed", "Tidal strength", "", labels[4], "",
        "Fixed alliances", "No commander wrecks", "Welcome message", "Income multiplier", "Starting metal", "Game end", "",
        "Icebergs", "Shelf metal", "Banner", "Depth", "Sea state"};
    EXPECT_EQ(labels, expected);
    // Switches read Yes or No, and lists show the item's name instead of its key: the map's
    // default "calm" appears as "Calm".
    EXPECT_EQ(ValueOf("Fixed alliances"), "Yes");
    EXPECT_EQ(ValueOf("No commander wrecks"), "No");
    EXPECT_EQ(ValueOf("Game end"), "Commander ends");
    EXPECT_EQ(ValueOf("Sea state"), "Calm");
    // These two defaults belong to the game's content, so the rows are compared with the model's
    // values and not with fixed numbers.
    OptionsWrapper& options = Room().GetBattle().GetOptionsWrapper();
    EXPECT_EQ(ValueOf("Starting metal"), options.GetValue("startmetal", ModOptions));
    EXPECT_EQ(ValueOf("Income multiplier"), options.GetValue("incomemult", ModOptions));
    // A game option and a map option of one key: two rows of two kinds.
    EXPECT_EQ(ValueOf("Shelf metal"), "No");
    for (const char* label : {"Fixed alliances", "No commander wrecks", "Starting metal", "Game end", "Shelf metal"})
        EXPECT_EQ(WeightOf(label), wxFONTWEIGHT_LIGHT) << label;
}

TEST_F(HostToolsTest, AValueAwayFromItsDefaultIsBoldAndTheKeysOfTwoGroupsStayApart)
{
    Battle& battle = InBattle("carol");
    m_lobby.SendLine("SETSCRIPTTAGS game/modoptions/nocommanderwreck=1\tgame/modoptions/startmetal=2500"
                     "\tgame/modoptions/gamemode=lineage");
    // Waits for the last of the three tags in the line, so the two before it have been read as
    // well.
    ASSERT_TRUE(PumpUntil([&] { return battle.GetOptionsWrapper().GetValue("gamemode", ModOptions) == "lineage"; }));
    EXPECT_EQ(ValueOf("No commander wrecks"), "Yes");
    EXPECT_EQ(WeightOf("No commander wrecks"), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(ValueOf("Starting metal"), "2500");
    EXPECT_EQ(WeightOf("Starting metal"), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(ValueOf("Game end"), "Lineage");
    // The map's switch of the same key is untouched.
    EXPECT_EQ(ValueOf("Shelf metal"), "No");
    EXPECT_EQ(WeightOf("Shelf metal"), wxFONTWEIGHT_LIGHT);
    // The path in the tag decides the group: with the same key, this turns on the map's Shelf
    // metal, while the game's Starting metal stays at 2500.
    m_lobby.SendLine("SETSCRIPTTAGS game/mapoptions/startmetal=1");
    ASSERT_TRUE(PumpUntil([&] { return ValueOf("Shelf metal") == "Yes"; }));
    EXPECT_EQ(WeightOf("Shelf metal"), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(ValueOf("Starting metal"), "2500");
    // Back at its default, light again.
    m_lobby.SendLine("SETSCRIPTTAGS game/modoptions/nocommanderwreck=0");
    ASSERT_TRUE(PumpUntil([&] { return ValueOf("No commander wrecks") == "No"; }));
    EXPECT_EQ(WeightOf("No commander wrecks"), wxFONTWEIGHT_LIGHT);
}

TEST_F(HostToolsTest, AMapChangeReplacesTheMapRowsAndALateTagWritesNone)
{
    Battle& battle = InBattle("carol");
    // Two past the last game row, to step over the separator: Game end is row 11, so the map's
    // rows start at 13, and 18 rows in all leave 5. The index stays good after the map change
    // because the rows above are kept.
    const long first_map_row = RowOf("Game end") + 2;
    EXPECT_EQ(Options().GetItemCount() - first_map_row, 5);
    ChangeMap(battle, kOldFort);
    ASSERT_TRUE(PumpUntil([&] { return ValueOf("Size") == "8x8"; }));
    EXPECT_EQ(ValueOf("Windspeed"), "3-9");
    EXPECT_EQ(ValueOf("Tidal strength"), "2");
    EXPECT_EQ(Options().GetItemCount() - first_map_row, 2);
    EXPECT_EQ(Column(0)[first_map_row - 1], "");
    EXPECT_EQ(Column(0)[first_map_row], "Walls");
    EXPECT_EQ(Column(0)[first_map_row + 1], "Gates");
    EXPECT_EQ(MapChoice().GetValue(), "Old Fort");

    const std::vector<wxString> before = Column(1);
    // Both keys belong to the map that was just left. An update for them finds no row now and must
    // leave every value as it was, rather than write into a row of the new map.
    Room().UpdateBattleOption("1_depth");
    Room().UpdateBattleOption("1_seastate");
    EXPECT_EQ(Column(1), before);
}

TEST_F(HostToolsTest, AMapTheUserLacksShowsTheFallbackTextsAndItsDisplayName)
{
    Battle& battle = InBattle("carol");
    ChangeMap(battle, "Nowhere_Land-v3.smf");
    ASSERT_TRUE(PumpUntil([&] { return ValueOf("Size") == "?x?"; }));
    EXPECT_EQ(ValueOf("Windspeed"), "?-?");
    EXPECT_EQ(ValueOf("Tidal strength"), "?");
    // The list ends with the separator: without the map's information there are no option rows to
    // put under it.
    EXPECT_EQ(Column(0).back(), "");
    // The display name is made from the name alone, with the underscore and hyphen turned into
    // spaces and the ending dropped. It is shown as text although it is no entry of the choice,
    // hence no selection.
    EXPECT_EQ(MapChoice().GetValue(), "Nowhere Land v3");
    EXPECT_EQ(MapChoice().GetSelection(), wxNOT_FOUND);
}

TEST_F(HostToolsTest, OnlyTheHostOpensAnOptionAndItsOkSendsTheTagWhoseEchoIsBold)
{
    // A guest opens nothing (an opened dialog would fail the answerer).
    {
        InBattle("carol");
        DialogAnswerer none;
        DoubleClickRow(RowOf("No commander wrecks"));
        // Gives a dialog that opens with a delay the time to appear before the count is read.
        PumpFor(100);
        EXPECT_EQ(none.Answered(), 0);
    }
    // The guest's session has to end before the same client logs in as alice, and its lines are
    // cleared so that they cannot be taken for the host's.
    ui().Disconnect();
    m_lobby.ClearReceived();

    Battle& battle = InBattle("alice");
    ASSERT_TRUE(Room().IsHosted());
    {
        DialogAnswerer none;
        // Rows without an option behind them: the three of map information, the separator below
        // them and the one in front of the map's options.
        for (long row : {0L, 1L, 2L, 3L, RowOf("Game end") + 1})
            DoubleClickRow(row);
        PumpFor(100);
        EXPECT_EQ(none.Answered(), 0);
    }
    // Without this, a tag line sent while the battle was being opened could be taken for the
    // dialog's.
    m_lobby.ClearReceived();
    DialogAnswerer answer;
    // Set up before the double click, so that the answer is waiting when the dialog opens. The
    // option is at its default of No, so ticking the box is a real change.
    answer.Press(6000, [](wxDialog& shown) {
        EXPECT_EQ(shown.GetTitle(), "Change option");
        for (wxWindow* child : shown.GetChildren())
            if (auto* box = dynamic_cast<wxCheckBox*>(child))
                box->SetValue(true);
    });
    DoubleClickRow(RowOf("No commander wrecks"));
    ASSERT_TRUE(answer.WaitDone());
    const std::optional<std::string> sent = WaitForSent(m_lobby, "SETSCRIPTTAGS");
    ASSERT_TRUE(sent);
    // The whole line is compared: only the changed option is sent, not the full set.
    EXPECT_EQ(*sent, "SETSCRIPTTAGS game/modoptions/nocommanderwreck=1");
    // The server's echo comes to the host as to everyone.
    ASSERT_TRUE(PumpUntil([&] { return WeightOf("No commander wrecks") == wxFONTWEIGHT_BOLD; }));
    EXPECT_EQ(ValueOf("No commander wrecks"), "Yes");
    (void)battle;
    PumpFor(200);
    SaveScreenshot(&ui().mw(), "battleroom_options_host");
}

TEST_F(HostToolsTest, TheMapChoiceListsTheLibraryAndTheHostChangesTheMapAndDropsTheBoxes)
{
    Battle& battle = InBattle("alice");
    const wxArrayString maps = corvane().GetMapList();
    // The choice keeps the library's order, entry for entry, which is what lets an index from
    // GetMapIndex serve as the entry to pick further down.
    ASSERT_EQ(MapChoice().GetCount(), maps.GetCount());
    for (size_t i = 0; i < maps.GetCount(); ++i)
        EXPECT_EQ(MapChoice().GetString(static_cast<unsigned int>(i)), RefineMapname(maps[i])) << i;
    // Names written out in full, since the loop above takes its expected text from RefineMapname
    // and would not notice a change in that function.
    EXPECT_NE(MapChoice().FindString("north sea v2"), wxNOT_FOUND);
    EXPECT_NE(MapChoice().FindString("Old Fort"), wxNOT_FOUND);

    m_lobby.SendLine("ADDSTARTRECT 0 0 0 50 50");
    m_lobby.SendLine("ADDSTARTRECT 1 150 150 200 200");
    // Box 1 is sent last, so once it exists box 0 does too, and the host has two boxes to remove.
    ASSERT_TRUE(PumpUntil([&] { return battle.GetStartRect(1).exists; }));
    m_lobby.ClearReceived();
    const int fort = corvane().GetMapIndex(kOldFort);
    Pick(MapChoice(), fort);
    ASSERT_TRUE(m_lobby.WaitForLineCount(
        [](const FakeLobbyLine& line) { return line.text.rfind("REMOVESTARTRECT", 0) == 0; }, 2));
    // Kept in the order sent, which is part of the check: the new map goes out first, then the
    // removals of box 0 and box 1.
    std::vector<std::string> sent;
    for (const std::string& line : SentLines(m_lobby))
        if (line.rfind("UPDATEBATTLEINFO", 0) == 0 || line.rfind("REMOVESTARTRECT", 0) == 0)
            sent.push_back(line);
    const std::string hash = HashToSignedText(corvane().GetMap(wxString(kOldFort)).hash).utf8_string();
    EXPECT_EQ(sent, (std::vector<std::string>{"UPDATEBATTLEINFO 0 0 " + hash + " " + kOldFort, "REMOVESTARTRECT 0",
                                              "REMOVESTARTRECT 1"}));
}

TEST_F(HostToolsTest, AGuestsMapChoiceOnlySuggestsTheMapByItsFileName)
{
    Battle& battle = InBattle("carol");
    m_lobby.ClearReceived();
    Pick(MapChoice(), corvane().GetMapIndex(kOldFort));
    ASSERT_TRUE(WaitForSent(m_lobby, "SAYBATTLEEX"));
    // Every line sent is compared, so a guest's pick that also tried to change the battle would
    // fail here.
    EXPECT_EQ(SentLines(m_lobby), std::vector<std::string>{std::string("SAYBATTLEEX suggests ") + kOldFort});
    EXPECT_EQ(battle.GetHostMapName(), kNorthSea);
}

TEST_F(HostToolsTest, TheMapDialogChoosesForTheHostAndSuggestsForAGuest)
{
    // The dialog narrowed to the one map by its name, which is clicked and taken.
    const auto pick = [](wxDialog& shown) {
        auto& dialog = dynamic_cast<MapSelectDialog&>(shown);
        // The search is limited to this dialog, as a window of the same name elsewhere would
        // otherwise do.
        auto* filter = dynamic_cast<wxTextCtrl*>(shown.FindWindowByName("ID_FILTER_TEXT", &shown));
        ASSERT_NE(filter, nullptr);
        // SetValue sends the text event that starts the filtering, which ChangeValue would not.
        // The lower case text still has to find Old_Fort.smf.
        filter->SetValue("old_fort");
        MapGridCtrl& grid = dialog.Grid();
        // A map whose information comes after the filter shows until all has come, when
        // the dialog filters again (a queued event, which would also drop the selection).
        ASSERT_TRUE(PumpUntil([&] { return grid.GetInfoRequestsInFlight() == 0 && grid.GetQueueSize() == 0; }, 30000));
        // Runs the queued second filtering now, so that it cannot come between the click and the
        // check of the selection.
        wxTheApp->ProcessPendingEvents();
        ASSERT_EQ(grid.GetCells().size(), 1u);
        ASSERT_EQ(grid.GetCells().front()->map.name, kOldFort);
        // The middle of the first cell, moved by the scroll offset from the grid's content to
        // window coordinates.
        const wxPoint at = wxPoint(MapGridCtrl::kCellSpacing / 2, MapGridCtrl::kCellSpacing / 2) - grid.GetScrollOffset();
        for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent mouse(type);
            mouse.SetEventObject(&grid);
            mouse.m_x = at.x;
            mouse.m_y = at.y;
            mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
            grid.GetEventHandler()->ProcessEvent(mouse);
        }
        ASSERT_TRUE(PumpUntil([&] { return dialog.GetSelectedMap() != nullptr; }));
        EXPECT_EQ(dialog.GetSelectedMap()->name, kOldFort);
    };
    // The same choice in the same dialog for both roles, so the difference in what is sent comes
    // from the role alone.
    for (const char* founder : {"carol", "alice"}) {
        InBattle(founder);
        m_lobby.ClearReceived();
        DialogAnswerer answer(30000);
        answer.Press(wxID_OK, pick);
        Click(*OwnControl(Room(), BattleRoomTab::BROOM_MAP_BROWSE), wxEVT_BUTTON);
        ASSERT_TRUE(answer.WaitDone());
        if (std::string(founder) == "carol") {
            ASSERT_TRUE(WaitForSent(m_lobby, "SAYBATTLEEX"));
            EXPECT_EQ(SentLines(m_lobby), std::vector<std::string>{std::string("SAYBATTLEEX suggests ") + kOldFort});
        } else {
            const std::optional<std::string> info = WaitForSent(m_lobby, "UPDATEBATTLEINFO");
            ASSERT_TRUE(info);
            EXPECT_NE(info->find(kOldFort), std::string::npos);
        }
        ui().Disconnect();
        m_lobby.ClearReceived();
    }
}

// --- Presets.

// The keys of the settings file as it is on disk: "group/key" to value.
std::map<std::string, std::string> StoredKeys()
{
    // Recent changes may still be only in memory, so they are written out before the file is read.
    settings().SaveSettings();
    std::ifstream file((wxGetHomeDir() + "/.vossmere/vossmere.conf").utf8_string());
    EXPECT_TRUE(file.good());
    std::map<std::string, std::string> keys;
    std::string group;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.front() == '[') {
            // Takes the text between the brackets: "[Hosting]" gives "Hosting", and a line "a=b"
            // below it is kept as "Hosting/a" with the value "b".
            group = line.substr(1, line.size() - 2);
            continue;
        }
        // Split at the first equals sign, so a value may contain more of them.
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            keys[group + "/" + line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

// The same without the presets' own groups.
std::map<std::string, std::string> OtherKeys()
{
    std::map<std::string, std::string> keys = StoredKeys();
    // erase returns the next element, so the loop steps on only when nothing was removed. Keys
    // under "Hosting/ModDefaultPreset/" do not have this prefix and stay in.
    for (auto it = keys.begin(); it != keys.end();)
        it = it->first.rfind("Hosting/Preset/", 0) == 0 ? keys.erase(it) : std::next(it);
    return keys;
}

// The settings outlast a single test, so SetUp deletes the presets left there before a battle is
// entered, and the counts in the tests start from none.
class PresetTest : public HostToolsTest
{
protected:
    void SetUp() override
    {
        HostToolsTest::SetUp();
        for (const wxString& name : settings().GetPresetList())
            settings().DeletePreset(name);
    }

    // "Save" answered with the name, or cancelled after typing it.
    void Save(const wxString& name, bool ok = true)
    {
        DialogAnswerer answer;
        answer.Press(ok ? wxID_OK : wxID_CANCEL, [&](wxDialog& shown) {
            EXPECT_EQ(shown.GetTitle(), "Enter preset name");
            dynamic_cast<wxTextEntryDialog&>(shown).SetValue(name);
        });
        Click(*OwnControl(Room(), BattleRoomTab::BROOM_SAVEPRES), wxEVT_BUTTON);
        // Done without a wait: the dialog is expected to have been answered by the time the
        // button's handler returns.
        EXPECT_TRUE(answer.Done());
    }

    // A preset button's choice answered with the entry of that name, or cancelled.
    void Choose(int button, const wxString& caption, const wxString& name)
    {
        DialogAnswerer answer;
        answer.Press(name.empty() ? wxID_CANCEL : wxID_OK, [&](wxDialog& shown) {
            EXPECT_EQ(shown.GetTitle(), caption);
            auto& choice = dynamic_cast<wxSingleChoiceDialog&>(shown);
            // The dialog's entries are taken to be in the order of the stored list, so the index
            // there is also the entry to select. An empty name means cancel and selects nothing.
            const int entry = settings().GetPresetList().Index(name);
            if (!name.empty()) {
                ASSERT_NE(entry, wxNOT_FOUND) << name;
                choice.SetSelection(entry);
            }
        });
        Click(*OwnControl(Room(), button), wxEVT_BUTTON);
        EXPECT_TRUE(answer.Done());
    }

    std::vector<wxString> Listed()
    {
        std::vector<wxString> names;
        for (unsigned int i = 0; i < Presets().GetCount(); ++i)
            names.push_back(Presets().GetString(i));
        return names;
    }
};

TEST_F(PresetTest, AnEmptyNameIsRefusedWithItsBoxAndACancelledNameSavesNothing)
{
    InBattle("alice");
    Save("");
    CustomMessageBox* box = nullptr;
    // The box comes up only after the save has returned, so it is waited for and not expected at
    // once.
    ASSERT_TRUE(PumpUntil([&] { return (box = FindTopLevel<CustomMessageBox>()) != nullptr; }));
    EXPECT_TRUE(DialogText(*box).Contains("Cannot save an options set without a name."));
    EXPECT_EQ(box->GetTitle(), "error");
    // A valid name is typed before cancelling, which shows that the button decides and not the
    // text.
    Save("typed then cancelled", false);
    EXPECT_TRUE(settings().GetPresetList().IsEmpty());
    EXPECT_TRUE(Listed().empty());
}

TEST_F(PresetTest, NamesWithSlashesAndDotsAreKeptAndLoadedBackUnderTheirOwnNames)
{
    Battle& battle = InBattle("alice");
    const std::map<std::string, std::string> before = OtherKeys();
    // In a configuration path a slash separates groups and ".." means the parent group. Written
    // unchanged, these names would put keys outside the preset's own group, which the comparison
    // with the keys from before would reveal.
    for (const char* name : {"a/b", ".."}) {
        Save(name);
        ASSERT_EQ(battle.GetCurrentPreset(), name);
    }
    const wxArrayString stored = settings().GetPresetList();
    EXPECT_NE(stored.Index("a/b"), wxNOT_FOUND);
    EXPECT_NE(stored.Index(".."), wxNOT_FOUND);
    EXPECT_EQ(stored.GetCount(), 2u);
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_EQ(Presets().GetValue(), "..");
    EXPECT_EQ(OtherKeys(), before);

    // A changed option, then the preset loaded back by its name.
    battle.GetOptionsWrapper().SetValue("startmetal", "5000", ModOptions);
    EXPECT_TRUE(battle.LoadOptionsPreset("a/b"));
    // 1000 is the value at the time of saving; the 5000 set just above has to be overwritten by
    // the load.
    EXPECT_EQ(battle.GetOptionsWrapper().GetValue("startmetal", ModOptions), "1000");
    EXPECT_EQ(battle.GetCurrentPreset(), "a/b");

    Choose(BattleRoomTab::BROOM_DELETEPRES, "Set delete preset", "..");
    EXPECT_EQ(settings().GetPresetList(), wxArrayString(1, wxString("a/b")));
    Choose(BattleRoomTab::BROOM_DELETEPRES, "Set delete preset", "a/b");
    EXPECT_TRUE(settings().GetPresetList().IsEmpty());
    EXPECT_EQ(OtherKeys(), before);
}

TEST_F(PresetTest, ADeletedPresetLeavesTheChoiceWithoutSelectionAndCancelledChoicesChangeNothing)
{
    Battle& battle = InBattle("alice");
    Save("keep");
    Save("doomed");
    ASSERT_EQ(Presets().GetValue(), "doomed");
    // The whole file, presets included, so a cancelled choice that writes anything at all is
    // noticed.
    const std::map<std::string, std::string> stored = StoredKeys();
    Choose(BattleRoomTab::BROOM_DELETEPRES, "Set delete preset", "");
    Choose(BattleRoomTab::BROOM_SETDEFAULTPRES, "Set mod default preset", "");
    EXPECT_EQ(StoredKeys(), stored);
    EXPECT_EQ(Listed().size(), 2u);

    Choose(BattleRoomTab::BROOM_DELETEPRES, "Set delete preset", "doomed");
    EXPECT_EQ(Listed(), std::vector<wxString>{"keep"});
    // The deleted preset was the current one. The choice must not move on to "keep", which was
    // never loaded, and the battle's current name is emptied too.
    EXPECT_EQ(Presets().GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(battle.GetCurrentPreset().empty());
}

TEST_F(PresetTest, SetDefaultWritesTheGamesDefaultIntoTheFileAtOnce)
{
    Battle& battle = InBattle("alice");
    Save("evening");
    Choose(BattleRoomTab::BROOM_SETDEFAULTPRES, "Set mod default preset", "evening");
    // Read from the file, not from the store in memory.
    wxFileConfig file(wxEmptyString, wxEmptyString, wxGetHomeDir() + "/.vossmere/vossmere.conf", wxEmptyString,
                      wxCONFIG_USE_LOCAL_FILE);
    wxString stored;
    // The game's name is escaped as for writing, since a configuration path gives some characters
    // a meaning of their own.
    EXPECT_TRUE(file.Read("/Hosting/ModDefaultPreset/" + EscapeEntryName(battle.GetHostModName()), &stored));
    EXPECT_EQ(stored, "evening");
    EXPECT_EQ(settings().GetModDefaultPresetName("Veldt Wars 3.1"), "evening");
    // SetUp deletes presets but not the game's default, so it is cleared here, or later battles of
    // this game would find the name of a preset that is gone.
    settings().SetModDefaultPresetName("Veldt Wars 3.1", wxEmptyString);
}

TEST_F(PresetTest, ChoosingAPresetLoadsItAndSendsEveryOption)
{
    Battle& battle = InBattle("alice");
    battle.GetOptionsWrapper().SetValue("startmetal", "2500", ModOptions);
    Save("rich");
    // Moves the value away from the saved one, so that reading 2500 after the choice proves the
    // preset was loaded.
    battle.GetOptionsWrapper().SetValue("startmetal", "100", ModOptions);
    m_lobby.ClearReceived();
    Pick(Presets(), Presets().FindString("rich"));
    EXPECT_EQ(battle.GetOptionsWrapper().GetValue("startmetal", ModOptions), "2500");
    const std::optional<std::string> sent = WaitForSent(m_lobby, "SETSCRIPTTAGS");
    ASSERT_TRUE(sent);
    // Besides the changed metal, the line must hold options still at their defaults, such as
    // depth=40. Sending only the differences would leave the others in the battle with older
    // values.
    for (const char* tag : {"game/modoptions/startmetal=2500", "game/modoptions/gamemode=comends",
                            "game/mapoptions/depth=40", "game/startpostype="})
        EXPECT_NE(sent->find(tag), std::string::npos) << tag << " in " << *sent;
}

} // namespace
