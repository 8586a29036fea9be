// Structural checks of the engine setting tables, presets and resolutions: they catch a
// mistyped id, key or count without restating the rows.

#include "engine-settings/editorutils.h"
#include "engine-settings/presets.h"
#include "engine-settings/settingtables.h"
#include "support/wxprint.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace {

// Checks the setting tables, presets, choice lists and resolutions against each other and against
// a few pinned counts and values. One list gathers the tables with their names, row counts and
// first ids, and the tests that cover whole tables walk it, so a new table has to be entered there
// as well as in the expected sizes. The preset tests compare keys with the row lists, and the
// resolution test reads three parallel arrays with one index. The tests only read the shared
// tables, so they can run in any order.
struct TableInfo
{
    const char* name;
    // Points at the first row only; the length is lost here and has to travel in count.
    const SettingControl* rows;
    int count;
    int first_id;  // -1: no row carries an id
};

// std::size needs the array itself, so the count is taken here, before the table turns into a
// pointer. The name comes from the same argument, so it cannot drift away from the rows.
#define VX_TABLE(table, first) {#table, table, static_cast<int>(std::size(table)), first}
// The order matters to the repeated-key test, which compares table names in the order met here:
// UI_CBOX has to stay ahead of MO_CBOX.
const TableInfo kTables[] = {
    VX_TABLE(UI_ZOOM, 385),  VX_TABLE(RO_SLI, 100),   VX_TABLE(VO_BOX, 250),     VX_TABLE(VO_RBUT, 280),
    VX_TABLE(VO_SLI, 200),   VX_TABLE(VO_SLI_EXT, -1), VX_TABLE(AO_SLI, 400),    VX_TABLE(QA_CBOX, 300),
    VX_TABLE(UI_CBOX, 361),  VX_TABLE(MO_SLI, 660),   VX_TABLE(MO_SLI_EXT, -1),  VX_TABLE(DO_SLI, 500),
    VX_TABLE(DO_CBOX, 540),  VX_TABLE(WR_COMBOX, 320), VX_TABLE(MO_CBOX, 650),   VX_TABLE(MO_RBUT, 680),
    VX_TABLE(RC_TEXT, -1),   VX_TABLE(W4_CONTROLS, 720),
};
#undef VX_TABLE

// The sizes are checked twice, against the numbers written out here and against the arrays
// themselves, so a row added to a table fails until the number here is changed too.
TEST(SettingTables, ControlTableSizesHoldsExactlyTheEighteenTables)
{
    const std::map<wxString, int> expected = {
        {"UI_ZOOM", 1},  {"RO_SLI", 8},     {"VO_BOX", 3},  {"VO_RBUT", 2},    {"VO_SLI", 1},
        {"VO_SLI_EXT", 1}, {"AO_SLI", 3},   {"QA_CBOX", 12}, {"UI_CBOX", 17},  {"MO_SLI", 5},
        {"MO_SLI_EXT", 5}, {"DO_SLI", 1},   {"DO_CBOX", 2}, {"WR_COMBOX", 1},  {"MO_CBOX", 2},
        {"MO_RBUT", 5},  {"RC_TEXT", 2},    {"W4_CONTROLS", 7},
    };
    EXPECT_EQ(control_table_sizes, expected);
    // at throws for a name the map does not hold, so a missing table fails the test instead of
    // counting as zero rows.
    for (const TableInfo& table : kTables)
        EXPECT_EQ(control_table_sizes.at(table.name), table.count) << table.name;

    // Near misses have to stay unknown: another case, a trailing space, one letter short, one
    // letter long.
    for (const char* other : {"", "ui_zoom", "UI_ZOOM ", "W4_CONTROL", "RC_TEXTS"})
        EXPECT_EQ(control_table_sizes.find(other), control_table_sizes.end()) << other;
    EXPECT_EQ(control_table_sizes.count("XX_NONE"), 0u);
    EXPECT_EQ(control_table_sizes.size(), 18u);
}

