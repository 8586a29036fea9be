// The game against bots in the real main window over the stand-in content library and
// engine: the battle on its own (without a tab), the "Game" page driven through its
// controls and dialogs, its start with the stand-in engine, and the tab that relays to
// its three pages.
#include "battleroom/addbotdialog.h"
#include "battleroom/battleoptionstab.h"
#include "battleroom/battleroommmoptionstab.h"
#include "battleroom/mainsingleplayertab.h"
#include "battleroom/singleplayerbattle.h"
#include "battleroom/singleplayertab.h"
#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/platform.h"
#include "core/checks.h"
#include "core/settings.h"
#include "core/vx_winconf.h"
#include "mapview/mapctrl.h"
#include "mapview/mapgridctrl.h"
#include "mapview/mapselectdialog.h"
#include "model/user.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/findnamed.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "support/tarnel/tarnelrecord.h"
#include "ui/custommessagebox.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uiutils.h"
#include "widgets/colorbutton.h"
#include "widgets/wxspinctrldbl.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Names as the content library gives them. The map choice shows its maps through RefineMapname, so
// a map has to be refined before it is looked up there; games are listed unchanged.
const wxString kVeldt = "Veldt Wars 3.1";
const wxString kIron = "Iron Tide 1.4";
const wxString kSteppe = "Korrigan Steppe";
const wxString kSpire = "Hollow Spire v1";

// A battle that notes the tags it reports before it passes them on.
class TagRecordingBattle : public SinglePlayerBattle
{
public:
    using SinglePlayerBattle::SinglePlayerBattle;
    // Notes the tag first, so the order of the list is the order of the reports, whatever the base
    // class does with them.
    void Update(const wxString& tag) override
    {
        tags.push_back(tag);
        SinglePlayerBattle::Update(tag);
    }
    std::vector<wxString> tags;
};

// The owner is the name the player has while no engine nick is set. Team, ally and colour stay at
// their defaults.
UserBattleStatus BotStatus(const wxString& ai)
{
    UserBattleStatus status;
    status.ai_library = ai;
    status.owner = "Player";
    return status;
}

// Keeps the battle's own order of users, so a comparison with a list checks the order as well as
// the names.
std::vector<wxString> Nicks(IBattle& battle)
{
    std::vector<wxString> nicks;
    for (int i = 0; i < battle.GetNumUsers(); ++i)
        nicks.push_back(battle.GetUser(i).GetNick());
    return nicks;
}

void Choose(wxChoice& choice, int index)
{
    // SetSelection sends no event, so the one a user's pick would cause is built by hand. The
    // handlers have run when the function returns.
    choice.SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
    event.SetEventObject(&choice);
    event.SetInt(index);
    choice.ProcessWindowEvent(event);
}

void Click(wxButton& button)
{
    // Goes straight to the handlers without asking whether the button is enabled; tests that care
    // check IsEnabled themselves. If the handler opens a modal dialog, the call returns after it
    // closes, so the answer must be queued before.
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.ProcessWindowEvent(event);
}

void Tick(wxCheckBox& box, bool value)
{
    // As with a choice, setting the value sends no event; without the one below the battle would
    // not learn of the tick.
    box.SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(value ? 1 : 0);
    box.ProcessWindowEvent(event);
}

// Everything the choice shows, including its closing "-- Select one --".
std::vector<wxString> Entries(wxChoice& choice)
{
    std::vector<wxString> entries;
    for (unsigned int i = 0; i < choice.GetCount(); ++i)
        entries.push_back(choice.GetString(i));
    return entries;
}

// The tests work on the one page and battle of the running main window. What a test leaves there
// the next one would find, hence the Reset on both sides of each test.
class SinglePlayerTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        // With an empty engine nick the player is called "Player", the name that the expected user
        // lists hold.
        corvane().SetEngineNick(wxString());
        Reset();
    }

    void TearDown() override
    {
        // Undone while the base fixture still stands, because Reset needs the main window's page.
        Reset();
        corvane().SetEngineNick(wxString());
        LobbyControllerTest::TearDown();
    }

    // No game, no map, no bots, the check boxes clear: the page as a new one.
    void Reset()
    {
        SinglePlayerTab& page = Page();
        // The last entry of both choices is "-- Select one --", so count minus one means nothing
        // chosen. The entry is there even without content, which keeps the index from going below
        // 0.
        page.SetMod(page.GetModChoice().GetCount() - 1);
        page.SetMap(page.GetMapChoice().GetCount() - 1);
        // Ticked through the event, so the battle's settings follow the cleared box. Restrictions
        // and option values are not set here by name; the tests that change them put them back
        // themselves.
        Tick(page.GetRandomCheck(), false);
        Tick(page.GetSpectateCheck(), false);
    }

    // Looked up anew on each call, so no test holds on to a page or battle from before.
    static MainSinglePlayerTab& Tab() { return ui().mw().GetSinglePlayerTab(); }
    static SinglePlayerTab& Page() { return Tab().GetSinglePlayerTab(); }
    static SinglePlayerBattle& Battle() { return Page().GetBattle(); }

    // The page on the screen: the single-player page of the main window, its "Game" page.
    static void ShowPage()
    {
        // Two notebooks lie above each other: the main window's page has to be chosen first, then
        // the "Game" page inside it. The wait lets the event loop bring the page onto the screen,
        // which screenshots and positions need.
        MainWindow& window = ui().mw();
        window.GetNotebook().SetSelection(window.GetNotebook().GetPageIndex(&Tab()));
        Tab().GetNotebook().SetSelection(0);
        ASSERT_TRUE(PumpUntil([] { return Page().IsShownOnScreen(); }));
    }

    static void ChooseMod(const wxString& name)
    {
        wxChoice& choice = Page().GetModChoice();
        // The search respects case. An ASSERT here leaves just this helper, so Choose is not
        // called with an index that was not found, while the calling test goes on with a recorded
        // failure.
        const int index = choice.FindString(name, true);
        ASSERT_NE(index, wxNOT_FOUND) << name;
        Choose(choice, index);
    }

    static void ChooseMap(const wxString& name)
    {
        wxChoice& choice = Page().GetMapChoice();
        // If two maps are shown alike this finds the first of them; the test of such twins
        // therefore chooses by index.
        const int index = choice.FindString(RefineMapname(name), true);
        ASSERT_NE(index, wxNOT_FOUND) << name;
        Choose(choice, index);
    }

    // "Add bot..." answered with the dialog's own add button, on its first AI.
    static void AddBot()
    {
        // The answer is queued before the click, since the click does not return while the modal
        // dialog is open.
        DialogAnswerer answer;
        answer.Press(AddBotDialog::ADD_BUTTON);
        Click(Page().GetAddBotButton());
        EXPECT_TRUE(answer.Done());
    }

    static User* FindUser(const wxString& nick)
    {
        // Asks whether the user exists before fetching him, so an unknown nick gives null.
        return Battle().UserExists(nick) ? &Battle().GetUser(nick) : nullptr;
    }
};

