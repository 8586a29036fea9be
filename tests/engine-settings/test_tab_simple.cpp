// The simple page: its levels, resolutions, the current-resolution entry, the volume
// slider and the texts it keeps in the settings store.

#include "engine-settings/editorframetest.h"

#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "engine-settings/enginevalues.h"
#include "engine-settings/presets.h"
#include "engine-settings/settingtables.h"
#include "engine-settings/tab_simple.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/slider.h>

#include <map>

namespace {

// The tests drive the page through its real controls and then compare the shared stores,
// engine_int_values and engine_float_values, and the engine_settings_changed flag. These outlive a
// single control event, so a test that needs a known starting point clears or copies them first.
class SimplePageTest : public EditorFrameTest
{
protected:
    // Gives null both when no window has the id and when the window found is not a combo box, so a
    // wrong id shows up as a null pointer rather than as a bad cast.
    wxComboBox* Choice(wxWindow* frame, int id) { return dynamic_cast<wxComboBox*>(frame->FindWindow(id)); }

    // Replaces the whole engine file, since "wb" truncates it. The ASSERT macros need a void
    // function and leave only this helper: after a failure here the calling test still runs on.
    void WriteEngineFile(const wxString& text)
    {
        // Opening a file for writing does not create its directory, so that has to exist first.
        if (!wxDirExists(m_writable)) {
            ASSERT_TRUE(wxMkdir(m_writable));
        }
        wxFFile file(EngineFilePath(), "wb");
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.Write(text, wxConvUTF8));
    }

    // The current-resolution entry comes after the fixed choices, so it is found by position and
    // not by its text, which varies with the size. The list must not be empty: the count is
    // unsigned and 0 - 1 would wrap.
    static wxString LastEntry(wxComboBox* choice) { return choice->GetString(choice->GetCount() - 1); }
};

TEST_F(SimplePageTest, TheChoicesStartFromTheStoreAndTheEngineConfiguration)
{
    settings_frame* frame = Open();
    wxComboBox* quality = Choice(frame, kQualityLevelChoiceId);
    wxComboBox* detail = Choice(frame, kDetailLevelChoiceId);
    wxComboBox* resolution = Choice(frame, kResolutionChoiceId);
    ASSERT_TRUE(quality && detail && resolution);
    EXPECT_EQ(quality->GetValue(), "medium");
    EXPECT_EQ(detail->GetValue(), "medium");
    ASSERT_EQ(quality->GetCount(), std::size(quality_level_names));
    for (size_t i = 0; i < std::size(quality_level_names); ++i)
        EXPECT_EQ(quality->GetString(i), quality_level_names[i]);
    ASSERT_EQ(detail->GetCount(), std::size(detail_level_names));
    for (size_t i = 0; i < std::size(detail_level_names); ++i)
        EXPECT_EQ(detail->GetString(i), detail_level_names[i]);
    // One entry more than the table: the current resolution is added behind the fixed choices.
    ASSERT_EQ(resolution->GetCount(), std::size(resolution_choices) + 1);
    for (size_t i = 0; i < std::size(resolution_choices); ++i)
        EXPECT_EQ(resolution->GetString(i), resolution_choices[i]);
    // Nothing stored in the engine configuration: its defaults.
    EXPECT_EQ(resolution->GetValue(), "1024 x 768 (current)");
    // Indexes start at 0, so the table's size is exactly the index of the added entry. This tells
    // it apart from the plain "1024 x 768" choice.
    EXPECT_EQ(resolution->GetSelection(), static_cast<int>(std::size(resolution_choices)));
    EXPECT_TRUE(quality->HasFlag(wxCB_READONLY));
    EXPECT_EQ(quality->GetToolTipText(), "Sets all quality options to predefined values according to your choice.");
    EXPECT_EQ(detail->GetToolTipText(), "Sets all detail options to predefined values according to your choice.");
    EXPECT_TRUE(resolution->GetToolTipText().StartsWith("Select the resolution fitting your monitor(s).\n"));
    // Choosing nothing applies nothing.
    EXPECT_FALSE(engine_settings_changed);
    auto* volume = dynamic_cast<wxSlider*>(frame->FindWindow(AO_SLI[1].id));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetMin(), 0);
    EXPECT_EQ(volume->GetMax(), 100);
    EXPECT_EQ(volume->GetValue(), engine_int_values["SoundVolume"]);
    EXPECT_EQ(volume->GetToolTipText(), "overall sound volume");
    Close(frame);

    // Stored levels; the engine configuration holding another size, read afresh by the
    // library's next start.
    corvanelib().Unload();
    // The levels and the engine file must be in place before Open(), because the page takes its
    // starting texts while it is being built.
    settings().SetKelvaneSimpleQuality("very low");
    settings().SetKelvaneSimpleDetail("high");
    WriteEngineFile("XResolution=1600\nYResolution=900\n");
    frame = Open();
    EXPECT_EQ(Choice(frame, kQualityLevelChoiceId)->GetValue(), "very low");
    EXPECT_EQ(Choice(frame, kDetailLevelChoiceId)->GetValue(), "high");
    EXPECT_EQ(Choice(frame, kResolutionChoiceId)->GetValue(), "1600 x 900 (current)");
    Close(frame);
}

