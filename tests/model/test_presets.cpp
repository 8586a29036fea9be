// Option presets in the configuration file of the suite's own HOME: what is saved, what
// loading puts back and sends, names matched without regard to case, deleting.
#include "core/settings.h"
#include "modeltest.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>

#include <map>
#include <memory>

namespace {

using Values = std::map<wxString, wxString>;
using Names = std::vector<wxString>;

// Copies into a standard vector so that a list can be compared with a braced Names value in one
// EXPECT_EQ, order and length included.
Names List(const wxArrayString& names)
{
    return Names(names.begin(), names.end());
}

// Presets sit in the settings store, which outlives a single test. The fixture therefore empties
// the store before a test rather than after it, so a test that stopped halfway leaves nothing
// behind for the next one.
class Presets : public StandinContentTest
{
protected:
    void SetUp() override
    {
        // The tests compare the whole preset list, for example with Names{"Teams"}, so a preset
        // left by an earlier test would fail them.
        for (const wxString& name : settings().GetPresetList())
            settings().DeletePreset(name);
        // Comes after the deletions, so whatever they may have recorded is not counted by the
        // test.
        FakeUi::Clear();
        // The answer is state shared through the fake. The missing-map test ends with it set to
        // true, so it goes back to "declined" here.
        FakeUi::SetPresetMapAnswer(false);
    }

    // Options of every group, as a loaded game and map declare them.
    static FilledOptions Options(const wxString& startpostype, const wxString& speed, const wxString& water)
    {
        // Put() is used for the options a game or map would declare. The start position type is
        // already known to the wrapper, so setting its value is enough.
        FilledOptions options;
        options.Put(ModOptions, "speed", speed)
            .Put(ModOptions, "commander", "dies")
            .Put(MapOptions, "water", water)
            .Put(EngineOptions, "gamemode", "1");
        // A built-in option of every wrapper.
        options.SetValue("startpostype", startpostype, EngineOptions);
        return options;
    }

    // The stored value as another reader of the file sees it.
    static wxString InFile(const wxString& key)
    {
        // A fresh wxFileConfig parses the file from disk when it is constructed. A value that the
        // settings hold in memory but have not written out would therefore come back as absent.
        wxFileConfig file(wxEmptyString, wxEmptyString, settings().GetChosenPath(), wxEmptyString,
                          wxCONFIG_USE_LOCAL_FILE);
        // Read() leaves the string alone when the key does not exist. The marker thus tells a
        // missing key from one stored with an empty value.
        wxString value = "<absent>";
        file.Read(key, &value);
        return value;
    }

    // Number of recorded user-interface calls with this exact name since the last FakeUi::Clear().
    static size_t Calls(const char* what) { return FakeUi::CallsTo(what).size(); }
};

} // namespace