// --- The battle on its own.

TEST_F(SinglePlayerTest, ANewBattleHoldsThePlayerInHisLastColourAndChoosesPositionsInTheLobby)
{
    struct Case
    {
        const char* stored; // nullptr: never chosen
        wxColour colour;
    };
    // First no stored colour, which gives yellow, then #3366CC, which is 51, 102, 204.
    for (const Case& c : {Case{nullptr, wxColour("#FFFF00")}, Case{"#3366CC", wxColour(0x33, 0x66, 0xCC)}}) {
        // The entry is removed rather than emptied, so the settings look as they do before a first
        // choice.
        if (c.stored == nullptr)
            settings().Config().DeleteEntry("/Hosting/MyLastColour");
        else
            settings().SetMyLastColour(wxColour(c.stored));
        // Made anew in each round, after the colour is stored, so that it starts from that colour.
        // The null stands for the tab, which this battle does without.
        SinglePlayerBattle battle(ui(), nullptr);
        ASSERT_EQ(battle.GetNumUsers(), 1);
        User& me = battle.GetUser(0);
        // Both ways lead to the same object, so a change made through one is seen through the
        // other.
        EXPECT_EQ(&me, &battle.GetMe());
        EXPECT_EQ(me.GetNick(), "Player");
        EXPECT_EQ(me.GetBattleStatus().team, 0);
        EXPECT_EQ(me.GetBattleStatus().ally, 0);
        EXPECT_EQ(me.GetBattleStatus().colour, c.colour) << (c.stored ? c.stored : "default");
        EXPECT_EQ(battle.GetOptionsWrapper().GetValue("startpostype", EngineOptions), "3");
        // Even with another name entered as founder, the battle takes the player for its founder.
        battle.GetBattleOptions().founder = "someone else";
        EXPECT_TRUE(battle.IsFounderMe());
    }
}

TEST_F(SinglePlayerTest, ChoosingAGameRemovesEveryBotAlsoForTheSameGame)
{
    SinglePlayerBattle battle(ui(), nullptr);
    battle.SetHostMod(kVeldt, wxString());
    // The first round chooses the game that is already set, the second repeats it, the third
    // changes it. The bots have to go in all three.
    for (const wxString& game : {kVeldt, kVeldt, kIron}) {
        battle.OnBotAdded("Bot1", BotStatus("Halberd"));
        battle.OnBotAdded("Bot2", BotStatus("Quarry"));
        // The player and two bots. This makes sure there was something to remove in this round.
        ASSERT_EQ(battle.GetNumUsers(), 3);
        battle.SetHostMod(game, wxString());
        // The call that acts on the game set just before, and the point after which the bots are
        // checked to be gone.
        battle.SendHostInfo(0x800);
        EXPECT_EQ(Nicks(battle), std::vector<wxString>{"Player"}) << game;
        EXPECT_EQ(battle.GetNumBots(), 0u);
    }
}

TEST_F(SinglePlayerTest, AGamesDefaultPresetIsLoadedAndEveryOptionReportedThenTheMapName)
{
    // Stored before the battle exists: a preset with one changed value, then its name as the
    // game's default. The 2500 checked below can be told from the 1000 this option has without a
    // preset.
    settings().SetHostingPreset("quick", ModOptions, {{"startmetal", "2500"}});
    settings().SetModDefaultPresetName(kVeldt, "quick");
    TagRecordingBattle battle(ui(), nullptr);
    // The map goes first, so its options are already in their group when choosing the game reports
    // every option.
    battle.SetHostMap(kSteppe, wxString());
    battle.SendHostInfo(0x400);
    battle.SetHostMod(kVeldt, wxString());
    battle.SendHostInfo(0x800);
    // Taken back before the checks, because a failing ASSERT leaves the test at once and would
    // skip it.
    settings().SetModDefaultPresetName(kVeldt, wxString());

    OptionsWrapper& options = battle.GetOptionsWrapper();
    EXPECT_EQ(options.GetValue("startmetal", ModOptions), "2500");
    std::vector<wxString> every;
    // Rebuilds the expected tags from the options themselves: groups by rising number, keys in
    // sorted order within each, as in "0_startmetal".
    for (int group = ModOptions; group <= PrivateOptions; ++group) {
        std::vector<wxString> keys;
        for (const auto& [key, value] : options.GetValueMap(group))
            keys.push_back(key);
        // The expected order rests on the keys coming out sorted, so that is checked rather than
        // assumed.
        ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        for (const wxString& key : keys)
            every.push_back(wxString::Format("%d_%s", group, key));
    }
    // Game options and the map's, "startpostype" at least.
    ASSERT_GT(every.size(), 3u);
    std::vector<wxString> expected = every;
    expected.push_back("3_mapname");
    // Makes sure the subtraction below cannot reach before the start of the recorded tags.
    ASSERT_GE(battle.tags.size(), expected.size());
    // Compares just the tail. Tags recorded earlier, for the map for instance, are left out of it.
    EXPECT_EQ(std::vector<wxString>(battle.tags.end() - static_cast<long>(expected.size()), battle.tags.end()),
              expected);
}

TEST_F(SinglePlayerTest, AMapThatIsNotHereGivesAnEmptyMapRecordAndStillLoadsItsOptions)
{
    SinglePlayerBattle battle(ui(), nullptr);
    battle.SetHostMap(kSteppe, wxString());
    battle.SendHostInfo(0x400);
    // The good case first, so the empty record and empty group further down are seen to come from
    // the change of map.
    EXPECT_EQ(battle.LoadMap().name, kSteppe);
    EXPECT_FALSE(battle.GetOptionsWrapper().GetValueMap(MapOptions).empty());

    battle.SetHostMap("Nowhere Flats", wxString());
    LogCapture log;
    // Setting the name alone is not enough; this call makes the battle take up the new map and
    // load its options.
    battle.SendHostInfo(0x400);
    EXPECT_EQ(battle.LoadMap().name, "");
    EXPECT_EQ(battle.LoadMap().info.posCount, 0);
    // Loaded for the name: the library has none for it, so the group is empty.
    EXPECT_TRUE(battle.GetOptionsWrapper().GetValueMap(MapOptions).empty());
}

