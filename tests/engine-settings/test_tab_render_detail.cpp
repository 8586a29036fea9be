// The render detail page on real sliders: their ranges, what they show for stored values,
// what moving them stores, and the two halves of the page.

#include "engine-settings/settingtables.h"
#include "engine-settings/tab_render_detail.h"
#include "pagetest.h"
#include "support/screenshot.h"

#include <wx/slider.h>

#include <iterator>

namespace {

constexpr int kPageId = 1011;

struct Range
{
    int id, min, max;
};
const Range kRanges[] = {{100, 1024, 8192}, {101, 600, 3000}, {102, 20, 120},  {103, 100, 600},
                         {104, 0, 10},      {105, 0, 1},      {106, 100, 1000}, {107, 1000, 20000}};

class TabRenderDetailTest : public PageTest
{
};

TEST_F(TabRenderDetailTest, ShowsTheStoresAndWritesNothing)
{
    // Inside, at both ends and beyond each range; a stored value beyond shows at the end
    // and stays stored.
    const struct {
        const char* name;
        int values[8];
        int shows[8];
    } rows[] = {
        {"inside", {2048, 1000, 80, 300, 3, 0, 350, 5000}, {2048, 1000, 80, 300, 3, 0, 350, 5000}},
        {"at the bottom", {1024, 600, 20, 100, 0, 0, 100, 1000}, {1024, 600, 20, 100, 0, 0, 100, 1000}},
        {"at the top", {8192, 3000, 120, 600, 10, 1, 1000, 20000}, {8192, 3000, 120, 600, 10, 1, 1000, 20000}},
        {"beyond the bottom", {512, 0, -5, 99, -1, -1, 0, 100}, {1024, 600, 20, 100, 0, 0, 100, 1000}},
        {"beyond the top", {16384, 9000, 121, 601, 11, 2, 5000, 50000}, {8192, 3000, 120, 600, 10, 1, 1000, 20000}},
    };
    std::vector<ShowCase> cases;
    for (const auto& row : rows) {
        ShowCase c{row.name, {}, {}};
        for (std::size_t i = 0; i < std::size(RO_SLI); ++i) {
            c.ints[RO_SLI[i].key] = row.values[i];
            c.shows[RO_SLI[i].id] = wxString::Format("%d", row.shows[i]);
        }
        cases.push_back(c);
    }
    CheckShows<tab_render_detail>(kPageId, cases);
}

TEST_F(TabRenderDetailTest, BuildingAddsNoKey)
{
    tab_render_detail* page = BuildOnEmptyStores<tab_render_detail>(kPageId);
    // A missing key reads as 0, shown at each slider's bottom.
    for (const Range& range : kRanges)
        EXPECT_EQ(Shown(Control(page, range.id)), wxString::Format("%d", range.min)) << range.id;
}

TEST_F(TabRenderDetailTest, MovingASliderStoresItsValue)
{
    tab_render_detail* page = Build<tab_render_detail>(kPageId);
    auto key = [](int id, int code, int times = 1) {
        return [=](wxWindow& p) { PressKey(Control(&p, id), code, 0, times); };
    };
    std::vector<ActionCase> cases;
    for (std::size_t i = 0; i < std::size(RO_SLI); ++i) {
        const SettingControl& row = RO_SLI[i];
        const Range& range = kRanges[i];
        const std::string name = row.key.utf8_string();
        cases.push_back({name + " to its top", {{row.key, range.min}}, key(row.id, WXK_END), {{row.key, range.max}}});
        cases.push_back({name + " to its bottom", {{row.key, range.max}}, key(row.id, WXK_HOME), {{row.key, range.min}}});
    }
    // Between the sizes, the shadow map snaps to one of them, on the slider too.
    cases.push_back({"shadow map a step up", {{"ShadowMapSize", 2048}},
                     [](wxWindow& p) {
                         PressKey(Control(&p, 100), WXK_RIGHT);
                         EXPECT_EQ(Shown(Control(&p, 100)), "2048");
                     },
                     {{"ShadowMapSize", 2048}}});
    cases.push_back({"tree radius a step up", {{"TreeRadius", 1000}}, key(101, WXK_RIGHT), {{"TreeRadius", 1001}}});
    // The ground decals: off or on, no position between.
    cases.push_back({"ground decals on", {{"GroundDecals", 0}}, key(105, WXK_RIGHT), {{"GroundDecals", 1}}});
    cases.push_back({"ground decals off", {{"GroundDecals", 1}}, key(105, WXK_LEFT), {{"GroundDecals", 0}}});
    // A stored value beyond the range stays until the slider moves from its end.
    cases.push_back({"particles from beyond", {{"MaxParticles", 50000}}, key(107, WXK_LEFT), {{"MaxParticles", 19999}}});
    CheckActions(*page, cases);
}

TEST_F(TabRenderDetailTest, SlidersInTwoHalvesWithTheirRanges)
{
    tab_render_detail* page = Build<tab_render_detail>(kPageId);
    SaveScreenshot(m_frame, "engine_settings_tab_render_detail");
    EXPECT_EQ(page->GetId(), kPageId);
    EXPECT_EQ(page->GetName(), "Project2");

    EXPECT_EQ(KeyboardOrder(page), (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107}));

    for (std::size_t i = 0; i < std::size(RO_SLI); ++i) {
        SCOPED_TRACE(RO_SLI[i].key);
        wxSlider* slider = Slider(page, kRanges[i].id);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetMin(), kRanges[i].min);
        EXPECT_EQ(slider->GetMax(), kRanges[i].max);
        EXPECT_TRUE(slider->HasFlag(wxSL_LABELS));
        EXPECT_EQ(slider->GetToolTipText(), RO_SLI[i].tooltip[0]);
        // The row reads label, then slider.
        wxWindow* label = StaticText(page, RO_SLI[i].label);
        ASSERT_NE(label, nullptr);
        EXPECT_LT(label->GetRect().x, slider->GetRect().x);
        EXPECT_LT(label->GetRect().y, slider->GetRect().GetBottom());
        EXPECT_GT(label->GetRect().GetBottom(), slider->GetRect().y);
        // Rows 0 to 3 on the left, 4 to 7 on the right, each half top to bottom.
        if (i % 4 != 0) {
            wxSlider* above = Slider(page, kRanges[i - 1].id);
            EXPECT_EQ(above->GetRect().x, slider->GetRect().x);
            EXPECT_LT(above->GetRect().GetBottom(), slider->GetRect().y);
        }
        if (i >= 4) {
            EXPECT_LT(Slider(page, kRanges[i - 4].id)->GetRect().GetRight(),
                      StaticText(page, RO_SLI[i].label)->GetRect().x);
        }
    }
    EXPECT_EQ(BoxTitles(page), std::vector<wxString>{"Rendering detail levels"});
}

} // namespace
