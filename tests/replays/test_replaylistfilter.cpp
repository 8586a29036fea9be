// The replay filter panel on the X server: the values it derives from its controls and
// its stored profile, and which replays it lets through.
#include "replays/replaylistfilter.h"

#include "core/settings.h"
#include "replays/replay.h"
#include "replays/replayfilterprofile.h"
#include "ui/lobby/lobbytest.h"

#include "support/eventloop.h"
#include "support/logcapture.h"
#include "support/screenshot.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

Replay Record(const wxString& map, const wxString& mod, int users, unsigned int spectators, int size = 1000,
              int duration = 600)
{
    // The user count and the spectators are set apart from each other, and the player tests work
    // on their difference. Map and mod are the names the text and presence tests look at.
    Replay replay;
    replay.filename = "demos/" + map + ".trp";
    for (int i = 0; i < users; ++i)
        replay.battle.AddUser(User(wxString::Format("player%d", i), "DE", 0));
    replay.battle.GetBattleOptions().spectators = spectators;
    // Empty hashes: presence by name in the stand-in's content.
    replay.battle.SetHostMap(map, "");
    replay.battle.SetHostMod(mod, "");
    replay.size = size;
    replay.duration = duration;
    return replay;
}

// The panel in a frame of its own, without a page: its changes re-filter nothing.
class FilterTest : public LobbyControllerTest
{
protected:
    void TearDown() override
    {
        // Destroying a frame is put off until the event loop is idle. The pumping lets that happen
        // while the base fixture's surroundings are still up.
        if (m_frame)
            m_frame->Destroy();
        PumpFor(20);
        LobbyControllerTest::TearDown();
    }

    ReplayListFilter& Make()
    {
        // A test may call this twice. The earlier frame takes its panel along, so references to
        // the old filter or its controls must not be used afterwards. The panel reads the stored
        // profile as it is built, so Store has to come first.
        if (m_frame)
            m_frame->Destroy();
        m_frame = new wxFrame(nullptr, wxID_ANY, "filter");
        m_filter = new ReplayListFilter(m_frame, wxID_ANY, nullptr);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_filter, 1, wxEXPAND);
        m_frame->SetSizerAndFit(sizer);
        m_frame->Show();
        // An inactive filter passes every replay, so without this the tests that expect a
        // rejection would fail.
        m_filter->SetActive(true);
        return *m_filter;
    }

    template <class T>
    T& Child(int id)
    {
        // The lookup goes by id through the panel's children, and the cast gives null when the id
        // is absent or belongs to another kind of control.
        auto* window = dynamic_cast<T*>(m_filter->FindWindow(id));
        EXPECT_NE(window, nullptr) << id;
        return *window;
    }

    // SetValue on a text control sends the text event itself, so the tests need no event of their
    // own for the edit fields.
    wxTextCtrl& Edit(int id) { return Child<wxTextCtrl>(id); }
    wxButton& Button(int id) { return Child<wxButton>(id); }

    void Press(int id)
    {
        // The event goes straight to the button and up to the panel, with no pointer involved, and
        // is handled before the call returns.
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(&Button(id));
        Button(id).ProcessWindowEvent(click);
    }

    void ChoosePlayers(int index)
    {
        auto& choice = Child<wxChoice>(ReplayListFilter::REPLAY_FILTER_PLAYER_CHOICE);
        // SetSelection changes the choice without an event, so one is sent by hand; otherwise the
        // panel would not learn of the new entry.
        choice.SetSelection(index);
        wxCommandEvent chosen(wxEVT_CHOICE, ReplayListFilter::REPLAY_FILTER_PLAYER_CHOICE);
        chosen.SetEventObject(&choice);
        chosen.SetInt(index);
        choice.ProcessWindowEvent(chosen);
    }

    void Tick(int id, bool on)
    {
        auto& box = Child<wxCheckBox>(id);
        // As with the choice, setting the box from code is silent, and the panel hears of it
        // through the event below.
        box.SetValue(on);
        wxCommandEvent ticked(wxEVT_CHECKBOX, id);
        ticked.SetEventObject(&box);
        ticked.SetInt(on);
        box.ProcessWindowEvent(ticked);
    }

    // The mode button pressed until it shows the label.
    void Mode(int id, const wxString& label)
    {
        // The button steps through three labels, so three presses cover a full round from wherever
        // it stands. From ">" to "<" takes two, by way of "=".
        for (int i = 0; i < 3 && Button(id).GetLabel() != label; ++i)
            Press(id);
        ASSERT_EQ(Button(id).GetLabel(), label);
    }

    static void Store(const ReplayFilterProfile& values, const wxString& profile)
    {
        // Storing also makes the profile the last used one, and that is the one the next Make
        // loads.
        settings().SetReplayFilterValues(values, profile);
    }

    // A name that was never stored yields the default values, so a test can start from them and
    // set only the fields it is about.
    static ReplayFilterProfile Defaults() { return settings().GetReplayFilterValues("no-such-profile"); }

    // The frame owns the panel, so m_filter is valid only as long as this frame.
    wxFrame* m_frame = nullptr;
    ReplayListFilter* m_filter = nullptr;
};