TEST_F(SinglePlayerTest, OtherBitsAndTheOneKeyFormChangeNothing)
{
    TagRecordingBattle battle(ui(), nullptr);
    // The game is set but not sent with its bit, so the bot added next stays and nothing has been
    // reported yet.
    battle.SetHostMod(kVeldt, wxString());
    battle.OnBotAdded("Bot1", BotStatus("Halberd"));
    // Flattens users, all option values and the loaded map's name into one list of strings, so a
    // single comparison finds a change in any of them.
    const auto state = [&] {
        std::vector<wxString> s = Nicks(battle);
        for (int group = ModOptions; group <= PrivateOptions; ++group)
            for (const auto& [key, value] : battle.GetOptionsWrapper().GetValueMap(group))
                s.push_back(wxString::Format("%d_%s=%s", group, key, value));
        s.push_back(battle.LoadMap().name);
        return s;
    };
    const std::vector<wxString> was = state();
    for (int bits : {0x1, 0x2, 0x4, 0x100, 0x1000, 0x4000})
        battle.SendHostInfo(bits);
    // The overload that takes one key instead of bits.
    battle.SendHostInfo(wxString("startmetal"));
    EXPECT_EQ(state(), was);
    // Covers the whole test, so setting the game and adding the bot made no report either.
    EXPECT_TRUE(battle.tags.empty());
}

// --- The game page.

void EmptyFolder(const wxString& folder)
{
    // Both folders are deleted with their contents and made again, so they exist but hold nothing.
    for (const char* kind : {"/maps", "/games"}) {
        ASSERT_TRUE(wxFileName::Rmdir(folder + kind, wxPATH_RMDIR_RECURSIVE));
        ASSERT_TRUE(wxFileName::Mkdir(folder + kind));
    }
}

TEST_F(SinglePlayerTest, WithoutContentBothChoicesHoldOnlySelectOneAndNoBotCanBeAdded)
{
    // The checks follow without a reload of their own, so the page has already taken up the
    // emptied content when this line is done. The normal content is not used again until the
    // object goes.
    ServedContent nothing(EmptyFolder);
    SinglePlayerTab& page = Page();
    EXPECT_EQ(Entries(page.GetMapChoice()), std::vector<wxString>{"-- Select one --"});
    EXPECT_EQ(Entries(page.GetModChoice()), std::vector<wxString>{"-- Select one --"});
    // With one entry, index 0 is both the first and the last, so "-- Select one --" is selected.
    EXPECT_EQ(page.GetMapChoice().GetSelection(), 0);
    EXPECT_EQ(page.GetModChoice().GetSelection(), 0);
    EXPECT_FALSE(page.GetAddBotButton().IsEnabled());
}

TEST_F(SinglePlayerTest, TheChoicesListTheContentInItsOrderWithSelectOneLast)
{
    SinglePlayerTab& page = Page();
    std::vector<wxString> maps;
    // Maps are compared in refined form, games by their plain names, just as the two choices show
    // them.
    for (const wxString& name : corvane().GetMapList())
        maps.push_back(RefineMapname(name));
    maps.push_back("-- Select one --");
    EXPECT_EQ(Entries(page.GetMapChoice()), maps);
    const wxArrayString mods = corvane().GetModList();
    std::vector<wxString> games(mods.begin(), mods.end());
    games.push_back("-- Select one --");
    EXPECT_EQ(Entries(page.GetModChoice()), games);
    EXPECT_FALSE(page.GetAddBotButton().IsEnabled());
    // The minimap shows the page's own battle and may be edited, since positions are set on it.
    EXPECT_EQ(page.GetMinimap().GetBattle(), &page.GetBattle());
    EXPECT_FALSE(page.GetMinimap().IsReadOnly());
    EXPECT_TRUE(page.GetMinimap().IsSinglePlayer());
    EXPECT_TRUE(page.GetMinimap().DrawsStartLayer());
}

TEST_F(SinglePlayerTest, AStartWithoutAGameOrAMapNamesWhatIsMissingFirst)
{
    SinglePlayerTab& page = Page();
    wxString text;
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [&](wxDialog& box) {
            // The text is copied out while the box is open; after the answer the box is gone.
            text = DialogText(box);
            EXPECT_EQ(box.GetTitle(), "Gamesetup error");
        });
        Click(page.GetStartButton());
        EXPECT_TRUE(answer.Done());
    }
    // Both are missing, and the game is the one asked for.
    EXPECT_TRUE(text.Contains("You have to select a mod first.")) << text;

    // A game alone: the map choice shows none, and bots may be added.
    ChooseMod(kVeldt);
    // No entry at all is selected, which is not the same as "-- Select one --" being selected. The
    // bot button is enabled here although no map has been chosen yet.
    EXPECT_EQ(page.GetMapChoice().GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(page.GetAddBotButton().IsEnabled());
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [&](wxDialog& box) { text = DialogText(box); });
        Click(page.GetStartButton());
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_TRUE(text.Contains("You have to select a map first.")) << text;
    EXPECT_FALSE(ui().IsTarnelRunning());
}

TEST_F(SinglePlayerTest, BotsAreNamedAfterTheirTeamAndGetTheFirstFreeColour)
{
    ShowPage();
    ChooseMod(kVeldt);
    ChooseMap(kSteppe);
    ASSERT_TRUE(Page().GetAddBotButton().IsEnabled());
    for (const wxString nick : {"Bot1", "Bot2"}) {
        // Asked before the bot is added, because the bot takes this colour and it is no longer
        // free afterwards.
        const wxColour free = Battle().GetFreeColour();
        AddBot();
        User* bot = FindUser(nick);
        ASSERT_NE(bot, nullptr) << nick;
        const UserBattleStatus& status = bot->GetBattleStatus();
        // The player has team 0, so the first bot gets team 1 and the name "Bot1", the second team
        // 2 and "Bot2".
        EXPECT_EQ(wxString::Format("Bot%d", status.team), nick);
        EXPECT_EQ(status.colour, free) << nick;
        EXPECT_EQ(status.owner, "Player");
        EXPECT_EQ(status.ai_library, "Halberd");
        EXPECT_EQ(status.ai_version, "0.6");
    }
    // The player was there first but comes last, which agrees with an order by name.
    EXPECT_EQ(Nicks(Battle()), (std::vector<wxString>{"Bot1", "Bot2", "Player"}));
    // The result is not checked: the wait just gives the map picture a chance to be in the
    // screenshot, and the short pump after it lets the window paint.
    PumpUntil([] { return Page().GetMinimap().HasMinimap(); }, 30000);
    PumpFor(100);
    SaveScreenshot(&ui().mw(), "singleplayertab-game");

    // Another game, or none, and the bots are gone.
    ChooseMod(kIron);
    EXPECT_EQ(Nicks(Battle()), std::vector<wxString>{"Player"});
    // A change of game removes the bots but leaves the map, in the battle as well as in the
    // choice.
    EXPECT_EQ(Battle().GetHostMapName(), kSteppe);
    EXPECT_EQ(Page().GetMapChoice().GetStringSelection(), RefineMapname(kSteppe));
    AddBot();
    // The last entry means no game; the bot added just before has to go for that too.
    Choose(Page().GetModChoice(), static_cast<int>(Page().GetModChoice().GetCount()) - 1);
    EXPECT_EQ(Battle().GetHostModName(), "");
    EXPECT_EQ(Nicks(Battle()), std::vector<wxString>{"Player"});
}