TEST_F(SimplePageTest, AStoredTextThatIsNoLevelNameShowsNoLevel)
{
    settings().SetKelvaneSimpleQuality("ultra");
    settings_frame* frame = Open();
    wxComboBox* quality = Choice(frame, kQualityLevelChoiceId);
    // An unknown text selects nothing at all; the page does not fall back to "medium" or to the
    // first level.
    EXPECT_EQ(quality->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(quality->GetValue(), "");
    EXPECT_FALSE(engine_settings_changed);
    // Until the user chooses one.
    ASSERT_TRUE(SelectEntry(quality, "high"));
    // The first preset stands in for the group here; EachLevelAppliesItsWholePresetGroup compares
    // all of them.
    EXPECT_EQ(engine_int_values[quality_presets[0].key], quality_presets[0].ValueAt("high"));
    Close(frame);
}

TEST_F(SimplePageTest, EachLevelAppliesItsWholePresetGroup)
{
    settings_frame* frame = Open();
    for (const wxString& level : quality_level_names) {
        SCOPED_TRACE(level);
        // With both stores emptied, comparing whole maps shows two things at once: each preset key
        // was written, and no other key was touched.
        engine_int_values.clear();
        engine_float_values.clear();
        // Lowered on every pass, so that each level has to raise it by itself and cannot pass on
        // the flag left by the level before.
        engine_settings_changed = false;
        ASSERT_TRUE(SelectEntry(Choice(frame, kQualityLevelChoiceId), level));
        std::map<wxString, int> ints;
        for (const auto& preset : quality_presets)
            ints[preset.key] = preset.ValueAt(level);
        // The quality level also sets the bump water values, including one float, so the expected
        // map is merged from two tables.
        for (const auto& preset : bump_water_presets)
            ints[preset.key] = preset.ValueAt(level);
        EXPECT_EQ(engine_int_values, ints);
        // Counts distinct keys. A key present in both tables would merge into one map entry and
        // make the total fall short.
        EXPECT_EQ(ints.size(), 17u);
        const std::map<wxString, float> floats = {
            {bump_water_anisotropy_preset.key, bump_water_anisotropy_preset.ValueAt(level)}};
        EXPECT_EQ(engine_float_values, floats);
        EXPECT_TRUE(engine_settings_changed);
    }
    for (const wxString& level : detail_level_names) {
        SCOPED_TRACE(level);
        engine_int_values.clear();
        engine_float_values.clear();
        ASSERT_TRUE(SelectEntry(Choice(frame, kDetailLevelChoiceId), level));
        std::map<wxString, int> ints;
        for (const auto& preset : detail_presets)
            ints[preset.key] = preset.ValueAt(level);
        EXPECT_EQ(engine_int_values, ints);
        EXPECT_EQ(ints.size(), 8u);
        // Unlike the quality levels, the detail levels write integers only.
        EXPECT_TRUE(engine_float_values.empty());
    }
    // The level already shown applies its values again, over edits of the same keys.
    engine_int_values["GroundDetail"] = 12345;
    ASSERT_TRUE(SelectEntry(Choice(frame, kDetailLevelChoiceId), detail_level_names[2]));
    // 12345 is only a marker for the user's edit. Its disappearance shows that the preset was
    // written again.
    EXPECT_NE(engine_int_values["GroundDetail"], 12345);
    Close(frame);
}

TEST_F(SimplePageTest, ResolutionsOnEitherSideOfTheDualScreenBoundary)
{
    settings_frame* frame = Open();
    wxComboBox* resolution = Choice(frame, kResolutionChoiceId);
    // The tenth label is the last single-screen one, the eleventh the first dual-screen one.
    ASSERT_EQ(resolution_choices[9], "1920 x 1200 (widescreen)");
    ASSERT_EQ(resolution_choices[10], "2048 x 768 (dual-screen)");
    struct Case
    {
        wxString label;
        int width, height, dual;
    };
    // The cases alternate between dual and single screen, so DualScreenMode must change from 1 to
    // 0 to 1 to 0. A choice that only ever set the flag, or left the old value standing, would
    // fail at the next case.
    const Case cases[] = {
        {"2560 x 1024 (dual-screen)", 2560, 1024, 1},
        {"1920 x 1200 (widescreen)", 1920, 1200, 0},
        {"2048 x 768 (dual-screen)", 2048, 768, 1},
        {"1024 x 768", 1024, 768, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(SelectEntry(resolution, c.label));
        EXPECT_EQ(engine_int_values["XResolution"], c.width);
        EXPECT_EQ(engine_int_values["YResolution"], c.height);
        EXPECT_EQ(engine_int_values["DualScreenMode"], c.dual);
    }
    Close(frame);
}

TEST_F(SimplePageTest, ChoosingTheCurrentEntryStoresNothingButMarksAChange)
{
    settings_frame* frame = Open();
    wxComboBox* resolution = Choice(frame, kResolutionChoiceId);
    // Copies, not references: they keep the state from before the choice for the comparison below.
    const auto ints = engine_int_values;
    const auto floats = engine_float_values;
    ASSERT_FALSE(engine_settings_changed);
    ASSERT_TRUE(SelectEntry(resolution, LastEntry(resolution)));
    EXPECT_EQ(engine_int_values, ints);
    EXPECT_EQ(engine_float_values, floats);
    EXPECT_TRUE(engine_settings_changed);
    Close(frame);
}

TEST_F(SimplePageTest, AfterASwitchTheCurrentEntryComesFromTheStores)
{
    settings_frame* frame = Open();
    ASSERT_TRUE(SelectEntry(Choice(frame, kResolutionChoiceId), "1600 x 1200"));
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuExpertMode));
    DialogAnswerer answer;
    // The answer is queued before the menu command, because the command brings up the dialog and
    // the test cannot act while that waits. Done() then confirms that the dialog was really
    // answered.
    answer.Press(wxID_OK);
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuSimpleMode));
    EXPECT_TRUE(answer.Done());
    // Looked up again through the page after the two mode switches, rather than reusing a pointer
    // from before them.
    wxComboBox* resolution = Choice(PageById(frame, kSimplePageId), kResolutionChoiceId);
    ASSERT_NE(resolution, nullptr);
    // The size chosen earlier as a plain entry, 1600 x 1200, now appears as the current one.
    EXPECT_EQ(resolution->GetValue(), "1600 x 1200 (current)");
    // The engine configuration still holds its defaults: nothing was saved.
    EXPECT_EQ(EngineFile().count("XResolution"), 0u);
    Close(frame);
}

