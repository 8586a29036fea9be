// The editor frame: the pages of each stored mode, the mode switches, saving, resetting
// and closing, driven through its menus and its pages' controls.

#include "engine-settings/editorframetest.h"

#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "engine-settings/enginevalues.h"
#include "engine-settings/settingtables.h"
#include "engine-settings/tab_simple.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/screenshot.h"

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/slider.h>

namespace {

const std::vector<wxString> kExpertLabels = {"UI options", "Render quality / Video mode", "Render detail", "Audio",
                                             "Debug"};
// Matches the labels by position: "UI options" is page 1013 and "Debug" is page 1009. The simple
// mode shows 1013 too, the one page that both modes share.
const std::vector<wxString> kExpertIds = {"1013", "1012", "1011", "1007", "1009"};
const std::vector<wxString> kSimpleLabels = {"Combined Options", "UI options"};

const wxString kHint = "Changes made on Quality/Detail tab in expert mode\n"
                       " will be lost if you change simple options again.\n"
                       "Also these changes WILL NOT be reflected by the \n"
                       "selected choices on the Combined options tab.\n"
                       "(this message can be disabled in the \"File\" menu)";

// 401; the table is built at start-up, so it is read when a test runs.
int SoundVolumeId()
{
    return AO_SLI[1].id;
}

// Collects the ids in the order of the tabs. The loop condition also tests the notebook for null,
// so a frame without one gives an empty list.
std::vector<wxString> PageIds(wxWindow* frame)
{
    std::vector<wxString> ids;
    wxNotebook* notebook = EditorNotebook(frame);
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
        ids.push_back(wxString::Format("%d", notebook->GetPage(i)->GetId()));
    return ids;
}

// Selects the page by its tab text. If no page has that text the selection stays as it was, and
// the ASSERT reports it.
void SelectLabel(wxWindow* frame, const wxString& label)
{
    wxNotebook* notebook = EditorNotebook(frame);
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        if (notebook->GetPageText(i) == label)
            notebook->SetSelection(i);
    ASSERT_EQ(SelectedPageLabel(frame), label);
}

// The lookup is limited to one page because the combined page and the audio page each have a
// volume slider with this id. Gives null if the page is not there.
wxSlider* SoundSlider(wxWindow* frame, int page_id)
{
    wxWindow* page = PageById(frame, page_id);
    return page ? dynamic_cast<wxSlider*>(page->FindWindow(SoundVolumeId())) : nullptr;
}

// The client area leaves out desktop panels, and its corner need not be at 0, 0. In an area of
// 1024 by 768 at the origin, a 770 by 580 frame belongs at 127, 94.
wxPoint CentredOnScreen(const wxSize& size)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    return wxPoint(screen.x + (screen.width - size.x) / 2, screen.y + (screen.height - size.y) / 2);
}

// The size, each side grown to the least one where it is smaller.
wxSize GrownTo(wxSize size, const wxSize& least)
{
    // IncTo works on each side by itself: 640 by 480 with a least size of 700 by 400 becomes 700
    // by 480. The argument is a copy, so the caller's size stays as it is.
    size.IncTo(least);
    return size;
}

class SettingsFrameTest : public EditorFrameTest
{
};

// ---- building ----