TEST_F(Presets, SavedToTheFileAndLoadedBackAsTheyWere)
{
    LocalBattle saved;
    // Start position type "2" is what gets the boxes into the preset. With "1", as in the "Random"
    // test below, numrects is written as 0.
    saved.GetOptionsWrapper() = Options("2", "3", "0.5");
    saved.SetHostMap("Cinder Reach v2", "");
    saved.AddStartRect(0, 10, 20, 30, 40);
    saved.AddStartRect(2, 50, 60, 70, 80);
    saved.AddStartRect(5, 1, 2, 3, 4); // above the count: saved all the same
    saved.AddStartRect(3, 9, 9, 9, 9);
    saved.RemoveStartRect(3); // going: not saved
    saved.RestrictUnit("b", 5);
    saved.RestrictUnit("a", 0);
    saved.SaveOptionsPreset("Teams");

    EXPECT_EQ("Teams", saved.GetCurrentPreset());
    // Removing box 3 marks it and keeps its entry, so the count is 4 (boxes 0, 2, 3 and 5)
    // although three are saved.
    EXPECT_EQ(4u, saved.GetNumRects()); // nothing inserted on the way
    EXPECT_EQ(1u, Calls("Ui::ReloadPresetList"));
    EXPECT_EQ(Names{"Teams"}, List(saved.GetPresetList()));

    // Below the preset's name comes the number of the option group: 0 for the game, 1 for the map,
    // 2 for the engine and 3 for the private values (map name, boxes, restrictions).
    const wxString p = "/Hosting/Preset/Teams/";
    EXPECT_EQ("3", InFile(p + "0/speed"));
    EXPECT_EQ("dies", InFile(p + "0/commander"));
    EXPECT_EQ("0.5", InFile(p + "1/water"));
    EXPECT_EQ("2", InFile(p + "2/startpostype"));
    EXPECT_EQ("Cinder Reach v2", InFile(p + "3/mapname"));
    // Boxes are numbered without gaps in the file, and the ally is stored plus one: allies 0, 2
    // and 5 become rect_0 to rect_2 with the values 1, 3 and 6. That leaves 0 free to mean "no
    // box" on reading.
    EXPECT_EQ("3", InFile(p + "3/numrects"));
    EXPECT_EQ("1", InFile(p + "3/rect_0_ally"));
    EXPECT_EQ("10", InFile(p + "3/rect_0_left"));
    EXPECT_EQ("20", InFile(p + "3/rect_0_top"));
    EXPECT_EQ("30", InFile(p + "3/rect_0_right"));
    EXPECT_EQ("40", InFile(p + "3/rect_0_bottom"));
    EXPECT_EQ("3", InFile(p + "3/rect_1_ally"));
    EXPECT_EQ("6", InFile(p + "3/rect_2_ally"));
    EXPECT_EQ("<absent>", InFile(p + "3/rect_3_ally"));
    // Entries are written in name order, not in the order they were made, and a tab ends each one,
    // the last included.
    EXPECT_EQ("a=0\tb=5\t", InFile(p + "3/restrictions"));

    // Another battle whose game and map declare the same options, with boxes of its own.
    LocalBattle loaded;
    // The values differ from the saved ones in all three groups, so a group that loading forgot
    // would show.
    loaded.GetOptionsWrapper() = Options("0", "1", "0");
    // Boxes 1 and 7 do not occur in the preset, which makes their removal visible beside the boxes
    // that are added.
    loaded.AddStartRect(1, 1, 1, 1, 1);
    loaded.AddStartRect(7, 1, 1, 1, 1);
    loaded.RestrictUnit("c", 1);
    FakeUi::Clear();
    LogCapture log;
    // Asked for in lower case. The current preset afterwards carries the stored spelling, "Teams".
    EXPECT_TRUE(loaded.LoadOptionsPreset("teams"));

    EXPECT_EQ("Teams", loaded.GetCurrentPreset());
    OptionsWrapper& options = loaded.GetOptionsWrapper();
    EXPECT_EQ("3", options.GetValue("speed", ModOptions));
    EXPECT_EQ("0.5", options.GetValue("water", MapOptions));
    EXPECT_EQ("2", options.GetValue("startpostype", EngineOptions));
    EXPECT_TRUE(log.Has("speed ::: 3"));

    EXPECT_EQ("Cinder Reach v2", loaded.LoadMap().name); // present here: made the local map
    EXPECT_GT(loaded.LoadMap().info.width, 0);
    const IBattle::StartRectMap boxes = loaded.GetStartRects();
    // Two boxes of its own that are marked for deletion plus three from the preset make five; the
    // marked ones keep their entries.
    ASSERT_EQ(5u, boxes.size());
    EXPECT_TRUE(boxes.at(1).to_delete && boxes.at(7).to_delete); // its own boxes go
    for (unsigned int ally : {0u, 2u, 5u}) {
        EXPECT_TRUE(boxes.at(ally).IsOk() && boxes.at(ally).to_add) << ally;
        EXPECT_EQ(int(ally), boxes.at(ally).ally);
    }
    // Four different edges, so two swapped edges in saving or loading would be noticed.
    EXPECT_EQ(50, boxes.at(2).left);
    EXPECT_EQ(60, boxes.at(2).top);
    EXPECT_EQ(70, boxes.at(2).right);
    EXPECT_EQ(80, boxes.at(2).bottom);
    EXPECT_EQ((std::map<wxString, int>{{"a", 0}, {"b", 5}}), loaded.GetRestrictions());

    // The order is checked along with the content. The first entry depends on the map: when it is
    // missing, as in the test with "Nowhere Flats", the list starts with "SendHostInfo 256"
    // instead.
    EXPECT_EQ((std::vector<wxString>{"SendHostInfo 1", "SendHostInfo 256", "SendHostInfo 256", "SendHostInfo 512",
                                     "Update 3_restrictions", "SendHostInfo 8192"}),
              loaded.sent);
    EXPECT_EQ(1u, Calls("Ui::ReloadPresetList"));
    EXPECT_EQ(0u, Calls("Ui::OnPresetRequiringMap"));
}

