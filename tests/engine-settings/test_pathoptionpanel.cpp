// The content library's path page: the frame's failure state, a retry with the typed
// path, and the file dialog.

#include "engine-settings/editorframetest.h"

#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "engine-settings/enginevalues.h"
#include "engine-settings/pathoptionpanel.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/screenshot.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

#include <cstdlib>

namespace {

// Starts each test with a stored library path that cannot load, which is what brings the frame up
// with its path page.
class PathPageTest : public EditorFrameTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because m_root, used on the next line, is its member.
        EditorFrameTest::SetUp();
        m_missing = m_root + "/nowhere/corvane.so";
        UseLibrary(m_missing);
    }

    // A frame that cannot read the settings, after the loader's box.
    settings_frame* OpenFailing()
    {
        // The answer is queued before the frame opens, because the box is modal and Open() does
        // not return until something closes it.
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& box) {
            EXPECT_EQ(box.GetTitle(), "Error");
            // The box shows the message without its closing line break.
            EXPECT_EQ(BoxText(box), "Could not access your settings.");
        });
        settings_frame* frame = Open();
        // An EXPECT, since the fatal ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(answer.Done());
        return frame;
    }

    // Gives null unless the notebook holds exactly one page and that page is a PathOptionPanel, so
    // a non-null result also confirms the failure state.
    static PathOptionPanel* PathPage(wxWindow* frame)
    {
        wxNotebook* notebook = EditorNotebook(frame);
        return notebook->GetPageCount() == 1 ? dynamic_cast<PathOptionPanel*>(notebook->GetPage(0)) : nullptr;
    }

    // Returns the first text field among the page's direct children, or null if there is none.
    static wxTextCtrl* Field(wxWindow* page)
    {
        for (wxWindow* child : page->GetChildren())
            if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                return field;
        return nullptr;
    }

    // Reads the store's entry directly. The fallback "(none)" tells a path that was never stored
    // from one stored as an empty string.
    static wxString StoredPath() { return settings().ReadString("/Tarnel/Paths/default/CorvanePath", "(none)"); }

    wxString m_missing;
};

TEST_F(PathPageTest, TheFailureStateShowsOnlyThePathPage)
{
    // With expert mode stored, a plain title and a missing menu bar show that the failure state
    // ignores the mode.
    settings().SetKelvaneMode(kKelvaneExpertMode);
    settings_frame* frame = OpenFailing();
    EXPECT_EQ(frame->GetTitle(), "Kelvane");
    EXPECT_EQ(PageLabels(frame), std::vector<wxString>{"Error!"});
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    PathOptionPanel* page = PathPage(frame);
    ASSERT_NE(page, nullptr);
    wxTextCtrl* field = Field(page);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValue(), m_missing);
    EXPECT_EQ(field->GetToolTipText(), "corvane.so on linux, corvane.dll on windows");
    auto* use = dynamic_cast<wxButton*>(page->FindWindow(kUsePathButtonId));
    auto* browse = dynamic_cast<wxButton*>(page->FindWindow(kBrowseButtonId));
    ASSERT_TRUE(use && browse);
    EXPECT_EQ(use->GetLabel(), "Use this path");
    EXPECT_EQ(browse->GetLabel(), "Browse");
    // The labels are joined with "|" after each, so the first search below also requires that its
    // label ends there. The second looks for a fragment within a longer text.
    wxString texts;
    for (wxWindow* child : page->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            texts += text->GetLabel() + "|";
    EXPECT_TRUE(texts.Contains("Path to corvane shared library|"));
    EXPECT_TRUE(texts.Contains("the \"Use this Path\" button to try again."));
    SaveScreenshot(frame, "engine_settings_path_page");
    Close(frame);
}

TEST_F(PathPageTest, AnEmptyPathIsStoredAndRefusedAndThePageStays)
{
    settings_frame* frame = OpenFailing();
    PathOptionPanel* page = PathPage(frame);
    Field(page)->SetValue("");
    // Taken before the attempts: the refused path reaches the store in memory, but the store's
    // file must stay as it was.
    const wxString store_file = StoreFile();
    // The second round shows that the page still works after a refusal and that the same message
    // comes again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& box) {
            EXPECT_EQ(box.GetTitle(), "Tarnel error");
            EXPECT_EQ(BoxText(box), "Kelvane is unable to load your corvane library.\n"
                                    "You might want to take another look at your corvane setting.\n"
                                    "Your Tarnel version has to be 0.76 or newer, otherwise \n"
                                    "this will fail in any case.");
        });
        ASSERT_TRUE(PressButton(page, kUsePathButtonId));
        EXPECT_TRUE(answer.Done());
        EXPECT_EQ(StoredPath(), "");
        EXPECT_FALSE(corvanelib().IsLoaded());
        // Gives a delayed rebuild or removal of the page time to happen, so the checks that follow
        // would notice it.
        PumpFor(30);
        EXPECT_EQ(PathPage(frame), page);
        EXPECT_EQ(Field(page)->GetValue(), "");
        EXPECT_EQ(frame->GetMenuBar(), nullptr);
        EXPECT_EQ(StoreFile(), store_file);
    }
    Close(frame);
}