TEST_F(FilterTest, InactivePassesEveryReplay)
{
    // Storing the defaults first keeps values saved elsewhere from deciding this test.
    Store(Defaults(), "default");
    ReplayListFilter& filter = Make();
    filter.SetActive(false);
    // Each of the three settings would reject the record by itself: the text is not in its name,
    // its map is not in the content, and entry 5 asks for 4 players where it has 2.
    Edit(ReplayListFilter::REPLAY_FILTER_MAP_EDIT).SetValue("nothing like it");
    Tick(ReplayListFilter::REPLAY_FILTER_MAP_SHOW, true);
    ChoosePlayers(5);
    EXPECT_FALSE(filter.IsActive());
    EXPECT_TRUE(filter.FilterReplay(Record("Ashen Gorge v4", "Veldt Wars 3.1", 2, 0)));
}

TEST_F(FilterTest, PlayerCountsLessSpectatorsInEachMode)
{
    Store(Defaults(), "default");
    ReplayListFilter& filter = Make();
    // The counts are users less spectators: 1 - 1 = 0, 3 - 1 = 2 and 4 - 0 = 4.
    const Replay none = Record("Cinder Reach v2", "Veldt Wars 3.1", 1, 1);
    const Replay two = Record("Cinder Reach v2", "Veldt Wars 3.1", 3, 1);
    const Replay four = Record("Cinder Reach v2", "Veldt Wars 3.1", 4, 0);
    // More spectators than users: the count is unsigned, so it is larger than any.
    const Replay odd = Record("Cinder Reach v2", "Veldt Wars 3.1", 1, 2);
    // Entry i stands for i - 1 players, and entry 0 for no test at all. Entry 5 with "<" asks for
    // fewer than 4, so the records with 0 and 2 pass and the one with exactly 4 does not.
    struct Case {
        int entry;
        const char* mode;
        bool none, two, four, odd;
    } cases[] = {
        {0, "=", true, true, true, true},    // "All": no test
        {1, "=", true, false, false, false}, // 0 players
        {3, "=", false, true, false, false},
        {3, ">", false, false, true, true},
        {3, "<", true, false, false, false},
        {5, "<", true, true, false, false},
    };
    for (const Case& c : cases) {
        ChoosePlayers(c.entry);
        // The mode button keeps its label from the case before, so each case brings it to its own.
        Mode(ReplayListFilter::REPLAY_FILTER_PLAYER_BUTTON, c.mode);
        EXPECT_EQ(filter.GetPlayerValue(), c.entry - 1);
        EXPECT_EQ(filter.FilterReplay(none), c.none) << c.entry << c.mode;
        EXPECT_EQ(filter.FilterReplay(two), c.two) << c.entry << c.mode;
        EXPECT_EQ(filter.FilterReplay(four), c.four) << c.entry << c.mode;
        EXPECT_EQ(filter.FilterReplay(odd), c.odd) << c.entry << c.mode;
    }
}

