// The engine paths page, with copies of the stand-in library and a stand-in "tarnel" on PATH.
#include "options/gui/optionspagetest.h"

#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/settings.h"
#include "options/mainoptionstab.h"
#include "options/tarneloptionstab.h"
#include "support/dialoganswerer.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/ui.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {

// Checks the page that holds the engine and library paths: what it stores and loads on Apply, what
// its search finds, what Browse offers and what Restore shows. The search depends on the
// environment, so EngineOnPath and NothingToFind change PATH, the library path and the working
// folder before a button is pressed or a page is built. Paths are stored under the current version
// index; tests that need unused keys switch to an index of their own and delete its group
// afterwards. The first-run flag changes both construction and Apply and must be set before
// either.
class TarnelOptionsTabTest : public OptionsPageTest
{
protected:
    // Selects the page and returns the shared one. Tests of what happens at construction build a
    // new page instead.
    TarnelOptionsTab& Page()
    {
        ShowPage(MainOptionsTab::PAGE_TARNEL);
        return Options().GetTarnelPage();
    }

    // A folder holding a stand-in "tarnel", first on PATH.
    wxString EngineOnPath()
    {
        const wxString engine = PutFile("bin/tarnel", TARNEL_STANDIN);
        setenv("PATH", (wxFileName(engine).GetPath() + ":/usr/bin:/bin").utf8_string().c_str(), 1);
        return engine;
    }

    // Neither an engine nor a library where the search looks (the working folder is the
    // loaded library's).
    void NothingToFind()
    {
        wxFileName::Mkdir(Scratch() + "/empty");
        // Needed besides the two variables, as the search also looks in the working folder and
        // would find the loaded library there.
        wxSetWorkingDirectory(Scratch() + "/empty");
        setenv("PATH", (Scratch() + "/empty").utf8_string().c_str(), 1);
        setenv("LD_LIBRARY_PATH", (Scratch() + "/empty").utf8_string().c_str(), 1);
    }
};

// The whole text of the box, compared word for word. Its blank line is dropped before the
// comparison.
const char kLoadFailure[] =
    "Vossmere is unable to load your Corvane library.\n\nYou might want to take another look at your corvane "
    "setting.";

} // namespace