TEST_F(SimplePageTest, WithoutALibraryTheCurrentEntryReadsZero)
{
    // A precondition: this test never calls Open(), and builds the page in a bare frame and
    // notebook instead.
    ASSERT_FALSE(corvanelib().IsLoaded());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "simple page alone");
    auto* notebook = new wxNotebook(frame, wxID_ANY);
    auto* page = new tab_simple(nullptr, notebook, kSimplePageId, "Project2");
    notebook->AddPage(page, "Combined Options");
    frame->Show();
    auto* resolution = dynamic_cast<wxComboBox*>(page->FindWindow(kResolutionChoiceId));
    EXPECT_EQ(resolution->GetValue(), "0 x 0 (current)");
    EXPECT_FALSE(engine_settings_changed);
    // The frame owns the notebook and, through it, the page, so destroying the frame frees all
    // three.
    EXPECT_TRUE(DestroyAndWait(frame));
}

TEST_F(SimplePageTest, AfterAResetTheSliderShowsTheDefaultAndTheChoicesKeepTheirTexts)
{
    settings_frame* frame = Open();
    ASSERT_TRUE(SelectEntry(Choice(frame, kQualityLevelChoiceId), "high"));
    ASSERT_TRUE(SelectEntry(Choice(frame, kResolutionChoiceId), "1280 x 1024"));
    auto* volume = dynamic_cast<wxSlider*>(frame->FindWindow(AO_SLI[1].id));
    // 37 differs from the default of 100, so the reset below has a visible effect on the slider.
    SlideTo(volume, 37);
    EXPECT_EQ(engine_int_values["SoundVolume"], 37);
    DialogAnswerer answer;
    answer.Press(wxID_YES);
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuResetSettings));
    EXPECT_TRUE(answer.Done());
    // Read through the pointer taken before the reset, so the same slider must still exist and
    // have been moved in place.
    EXPECT_EQ(volume->GetValue(), 100);
    EXPECT_EQ(Choice(frame, kQualityLevelChoiceId)->GetValue(), "high");
    EXPECT_EQ(Choice(frame, kDetailLevelChoiceId)->GetValue(), "medium");
    EXPECT_EQ(Choice(frame, kResolutionChoiceId)->GetValue(), "1280 x 1024");
    Close(frame);
}

TEST_F(SimplePageTest, TheExpertButtonStoresNoTexts)
{
    settings_frame* frame = Open();
    ASSERT_TRUE(SelectEntry(Choice(frame, kQualityLevelChoiceId), "low"));
    ASSERT_TRUE(PressButton(PageById(frame, kSimplePageId), kExpertModeButtonId));
    // Still the text from before the choice, although the combo box was set to "low": leaving by
    // this button does not store it.
    EXPECT_EQ(settings().GetKelvaneSimpleQuality(), "medium");
    // The preset values, by contrast, went into the engine store as soon as the level was chosen,
    // and they survive the button.
    EXPECT_EQ(engine_int_values[quality_presets[0].key], quality_presets[0].ValueAt("low"));
    Close(frame);
}

} // namespace
