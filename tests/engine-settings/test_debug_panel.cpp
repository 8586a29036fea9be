// The debug page on real controls: what it shows for stored values and what a user's
// clicks and keys store.

#include "engine-settings/debug_panel.h"
#include "engine-settings/settingtables.h"
#include "pagetest.h"
#include "support/screenshot.h"

#include <wx/checkbox.h>
#include <wx/slider.h>

namespace {

// Two check boxes and a slider are set from stored integers and then clicked or keyed, with the
// shown text and the stored result compared against case tables. A check box has only two states
// to show for any integer, while the slider is limited to 0 to 10, so stored and shown values can
// differ until the user acts. The last test ties the controls to their rows in DO_CBOX and DO_SLI
// and checks their order and position.
constexpr int kPageId = 1009;
// The slider has the lowest id but comes last on the page, so id order says nothing about keyboard
// order.
constexpr int kCatch = 540, kStdout = 541, kVerbose = 500;

class DebugPanelTest : public PageTest
{
};

TEST_F(DebugPanelTest, ShowsTheStoresAndWritesNothing)
{
    // For a check box every nonzero value here counts as ticked: 2, 7 and -1 all show "1". The
    // slider goes to its nearest end instead, so 11 shows "10" and -2 shows "0".
    const struct {
        int catch_ai, stdout_debug, verbose;
        const char* shows[3];
    } rows[] = {
        {0, 0, 0, {"0", "0", "0"}},     {1, 0, 5, {"1", "0", "5"}},   {0, 1, 10, {"0", "1", "10"}},
        {2, 2, 11, {"1", "1", "10"}},   {-1, 7, 15, {"1", "1", "10"}}, {0, 2, -2, {"0", "1", "0"}},
    };
    std::vector<ShowCase> cases;
    // The case name is built from the stored values, such as "catch 2 stdout 2 verbose 11", so a
    // name identifies its row without a separate text.
    for (const auto& row : rows)
        cases.push_back({"catch " + std::to_string(row.catch_ai) + " stdout " + std::to_string(row.stdout_debug) +
                             " verbose " + std::to_string(row.verbose),
                         {{"CatchAIExceptions", row.catch_ai}, {"StdoutDebug", row.stdout_debug}, {"VerboseLevel", row.verbose}},
                         {{kCatch, row.shows[0]}, {kStdout, row.shows[1]}, {kVerbose, row.shows[2]}}});
    CheckShows<debug_panel>(kPageId, cases);
}

TEST_F(DebugPanelTest, BuildingAddsNoKey)
{
    debug_panel* page = BuildOnEmptyStores<debug_panel>(kPageId);
    EXPECT_EQ(ShownBy(page, {{kCatch, ""}, {kStdout, ""}, {kVerbose, ""}}),
              (Shows{{kCatch, "0"}, {kStdout, "0"}, {kVerbose, "0"}}));
}

TEST_F(DebugPanelTest, UserActionsStoreTheirValues)
{
    debug_panel* page = Build<debug_panel>(kPageId);
    // The control is looked up again for each click, in the page handed to the action; id and
    // times are copied because the action outlives this call.
    auto click = [](int id, int times = 1) {
        return [=](wxWindow& p) {
            for (int i = 0; i < times; ++i)
                Click(Control(&p, id));
        };
    };
    auto key = [](int code, int times = 1) { return [=](wxWindow& p) { PressKey(Control(&p, kVerbose), code, 0, times); }; };
    // A click stores the new state as 0 or 1, so an odd value does not come back: a stored 2 shows
    // ticked, the first click stores 0 and the second stores 1. The slider likewise counts from
    // its shown end, so 15 shows as 10 and one Left stores 9, not 14.
    const std::vector<ActionCase> cases = {
        {"tick catch", {{"CatchAIExceptions", 0}}, click(kCatch), {{"CatchAIExceptions", 1}}},
        {"untick catch", {{"CatchAIExceptions", 1}}, click(kCatch), {{"CatchAIExceptions", 0}}},
        {"tick stdout", {{"StdoutDebug", 0}}, click(kStdout), {{"StdoutDebug", 1}}},
        {"a stored 2 clicked", {{"StdoutDebug", 2}}, click(kStdout), {{"StdoutDebug", 0}}},
        {"a stored 2 clicked twice", {{"StdoutDebug", 2}}, click(kStdout, 2), {{"StdoutDebug", 1}}},
        {"verbose to its top", {{"VerboseLevel", 0}}, key(WXK_END), {{"VerboseLevel", 10}}},
        {"verbose to its bottom", {{"VerboseLevel", 10}}, key(WXK_HOME), {{"VerboseLevel", 0}}},
        {"verbose up twice", {{"VerboseLevel", 3}}, key(WXK_RIGHT, 2), {{"VerboseLevel", 5}}},
        // A level beyond 10 shows at the end and stays until the slider moves.
        {"verbose from beyond", {{"VerboseLevel", 15}}, key(WXK_LEFT), {{"VerboseLevel", 9}}},
    };
    CheckActions(*page, cases);
}

TEST_F(DebugPanelTest, ControlsFollowTheirRows)
{
    debug_panel* page = Build<debug_panel>(kPageId);
    SaveScreenshot(m_frame, "engine_settings_debug_panel");
    EXPECT_EQ(page->GetId(), kPageId);
    EXPECT_EQ(page->GetName(), "Project2");

    EXPECT_EQ(KeyboardOrder(page), (std::vector<int>{kCatch, kStdout, kVerbose}));

    // Each control is found by the id in its own row, so this fails if a row's id and tooltip end
    // up on different controls.
    const SettingControl* rows[] = {&DO_CBOX[0], &DO_CBOX[1], &DO_SLI[0]};
    for (const SettingControl* row : rows)
        EXPECT_EQ(Control(page, row->id)->GetToolTipText(), row->tooltip[0]);
    EXPECT_EQ(Control(page, kCatch)->GetLabel(), DO_CBOX[0].label);
    EXPECT_EQ(Control(page, kStdout)->GetLabel(), DO_CBOX[1].label);
    wxSlider* slider = Slider(page, kVerbose);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 10);
    EXPECT_TRUE(slider->HasFlag(wxSL_LABELS));

    // Top to bottom: the two boxes, the label, the slider, all in "Debug Options".
    wxWindow* label = StaticText(page, DO_SLI[0].label);
    ASSERT_NE(label, nullptr);
    // GetBottom is the last pixel row inside the control, so neighbours may touch but not overlap.
    EXPECT_LT(Control(page, kCatch)->GetRect().GetBottom(), Control(page, kStdout)->GetRect().y);
    EXPECT_LT(Control(page, kStdout)->GetRect().GetBottom(), label->GetRect().y);
    EXPECT_LT(label->GetRect().GetBottom(), slider->GetRect().y);
    wxWindow* box = OnlyBox(page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLabel(), "Debug Options");
    // The cast gives all list elements one type, without which the list's type cannot be deduced.
    // GetRect is relative to the parent, so the comparison holds only while the box and these
    // controls share one.
    for (wxWindow* control : {Control(page, kCatch), Control(page, kStdout), label, static_cast<wxWindow*>(slider)})
        EXPECT_TRUE(box->GetRect().Contains(control->GetRect())) << control->GetLabel();
}

} // namespace