TEST_F(FilterTest, PresenceOfMapAndGame)
{
    Store(Defaults(), "default");
    ReplayListFilter& filter = Make();
    const Replay both = Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0);
    const Replay no_map = Record("Ashen Gorge v4", "Veldt Wars 3.1", 2, 0);
    const Replay no_mod = Record("Cinder Reach v2", "Veldt Wars 9.9", 2, 0);
    // The content is checked first, so that a failure further down points at the filter and not at
    // the maps and mods available.
    ASSERT_TRUE(both.battle.MapExists() && both.battle.ModExists());
    ASSERT_FALSE(no_map.battle.MapExists());
    ASSERT_FALSE(no_mod.battle.ModExists());
    Tick(ReplayListFilter::REPLAY_FILTER_MAP_SHOW, true);
    EXPECT_TRUE(filter.FilterReplay(both));
    EXPECT_FALSE(filter.FilterReplay(no_map));
    // A missing game does not matter while only the map box is ticked: the two conditions are
    // tested separately.
    EXPECT_TRUE(filter.FilterReplay(no_mod));
    // The map box is cleared before the other is ticked, or the record without its map would still
    // be rejected below.
    Tick(ReplayListFilter::REPLAY_FILTER_MAP_SHOW, false);
    Tick(ReplayListFilter::REPLAY_FILTER_MOD_SHOW, true);
    EXPECT_TRUE(filter.FilterReplay(both));
    EXPECT_TRUE(filter.FilterReplay(no_map));
    EXPECT_FALSE(filter.FilterReplay(no_mod));
}

TEST_F(FilterTest, MapAndGameTextsAndPatterns)
{
    Store(Defaults(), "default");
    ReplayListFilter& filter = Make();
    // The name has an underscore, a hyphen and an extension because the display form changes all
    // three. "shore 2" matches as plain text, "shore_2" in neither way, and "shore.2" only as a
    // pattern, where the dot stands for any character.
    const Replay lake = Record("Lake_Shore-2.map", "Veldt Wars 3.1", 2, 0);
    struct Case {
        int field;
        const char* text;
        bool passes;
    } cases[] = {
        {ReplayListFilter::REPLAY_FILTER_MAP_EDIT, "", true},
        {ReplayListFilter::REPLAY_FILTER_MAP_EDIT, "shore 2", true},
        {ReplayListFilter::REPLAY_FILTER_MAP_EDIT, "shore_2", false},
        {ReplayListFilter::REPLAY_FILTER_MAP_EDIT, "shore.2", true},
        {ReplayListFilter::REPLAY_FILTER_MAP_EDIT, "^lake", true},
        {ReplayListFilter::REPLAY_FILTER_MAP_EDIT, "map$", false}, // the display form has no ".map"
        {ReplayListFilter::REPLAY_FILTER_MOD_EDIT, "veldt wars", true}, // the full name
        {ReplayListFilter::REPLAY_FILTER_MOD_EDIT, "vw 3", true},       // the short name
        {ReplayListFilter::REPLAY_FILTER_MOD_EDIT, "^vw.3", true},      // pattern on the short name
        {ReplayListFilter::REPLAY_FILTER_MOD_EDIT, "^veldt.wars", false}, // never on the full one
    };
    for (const Case& c : cases) {
        // Both fields are emptied first, since text left by the case before would take part in the
        // result.
        Edit(ReplayListFilter::REPLAY_FILTER_MAP_EDIT).SetValue("");
        Edit(ReplayListFilter::REPLAY_FILTER_MOD_EDIT).SetValue("");
        Edit(c.field).SetValue(c.text);
        EXPECT_EQ(filter.FilterReplay(lake), c.passes) << c.text;
    }
}

TEST_F(FilterTest, AnInvalidPatternMatchesNothingAndIsLogged)
{
    Store(Defaults(), "default");
    ReplayListFilter& filter = Make();
    // The pattern is compiled as the text changes, so the capture has to be in place before
    // SetValue.
    LogCapture log;
    Edit(ReplayListFilter::REPLAY_FILTER_MAP_EDIT).SetValue("[");
    // Only the level is looked at, so the wording of the message may change.
    bool error_logged = false;
    for (const LogLine& line : log.Lines())
        error_logged |= line.level == wxLOG_Error;
    EXPECT_TRUE(error_logged);
    // With no usable pattern the plain text search still runs: "[" is not in the first name but is
    // in "Cinder [Reach]", which passes.
    EXPECT_FALSE(filter.FilterReplay(Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0)));
    EXPECT_TRUE(filter.FilterReplay(Record("Cinder [Reach]", "Veldt Wars 3.1", 2, 0)));
    // The next text compiles afresh.
    Edit(ReplayListFilter::REPLAY_FILTER_MAP_EDIT).SetValue("cinder|nothing");
    // The bar is an alternative only in a pattern and is not in the name, so this passes only if
    // the new pattern was compiled.
    EXPECT_TRUE(filter.FilterReplay(Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0)));
}