// A row's id is the first id plus its index: UI_CBOX starts at 361 with seventeen rows and ends at
// 377, short of UI_ZOOM at 385. Inserting a row in the middle shifts the ids of the rows after it.
TEST(SettingTables, IdsAreConsecutiveWithinEachTable)
{
    // Shared by the tables rather than reset for each, so ranges of two tables that run into each
    // other are caught as well.
    std::set<int> seen;
    for (const TableInfo& table : kTables) {
        for (int i = 0; i < table.count; ++i) {
            const SettingControl& row = table.rows[i];
            if (table.first_id < 0) {
                EXPECT_EQ(row.id, -1) << table.name << " row " << i + 1;
                EXPECT_TRUE(row.label.empty()) << table.name << " row " << i + 1;
            } else {
                EXPECT_EQ(row.id, table.first_id + i) << table.name << " row " << i + 1;
                EXPECT_FALSE(row.label.empty()) << table.name << " row " << i + 1;
                EXPECT_TRUE(seen.insert(row.id).second) << "id " << row.id << " used twice";
            }
        }
    }
    // The resolution fields' fixed ids belong to no table.
    EXPECT_EQ(seen.count(kResolutionWidthId), 0u);
    EXPECT_EQ(seen.count(kResolutionHeightId), 0u);
}

TEST(SettingTables, EveryRowHasAKeyAndANumericDefault)
{
    for (const TableInfo& table : kTables) {
        for (int i = 0; i < table.count; ++i) {
            const SettingControl& row = table.rows[i];
            EXPECT_FALSE(row.key.empty()) << table.name << " row " << i + 1;
            EXPECT_FALSE(row.key.Contains(" ")) << row.key;
            long value = 0;
            // ToLong succeeds only when the complete text is a whole number, so a default of "1.5"
            // would fail, even for the decimal setting.
            EXPECT_TRUE(row.default_value.ToLong(&value)) << row.key << " = " << row.default_value;
            EXPECT_EQ(ToLongDecimal(row.default_value), value) << row.key;
        }
    }
}

TEST(SettingTables, KeysRepeatOnlyWhereTheEngineSharesOne)
{
    // A name is added once per row, so the five MO_RBUT rows of CamMode give five equal names,
    // while a key shared by two tables gives two different ones.
    std::map<wxString, std::vector<wxString>> tables_of_key;
    for (const TableInfo& table : kTables)
        for (int i = 0; i < table.count; ++i)
            tables_of_key[table.rows[i].key].push_back(table.name);

    std::map<wxString, std::vector<wxString>> repeated;
    for (const auto& entry : tables_of_key)
        if (entry.second.size() > 1)
            repeated.insert(entry);
    const std::map<wxString, std::vector<wxString>> expected = {
        {"CamMode", {"MO_RBUT", "MO_RBUT", "MO_RBUT", "MO_RBUT", "MO_RBUT"}},
        {"DepthBufferBits", {"VO_RBUT", "VO_RBUT"}},
        {"InvertMouse", {"UI_CBOX", "MO_CBOX"}},
        {"MiniMapFullProxy", {"UI_CBOX", "MO_CBOX"}},
    };
    // The whole map is compared: a new repeat fails just as a vanished one does.
    EXPECT_EQ(repeated, expected);
    EXPECT_EQ(UI_CBOX[15].key, "InvertMouse");
    EXPECT_EQ(UI_CBOX[0].key, "MiniMapFullProxy");
}

