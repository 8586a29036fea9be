// The video and quality page on real controls: what it shows for stored values, its
// refresh scopes, the bump-water group that follows the water quality, and what a
// user's clicks, keys and choices store.

#include "content/standinpaths.h"
#include "content/tarnelcorvanelib.h"
#include "engine-settings/settingtables.h"
#include "engine-settings/tab_quality_video.h"
#include "pagetest.h"
#include "support/screenshot.h"
#include "widgets/wxspinctrldbl.h"

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/slider.h>
#include <wx/statbox.h>

#include <cstdlib>
#include <iterator>

namespace {

// Builds the page on real controls and compares what it shows, enables and stores with expected
// maps keyed by control id. The engine values live in two shared maps, one of integers and one of
// floats, next to a shared flag that says whether settings changed. A test fills the maps, builds
// or refreshes the page, and reads the controls back, or it acts as a user would and reads the
// maps. Filling the maps does not touch the controls, so a refresh has to follow before the page
// shows new values, and the flag has to be cleared before each step whose effect on it is checked.
constexpr int kPageId = 1012;
// These two ids are fixed numbers of the page, unlike the ids below, which come from table rows.
constexpr int kWidth = 1111, kHeight = 1112;
// Ids of table rows: 320 is the row of WR_COMBOX, 200 that of VO_SLI, and 280 and 281 are the two
// of VO_RBUT.
constexpr int kWater = 320, kAntiAliasing = 200, kDepth16 = 280, kDepth24 = 281;
// Rows 4 to 6 of W4_CONTROLS, whose ids start at 720; rows 0 to 3 are the group's check boxes.
constexpr int kReflectionSize = 724, kRefraction = 725, kAnisotropy = 726;
const int kBumpWaterIds[] = {720, 721, 722, 723, kReflectionSize, kRefraction, kAnisotropy};
// The labels are separate static texts without an id in the list above, so they are found by their
// text.
const char* const kBumpWaterLabels[] = {"Reflection texture size", "Refraction", "Anisotropy"};

// The check boxes of the page: the video mode, render quality (HighResLos has none here),
// anti-aliasing and bump-water rows.
std::vector<const SettingControl*> CheckBoxRows()
{
    // Gives 3 + 11 + 4 = 18 rows. The pointers lead into the tables themselves, so they stay valid
    // after the function returns.
    std::vector<const SettingControl*> rows;
    for (const SettingControl& row : VO_BOX)
        rows.push_back(&row);
    for (const SettingControl& row : QA_CBOX)
        if (row.key != "HighResLos")
            rows.push_back(&row);
    // Only the first four rows are check boxes; the other three belong to two combo boxes and a
    // number field.
    for (int i = 0; i < 4; ++i)
        rows.push_back(&W4_CONTROLS[i]);
    return rows;
}

// The seven controls are switched as one group, so a single state describes them. The map gives
// both the ids to ask for and the states to expect.
std::map<int, bool> BumpWaterEnabled(bool enabled)
{
    std::map<int, bool> states;
    for (int id : kBumpWaterIds)
        states[id] = enabled;
    return states;
}

// What the table defaults show.
Shows DefaultShows()
{
    // Covers all 27 controls that hold a value, so a comparison with it also notices a control
    // that changed without reason. Check and radio buttons read as "1" or "0", the others as their
    // text or number.
    return {{250, "1"},       {251, "0"},
            {252, "0"},       {kWidth, "1024"},
            {kHeight, "768"}, {300, "0"},
            {301, "1"},       {302, "0"},
            {303, "0"},       {304, "0"},
            {305, "0"},       {306, "1"},
            {307, "0"},       {308, "0"},
            {310, "0"},       {311, "0"},
            {kWater, "Reflective"},
            {kAntiAliasing, "0"},
            {kDepth16, "0"},  {kDepth24, "1"},
            {720, "1"},       {721, "1"},
            {722, "0"},       {723, "1"},
            {kReflectionSize, "128"},
            {kRefraction, "screencopy(fast)"},
            {kAnisotropy, "0"}};
}

// Lays the changes over the defaults, so a case names only what differs and the other controls are
// still expected at their defaults. The bump-water group is expected disabled unless asked for,
// because the default water quality is "Reflective".
ShowCase Case(const std::string& name, IntValues ints, Shows changes, FloatValues floats = {}, bool bump = false)
{
    Shows shows = DefaultShows();
    for (const auto& [id, text] : changes)
        shows[id] = text;
    return {name, std::move(ints), std::move(shows), std::move(floats), BumpWaterEnabled(bump)};
}

// Stores one value under all check box keys. Any number but 0 counts as ticked, so 2 and -7 both
// expect "1".
ShowCase Checks(int value)
{
    IntValues ints;
    Shows shows;
    for (const SettingControl* row : CheckBoxRows()) {
        ints[row->key] = value;
        shows[row->id] = value != 0 ? "1" : "0";
    }
    return Case("every check box " + std::to_string(value), ints, shows);
}

class TabQualityVideoTest : public PageTest
{
protected:
    // The page reads the stores while it is built, so a test that needs other starting values
    // fills them before this call.
    tab_quality_video* BuildPage() { return Build<tab_quality_video>(kPageId); }
};

TEST_F(TabQualityVideoTest, ShowsTheStoresAndWritesNothingButTheFlag)
{
    std::vector<ShowCase> cases = {Case("defaults", {}, {}), Checks(0), Checks(1), Checks(2), Checks(-7)};

    // The third and fourth entries swap their numbers; what the list cannot show is "Basic"
    // with the bump-water group disabled.
    const std::pair<int, const char*> water[] = {{-1, "Basic"},
                                                 {0, "Basic"},
                                                 {1, "Reflective"},
                                                 {2, "Dynamic"},
                                                 {3, "Reflective + refractive"},
                                                 {4, "Bump-mapped"},
                                                 {5, "Basic"}};
    // Only 4 enables the bump-water group; the last argument expects it disabled for the other
    // numbers, including those shown as "Basic".
    for (const auto& [value, text] : water)
        cases.push_back(Case("water " + std::to_string(value), {{"ReflectiveWater", value}}, {{kWater, text}}, {},
                             value == 4));

    // The slider shows the level only when FSAA is exactly 1, limited to 0 to 16: level 20 shows
    // 16 and -3 shows 0, while level 4 under FSAA 2 shows 0.
    const struct {
        int fsaa, level;
        const char* shows;
    } anti_aliasing[] = {{0, 4, "0"}, {1, 4, "4"}, {2, 4, "0"}, {1, 16, "16"}, {1, 20, "16"}, {1, -3, "0"}};
    for (const auto& a : anti_aliasing)
        cases.push_back(Case("FSAA " + std::to_string(a.fsaa) + " level " + std::to_string(a.level),
                             {{"FSAA", a.fsaa}, {"FSAALevel", a.level}}, {{kAntiAliasing, a.shows}}));

    // A depth the buttons cannot show leaves the group as created, its first button on.
    cases.push_back(Case("depth 16", {{"DepthBufferBits", 16}}, {{kDepth16, "1"}, {kDepth24, "0"}}));
    cases.push_back(Case("depth 24", {{"DepthBufferBits", 24}}, {{kDepth16, "0"}, {kDepth24, "1"}}));
    cases.push_back(Case("depth 32", {{"DepthBufferBits", 32}}, {{kDepth16, "1"}, {kDepth24, "0"}}));

    // Sizes and modes the combo boxes cannot show leave them at their first choice.
    const std::pair<int, const char*> sizes[] = {{256, "256"}, {1024, "1024"}, {300, "128"}, {0, "128"}};
    for (const auto& [value, text] : sizes)
        cases.push_back(Case("reflection size " + std::to_string(value), {{"BumpWaterTexSizeReflection", value}},
                             {{kReflectionSize, text}}));
    // Here the stored number is the position in the list, so 2 picks the third choice and anything
    // outside 0 to 2 leaves the first.
    const std::pair<int, const char*> refraction[] = {
        {0, "off"}, {1, "screencopy(fast)"}, {2, "own rendering pass(slow)"}, {3, "off"}, {-1, "off"}, {99, "off"}};
    for (const auto& [value, text] : refraction)
        cases.push_back(
            Case("refraction " + std::to_string(value), {{"BumpWaterRefraction", value}}, {{kRefraction, text}}));

    // The general format; a value beyond 0 to 6 leaves the control at its first value.
    const std::pair<float, const char*> anisotropy[] = {
        {2.3f, "2.3"}, {6.0f, "6"}, {0.25f, "0.25"}, {7.5f, "0"}, {-0.5f, "0"}};
    // Two of these cases show "0", so the stored value goes into the name to keep them apart.
    for (const auto& [value, text] : anisotropy)
        cases.push_back(Case("anisotropy " + std::string(text) + " from " + std::to_string(value), {},
                             {{kAnisotropy, text}}, {{"BumpWaterAnisotropy", value}}));

    cases.push_back(Case("resolution", {{"XResolution", 2560}, {"YResolution", 1024}},
                         {{kWidth, "2560"}, {kHeight, "1024"}}));
    // The fields have no range of their own: a negative number and the largest 32-bit integer
    // appear unchanged.
    cases.push_back(Case("odd resolution", {{"XResolution", -1}, {"YResolution", 2147483647}},
                         {{kWidth, "-1"}, {kHeight, "2147483647"}}));
    // No control shows HighResLos.
    cases.push_back(Case("HighResLos", {{"HighResLos", 0}}, {}));

    CheckShows<tab_quality_video>(kPageId, cases, true);
}

// On a new page such a value leaves the first choice; on a page already filled it leaves what was
// shown before. The two outcomes differ, so the page is first built with showable values other
// than the first ones.
TEST_F(TabQualityVideoTest, AValueAControlCannotShowLeavesItsPreviousChoice)
{
    FillStores({{"BumpWaterTexSizeReflection", 1024}, {"BumpWaterRefraction", 2}, {"DepthBufferBits", 24}},
               {{"BumpWaterAnisotropy", 2.5f}});
    tab_quality_video* page = BuildPage();
    // None of these can be shown: 300 is no listed size, 3 is past the last refraction choice, 32
    // has no button and 7.5 is above 6.
    FillStores({{"BumpWaterTexSizeReflection", 300}, {"BumpWaterRefraction", 3}, {"DepthBufferBits", 32}},
               {{"BumpWaterAnisotropy", 7.5f}});
    // A copy taken before the refresh, to show that the page does not write its old choice over a
    // value it cannot show.
    const IntValues ints = engine_int_values;
    page->RefreshControls(kRefreshEverything);
    // Only the ids matter in the list passed in; the texts found on the page come back in the
    // result.
    EXPECT_EQ(ShownBy(page, {{kReflectionSize, ""}, {kRefraction, ""}, {kDepth24, ""}, {kAnisotropy, ""}}),
              (Shows{{kReflectionSize, "1024"}, {kRefraction, "own rendering pass(slow)"}, {kDepth24, "1"},
                     {kAnisotropy, "2.5"}}));
    EXPECT_EQ(engine_int_values, ints);
    // The store keeps 7.5 although the control still shows 2.5.
    EXPECT_EQ(engine_float_values, (FloatValues{{"BumpWaterAnisotropy", 7.5f}}));
}

TEST_F(TabQualityVideoTest, RefreshScopes)
{
    tab_quality_video* page = BuildPage();
    EXPECT_TRUE(engine_settings_changed) << "building fills the resolution fields";

    // Every group stored anew, then shown scope by scope.
    FillStores({{"Fullscreen", 0},
                {"XResolution", 800},
                {"YResolution", 600},
                {"Shadows", 1},
                {"SmoothLines", 1},
                {"ReflectiveWater", 4},
                {"FSAA", 1},
                {"FSAALevel", 8},
                {"DepthBufferBits", 16},
                {"BumpWaterShoreWaves", 1}},
               {{"BumpWaterAnisotropy", 1.5f}});
    const IntValues ints = engine_int_values;
    // Taken after the stores were filled but before a refresh, so it still holds what the page
    // showed when it was built.
    const Shows before = ShownBy(page, DefaultShows());

    // Codes that stand for no group of this page have to be ignored completely, without even
    // marking the settings changed.
    for (int other : {0, 1999, 2004, kRefreshEverything + 100}) {
        engine_settings_changed = false;
        page->RefreshControls(other);
        EXPECT_EQ(ShownBy(page, DefaultShows()), before) << other;
        EXPECT_FALSE(engine_settings_changed) << other;
    }

    // The quality: its check boxes, the water, the slider and the depth buttons, and the
    // switch that the bump-water group applies only when it is refreshed.
    engine_settings_changed = false;
    page->RefreshControls(kRefreshQuality);
    // The expectation grows from scope to scope. Because the whole page is compared each time, a
    // scope that also refreshes a neighbour's controls fails.
    Shows expected = before;
    expected[300] = "1";
    expected[311] = "1";
    expected[kWater] = "Bump-mapped";
    expected[kAntiAliasing] = "8";
    expected[kDepth16] = "1";
    expected[kDepth24] = "0";
    EXPECT_EQ(ShownBy(page, DefaultShows()), expected);
    // The water already reads "Bump-mapped", but the seven controls stay disabled until their own
    // scope is refreshed below.
    EXPECT_EQ(EnabledBy(page, BumpWaterEnabled(false)), BumpWaterEnabled(false));
    EXPECT_FALSE(engine_settings_changed) << "the quality controls send no events when set";

    // The fields already showed the old resolution during the quality refresh; only this scope
    // brings in 800 and 600.
    page->RefreshControls(kRefreshResolution);
    expected[kWidth] = "800";
    expected[kHeight] = "600";
    EXPECT_EQ(ShownBy(page, DefaultShows()), expected);
    EXPECT_TRUE(engine_settings_changed) << "the resolution fields send their text events";

    // The anisotropy control's changed text sends a text event too, which only marks the
    // settings changed.
    engine_settings_changed = false;
    page->RefreshControls(kRefreshBumpWater);
    expected[722] = "1";
    expected[kAnisotropy] = "1.5";
    EXPECT_EQ(ShownBy(page, DefaultShows()), expected);
    EXPECT_EQ(EnabledBy(page, BumpWaterEnabled(true)), BumpWaterEnabled(true));
    EXPECT_TRUE(engine_settings_changed);
    // The second refresh finds 1.5 already shown. The text does not change, so no event arrives to
    // set the flag.
    engine_settings_changed = false;
    page->RefreshControls(kRefreshBumpWater);
    EXPECT_FALSE(engine_settings_changed) << "an unchanged anisotropy sends nothing";

    engine_settings_changed = false;
    // The video mode check boxes are the one group not yet shown, so only Fullscreen changes here.
    // The flag is set again although the resolution and anisotropy already show their stored
    // numbers.
    page->RefreshControls(kRefreshEverything);
    expected[250] = "0";
    EXPECT_EQ(ShownBy(page, DefaultShows()), expected);
    EXPECT_TRUE(engine_settings_changed);
    // The events of the resolution fields write back the same numbers they show, so the integers
    // equal the copy made before the first refresh.
    EXPECT_EQ(engine_int_values, ints);
}

TEST_F(TabQualityVideoTest, BuildingAddsNoKeyButTheResolutionShown)
{
    // Only the two fields write, the numbers they show: with stores holding nothing else,
    // nothing else appears.
    engine_int_values = {{"XResolution", 1280}, {"YResolution", 1024}};
    // Both stores now lack nearly all of the page's keys. Reading a missing one with operator[]
    // would insert it, and the comparisons below would find the extra entry.
    engine_float_values.clear();
    tab_quality_video* page = BuildPage();
    page->RefreshControls(kRefreshEverything);
    EXPECT_EQ(engine_int_values, (IntValues{{"XResolution", 1280}, {"YResolution", 1024}}));
    EXPECT_TRUE(engine_float_values.empty());
    // A missing key reads like a stored 0: the first water quality and an anisotropy of 0.
    EXPECT_EQ(Shown(Control(page, kWater)), "Basic");
    EXPECT_EQ(Shown(Control(page, kAnisotropy)), "0");
}

// The stand-in content library with an engine settings file of the test's own.
class SavedSettings
{
public:
    SavedSettings()
    {
        // mkdtemp writes the chosen name over the six X characters, so this has to be an array
        // that can be changed, not a pointer to a literal.
        char pattern[] = "/tmp/vx-videopage-XXXXXX";
        // A constructor cannot use the ASSERT macros, since they return from the function; the
        // test itself asserts that the library is loaded.
        EXPECT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // The settings file lies in the new directory, so saving writes there and not into a
        // user's own settings.
        corvanelib().Load(wxString::FromUTF8(CORVANE_STANDIN_FULL), m_root + "/engine.cfg");
    }
    ~SavedSettings()
    {
        // The library lets go of the settings file before its directory is removed. As a
        // destructor this also runs when an ASSERT leaves the test early.
        corvanelib().Unload();
        wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
    }

private:
    wxString m_root;
};

TEST_F(TabQualityVideoTest, TheWaterQualityEnablesTheBumpWaterGroup)
{
    const IntValues bump_water = {{"BumpWaterBlurReflection", 0}, {"BumpWaterUseDepthTexture", 1},
                                  {"BumpWaterShoreWaves", 2},     {"BumpWaterReflection", 0},
                                  {"BumpWaterTexSizeReflection", 256}, {"BumpWaterRefraction", 2}};
    // The water quality goes into a copy, so the original list can serve as the expected values at
    // the end, whatever was chosen in between.
    IntValues ints = bump_water;
    ints["ReflectiveWater"] = 4;
    FillStores(ints, {{"BumpWaterAnisotropy", 3.25f}});
    tab_quality_video* page = BuildPage();
    EXPECT_EQ(EnabledBy(page, BumpWaterEnabled(true)), BumpWaterEnabled(true));
    SaveScreenshot(m_frame, "engine_settings_tab_quality_video");

    // Each choice stores its own number; only "Bump-mapped" enables the seven controls, at
    // once, while the group's labels stay enabled.
    const int numbers[] = {0, 1, 3, 2, 4};
    // The page starts enabled, and this order switches the group off and on twice before a final
    // switch-off. It ends at position 0, and the saved ReflectiveWater of 0 checked at the end
    // depends on that.
    for (int position : {0, 4, 1, 2, 3, 4, 0}) {
        SCOPED_TRACE(position);
        engine_settings_changed = false;
        Choose(Control(page, kWater), position);
        EXPECT_EQ(engine_int_values["ReflectiveWater"], numbers[position]);
        EXPECT_TRUE(engine_settings_changed);
        EXPECT_EQ(EnabledBy(page, BumpWaterEnabled(position == 4)), BumpWaterEnabled(position == 4));
        for (const char* label : kBumpWaterLabels) {
            // A label that is not found is passed over here; the layout test below requires all
            // three.
            if (wxWindow* text = StaticText(page, label)) {
                EXPECT_TRUE(text->IsEnabled()) << label;
            }
        }
    }
    SaveScreenshot(m_frame, "engine_settings_tab_quality_video_bump_water_disabled");

    // The values under the disabled controls stay, and are saved as they are.
    for (const auto& [key, value] : bump_water)
        EXPECT_EQ(engine_int_values[key], value) << key;
    EXPECT_EQ(engine_float_values["BumpWaterAnisotropy"], 3.25f);
    // Loaded only now, because the choices above need just the stores. It lasts to the end of the
    // test, so the saved values can be read back.
    SavedSettings library;
    ASSERT_TRUE(corvanelib().IsLoaded());
    ASSERT_TRUE(SaveEngineSettings());
    // The fallback of -1000 is none of the values stored, so a key that was not saved fails
    // instead of passing by chance.
    for (const auto& [key, value] : bump_water)
        EXPECT_EQ(corvanelib().GetTarnelConfigInt(key, -1000), value) << key;
    // 3.25 has an exact binary form, so an exact comparison is possible.
    EXPECT_EQ(corvanelib().GetTarnelConfigFloat("BumpWaterAnisotropy", -1.0f), 3.25f);
    EXPECT_EQ(corvanelib().GetTarnelConfigInt("ReflectiveWater", -1000), 0);
}

TEST_F(TabQualityVideoTest, UserActionsStoreTheirValues)
{
    tab_quality_video* page = BuildPage();
    // A case gives its name, the starting integers, the action and the expected integers, then the
    // expected floats and last the starting floats.
    std::vector<ActionCase> cases;
    // These helpers return an action to run later, so the id and position are captured by value
    // and the control is looked up only when the case runs.
    auto click = [](int id) { return [id](wxWindow& p) { Click(Control(&p, id)); }; };
    auto choose = [](int id, int position) { return [=](wxWindow& p) { Choose(Control(&p, id), position); }; };
    auto key = [](int id, int code, int times = 1) { return [=](wxWindow& p) { PressKey(Control(&p, id), code, 0, times); }; };

    // The bump-water controls take clicks only while enabled.
    for (const SettingControl* row : CheckBoxRows())
        cases.push_back({"tick " + row->key.utf8_string(), {{row->key, 0}, {"ReflectiveWater", 4}}, click(row->id),
                         {{row->key, 1}}});
    cases.push_back({"untick VSync", {{"VSync", 1}}, click(252), {{"VSync", 0}}});
    // A stored 2 shows as ticked, so one click clears it to 0.
    cases.push_back({"untick a stored 2", {{"Shadows", 2}}, click(300), {{"Shadows", 0}}});

    // Each depth starts from the other one, so that the click changes the selection.
    cases.push_back({"16-bit depth", {{"DepthBufferBits", 24}}, click(kDepth16), {{"DepthBufferBits", 16}}});
    cases.push_back({"24-bit depth", {{"DepthBufferBits", 16}}, click(kDepth24), {{"DepthBufferBits", 24}}});

    // The slider writes two keys: its position as the level, and FSAA as 1 for any position above
    // 0. Back at 0 it clears both.
    cases.push_back({"anti-aliasing to its top", {{"FSAA", 0}, {"FSAALevel", 0}}, key(kAntiAliasing, WXK_END),
                     {{"FSAA", 1}, {"FSAALevel", 16}}});
    cases.push_back({"anti-aliasing to 4", {{"FSAA", 0}, {"FSAALevel", 0}}, key(kAntiAliasing, WXK_RIGHT, 4),
                     {{"FSAA", 1}, {"FSAALevel", 4}}});
    cases.push_back({"anti-aliasing off", {{"FSAA", 1}, {"FSAALevel", 4}}, key(kAntiAliasing, WXK_HOME),
                     {{"FSAA", 0}, {"FSAALevel", 0}}});
    // A level shown as 0 under FSAA 2 moves from 0.
    cases.push_back({"anti-aliasing from FSAA 2", {{"FSAA", 2}, {"FSAALevel", 4}}, key(kAntiAliasing, WXK_RIGHT),
                     {{"FSAA", 1}, {"FSAALevel", 1}}});

    const int water_numbers[] = {0, 1, 3, 2, 4};
    // The starting value always differs from the choice being made. Position 0 starts from 1,
    // since a start at 0 would already show "Basic" and prove nothing.
    for (int position = 0; position < 5; ++position)
        cases.push_back({"water " + water_quality_choices[position].utf8_string(),
                         {{"ReflectiveWater", position == 0 ? 1 : 0}}, choose(kWater, position),
                         {{"ReflectiveWater", water_numbers[position]}}});
    // A value the list cannot show stays stored until the user chooses.
    cases.push_back({"water from 7", {{"ReflectiveWater", 7}}, choose(kWater, 1), {{"ReflectiveWater", 1}}});
    // Position 0 starts from 512, because 128 would already be shown; the other positions start
    // from 128.
    const int sizes[] = {128, 256, 512, 1024};
    for (int position = 0; position < 4; ++position)
        cases.push_back({"reflection size " + std::to_string(sizes[position]),
                         {{"ReflectiveWater", 4}, {"BumpWaterTexSizeReflection", position == 0 ? 512 : 128}},
                         choose(kReflectionSize, position), {{"BumpWaterTexSizeReflection", sizes[position]}}});
    // Unlike the water quality, the refraction stores the list position itself.
    for (int position = 0; position < 3; ++position)
        cases.push_back({"refraction " + refraction_choices[position].utf8_string(),
                         {{"ReflectiveWater", 4}, {"BumpWaterRefraction", position == 0 ? 2 : 0}},
                         choose(kRefraction, position), {{"BumpWaterRefraction", position}}});

    // The anisotropy control stores a float at each step.
    cases.push_back({"anisotropy up from 2.3", {{"ReflectiveWater", 4}}, key(kAnisotropy, WXK_UP), {}, {{"BumpWaterAnisotropy", 2.55f}},
                     {{"BumpWaterAnisotropy", 2.3f}}});
    cases.push_back({"anisotropy down from 6", {{"ReflectiveWater", 4}}, key(kAnisotropy, WXK_DOWN, 2), {},
                     {{"BumpWaterAnisotropy", 5.5f}}, {{"BumpWaterAnisotropy", 6.0f}}});

    // Each change of a resolution field's text: digits store, anything else stores nothing
    // but marks the settings changed.
    cases.push_back({"width typed", {{"XResolution", 1024}},
                     [](wxWindow& p) {
                         // The field is emptied first, or the digits would join the 1024 already
                         // in it.
                         ClearText(Control(&p, kWidth));
                         TypeText(Control(&p, kWidth), "1280");
                     },
                     {{"XResolution", 1280}}});
    cases.push_back({"height typed", {{"YResolution", 768}},
                     [](wxWindow& p) {
                         ClearText(Control(&p, kHeight));
                         TypeText(Control(&p, kHeight), "960");
                     },
                     {{"YResolution", 960}}});
    cases.push_back({"a letter after the width", {{"XResolution", 1280}},
                     [](wxWindow& p) {
                         MoveToEnd(Control(&p, kWidth));
                         TypeText(Control(&p, kWidth), "p");
                         // Shows that the letter really reached the field. "1280p" is no number,
                         // so the case expects no change and the stored 1280 stays.
                         EXPECT_EQ(FieldText(Control(&p, kWidth)), "1280p");
                     },
                     {}});
    cases.push_back({"the height emptied", {{"YResolution", 768}},
                     [](wxWindow& p) { ClearText(Control(&p, kHeight)); }, {}});

    CheckActions(*page, cases);
}

TEST_F(TabQualityVideoTest, ControlsFollowTheirRowsInBoxesAndColumns)
{
    tab_quality_video* page = BuildPage();
    EXPECT_EQ(page->GetId(), kPageId);
    EXPECT_EQ(page->GetName(), "Project2");

    // The boxes come first, then the controls in keyboard order: video mode, depth buffer,
    // render quality, anti-aliasing, bump water.
    bool control_seen = false;
    // The child list follows the order of creation, so one pass with a flag is enough: once a
    // control has been seen, a further box fails.
    for (wxWindow* child : page->GetChildren()) {
        const bool box = dynamic_cast<wxStaticBox*>(child) != nullptr;
        EXPECT_FALSE(box && control_seen) << "box after a control: " << child->GetLabel();
        control_seen = control_seen || !box;
    }
    EXPECT_EQ(BoxTitles(page), (std::vector<wxString>{"Render Quality Options", "Video Mode Options",
                                                      "Anti-Aliasing Options", "Z-/Depth-Buffer", "Bump-mapped Water"}));
    // The ids do not simply rise: 310 and 311 come from the same table as 300 to 308 but stand in
    // the anti-aliasing box, after the water quality.
    const std::vector<int> keyboard = {250, 251, 252, kWidth, kHeight, kDepth16, kDepth24, 300, 301, 302, 303, 304,
                                       305, 306, 307, 308, kWater, 310, 311, kAntiAliasing, 720, 721, 722, 723,
                                       kReflectionSize, kRefraction, kAnisotropy};
    EXPECT_EQ(KeyboardOrder(page), keyboard);
    EXPECT_EQ(page->FindWindow(309), nullptr) << "HighResLos has no control here";

    // Labels and tooltips are the rows'; the water and resolution rows lend their tooltips.
    for (const SettingControl* row : CheckBoxRows()) {
        EXPECT_EQ(Control(page, row->id)->GetLabel(), row->label);
        EXPECT_EQ(Control(page, row->id)->GetToolTipText(), row->tooltip[0]);
    }
    for (const SettingControl* row : {&VO_RBUT[0], &VO_RBUT[1]}) {
        EXPECT_EQ(Control(page, row->id)->GetLabel(), row->label);
        EXPECT_EQ(Control(page, row->id)->GetToolTipText(), row->tooltip[0]);
    }
    // This flag starts a new radio group, so the two depth buttons exclude each other and join no
    // earlier group.
    EXPECT_TRUE(Control(page, kDepth16)->HasFlag(wxRB_GROUP));
    EXPECT_EQ(Control(page, kWidth)->GetToolTipText(), "screen width");
    EXPECT_EQ(Control(page, kHeight)->GetToolTipText(), "screen height");
    EXPECT_EQ(Control(page, kWater)->GetToolTipText(), WR_COMBOX[0].tooltip[0]);
    EXPECT_EQ(Control(page, kAntiAliasing)->GetToolTipText(), VO_SLI[0].tooltip[0]);
    // The combo boxes and the number field take their tooltips from the last three rows; the check
    // boxes of the first four were compared above.
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(Control(page, W4_CONTROLS[i].id)->GetToolTipText(), W4_CONTROLS[i].tooltip[0]);
    for (const char* text : {"Screen Resolution", "x", "Resolution in bit", "Water Quality",
                             "Full-scene anti-aliasing samples", "Reflection texture size", "Refraction", "Anisotropy"})
        EXPECT_NE(StaticText(page, text), nullptr);
    EXPECT_NE(StaticText(page, "If an option needs special hardware to work\nit will be mentioned in the tooltip."),
              nullptr);

    // The choices, read-only.
    auto entries = [&](int id) {
        // A control of another type leaves the list empty, so the comparison fails without a null
        // pointer being used.
        auto* combo = dynamic_cast<wxComboBox*>(Control(page, id));
        std::vector<wxString> list;
        if (combo) {
            EXPECT_TRUE(combo->HasFlag(wxCB_READONLY));
            for (unsigned i = 0; i < combo->GetCount(); ++i)
                list.push_back(combo->GetString(i));
        }
        return list;
    };
    EXPECT_EQ(entries(kWater), std::vector<wxString>(std::begin(water_quality_choices), std::end(water_quality_choices)));
    EXPECT_EQ(entries(kReflectionSize), (std::vector<wxString>{"128", "256", "512", "1024"}));
    EXPECT_EQ(entries(kRefraction), (std::vector<wxString>{"off", "screencopy(fast)", "own rendering pass(slow)"}));
    wxSlider* slider = Slider(page, kAntiAliasing);
    // Asserted, since the lines below use the pointer; the same holds for the anisotropy control.
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMin(), 0);
    // The same limit that turns a stored level of 20 into 16.
    EXPECT_EQ(slider->GetMax(), 16);
    auto* anisotropy = dynamic_cast<wxSpinCtrlDbl*>(Control(page, kAnisotropy));
    ASSERT_NE(anisotropy, nullptr);
    EXPECT_EQ(anisotropy->GetMin(), 0.0);
    // This range is why 7.5 and -0.5 count as values the control cannot show.
    EXPECT_EQ(anisotropy->GetMax(), 6.0);

    // Column 1 the video mode above the depth buffer, column 2 the render quality, column 3
    // anti-aliasing above bump water.
    const wxRect video = Control(page, 250)->GetRect();
    const wxRect depth = Control(page, kDepth16)->GetRect();
    const wxRect quality = Control(page, 300)->GetRect();
    const wxRect smoothing = Control(page, 310)->GetRect();
    const wxRect bump = Control(page, 720)->GetRect();
    EXPECT_LT(video.y, depth.y);
    // The first column holds two boxes, so the one reaching further right has to end before the
    // second column starts.
    EXPECT_LT(std::max(video.GetRight(), depth.GetRight()), quality.x);
    EXPECT_LT(quality.GetRight(), smoothing.x);
    EXPECT_LT(smoothing.y, bump.y);
    EXPECT_LT(Control(page, kWidth)->GetRect().GetRight(), Control(page, kHeight)->GetRect().x);
}

} // namespace