TEST_F(TarnelOptionsTabTest, ApplyStoresBothPathsLoadsTheLibraryAndTellsTheMainWindow)
{
    // Loading is expected only for a real library outside the first run. In the first run Apply
    // stores the paths but does not try the library, so the good one in the last case is not
    // loaded either.
    const struct
    {
        const char* name;
        bool library;  // a copy of the stand-in library, or a file that is none
        bool first_run;
        bool loads;
    } cases[] = {
        {"a library", true, false, true},
        {"no library", false, false, false},
        {"first run", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings& store = settings();
        store.WriteBool("/General/firstrun", c.first_run);
        // Each case has a folder of its own, so the stored paths differ from round to round and
        // calls are counted for this copy of the library alone.
        const wxString engine = PutFile(wxString(c.name) + "/tarnel", TARNEL_STANDIN);
        const wxString library =
            PutFile(wxString(c.name) + "/corvane.so", c.library ? CORVANE_STANDIN_FULL : CORVANE_STANDIN_NOTALIB);
        // Only a real library can record its calls. The other file is not attached, and its count
        // is not asked for below.
        StandinCalls calls;
        if (c.library)
            calls.Attach(library);

        TarnelOptionsTab& page = Page();
        page.GetExecField().SetValue(engine);
        page.GetCorvaneField().SetValue(library);
        // Capturing starts after the page is shown and filled, so the messages checked below come
        // from Apply.
        LogCapture log;
        DialogAnswerer answer;
        wxString text, caption;
        // The loader's own report of the failure comes first.
        if (!c.loads && !c.first_run)
            answer.Press(wxID_OK).Press(wxID_OK, [&](wxDialog& box) {
                text = DialogText(box);
                caption = box.GetTitle();
                SaveScreenshot(&box, "options-tarnel-error");
            });
        wxCommandEvent apply;
        // Called on the page itself, so the other option pages take no part and the messages
        // belong to this one.
        page.OnApply(apply);
        EXPECT_TRUE(answer.Done());

        const wxString group = "/Tarnel/Paths/" + store.GetCurrentTarnelIndex();
        // Both paths are stored in all three cases, even when the library cannot be loaded.
        EXPECT_EQ(store.ReadStringNoDefault(group + "/TarnelBinPath", "<none>"), engine);
        EXPECT_EQ(store.ReadStringNoDefault(group + "/CorvanePath", "<none>"), library);
        if (c.library) {
            // Init called once means that the library was loaded exactly once; 0 in the first run
            // means that it was left alone.
            EXPECT_EQ(calls.Count(library, "Init"), c.first_run ? 0 : 1);
        }
        // The warning belongs to a failed load only. In the first run no load is tried, so there
        // is nothing to warn about.
        EXPECT_EQ(log.Has("Cannot load Corvane", wxLOG_Warning), !c.loads && !c.first_run);
        if (!c.loads && !c.first_run) {
            EXPECT_EQ(caption, "Tarnel error");
            // The box shows each line of its message apart; the empty one shows nothing.
            wxString shown = kLoadFailure;
            shown.Replace("\n\n", "\n");
            EXPECT_EQ(text, shown);
        }
        // The main window is told even after a failed load. Only the first run leaves it out.
        EXPECT_EQ(log.Has("Reloading join tab"), !c.first_run);
        EXPECT_EQ(log.Has("Singleplayer tab updated"), !c.first_run);
        // Puts back the normal state: the failed case leaves no usable library behind, and the
        // first-run flag would change what later pages do.
        store.WriteBool("/General/firstrun", false);
        corvane().LoadCorvaneLib(CORVANE_STANDIN_FULL);
    }
}

TEST_F(TarnelOptionsTabTest, TheFirstRunStoresTheFoundPathsAtConstruction)
{
    // The engine and the library are put in two different folders, so each has to be found through
    // its own variable.
    const wxString engine = EngineOnPath();
    const wxString library = PutFile("lib/corvane.so", CORVANE_STANDIN_FULL);
    setenv("LD_LIBRARY_PATH", wxFileName(library).GetPath().utf8_string().c_str(), 1);
    Settings& store = settings();
    // Nothing is stored under this index yet, so paths that appear can only come from the search.
    store.SetCurrentTarnelIndex("fresh");
    store.WriteBool("/General/firstrun", true);

    // Flag, index and environment must all be in place by now, since the search runs in the
    // constructor.
    auto* page = new TarnelOptionsTab(&Options().GetNotebook(), ui());
    AddScratchPage(page, "first run");
    EXPECT_EQ(page->GetExecField().GetValue(), engine);
    EXPECT_EQ(page->GetCorvaneField().GetValue(), library);
    // No Apply took place: the constructor itself has stored what it found.
    EXPECT_EQ(store.ReadStringNoDefault("/Tarnel/Paths/fresh/TarnelBinPath", "<none>"), engine);
    EXPECT_EQ(store.ReadStringNoDefault("/Tarnel/Paths/fresh/CorvanePath", "<none>"), library);
    store.DeleteGroupAt("/Tarnel/Paths/fresh");
}

TEST_F(TarnelOptionsTabTest, PortableModeGreysTheBoxesButNotTheFieldsAndButtons)
{
    // Set before the page is built, so that construction sees the portable mode.
    settings().SetPortableMode(true);
    auto* page = new TarnelOptionsTab(&Options().GetNotebook(), ui());
    AddScratchPage(page, "portable");
    SaveScreenshot(page, "options-tarnel-portable");
    // A control inside a disabled parent counts as disabled too, so the enabled fields below also
    // show that they are not children of the boxes.
    EXPECT_FALSE(page->GetExecBox().IsEnabled());
    EXPECT_FALSE(page->GetCorvaneBox().IsEnabled());
    EXPECT_TRUE(page->GetExecField().IsEnabled());
    EXPECT_TRUE(page->GetCorvaneField().IsEnabled());
    for (int id : {TarnelOptionsTab::ID_BROWSE_EXE, TarnelOptionsTab::ID_FIND_EXE, TarnelOptionsTab::ID_BROWSE_CORVANE,
                   TarnelOptionsTab::ID_FIND_CORVANE, TarnelOptionsTab::ID_AUTOCONF})
        EXPECT_TRUE(Child<wxButton>(*page, id)->IsEnabled()) << id;
    page->GetExecField().SetValue("typed");
    EXPECT_EQ(page->GetExecField().GetValue(), "typed");
}

TEST_F(TarnelOptionsTabTest, FindAndAutoConfigureFillOnlyWhatWasFound)
{
    // The two "there" columns say what the search can find, the two "filled" columns which field
    // must change. A Find button touches only its own field even if both files exist; the
    // automatic one fills either field independently of the other.
    const struct
    {
        const char* name;
        int button;
        bool engine_there;
        bool library_there;
        bool engine_filled;
        bool library_filled;
    } cases[] = {
        {"find engine", TarnelOptionsTab::ID_FIND_EXE, true, true, true, false},
        {"find library", TarnelOptionsTab::ID_FIND_CORVANE, true, true, false, true},
        {"auto, both", TarnelOptionsTab::ID_AUTOCONF, true, true, true, true},
        {"auto, engine only", TarnelOptionsTab::ID_AUTOCONF, true, false, true, false},
        {"auto, nothing", TarnelOptionsTab::ID_AUTOCONF, false, false, false, false},
        {"find engine, none", TarnelOptionsTab::ID_FIND_EXE, false, true, false, false},
    };
    TarnelOptionsTab& page = Page();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the way first, because the previous round may have left its folders in PATH and
        // LD_LIBRARY_PATH. The files a case needs are added after this.
        NothingToFind();
        wxString engine, library;
        if (c.engine_there)
            engine = EngineOnPath();
        if (c.library_there) {
            library = PutFile("lib/corvane.so", CORVANE_STANDIN_FULL);
            setenv("LD_LIBRARY_PATH", wxFileName(library).GetPath().utf8_string().c_str(), 1);
        }
        // Marker texts show whether a field was left alone. With only an engine to find, its field
        // gets the path while the other still reads "old library".
        page.GetExecField().SetValue("old engine");
        page.GetCorvaneField().SetValue("old library");
        ASSERT_TRUE(PressButton(&page, c.button));
        EXPECT_EQ(page.GetExecField().GetValue(), c.engine_filled ? engine : wxString("old engine"));
        EXPECT_EQ(page.GetCorvaneField().GetValue(), c.library_filled ? library : wxString("old library"));
        // The files are removed as well, so that a later case without them cannot find what an
        // earlier one left.
        wxRemoveFile(Scratch() + "/lib/corvane.so");
        wxRemoveFile(Scratch() + "/bin/tarnel");
    }
}

