// The content-library binding against the stand-in library, loaded by path: loading,
// the wrapper frame, the current game and the engine configuration.

#include "content/corvanetext.h"

#include <wx/file.h>
#include <wx/filename.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "corvanelibtest.h"

namespace {

const wxString kNoErrorLog = wxString::FromUTF8(CORVANE_STANDIN_NOERRORLOG);
const wxString kNoFeatures = wxString::FromUTF8(CORVANE_STANDIN_NOFEATURES);
const wxString kNoInit = wxString::FromUTF8(CORVANE_STANDIN_NOINIT);
const wxString kNoModArchive = wxString::FromUTF8(CORVANE_STANDIN_NOMODARCHIVE);
const wxString kNotALibrary = wxString::FromUTF8(CORVANE_STANDIN_NOTALIB);

const char* const kExportNames[] = {CORVANE_EXPORT_NAMES};

// The folder comes back without a trailing separator, so callers add their own slash when they
// append to it.
wxString FolderOf(const wxString& path)
{
    return wxFileName(path).GetPath();
}

// Resolves symbolic links, so two spellings of one folder compare equal: the working directory may
// be reported with links resolved while the configured library path still has them. A path that
// can't be resolved is returned unchanged.
wxString RealPath(const wxString& path)
{
    char* real = realpath(path.utf8_string().c_str(), nullptr);
    if (!real)
        return path;
    wxString result = wxString::FromUTF8(real);
    // With a null buffer realpath allocates the result, and the caller has to free it.
    free(real);
    return result;
}

// Follows one load from the file check to the unload. Loading moves the whole process into the
// library's folder, so relative paths mean something else afterwards.
TEST_F(TarnelCorvaneLibTest, LoadsByPathAndMovesToTheLibraryFolder)
{
    ASSERT_TRUE(wxFileExists(kFull)) << kFull;
    lib.Load(kFull);
    EXPECT_TRUE(lib.IsLoaded());
    EXPECT_EQ(RealPath(wxGetCwd()), RealPath(FolderOf(kFull)));
    EXPECT_TRUE(log.Has("Loading from: " + kFull));
    EXPECT_TRUE(LinesStartingWith(log, "Couldn't load ").empty());
    EXPECT_FALSE(lib.GetTarnelVersion().empty());

    lib.Unload();
    EXPECT_FALSE(lib.IsLoaded());
    // An unload puts the wrappers back in the state they had before any load.
    EXPECT_EQ(CorvaneFailure([&] { lib.GetTarnelVersion(); }), "Corvane not loaded.");
}

// A missing export does not make the load fail. It is logged as an ordinary message, not as an
// error, and the other wrappers go on working.
TEST_F(TarnelCorvaneLibTest, MissingExportIsLoggedAndOnlyItsWrapperFails)
{
    lib.Load(kNoErrorLog);
    EXPECT_TRUE(lib.IsLoaded());
    EXPECT_EQ(LinesStartingWith(log, "Couldn't load "),
              std::vector<wxString>{"Couldn't load lpErrorLog from corvane library"});
    EXPECT_TRUE(log.Has("Couldn't load lpErrorLog from corvane library", wxLOG_Message));
    EXPECT_FALSE(lib.GetTarnelVersion().empty());
}

TEST_F(TarnelCorvaneLibTest, MissingExportsAreLoggedInBindingOrderAndRefusedByTheirWrappers)
{
    calls.Attach(kNoFeatures);
    lib.Load(kNoFeatures);
    ASSERT_TRUE(lib.IsLoaded());
    EXPECT_EQ(LinesStartingWith(log, "Couldn't load "),
              (std::vector<wxString>{"Couldn't load GetWritableDataDirectory from corvane library",
                                     "Couldn't load GetInfoMapSize from corvane library",
                                     "Couldn't load SetTarnelConfigString from corvane library",
                                     "Couldn't load GetSkirmishAICount from corvane library"}));

    // Calls the wrappers of two of the four missing exports; the log above covers all four.
    const std::vector<std::function<void()>> missing = {
        [&] { lib.GetWritableDataDirectory(); },
        [&] { lib.SetTarnelConfigString("name", "value"); },
    };
    for (size_t i = 0; i < missing.size(); ++i) {
        // Clearing the log for each wrapper makes the count of one line below belong to that call
        // alone.
        log.Clear();
        EXPECT_EQ(CorvaneFailure(missing[i]), "Function was not in corvane library.") << "wrapper " << i;
        EXPECT_EQ(AssertionLines(log, "Function was not in corvane library.").size(), 1u) << "wrapper " << i;
    }
    EXPECT_EQ(calls.Count(kNoFeatures, "SetTarnelConfigString"), 0);
    // The library's other exports still serve.
    EXPECT_EQ(lib.GetTarnelConfigString("NoSuchSetting", "fallback"), "fallback");
    EXPECT_FALSE(lib.GetTarnelVersion().empty());
}

// The file is looked for before the folder is entered, so a wrong path leaves the working
// directory alone.
TEST_F(TarnelCorvaneLibTest, MissingFileFailsAndKeepsTheWorkingDirectory)
{
    lib.Load(kFull);
    const wxString cwd = wxGetCwd();
    const wxString missing = FolderOf(kFull) + "/no-such-folder/corvane.so";
    // The first attempt starts with a library loaded and the second with none, since the first one
    // dropped it. Both must fail in the same way.
    for (int attempt = 0; attempt < 2; ++attempt) {
        log.Clear();
        // Caught by hand so that both the exception's type and its exact text are checked.
        try {
            lib.Load(missing);
            ADD_FAILURE() << "no exception";
        } catch (const assert_exception& e) {
            EXPECT_STREQ(e.what(), "Failed to load Corvane lib.");
        }
        EXPECT_TRUE(log.Has("File not found: " + missing, wxLOG_Error));
        EXPECT_FALSE(lib.IsLoaded());
        EXPECT_EQ(wxGetCwd(), cwd);
    }
    // The library loaded before went away with the failed load.
    EXPECT_GE(calls.Count(kFull, "UnInit"), 1);
}

// Here the file exists, so the load gets further than with a missing path: the working directory
// has changed by the time it fails, and it is not changed back.
TEST_F(TarnelCorvaneLibTest, FileThatIsNoLibraryFails)
{
    try {
        lib.Load(kNotALibrary);
        ADD_FAILURE() << "no exception";
    } catch (const assert_exception& e) {
        EXPECT_STREQ(e.what(), "Couldn't load the corvane library");
    }
    EXPECT_FALSE(lib.IsLoaded());
    // The folder was entered before the library failed to open.
    EXPECT_EQ(RealPath(wxGetCwd()), RealPath(FolderOf(kNotALibrary)));
}

// The list is kept by hand, so a new wrapper is covered only once it is added here. The arguments
// are placeholders: the loaded check comes before they could matter. A failure message gives the
// zero-based position in the list.
TEST_F(TarnelCorvaneLibTest, EveryWrapperRefusesBeforeLoading)
{
    const std::vector<std::function<void()>> wrappers = {
        [&] { lib.SetCurrentMod("Game"); },
        [&] { lib.SetTarnelConfigString("name", "value"); },
        [&] { lib.SetTarnelConfigInt("name", 1); },
        [&] { lib.SetTarnelConfigFloat("name", 1.5f); },
        [&] { lib.GetTarnelConfigString("name", "default"); },
        [&] { lib.GetTarnelConfigInt("name", 1); },
        [&] { lib.GetTarnelConfigFloat("name", 1.5f); },
        [&] { lib.GetTarnelConfigFile(); },
        [&] { lib.GetWritableDataDirectory(); },
        [&] { lib.GetTarnelVersion(); },
        [&] { lib.RaiseNextError(); },
        // Maps and map images.
        [&] { lib.GetMapCount(); },
        [&] { lib.GetMapName(0); },
        [&] { lib.GetMapChecksum(0); },
        [&] { lib.GetMapArchiveCount(0); },
        [&] { lib.GetMapArchiveName(0); },
        [&] { lib.GetMapArchiveList(0); },
        [&] { lib.GetModValidMapCount("Game"); },
        [&] { lib.GetModValidMap(0); },
        [&] { lib.GetMapInfoEx("Map", 1); },
        [&] { lib.GetMinimap("Map"); },
        [&] { lib.GetHeightmap("Map"); },
        [&] { lib.GetMetalmap("Map"); },
        // Units and archives.
        [&] { lib.ProcessUnitsNoChecksum(); },
        [&] { lib.GetUnitCount(); },
        [&] { lib.GetUnitName(0); },
        [&] { lib.GetFullUnitName(0); },
        [&] { lib.GetArchivePath("archive.sdd"); },
        [&] { lib.OpenArchive("archive.sdd"); },
        [&] { lib.CloseArchive(1); },
        [&] { lib.OpenArchiveFile(1, "file"); },
        [&] { char byte; lib.ReadArchiveFile(1, 1, &byte, 1); },
        [&] { lib.SizeArchiveFile(1, 1); },
        [&] { lib.CloseArchiveFile(1, 1); },
        // Games.
        [&] { lib.GetPrimaryModCount(); },
        [&] { lib.GetPrimaryModName(0); },
        [&] { lib.GetPrimaryModChecksum(0); },
        [&] { lib.GetPrimaryModChecksumFromName("Game"); },
        [&] { lib.GetPrimaryModIndex("Game"); },
        [&] { lib.GetModIndex("Game"); },
        [&] { lib.GetPrimaryModArchive(0); },
        [&] { lib.GetPrimaryModArchiveCount(0); },
        [&] { lib.GetPrimaryModArchiveList(0); },
        [&] { lib.GetModArchiveList(0); },
        [&] { lib.AddAllArchives("archive.sdd"); },
        [&] { lib.GetPrimaryModShortName(0); },
        [&] { lib.GetPrimaryModVersion(0); },
        [&] { lib.GetPrimaryModMutator(0); },
        [&] { lib.GetPrimaryModGame(0); },
        [&] { lib.GetPrimaryModShortGame(0); },
        [&] { lib.GetPrimaryModDescription(0); },
        [&] { lib.GetSides("Game"); },
        // The virtual file system.
        [&] { lib.InitFindVFS("*"); },
        [&] { wxString name; lib.FindFilesVFS(0, name); },
        [&] { lib.OpenFileVFS("file"); },
        [&] { lib.FileSizeVFS(1); },
        [&] { char byte; lib.ReadFileVFS(1, &byte, 1); },
        [&] { lib.CloseFileVFS(1); },
        [&] { wxString name; lib.FindFilesArchive(1, 0, name); },
        // Options and AIs.
        [&] { lib.GetMapOptionCount("Map"); },
        [&] { lib.GetModOptionCount("Game"); },
        [&] { lib.GetOptionKey(0); },
        [&] { lib.GetOptionName(0); },
        [&] { lib.GetOptionDesc(0); },
        [&] { lib.GetOptionType(0); },
        [&] { lib.GetOptionSection(0); },
        [&] { lib.GetOptionStyle(0); },
        [&] { lib.GetOptionBoolDef(0); },
        [&] { lib.GetOptionNumberDef(0); },
        [&] { lib.GetOptionNumberMin(0); },
        [&] { lib.GetOptionNumberMax(0); },
        [&] { lib.GetOptionNumberStep(0); },
        [&] { lib.GetOptionStringDef(0); },
        [&] { lib.GetOptionStringMaxLen(0); },
        [&] { lib.GetOptionListCount(0); },
        [&] { lib.GetOptionListDef(0); },
        [&] { lib.GetOptionListItemKey(0, 0); },
        [&] { lib.GetOptionListItemName(0, 0); },
        [&] { lib.GetOptionListItemDesc(0, 0); },
        [&] { lib.GetSkirmishAICount("Game"); },
        [&] { lib.GetAIInfo(0); },
        [&] { lib.GetSkirmishAIOptionCount(0); },
        [&] { lib.GetLuaAICount("Game"); },
        [&] { lib.GetLuaAIName(0); },
        [&] { lib.GetLuaAIDesc(0); },
    };
    for (size_t i = 0; i < wrappers.size(); ++i) {
        log.Clear();
        EXPECT_EQ(CorvaneFailure(wrappers[i]), "Corvane not loaded.") << "wrapper " << i;
        const auto lines = AssertionLines(log, "Corvane not loaded.");
        // Stops the test unless there is exactly one line, because the next check reads the first.
        ASSERT_EQ(lines.size(), 1u) << "wrapper " << i;
        // The source path is the one the build names, relative to the tree.
        EXPECT_TRUE(lines[0].StartsWith("corvane runtime assertion ( src/content/tarnelcorvane")) << lines[0];
    }
    EXPECT_TRUE(calls.CallNames(kFull).empty());
}

// Both calls may be made at any time: unlike the wrappers above, they neither raise nor log when
// nothing is loaded.
TEST_F(TarnelCorvaneLibTest, UnloadWithoutLibraryDoesNothing)
{
    lib.Unload();
    lib.UnsetCurrentMod();
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_TRUE(log.Lines().empty());
}

// Loading the path that is already loaded keeps the bound exports and only calls Init again. The
// missing log line is the sign that the library was not opened anew.
TEST_F(TarnelCorvaneLibTest, LoadingTheSameLibraryAgainOnlyReinitialises)
{
    lib.Load(kFull);
    const int inits = calls.Count(kFull, "Init");
    log.Clear();
    lib.Load(kFull);
    EXPECT_TRUE(lib.IsLoaded());
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 1);
    EXPECT_FALSE(log.HasContaining("Loading from: "));