TEST_F(PathPageTest, TheStandInsPathRebuildsTheFrameInItsStoredMode)
{
    settings().SetKelvaneMode(kKelvaneExpertMode);
    settings_frame* frame = OpenFailing();
    // A weak reference becomes null when the window is destroyed, so it can be watched safely
    // after the frame has replaced its page.
    wxWeakRef<wxWindow> page = PathPage(frame);
    Field(page.get())->SetValue(CORVANE_STANDIN_FULL);
    ASSERT_TRUE(PressButton(page.get(), kUsePathButtonId));
    EXPECT_EQ(PageLabels(frame), std::vector<wxString>({"UI options", "Render quality / Video mode", "Render detail",
                                                    "Audio", "Debug"}));
    EXPECT_EQ(frame->GetTitle(), "Kelvane (expert mode)");
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_TRUE(MenuItemChecked(frame, kMenuExpertMode));
    EXPECT_FALSE(engine_settings_changed);
    // A path that works is written to the store's file at once, unlike the refused one in the test
    // before.
    EXPECT_TRUE(StoreFile().Contains(wxString("CorvanePath=") + CORVANE_STANDIN_FULL));
    // The button that was pressed belongs to the old page, which therefore goes later, from the
    // event loop, and not during its own click.
    EXPECT_TRUE(PumpUntil([&] { return !page; }));
    SaveScreenshot(frame, "engine_settings_after_path_change");
    Close(frame);
}

TEST_F(PathPageTest, ALibraryWhoseSettingsCannotBeReadGivesANewPathPage)
{
    settings_frame* frame = OpenFailing();
    wxWeakRef<wxWindow> page = PathPage(frame);
    // This library loads but cannot read integer settings. The failure thus comes from reading the
    // settings, with the "Error" box, and not from the loader with "Tarnel error".
    Field(page.get())->SetValue(CORVANE_STANDIN_NOGETCONFIGINT);
    DialogAnswerer answer;
    answer.Press(wxID_OK, [](wxDialog& box) { EXPECT_EQ(box.GetTitle(), "Error"); });
    ASSERT_TRUE(PressButton(page.get(), kUsePathButtonId));
    EXPECT_TRUE(answer.Done());
    PathOptionPanel* next = PathPage(frame);
    ASSERT_NE(next, nullptr);
    // The frame was rebuilt: this is another page object, although it looks the same and shows the
    // path just tried.
    EXPECT_NE(next, page.get());
    EXPECT_EQ(Field(next)->GetValue(), CORVANE_STANDIN_NOGETCONFIGINT);
    EXPECT_EQ(PageLabels(frame), std::vector<wxString>{"Error!"});
    EXPECT_EQ(frame->GetTitle(), "Kelvane");
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    EXPECT_TRUE(StoreFile().Contains(wxString("CorvanePath=") + CORVANE_STANDIN_NOGETCONFIGINT));
    EXPECT_TRUE(PumpUntil([&] { return !page; }));
    Close(frame);
}

TEST_F(PathPageTest, BrowseOnlyFillsTheField)
{
    // An engine executable in a folder on PATH: the dialog starts there.
    const wxString bin = m_root + "/engine bin";
    ASSERT_TRUE(wxMkdir(bin));
    {
        // The inner block closes the file, so its content is written out before the mode is
        // changed.
        wxFFile engine(bin + "/tarnel", "w");
        ASSERT_TRUE(engine.IsOpened());
        engine.Write("#!/bin/sh\n");
    }
    // A newly written file has no execute permission, and without it the file would not count as a
    // program.
    ASSERT_EQ(chmod((bin + "/tarnel").fn_str(), 0755), 0);
    const wxString chosen = m_root + "/engine bin/corvane.so";
    wxCopyFile(CORVANE_STANDIN_FULL, chosen);
    const char* old_path = getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string kept = old_path ? old_path : "";
    // The folder goes to the front, so an engine installed elsewhere on the machine is not found
    // before it.
    setenv("PATH", (bin.utf8_string() + ":" + kept).c_str(), 1);

    settings_frame* frame = OpenFailing();
    PathOptionPanel* page = PathPage(frame);
    {
        DialogAnswerer answer;
        answer.Choose(chosen, [&](wxDialog& dialog) {
            auto* chooser = dynamic_cast<wxFileDialog*>(&dialog);
            // An ASSERT inside the lambda leaves just the lambda. It protects the lines below from
            // a dialog of another type.
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->GetMessage(), "Choose an corvane library");
            EXPECT_EQ(chooser->GetWildcard(), "Library(*.so)|*.so|Any File (*)|*");
            EXPECT_EQ(chooser->GetFilename(), "corvane.so");
            EXPECT_EQ(chooser->GetDirectory(), bin);
            EXPECT_FALSE(chooser->HasFlag(wxFD_SAVE));
        });
        ASSERT_TRUE(PressButton(page, kBrowseButtonId));
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_EQ(Field(page)->GetValue(), chosen);
    // Choosing a file changes the text field and nothing else: the store keeps the old path and no
    // library is loaded until "Use this path" is pressed.
    EXPECT_EQ(StoredPath(), m_missing);
    EXPECT_FALSE(corvanelib().IsLoaded());
    EXPECT_EQ(PathPage(frame), page);

    // A text unlike the chosen path, so the check after the cancelled dialog can tell whether the
    // field was left alone.
    Field(page)->SetValue("typed");
    {
        DialogAnswerer answer;
        answer.Press(wxID_CANCEL);
        ASSERT_TRUE(PressButton(page, kBrowseButtonId));
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_EQ(Field(page)->GetValue(), "typed");
    EXPECT_EQ(StoredPath(), m_missing);
    setenv("PATH", kept.c_str(), 1);
    Close(frame);
}

} // namespace
