// The unit restrictions page: the allowed and restricted lists from the game's units and
// the battle's restrictions, the unit names in their entries, which changes reload them,
// and the host's buttons, alone in a frame and online through a lobby of the test's own.
#include "battleroom/battleoptionstab.h"

#include "battlelist/mainjoinbattletab.h"
#include "battleroom/singleplayerbattle.h"
#include "model/battle.h"
#include "optionpagestest.h"
#include "battleroom/battleroommmoptionstab.h"
#include "support/dialoganswerer.h"
#include "support/fakelobby/battlesettings.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A set, because the order of a list box is left to the toolkit. Equal entries fall together in
// it, so the sizes checked below count different units.
std::set<wxString> Entries(const wxListBox& list)
{
    std::set<wxString> entries;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        entries.insert(list.GetString(i));
    return entries;
}

// Replaces the selection with exactly these entries. The lists allow several at once, so each
// SetSelection adds to the ones before it.
void Select(wxListBox& list, const std::vector<wxString>& entries)
{
    list.DeselectAll();
    for (const wxString& entry : entries) {
        // The second argument makes the search case-sensitive, as unit names that differ only in
        // case are different units.
        const int index = list.FindString(entry, true);
        ASSERT_NE(index, wxNOT_FOUND) << entry;
        list.SetSelection(index);
    }
}

// Answers the count question with the number.
DialogAnswerer::Inspector Count(int count)
{
    // The count is captured by value, since the lambda runs later, when the question is shown and
    // this function has long returned.
    return [count](wxDialog& dialog) {
        for (wxWindow* child : dialog.GetChildren())
            if (auto* spin = dynamic_cast<wxSpinCtrl*>(child)) {
                // The limits are checked before the value is set, because a spin control would
                // clamp a number outside them.
                EXPECT_EQ(spin->GetMax(), 500000);
                EXPECT_EQ(spin->GetMin(), 0);
                spin->SetValue(count);
            }
    };
}

// The entry of the unit; the underscore keeps it apart from kField, which the shared header
// declares.
const wxString kField_ = "Field Gun (fgun)";
const wxString kBuggy = "Rocket Buggy (rbuggy)";
// Brackets in the unit's full name make this the entry that tells whether the last pair is used to
// find the name.
const wxString kTank = "Tank (heavy) (htank)";

// The page alone in a frame over a single player battle. A test sets up the battle first and calls
// Page() when the lists should be read from it for the first time.
class RestrictionsTest : public OptionPagesTest
{
protected:
    void SetUp() override
    {
        OptionPagesTest::SetUp();
        battle = std::make_unique<SinglePlayerBattle>(ui(), nullptr);
        battle->SetHostMod(kBench, wxString());
    }

    // The base destroys the frame and the page in it, and the page was given a reference to the
    // battle, so the battle has to go last.
    void TearDown() override
    {
        OptionPagesTest::TearDown();
        battle.reset();
    }

    // Builds the page on the first call and gives the same one afterwards, so restrictions made
    // before that call are in the first load and later ones need a reload.
    BattleOptionsTab& Page()
    {
        if (page == nullptr) {
            page = new BattleOptionsTab(&Frame(), ui(), *battle);
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(page, 1, wxEXPAND);
            Frame().SetSizer(sizer);
            Frame().Layout();
            // Gives the new layout time to be processed before a test looks at the page or takes a
            // picture of it.
            PumpFor(20);
        }
        return *page;
    }

    std::unique_ptr<SinglePlayerBattle> battle;
    // Owned by the frame as its parent window, so it is never deleted here.
    BattleOptionsTab* page = nullptr;
};

}  // namespace