    // A forced settings file is handed over again, without a new binding.
    const int forced = calls.Count(kFull, "SetTarnelConfigFile");
    const wxString temp = wxFileName::CreateTempFileName("corvane-again");
    // CreateTempFileName creates the file it names, while the path with the ending is a second
    // name; both are removed at the end.
    const wxString path = temp + ".cfg";
    lib.Load(kFull, path);
    EXPECT_EQ(calls.Count(kFull, "SetTarnelConfigFile"), forced + 1);
    EXPECT_EQ(calls.LastArgs(kFull, "SetTarnelConfigFile"), path);
    // Two repeated loads, one without and one with a settings file, make two more calls of Init.
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 2);
    EXPECT_FALSE(log.HasContaining("Loading from: "));
    wxRemoveFile(temp);
    wxRemoveFile(path);
}

// Values are written and read back through the library. The default passed to each read differs
// from the stored value, so a lost setting can't pass for a kept one.
TEST_F(TarnelCorvaneLibTest, ForcedEngineSettingsFileIsHandedToTheLibrary)
{
    const wxString forced = wxFileName::CreateTempFileName("corvane-forced") + ".cfg";
    lib.Load(kFull, forced);
    EXPECT_EQ(lib.GetTarnelConfigFile(), forced);
    lib.SetTarnelConfigInt("XResolution", 1024);
    EXPECT_EQ(lib.GetTarnelConfigInt("XResolution", 7), 1024);
    // A setting that was never written gives back the caller's default.
    EXPECT_EQ(lib.GetTarnelConfigInt("NoSuchSetting", 7), 7);
    lib.SetTarnelConfigFloat("GrassDetail", 2.5f);
    EXPECT_FLOAT_EQ(lib.GetTarnelConfigFloat("GrassDetail", 0.0f), 2.5f);
    lib.SetTarnelConfigString("name", wxString::FromUTF8("Jürgen"));
    EXPECT_EQ(lib.GetTarnelConfigString("name", ""), wxString::FromUTF8("Jürgen"));
    EXPECT_EQ(lib.GetTarnelConfigString("NoSuchSetting", "fallback"), "fallback");
    wxRemoveFile(forced);
}