TEST_F(Presets, NamesMatchWithoutRegardToCase)
{
    LocalBattle battle;
    battle.GetOptionsWrapper() = Options("0", "1", "0");
    battle.SaveOptionsPreset("teams");
    // Changed between the two saves, so the stored "9" proves that the second save replaced the
    // first and did not just find it.
    battle.GetOptionsWrapper().SetValue("speed", "9", ModOptions);
    battle.SaveOptionsPreset("Teams"); // overwrites the stored one under its stored name
    EXPECT_EQ("teams", battle.GetCurrentPreset());
    EXPECT_EQ(Names{"teams"}, List(settings().GetPresetList()));
    EXPECT_EQ("9", settings().GetHostingPreset("teams", ModOptions)["speed"]);
    EXPECT_EQ("teams", battle.FindPreset("TEAMS"));
    // Whole names are matched: a mere beginning of a stored name finds nothing and gives the empty
    // string.
    EXPECT_EQ("", battle.FindPreset("team"));

    // A second battle, because the first already has a current preset and a failed load could not
    // be seen to leave the name empty.
    LocalBattle other;
    other.GetOptionsWrapper() = Options("0", "1", "0");
    FakeUi::Clear();
    EXPECT_FALSE(other.LoadOptionsPreset("nothing"));
    EXPECT_TRUE(other.GetCurrentPreset().empty());
    EXPECT_TRUE(other.sent.empty());
    EXPECT_EQ(0u, Calls("Ui::ReloadPresetList"));
    EXPECT_TRUE(other.LoadOptionsPreset("TEAMS"));
    EXPECT_EQ("teams", other.GetCurrentPreset());
    EXPECT_EQ("9", other.GetOptionsWrapper().GetValue("speed", ModOptions));
}

TEST_F(Presets, BoxesOnlyWithChosenStartBoxesButAlwaysRemovedOnLoading)
{
    LocalBattle battle;
    battle.GetOptionsWrapper() = Options("1", "1", "0");
    battle.AddStartRect(0, 1, 2, 3, 4);
    battle.SaveOptionsPreset("Random");
    // The map was never set and the box is left out, yet all three keys are written, so a later
    // load finds a definite 0 and empty strings.
    const Values privates = settings().GetHostingPreset("Random", PrivateOptions);
    EXPECT_EQ((Values{{"mapname", ""}, {"numrects", "0"}, {"restrictions", ""}}), privates);

    // Loading marks the battle's box 0 for deletion even though the preset brings no box to
    // replace it; the entry itself stays, hence the count of 1.
    battle.LoadOptionsPreset("Random");
    EXPECT_TRUE(battle.GetStartRect(0).to_delete);
    EXPECT_EQ(1u, battle.GetNumRects());
}