// In "Rocket Buggy (rbuggy) [2]" the count lies behind the last closing bracket and drops out; in
// "Tank (heavy) (htank)" the search back from that bracket stops at htank. Without a complete pair
// the name is empty.
TEST(UnitNames, AfterTheLastOpeningBracketBeforeTheLastClosingOne)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Light Tank (ltank)", "ltank"},        {"Tank (heavy) (htank)", "htank"},
        {"Rocket Buggy (rbuggy) [2]", "rbuggy"}, {"Rocket Buggy (rbuggy) [0]", "rbuggy"},
        {"no brackets", ""},                    {"open only (x", ""},
        {"(bare)", "bare"},                     {"", ""},
    };
    for (const auto& [entry, name] : cases)
        EXPECT_EQ(BattleOptionsTab::UnitNameOf(entry), name) << entry;
}

// Checks the helpers the online tests lean on. An echo loses the leading "#12" message id and the
// blank at the end, and a line that is no battle setting gives no echo at all.
TEST(BattleSettingsEcho, TheHostsLinesGoToEveryMemberAsTheyCame)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ENABLEALLUNITS", {"ENABLEALLUNITS"}},
        {"DISABLEUNITS fgun rbuggy ", {"DISABLEUNITS fgun rbuggy"}},
        {"SETSCRIPTTAGS game/restrict/fgun=3\t", {"SETSCRIPTTAGS game/restrict/fgun=3"}},
        {"#12 SETSCRIPTTAGS game/modoptions/mode=hard", {"SETSCRIPTTAGS game/modoptions/mode=hard"}},
        {"SAYBATTLE hello", {}},
        {"", {}},
    };
    for (const auto& [line, echo] : cases)
        EXPECT_EQ(EchoBattleSettings(line), echo) << line;
    // Both tags travel in one line, separated by a tab, so a single message carries the unit's
    // count and the option.
    EXPECT_EQ(HostRestrictionLines("htank", 2, "game/modoptions/mode", "hard"),
              (std::vector<std::string>{"DISABLEUNITS htank", "SETSCRIPTTAGS game/restrict/htank=2\tgame/modoptions/mode=hard"}));
}

TEST_F(RestrictionsTest, RestrictedUnitsShowTheirCountAndTheOthersAreAllowed)
{
    // Restricted before the page exists, so this tests the first load and not an update.
    battle->RestrictUnit("rbuggy", 2);
    BattleOptionsTab& tab = Page();
    SaveScreenshot(&Frame(), "unitrestrictions");
    EXPECT_EQ(Entries(tab.GetAllowedList()), (std::set<wxString>{kField_, kTank}));
    EXPECT_EQ(Entries(tab.GetRestrictedList()), (std::set<wxString>{kBuggy + " [2]"}));
    // Takes the bare unit name and gives the position in the allowed list, or -1 for a unit that
    // is not in it, such as the restricted rbuggy.
    EXPECT_EQ(tab.FindAllowedIndex("htank"), tab.GetAllowedList().FindString(kTank, true));
    EXPECT_EQ(tab.FindAllowedIndex("rbuggy"), -1);
    for (int id : {BattleOptionsTab::BOPTS_RESTRICT, BattleOptionsTab::BOPTS_ALLOW, BattleOptionsTab::BOPTS_CLEARRES})
        EXPECT_TRUE(tab.FindWindow(id)->IsEnabled()) << id;
}

TEST_F(RestrictionsTest, ACountOfNoneAndANameOfAnotherCase)
{
    // A unit of another letter case is none of the game's: shown nowhere, kept in the battle.
    battle->RestrictUnit("fgun", 0);
    battle->RestrictUnit("RBUGGY", 4);
    BattleOptionsTab& tab = Page();
    // A count of 0 is still a restriction and is shown as such; it must not be taken for "not
    // restricted".
    EXPECT_EQ(Entries(tab.GetRestrictedList()), (std::set<wxString>{kField_ + " [0]"}));
    EXPECT_EQ(Entries(tab.GetAllowedList()), (std::set<wxString>{kBuggy, kTank}));
    EXPECT_EQ(battle->GetRestrictions().count("RBUGGY"), 1u);
}