TEST_F(SinglePlayerTest, SelectOneAsMapClearsItAndNoBotCanBeAdded)
{
    ChooseMod(kVeldt);
    ChooseMap(kSpire);
    EXPECT_EQ(Battle().GetHostMapName(), kSpire);
    EXPECT_EQ(Battle().LoadMap().name, kSpire);
    EXPECT_TRUE(Page().GetAddBotButton().IsEnabled());
    // The index of "-- Select one --", which stands behind all maps.
    const int none = static_cast<int>(Page().GetMapChoice().GetCount()) - 1;
    Choose(Page().GetMapChoice(), none);
    EXPECT_EQ(Battle().GetHostMapName(), "");
    EXPECT_EQ(Page().GetMapChoice().GetSelection(), none);
    // Choosing no map by hand disables the button, even though the game is still chosen.
    EXPECT_FALSE(Page().GetAddBotButton().IsEnabled());
}

TEST_F(SinglePlayerTest, AReloadAfterTheChosenMapLeftClearsIt)
{
    ChooseMod(kVeldt);
    ChooseMap(kSpire);
    {
        // Serves the content without the folder of the chosen map. Inside the scope the page has
        // to cope with a name that is no longer in its list.
        ServedContent without([](const wxString& folder) {
            ASSERT_TRUE(wxFileName::Rmdir(folder + "/maps/hollow_spire_v1.sdd", wxPATH_RMDIR_RECURSIVE));
        });
        wxChoice& maps = Page().GetMapChoice();
        EXPECT_EQ(maps.FindString(RefineMapname(kSpire), true), wxNOT_FOUND);
        // The selection falls back to the last entry and the battle's map name is emptied with it,
        // so the two cannot disagree.
        EXPECT_EQ(maps.GetSelection(), static_cast<int>(maps.GetCount()) - 1);
        EXPECT_EQ(Battle().GetHostMapName(), "");
        EXPECT_FALSE(Page().GetAddBotButton().IsEnabled());
        // The game is still here and stays chosen.
        EXPECT_EQ(Page().GetModChoice().GetStringSelection(), kVeldt);
        EXPECT_EQ(Battle().GetHostModName(), kVeldt);
    }
}

void ClickGrid(MapGridCtrl& grid, wxPoint at)
{
    // The whole sequence of a click: move there, press, release. The button counts as down just in
    // the press, and the pump in between lets the grid react before the next event.
    for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetEventObject(&grid);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        grid.GetEventHandler()->ProcessEvent(event);
        PumpFor(20);
    }
}

TEST_F(SinglePlayerTest, TheMapPickedInTheSelectionDialogIsChosen)
{
    ChooseMod(kVeldt);
    wxString picked;
    {
        // Waits longer than usual, as the maps are loaded while the dialog is open.
        DialogAnswerer answer(30000);
        answer.Press(wxID_OK, [&](wxDialog& shown) {
            auto* dialog = dynamic_cast<MapSelectDialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            MapGridCtrl& grid = dialog->Grid();
            // Clicks once there are cells and no request for map data is pending, so the grid is
            // complete when a map is picked.
            ASSERT_TRUE(PumpUntil([&] { return !grid.GetCells().empty() && grid.GetInfoRequestsInFlight() == 0; },
                                  30000));
            // The point is meant on the whole grid; taking off the scroll offset turns it into a
            // point of the window. Scrolled down by 30, (49, 49) becomes (49, 19).
            ClickGrid(grid, wxPoint(49, 49) - grid.GetScrollOffset());
            ASSERT_NE(grid.GetSelectedMap(), nullptr);
            // The name is copied, since the dialog and its grid do not outlive the answer.
            picked = grid.GetSelectedMap()->name;
        });
        Click(Page().GetBrowseButton());
        EXPECT_TRUE(answer.Done());
    }
    ASSERT_FALSE(picked.empty());
    EXPECT_EQ(Battle().GetHostMapName(), picked);
    EXPECT_EQ(Page().GetMapChoice().GetStringSelection(), RefineMapname(picked));
    EXPECT_TRUE(Page().GetAddBotButton().IsEnabled());

    // Cancelled, nothing changes.
    {
        DialogAnswerer answer(30000);
        answer.Press(wxID_CANCEL);
        Click(Page().GetBrowseButton());
        EXPECT_TRUE(answer.Done());
    }
    // The browse dialog was opened over a chosen map, and leaving it by "Cancel" must not clear or
    // replace that map.
    EXPECT_EQ(Battle().GetHostMapName(), picked);
}

TEST_F(SinglePlayerTest, OfTwoMapsShownAlikeTheReloadSelectsTheFirst)
{
    ServedContent twins([](const wxString& folder) {
        const wxString twin = folder + "/maps/hollow_spire_twin.sdd";
        ASSERT_TRUE(wxFileName::Mkdir(twin));
        // The name differs from kSpire by an underscore in place of a space, which RefineMapname
        // shows alike.
        wxFFile info(twin + "/mapinfo.txt", "w");
        ASSERT_TRUE(info.Write(wxString("[map]\nname = Hollow_Spire v1\nsize = 8 8\n[start]\nposition = 500 500\n")));
    });
    wxChoice& maps = Page().GetMapChoice();
    const wxArrayString names = corvane().GetMapList();
    const int first = names.Index(kSpire) < names.Index("Hollow_Spire v1") ? names.Index(kSpire)
                                                                             : names.Index("Hollow_Spire v1");
    // The sum of both indices less the smaller one is the larger one: with 2 and 5, 7 - 2 gives 5.
    const int second = names.Index(kSpire) + names.Index("Hollow_Spire v1") - first;
    // A name that is not in the list has index -1 and would be the smaller, so this one check
    // covers both maps.
    ASSERT_NE(first, wxNOT_FOUND);
    ASSERT_NE(second, first);
    EXPECT_EQ(maps.GetString(first), maps.GetString(second));
    ChooseMod(kVeldt);
    // Chosen by index, because searching for the shown name would end at the first twin.
    Choose(maps, second);
    EXPECT_EQ(Battle().GetHostMapName(), names[second]);
    Tab().OnCorvaneReloaded();
    // The reload finds its entry by the shown name and so lands on the first twin, while the
    // battle keeps the exact name of the second.
    EXPECT_EQ(maps.GetSelection(), first);
    EXPECT_EQ(Battle().GetHostMapName(), names[second]);
}