TEST_F(SettingsFrameTest, BuildsThePagesOfTheStoredMode)
{
    struct Case
    {
        int mode;
        std::vector<wxString> labels;
        std::vector<wxString> ids;
        wxString title;
    };
    // 4711 stands for a stored mode that is neither of the two. It gives a frame with no pages,
    // yet with the title of the simple mode.
    const Case cases[] = {
        {kKelvaneExpertMode, kExpertLabels, kExpertIds, "Kelvane (expert mode)"},
        {kKelvaneSimpleMode, kSimpleLabels, {"1010", "1013"}, "Kelvane (simple mode)"},
        {4711, {}, {}, "Kelvane (simple mode)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        settings().SetKelvaneMode(c.mode);
        // This position is stored to show that it is ignored: further down, the frame is expected
        // in the middle of the screen.
        settings().SetWindowPos("SETTINGSFRAME", wxPoint(5, 7));
        settings().SetWindowSize("SETTINGSFRAME", wxSize(640, 480));
        // Whatever was pending before, a built frame has nothing pending.
        engine_settings_changed = true;
        settings_frame* frame = Open();
        EXPECT_EQ(PageLabels(frame), c.labels);
        EXPECT_EQ(PageIds(frame), c.ids);
        // Without pages there is no selection, so the expected label is empty. The test avoids
        // reading the first element of an empty list.
        EXPECT_EQ(SelectedPageLabel(frame), c.labels.empty() ? wxString() : c.labels[0]);
        EXPECT_EQ(frame->GetTitle(), c.title);
        EXPECT_FALSE(engine_settings_changed);
        // A stored size too small for the pages grows to what they need.
        EXPECT_EQ(frame->GetSize(), GrownTo(wxSize(640, 480), frame->GetMinSize()));
        EXPECT_EQ(frame->GetPosition(), CentredOnScreen(frame->GetSize()));
        ASSERT_NE(frame->GetMenuBar(), nullptr);
        if (c.mode == kKelvaneExpertMode) {
            EXPECT_TRUE(MenuItemChecked(frame, kMenuExpertMode));
            SaveScreenshot(frame, "engine_settings_frame_expert");
        } else if (c.mode == kKelvaneSimpleMode) {
            EXPECT_TRUE(MenuItemChecked(frame, kMenuSimpleMode));
        }
        // GTK always keeps one radio item checked; for a mode that is neither the frame
        // checks none itself, so only the first item shows.
        if (c.mode == 4711) {
            EXPECT_FALSE(MenuItemChecked(frame, kMenuExpertMode));
        }
        EXPECT_FALSE(MenuItemChecked(frame, kMenuDisableWarning));
        // Closed within the loop because the mode and the geometry are read when a frame opens, so
        // each case needs a frame of its own.
        Close(frame);
    }
}

TEST_F(SettingsFrameTest, TheFrameNeverGetsSmallerThanItsLargestPage)
{
    settings().SetKelvaneMode(kKelvaneExpertMode);
    settings().SetWindowSize("SETTINGSFRAME", wxSize(1100, 900));
    settings_frame* frame = Open();
    // A size that holds the pages stays as stored.
    EXPECT_EQ(frame->GetSize(), wxSize(1100, 900));
    const wxSize least = frame->GetMinSize();
    // The pages need more than the default 770 by 580, so a frame opened at the default size has
    // to grow.
    EXPECT_GT(least.x, 770);
    EXPECT_GT(least.y, 580);
    // A request below the minimum is not refused but raised to it.
    frame->SetSize(400, 300);
    EXPECT_EQ(frame->GetSize(), least);
    Close(frame);
}

TEST_F(SettingsFrameTest, AFirstStartOpensInSimpleModeWithTheDefaultSizeCentred)
{
    // No mode is stored here beforehand, so the checks show what the frame falls back to.
    settings_frame* frame = Open();
    EXPECT_EQ(PageLabels(frame), kSimpleLabels);
    EXPECT_EQ(frame->GetTitle(), "Kelvane (simple mode)");
    EXPECT_TRUE(MenuItemChecked(frame, kMenuSimpleMode));
    EXPECT_EQ(frame->GetSize(), GrownTo(wxSize(770, 580), frame->GetMinSize()));
    EXPECT_EQ(frame->GetPosition(), CentredOnScreen(frame->GetSize()));
    EXPECT_EQ(settings().GetKelvaneMode(), kKelvaneSimpleMode);

    // The menus in their order, with the items of each.
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabelText(0), "File");
    EXPECT_EQ(bar->GetMenuLabelText(1), "Mode");
    EXPECT_EQ(bar->GetMenuLabelText(2), "Info/Help");
    std::vector<wxString> items;
    // Flattens all menus into one list of "id label" texts with "-" for a separator, for example
    // "50 Save settings". A single comparison then covers ids, labels and order.
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
            items.push_back(item->IsSeparator() ? "-" : wxString::Format("%d %s", item->GetId(), item->GetItemLabelText()));
    const std::vector<wxString> expected = {"50 Save settings", "51 Reset settings to default values",
                                            "53 Disable expert mode warning", "-", "52 Quit",
                                            "61 Simple (few options)", "62 Expert (all options",
                                            "71 About", "72 Contact", "73 Credits", "74 Report a bug"};
    EXPECT_EQ(items, expected);
    EXPECT_TRUE(bar->FindItem(kMenuDisableWarning)->IsCheck());
    EXPECT_TRUE(bar->FindItem(kMenuSimpleMode)->IsRadio());
    EXPECT_TRUE(bar->FindItem(kMenuExpertMode)->IsRadio());
    SaveScreenshot(frame, "engine_settings_frame_simple");
}