TEST_F(RestrictionsTest, WithoutAGameTheListsStayEmptyUntilTheRestrictionsArriveAfterIt)
{
    battle->SetHostMod(wxString(), wxString());
    battle->RestrictUnit("rbuggy", 1);
    // Unit entries come from the game, so without one even the restricted rbuggy has nothing to be
    // shown as.
    BattleOptionsTab& tab = Page();
    EXPECT_TRUE(Entries(tab.GetAllowedList()).empty());
    EXPECT_TRUE(Entries(tab.GetRestrictedList()).empty());
    battle->SetHostMod(kBench, wxString());
    // The restrictions are already in the battle; this key is what makes the page read them again,
    // now with the game's units at hand.
    tab.UpdateBattleOption("3_restrictions");
    EXPECT_EQ(Entries(tab.GetAllowedList()), (std::set<wxString>{kField_, kTank}));
    EXPECT_EQ(Entries(tab.GetRestrictedList()), (std::set<wxString>{kBuggy + " [1]"}));
}

TEST_F(RestrictionsTest, OnlyTheKeyOfTheRestrictionsReloads)
{
    BattleOptionsTab& tab = Page();
    // Comes after the page has loaded, so the change stays invisible until a reload. That makes
    // the restricted list a sign of whether one took place.
    battle->RestrictUnit("htank", 5);
    // Near misses of "3_restrictions": another name, another number, no number, no underscore and
    // nothing at all.
    for (const char* key : {"3_mapname", "0_restrictions", "restrictions", "3restrictions", "", "1_restrictions"}) {
        tab.UpdateBattleOption(key);
        EXPECT_TRUE(Entries(tab.GetRestrictedList()).empty()) << key;
    }
    tab.UpdateBattleOption("3_restrictions");
    EXPECT_EQ(Entries(tab.GetRestrictedList()), (std::set<wxString>{kTank + " [5]"}));
}