TEST_F(SinglePlayerTest, TheWheelOverTheMinimapCyclesItsPictureAndElsewhereNot)
{
    ShowPage();
    ChooseMod(kVeldt);
    ChooseMap(kSpire);
    MapCtrl& minimap = Page().GetMinimap();
    // The first turn of the wheel leads to the metal map, so that picture has to be there before.
    ASSERT_TRUE(PumpUntil([&] { return minimap.HasMetalmap(); }, 30000));
    // One notch forward, as rotation and delta are equal. The position is in the coordinates of
    // the window that receives the event.
    const auto wheel = [](wxWindow& target, wxPoint at) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(&target);
        event.SetPosition(at);
        event.m_wheelRotation = 120;
        event.m_wheelDelta = 120;
        target.GetEventHandler()->ProcessEvent(event);
    };
    // A known starting point: the turns below lead from the minimap to the metal map and on to the
    // height map.
    minimap.SetCurrentInfoMap(MapCtrl::IM_Minimap);
    // On the page, over the minimap and below it.
    const wxRect r = minimap.GetRect();
    // GetRect is relative to the parent, so a point in it can be used as a position on the page.
    wheel(Page(), r.GetPosition() + wxPoint(10, 10));
    EXPECT_EQ(minimap.GetCurrentInfoMap(), MapCtrl::IM_Metalmap);
    // Twenty pixels below the lower edge the wheel is not meant for the minimap, and the picture
    // stays.
    wheel(Page(), wxPoint(r.x + 10, r.GetBottom() + 20));
    EXPECT_EQ(minimap.GetCurrentInfoMap(), MapCtrl::IM_Metalmap);
    // As the toolkit delivers it: to the minimap under the pointer.
    wheel(minimap, wxPoint(5, 5));
    EXPECT_EQ(minimap.GetCurrentInfoMap(), MapCtrl::IM_Heightmap);
    // The control is shared with the other tests, so the first picture is put back.
    minimap.SetCurrentInfoMap(MapCtrl::IM_Minimap);
}

TEST_F(SinglePlayerTest, OnlyYesAtTheNoBotQuestionStartsTheGame)
{
    ChooseMod(kVeldt);
    ChooseMap(kSpire);
    // Removes the record of an earlier run; from here on the file can exist only if the engine was
    // started again.
    wxRemoveFile(EngineRecordPath());
    wxString question;
    {
        DialogAnswerer answer;
        answer.Press(wxID_NO, [&](wxDialog& box) {
            question = DialogText(box);
            EXPECT_EQ(box.GetTitle(), "No Bot added");
        });
        Click(Page().GetStartButton());
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_TRUE(question.Contains("Continue without adding a bot first?.")) << question;
    {
        DialogAnswerer answer;
        // Closing the box without a button counts like "No".
        answer.CloseWindow();
        Click(Page().GetStartButton());
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_FALSE(ui().IsTarnelRunning());
    // Time for a wrongly started engine to write its record; without it the next check could pass
    // too early.
    PumpFor(200);
    EXPECT_FALSE(wxFileName::FileExists(EngineRecordPath()));
    EXPECT_EQ(Battle().GetHostMapName(), kSpire);
    EXPECT_EQ(Battle().GetHostModName(), kVeldt);
    EXPECT_EQ(Battle().GetNumUsers(), 1);

    {
        DialogAnswerer answer;
        answer.Press(wxID_YES);
        Click(Page().GetStartButton());
        EXPECT_TRUE(answer.Done());
    }
    TarnelRecord record;
    // The engine is a process of its own and writes its record when it gets to it, so the test has
    // to wait for the file.
    EXPECT_TRUE(PumpUntil([&] { return ReadTarnelRecord(EngineRecordPath(), record); }, 15000));
}

// --- The start with the stand-in engine.

std::string Script()
{
    // Waits for the engine's record and gives the script it was started with, or an empty string
    // if none came in time. The old record must be removed before the start, or this would return
    // the previous script.
    TarnelRecord record;
    if (!PumpUntil([&] { return ReadTarnelRecord(EngineRecordPath(), record); }, 15000))
        return std::string();
    return record.bytes;
}

bool Holds(const std::string& script, const std::string& line)
{
    // The searched lines end with their semicolon, which closes the value: "Limit0=2;" does not
    // match "Limit0=20;".
    return script.find(line) != std::string::npos;
}

TEST_F(SinglePlayerTest, StartRunsTheEngineWithTheGameSetUpHere)
{
    ShowPage();
    // Set before the start, so that the name reaches the script; the battle's own player carries
    // it too afterwards.
    corvane().SetEngineNick("Commander");
    ChooseMod(kVeldt);
    ChooseMap(kSteppe);
    AddBot();
    {
        // The second bot runs the other AI.
        DialogAnswerer answer;
        answer.Press(AddBotDialog::ADD_BUTTON, [](wxDialog& dialog) {
            // Picks the second AI through the event, so the dialog knows of the change before its
            // add button is pressed.
            auto* choice = static_cast<wxChoice*>(dialog.FindWindow(AddBotDialog::AI_CHOICE));
            Choose(*choice, 1);
        });
        Click(Page().GetAddBotButton());
        EXPECT_TRUE(answer.Done());
    }
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& chooser) {
            // The toolkit's chooser is GTK's colour selection dialog.
            const GdkRGBA rgba{0x33 / 255.0, 0x66 / 255.0, 0xCC / 255.0, 1.0};
            // GTK marks these calls as deprecated; the two macros keep the compiler quiet about
            // them.
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            GtkWidget* selection =
                gtk_color_selection_dialog_get_color_selection(GTK_COLOR_SELECTION_DIALOG(chooser.m_widget));
            gtk_color_selection_set_current_rgba(GTK_COLOR_SELECTION(selection), &rgba);
            G_GNUC_END_IGNORE_DEPRECATIONS
        });
        Click(Page().GetColourButton());
        EXPECT_TRUE(answer.Done());
    }
    // One pick has to arrive in three places: the battle, the stored last colour and the button
    // itself.
    EXPECT_EQ(Battle().GetMe().GetBattleStatus().colour, wxColour(0x33, 0x66, 0xCC));
    EXPECT_EQ(settings().GetMyLastColour(), wxColour(0x33, 0x66, 0xCC));
    EXPECT_EQ(Page().GetColourButton().GetColor(), wxColour(0x33, 0x66, 0xCC));
    Tick(Page().GetRandomCheck(), true);
    // Ticking random positions turns the "3" that a new battle starts with into "1".
    EXPECT_EQ(Battle().GetOptionsWrapper().GetValue("startpostype", EngineOptions), "1");

    wxRemoveFile(EngineRecordPath());
    // Set before the click, because a process gets its environment when it is started. The engine
    // then stays long enough for the second start below to meet it running.
    setenv("TARNEL_STANDIN_WAIT_MS", "3000", 1);
    Click(Page().GetStartButton());
    ASSERT_TRUE(ui().IsTarnelRunning());
    const std::string script = Script();
    EXPECT_TRUE(Holds(script, "Mapname=Korrigan Steppe;")) << script;
    EXPECT_TRUE(Holds(script, "GameType=Veldt Wars 3.1;"));
    EXPECT_TRUE(Holds(script, "MyPlayerName=Commander;"));
    EXPECT_TRUE(Holds(script, "Name=Commander;"));
    EXPECT_TRUE(Holds(script, "ShortName=Halberd;"));
    EXPECT_TRUE(Holds(script, "Version=0.6;"));
    EXPECT_TRUE(Holds(script, "ShortName=Quarry;"));
    EXPECT_TRUE(Holds(script, "Version=1.2;"));
    // The picked colour as fractions of 255: 51, 102 and 204 give 0.2, 0.4 and 0.8.
    EXPECT_TRUE(Holds(script, "RGBColor=0.2 0.4 0.8;"));
    EXPECT_TRUE(Holds(script, "startpostype=1;")) << script;
    EXPECT_EQ(Battle().GetMe().GetNick(), "Commander");

    // Another start while it runs: the non-modal box, no validation box.
    {
        // Nothing is queued, so the count of 0 shows that no modal dialog came up to be answered.
        DialogAnswerer none(2000);
        Click(Page().GetStartButton());
        EXPECT_EQ(none.Answered(), 0);
    }
    CustomMessageBox* box = FindTopLevel<CustomMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTitle(), "Tarnel error");
    EXPECT_TRUE(DialogText(*box).Contains("another is already running"));
    EXPECT_FALSE(box->IsModal());
    // Removed and waited for, so a later search for such a box does not find this one.
    DestroyAndWait(box);
}

