// The UI page on real controls: what it shows for stored values, what a user's clicks and
// keys store, and how it is laid out.

#include "engine-settings/settingtables.h"
#include "engine-settings/tab_ui.h"
#include "pagetest.h"
#include "support/screenshot.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>

#include <array>
#include <iterator>

namespace {

constexpr int kPageId = 1013;
// The camera buttons by label, and the engine's number each stores.
constexpr int kOverhead = 680, kRotatable = 681, kTotalWar = 682, kFirstPerson = 683, kFreeCamera = 684;

using Speeds = std::array<int, 5>;

// One state of the stores and what the page should show for it. Stored and shown values are kept
// apart because a control can show only what lies in its range: a stored zoom of 300 shows as 255,
// and a speed of -5 as 0.
struct UiCase
{
    const char* name;
    int check;        // stored under every UI_CBOX key
    int camera;       // CamMode
    int camera_button;
    // One speed for each MO_SLI row, in table order. MakeCase indexes this array by the table's
    // size, so a table of more than five rows would read past its end.
    Speeds speeds;
    Speeds shown_speeds;
    int zoom;
    int shown_zoom;
};

// Unchanged buttons show the group as created: its first button selected.
const UiCase kUiCases[] = {
    {"checks 0, camera -1, speeds inside", 0, -1, kOverhead, {10, 20, 30, 40, 50}, {10, 20, 30, 40, 50}, 25, 25},
    {"checks 1, camera 0, speeds at the ends", 1, 0, kFirstPerson, {0, 100, 0, 100, 0}, {0, 100, 0, 100, 0}, -255, -255},
    {"checks 2, camera 1, speeds beyond", 2, 1, kOverhead, {-5, 101, 150, -100, 1000}, {0, 100, 100, 0, 100}, 255, 255},
    {"checks -1, camera 2, zoom beyond", -1, 2, kTotalWar, {1, 99, 50, 0, 100}, {1, 99, 50, 0, 100}, 300, 255},
    {"checks 0, camera 3, zoom below", 0, 3, kRotatable, {100, 0, 100, 0, 100}, {100, 0, 100, 0, 100}, -1000, -255},
    {"checks 1, camera 4", 1, 4, kFreeCamera, {10, 10, 10, 10, 100}, {10, 10, 10, 10, 100}, 0, 0},
    {"checks 2, camera 5", 2, 5, kOverhead, {7, 7, 7, 7, 7}, {7, 7, 7, 7, 7}, -40, -40},
};

// Spreads one row over the page: ints gets the stored value under each key, shows gets the text
// expected of each control under its id. Check boxes and radio buttons are expected as "1" or "0",
// sliders and the zoom as decimal numbers.
ShowCase MakeCase(const UiCase& u)
{
    ShowCase c{u.name, {}, {}};
    for (const SettingControl& row : UI_CBOX) {
        c.ints[row.key] = u.check;
        c.shows[row.id] = u.check != 0 ? "1" : "0";
    }
    c.ints["CamMode"] = u.camera;
    // The loop relies on the button ids running without a gap. They don't follow the order of the
    // stored numbers: 680 stores 1, while 683 stores 0.
    for (int id = kOverhead; id <= kFreeCamera; ++id)
        c.shows[id] = id == u.camera_button ? "1" : "0";
    for (std::size_t i = 0; i < std::size(MO_SLI); ++i) {
        c.ints[MO_SLI[i].key] = u.speeds[i];
        c.shows[MO_SLI[i].id] = wxString::Format("%d", u.shown_speeds[i]);
    }
    c.ints["ScrollWheelSpeed"] = u.zoom;
    c.shows[385] = wxString::Format("%d", u.shown_zoom);
    return c;
}

class TabUiTest : public PageTest
{
};

TEST_F(TabUiTest, ShowsTheStoresAndWritesNothing)
{
    std::vector<ShowCase> cases;
    for (const UiCase& u : kUiCases)
        cases.push_back(MakeCase(u));
    // A mix of check values, and a mode whose enabled key is 0 while its speed is positive:
    // the speed shows and the enabled key stays 0.
    ShowCase mixed = MakeCase(kUiCases[0]);
    mixed.name = "checks mixed, a mode disabled with a speed";
    // The boxes are expected off, on, on in turn, so a box tied to another's key can be told
    // apart, which rows with one check value for all can't do.
    for (std::size_t i = 0; i < std::size(UI_CBOX); ++i) {
        mixed.ints[UI_CBOX[i].key] = static_cast<int>(i % 3);
        mixed.shows[UI_CBOX[i].id] = i % 3 ? "1" : "0";
    }
    // Every speed in the copied first row lies between 10 and 50, so this mode's speed is positive
    // whichever slider it has.
    mixed.ints["TWEnabled"] = 0;
    cases.push_back(mixed);
    CheckShows<tab_ui>(kPageId, cases);
}

// First person is the start because it isn't the button a new group selects. A refresh that fell
// back to the group's first button would fail here, where a start at overhead would hide it.
TEST_F(TabUiTest, ACameraNumberItCannotShowLeavesTheButtons)
{
    FillStores({{"CamMode", 0}});
    tab_ui* page = Build<tab_ui>(kPageId);
    // The buttons store 0 to 4, so these are the numbers just below and just above that range and
    // one far off.
    for (int camera : {-1, 5, 1000}) {
        SCOPED_TRACE(camera);
        engine_int_values["CamMode"] = camera;
        page->RefreshControls(kRefreshEverything);
        EXPECT_EQ(Shown(Control(page, kFirstPerson)), "1");
        EXPECT_EQ(engine_int_values["CamMode"], camera);
    }
}

TEST_F(TabUiTest, BuildingAddsNoKey)
{
    tab_ui* page = BuildOnEmptyStores<tab_ui>(kPageId);
    // Missing keys read as 0.
    EXPECT_EQ(Shown(Control(page, MO_SLI[4].id)), "0");
    EXPECT_EQ(Shown(Control(page, UI_CBOX[0].id)), "0");
    EXPECT_EQ(Shown(Control(page, 385)), "0");
}

// Each case gives a name, the values to store first, the user's action and the values expected
// afterwards. CheckActions takes them all together with the one page built here.
TEST_F(TabUiTest, UserActionsStoreTheirValues)
{
    tab_ui* page = Build<tab_ui>(kPageId);
    std::vector<ActionCase> cases;

    // Each action copies its id, since it runs in CheckActions, after the loop has ended.
    for (const SettingControl& row : UI_CBOX)
        cases.push_back({"tick " + row.key.utf8_string(), {{row.key, 0}},
                         [id = row.id](wxWindow& p) { Click(Control(&p, id)); }, {{row.key, 1}}});
    cases.push_back({"untick " + UI_CBOX[3].key.utf8_string(), {{UI_CBOX[3].key, 1}},
                     [](wxWindow& p) { Click(Control(&p, UI_CBOX[3].id)); }, {{UI_CBOX[3].key, 0}}});
    // The box shows ticked for a stored 2. The first click unticks it and the second ticks it
    // again, which stores 1: the 2 can't come back through the box.
    cases.push_back({"a stored 2 clicked twice", {{"ShowClock", 2}},
                     [](wxWindow& p) {
                         Click(Control(&p, 370));
                         Click(Control(&p, 370));
                     },
                     {{"ShowClock", 1}}});

    const std::pair<int, int> cameras[] = {
        {kOverhead, 1}, {kRotatable, 3}, {kTotalWar, 2}, {kFirstPerson, 0}, {kFreeCamera, 4}};
    // The store starts on another camera than the one clicked, 4, or 1 when the button itself
    // stores 4, so that the click has something to change. The id is copied under its own name
    // because C++17 can't capture a structured binding directly.
    for (const auto& [id, number] : cameras)
        cases.push_back({"camera button " + std::to_string(id), {{"CamMode", number == 4 ? 1 : 4}},
                         [id = id](wxWindow& p) { Click(Control(&p, id)); }, {{"CamMode", number}}});
    // Nothing ties the camera to its mode's speed.
    cases.push_back({"camera of a mode with speed 0", {{"CamMode", 1}, {"TWScrollSpeed", 0}, {"TWEnabled", 0}},
                     [](wxWindow& p) { Click(Control(&p, kTotalWar)); }, {{"CamMode", 2}}});

    // MO_SLI_EXT is read by the same index as MO_SLI, so both tables must list the modes in the
    // same order; otherwise a slider would be checked against another mode's enabled key.
    for (std::size_t i = 0; i < std::size(MO_SLI); ++i) {
        const SettingControl& speed = MO_SLI[i];
        const wxString enabled = MO_SLI_EXT[i].key;
        const int id = speed.id;
        // Home jumps to the slider's low end. Reaching 0 must also clear the mode's enabled key,
        // and the next case shows that leaving 0 sets it again.
        cases.push_back({speed.key.utf8_string() + " to 0", {{speed.key, 10}},
                         [id](wxWindow& p) { PressKey(Control(&p, id), WXK_HOME); }, {{speed.key, 0}, {enabled, 0}}});
        cases.push_back({speed.key.utf8_string() + " to 0 and back to 1", {{speed.key, 10}},
                         [id](wxWindow& p) {
                             PressKey(Control(&p, id), WXK_HOME);
                             PressKey(Control(&p, id), WXK_RIGHT);
                         },
                         {{speed.key, 1}, {enabled, 1}}});
        cases.push_back({speed.key.utf8_string() + " to its top", {{speed.key, 0}, {enabled, 0}},
                         [id](wxWindow& p) { PressKey(Control(&p, id), WXK_END); },
                         {{speed.key, 100}, {enabled, 1}}});
    }
    // An enabled key of 0 under a positive speed stays until that mode's slider moves.
    cases.push_back({"another mode's slider moved", {{"TWEnabled", 0}, {"TWScrollSpeed", 50}},
                     [](wxWindow& p) { PressKey(Control(&p, 660), WXK_RIGHT); },
                     {{"OverheadScrollSpeed", 11}, {"OverheadEnabled", 1}}});
    // The move itself, from 50 to 51, sets the enabled key to 1, though the speed was positive
    // before it too.
    cases.push_back({"the mode's own slider moved", {{"TWEnabled", 0}, {"TWScrollSpeed", 50}},
                     [](wxWindow& p) { PressKey(Control(&p, 662), WXK_RIGHT); },
                     {{"TWScrollSpeed", 51}, {"TWEnabled", 1}}});
    // A speed beyond the range stays stored until the slider moves from its end.
    cases.push_back({"a speed beyond the range moved", {{"FPSScrollSpeed", 150}},
                     [](wxWindow& p) { PressKey(Control(&p, 663), WXK_LEFT); },
                     {{"FPSScrollSpeed", 99}, {"FPSEnabled", 1}}});

    // The zoom control: a step sends its update event; typed text alone only marks the
    // settings changed, until Enter takes it.
    cases.push_back({"zoom stepped up", {{"ScrollWheelSpeed", 25}},
                     [](wxWindow& p) { PressKey(Control(&p, 385), WXK_UP); }, {{"ScrollWheelSpeed", 26}}});
    cases.push_back({"zoom stepped down twice", {{"ScrollWheelSpeed", -253}},
                     [](wxWindow& p) { PressKey(Control(&p, 385), WXK_DOWN, 0, 2); }, {{"ScrollWheelSpeed", -255}}});
    // No values are expected because only the text in the field changes; the stored 25 stays.
    cases.push_back({"zoom typed", {{"ScrollWheelSpeed", 25}},
                     [](wxWindow& p) {
                         ClearText(Control(&p, 385));
                         TypeText(Control(&p, 385), "70");
                     },
                     {}});
    cases.push_back({"zoom typed and entered", {{"ScrollWheelSpeed", 25}},
                     [](wxWindow& p) {
                         ClearText(Control(&p, 385));
                         TypeText(Control(&p, 385), "-70");
                         PressKey(Control(&p, 385), WXK_RETURN);
                     },
                     {{"ScrollWheelSpeed", -70}}});

    CheckActions(*page, cases);
}

TEST_F(TabUiTest, ControlsFollowTheirRowsInBoxesAndColumns)
{
    tab_ui* page = Build<tab_ui>(kPageId);
    SaveScreenshot(m_frame, "engine_settings_tab_ui");
    EXPECT_EQ(page->GetId(), kPageId);
    EXPECT_EQ(page->GetName(), "Project2");

    // Keyboard order is creation order: sliders, check boxes, radio buttons, zoom.
    std::vector<int> expected;
    auto append = [&](const auto& table) {
        for (const SettingControl& row : table)
            expected.push_back(row.id);
    };
    append(MO_SLI);
    append(UI_CBOX);
    append(MO_RBUT);
    append(UI_ZOOM);
    EXPECT_EQ(KeyboardOrder(page), expected);

    for (const SettingControl& row : MO_SLI) {
        auto* slider = wxDynamicCast(Control(page, row.id), wxSlider);
        // wxDynamicCast gives null for a window of another class, so this stops the test before
        // the pointer is used.
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), 100);
        EXPECT_EQ(slider->GetToolTipText(), row.tooltip[0]);
        EXPECT_TRUE(slider->HasFlag(wxSL_LABELS));
        EXPECT_NE(StaticText(page, row.label), nullptr);
    }
    for (const SettingControl& row : UI_CBOX) {
        wxWindow* box = Control(page, row.id);
        EXPECT_EQ(box->GetLabel(), row.label);
        EXPECT_EQ(box->GetToolTipText(), row.tooltip[0]);
    }
    for (const SettingControl& row : MO_RBUT) {
        wxWindow* button = Control(page, row.id);
        EXPECT_EQ(button->GetLabel(), row.label);
        EXPECT_EQ(button->GetToolTipText(), row.tooltip[0]);
    }
    // The group style on the first button is what ties the buttons after it into one exclusive
    // set.
    EXPECT_TRUE(Control(page, kOverhead)->HasFlag(wxRB_GROUP));
    auto* zoom = wxDynamicCast(Control(page, 385), wxSpinCtrl);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetMin(), -255);
    EXPECT_EQ(zoom->GetMax(), 255);
    EXPECT_EQ(zoom->GetToolTipText(), UI_ZOOM[0].tooltip[0]);
    EXPECT_NE(StaticText(page, UI_ZOOM[0].label), nullptr);

    // Three columns: the speeds, the switches, the camera above the zoom.
    const wxRect speeds = Control(page, 660)->GetRect();
    const wxRect switches = Control(page, 361)->GetRect();
    const wxRect camera = Control(page, kOverhead)->GetRect();
    const wxRect zoom_rect = zoom->GetRect();
    // Rectangles are relative to each window's parent, so comparing them says something about
    // columns only while these controls share one parent.
    EXPECT_LT(speeds.GetRight(), switches.x);
    EXPECT_LT(switches.GetRight(), camera.x);
    EXPECT_LT(camera.y, zoom_rect.y);
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(Control(page, 660 + i - 1)->GetRect().y, Control(page, 660 + i)->GetRect().y);
    // The camera's title comes before that of the switches, although its column stands to their
    // right.
    EXPECT_EQ(BoxTitles(page), (std::vector<wxString>{"Scroll Speeds (mouse + keyboard)", "Default Camera Mode",
                                            "Misc. UI Options", "Zoom"}));
}

} // namespace