TEST(SettingTables, RowListsCoverEveryTableKeyOnce)
{
    // The tables hold 78 rows. CamMode has five of them and DepthBufferBits two, yet each is
    // listed once, which leaves 73: 72 integer rows and one decimal row.
    ASSERT_EQ(std::size(int_setting_rows), 72u);
    ASSERT_EQ(std::size(float_setting_rows), 1u);
    EXPECT_EQ(float_setting_rows[0].key, "BumpWaterAnisotropy");

    std::map<wxString, int> int_keys;
    for (const SettingControl& row : int_setting_rows)
        int_keys[row.key]++;
    EXPECT_EQ(int_keys.size(), 70u);
    std::map<wxString, int> twice;
    for (const auto& entry : int_keys)
        if (entry.second != 1)
            twice.insert(entry);
    EXPECT_EQ(twice, (std::map<wxString, int>{{"InvertMouse", 2}, {"MiniMapFullProxy", 2}}));

    // The integer list holds every key of the tables but the decimal one; the second
    // copy of a repeated key is the MO_CBOX row with its default "1".
    std::set<wxString> table_keys;
    for (const TableInfo& table : kTables)
        for (int i = 0; i < table.count; ++i)
            table_keys.insert(table.rows[i].key);
    // The tables have 71 distinct keys before this line and 70 after it, as many as the integer
    // list.
    table_keys.erase("BumpWaterAnisotropy");
    std::set<wxString> listed;
    for (const auto& entry : int_keys)
        listed.insert(entry.first);
    EXPECT_EQ(listed, table_keys);
    EXPECT_EQ(int_keys.count("BumpWaterAnisotropy"), 0u);

    // Later rows overwrite earlier ones, so what remains is the default that wins when the list is
    // read in order. The order of the two copies is therefore part of the check.
    std::map<wxString, wxString> last_default;
    for (const SettingControl& row : int_setting_rows)
        last_default[row.key] = row.default_value;
    EXPECT_EQ(last_default["InvertMouse"], "1");
    EXPECT_EQ(last_default["MiniMapFullProxy"], "1");
    EXPECT_EQ(int_setting_rows[71].key, "BumpWaterRefraction");
    EXPECT_EQ(int_setting_rows[0].key, "ShadowMapSize");
}

// The texts are compared to the letter, with their spelling, cut-off ending and trailing line
// break. Tidying one in its table fails here.
TEST(SettingTables, OddTextsAreKeptAsTheEngineWroteThem)
{
    EXPECT_TRUE(UI_CBOX[0].tooltip[0].EndsWith("would ")) << UI_CBOX[0].tooltip[0];
    for (const SettingControl& row : MO_SLI_EXT)
        EXPECT_TRUE(row.tooltip[0].StartsWith("Make this the default view when startins Tarnel.\n")) << row.key;
    EXPECT_TRUE(WR_COMBOX[0].tooltip[0].EndsWith("performance.\n"));
    EXPECT_TRUE(W4_CONTROLS[0].tooltip[0].empty());
}

TEST(SettingTables, ChoiceLists)
{
    EXPECT_EQ(std::size(water_quality_choices), 5u);
    // The label of the water quality row is also the first choice of its list, so the two texts
    // have to change together.
    EXPECT_EQ(water_quality_choices[0], WR_COMBOX[0].label);
    EXPECT_EQ(std::size(refraction_choices), 3u);
    ASSERT_EQ(std::size(reflection_size_choices), 4u);
    for (const wxString& size : reflection_size_choices)
        EXPECT_GT(ToLongDecimal(size), 0) << size;
}

TEST(Presets, EveryPresetKeyIsARowListKey)
{
    // A set folds the two keys that have two rows into one entry each, so a count of 1 below
    // simply means that the key is known.
    std::set<wxString> int_keys;
    for (const SettingControl& row : int_setting_rows)
        int_keys.insert(row.key);
    for (const auto& preset : detail_presets)
        EXPECT_EQ(int_keys.count(preset.key), 1u) << preset.key;
    for (const auto& preset : quality_presets)
        EXPECT_EQ(int_keys.count(preset.key), 1u) << preset.key;
    for (const auto& preset : bump_water_presets)
        EXPECT_EQ(int_keys.count(preset.key), 1u) << preset.key;
    EXPECT_EQ(bump_water_anisotropy_preset.key, float_setting_rows[0].key);

    // The detail presets follow the shadow-map to particles sliders.
    ASSERT_EQ(std::size(detail_presets), std::size(RO_SLI));
    // The sizes were asserted equal first, so one index is valid in both arrays.
    for (size_t i = 0; i < std::size(RO_SLI); ++i)
        EXPECT_EQ(detail_presets[i].key, RO_SLI[i].key);
    EXPECT_EQ(std::size(quality_presets), 11u);
    EXPECT_EQ(std::size(bump_water_presets), 6u);
}