TEST_F(SinglePlayerTest, AStartThatCannotWriteItsScriptSaysSo)
{
    ChooseMod(kVeldt);
    ChooseMap(kSpire);
    AddBot();
    // Even root cannot write a file where a folder is.
    const wxString script = settings().GetTarnelDataDir() + "/script.txt";
    // An earlier start may have left the script as a file, and then the folder could not be made.
    wxRemoveFile(script);
    ASSERT_TRUE(wxFileName::Mkdir(script, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxRemoveFile(EngineRecordPath());
    {
        // Holds the log messages of the failing start while the click runs.
        LogCapture log;
        Click(Page().GetStartButton());
    }
    // Straight after the click and before any ASSERT, so the folder cannot stay behind and block
    // the starts of later tests.
    EXPECT_TRUE(wxFileName::Rmdir(script));
    EXPECT_FALSE(ui().IsTarnelRunning());
    CustomMessageBox* box = nullptr;
    // The box may appear after the click has returned, so it is looked for until it is there; the
    // condition also stores the pointer.
    ASSERT_TRUE(PumpUntil([&] { return (box = FindTopLevel<CustomMessageBox>()) != nullptr; }));
    EXPECT_EQ(box->GetTitle(), "Tarnel error");
    EXPECT_TRUE(DialogText(*box).Contains("could not be started"));
    DestroyAndWait(box);
    PumpFor(200);
    EXPECT_FALSE(wxFileName::FileExists(EngineRecordPath()));
}

bool Lists(wxListBox& list, const wxString& part)
{
    // True if some entry contains the text. Entries carry the unit's key in parentheses and, when
    // restricted, its limit in brackets.
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        if (list.GetString(i).Contains(part))
            return true;
    return false;
}

// An option changed on "Options" and a unit restricted on "Unit Restrictions", each
// through its page's own control, reach the script the engine is started with.
TEST_F(SinglePlayerTest, TheStartCarriesAnOptionAndARestrictionSetOnTheirPages)
{
    ShowPage();
    ChooseMod(kVeldt);
    ChooseMap(kSteppe);
    AddBot();
    // The starting state is pinned, so the "1" and the restriction found later must come from the
    // two pages used here.
    ASSERT_EQ(Battle().GetOptionsWrapper().GetValue("nocommanderwreck", ModOptions), "0");
    ASSERT_TRUE(Battle().GetRestrictions().empty());

    wxAuiNotebook& notebook = Tab().GetNotebook();
    notebook.SetSelection(1);
    ASSERT_TRUE(PumpUntil([] { return Tab().GetMMOptionsTab().IsShownOnScreen(); }));
    // The controls are named like the tags: the group's number, an underscore, the key.
    auto* wreck = FindNamed<wxCheckBox>(Tab().GetMMOptionsTab(), "0_nocommanderwreck");
    ASSERT_NE(wreck, nullptr);
    Tick(*wreck, true);
    EXPECT_EQ(Battle().GetOptionsWrapper().GetValue("nocommanderwreck", ModOptions), "1");
    PumpFor(100);
    SaveScreenshot(&ui().mw(), "singleplayertab-options-game");

    notebook.SetSelection(2);
    BattleOptionsTab& restrictions = Tab().GetOptionsTab();
    ASSERT_TRUE(PumpUntil([&] { return restrictions.IsShownOnScreen(); }));
    wxListBox& allowed = restrictions.GetAllowedList();
    // Clears what may be selected already, so the button restricts this unit and no other.
    allowed.DeselectAll();
    int brute = wxNOT_FOUND;
    // The shown name stands before the key, so the entry is found by its ending.
    for (unsigned int i = 0; i < allowed.GetCount(); ++i)
        if (allowed.GetString(i).EndsWith("(ash_brute)"))
            brute = static_cast<int>(i);
    ASSERT_NE(brute, wxNOT_FOUND);
    allowed.SetSelection(brute);
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& dialog) {
            // The dialog asks for the limit; its number field is found by type among the direct
            // children.
            for (wxWindow* child : dialog.GetChildren())
                if (auto* count = dynamic_cast<wxSpinCtrl*>(child))
                    count->SetValue(2);
        });
        auto* restrict = wxDynamicCast(restrictions.FindWindow(BattleOptionsTab::BOPTS_RESTRICT), wxButton);
        ASSERT_NE(restrict, nullptr);
        Click(*restrict);
        EXPECT_TRUE(answer.Done());
    }
    // The restriction is kept in the battle as key and limit, and the unit moves from the allowed
    // list to the restricted one.
    EXPECT_EQ(Battle().GetRestrictions(), (std::map<wxString, int>{{"ash_brute", 2}}));
    EXPECT_TRUE(Lists(restrictions.GetRestrictedList(), "(ash_brute) [2]"));
    EXPECT_FALSE(Lists(allowed, "(ash_brute)"));

    notebook.SetSelection(0);
    wxRemoveFile(EngineRecordPath());
    setenv("TARNEL_STANDIN_WAIT_MS", "3000", 1);
    Click(Page().GetStartButton());
    ASSERT_TRUE(ui().IsTarnelRunning());
    const std::string script = Script();
    EXPECT_TRUE(Holds(script, "nocommanderwreck=1;")) << script;
    EXPECT_TRUE(Holds(script, "NumRestrictions=1;")) << script;
    // Restrictions are numbered from 0 in the script, and a unit and its limit share the number.
    EXPECT_TRUE(Holds(script, "Unit0=ash_brute;")) << script;
    EXPECT_TRUE(Holds(script, "Limit0=2;")) << script;

    // The battle lives on after the test and Reset does not name these two settings, so they are
    // put back here.
    Battle().UnrestrictAllUnits();
    Battle().GetOptionsWrapper().SetValue("nocommanderwreck", "0", ModOptions);
}