// The game's name decides whether anything happens: the remembered name costs nothing, while
// another one costs one Init and one AddAllArchives. The expected counts grow by one with each
// real switch.
TEST_F(TarnelCorvaneLibTest, OneGameSwitchPerGame)
{
    lib.Load(kFull);
    const wxString game = calls.FirstGameName(kFull);
    // An empty name would switch nothing, and the counts below would fail for the wrong reason.
    ASSERT_FALSE(game.empty());
    // Baselines are read after the load, which calls Init itself.
    const int inits = calls.Count(kFull, "Init");
    const int adds = calls.Count(kFull, "AddAllArchives");

    log.Clear();
    lib.SetCurrentMod(game);
    lib.SetCurrentMod(game);
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 1);
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), adds + 1);
    EXPECT_EQ(LinesStartingWith(log, "_SetCurrentMod"), std::vector<wxString>{"_SetCurrentMod ( " + game + " )"});

    // Names compare exactly: another spelling is another game.
    lib.SetCurrentMod(game.Upper() == game ? game.Lower() : game.Upper());
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 2);
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), adds + 2);

    // Only the last name is remembered, so going back to the first game is a full switch again.
    lib.SetCurrentMod(game);
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 3);

    // Forgetting the name makes the next request switch even though the game is the same.
    lib.UnsetCurrentMod();
    lib.SetCurrentMod(game);
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 4);
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), adds + 4);

    // A load forgets the current game, even of the library already loaded.
    lib.Load(kFull);
    lib.SetCurrentMod(game);
    // Only the archive calls are compared here, because the load has added an Init of its own.
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), adds + 5);
}