TEST(Presets, EveryLevelHasAValueAndUnknownLevelsGiveZero)
{
    for (const auto& preset : detail_presets) {
        // The size also reveals a repeated level name: two equal names among three would leave
        // only two entries.
        EXPECT_EQ(preset.values.size(), 3u) << preset.key;
        for (const wxString& level : detail_level_names)
            EXPECT_EQ(preset.values.count(level), 1u) << preset.key << " " << level;
    }
    for (const auto& preset : quality_presets)
        EXPECT_EQ(preset.values.size(), 5u) << preset.key;
    for (const auto& preset : bump_water_presets)
        EXPECT_EQ(preset.values.size(), 5u) << preset.key;

    // Names match exactly; neither a capital letter nor a doubled space is forgiven. The 0
    // returned is also a real value of some levels, so the value alone does not tell an unknown
    // level from a known one.
    for (const wxString& unknown : {wxString("ultra"), wxString(), wxString("Medium"), wxString("very  high")}) {
        EXPECT_EQ(detail_presets[0].ValueAt(unknown), 0) << unknown;
        EXPECT_EQ(quality_presets[0].ValueAt(unknown), 0) << unknown;
        EXPECT_EQ(bump_water_anisotropy_preset.ValueAt(unknown), 0.0f) << unknown;
    }
    // The sizes are unchanged after the failed lookups: asking for an unknown level must not add
    // it to the map, as operator[] would.
    EXPECT_EQ(detail_presets[0].values.size(), 3u);
    EXPECT_EQ(quality_presets[0].values.size(), 5u);
    EXPECT_EQ(bump_water_anisotropy_preset.values.size(), 5u);
}

TEST(Presets, ValuesThatDoNotRiseWithTheLevel)
{
    // The water quality list puts the choice stored as 3 before the one stored as 2, and these two
    // levels follow the list. The number therefore drops as the level rises.
    const auto& water = quality_presets[1];
    ASSERT_EQ(water.key, "ReflectiveWater");
    EXPECT_EQ(water.ValueAt("high"), 3);
    EXPECT_EQ(water.ValueAt("very high"), 2);
    EXPECT_EQ(bump_water_anisotropy_preset.ValueAt("medium"), 2.0f);
    EXPECT_EQ(bump_water_anisotropy_preset.ValueAt("very high"), 6.0f);
    EXPECT_EQ(bump_water_presets[4].key, "BumpWaterTexSizeReflection");
    EXPECT_EQ(bump_water_presets[4].ValueAt("low"), 0);

    // A repeated level name keeps the later value.
    const wxString names[] = {"a", "b", "a"};
    // The 1 first given to "a" is replaced by 3, which leaves two entries from three names.
    const LevelPreset<int, 3> repeated("Key", names, {1, 2, 3});
    EXPECT_EQ(repeated.values.size(), 2u);
    EXPECT_EQ(repeated.ValueAt("a"), 3);
    EXPECT_EQ(repeated.key, "Key");
}

TEST(Resolutions, LabelsMatchTheirSizesAndOnlyTheLastThreeAreDualScreen)
{
    // One index reads all three arrays, so their lengths are asserted before the loop.
    ASSERT_EQ(std::size(resolution_choices), 13u);
    ASSERT_EQ(std::size(resolution_widths), 13u);
    ASSERT_EQ(std::size(resolution_heights), 13u);
    for (size_t i = 0; i < std::size(resolution_choices); ++i) {
        // A label is its size, optionally followed by a note: 1024 and 768 give "1024 x 768". The
        // " (" required after the size keeps a longer number such as 7680 from passing as 768.
        const wxString size = wxString::Format("%d x %d", resolution_widths[i], resolution_heights[i]);
        const wxString& label = resolution_choices[i];
        EXPECT_TRUE(label == size || label.StartsWith(size + " (")) << label;
        // Both directions are checked: indexes 10 to 12 need the note and indexes 0 to 9 must not
        // have it.
        EXPECT_EQ(label.Contains("(dual-screen)"), static_cast<int>(i) >= kFirstDualScreenResolution) << label;
    }
    EXPECT_EQ(kFirstDualScreenResolution, 10);
}

} // namespace