// --- The tab.

TEST_F(SinglePlayerTest, TheTabHoldsGameOptionsAndRestrictionsWithGameSelected)
{
    MainSinglePlayerTab& tab = Tab();
    wxAuiNotebook& notebook = tab.GetNotebook();
    ASSERT_EQ(notebook.GetPageCount(), 3u);
    EXPECT_EQ(notebook.GetPageText(0), "Game");
    EXPECT_EQ(notebook.GetPageText(1), "Options");
    EXPECT_EQ(notebook.GetPageText(2), "Unit Restrictions");
    EXPECT_EQ(notebook.GetPage(0), &tab.GetSinglePlayerTab());
    EXPECT_EQ(notebook.GetPage(1), &tab.GetMMOptionsTab());
    EXPECT_EQ(notebook.GetPage(2), &tab.GetOptionsTab());
    EXPECT_EQ(notebook.GetSelection(), 0);
    EXPECT_EQ(notebook.GetWindowStyleFlag() & 0xFFF, 0x171);
    // The first page has no icon; the other two have one of 12 by 12 pixels.
    EXPECT_FALSE(notebook.GetPageBitmap(0).IsOk());
    for (size_t page : {1u, 2u}) {
        const wxBitmap icon = notebook.GetPageBitmap(page);
        ASSERT_TRUE(icon.IsOk());
        EXPECT_EQ(icon.GetSize(), wxSize(12, 12));
    }
    // The options page works on the same battle as the game page, so what is set there counts for
    // the start.
    EXPECT_EQ(&tab.GetMMOptionsTab().GetBattle(), &tab.GetSinglePlayerTab().GetBattle());

    ShowPage();
    const char* const names[] = {"singleplayertab-game-empty", "singleplayertab-options", "singleplayertab-restrictions"};
    // Visits each page for a picture, with a short pump so it is painted, and returns to the first
    // page.
    for (size_t page = 0; page < 3; ++page) {
        notebook.SetSelection(page);
        PumpFor(100);
        SaveScreenshot(&ui().mw(), names[page]);
    }
    notebook.SetSelection(0);
}

TEST_F(SinglePlayerTest, ATagReachesTheGamePageAndTheRestrictionsPageButNotTheOptionsPage)
{
    ChooseMod(kVeldt);
    ChooseMap(kSpire);
    wxChoice& maps = Page().GetMapChoice();
    const int chosen = maps.GetSelection();
    // Moves the shown entry without an event, so the battle knows nothing of it. The tag then has
    // to bring back the entry of the battle's map.
    maps.SetSelection(0 == chosen ? 1 : 0);
    Tab().UpdateTag("3_mapname");
    EXPECT_EQ(maps.GetSelection(), chosen);

    // The restrictions page reloads on its key.
    wxListBox& restricted = Tab().GetOptionsTab().GetRestrictedList();
    // Changes the battle alone; the list shows it once the tag has been passed on.
    Battle().RestrictUnit("mer_rover", 2);
    EXPECT_FALSE(Lists(restricted, "(mer_rover) [2]"));
    Tab().UpdateTag("3_restrictions");
    EXPECT_TRUE(Lists(restricted, "(mer_rover) [2]"));
    Battle().UnrestrictAllUnits();
    // Clearing the battle does not change the page by itself, so its list is read again for the
    // tests that follow.
    Tab().ReloadRestrictions();

    // The options page is not told: its control keeps what it showed.
    auto* metal = FindNamed<wxSpinCtrlDbl>(Tab().GetMMOptionsTab(), "0_startmetal");
    ASSERT_NE(metal, nullptr);
    // Whatever the control shows now is the reference, since the option is changed behind its
    // back.
    const double shown = metal->GetValue();
    Battle().GetOptionsWrapper().SetValue("startmetal", "2500", ModOptions);
    Tab().UpdateTag("0_startmetal");
    EXPECT_EQ(metal->GetValue(), shown);
    // Through the battle's own report the same.
    Battle().Update("0_startmetal");
    EXPECT_EQ(metal->GetValue(), shown);
}