TEST_F(FilterTest, FileSizeInKilobytesInEachMode)
{
    Store(Defaults(), "default");
    ReplayListFilter& filter = Make();
    // 102400 bytes are exactly 100 KB, the next record is one byte more, and the last has the
    // largest size a signed 32-bit number holds.
    const Replay small = Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0, 102400);
    const Replay large = Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0, 102401);
    const Replay huge = Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0, 2147483647);
    // The kilobytes typed are compared as bytes, not the size as rounded kilobytes: "=" with 100
    // takes 102400 but not 102401, and 101 means 103424, above both. An empty text is no test, so
    // even "=" passes everything. 2097152 KB are 2147483648 bytes, one more than the largest size,
    // so the product needs more than 32 bits.
    struct Case {
        const char* text;
        const char* mode;
        bool small, large, huge;
    } cases[] = {
        {"", "=", true, true, true},
        {"100", ">", false, true, true},
        {"100", "=", true, false, false},
        {"100", "<", false, false, false},
        {"101", "<", true, true, false},
        {"junk", ">", true, true, true}, // no number: 0
        // Beyond what a 32-bit byte count holds: below it lies every replay.
        {"2097152", "<", true, true, true},
        {"9999999999", "<", true, true, true},
        {"2097152", ">", false, false, false},
    };
    for (const Case& c : cases) {
        Edit(ReplayListFilter::REPLAY_FILTER_FILESIZE_EDIT).SetValue(c.text);
        Mode(ReplayListFilter::REPLAY_FILTER_FILESIZE_BUTTON, c.mode);
        EXPECT_EQ(filter.FilterReplay(small), c.small) << c.text << c.mode;
        EXPECT_EQ(filter.FilterReplay(large), c.large) << c.text << c.mode;
        EXPECT_EQ(filter.FilterReplay(huge), c.huge) << c.text << c.mode;
    }
}

TEST_F(FilterTest, DurationsByTheirColons)
{
    Store(Defaults(), "default");
    ReplayListFilter& filter = Make();
    // The parts count from the right as seconds, minutes and hours, and none has to stay below 60:
    // "0:90" is 90 s. A part that is no number counts as 0, so "x:5" is 5 s. Four parts keep the
    // value before, so that row relies on the 3600 of the row above it; the order of the rows
    // matters.
    struct Case {
        const char* text;
        int seconds;
    } cases[] = {
        {"90", 90}, {"1:30", 90}, {"0:1:30", 90}, {"0:90", 90}, {"1:00:00", 3600},
        {"1:2:3:4", 3600}, // left as it was
        {"x:5", 5},        {"", 0},
    };
    for (const Case& c : cases) {
        Edit(ReplayListFilter::REPLAY_FILTER_DURATION_EDIT).SetValue(c.text);
        EXPECT_EQ(filter.GetDurationValue(), c.seconds) << c.text;
    }
    Edit(ReplayListFilter::REPLAY_FILTER_DURATION_EDIT).SetValue("1:30");
    Mode(ReplayListFilter::REPLAY_FILTER_DURATION_BUTTON, ">");
    // ">" is strict: 90 s is not longer than 1:30, while 91 s is.
    EXPECT_FALSE(filter.FilterReplay(Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0, 1, 90)));
    EXPECT_TRUE(filter.FilterReplay(Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0, 1, 91)));
    Mode(ReplayListFilter::REPLAY_FILTER_DURATION_BUTTON, "=");
    EXPECT_TRUE(filter.FilterReplay(Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0, 1, 90)));
}