TEST_F(SettingsFrameTest, EveryPageOfBothModesOnScreen)
{
    for (const int mode : {kKelvaneSimpleMode, kKelvaneExpertMode}) {
        settings().SetKelvaneMode(mode);
        settings_frame* frame = Open();
        wxNotebook* notebook = EditorNotebook(frame);
        for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
            notebook->SetSelection(i);
            // Lets the newly selected page be laid out and painted before its picture is taken.
            PumpFor(30);
            SaveScreenshot(frame, wxString::Format("engine_settings_%s_page%zu", mode == kKelvaneSimpleMode ? "simple"
                                                                                                         : "expert",
                                                   i + 1));
        }
        Close(frame);
    }
}

// ---- mode switches ----

TEST_F(SettingsFrameTest, TheExpertItemKeepsTheUiPageSelected)
{
    // Both starting pages end at "UI options". If it was selected it stays so, and if the combined
    // page was selected, that page is removed by the switch.
    for (const wxString& selected : kSimpleLabels) {
        SCOPED_TRACE(selected);
        settings().SetKelvaneMode(kKelvaneSimpleMode);
        settings_frame* frame = Open();
        SelectLabel(frame, selected);
        // The combined page leaves the notebook at once but is destroyed later, which the weak
        // reference makes visible.
        wxWeakRef<wxWindow> simple_page = PageById(frame, kSimplePageId);
        ASSERT_TRUE(ChooseMenuItem(frame, kMenuExpertMode));
        EXPECT_EQ(PageLabels(frame), kExpertLabels);
        EXPECT_EQ(PageIds(frame), kExpertIds);
        EXPECT_EQ(SelectedPageLabel(frame), "UI options");
        EXPECT_EQ(frame->GetTitle(), "Kelvane (expert mode)");
        EXPECT_EQ(settings().GetKelvaneMode(), kKelvaneExpertMode);
        EXPECT_TRUE(MenuItemChecked(frame, kMenuExpertMode));
        // The video page filled its resolution fields: closing would ask.
        EXPECT_TRUE(engine_settings_changed);
        EXPECT_TRUE(PumpUntil([&] { return !simple_page; }));
        Close(frame);
    }
}

