/*
 * Shared setup, teardown and helpers for tests of the options pages. SetUp records the working
 * directory and PATH and makes a scratch folder; TearDown puts the process environment and the
 * settings back, reloads the library and only then has the pages read the store again. Page
 * helpers drive the real main window and pump events until the page is on screen. File helpers
 * work on the scratch folder and on the settings file.
 */
#include "options/gui/optionspagetest.h"

#include "content/icorvane.h"
#include "core/settings.h"
#include "options/mainoptionstab.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/aui/auibook.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tooltip.h>

#include <gtk/gtk.h>

#include <cstdlib>

void OptionsPageTest::SetUp()
{
    LobbyControllerTest::SetUp();
    Settings& store = settings();
    store.WriteBool("/General/firstrun", false);
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/vx-options-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_scratch = wxString::FromUTF8(pattern);
    m_path = wxString::FromUTF8(std::getenv("PATH"));
    m_cwd = wxGetCwd();
    // Copies of the library elsewhere serve the stand-in's content.
    setenv("CORVANE_CONTENT_DIR", wxFileName(CORVANE_STANDIN_FULL).GetPath().utf8_string().c_str(), 1);
}

void OptionsPageTest::TearDown()
{
    // Takes the test's own page out of the notebook before the settings change and the remaining
    // pages are restored.
    TearDownScratch();
    setenv("PATH", m_path.utf8_string().c_str(), 1);
    wxSetWorkingDirectory(m_cwd);
    unsetenv("LD_LIBRARY_PATH");
    unsetenv("CORVANE_CONTENT_DIR");
    Settings& store = settings();
    store.SetPortableMode(false);
    store.SetCurrentTarnelIndex("default");
    store.SetCorvanePath("default", CORVANE_STANDIN_FULL);
    store.SetTarnelBinPath("default", TARNEL_STANDIN);
    store.SetShowTooltips(true);
    wxToolTip::Enable(true);
    store.SetUseTabIcons(true);
    ui().mw().SetTabIcons();
    corvane().LoadCorvaneLib(CORVANE_STANDIN_FULL);
    // The pages show the store again for the next test.
    wxCommandEvent restore;
    // Has to follow the writes above, since the pages take their values from the store.
    Options().OnRestore(restore);
    {
        wxLogNull quiet;
        wxFileName::Rmdir(m_scratch, wxPATH_RMDIR_RECURSIVE);
    }
    LobbyControllerTest::TearDown();
}

MainOptionsTab& OptionsPageTest::Options()
{
    return ui().mw().GetOptionsTab();
}

void OptionsPageTest::ShowPage(int page)
{
    ui().mw().ShowConfigure(page);
    ASSERT_TRUE(PumpUntil([&] { return Options().GetNotebook().GetPage(page)->IsShownOnScreen(); }));
}

void OptionsPageTest::PressApply()
{
    ASSERT_TRUE(PressButton(&Options(), MainOptionsTab::ID_APPLY));
}

void OptionsPageTest::PressRestore()
{
    ASSERT_TRUE(PressButton(&Options(), MainOptionsTab::ID_RESTORE));
}

void OptionsPageTest::TearDownScratch()
{
    if (m_scratch_page == nullptr)
        return;
    // DeletePage destroys the window too, so the pointer is cleared below and a second call, such
    // as the one from TearDown, does nothing.
    wxAuiNotebook& notebook = Options().GetNotebook();
    notebook.DeletePage(notebook.GetPageIndex(m_scratch_page));
    m_scratch_page = nullptr;
}

void OptionsPageTest::AddScratchPage(wxWindow* page, const wxString& label)
{
    // Remembered first, so that TearDown removes the page even when the wait below fails.
    m_scratch_page = page;
    wxAuiNotebook& notebook = Options().GetNotebook();
    notebook.AddPage(page, label, true);
    ui().mw().ShowConfigure(int(notebook.GetPageIndex(page)));
    ASSERT_TRUE(PumpUntil([&] { return page->IsShownOnScreen(); }));
}

wxString OptionsPageTest::ConfigFileText()
{
    wxString text;
    wxFFile file;
    {
        // wxFFile logs an error when it cannot open a file, but a missing file is an expected
        // answer here.
        wxLogNull quiet;
        if (!file.Open(settings().GetChosenPath(), "r"))
            return text;
    }
    file.ReadAll(&text);
    return text;
}

wxString OptionsPageTest::PutFile(const wxString& name, const wxString& source) const
{
    const wxString path = m_scratch + "/" + name;
    // With wxPATH_MKDIR_FULL the name may contain subfolders, and a folder that already exists is
    // no error.
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(wxCopyFile(source, path));
    if (wxFileName(source).IsFileExecutable())
        wxFileName(path).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    return path;
}

wxString NativeTitle(wxWindow& dialog)
{
    const gchar* title = gtk_window_get_title(GTK_WINDOW(dialog.GetHandle()));
    return title != nullptr ? wxString::FromUTF8(title) : wxString();
}
