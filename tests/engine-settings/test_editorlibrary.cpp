// Loading the content library with the paths of the settings store. This binary lies in
// a stand-in install of its own, as a portable installation's programs lie beside the
// engine's library.

#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "engine-settings/editorutils.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <cstdlib>

namespace {

const wxString kFull = wxString::FromUTF8(CORVANE_STANDIN_FULL);
const wxString kNotALibrary = wxString::FromUTF8(CORVANE_STANDIN_NOTALIB);

// Each test works on process-wide objects, corvanelib() and settings(), so SetUp and TearDown
// bring portable mode, the library and the working folder back to a known state.
class EditorLibraryTest : public testing::Test
{
protected:
    // The process-wide store is built once; its user folder and the stand-in's settings
    // file go to a temporary folder.
    static void SetUpTestSuite()
    {
        // mkdtemp writes the folder's real name over the six X, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/vx-editorlibrary-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_root = pattern;
        ASSERT_TRUE(wxFileName::Mkdir(s_root + "/home"));
        // Both variables are set here, before a test body or SetUp first calls settings(). Set
        // later, they could not move a store that is already built.
        setenv("HOME", (s_root + "/home").utf8_string().c_str(), 1);
        setenv("CORVANE_WRITABLE_DIR", (s_root + "/writable").utf8_string().c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        // Keeps wxWidgets from logging messages while the folder is removed.
        wxLogNull quiet;
        wxFileName::Rmdir(s_root, wxPATH_RMDIR_RECURSIVE);
    }

    void SetUp() override
    {
        m_cwd = wxGetCwd();
        FakeUi::Clear();
        settings().SetPortableMode(false);
    }
    void TearDown() override
    {
        // Unloading comes first, so the next test starts with IsLoaded() false whatever this one
        // loaded.
        corvanelib().Unload();
        settings().SetPortableMode(false);
        wxSetWorkingDirectory(m_cwd);
    }

    // Writes the entry that the loader reads while portable mode is off.
    static void StoreLibraryPath(const wxString& path)
    {
        settings().SetCorvanePath(settings().GetCurrentTarnelIndex(), path);
    }

    // A failed load must show in three places: an error in the log, no library loaded, and no
    // recorded call to the fake user interface, so no message box.
    void ExpectFailedQuietly(LogCapture& log)
    {
        EXPECT_TRUE(log.Has("kelvane: couldn't load corvane", wxLOG_Error));
        EXPECT_FALSE(corvanelib().IsLoaded());
        EXPECT_TRUE(FakeUi::Calls().empty());
    }

    static wxString s_root;

private:
    wxString m_cwd;
};

wxString EditorLibraryTest::s_root;

TEST_F(EditorLibraryTest, LoadsTheConfiguredLibrary)
{
    StoreLibraryPath(kFull);
    LogCapture log;
    EXPECT_NO_THROW(LoadContentLibraryForEditor());
    EXPECT_TRUE(corvanelib().IsLoaded());
    EXPECT_TRUE(log.Has("Loading from: " + kFull));
    EXPECT_FALSE(log.Has("kelvane: couldn't load corvane"));
    EXPECT_EQ(corvanelib().GetTarnelConfigFile(), s_root + "/writable/tarnelsettings.cfg");
}

TEST_F(EditorLibraryTest, ALibraryThatCannotLoadIsOnlyLogged)
{
    for (const wxString& path : {s_root + "/nothing/corvane.so", kNotALibrary}) {
        SCOPED_TRACE(path.utf8_string());
        StoreLibraryPath(path);
        LogCapture log;
        EXPECT_NO_THROW(LoadContentLibraryForEditor());
        ExpectFailedQuietly(log);
    }
}

TEST_F(EditorLibraryTest, ALoadedLibraryIsReplacedEvenWhenTheNewOneFails)
{
    StoreLibraryPath(kFull);
    LoadContentLibraryForEditor();
    // Without a library loaded at this point, the later check that none is loaded would prove
    // nothing.
    ASSERT_TRUE(corvanelib().IsLoaded());
    StoreLibraryPath(kNotALibrary);
    LogCapture log;
    EXPECT_NO_THROW(LoadContentLibraryForEditor());
    ExpectFailedQuietly(log);
}

TEST_F(EditorLibraryTest, PortableModeLoadsTheLibraryBesideTheProgram)
{
    // The stored path cannot load, so a success below shows that portable mode took the library
    // from the program's folder instead.
    StoreLibraryPath(s_root + "/nothing/corvane.so");
    settings().SetPortableMode(true);
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    LogCapture log;
    EXPECT_NO_THROW(LoadContentLibraryForEditor());
    EXPECT_TRUE(corvanelib().IsLoaded());
    EXPECT_TRUE(log.Has("Loading from: " + folder + "/corvane.so"));
    EXPECT_FALSE(log.Has("kelvane: couldn't load corvane"));
    // The portable installation's own engine settings file.
    EXPECT_EQ(corvanelib().GetTarnelConfigFile(), folder + "/kelvane.cfg");
}

} // namespace
