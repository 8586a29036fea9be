// Content access against the stand-in: loading, the map and game lists and their
// queries, freeing and reloading, the pass-throughs, the replay list and the worker's
// life.

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

#include "tarnelcorvanetest.h"

namespace {

const wxString kNoMapCount = wxString::FromUTF8(CORVANE_STANDIN_NOMAPCOUNT);
const wxString kNoModCount = wxString::FromUTF8(CORVANE_STANDIN_NOMODCOUNT);

using ContentLists = TarnelCorvaneTest;

TEST_F(ContentLists, LoadingListsTheLibrarysMapsAndGamesWithTheirChecksums)
{
    Load();
    EXPECT_TRUE(content->IsLoaded());
    // The checks below use one index for the expected names, the library and the content access,
    // which makes sense only while the three agree on the order; a mismatch therefore ends the
    // test here.
    ASSERT_EQ(Strings(content->GetMapList()), kStandinMaps);
    ASSERT_EQ(Strings(content->GetModList()), kStandinGames);
    EXPECT_EQ(content->GetNumMaps(), 5);
    EXPECT_EQ(content->GetNumMods(), 2);

    for (int i = 0; i < 5; ++i) {
        const wxString& name = kStandinMaps[i];
        const wxString hash = LibraryMapChecksum(i);
        EXPECT_TRUE(content->MapExists(name)) << name;
        EXPECT_TRUE(content->MapExists(name, hash)) << name;
        // A checksum with one character appended belongs to no map, so a lookup that compared the
        // name alone would fail here. An empty checksum is no wildcard either.
        EXPECT_FALSE(content->MapExists(name, hash + "0")) << name;
        EXPECT_FALSE(content->MapExists(name, "")) << name;
        EXPECT_EQ(content->GetMapIndex(name), i);
        EXPECT_EQ(content->GetMap(name).hash, hash);
        const CorvaneMap byIndex = content->GetMap(i);
        EXPECT_EQ(byIndex.name, name);
        EXPECT_EQ(byIndex.hash, hash);
        EXPECT_TRUE(byIndex.info.description.empty());
        // A map's checksum is never taken for a game's.
        EXPECT_FALSE(content->ModExistsWithHash(hash)) << name;
    }
    for (int i = 0; i < 2; ++i) {
        const wxString& name = kStandinGames[i];
        const wxString hash = LibraryModChecksum(i);
        EXPECT_TRUE(content->ModExists(name, hash)) << name;
        EXPECT_FALSE(content->ModExists(name, hash + "0")) << name;
        EXPECT_TRUE(content->ModExistsWithHash(hash)) << name;
        EXPECT_EQ(content->GetMod(name).hash, hash);
        const CorvaneMod byIndex = content->GetMod(i);
        EXPECT_EQ(byIndex.name, name);
        EXPECT_EQ(byIndex.hash, hash);
        EXPECT_EQ(content->GetModIndex(name), i);
    }
}

// Asking by name for something unlisted gives a record with the asked name and an empty checksum,
// with no error raised.
TEST_F(ContentLists, NamesThatAreNotListedChangeNothing)
{
    Load();
    // Matching is exact: other case, a missing version, a trailing blank and the empty name each
    // miss.
    for (const wxString name : {"cinder reach v2", "CINDER REACH V2", "Cinder Reach", "Cinder Reach v2 ", ""}) {
        EXPECT_EQ(content->GetMapIndex(name), -1) << name;
        EXPECT_FALSE(content->MapExists(name)) << name;
        const CorvaneMap map = content->GetMap(name);
        EXPECT_EQ(map.name, name);
        EXPECT_EQ(map.hash, "");
        // Asked again after GetMap(), because a lookup that inserts what it does not find, as
        // operator[] of std::map does, would make the name exist from then on. The list
        // comparisons at the end guard the same rule.
        EXPECT_FALSE(content->MapExists(name)) << name;
    }
    for (const wxString name : {"veldt wars 3.1", "Veldt Wars", ""}) {
        const CorvaneMod mod = content->GetMod(name);
        EXPECT_EQ(mod.name, name);
        EXPECT_EQ(mod.hash, "");
        EXPECT_FALSE(content->ModExists(name)) << name;
        EXPECT_EQ(content->GetModIndex(name), -1) << name;
    }
    EXPECT_EQ(Strings(content->GetMapList()), kStandinMaps);
    EXPECT_EQ(Strings(content->GetModList()), kStandinGames);
}

TEST_F(ContentLists, AMapByAnIndexOutsideTheListIsALogicError)
{
    Load();
    // Unlike a lookup by name, a bad index raises. With five maps the valid ones are 0 to 4, so 5
    // is the first beyond the end, and -1 is what GetMapIndex() returns for an unlisted name.
    for (int index : {-1, 5, 1000})
        EXPECT_THROW(content->GetMap(index), std::logic_error) << index;
}

TEST_F(ContentLists, AMapListedTwiceUnderTwoChecksums)
{
    UseContent({{"cinder_reach_v2_repack.sdd",
                 "[map]\nname = Cinder Reach v2\ndescription = Repacked.\nsize = 8 8\n"}});
    Load();
    // The case depends on the library putting both maps of that name first, with different
    // checksums; without that the checks below would prove nothing.
    ASSERT_EQ(corvanelib().GetMapName(0), "Cinder Reach v2");
    ASSERT_EQ(corvanelib().GetMapName(1), "Cinder Reach v2");
    const wxString first = LibraryMapChecksum(0), second = LibraryMapChecksum(1);
    ASSERT_NE(first, second);

    // The list keeps both entries (5 + 1 = 6), but a name has one checksum and the later entry's
    // replaces the earlier. So GetMapIndex() finds the first position, 0, while GetMap(0) carries
    // the checksum the library gives for index 1.
    EXPECT_EQ(content->GetNumMaps(), 6);
    const wxArrayString names = content->GetMapList();
    EXPECT_EQ(names[0], "Cinder Reach v2");
    EXPECT_EQ(names[1], "Cinder Reach v2");
    EXPECT_TRUE(content->MapExists("Cinder Reach v2", second));
    EXPECT_FALSE(content->MapExists("Cinder Reach v2", first));
    EXPECT_EQ(content->GetMapIndex("Cinder Reach v2"), 0);
    EXPECT_EQ(content->GetMap(0).hash, second);
}

TEST_F(ContentLists, APathThatDoesNotExistKeepsTheListsAndReloadTakesTheConfiguredOne)
{
    EXPECT_FALSE(content->LoadCorvaneLib(m_root + "/nowhere/corvane.so"));
    EXPECT_EQ(content->GetNumMaps(), 0);
    EXPECT_FALSE(content->IsLoaded());

    // ReloadCorvaneLib() takes no path; it loads the one stored for the current index, so that has
    // to be set first.
    store->SetCorvanePath(store->GetCurrentTarnelIndex(), kFull);
    EXPECT_TRUE(content->ReloadCorvaneLib());
    EXPECT_EQ(Strings(content->GetMapList()), kStandinMaps);

    // The same failing load as above, now with lists filled: it returns false, and names and
    // checksums stay as the last good load left them.
    EXPECT_FALSE(content->LoadCorvaneLib(m_root + "/nowhere/corvane.so"));
    EXPECT_EQ(Strings(content->GetMapList()), kStandinMaps);
    EXPECT_EQ(Strings(content->GetModList()), kStandinGames);
    EXPECT_TRUE(content->MapExists(kStandinMaps[0], LibraryMapChecksum(0)));
}

TEST_F(ContentLists, FreeingKeepsTheListsAndTheVersionGoesEmpty)
{
    Load();
    EXPECT_EQ(content->GetTarnelVersion(), "0.82.6");
    content->FreeCorvaneLib();
    EXPECT_FALSE(content->IsLoaded());
    EXPECT_EQ(content->GetNumMaps(), 5);
    EXPECT_EQ(Strings(content->GetMapList()), kStandinMaps);
    EXPECT_TRUE(content->ModExists(kStandinGames[1]));
    EXPECT_EQ(content->GetTarnelVersion(), "");
    // The index is not answered from the kept list: it is -1 although the game is still listed, so
    // a true ModExists() does not promise a usable index.
    EXPECT_EQ(content->GetModIndex(kStandinGames[0]), -1);
}

TEST_F(ContentLists, AReloadListsContentThatArrivedSinceTheLastLoad)
{
    UseContent({});
    Load();
    EXPECT_EQ(content->GetNumMaps(), 5);
    const wxString dir = m_root + "/content/maps/amber_flats.sdd";
    // Mkdir() without wxPATH_MKDIR_FULL makes the last folder only, so content/maps must exist by
    // now; that is why UseContent() is called even with nothing to add.
    ASSERT_TRUE(wxFileName::Mkdir(dir));
    WriteBytes(dir + "/mapinfo.txt", "[map]\nname = Amber Flats\n");
    Load();
    EXPECT_EQ(content->GetNumMaps(), 6);
    // The new map comes in at the front, so an index remembered from before a reload may mean
    // another map afterwards.
    EXPECT_EQ(content->GetMapIndex("Amber Flats"), 0);
}

// A library that cannot count its maps or games: the load raises the library's error,
// the library stays loaded, the lists are as far as they came, and the object's lock
// is free again.
TEST_F(ContentLists, ALibraryThatCannotCountRaisesAfterReleasingTheLock)
{
    // `maps` tells how far the load came. Maps are read before games, so a failing map count
    // leaves 0 maps, while a failing game count leaves all 5.
    struct Case
    {
        wxString library;
        int maps;
    };
    for (const Case& c : {Case{kNoMapCount, 0}, Case{kNoModCount, 5}}) {
        calls.Attach(c.library);
        EXPECT_EQ(CorvaneFailure([&] { content->LoadCorvaneLib(c.library); }), "Function was not in corvane library.")
            << c.library;
        EXPECT_TRUE(content->IsLoaded());
        EXPECT_EQ(content->GetNumMaps(), c.maps);
        EXPECT_EQ(content->GetNumMods(), 0);

        // Asked from a second thread, since a recursive lock still held by this thread would let
        // this thread in again and hide the mistake.
        auto other = std::async(std::launch::async, [&] { return content->GetCacheFilePath("Cinder Reach v2", false); });
        ASSERT_EQ(other.wait_for(std::chrono::seconds(30)), std::future_status::ready) << c.library;
    }
}

TEST_F(ContentLists, PassThroughsReachTheLibrary)
{
    Load();
    EXPECT_TRUE(content->SupportsFeature(kCorvaneInfoMaps));
    EXPECT_TRUE(content->SupportsFeature(kCorvaneSkirmishAI));
    EXPECT_FALSE(content->SupportsFeature(4));

    content->SetEngineNick("Ilse");
    EXPECT_EQ(content->GetEngineNick(), "Ilse");
    // Read back from the library's own configuration; the default "-" would show that nothing was
    // written there.
    EXPECT_EQ(corvanelib().GetTarnelConfigString("name", "-"), "Ilse");
    content->SetDataPath(m_root + "/data");
    EXPECT_EQ(corvanelib().GetTarnelConfigString("TarnelData", "-"), m_root + "/data");

    const wxString archive = content->GetMapArchive(0);
    EXPECT_EQ(archive, "cinder_reach_v2.sdd");
    EXPECT_EQ(content->GetArchivePath(archive), corvanelib().GetArchivePath(archive));
    EXPECT_EQ(content->GetModArchive(1), corvanelib().GetPrimaryModArchive(1));
    EXPECT_THROW(content->GetModArchive(2), corvane_assert);

    // FileExists() looks into the game that is current in the library, so one has to be chosen
    // first. A file that is found was opened and must be closed once; one that is missing leaves
    // nothing to close, so the count stays at 1.
    corvanelib().SetCurrentMod(kStandinGames[1]);
    EXPECT_TRUE(content->FileExists("gamedata/modrules.lua"));
    EXPECT_EQ(calls.Count(kFull, "CloseFileVFS"), 1);
    EXPECT_FALSE(content->FileExists("gamedata/nothing.lua"));
    EXPECT_EQ(calls.Count(kFull, "CloseFileVFS"), 1);

    content->FreeCorvaneLib();
    EXPECT_THROW(content->GetEngineNick(), corvane_assert);
    EXPECT_THROW(content->FileExists("gamedata/modrules.lua"), corvane_assert);
    EXPECT_THROW(content->GetMod(0), corvane_assert);
}

TEST_F(ContentLists, AMapWithoutArchivesHasNoArchiveName)
{
    Load();
    // With a count of 0 even archive index 0 is out of range, so the name must not be asked for.
    // The assertion makes sure the replaced answer is in force.
    ASSERT_TRUE(calls.Result(kFull, "GetMapArchiveCount", "0"));
    EXPECT_EQ(content->GetMapArchive(0), "");
    EXPECT_EQ(calls.Count(kFull, "GetMapArchiveName"), 0);
}

TEST_F(ContentLists, TraceLinesOfTheOperations)
{
    Load();
    content->GetNumMaps();
    content->GetNumMods();
    content->GetMap(0);
    content->GetMod("Veldt Wars 3.1");
    content->GetModIndex("Iron Tide 1.4");
    content->GetArchivePath("cinder_reach_v2.sdd");
    content->GetTarnelVersion();
    content->FreeCorvaneLib();
    // The text must match exactly, and the forms differ: no arguments give two blanks between the
    // brackets, GetMod prints a named and quoted value, GetArchivePath a bare one, and GetMap by
    // index leaves the index out.
    for (const char* line : {"LoadCorvaneLib (  )", "GetNumMaps (  )", "GetNumMods (  )", "GetMap (  )",
                             "GetMod ( modname = \"Veldt Wars 3.1\" )", "GetModIndex ( name = \"Iron Tide 1.4\" )",
                             "GetArchivePath ( cinder_reach_v2.sdd )", "GetTarnelVersion (  )",
                             "FreeCorvaneLib (  )"})
        EXPECT_TRUE(log.Has(line, wxLOG_Info)) << line;
}

using ReplayList = TarnelCorvaneTest;

TEST_F(ReplayList, EmptyWithoutAskingWhileNoLibraryIsLoaded)
{
    // The old entry tells a list that was cleared from one that was left alone.
    std::vector<wxString> replays{"stale"};
    content->GetReplayList(replays);
    EXPECT_TRUE(replays.empty());
    EXPECT_EQ(calls.Count(kFull, "InitFindVFS"), 0);
}

TEST_F(ReplayList, TheStandinsReplaysSortedEachOnce)
{
    // A replay in the writable folder is reported after the install's own.
    ASSERT_TRUE(wxFileName::Mkdir(m_root + "/writable/demos", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The leading zeros sort this name first although it is found last, so a list in the order of
    // finding would fail. The file can be empty because only names are listed.
    WriteBytes(m_root + "/writable/demos/00000000_000000_Early_0.82.6.trp", "");
    Load();
    std::vector<wxString> replays;
    content->GetReplayList(replays);
    EXPECT_EQ(replays, (std::vector<wxString>{"demos/00000000_000000_Early_0.82.6.trp",
                                              "demos/20240106_150000_Saltmarsh_Crossing_0.81.2.trp",
                                              "demos/20240312_201544_Cinder_Reach_v2_0.82.6.trp",
                                              "demos/20240405_183010_Glasswater_Basin_1.3_0.82.6.trp",
                                              "demos/20240520_210233_Korrigan_Steppe_0.82.6.trp",
                                              "demos/20240529_192200_Saltmarsh_Crossing_0.82.6.trp",
                                              "demos/20240620_174500_Glasswater_Basin_1.3_0.82.6.trp",
                                              "demos/20240629_180000_Hollow_Spire_v1_0.82.6.trp",
                                              "demos/20240716_172500_Ashen_Gorge_v4_0.82.6.trp",
                                              "demos/20240801_183000_Cinder_Reach_v2_0.82.6.trp"}));
    EXPECT_EQ(calls.LastArgs(kFull, "InitFindVFS"), "demos/*.trp");

    // Four finds give three entries: b.trp comes twice and is kept once, while B.trp is another
    // name and sorts before a.trp because capitals have lower codes. The ten entries from the call
    // before are replaced.
    calls.FindResults(kFull, "demos/b.trp\ndemos/a.trp\ndemos/b.trp\ndemos/B.trp\n");
    content->GetReplayList(replays);
    EXPECT_EQ(replays, (std::vector<wxString>{"demos/B.trp", "demos/a.trp", "demos/b.trp"}));
}

using ContentLifetime = TarnelCorvaneTest;

// Holds the worker until the stop has been asked for, and tells whether the library was
// still loaded at that moment; the item queued behind it records whether it ran.
struct Stopping
{
    // Both items and the test hold this through a shared_ptr, since the items are deleted before
    // the test reads the results. The flags are atomic because the worker writes what another
    // thread reads.
    std::promise<void> started;
    std::atomic<bool> sawLoadedAtStop{false}, ran{false}, deleted{false};
};

class HoldingItem : public WorkItem
{
public:
    explicit HoldingItem(std::shared_ptr<Stopping> state) : m_state(std::move(state)) {}
    void Run() override
    {
        m_state->started.set_value();
        // TestDestroy() turns true once the thread has been asked to end. Until Run() returns, the
        // worker cannot take the next item.
        while (!wxThread::This()->TestDestroy())
            wxMilliSleep(1);
        m_state->sawLoadedAtStop = corvanelib().IsLoaded();
    }

private:
    std::shared_ptr<Stopping> m_state;
};

class FlagItem : public WorkItem
{
public:
    explicit FlagItem(std::shared_ptr<Stopping> state) : m_state(std::move(state)) {}
    ~FlagItem() override { m_state->deleted = true; }
    void Run() override { m_state->ran = true; }

private:
    std::shared_ptr<Stopping> m_state;
};

TEST_F(ContentLifetime, TheDestructorStopsTheWorkerBeforeFreeingTheLibrary)
{
    Load();
    auto state = std::make_shared<Stopping>();
    auto started = state->started.get_future();
    WorkerThread& worker = TarnelCorvaneTestAccess::Worker(*content);
    worker.Schedule(new HoldingItem(state), 10, true);
    // The second item is queued only when the first is surely running; otherwise the stop could
    // arrive before the first had begun, and nothing would be recorded.
    ASSERT_EQ(started.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    worker.Schedule(new FlagItem(state), 5, true);

    // The flags are read after the destructor has returned, when the worker has ended. The queued
    // item must then be deleted without having run.
    content.reset();
    EXPECT_TRUE(state->sawLoadedAtStop);
    EXPECT_FALSE(state->ran);
    EXPECT_TRUE(state->deleted);
    EXPECT_FALSE(corvanelib().IsLoaded());
}

} // namespace
