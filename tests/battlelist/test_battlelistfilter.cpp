// The battle filter: its comparisons, the test of one battle through its real controls,
// its start from a stored profile and what it stores.
#include "battlelist/battlelistfilter.h"

#include "battlelist/battlelistfiltervalues.h"
#include "battlelist/battlelisttest.h"
#include "core/settings.h"
#include "support/eventloop.h"
#include "support/screenshot.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

// Runs the filter panel with its real controls in a frame and asks FilterBattle about battles
// built from small setups. The fixture's helpers set a control and see that its event is handled,
// so a test changes the filter by the road a user takes. They all go through m_filter, so
// MakeFilter has to come first, and a panel judges battles only after SetActiv(true). The stored
// profiles are shared through settings(): a panel reads the last one when it is built, and
// TearDown clears what a test wrote.
typedef BattleListFilter F;

// CompareValue takes the battle's value first and the chosen one second: 4 against 3 passes as
// greater, 3 against 3 does not.
TEST(BattleListFilterModes, CompareValueNextModeAndTheSigns)
{
    struct Case
    {
        int a;
        int b;
        F::CompareMode mode;
        bool passes;
    };
    // The pairs with -1 hold the comparison to signed numbers. Compared as unsigned, -1 would be
    // the largest value and the "less" case would turn round.
    const Case cases[] = {
        {3, 3, F::CompareEqual, true},   {3, 4, F::CompareEqual, false},  {4, 3, F::CompareGreater, true},
        {3, 3, F::CompareGreater, false}, {-1, 0, F::CompareLess, true},  {0, -1, F::CompareLess, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F::CompareValue(c.a, c.b, c.mode), c.passes) << c.a << " " << c.b << " " << c.mode;
    // The three steps close a circle, equal to less to greater and back, which is what lets Sign
    // reach a wanted sign by pressing alone.
    EXPECT_EQ(F::NextMode(F::CompareEqual), F::CompareLess);
    EXPECT_EQ(F::NextMode(F::CompareLess), F::CompareGreater);
    EXPECT_EQ(F::NextMode(F::CompareGreater), F::CompareEqual);
    EXPECT_EQ(F::ModeToSign(F::CompareEqual), "=");
    EXPECT_EQ(F::ModeToSign(F::CompareGreater), ">");
    EXPECT_EQ(F::ModeToSign(F::CompareLess), "<");
    EXPECT_EQ(F::SignToMode("<"), F::CompareLess);
    EXPECT_EQ(F::SignToMode(">"), F::CompareGreater);
    EXPECT_EQ(F::SignToMode("="), F::CompareEqual);
    // A sign that is none of the three counts as equal. A stored profile can hold such text, and
    // the panel then still has a mode to compare with.
    EXPECT_EQ(F::SignToMode("~"), F::CompareEqual);
}

// Toolkit assertions fail the test that makes them.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    // ADD_FAILURE records the failure without leaving the function, so the toolkit call that
    // asserted carries on and the test reports its other results too.
    ADD_FAILURE() << "toolkit assertion " << cond << " in " << func << " (" << file << ":" << line << "): " << msg;
}

// Holds one panel at a time in a frame of its own. The battles, the frame and the groups come from
// BattleListTest; this class adds the assertion handler, the control helpers and the clearing of
// the stored profiles.
class BattleListFilterTest : public BattleListTest
{
protected:
    void SetUp() override
    {
        BattleListTest::SetUp();
        m_previous_handler = wxSetAssertHandler(FailOnAssert);
    }

    // The panel goes while FailOnAssert is still installed, so an assertion raised during its
    // destruction also fails the test. The former handler returns only after that.
    void TearDown() override
    {
        Unframe();
        wxSetAssertHandler(m_previous_handler);
        for (const char* group : {"/BattleFilter/default", "/BattleFilter/other"})
            settings().DeleteGroupAt(group);
        // With its group just deleted, reading "default" gives the built-in values. Writing them
        // back also makes "default" the last used profile again, which a test that stored "other"
        // had changed.
        settings().SetBattleFilterValues(settings().GetBattleFilterValues("default"), "default");
        BattleListTest::TearDown();
    }

