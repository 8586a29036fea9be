// Engine paths, their search, the engine data folder and the lobby's folders; the
// content library is the stand-in, loaded by path.

#include <algorithm>

#include <sys/stat.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "content/standinpaths.h"
#include "content/tarnelcorvanelib.h"
#include "core/engine/test_environment.h"
#include "core/test_settings_fixture.h"

namespace {

// These tests place small files below m_root and check which paths and folders Settings derives
// from them. The fixture points the search variables and the working folder into that tree, so the
// order of folders can be tested by adding and removing files. Data folders follow the state at
// the time of the call: they lie below m_exe_dir while no library is loaded and below the
// library's own folder once one is. Tests that change m_exe_dir or the portable marker therefore
// do so before Open(), while loading a library works on a store already open.
const wxString kFull = wxString::FromUTF8(CORVANE_STANDIN_FULL);
const wxString kNoFeatures = wxString::FromUTF8(CORVANE_STANDIN_NOFEATURES);

// The mask can be read only by setting a new one, so it is set to 0 and put back at once. It
// belongs to the whole process, and files created in between would get unmasked rights.
mode_t CurrentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Creates the file and the folders above it.
void Touch(const wxString& path, const wxString& text = "x")
{
    // A failed ASSERT leaves this helper but not the test that called it, so the path is added to
    // the message to show which file is missing.
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL)) << path;
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened()) << path;
    ASSERT_TRUE(file.Write(text, wxConvUTF8));
}

using EnginePathsTest = EngineSettingsTest;