TEST_F(SettingsFrameTest, TheSimpleItemKeepsTheUiPageOrSelectsTheCombinedOptions)
{
    // Each pair holds the page selected before the switch and the one expected after it. "Audio"
    // and "Render detail" do not exist in the simple mode, so the selection moves to its first
    // page.
    const std::pair<wxString, wxString> cases[] = {
        {"UI options", "UI options"}, {"Audio", "Combined Options"}, {"Render detail", "Combined Options"}};
    for (const auto& [selected, then_selected] : cases) {
        SCOPED_TRACE(selected);
        settings().SetKelvaneMode(kKelvaneExpertMode);
        settings_frame* frame = Open();
        SelectLabel(frame, selected);
        wxWeakRef<wxWindow> ui_page = PageById(frame, kUiPageId);
        // Queued before the menu item is chosen, because the hint is modal and holds up the switch
        // until it is answered.
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& box) {
            EXPECT_EQ(box.GetTitle(), "Hint");
            EXPECT_EQ(BoxText(box), kHint);
            SaveScreenshot(&box, "engine_settings_hint");
        });
        ASSERT_TRUE(ChooseMenuItem(frame, kMenuSimpleMode));
        EXPECT_TRUE(answer.Done());
        EXPECT_EQ(PageLabels(frame), kSimpleLabels);
        EXPECT_EQ(SelectedPageLabel(frame), then_selected);
        // Were the page rebuilt, the reference would be null or point to another object than the
        // page now shown.
        EXPECT_EQ(PageById(frame, kUiPageId), ui_page.get()) << "the UI page survives the switch";
        EXPECT_EQ(frame->GetTitle(), "Kelvane (simple mode)");
        EXPECT_EQ(settings().GetKelvaneMode(), kKelvaneSimpleMode);
        // In contrast to the switch to expert mode, this one builds no video page and leaves no
        // change pending.
        EXPECT_FALSE(engine_settings_changed);
        Close(frame);
    }
}

TEST_F(SettingsFrameTest, TheFileMenuSwitchesTheHintOff)
{
    settings().SetKelvaneMode(kKelvaneExpertMode);
    settings_frame* frame = Open();
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuDisableWarning));
    EXPECT_TRUE(MenuItemChecked(frame, kMenuDisableWarning));
    EXPECT_TRUE(settings().GetKelvaneDisableWarning());
    {
        DialogAnswerer none;  // any box would fail the test
        ASSERT_TRUE(ChooseMenuItem(frame, kMenuSimpleMode));
        // Leaves time for a late box to appear before the count is checked.
        PumpFor(50);
        EXPECT_EQ(none.Answered(), 0);
    }
    EXPECT_EQ(PageLabels(frame), kSimpleLabels);
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuDisableWarning));
    EXPECT_FALSE(settings().GetKelvaneDisableWarning());
    Close(frame);

    // A new frame shows the stored switch.
    settings().SetKelvaneDisableWarning(true);
    frame = Open();
    EXPECT_TRUE(MenuItemChecked(frame, kMenuDisableWarning));
    Close(frame);
}

TEST_F(SettingsFrameTest, TheExpertButtonSwitchesWithoutTouchingTheRemovedPage)
{
    settings_frame* frame = Open();
    wxWeakRef<wxWindow> simple_page = PageById(frame, kSimplePageId);
    ASSERT_TRUE(simple_page);
    // The button sits on the page that the switch removes, so its handler runs inside a window
    // that is on its way out. Destroying the page at once would pull it away under that handler.
    ASSERT_TRUE(PressButton(simple_page.get(), kExpertModeButtonId));
    EXPECT_EQ(PageLabels(frame), kExpertLabels);
    EXPECT_EQ(SelectedPageLabel(frame), "UI options");
    EXPECT_EQ(settings().GetKelvaneMode(), kKelvaneExpertMode);
    EXPECT_TRUE(MenuItemChecked(frame, kMenuExpertMode));
    EXPECT_EQ(frame->GetTitle(), "Kelvane (expert mode)");
    // Destroyed once its click was handled.
    EXPECT_TRUE(PumpUntil([&] { return !simple_page; }));
    Close(frame);
}

TEST_F(SettingsFrameTest, TheItemOfTheShownModeChangesNothing)
{
    const std::pair<int, int> cases[] = {{kKelvaneSimpleMode, kMenuSimpleMode}, {kKelvaneExpertMode, kMenuExpertMode}};
    for (const auto& [mode, item] : cases) {
        SCOPED_TRACE(mode);
        settings().SetKelvaneMode(mode);
        settings_frame* frame = Open();
        const std::vector<wxString> ids = PageIds(frame);
        // The ids alone would not show a rebuild, since new pages carry the same ids. Comparing
        // the first page's address does.
        wxWindow* first = EditorNotebook(frame)->GetPage(0);
        DialogAnswerer none;
        ASSERT_TRUE(ChooseMenuItem(frame, item));
        PumpFor(50);
        EXPECT_EQ(none.Answered(), 0);
        EXPECT_EQ(PageIds(frame), ids);
        EXPECT_EQ(EditorNotebook(frame)->GetPage(0), first);
        EXPECT_EQ(settings().GetKelvaneMode(), mode);
        Close(frame);
    }
}