    // The panel belongs to its frame and m_filter merely points at it. A second call replaces the
    // pointer, so a test that wants a fresh panel calls Unframe first.
    BattleListFilter& MakeFilter()
    {
        m_filter = static_cast<BattleListFilter*>(
            &Framed([](wxFrame* frame) { return new BattleListFilter(frame, wxID_ANY, nullptr); }));
        return *m_filter;
    }

    template <typename T>
    T& Control(int id)
    {
        // The cast gives null for a control of another class as well as for an id that is not
        // found, so both mistakes are reported with the id.
        T* control = dynamic_cast<T*>(m_filter->FindWindow(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }

    // As the user's clicks and typing do.
    void Check(int id, bool value)
    {
        wxCheckBox& box = Control<wxCheckBox>(id);
        // SetValue on a check box sends no event, so the click's event is built by hand.
        // ProcessEvent runs the handlers before it returns, and the caller can test the result at
        // once without pumping the event loop.
        box.SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(&box);
        event.SetInt(value ? 1 : 0);
        box.GetEventHandler()->ProcessEvent(event);
    }
    void Choose(int id, int index)
    {
        wxChoice& choice = Control<wxChoice>(id);
        // The index counts entries and is not the number shown. Entry 0 lets every battle through;
        // in the count lists entry 4 reads "3", in the rank list entry 3 reads "3". As with the
        // check box, selecting by code sends no event.
        choice.SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(&choice);
        event.SetInt(index);
        choice.GetEventHandler()->ProcessEvent(event);
    }
    // Unlike the check box and the choice, a text control sends its text event from SetValue
    // itself, so none is built here.
    void Type(int id, const wxString& text) { Control<wxTextCtrl>(id).SetValue(text); }
    void Press(int id)
    {
        wxButton& button = Control<wxButton>(id);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(&button);
        button.GetEventHandler()->ProcessEvent(event);
    }
    // Clicks the comparison button until it shows the sign.
    void Sign(int id, const wxString& sign)
    {
        // From one of the three signs any other is at most two presses away, for example "=" to
        // "<" to ">". The bound keeps a button that never shows the sign from looping for ever.
        for (int i = 0; i < 3 && Control<wxButton>(id).GetLabel() != sign; ++i)
            Press(id);
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_EQ(Control<wxButton>(id).GetLabel(), sign);
    }

    // What wxSetAssertHandler returned in SetUp, kept so that TearDown can put it back.
    wxAssertHandler_t m_previous_handler = nullptr;
    BattleListFilter* m_filter = nullptr;
};

TEST_F(BattleListFilterTest, RepeatedClicksOnAComparisonButtonShowEqualLessGreaterEqual)
{
    BattleListFilter& filter = MakeFilter();
    (void)filter;
    for (int id : {F::kPlayerButton, F::kMaxPlayerButton, F::kSpectatorButton}) {
        // The label before the first press is kept too, so three presses give four entries and the
        // full circle can be compared in one go.
        std::vector<wxString> shown{Control<wxButton>(id).GetLabel()};
        for (int i = 0; i < 3; ++i) {
            Press(id);
            shown.push_back(Control<wxButton>(id).GetLabel());
        }
        EXPECT_EQ(shown, (std::vector<wxString>{"=", "<", ">", "="})) << id;
    }
    // The rank's stored default sign is "<"; its cycle goes on to ">".
    EXPECT_EQ(Control<wxButton>(F::kRankButton).GetLabel(), "<");
    Press(F::kRankButton);
    EXPECT_EQ(Control<wxButton>(F::kRankButton).GetLabel(), ">");
    SaveScreenshot(m_frame, "battlelistfilter");
}

// The first half gives the controls values that would reject and shows that an inactive filter
// ignores them. The second half puts them back and switches the filter on.
TEST_F(BattleListFilterTest, InactiveAndWithTheStoresDefaultsEveryBattlePasses)
{
    BattleListFilter& filter = MakeFilter();
    BattleSetup odd;
    odd.locked = odd.passworded = odd.ingame = true;
    odd.rank = 6;
    odd.map = "Nowhere Fields";
    IBattle& battle = m_battles.Make(odd);
    IBattle& plain = m_battles.Make(BattleSetup());
    // Once active, the first box would reject the locked battle and the second the plain one.
    Check(F::kLockedBox, false);
    Check(F::kOpenBox, false);
    Type(F::kHostText, "nobody");
    EXPECT_FALSE(filter.GetActiv());
    EXPECT_TRUE(filter.FilterBattle(battle));
    EXPECT_TRUE(filter.FilterBattle(plain));

    Check(F::kLockedBox, true);
    Check(F::kOpenBox, true);
    Type(F::kHostText, "");
    filter.SetActiv(true);
    EXPECT_TRUE(filter.FilterBattle(battle));
    EXPECT_TRUE(filter.FilterBattle(plain));
}

TEST_F(BattleListFilterTest, TheStateBoxes)
{
    BattleListFilter& filter = MakeFilter();
    filter.SetActiv(true);
    BattleSetup setup;
    setup.locked = setup.passworded = true;
    IBattle& locked_passworded = m_battles.Make(setup);
    // The battle is both locked and passworded, and one unchecked box is enough to reject it
    // although the other still allows it.
    for (int box : {F::kLockedBox, F::kPassworded}) {
        Check(box, false);
        EXPECT_FALSE(filter.FilterBattle(locked_passworded)) << box;
        Check(box, true);
        EXPECT_TRUE(filter.FilterBattle(locked_passworded)) << box;
    }

    // Only "Open" unchecked hides exactly the battles that are none of the four.
    BattleSetup full;
    // The founder counts as a player besides the one asked for, so 1 + 1 fills the maximum of 2.
    full.players = 1;
    full.max_players = 2;
    BattleSetup started;
    started.ingame = true;
    BattleSetup passworded;
    passworded.passworded = true;
    struct Case
    {
        BattleSetup setup;
        bool passes;
    };
    Check(F::kOpenBox, false);
    for (const Case& c : {Case{BattleSetup(), false}, Case{full, true}, Case{started, true}, Case{passworded, true}})
        EXPECT_EQ(filter.FilterBattle(m_battles.Make(c.setup)), c.passes);
    Check(F::kOpenBox, true);
    // The started box stays unchecked for the next check as well. The full battle is not started,
    // so its rejection there comes from the full box.
    Check(F::kStartedBox, false);
    EXPECT_FALSE(filter.FilterBattle(m_battles.Make(started)));
    Check(F::kFullBox, false);
    EXPECT_FALSE(filter.FilterBattle(m_battles.Make(full)));
}

TEST_F(BattleListFilterTest, TheCountsAndTheRankScale)
{
    BattleListFilter& filter = MakeFilter();
    filter.SetActiv(true);
    // 7 users, 3 of them spectators: 4 players.
    BattleSetup setup;
    setup.players = 3;
    setup.spectators = 3;
    setup.rank = 2;
    setup.max_players = 10;
    IBattle& battle = m_battles.Make(setup);
    struct Case
    {
        int button;
        int choice;
        const char* sign;
        int entry;  // the choice's index
        bool passes;
    };
    // Entry n of a count list stands for n - 1: entry 4 asks for more than 3 and 4 players pass,
    // entry 5 asks for fewer than 4 and they fail. Ranks work alike on the index, so ">" with
    // entry 2 compares 2 with 1 and passes.
    const Case cases[] = {
        {F::kPlayerButton, F::kPlayerChoice, ">", 4, true},          // players > 3
        {F::kSpectatorButton, F::kSpectatorChoice, "=", 4, true},    // spectators = 3
        {F::kPlayerButton, F::kPlayerChoice, "<", 5, false},         // players < 4
        {F::kMaxPlayerButton, F::kMaxPlayerChoice, "=", 11, true},   // maximum = 10
        {F::kMaxPlayerButton, F::kMaxPlayerChoice, "<", 11, false},  // maximum < 10
        // Rank index 2 is entry "3".
        {F::kRankButton, F::kRankChoice, "=", 3, true},
        {F::kRankButton, F::kRankChoice, "<", 3, false},
        {F::kRankButton, F::kRankChoice, ">", 2, true},
        {F::kRankButton, F::kRankChoice, ">", 3, false},
    };
    for (const Case& c : cases) {
        Sign(c.button, c.sign);
        Choose(c.choice, c.entry);
        EXPECT_EQ(filter.FilterBattle(battle), c.passes) << c.choice << " " << c.sign << " " << c.entry;
        // Back to the entry that lets everything through, so the next case is decided by its own
        // control alone.
        Choose(c.choice, 0);
    }
    // The rank list is at entry 0 by now, and the sign beside it must then make no difference.
    for (const char* sign : {"=", "<", ">"}) {
        Sign(F::kRankButton, sign);
        EXPECT_TRUE(filter.FilterBattle(battle)) << sign;
    }
}

TEST_F(BattleListFilterTest, HighlightedOnlyNeedsTheFounderAndEveryUser)
{
    BattleListFilter& filter = MakeFilter();
    filter.SetActiv(true);
    BattleSetup setup;
    setup.founder = "lead";
    // One player besides the founder, named "lead-p1", so the battle has two users to be
    // highlighted.
    setup.players = 1;
    IBattle& battle = m_battles.Make(setup);
    Check(F::kHighlightedBox, true);
    EXPECT_FALSE(filter.FilterBattle(battle));
    // The founder alone is not enough, since "lead-p1" is in no group yet. SetGroup replaces the
    // group's members, which the last step needs: there the founder drops out while the other user
    // stays.
    SetGroup("mates", wxArrayString(1, "lead"));
    EXPECT_FALSE(filter.FilterBattle(battle));
    wxArrayString both;
    both.Add("lead");
    both.Add("lead-p1");
    SetGroup("mates", both);
    EXPECT_TRUE(filter.FilterBattle(battle));
    SetGroup("mates", wxArrayString(1, "lead-p1"));
    EXPECT_FALSE(filter.FilterBattle(battle));
}

TEST_F(BattleListFilterTest, OnlyTheContentIHave)
{
    BattleListFilter& filter = MakeFilter();
    filter.SetActiv(true);
    BattleSetup no_map;
    no_map.map = "Nowhere Fields";
    BattleSetup no_game;
    no_game.game = "Skyforge 0.9";
    IBattle& here = m_battles.Make(BattleSetup());
    // The two boxes work apart: with the map box alone a battle whose game is missing still
    // passes, and it is rejected once the game box is checked too.
    Check(F::kMapShowBox, true);
    EXPECT_FALSE(filter.FilterBattle(m_battles.Make(no_map)));
    EXPECT_TRUE(filter.FilterBattle(m_battles.Make(no_game)));
    Check(F::kModShowBox, true);
    EXPECT_FALSE(filter.FilterBattle(m_battles.Make(no_game)));
    EXPECT_TRUE(filter.FilterBattle(here));
}

// A text passes if it is found in the battle's text or matches it as an expression, case aside.
// The map is compared in its refined form and the game by its short form, "Veldt Wars" being "VW".
TEST_F(BattleListFilterTest, TextsPassBySubstringOrExpression)
{
    BattleListFilter& filter = MakeFilter();
    filter.SetActiv(true);
    BattleSetup setup;
    setup.founder = "HeStEr";
    setup.description = "Evening (2v2)";
    setup.map = "Twin_Lakes-2.smf";
    setup.game = "Veldt Wars 3.1";
    IBattle& battle = m_battles.Make(setup);
    struct Case
    {
        int field;
        wxString text;
        bool passes;
    };
    const Case cases[] = {
        {F::kHostText, "", true},
        {F::kHostText, "hester", true},
        {F::kHostText, "bob", false},
        // "." stands for the blank that refining made of "_".
        {F::kMapText, "twin.lakes", true},
        {F::kMapText, "twin_lakes", false},
        // Does not compile: the substring test alone, and no assertion.
        {F::kDescriptionText, "(", true},
        {F::kDescriptionText, "(3v3", false},
        {F::kModText, "vw 3", true},
        {F::kModText, "^VW [0-9]", true},
        // Matches the full name only.
        {F::kModText, "^veldt", false},
    };
    for (const Case& c : cases) {
        Type(c.field, c.text);
        EXPECT_EQ(filter.FilterBattle(battle), c.passes) << c.field << " " << c.text;
        // Cleared so that the next case, often on another field, is not rejected by this text.
        Type(c.field, "");
    }
}

// The substring test ignores case beyond ASCII as upper-casing does, letter for letter; a
// battle whose text changes is tested again, and so is every battle when a field changes.
TEST_F(BattleListFilterTest, TextsIgnoreCaseBeyondAsciiAndFollowTheirBattles)
{
    BattleListFilter& filter = MakeFilter();
    filter.SetActiv(true);
    BattleSetup setup;
    // The literals are UTF-8 bytes; a plain conversion would follow the locale and could spoil the
    // letters outside ASCII.
    setup.founder = wxString::FromUTF8("Ärger");
    setup.description = wxString::FromUTF8("Über Öl und Straße");
    setup.map = wxString::FromUTF8("Öde_Küste-2.smf");
    setup.game = "Veldt Wars 3.1";
    OfflineBattle& battle = m_battles.Make(setup);
    struct Case
    {
        int field;
        const char* text;
        bool passes;
    };
    // Accents count, so "arger" does not find "Ärger". Upper-casing letter for letter leaves "ß"
    // one letter, so "STRASSE" with its two S does not find "Straße".
    const Case cases[] = {
        {F::kHostText, "ärger", true},
        {F::kHostText, "ÄRG", true},
        {F::kHostText, "arger", false},
        {F::kDescriptionText, "über öl", true},
        {F::kDescriptionText, "STRASSE", false},
        {F::kDescriptionText, "straße", true},
        {F::kMapText, "öde küste", true},
        {F::kMapText, "ode kuste", false},
        {F::kModText, "vw 3", true},
    };
    for (const Case& c : cases) {
        Type(c.field, wxString::FromUTF8(c.text));
        EXPECT_EQ(filter.FilterBattle(battle), c.passes) << c.field << " " << c.text;
        // The same question again with nothing changed: an answer kept from the first call has to
        // agree with it.
        EXPECT_EQ(filter.FilterBattle(battle), c.passes) << c.field << " " << c.text << " again";
        Type(c.field, "");
    }

    Type(F::kDescriptionText, wxString::FromUTF8("öl"));
    EXPECT_TRUE(filter.FilterBattle(battle));
    // From here on either the battle or the field changes while the other stands still. An answer
    // kept from before the change would be wrong in each of these steps.
    battle.SetDescription("Wasser");
    EXPECT_FALSE(filter.FilterBattle(battle));
    Type(F::kDescriptionText, "wass");
    EXPECT_TRUE(filter.FilterBattle(battle));
    Type(F::kDescriptionText, "");
    Type(F::kMapText, "kuste");
    EXPECT_FALSE(filter.FilterBattle(battle));
    battle.SetHostMap("Kuste", "1");
    EXPECT_TRUE(filter.FilterBattle(battle));
    Type(F::kMapText, "");
    // The anchor rules out a plain substring find, so this passes only when the expression is
    // tried on the new game's short form, which begins with "IT".
    Type(F::kModText, "^IT");
    EXPECT_FALSE(filter.FilterBattle(battle));
    battle.SetHostMod("Iron Tide 1.4", "1");
    EXPECT_TRUE(filter.FilterBattle(battle));
    Type(F::kModText, "");
    Type(F::kHostText, "bob");
    EXPECT_FALSE(filter.FilterBattle(battle));
    battle.SetFounder("Bobby");
    EXPECT_TRUE(filter.FilterBattle(battle));
}

TEST_F(BattleListFilterTest, StartsFromTheLastStoredProfile)
{
    BattleListFilterValues values = settings().GetBattleFilterValues("other");
    // A stored number is the entry's index, not its text: "5" selects the player entry "4" but the
    // rank entry "5", as the rank list starts at 1. "All" and "lots" are no numbers and select
    // "All".
    values.player_num = "5";
    values.rank = "5";
    values.maxplayer = "All";
    values.spectator = "lots";
    values.player_mode = "~";
    values.rank_mode = ">";
    values.host = "fenn";
    values.status_full = false;
    // Storing under a name makes that profile the last used one, and that is the one the panel
    // built next reads.
    settings().SetBattleFilterValues(values, "other");
    MakeFilter();
    EXPECT_EQ(Control<wxChoice>(F::kPlayerChoice).GetStringSelection(), "4");
    EXPECT_EQ(Control<wxChoice>(F::kRankChoice).GetStringSelection(), "5");
    EXPECT_EQ(Control<wxChoice>(F::kMaxPlayerChoice).GetStringSelection(), "All");
    EXPECT_EQ(Control<wxChoice>(F::kSpectatorChoice).GetStringSelection(), "All");
    EXPECT_EQ(Control<wxButton>(F::kPlayerButton).GetLabel(), "~");
    EXPECT_EQ(Control<wxButton>(F::kRankButton).GetLabel(), ">");
    EXPECT_EQ(Control<wxTextCtrl>(F::kHostText).GetValue(), "fenn");
    EXPECT_FALSE(Control<wxCheckBox>(F::kFullBox).GetValue());
    // "~" acts as "=": 4 players pass, 5 do not; rank index 6 is entry "7", above "5".
    m_filter->SetActiv(true);
    BattleSetup setup;
    setup.founder = "fenn";
    setup.players = 3;
    setup.rank = 6;
    EXPECT_TRUE(m_filter->FilterBattle(m_battles.Make(setup)));
    // The only change is one more player, 4 + 1 with the founder, so the rejection can come from
    // nothing but the count.
    setup.players = 4;
    EXPECT_FALSE(m_filter->FilterBattle(m_battles.Make(setup)));
}

// The panel starts from "other" but saves as "default", so "default" ends up with the host read
// from "other" together with the values changed here.
TEST_F(BattleListFilterTest, SavingWritesTheProfileDefaultThatANewPanelReadsBack)
{
    BattleListFilterValues values = settings().GetBattleFilterValues("other");
    values.host = "from other";
    settings().SetBattleFilterValues(values, "other");
    MakeFilter();
    Type(F::kMapText, "basin");
    Check(F::kLockedBox, false);
    Check(F::kModShowBox, true);
    Choose(F::kSpectatorChoice, 3);
    Sign(F::kSpectatorButton, ">");
    m_filter->SaveFilterValues();
    // The file is read from disk below, so the settings have to be written out first.
    settings().SaveSettings();
    wxString file;
    ASSERT_TRUE(wxFFile(settings().GetChosenPath()).ReadAll(&file));
    EXPECT_TRUE(file.Contains("[BattleFilter/default]")) << file;
    EXPECT_TRUE(file.Contains("map=basin")) << file;
    EXPECT_EQ(settings().GetLastBattleFilterProfileName(), "default");
    const BattleListFilterValues stored = settings().GetBattleFilterValues("default");
    EXPECT_EQ(stored.host, "from other");
    EXPECT_EQ(stored.map, "basin");
    EXPECT_FALSE(stored.status_locked);
    EXPECT_TRUE(stored.mod_show);
    // The index is stored, although entry 3 of this list reads "2". The untouched rank is stored
    // as "0" for the same reason.
    EXPECT_EQ(stored.spectator, "3");
    EXPECT_EQ(stored.spectator_mode, ">");
    EXPECT_EQ(stored.rank, "0");

    // The first panel goes before the second is built, so what the new controls show can have come
    // only from the settings.
    Unframe();
    MakeFilter();
    EXPECT_EQ(Control<wxTextCtrl>(F::kMapText).GetValue(), "basin");
    EXPECT_EQ(Control<wxChoice>(F::kSpectatorChoice).GetSelection(), 3);
    EXPECT_EQ(Control<wxButton>(F::kSpectatorButton).GetLabel(), ">");
    EXPECT_TRUE(Control<wxCheckBox>(F::kModShowBox).GetValue());
}

} // namespace