TEST_F(RestrictionsTest, InSinglePlayerTheButtonsChangeTheBattle)
{
    BattleOptionsTab& tab = Page();
    Select(tab.GetAllowedList(), {kTank});
    {
        DialogAnswerer answer;
        // The click below opens a modal question and returns only once it is answered, so the
        // answer has to be registered first.
        answer.Press(wxID_OK, Count(3));
        Click(*tab.FindWindow(BattleOptionsTab::BOPTS_RESTRICT));
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_EQ(battle->GetRestrictions(), (std::map<wxString, int>{{"htank", 3}}));
    // The restrict button has changed the battle but the test reloads the lists itself, as it
    // needs the entry with its new "[3]" to select.
    tab.ReloadRestrictions();
    Select(tab.GetRestrictedList(), {kTank + " [3]"});
    Click(*tab.FindWindow(BattleOptionsTab::BOPTS_ALLOW));
    EXPECT_TRUE(battle->GetRestrictions().empty());

    battle->RestrictUnit("fgun", 1);
    tab.ReloadRestrictions();
    Click(*tab.FindWindow(BattleOptionsTab::BOPTS_CLEARRES));
    EXPECT_TRUE(battle->GetRestrictions().empty());
    // No reload is asked for here: unlike in the steps above, clearing has to bring both lists up
    // to date by itself.
    EXPECT_TRUE(Entries(tab.GetRestrictedList()).empty());
    EXPECT_EQ(Entries(tab.GetAllowedList()).size(), 3u);
}

namespace {

// Uses the page in the main window's join tab, so a test has to host or join a battle before it
// touches the page or its buttons.
class OnlineRestrictionsTest : public OptionPagesTest
{
protected:
    BattleOptionsTab& Page() { return ui().mw().GetJoinTab().GetOptionsTab(); }
    wxWindow& Button(int id) { return *Page().FindWindow(id); }

    // Presses ">" with the answers given, and waits for what goes out.
    void RestrictSelected(const std::vector<DialogAnswerer::Inspector>& counts, const std::vector<bool>& ok)
    {
        // One answer for each selected unit, in the order the questions come. The two vectors run
        // in parallel: ok[i] decides whether counts[i] is confirmed or cancelled.
        DialogAnswerer answer;
        for (size_t i = 0; i < counts.size(); ++i)
            answer.Press(ok[i] ? wxID_OK : wxID_CANCEL, counts[i]);
        Click(Button(BattleOptionsTab::BOPTS_RESTRICT));
        EXPECT_TRUE(answer.Done());
    }
};

}  // namespace

TEST_F(OnlineRestrictionsTest, TheHostsRestrictionsGoOutAsOneSetAndTheListsFollowTheEcho)
{
    HostedBattle("Option Field", "Option Bench 1.0");
    Select(Page().GetAllowedList(), {kField_, kBuggy});
    RestrictSelected({Count(3), Count(7)}, {true, true});
    // The tags are the last of the three lines, so once they have arrived the other two are there
    // as well.
    ASSERT_TRUE(WaitForSent(m_lobby, "SETSCRIPTTAGS"));
    EXPECT_EQ(SentLines(m_lobby), (std::vector<std::string>{"ENABLEALLUNITS", "DISABLEUNITS fgun rbuggy ",
                                                            "SETSCRIPTTAGS game/restrict/fgun=3\tgame/restrict/rbuggy=7\t"}));
    // Nothing moves before the server's answer.
    EXPECT_EQ(Entries(Page().GetRestrictedList()).size(), 0u);
    // The server passes the host's lines on to every member, the host included.
    for (const std::string& line : SentLines(m_lobby))
        for (const std::string& echo : EchoBattleSettings(line))
            m_lobby.SendLine(echo);
    // The echoes are handled in the event loop, so the test pumps until the second unit shows its
    // count and only then compares both lists whole.
    ASSERT_TRUE(PumpUntil([&] { return Entries(Page().GetRestrictedList()).count(kBuggy + " [7]") == 1; }));
    EXPECT_EQ(Entries(Page().GetRestrictedList()), (std::set<wxString>{kField_ + " [3]", kBuggy + " [7]"}));
    EXPECT_EQ(Entries(Page().GetAllowedList()), (std::set<wxString>{kTank}));

    // "<" sends the set that remains.
    m_lobby.ClearReceived();
    Select(Page().GetRestrictedList(), {kField_ + " [3]"});
    Click(Button(BattleOptionsTab::BOPTS_ALLOW));
    ASSERT_TRUE(WaitForSent(m_lobby, "SETSCRIPTTAGS"));
    // The whole remaining set is sent, not the difference: everything is enabled first, then
    // rbuggy is disabled again. Without the first line fgun would stay disabled for the others.
    EXPECT_EQ(SentLines(m_lobby), (std::vector<std::string>{"ENABLEALLUNITS", "DISABLEUNITS rbuggy ",
                                                            "SETSCRIPTTAGS game/restrict/rbuggy=7\t"}));

    // "<<" is the local battle's only: nothing goes out.
    m_lobby.ClearReceived();
    Click(Button(BattleOptionsTab::BOPTS_CLEARRES));
    // Checked without any echo, since clearing changes the local lists at once.
    EXPECT_TRUE(Entries(Page().GetRestrictedList()).empty());
    EXPECT_EQ(Entries(Page().GetAllowedList()).size(), 3u);
    // That nothing is sent can be told only after waiting; an immediate check would pass before a
    // late line arrived.
    PumpFor(100);
    EXPECT_TRUE(SentLines(m_lobby).empty());
}

TEST_F(OnlineRestrictionsTest, ACancelledQuestionSkipsItsUnitAndTheRestGoOutOnce)
{
    HostedBattle("Option Field", "Option Bench 1.0");
    Select(Page().GetAllowedList(), {kField_, kBuggy, kTank});
    // The lists' order is the toolkit's: which unit is asked second is read from it.
    std::vector<wxString> asked;
    wxArrayInt selected;
    Page().GetAllowedList().GetSelections(selected);
    // GetSelections promises no order, while the questions are asked from the top of the list
    // down.
    std::sort(selected.begin(), selected.end());
    for (int index : selected)
        asked.push_back(BattleOptionsTab::UnitNameOf(Page().GetAllowedList().GetString(index)));
    ASSERT_EQ(asked.size(), 3u);
    RestrictSelected({Count(1), Count(2), Count(500000)}, {true, false, true});
    ASSERT_TRUE(WaitForSent(m_lobby, "SETSCRIPTTAGS"));
    // The second unit was cancelled. The other two are sorted because the restrictions go out by
    // unit name, not in the order of the questions.
    std::vector<wxString> kept = {asked[0], asked[2]};
    std::sort(kept.begin(), kept.end());
    // The first unit asked got 1 and the third 500000. If the list runs htank, rbuggy, fgun, the
    // sorted names are fgun and htank, so first is 500000 and second is 1.
    const int first = kept[0] == asked[0] ? 1 : 500000;
    const int second = kept[1] == asked[0] ? 1 : 500000;
    const std::string tags = "SETSCRIPTTAGS game/restrict/" + kept[0].ToStdString() + "=" + std::to_string(first) +
                             "\tgame/restrict/" + kept[1].ToStdString() + "=" + std::to_string(second) + "\t";
    // Comparing all lines, not just the tags, shows that the set went out once after the last
    // question and not once for each unit.
    EXPECT_EQ(SentLines(m_lobby),
              (std::vector<std::string>{"ENABLEALLUNITS",
                                        "DISABLEUNITS " + kept[0].ToStdString() + " " + kept[1].ToStdString() + " ",
                                        tags}));
}

TEST_F(OnlineRestrictionsTest, NothingSelectedSendsNothing)
{
    HostedBattle("Option Field", "Option Bench 1.0");
    Page().GetAllowedList().DeselectAll();
    // No answerer is set up: with an empty selection neither button may open a question, which
    // would block the click.
    Click(Button(BattleOptionsTab::BOPTS_RESTRICT));
    Click(Button(BattleOptionsTab::BOPTS_ALLOW));
    PumpFor(150);
    EXPECT_TRUE(SentLines(m_lobby).empty());
}

TEST_F(OnlineRestrictionsTest, AGuestSeesTheHostsRestrictionsWithTheButtonsDisabled)
{
    GuestBattle("Option Field", "Option Bench 1.0");
    // Only the host may change the restrictions; the page still loads its lists for a guest, as
    // the next check shows.
    for (int id : {BattleOptionsTab::BOPTS_RESTRICT, BattleOptionsTab::BOPTS_ALLOW, BattleOptionsTab::BOPTS_CLEARRES})
        EXPECT_FALSE(Button(id).IsEnabled()) << id;
    EXPECT_EQ(Entries(Page().GetAllowedList()).size(), 3u);
    // What a stand-in host says to a user who joins.
    for (const std::string& line : HostRestrictionLines("htank", 2, "game/modoptions/mode", "hard"))
        m_lobby.SendLine(line);
    // Waits for the tank's count, which arrives in the second line, after the line that disables
    // the unit.
    ASSERT_TRUE(PumpUntil([&] { return Entries(Page().GetRestrictedList()).count(kTank + " [2]") == 1; }));
    EXPECT_EQ(Entries(Page().GetAllowedList()), (std::set<wxString>{kField_, kBuggy}));
    // The host's option beside it reaches the options page.
    wxComboBox* mode = FindNamed<wxComboBox>(ui().mw().GetJoinTab().GetMMOptionsTab(), "0_mode");
    // The control is named by the option's group number and key. It shows the item's name "Hard",
    // although the tag carried the key "hard".
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetValue(), "Hard");
    MainJoinBattleTab& join = ui().mw().GetJoinTab();
    // Brings the page to the front for the picture; the list checks above did not need it to be
    // selected.
    join.GetNotebook().SetSelection(join.GetNotebook().GetPageIndex(&Page()));
    PumpFor(50);
    SaveScreenshot(&ui().mw(), "unitrestrictions-guest");
    // Taking over the host's settings must not make the guest send them back, so the test waits
    // before it looks at what went out.
    PumpFor(100);
    EXPECT_TRUE(SentLines(m_lobby).empty());
}