TEST_F(SettingsFrameTest, WithAStoredModeThatIsNeitherTheModeItemsChangeNothing)
{
    settings().SetKelvaneMode(4711);
    settings_frame* frame = Open();
    DialogAnswerer none;
    // Both items are tried, one after the other: neither may add pages, show the hint or replace
    // the stored 4711.
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuExpertMode));
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuSimpleMode));
    PumpFor(50);
    EXPECT_EQ(none.Answered(), 0);
    EXPECT_TRUE(PageLabels(frame).empty());
    EXPECT_EQ(settings().GetKelvaneMode(), 4711);
    Close(frame);
}

TEST_F(SettingsFrameTest, TwoFramesOnOneStoreSwitchByTheirOwnPages)
{
    settings_frame* first = Open();
    settings_frame* second = Open();
    // The store now says expert while the first frame still shows its simple pages. The rest of
    // the test depends on this disagreement: a frame must go by the pages it has and not by the
    // stored mode.
    ASSERT_TRUE(ChooseMenuItem(second, kMenuExpertMode));
    EXPECT_EQ(settings().GetKelvaneMode(), kKelvaneExpertMode);

    // The first still shows the simple mode: its expert item switches it.
    ASSERT_TRUE(ChooseMenuItem(first, kMenuExpertMode));
    EXPECT_EQ(PageLabels(first), kExpertLabels);

    DialogAnswerer answer;
    answer.Press(wxID_OK);
    ASSERT_TRUE(ChooseMenuItem(first, kMenuSimpleMode));
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(settings().GetKelvaneMode(), kKelvaneSimpleMode);

    // The second shows the expert mode whatever is stored: its expert item neither
    // builds the expert pages again nor drops its UI page.
    wxWindow* ui_page = PageById(second, kUiPageId);
    ASSERT_TRUE(ChooseMenuItem(second, kMenuExpertMode));
    EXPECT_EQ(PageLabels(second), kExpertLabels);
    EXPECT_EQ(PageById(second, kUiPageId), ui_page);
    EXPECT_EQ(settings().GetKelvaneMode(), kKelvaneSimpleMode);
    // The same answerer is used again. Its first answer was spent on the hint of the first frame,
    // so the second frame's hint needs another.
    answer.Press(wxID_OK);
    ASSERT_TRUE(ChooseMenuItem(second, kMenuSimpleMode));
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(PageLabels(second), kSimpleLabels);
    Close(first);
    Close(second);
}

// ---- saving and resetting ----

TEST_F(SettingsFrameTest, SaveWritesTheChangeAndStoresTheSimpleTextsAsShown)
{
    settings_frame* frame = Open();
    // Kept to show after the save that the menu item wrote the engine's settings but not the
    // store's own file.
    const wxString store_before = StoreFile();
    // Moved through the control and not in the value store, so the page's own handler has to carry
    // the value over and mark the change as pending.
    SlideTo(SoundSlider(frame, kSimplePageId), 37);
    ASSERT_TRUE(SelectEntry(dynamic_cast<wxComboBox*>(frame->FindWindow(kQualityLevelChoiceId)), "low"));
    EXPECT_TRUE(engine_settings_changed);
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuSaveSettings));
    EXPECT_FALSE(engine_settings_changed);
    EXPECT_EQ(EngineFile()["SoundVolume"], "37");
    // A value that nobody touched is in the engine's file too, because a save writes all stored
    // values and not just the changed ones.
    EXPECT_EQ(EngineFile()["Shadows"], wxString::Format("%d", engine_int_values["Shadows"]));
    Settings& store = settings();
    EXPECT_EQ(store.GetKelvaneSimpleQuality(), "low");
    // The detail choice was not touched, yet its shown text is stored with the others. The
    // resolution likewise keeps its display text, "(current)" included.
    EXPECT_EQ(store.GetKelvaneSimpleDetail(), "medium");
    EXPECT_EQ(store.ReadString("/Kelvane/SimpleRes", wxString()), "1024 x 768 (current)");
    // The settings store reaches its file only when the frame closes.
    EXPECT_EQ(StoreFile(), store_before);
    Close(frame);
}