TEST_F(SinglePlayerTest, TheBattlesBitsReachTheirPages)
{
    MainSinglePlayerTab& tab = Tab();
    ChooseMod(kVeldt);
    // 0x200: the restrictions page lists the battle's restrictions again.
    Battle().RestrictUnit("ash_brute", 1);
    Battle().SendHostInfo(0x200);
    EXPECT_TRUE(Lists(tab.GetOptionsTab().GetRestrictedList(), "(ash_brute) [1]"));
    Battle().UnrestrictAllUnits();
    Battle().SendHostInfo(0x200);
    EXPECT_FALSE(Lists(tab.GetOptionsTab().GetRestrictedList(), "(ash_brute)"));

    // 0x400 builds the map's option controls again, 0x800 the game's: the switch of that
    // group shows its option's name again; the other group's keeps what it shows.
    ChooseMap(kSteppe);
    // Marks one switch of each group with a false label and sends the bits. A control built anew
    // shows its real name again; one left alone still says "marked".
    const auto rebuilt = [&](int bits, const wxString& mine, const wxString& other) {
        auto* control = FindNamed<wxCheckBox>(tab.GetMMOptionsTab(), mine);
        auto* kept = FindNamed<wxCheckBox>(tab.GetMMOptionsTab(), other);
        if (control == nullptr || kept == nullptr)
            return false;
        const wxString name = control->GetLabel();
        const wxString kept_name = kept->GetLabel();
        control->SetLabel("marked");
        kept->SetLabel("marked");
        Battle().SendHostInfo(bits);
        // Looked up again, because a rebuild destroys the old controls and the pointers from
        // before would dangle.
        control = FindNamed<wxCheckBox>(tab.GetMMOptionsTab(), mine);
        kept = FindNamed<wxCheckBox>(tab.GetMMOptionsTab(), other);
        if (control == nullptr || kept == nullptr)
            return false;
        EXPECT_EQ(control->GetLabel(), name) << mine;
        EXPECT_EQ(kept->GetLabel(), "marked") << other;
        const bool shown = control->GetLabel() == name && kept->GetLabel() == "marked";
        // The untouched control would go on showing the mark, so its label is put back by hand.
        kept->SetLabel(kept_name);
        return shown;
    };
    // Group 1 belongs to the map and group 0 to the game; the second call swaps the roles and
    // checks the other direction.
    EXPECT_TRUE(rebuilt(0x400, "1_wrecks", "0_fixedallies"));
    EXPECT_TRUE(rebuilt(0x800, "0_fixedallies", "1_wrecks"));
}

TEST_F(SinglePlayerTest, AContentReloadReadsTheListsThenTheMinimap)
{
    LogCapture log;
    Tab().OnCorvaneReloaded();
    std::vector<wxString> seen;
    // Other messages may be logged in between, so the order is checked among the "Reloading" lines
    // alone.
    for (const LogLine& line : log.Lines())
        if (line.text.StartsWith("Reloading "))
            seen.push_back(line.text);
    EXPECT_EQ(seen, (std::vector<wxString>{"Reloading map list", "Reloading mod list", "Reloading minimap"}));
    EXPECT_TRUE(log.Has("OnCorvaneReloaded (  )"));
}

TEST_F(SinglePlayerTest, APresetListReloadChangesOnlyTheOptionsPagesPresetChoice)
{
    ChooseMod(kVeldt);
    ChooseMap(kSpire);
    const std::vector<wxString> maps = Entries(Page().GetMapChoice());
    const int map = Page().GetMapChoice().GetSelection();
    const int game = Page().GetModChoice().GetSelection();
    wxComboBox& presets = Tab().GetMMOptionsTab().GetPresetChoice();
    const wxString name = "sp-reload-check";
    settings().SetHostingPreset(name, ModOptions, {{"startmetal", "1500"}});
    // Storing a preset does not touch the page; the name appears with the reload.
    EXPECT_EQ(presets.FindString(name, true), wxNOT_FOUND);
    ui().ReloadPresetList();
    EXPECT_NE(presets.FindString(name, true), wxNOT_FOUND);
    EXPECT_EQ(Entries(Page().GetMapChoice()), maps);
    EXPECT_EQ(Page().GetMapChoice().GetSelection(), map);
    EXPECT_EQ(Page().GetModChoice().GetSelection(), game);
    // The new preset would set 1500, so the 1000 shows that listing it did not load it.
    EXPECT_EQ(Battle().GetOptionsWrapper().GetValue("startmetal", ModOptions), "1000");
    // Deleted and reloaded, so neither the settings nor the choice keep the test's preset.
    settings().DeletePreset(name);
    ui().ReloadPresetList();
}

TEST_F(SinglePlayerTest, EveryRelaySwallowsAMissingPage)
{
    // A tab in a frame of its own, since the main window's tab would lack its pages in every later
    // test.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "single player");
    auto* tab = new MainSinglePlayerTab(frame, ui());
    wxAuiNotebook& notebook = tab->GetNotebook();
    // From the back, so the indices of the remaining pages do not shift.
    notebook.DeletePage(2);
    notebook.DeletePage(1);
    // The getters throw when their page is gone; the relays below call for the same pages but must
    // not let that out.
    EXPECT_THROW(tab->GetOptionsTab(), assert_exception);
    EXPECT_THROW(tab->GetMMOptionsTab(), assert_exception);
    // Every call that passes something on to a page, and at the end the battle's own report with
    // several bits at once.
    const auto relays = [&] {
        tab->UpdateTag("3_mapname");
        tab->UpdateMinimap();
        tab->ReloadRestrictions();
        tab->ReloadMapOptions();
        tab->ReloadModOptions();
        tab->ReloadPresetList();
        tab->OnCorvaneReloaded();
        tab->GetSinglePlayerTab().GetBattle().SendHostInfo(0x2000 | 0x800 | 0x400 | 0x200 | 0x20);
    };
    {
        LogCapture log;
        EXPECT_NO_THROW(relays());
        // The failure is caught but still leaves its condition in the log, one for each missing
        // page.
        EXPECT_TRUE(log.HasContaining("m_opts_tab == 0"));
        EXPECT_TRUE(log.HasContaining("m_mm_opts_tab == 0"));
    }
    notebook.DeletePage(0);
    EXPECT_THROW(tab->GetSinglePlayerTab(), assert_exception);
    {
        LogCapture log;
        // The battle is reached through the game page, which is gone now, so the whole set of
        // relays cannot be run again; these four remain.
        tab->UpdateTag("3_mapname");
        tab->UpdateMinimap();
        tab->ReloadPresetList();
        tab->OnCorvaneReloaded();
        EXPECT_TRUE(log.HasContaining("m_sp_tab == 0"));
        // The one guard of the reload: nothing after the first failure.
        EXPECT_FALSE(log.Has("Reloading mod list"));
    }
    // The frame is the tab's parent, so destroying it takes the tab along.
    DestroyAndWait(frame);
}

} // namespace