TEST_F(FilterTest, StoredValuesAtConstruction)
{
    ReplayFilterProfile stored = Defaults();
    stored.duration = "1:00:00";
    stored.duration_mode = ">";
    stored.player_num = "40"; // no such entry
    stored.player_mode = "~";  // none of the three
    Store(stored, "mine");
    // The panel is built without being told a profile name, so this has to hold for the stored
    // values to be the ones loaded.
    ASSERT_EQ(settings().GetLastReplayFilterProfileName(), "mine");
    ReplayListFilter& filter = Make();
    EXPECT_EQ(Child<wxChoice>(ReplayListFilter::REPLAY_FILTER_PLAYER_CHOICE).GetSelection(), 0);
    // The stored player number is an entry's index, not a count of players. The 34 entries have
    // indexes 0 to 33, so "40" falls back to entry 0, "All", whose value is -1.
    EXPECT_EQ(Child<wxChoice>(ReplayListFilter::REPLAY_FILTER_PLAYER_CHOICE).GetCount(), 34u);
    EXPECT_EQ(filter.GetPlayerValue(), -1);
    // The value is worked out while the panel is built, with no text typed: the stored "1:00:00"
    // is already 3600 s.
    EXPECT_EQ(filter.GetDurationValue(), 3600);
    EXPECT_FALSE(filter.FilterReplay(Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0, 1, 3599)));
    EXPECT_TRUE(filter.FilterReplay(Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0, 1, 3601)));

    // The stranger label compares as "=" and is shown; presses go "<", ">", "=", "<".
    wxButton& mode = Button(ReplayListFilter::REPLAY_FILTER_PLAYER_BUTTON);
    EXPECT_EQ(mode.GetLabel(), "~");
    // Entry 3 asks for 2 players, so under "=" the record with 2 passes and the one with 3 does
    // not.
    ChoosePlayers(3);
    EXPECT_TRUE(filter.FilterReplay(Record("Cinder Reach v2", "Veldt Wars 3.1", 2, 0, 1, 3601)));
    EXPECT_FALSE(filter.FilterReplay(Record("Cinder Reach v2", "Veldt Wars 3.1", 3, 0, 1, 3601)));
    // The first press leads from the unknown label to "<", just as it would from "=". The fourth
    // shows that the round closes.
    for (const char* label : {"<", ">", "=", "<"}) {
        Press(ReplayListFilter::REPLAY_FILTER_PLAYER_BUTTON);
        EXPECT_EQ(mode.GetLabel(), label);
    }

    // The digits at the front are read and the rest is ignored. Index 5 is the entry labelled "4",
    // because "All" takes index 0.
    stored.player_num = "5 and more";
    Store(stored, "mine");
    // This replaces the first frame, so filter and mode above refer to destroyed windows from here
    // on.
    Make();
    EXPECT_EQ(Child<wxChoice>(ReplayListFilter::REPLAY_FILTER_PLAYER_CHOICE).GetStringSelection(), "4");
    SaveScreenshot(m_frame, "replays_filter_panel");
}

TEST_F(FilterTest, SavedAsDefaultInTheStoresOrder)
{
    ReplayFilterProfile stored = Defaults();
    stored.map = "from mine";
    // The profile loaded is not the one saved to, which lets the checks at the end tell the two
    // apart.
    Store(stored, "mine");
    Make();
    EXPECT_EQ(Edit(ReplayListFilter::REPLAY_FILTER_MAP_EDIT).GetValue(), "from mine");
    Edit(ReplayListFilter::REPLAY_FILTER_MOD_EDIT).SetValue("VW");
    Edit(ReplayListFilter::REPLAY_FILTER_FILESIZE_EDIT).SetValue("12");
    Edit(ReplayListFilter::REPLAY_FILTER_DURATION_EDIT).SetValue("2:00");
    Tick(ReplayListFilter::REPLAY_FILTER_MOD_SHOW, true);
    ChoosePlayers(3);
    Press(ReplayListFilter::REPLAY_FILTER_PLAYER_BUTTON);   // "=" to "<"
    Press(ReplayListFilter::REPLAY_FILTER_FILESIZE_BUTTON); // ">" to "="
    // Saving goes to "default" whatever profile was loaded, and makes that the last used one.
    m_filter->SaveFilterValues();

    EXPECT_EQ(settings().GetLastReplayFilterProfileName(), "default");
    const ReplayFilterProfile saved = settings().GetReplayFilterValues("default");
    // The values differ within each group, so two fields swapped on the way to the store would be
    // noticed: one box is off and the other on, and the three modes are "<", "=" and ">".
    EXPECT_FALSE(saved.map_show);
    EXPECT_TRUE(saved.mod_show);
    EXPECT_EQ(saved.map, "from mine");
    EXPECT_EQ(saved.mod, "VW");
    EXPECT_EQ(saved.filesize, "12");
    EXPECT_EQ(saved.duration, "2:00");
    // The index of the entry is saved, so "3" here means 2 players.
    EXPECT_EQ(saved.player_num, "3");
    EXPECT_EQ(saved.player_mode, "<");
    EXPECT_EQ(saved.filesize_mode, "=");
    EXPECT_EQ(saved.duration_mode, ">");
    // "mine" is as it was.
    EXPECT_EQ(settings().GetReplayFilterValues("mine").mod, "");
}

} // namespace