// With no current game the remembered name matches an empty one, so the request counts as already
// done.
TEST_F(TarnelCorvaneLibTest, EmptyGameNameWithoutCurrentGameSwitchesNothing)
{
    lib.Load(kFull);
    const int inits = calls.Count(kFull, "Init");
    const int adds = calls.Count(kFull, "AddAllArchives");
    lib.SetCurrentMod("");
    EXPECT_EQ(calls.Count(kFull, "Init"), inits);
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), adds);
}

// The library loads without Init, and the lack shows only when a switch needs it. The refusal
// comes before archives are added.
TEST_F(TarnelCorvaneLibTest, SwitchRefusesALibraryWithoutInit)
{
    calls.Attach(kNoInit);
    lib.Load(kNoInit);
    ASSERT_TRUE(lib.IsLoaded());
    EXPECT_EQ(CorvaneFailure([&] { lib.SetCurrentMod("Some Game"); }), "Function was not in corvane library.");
    EXPECT_EQ(calls.Count(kNoInit, "AddAllArchives"), 0);
}

// A switch checks the exports it needs before its first call. Otherwise Init would already have
// run when the missing one was found, and the library would be left between two games.
TEST_F(TarnelCorvaneLibTest, SwitchRefusesALibraryWithoutTheGameArchiveExport)
{
    calls.Attach(kNoModArchive);
    lib.Load(kNoModArchive);
    ASSERT_TRUE(lib.IsLoaded());
    const int inits = calls.Count(kNoModArchive, "Init");
    EXPECT_EQ(CorvaneFailure([&] { lib.SetCurrentMod("Some Game"); }), "Function was not in corvane library.");
    EXPECT_EQ(calls.Count(kNoModArchive, "Init"), inits);
    EXPECT_EQ(calls.Count(kNoModArchive, "GetPrimaryModIndex"), 0);
    EXPECT_EQ(calls.Count(kNoModArchive, "AddAllArchives"), 0);
}