TEST_F(SettingsFrameTest, AFailingSaveKeepsTheFlagAndStillStoresTheSimpleTexts)
{
    // This library can read settings but not write integers, so the frame opens normally and fails
    // when it saves.
    UseLibrary(CORVANE_STANDIN_NOSETCONFIGINT);
    settings_frame* frame = Open();
    // Makes sure the frame did not come up with the path page, which has no level choices to
    // select from.
    ASSERT_EQ(PageLabels(frame), kSimpleLabels);
    ASSERT_TRUE(SelectEntry(dynamic_cast<wxComboBox*>(frame->FindWindow(kDetailLevelChoiceId)), "high"));
    DialogAnswerer answer;
    answer.Press(wxID_OK, [](wxDialog& box) { EXPECT_EQ(box.GetTitle(), "Kelvane Error"); });
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuSaveSettings));
    EXPECT_TRUE(answer.Done());
    EXPECT_TRUE(engine_settings_changed);
    // The texts of the simple page go to the settings store, which does not need the engine's
    // library, so they are kept although the save failed.
    EXPECT_EQ(settings().GetKelvaneSimpleDetail(), "high");
    Close(frame);
}

TEST_F(SettingsFrameTest, ResetAskedFirstThenRefreshesEveryPage)
{
    settings().SetKelvaneMode(kKelvaneExpertMode);
    settings_frame* frame = Open();
    wxSlider* volume = SoundSlider(frame, kAudioPageId);
    ASSERT_NE(volume, nullptr);
    SlideTo(volume, 37);
    // Changed behind the pages' backs to a value other than the default 0, so the reset has
    // something to undo besides the slider.
    engine_int_values["Shadows"] = 2;
    // Copies of both stores, to prove that answering No changes nothing at all.
    const auto ints = engine_int_values;
    const auto floats = engine_float_values;

    DialogAnswerer answer;
    answer.Press(wxID_NO, [](wxDialog& box) {
        EXPECT_EQ(box.GetTitle(), "Confirmation needed");
        EXPECT_EQ(BoxText(box), "Reset ALL settings to default values?");
    });
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuResetSettings));
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(engine_int_values, ints);
    EXPECT_EQ(engine_float_values, floats);
    EXPECT_EQ(volume->GetValue(), 37);

    // The second round answers Yes. The values must return to their defaults, and the slider must
    // follow, since a page that kept showing 37 would no longer match the store.
    answer.Press(wxID_YES);
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuResetSettings));
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(engine_int_values["SoundVolume"], 100);
    EXPECT_EQ(engine_int_values["Shadows"], 0);
    EXPECT_EQ(volume->GetValue(), 100);
    // The page's own controls show the defaults too: its scroll speed of the first camera.
    wxWindow* ui_page = PageById(frame, kUiPageId);
    auto* speed = dynamic_cast<wxSlider*>(ui_page->FindWindow(MO_SLI[0].id));
    ASSERT_NE(speed, nullptr);
    // Compared with the value store and not with a fixed number: what matters is that the control
    // and the store agree after the reset.
    EXPECT_EQ(speed->GetValue(), engine_int_values[MO_SLI[0].key]);
    Close(frame);
}

// ---- closing ----