TEST_F(TarnelOptionsTabTest, RestoreShowsThePathsOfTheVersionNowInUse)
{
    Settings& store = settings();
    // Stored under an index that is not current yet, so the page opened next still shows the paths
    // of the old one.
    store.SetTarnelBinPath("other", "/opt/other/tarnel");
    store.SetCorvanePath("other", "/opt/other/corvane.so");
    TarnelOptionsTab& page = Page();
    page.GetExecField().SetValue("edited");
    // The switch comes after the page is shown. Restore must look up the index at that moment and
    // not use the one from construction, and the edit made before is dropped.
    store.SetCurrentTarnelIndex("other");
    PressRestore();
    EXPECT_EQ(page.GetExecField().GetValue(), "/opt/other/tarnel");
    EXPECT_EQ(page.GetCorvaneField().GetValue(), "/opt/other/corvane.so");
    store.DeleteGroupAt("/Tarnel/Paths/other");
}

TEST_F(TarnelOptionsTabTest, BrowseOffersTheEngineAndLibraryNamesAndFillsTheFieldOnOk)
{
    const wxString engine = PutFile("picked/tarnel", TARNEL_STANDIN);
    const wxString library = PutFile("picked/corvane.so", CORVANE_STANDIN_FULL);
    // The name is the one the dialog suggests. The first filter narrows the files to the engine or
    // to libraries, the second shows them all.
    const struct
    {
        int button;
        const char* title;
        const char* name;
        const char* filter;
        wxString chosen;
    } cases[] = {
        {TarnelOptionsTab::ID_BROWSE_EXE, "Choose a Tarnel executable", "tarnel",
         "Executables (tarnel)|tarnel|Any File (*)|*", engine},
        {TarnelOptionsTab::ID_BROWSE_CORVANE, "Choose Corvane library", "corvane.so",
         "Library(*.so)|*.so|Any File (*)|*", library},
    };
    TarnelOptionsTab& page = Page();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        wxTextCtrl& field = c.button == TarnelOptionsTab::ID_BROWSE_EXE ? page.GetExecField() : page.GetCorvaneField();
        // Kept to check that a cancelled dialog leaves the field as it was.
        const wxString before = field.GetValue();
        wxString title, name, filter, folder;
        DialogAnswerer answer;
        // The first press is cancelled and the second picks the file. The dialog's details are
        // read in the second one while it is open.
        answer.Press(wxID_CANCEL).Choose(c.chosen, [&](wxDialog& dialog) {
            auto& files = dynamic_cast<wxFileDialog&>(dialog);
            title = NativeTitle(dialog);
            name = files.GetFilename();
            filter = files.GetWildcard();
            folder = files.GetDirectory();
            SaveScreenshot(&dialog, wxString("options-tarnel-browse-") + c.name);
        });
        ASSERT_TRUE(PressButton(&page, c.button));
        EXPECT_EQ(field.GetValue(), before);
        ASSERT_TRUE(PressButton(&page, c.button));
        EXPECT_TRUE(answer.Done());
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(filter, c.filter);
        // Both start in the engine's folder.
        EXPECT_EQ(folder, wxFileName(settings().GetCurrentTarnelBinPath()).GetPath());
        // Only the field changes. The chosen engine is not applied, so in the second round the
        // dialog still starts in the folder of the stored engine path, not in "picked".
        EXPECT_EQ(field.GetValue(), c.chosen);
    }
}