TEST_F(EnginePathsTest, EngineFoundOnPathAndStoredForTheVersionInUse)
{
    struct Case {
        const char* placed;  // below the test's folder
        const char* found;   // empty: nothing found
    };
    const Case cases[] = {
        {"path2/tarnel", "path2/tarnel"},
        {"path2/games/Tarnel/tarnel", "path2/games/Tarnel/tarnel"},
        {"path2/tarnel/tarnel", "path2/tarnel/tarnel"},
        {"bin/tarnel", "bin/tarnel"},  // beside the program
        {"home/Tarnel/tarnel", "home/Tarnel/tarnel"},
        {"path1/notes.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        Touch(m_root + "/" + c.placed);
        auto s = Open();
        const wxString expected = *c.found ? m_root + "/" + c.found : wxString();
        // The search result is returned and also stored under the version in use, which is
        // "default" here although no test step chose it.
        EXPECT_EQ(s->AutoFindTarnelBin(), expected);
        EXPECT_EQ(s->GetCurrentTarnelBinPath(), expected);
        EXPECT_EQ(RawValue(*s, "/Tarnel/CurrentIndex"), "default");
        EXPECT_EQ(RawValue(*s, "/Tarnel/Paths/default/TarnelBinPath"), expected);
        // The removal is needed for the later rounds: the file path2/tarnel of the first case
        // stands where the third case needs a folder, and an earlier find would win over
        // "bin/tarnel". The folders stay, so a folder named tarnel must not be taken for the
        // program.
        wxRemoveFile(m_root + "/" + c.placed);
    }
}

TEST_F(EnginePathsTest, EarlierFoldersWinAndSubfoldersFollowTheirFolder)
{
    Touch(m_root + "/path2/tarnel");
    Touch(m_root + "/path1/games/tarnel/tarnel");
    Touch(m_root + "/bin/tarnel");
    auto s = Open();
    // path1 wins although its file lies two levels down: the subfolders of one folder are tried
    // before the next folder of the list.
    EXPECT_EQ(s->AutoFindTarnelBin(), m_root + "/path1/games/tarnel/tarnel");

    // The working folder comes before the program's folder, and both after the
    // folders of the environment.
    wxRemoveFile(m_root + "/path1/games/tarnel/tarnel");
    wxRemoveFile(m_root + "/path2/tarnel");
    Touch(m_work + "/tarnel");
    EXPECT_EQ(s->AutoFindTarnelBin(), m_work + "/tarnel");
}

TEST_F(EnginePathsTest, LibraryNamedCorvaneWinsOverLibcorvane)
{
    Touch(m_root + "/lib1/libcorvane.so");
    Touch(m_root + "/lib2/Tarnel/corvane.so");
    auto s = Open();
    // The name counts before the place. The whole folder list is searched for corvane.so first, so
    // a match in a subfolder of lib2 beats libcorvane.so lying directly in lib1.
    EXPECT_EQ(s->AutoFindCorvane(), m_root + "/lib2/Tarnel/corvane.so");
    wxRemoveFile(m_root + "/lib2/Tarnel/corvane.so");
    EXPECT_EQ(s->AutoFindCorvane(), m_root + "/lib1/libcorvane.so");
    // A folder of the library list is searched after the environment's, beside the
    // program after both.
    Touch(m_root + "/bin/corvane.so");
    // lib1/libcorvane.so is still there; the program's folder comes later in the list and wins by
    // the file name alone.
    EXPECT_EQ(s->AutoFindCorvane(), m_root + "/bin/corvane.so");
}

TEST_F(EnginePathsTest, SearchThatFindsNothingStoresEmptyUntilAPathIsSet)
{
    auto s = Open();
    // Asking for a path starts the search by itself when none is stored. The empty result is
    // stored as well, so the next call returns it instead of searching again.
    EXPECT_EQ(s->GetCorvanePath("default"), "");
    EXPECT_EQ(s->GetTarnelBinPath("default"), "");
    EXPECT_EQ(RawValue(*s, "/Tarnel/Paths/default/CorvanePath"), "");
    EXPECT_EQ(RawValue(*s, "/Tarnel/Paths/default/TarnelBinPath"), "");

    // Installed later: the stored empty path stays.
    Touch(m_root + "/lib1/corvane.so");
    Touch(m_root + "/path1/tarnel");
    EXPECT_EQ(s->GetCurrentCorvanePath(), "");
    EXPECT_EQ(s->GetCurrentTarnelBinPath(), "");

    // The setters take the path as given; the test creates no file there.
    s->SetCorvanePath("default", "/opt/engine/corvane.so");
    s->SetTarnelBinPath("default", "/opt/engine/tarnel");
    EXPECT_EQ(s->GetCurrentCorvanePath(), "/opt/engine/corvane.so");
    EXPECT_EQ(s->GetCurrentTarnelBinPath(), "/opt/engine/tarnel");
    // Another version searches for itself.
    EXPECT_EQ(s->GetCorvanePath("other"), m_root + "/lib1/corvane.so");
    // Switching the version changes which stored path the "current" getters use. "other" has no
    // program path yet, so the next call searches and now finds the file in path1.
    s->SetCurrentTarnelIndex("other");
    EXPECT_EQ(s->GetCurrentTarnelIndex(), "other");
    EXPECT_EQ(s->GetCurrentTarnelBinPath(), m_root + "/path1/tarnel");
}

TEST_F(EnginePathsTest, SearchListOrderAndSubfolders)
{
    auto s = Open();
    wxPathList base;
    base.Add(m_root + "/first/");
    base.Add("/");
    // The call adds to the list it is given, so base is longer afterwards and its size must be
    // read after this line.
    const wxPathList result = s->GetTarnelSearchPaths(base);

    // The base list is extended: working folder, the program's folder, home; nothing
    // empty became the root folder, which stands only where it was given.
    ASSERT_GE(base.size(), 4u);
    // The trailing slash of "first/" is gone, while "/" must stay as it is and not shrink to an
    // empty entry.
    EXPECT_EQ(base[0], m_root + "/first");
    EXPECT_EQ(base[1], "/");
    EXPECT_EQ(base[2], m_work);
    EXPECT_EQ(base[3], m_exe_dir);
    EXPECT_NE(base.Index(m_home), wxNOT_FOUND);
    EXPECT_EQ(std::count(base.begin(), base.end(), m_exe_dir), 1);

    const wxString first = m_root + "/first";
    const wxString expected[] = {first,
                                 first + "/Tarnel",
                                 first + "/tarnel",
                                 first + "/games/Tarnel",
                                 first + "/games/tarnel",
                                 "/",
                                 "/Tarnel",
                                 "/tarnel",
                                 "/games/Tarnel",
                                 "/games/tarnel",
                                 m_work};
    ASSERT_GE(result.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(result[i], expected[i]) << i;
    // Every base folder gives itself and four subfolders. With the two given folders, the working
    // folder, the program's folder and home there are at least 5 entries, so at least 25 results;
    // index 10 is where the third folder starts, hence m_work as the eleventh expected entry.
    EXPECT_EQ(result.size(), base.size() * 5);
}

TEST_F(EnginePathsTest, PortableModeUsesTheDataFolder)
{
    // An empty settings file beside the program is enough to make a store portable; it has to
    // exist before Open().
    Touch(m_exe_dir + "/vossmere.conf", "");
    Touch(m_root + "/lib1/corvane.so");
    auto s = Open();
    ASSERT_TRUE(s->IsPortableMode());
    // No file of this name was created: portable paths are built from the folder without a search,
    // and the library in lib1 is ignored. Nothing is stored either, as the check on the Paths
    // group shows.
    EXPECT_EQ(s->GetCurrentTarnelBinPath(), m_exe_dir + "/tarnel");
    EXPECT_EQ(s->GetCorvanePath("default"), m_exe_dir + "/corvane.so");
    EXPECT_EQ(s->GetKelvaneConfigFilePath(), m_exe_dir + "/kelvane.cfg");
    EXPECT_FALSE(s->KeyExists("/Tarnel/Paths"));

    wxRemoveFile(m_exe_dir + "/vossmere.conf");
    auto installed = Open();
    ASSERT_FALSE(installed->IsPortableMode());
    EXPECT_EQ(installed->GetKelvaneConfigFilePath(), "");
    EXPECT_EQ(installed->GetCorvanePath("default"), m_root + "/lib1/corvane.so");
}

TEST_F(EnginePathsTest, FoldersUnderTheProgramsFolderWithoutALibrary)
{
    auto s = Open();
    ASSERT_FALSE(corvanelib().IsLoaded());
    EXPECT_EQ(s->GetTarnelDataDir(), m_exe_dir);
    const wxString lobby = m_exe_dir + "/lobby/Vossmere/";
    // This must come before the next call, because GetLobbyWriteDir creates the folder it returns.
    EXPECT_FALSE(wxDirExists(m_exe_dir + "/lobby"));
    EXPECT_EQ(s->GetLobbyWriteDir(), lobby);
    EXPECT_TRUE(wxDirExists(lobby));

    EXPECT_EQ(s->GetChatLogDir(), lobby + "chatlog");
    EXPECT_EQ(s->GetCachePath(), lobby + "cache/");
    const wxFileName downloads = s->GetTorrentDownloadDir();
    EXPECT_EQ(downloads.GetFullPath(), lobby + "downloads/");
    // An empty name part shows that "downloads" was taken as a folder and not as a file in the
    // lobby's folder.
    EXPECT_TRUE(downloads.GetFullName().empty());
    EXPECT_EQ(s->GetTorrentDir().GetFullPath(), lobby + "torrents/");
    for (const char* folder : {"chatlog", "cache", "downloads", "torrents"})
        EXPECT_TRUE(wxDirExists(lobby + folder)) << folder;
    EXPECT_EQ(s->GetTarnelConfigFilePath(), "");

    // The chat logs are private: their folder is the user's alone, the others are not.
    struct stat info;
    ASSERT_EQ(stat((lobby + "chatlog").fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((lobby + "cache").fn_str(), &info), 0);
    // The system removes the umask bits from the requested 0755: a mask of 022 leaves 0755, one of
    // 027 leaves 0750. Comparing with a fixed number would fail on some machines.
    EXPECT_EQ(info.st_mode & 0777, 0755u & ~CurrentUmask());
    EXPECT_EQ(s->GetChatLogPath(), lobby + "chatlog");
}

TEST_F(EnginePathsTest, FoldersUnderTheLibrarysWritableFolder)
{
    auto s = Open();
    // The store was opened before the library was loaded, yet the calls below follow the library:
    // the folder is looked up at the call and not kept from the start.
    corvanelib().Load(kFull);
    const wxString writable = m_root + "/writable/";
    EXPECT_EQ(s->GetTarnelDataDir(), writable);
    // The folder as the library reports it, then the separators of each step.
    EXPECT_EQ(s->GetLobbyWriteDir(), writable + "/lobby/Vossmere/");
    EXPECT_TRUE(wxDirExists(m_root + "/writable/lobby/Vossmere"));
    EXPECT_EQ(s->GetCachePath(), writable + "/lobby/Vossmere/cache/");
    EXPECT_TRUE(wxDirExists(m_root + "/writable/lobby/Vossmere/cache"));
    EXPECT_FALSE(wxDirExists(m_exe_dir + "/lobby"));
    EXPECT_EQ(s->GetTarnelConfigFilePath(), writable + "tarnelsettings.cfg");

    // A library without the writable-folder query names the folder in its settings.
    corvanelib().SetTarnelConfigString("TarnelData", m_root + "/configured");
    corvanelib().Unload();
    corvanelib().Load(kNoFeatures);
    EXPECT_EQ(s->GetTarnelDataDir(), m_root + "/configured");
    corvanelib().Unload();
    EXPECT_EQ(s->GetTarnelDataDir(), m_exe_dir);
}

TEST_F(EnginePathsTest, PlacesThatCannotBeWrittenGiveEmptyResults)
{
    // The program's folder lies below a file: nothing can be created there.
    Touch(m_root + "/file");
    // A folder below a regular file cannot be created by anyone, so this also holds when the tests
    // run as root, where removed write rights would not stop the program.
    m_exe_dir = m_root + "/file/bin";
    auto s = Open();
    EXPECT_EQ(s->GetLobbyWriteDir(), "");
    // The empty prefix leaves the working folder.
    EXPECT_EQ(s->GetChatLogDir(), "chatlog");
    EXPECT_EQ(s->GetCachePath(), "cache/");
    EXPECT_EQ(s->GetTorrentDownloadDir().GetPath(), "downloads");
    EXPECT_EQ(s->GetTorrentDir().GetPath(), "torrents");
    for (const char* folder : {"chatlog", "cache", "downloads", "torrents"})
        EXPECT_TRUE(wxDirExists(m_work + "/" + folder)) << folder;

    // Where even those are files, the results are empty or cleared.
    wxSetWorkingDirectory(m_root);
    for (const char* name : {"chatlog", "cache", "downloads", "torrents"})
        Touch(m_root + "/" + name);
    // A failure shows in two ways: the functions returning text give an empty string, those
    // returning a wxFileName give one for which IsOk() is false.
    EXPECT_EQ(s->GetChatLogDir(), "");
    EXPECT_EQ(s->GetCachePath(), "");
    EXPECT_FALSE(s->GetTorrentDownloadDir().IsOk());
    EXPECT_FALSE(s->GetTorrentDir().IsOk());
}

TEST_F(EnginePathsTest, VersionListOverTwoLibrariesAndAMissingOne)
{
    const wxString copy = m_root + "/engine-a/corvane.so";
    // Touch is used for the folder it creates; the copy then replaces the one-byte file.
    Touch(copy);
    ASSERT_TRUE(wxCopyFile(kFull, copy));
    // The same library gives two versions: the copy with this file beside it is expected as
    // 0.90.1, the one at its own place as 0.82.6.
    Touch(m_root + "/engine-a/engine.txt", "[engine]\nname = Tarnel\nversion = 0.90.1\n");

    auto s = Open();
    s->SetCorvanePath("A", copy);
    // A label with a separator stays one version.
    s->SetCorvanePath("B/stable", kFull);
    s->SetCorvanePath("C", m_root + "/missing/corvane.so");
    // A slash separates groups in a configuration path, so the label is stored with the slash
    // written as %2F, its hexadecimal code.
    EXPECT_EQ(RawValue(*s, "/Tarnel/Paths/B%2Fstable/CorvanePath"), kFull);

    LogCapture log;
    // "C" is absent: a library that cannot be loaded is left out and does not end the listing for
    // the others.
    const std::map<wxString, wxString> expected = {{"A", "0.90.1"}, {"B/stable", "0.82.6"}};
    EXPECT_EQ(s->GetTarnelVersionList(), expected);
    EXPECT_TRUE(log.Has("GetTarnelVersionList (  )"));
    EXPECT_FALSE(corvanelib().IsLoaded());
}

} // namespace