TEST_F(SettingsFrameTest, QuitWithoutPendingChangesSavesTheStoreButNotTheGeometry)
{
    settings_frame* frame = Open();
    // Moves and resizes the frame away from the stored geometry, so a store written by Quit would
    // show other numbers below.
    frame->SetSize(wxRect(30, 40, 700, 520));
    PumpFor(30);
    // The frame destroys itself when it closes, after which the plain pointer must not be used.
    // The weak reference can still be asked.
    wxWeakRef<settings_frame> alive(frame);
    DialogAnswerer none;
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuQuit));
    EXPECT_TRUE(Gone(alive));
    EXPECT_EQ(none.Answered(), 0);
    // Only the defaults read when the frame opened.
    EXPECT_EQ(settings().GetWindowSize("SETTINGSFRAME", wxSize()), wxSize(770, 580));
    EXPECT_EQ(settings().GetWindowPos("SETTINGSFRAME", wxPoint()), wxPoint(50, 50));
    EXPECT_TRUE(StoreFile().Contains("mode=5001"));
    EXPECT_TRUE(StoreFile().Contains("width=770"));
}

TEST_F(SettingsFrameTest, TheCloseBoxWithoutPendingChangesStoresTheGeometry)
{
    settings_frame* frame = Open();
    frame->SetSize(wxRect(30, 40, 700, 520));
    PumpFor(30);
    // Read back from the frame after the events have run, because the minimum size or the window
    // manager may have changed what was asked for.
    const wxRect rect = frame->GetRect();
    wxWeakRef<settings_frame> alive(frame);
    DialogAnswerer none;
    frame->Close();
    EXPECT_TRUE(Gone(alive));
    EXPECT_EQ(none.Answered(), 0);
    EXPECT_EQ(settings().GetWindowSize("SETTINGSFRAME", wxSize()), rect.GetSize());
    EXPECT_EQ(settings().GetWindowPos("SETTINGSFRAME", wxPoint()), rect.GetPosition());
    EXPECT_TRUE(StoreFile().Contains(wxString::Format("width=%d", rect.width)));
}

TEST_F(SettingsFrameTest, PendingChangesAskBeforeClosing)
{
    struct Case
    {
        int answer;
        bool from_close_box;
        bool closes;
        bool engine_file_written;
    };
    // Yes saves and closes, No closes without saving, and Cancel leaves the frame open with the
    // change still pending, whether the close came from the close box or from Quit.
    const Case cases[] = {
        {wxID_YES, false, true, true},
        {wxID_NO, true, true, false},
        {wxID_CANCEL, true, false, false},
        {wxID_CANCEL, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("answer %d, %s", c.answer, c.from_close_box ? "close box" : "Quit"));
        // The engine's file may be left from the case before, and its SoundVolume entry would then
        // look as if this case had saved it.
        if (wxFileExists(EngineFilePath()))
            wxRemoveFile(EngineFilePath());
        // Drops the geometry that an earlier case stored, so a size of 900 by 720 found at the end
        // was put there by this case.
        settings().DeleteGroupAt("/GUI/SETTINGSFRAME");
        settings_frame* frame = Open();
        frame->SetSize(wxRect(30, 40, 900, 720));
        PumpFor(30);
        wxWeakRef<settings_frame> alive(frame);
        SlideTo(SoundSlider(frame, kSimplePageId), 37);
        DialogAnswerer answer;
        answer.Press(c.answer, [](wxDialog& box) {
            EXPECT_EQ(box.GetTitle(), "Confirmation needed");
            EXPECT_EQ(BoxText(box), "Save Tarnel settings before exiting?");
            SaveScreenshot(&box, "engine_settings_close_question");
        });
        if (c.from_close_box)
            frame->Close();
        else
            ASSERT_TRUE(ChooseMenuItem(frame, kMenuQuit));
        EXPECT_TRUE(answer.Done());
        if (c.closes) {
            EXPECT_TRUE(Gone(alive));
        } else {
            // A frame that wrongly accepted the close would be destroyed from the event loop, so
            // it gets time to do so before the reference is tested.
            PumpFor(50);
            ASSERT_TRUE(alive);
            EXPECT_TRUE(frame->IsShown());
            EXPECT_TRUE(engine_settings_changed);
            Close(frame);
        }
        // The entry is looked for with count, so an absent file or key simply means that nothing
        // was saved. Both directions are checked, written and not written.
        EXPECT_EQ(EngineFile().count("SoundVolume") == 1, c.engine_file_written);
        if (c.engine_file_written) {
            EXPECT_EQ(EngineFile()["SoundVolume"], "37");
        }
        // The close box stores the geometry before it asks, also when the user cancels.
        EXPECT_EQ(settings().GetWindowSize("SETTINGSFRAME", wxSize()) == wxSize(900, 720), c.from_close_box);
    }
}

