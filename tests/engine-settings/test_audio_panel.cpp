// The audio page on real sliders: their order on the page, what they show for stored
// values and what moving them stores.

#include "engine-settings/audio_panel.h"
#include "engine-settings/settingtables.h"
#include "pagetest.h"
#include "support/screenshot.h"

#include <wx/slider.h>

namespace {

// Three sliders are driven here with stored integers and key presses, then compared with the text
// they show, the values left in the stores and their place on the page. Each case table ties a
// store key to a control id, and the helpers from the fixture run the cases. The ranges 0 to 128
// for sounds, 0 to 100 for volume and 0 to 150 for replies run through the tests, so a changed
// range has to be changed in the show, action and layout tables together.
constexpr int kPageId = 1007;
constexpr int kMaxSounds = 400, kVolume = 401, kReplies = 402;

class AudioPanelTest : public PageTest
{
};

TEST_F(AudioPanelTest, ShowsTheStoresAndWritesNothing)
{
    // The shows entries follow the field order sounds, volume, replies, which is not the page
    // order. Values outside a range show as its nearest end: 200 sounds show as 128, a volume of
    // 101 as 100, replies of -150 as 0.
    const struct {
        const char* name;
        int sounds, volume, replies;
        const char* shows[3];
    } rows[] = {
        {"inside", 32, 100, 100, {"32", "100", "100"}},
        {"at the bottom", 0, 0, 0, {"0", "0", "0"}},
        {"at the top", 128, 100, 150, {"128", "100", "150"}},
        {"beyond the top", 200, 101, 180, {"128", "100", "150"}},
        {"beyond the bottom", -1, -50, -150, {"0", "0", "0"}},
    };
    std::vector<ShowCase> cases;
    for (const auto& row : rows)
        cases.push_back({row.name,
                         {{"MaxSounds", row.sounds}, {"SoundVolume", row.volume}, {"UnitReplyVolume", row.replies}},
                         {{kMaxSounds, row.shows[0]}, {kVolume, row.shows[1]}, {kReplies, row.shows[2]}}});
    CheckShows<audio_panel>(kPageId, cases);
}

TEST_F(AudioPanelTest, BuildingAddsNoKey)
{
    audio_panel* page = BuildOnEmptyStores<audio_panel>(kPageId);
    // A key missing from the stores shows as the slider's lower end, 0, not as some other default.
    EXPECT_EQ(ShownBy(page, {{kMaxSounds, ""}, {kVolume, ""}, {kReplies, ""}}),
              (Shows{{kMaxSounds, "0"}, {kVolume, "0"}, {kReplies, "0"}}));
}

TEST_F(AudioPanelTest, MovingASliderStoresItsValue)
{
    audio_panel* page = Build<audio_panel>(kPageId);
    // The returned action copies id, code and times, because these parameters are gone by the time
    // it runs; capturing them by reference would leave it dangling.
    auto key = [](int id, int code, int times = 1) {
        return [=](wxWindow& p) { PressKey(Control(&p, id), code, 0, times); };
    };
    // A slider moves on from what it shows, not from what is stored: 200 shows as 128, so one Left
    // stores 127, not 199. Within the range each arrow press counts one, so three Lefts take 100
    // to 97.
    const std::vector<ActionCase> cases = {
        // No sound at all.
        {"sounds to 0", {{"MaxSounds", 32}}, key(kMaxSounds, WXK_HOME), {{"MaxSounds", 0}}},
        {"sounds to the top", {{"MaxSounds", 32}}, key(kMaxSounds, WXK_END), {{"MaxSounds", 128}}},
        {"volume down", {{"SoundVolume", 100}}, key(kVolume, WXK_LEFT, 3), {{"SoundVolume", 97}}},
        {"volume to 0", {{"SoundVolume", 100}}, key(kVolume, WXK_HOME), {{"SoundVolume", 0}}},
        {"replies to the top", {{"UnitReplyVolume", 100}}, key(kReplies, WXK_END), {{"UnitReplyVolume", 150}}},
        {"replies up", {{"UnitReplyVolume", 100}}, key(kReplies, WXK_RIGHT), {{"UnitReplyVolume", 101}}},
        // Beyond the range: stored until the slider moves from its end.
        {"sounds from beyond", {{"MaxSounds", 200}}, key(kMaxSounds, WXK_LEFT), {{"MaxSounds", 127}}},
        {"replies from beyond", {{"UnitReplyVolume", 180}}, key(kReplies, WXK_LEFT), {{"UnitReplyVolume", 149}}},
    };
    CheckActions(*page, cases);
}

TEST_F(AudioPanelTest, TheGlobalVolumeComesFirst)
{
    audio_panel* page = Build<audio_panel>(kPageId);
    // Saved ahead of the checks, so a failing ASSERT further down cannot skip the picture.
    SaveScreenshot(m_frame, "engine_settings_audio_panel");
    EXPECT_EQ(page->GetId(), kPageId);
    EXPECT_EQ(page->GetName(), "Project2");

    // Page order, in keyboard order too: volume, number of sounds, replies; each slider
    // below its own label and with its own row's tooltip, range and ticks.
    EXPECT_EQ(KeyboardOrder(page), (std::vector<int>{kVolume, kMaxSounds, kReplies}));

    // Listed in page order, which the loop's position checks depend on; the table AO_SLI has its
    // first two rows the other way round.
    const struct {
        int id;
        const SettingControl& row;
        int max, ticks;
    } sliders[] = {{kVolume, AO_SLI[1], 100, 10}, {kMaxSounds, AO_SLI[0], 128, 12}, {kReplies, AO_SLI[2], 150, 10}};
    // Lower edge of the previous slider. Each label must start below it, so a slider out of turn
    // fails. GetBottom is the last row inside a rectangle: one with y 10 and height 20 ends at 29,
    // and a neighbour at 30 passes while one at 29 fails.
    int bottom = 0;
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.row.key);
        wxSlider* slider = Slider(page, s.id);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetToolTipText(), s.row.tooltip[0]);
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), s.max);
        EXPECT_EQ(slider->GetTickFreq(), s.ticks);
        EXPECT_TRUE(slider->HasFlag(wxSL_LABELS));
        wxWindow* label = StaticText(page, s.row.label);
        ASSERT_NE(label, nullptr);
        EXPECT_LT(bottom, label->GetRect().y);
        EXPECT_LT(label->GetRect().GetBottom(), slider->GetRect().y);
        bottom = slider->GetRect().GetBottom();
    }

    wxWindow* box = OnlyBox(page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLabel(), "Audio Options");
    EXPECT_GE(box->GetSize().x, 230);
    EXPECT_GE(box->GetSize().y, 100);
    // The last slider is the lowest, as the loop has shown, so it is the one that would stick out
    // at the bottom. The loop also made sure it is not null.
    EXPECT_TRUE(box->GetRect().Contains(Slider(page, kReplies)->GetRect()));
}

} // namespace