// A failed archive lookup becomes an empty text on its way to AddAllArchives, so the switch still
// runs to its end.
TEST_F(TarnelCorvaneLibTest, SwitchNeverHandsANullArchiveOn)
{
    lib.Load(kFull);
    calls.Fail(kFull, "GetPrimaryModArchive");
    lib.SetCurrentMod("Unknown Game");
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), 1);
    EXPECT_EQ(calls.LastArgs(kFull, "AddAllArchives"), "");
    // The game is remembered all the same: asking again switches nothing.
    lib.SetCurrentMod("Unknown Game");
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), 1);
}

// Asking about a feature never raises here: before loading, and for the numbers -1 and 4 outside
// the known range 0 to 3, the answer is plainly false.
TEST_F(TarnelCorvaneLibTest, SupportsFeatureFollowsTheBoundExports)
{
    for (int feature : {-1, 0, 1, 2, 3, 4})
        EXPECT_FALSE(lib.SupportsFeature(feature)) << "before loading, feature " << feature;

    lib.Load(kFull);
    for (int feature : {0, 1, 2, 3})
        EXPECT_TRUE(lib.SupportsFeature(feature)) << "full library, feature " << feature;
    EXPECT_FALSE(lib.SupportsFeature(4));
    EXPECT_FALSE(lib.SupportsFeature(-1));

    // Loading another path replaces the first library, and the answers must follow the exports
    // bound now.
    lib.Load(kNoFeatures);
    for (int feature : {0, 1, 2, 3})
        EXPECT_FALSE(lib.SupportsFeature(feature)) << "reduced library, feature " << feature;
}