TEST_F(Presets, StoredValuesAreReadAsTheyCome)
{
    // A box with ally value 0 (or below) is no box; a missing edge reads 0; a restriction without
    // "=" restricts the unit with the empty name to 0.
    settings().SetHostingPreset("Odd", PrivateOptions,
                                {{"numrects", "4"},
                                 {"rect_0_ally", "0"},
                                 {"rect_0_left", "5"},
                                 {"rect_1_ally", "2"},
                                 {"rect_1_left", "7"},
                                 {"rect_2_ally", "x"},
                                 {"rect_3_ally", "-4"},
                                 {"restrictions", "tank=3\t\tbare\tx=y=2\t"}});
    LocalBattle battle;
    ASSERT_TRUE(battle.LoadOptionsPreset("odd"));
    const IBattle::StartRectMap boxes = battle.GetStartRects();
    // Of the four entries rect_1 alone counts: ally "2" less one is box 1. The text "x" reads as 0
    // and -4 lies below 1, so both are passed over like the plain 0.
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(7, boxes.at(1).left);
    EXPECT_EQ(0, boxes.at(1).top);
    // The text is cut at tabs and empty pieces are skipped. A piece is split at its last "=", so
    // "x=y=2" restricts the unit "x=y" to 2.
    EXPECT_EQ((std::map<wxString, int>{{"", 0}, {"tank", 3}, {"x=y", 2}}), battle.GetRestrictions());
    EXPECT_EQ(0u, Calls("Ui::OnPresetRequiringMap")); // no map named
}

TEST_F(Presets, AMissingMapIsAskedOfTheUserAndDroppedWhenDeclined)
{
    for (bool download : {false, true}) {
        // Written anew in each pass, because the declined pass blanks the stored map name and the
        // second pass would have nothing to ask about.
        settings().SetHostingPreset("Far", PrivateOptions, {{"mapname", "Nowhere Flats"}, {"numrects", "0"}});
        FakeUi::Clear();
        FakeUi::SetPresetMapAnswer(download);
        LocalBattle battle;
        ASSERT_TRUE(battle.LoadOptionsPreset("Far"));
        ASSERT_EQ(1u, Calls("Ui::OnPresetRequiringMap"));
        EXPECT_EQ("Nowhere Flats", FakeUi::CallsTo("Ui::OnPresetRequiringMap")[0].message);
        EXPECT_EQ(download ? "Nowhere Flats" : "", settings().GetHostingPreset("Far", PrivateOptions)["mapname"]);
        EXPECT_EQ("0", settings().GetHostingPreset("Far", PrivateOptions)["numrects"]); // the rest stays
        // Loaded in both cases, without a map to send.
        EXPECT_EQ("SendHostInfo 256", battle.sent.front());
        EXPECT_EQ("SendHostInfo 8192", battle.sent.back());
    }
}

TEST_F(Presets, DeletingTheCurrentPresetClearsItsName)
{
    LocalBattle battle;
    battle.SaveOptionsPreset("One");
    battle.SaveOptionsPreset("Two");
    settings().SetModDefaultPresetName("Iron Tide 1.4", "One");
    // The latest save makes its preset the current one.
    ASSERT_EQ("Two", battle.GetCurrentPreset());

    FakeUi::Clear();
    // Deleting "One" also clears the default preset of the game that named it, though the battle's
    // current preset is a different one.
    battle.DeletePreset("one"); // another one: the name stays
    EXPECT_EQ("Two", battle.GetCurrentPreset());
    EXPECT_EQ(Names{"Two"}, List(battle.GetPresetList()));
    EXPECT_EQ("", settings().GetModDefaultPresetName("Iron Tide 1.4"));
    EXPECT_EQ(1u, Calls("Ui::ReloadPresetList"));

    // The name is compared without regard to case here too; otherwise "Two" would stay both stored
    // and current.
    battle.DeletePreset("TWO");
    EXPECT_TRUE(battle.GetCurrentPreset().empty());
    EXPECT_TRUE(List(battle.GetPresetList()).empty());

    FakeUi::Clear();
    battle.DeletePreset("Three"); // none such: nothing happens
    EXPECT_EQ(0u, Calls("Ui::ReloadPresetList"));
}