TEST_F(SettingsFrameTest, YesWithAFailingSaveKeepsTheFrameOpen)
{
    UseLibrary(CORVANE_STANDIN_NOSETCONFIGINT);
    settings_frame* frame = Open();
    wxWeakRef<settings_frame> alive(frame);
    SlideTo(SoundSlider(frame, kSimplePageId), 37);
    ASSERT_TRUE(SelectEntry(dynamic_cast<wxComboBox*>(frame->FindWindow(kQualityLevelChoiceId)), "very high"));
    DialogAnswerer answer;
    // Two boxes follow each other within one menu command: the question whether to save, then the
    // error from the failed save. The answers are used in the order they were queued.
    answer.Press(wxID_YES).Press(wxID_OK, [](wxDialog& box) { EXPECT_EQ(box.GetTitle(), "Kelvane Error"); });
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuQuit));
    EXPECT_TRUE(answer.Done());
    PumpFor(50);
    // Guards the use of the frame pointer below. Had the frame closed in spite of the failed save,
    // the user's change would be lost with it.
    ASSERT_TRUE(alive);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(engine_settings_changed);
    EXPECT_EQ(settings().GetKelvaneSimpleQuality(), "very high");
    Close(frame);
}

TEST_F(SettingsFrameTest, AnExternalExitAsksOnceAndSavesTheStoreEachTime)
{
    settings_frame* frame = Open();
    // A pending change is what makes the first call ask. The next test makes the same call without
    // one and expects no box.
    SlideTo(SoundSlider(frame, kSimplePageId), 37);
    DialogAnswerer answer;
    answer.Press(wxID_YES, [](wxDialog& box) {
        EXPECT_EQ(BoxText(box), "Save Tarnel settings before exiting?");
        EXPECT_EQ(box.FindWindow(wxID_CANCEL), nullptr) << "Yes and No only";
    });
    // Called directly, without a close event, so the frame is still there afterwards and can be
    // called a second time.
    frame->HandleExternalExit();
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(EngineFile()["SoundVolume"], "37");
    EXPECT_EQ(settings().GetKelvaneSimpleQuality(), "medium");
    EXPECT_TRUE(StoreFile().Contains("SimpleQuality=medium"));

    // Asked no more; the store is written again.
    settings().SetKelvaneSimpleDetail("low");
    frame->HandleExternalExit();
    // The count covers both calls: it was 1 after the first and must not rise.
    EXPECT_EQ(answer.Answered(), 1);
    EXPECT_TRUE(StoreFile().Contains("SimpleDetail=low"));

    // Close events leave the frame to go with its parent.
    wxWeakRef<settings_frame> alive(frame);
    // After an external exit, Close() neither destroys the frame nor stores its geometry, so the
    // store still holds the default 770 by 580 and not 700 by 520.
    frame->SetSize(wxRect(30, 40, 700, 520));
    frame->Close();
    PumpFor(50);
    ASSERT_TRUE(alive);
    EXPECT_EQ(settings().GetWindowSize("SETTINGSFRAME", wxSize()), wxSize(770, 580));
    Close(frame);
}

TEST_F(SettingsFrameTest, AnExternalExitWithoutPendingChangesOnlySavesTheStore)
{
    settings_frame* frame = Open();
    DialogAnswerer none;
    // Nothing is pending, so there is no question, but the store still has to reach its file.
    frame->HandleExternalExit();
    EXPECT_EQ(none.Answered(), 0);
    EXPECT_TRUE(StoreFile().Contains("mode=5001"));
    Close(frame);
}

} // namespace