// This call reports a missing library as an entry in its list where the wrappers raise, so callers
// can show the result without catching anything.
TEST_F(TarnelCorvaneLibTest, PendingErrors)
{
    const wxArrayString unloaded = lib.GetPendingErrors();
    ASSERT_EQ(unloaded.size(), 1u);
    EXPECT_EQ(unloaded[0], "Corvane not loaded.");

    lib.Load(kFull);
    EXPECT_TRUE(lib.GetPendingErrors().empty());

    calls.QueueErrors(kFull, {"first error", "second error"});
    const int asked = calls.Count(kFull, "GetNextError");
    wxArrayString expected;
    expected.Add("first error");
    expected.Add("second error");
    EXPECT_EQ(lib.GetPendingErrors(), expected);
    // The queue is read until it gives nothing more: two calls bring the texts and a third finds
    // the end.
    EXPECT_EQ(calls.Count(kFull, "GetNextError"), asked + 3);
}

// Only the first queued text is taken, with a single call, and it becomes both the raised message
// and the logged one. The later error is not fetched.
TEST_F(TarnelCorvaneLibTest, RaiseNextErrorLogsAndRaisesTheLibraryText)
{
    lib.Load(kFull);
    calls.QueueErrors(kFull, {"broken archive", "later error"});
    const int asked = calls.Count(kFull, "GetNextError");
    log.Clear();
    EXPECT_EQ(CorvaneFailure([&] { lib.RaiseNextError(); }), "broken archive");
    EXPECT_EQ(AssertionLines(log, "broken archive").size(), 1u);
    EXPECT_EQ(calls.Count(kFull, "GetNextError"), asked + 1);
}

// Asks three paths for their version and checks that the caller's own library is back afterwards.
// A path that fails is logged and left out of the result; it does not stop the others.
TEST_F(TarnelCorvaneLibTest, VersionListOverSeveralCopies)
{
    const wxString folder = wxFileName::CreateTempFileName("corvane-copies");
    // The call above made a file to reserve the name; it has to go before a folder can take its
    // place.
    wxRemoveFile(folder);
    ASSERT_TRUE(wxMkdir(folder));
    const wxString copy = folder + "/corvane.so";
    ASSERT_TRUE(wxCopyFile(kFull, copy));
    // The copy serves the engine install of its own folder.
    {
        // The inner block closes the file, so its text is written out before the library reads it.
        wxFile engine(folder + "/engine.txt", wxFile::write);
        ASSERT_TRUE(engine.Write("[engine]\nname = Tarnel\nversion = 0.90.1\n"));
    }
    const wxString missing = folder + "/missing/corvane.so";

    lib.Load(kFull);
    const int inits = calls.Count(kFull, "Init");
    const wxString version = lib.GetTarnelVersion();
    log.Clear();

    // The labels are the caller's own and come back as the keys of the result.
    const std::map<wxString, wxString> libraries = {
        {"a installed", kFull}, {"b copy", copy}, {"c missing", missing}};
    const std::map<wxString, wxString> expected = {{"a installed", version}, {"b copy", "0.90.1"}};
    EXPECT_EQ(lib.GetTarnelVersionList(libraries), expected);
    EXPECT_TRUE(log.Has("File not found: " + missing, wxLOG_Error));
    EXPECT_TRUE(log.Has("GetTarnelVersionList (  )"));

    // The library loaded before is back, loaded anew and initialised.
    EXPECT_TRUE(lib.IsLoaded());
    EXPECT_EQ(RealPath(wxGetCwd()), RealPath(FolderOf(kFull)));
    EXPECT_EQ(lib.GetTarnelVersion(), version);
    // The copy took the place of the first library, so that one has to be opened again, and its
    // line is the last of its kind.
    EXPECT_EQ(LinesStartingWith(log, "Loading from: ").back(), "Loading from: " + kFull);
    // Only a rise is required: the first library is asked for its version and then restored, so it
    // may be initialised more than once.
    EXPECT_GT(calls.Count(kFull, "Init"), inits);

    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// With nothing to ask, the restoring load finds the same library still in place and only calls
// Init.
TEST_F(TarnelCorvaneLibTest, EmptyVersionListKeepsTheLibraryAndReinitialises)
{
    lib.Load(kFull);
    const int inits = calls.Count(kFull, "Init");
    EXPECT_TRUE(lib.GetTarnelVersionList({}).empty());
    EXPECT_TRUE(lib.IsLoaded());
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 1);
}

// The library opened for the question is not kept when there was none before.
TEST_F(TarnelCorvaneLibTest, VersionListWithoutAPreviousLibraryLeavesNoneLoaded)
{
    const auto versions = lib.GetTarnelVersionList({{"only", kFull}});
    // Must hold before the lookup below, which throws if the key is absent.
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_FALSE(versions.at("only").empty());
    EXPECT_FALSE(lib.IsLoaded());
}

TEST(CorvaneLibAccessor, HandsOutOneObject)
{
    EXPECT_EQ(&corvanelib(), &corvanelib());
    // Holds as long as nothing has loaded a library into the shared object before this test runs.
    EXPECT_FALSE(corvanelib().SupportsFeature(0));
}

// Checks text in both directions. Outgoing text uses the locale's encoding and falls back to UTF-8
// when the locale can't express it; incoming text is read as UTF-8.
TEST(CorvaneText, LocaleTextFallsBackToUtf8)
{
    const char* previous = setlocale(LC_CTYPE, nullptr);
    // Copied at once, because the next setlocale call may overwrite the text behind the pointer.
    const std::string saved = previous ? previous : "C";
    // The C locale has neither the umlaut nor the snowman, which forces the fallback.
    setlocale(LC_CTYPE, "C");
    const wxString text = wxString::FromUTF8("Jürgen ☃");
    EXPECT_EQ(CorvaneLocaleText(text), std::string("J\xC3\xBCrgen \xE2\x98\x83"));
    EXPECT_EQ(CorvaneLocaleText("plain ascii"), "plain ascii");
    EXPECT_EQ(std::string(corvane_assert(text).what()), std::string("J\xC3\xBCrgen \xE2\x98\x83"));
    // The locale belongs to the whole process, so it is put back before other tests run.
    setlocale(LC_CTYPE, saved.c_str());

    EXPECT_EQ(CorvaneToString(nullptr), "");
    // One invalid byte empties the whole text; the readable part after it is not kept.
    EXPECT_EQ(CorvaneToString("\xFF\xFE broken"), "");
    EXPECT_EQ(CorvaneToString("J\xC3\xBCrgen"), wxString::FromUTF8("Jürgen"));
}

// Every name of the binding table is exported, undecorated, by the stand-in.
TEST(CorvaneExports, StandinExportsEveryName)
{
    // Stops the build if the list of names and the declared count drift apart.
    static_assert(sizeof(kExportNames) / sizeof(kExportNames[0]) == CORVANE_EXPORT_COUNT, "export table");
    // Lists only the dynamic symbols the library defines itself, not those it imports. The quotes
    // keep a path with spaces in one piece.
    const std::string command = "nm -D --defined-only '" + kFull.utf8_string() + "'";
    FILE* nm = popen(command.c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::set<std::string> symbols;
    char line[1024];
    while (fgets(line, sizeof line, nm)) {
        std::string text(line);
        // Removes the line end, which would otherwise become part of the symbol's name.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // The name is the last column: from a line such as "0000000000001139 T Init" only "Init"
        // is kept. A line without a blank is taken whole.
        const size_t blank = text.find_last_of(' ');
        symbols.insert(blank == std::string::npos ? text : text.substr(blank + 1));
    }
    // popen succeeds even when the shell can't find the command, so the exit status is what tells
    // a failed listing from missing exports.
    ASSERT_EQ(pclose(nm), 0);
    std::set<std::string> names;
    for (const char* name : kExportNames) {
        EXPECT_TRUE(symbols.count(name)) << name;
        // A set drops repeats, so a name listed twice leaves it smaller than the declared count.
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(CORVANE_EXPORT_COUNT)) << "names repeat";
}

} // namespace
