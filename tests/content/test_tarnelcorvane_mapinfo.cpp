// Map information through the memory cache, the ".infoex" files of the cache folder and
// the library, the cache file names, and the map records with information.

#include "support/commalocale.h"

#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <tuple>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "tarnelcorvanetest.h"

namespace {

const wxString kCinder = "Cinder Reach v2";
const char* const kCinderDescription =
    "Two basalt plateaus split by a river of slag. The high ground is rich in metal, the ramps are narrow.";

// Three positions, a description with an empty line, the numbers of the edge cases.
const std::string kTwinLakes = "[map]\nname = Twin Lakes\nauthor = Mirek Hald\n"
                               "description = First line\\n\\nSecond line\nsize = 4 6\nmaxmetal = 2.5\n"
                               "extractorradius = 5\ngravity = 90\ntidal = 15\nminwind = 0\nmaxwind = 9\n"
                               "[start]\nposition = 10 20\nposition = 30 40\nposition = 50 60\n";
// Nothing but its name: no positions, no description, no author.
const std::string kBareFlats = "[map]\nname = Bare Flats\n";

// Information can come from memory, from an ".infoex" file or from the library. The tests tell
// these apart by emptying memory, by editing or removing the file, and by counting the library's
// GetMapInfoEx calls.
class MapInformation : public TarnelCorvaneTest
{
protected:
    // The name carries the checksum from the loaded map list, so call this after Load. Before that
    // the path would not be the one the map's information is stored under.
    wxString InfoExPath(const wxString& map) { return content->GetCacheFilePath(map, false) + ".infoex"; }

    // A new content-access object over a fresh load: nothing in memory.
    void Restart()
    {
        // Destroy the old object first: a plain assignment would build the new one while the old
        // one still exists over the same store.
        content.reset();
        content = std::make_unique<TarnelCorvane>(store.get());
        Load();
        calls.Attach(kFull);
    }

    // Counts from the last Attach, which Restart makes after its Load. 0 after a Restart therefore
    // means that a file or memory answered.
    int LibraryAsked() { return calls.Count(kFull, "GetMapInfoEx"); }
};

TEST_F(MapInformation, AStandinMapsFileHoldsItsLinesAndIsReadAfterARestart)
{
    Load();
    const MapInfo fromLibrary = content->GetMapInfoCached(kCinder);
    EXPECT_EQ(LibraryAsked(), 1);
    EXPECT_EQ(fromLibrary.description, kCinderDescription);

    // Map name, dash, checksum: a map with the same name but another checksum gets a file of its
    // own.
    const wxString file = kCinder + "-" + LibraryMapChecksum(0) + ".infoex";
    EXPECT_EQ(CacheFiles(), std::vector<wxString>{file});
    EXPECT_EQ(InfoExPath(kCinder), store->GetCachePath() + file);
    // The order is fixed: author, tidal strength, gravity, maximum metal, extractor radius,
    // minimum and maximum wind, width, height, position count, the positions as "x-y " pairs, then
    // the description. Values are found by line number alone, so a line added or moved would shift
    // all that follow.
    EXPECT_EQ(FileLines(store->GetCachePath() + file),
              (std::vector<wxString>{"Ilse Brandt", "0", "130", "2.4", "500", "2", "18", "6144", "6144", "4",
                                     "880-900 5260-5240 900-5220 5240-920 ", kCinderDescription}));
    // The list of lines does not show how they were ended, so the bytes are checked too: "\n"
    // after each line, the last included, and no "\r".
    const std::string bytes = FileBytes(store->GetCachePath() + file);
    EXPECT_EQ(bytes.substr(0, 12), "Ilse Brandt\n");
    EXPECT_EQ(bytes.back(), '\n');
    EXPECT_EQ(bytes.find('\r'), std::string::npos);

    Restart();
    const MapInfo fromFile = content->GetMapInfoCached(kCinder);
    EXPECT_EQ(LibraryAsked(), 0);
    EXPECT_EQ(fromFile.author, "Ilse Brandt");
    // Reading puts a line break after each description line, so the text from the file is one
    // character longer than the library's.
    EXPECT_EQ(fromFile.description, wxString(kCinderDescription) + "\n");
    EXPECT_EQ(fromFile.gravity, 130);
    // 2.4 has no exact binary form, hence the tolerant comparison; 2.5 in the later tests is exact
    // and can be compared directly.
    EXPECT_FLOAT_EQ(fromFile.maxMetal, 2.4f);
    EXPECT_EQ(fromFile.extractorRadius, 500);
    EXPECT_EQ(fromFile.maxWind, 18);
    EXPECT_EQ(fromFile.width, 6144);
    ASSERT_EQ(fromFile.posCount, 4);
    EXPECT_EQ(fromFile.positions[3].x, 5240);
    EXPECT_EQ(fromFile.positions[3].y, 920);

    // The second read is the memory's.
    content->GetMapInfoCached(kCinder);
    EXPECT_EQ(LibraryAsked(), 0);
}

TEST_F(MapInformation, DescriptionLinesPositionsAndNumbersRoundTrip)
{
    // The content has to be in place before Load, which builds the map list from it.
    UseContent({{"twin_lakes.sdd", kTwinLakes}, {"bare_flats.sdd", kBareFlats}});
    Load();
    const MapInfo fromLibrary = content->GetMapInfoCached("Twin Lakes");
    EXPECT_EQ(fromLibrary.description, "First line\n\nSecond line");
    // The empty description line is not written: 11 fixed lines plus two of text make 13. The size
    // of 4 by 6 comes out as 2048 by 3072, 512 to the unit.
    EXPECT_EQ(FileLines(InfoExPath("Twin Lakes")),
              (std::vector<wxString>{"Mirek Hald", "15", "90", "2.5", "5", "0", "9", "2048", "3072", "3",
                                     "10-20 30-40 50-60 ", "First line", "Second line"}));
    content->GetMapInfoCached("Bare Flats");
    EXPECT_EQ(FileLines(InfoExPath("Bare Flats")),
              (std::vector<wxString>{"", "0", "100", "1", "400", "0", "0", "4096", "4096", "0", ""}));

    Restart();
    const MapInfo twin = content->GetMapInfoCached("Twin Lakes");
    // The paragraph break is lost for good once the description comes from the file; the library's
    // own answer above still had it.
    EXPECT_EQ(twin.description, "First line\nSecond line\n");
    EXPECT_EQ(twin.maxMetal, 2.5f);
    EXPECT_EQ(twin.extractorRadius, 5);
    EXPECT_EQ(twin.tidalStrength, 15);
    ASSERT_EQ(twin.posCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(twin.positions[i].x, 10 + 20 * i);
        EXPECT_EQ(twin.positions[i].y, 20 + 20 * i);
    }
    const MapInfo bare = content->GetMapInfoCached("Bare Flats");
    EXPECT_EQ(bare.description, "");
    EXPECT_EQ(bare.posCount, 0);
    EXPECT_EQ(bare.width, 4096);
    EXPECT_EQ(LibraryAsked(), 0);
}

TEST_F(MapInformation, AMissingOrShortFileIsReplacedByACompleteOne)
{
    Load();
    const wxString path = InfoExPath(kCinder);
    content->GetMapInfoCached(kCinder);
    // A file not made yet is made without a line of fault.
    EXPECT_FALSE(log.HasContaining("cache file("));
    EXPECT_FALSE(log.HasContaining("runtime assertion"));
    const std::vector<wxString> complete = FileLines(path);
    ASSERT_EQ(complete.size(), 12u);

    // Five of the twelve lines, cut off before the position count.
    WriteBytes(path, "Ilse Brandt\n0\n130\n2.4\n500\n");
    // Memory still holds the full record from the first read and would answer without opening the
    // short file.
    Restart();
    log.Clear();
    EXPECT_EQ(content->GetMapInfoCached(kCinder).posCount, 4);
    EXPECT_EQ(LibraryAsked(), 1);
    EXPECT_TRUE(log.HasContaining("): not enough lines found in cache info ex"));
    EXPECT_EQ(FileLines(path), complete);

    // A second cold start shows that the rewritten file can be used, not just that its lines look
    // right.
    Restart();
    content->GetMapInfoCached(kCinder);
    EXPECT_EQ(LibraryAsked(), 0);
}

TEST_F(MapInformation, AFileWithOtherLineEndsIsRead)
{
    Load();
    const wxString path = InfoExPath(kCinder);
    for (const char* end : {"\r\n", "\r"}) {
        std::string text;
        for (const char* line : {"Someone", "1", "2", "3.5", "4", "5", "6", "7", "8", "2", "1-2 3-4 ", "a", "b"})
            text += std::string(line) + end;
        // Cuts the last line end, two characters for "\r\n" and one for "\r", so the file stops
        // right after "b". The description read back still ends in a line break.
        WriteBytes(path, text.substr(0, text.size() - strlen(end)));
        Load();
        // Load has emptied the memory cache, so the file just written is what gets read; attaching
        // afterwards starts the count at 0 for each kind of line end.
        calls.Attach(kFull);
        const MapInfo info = content->GetMapInfoCached(kCinder);
        EXPECT_EQ(LibraryAsked(), 0);
        EXPECT_EQ(info.author, "Someone");
        EXPECT_EQ(info.maxMetal, 3.5f);
        EXPECT_EQ(info.height, 8);
        EXPECT_EQ(info.posCount, 2);
        EXPECT_EQ(info.positions[1].y, 4);
        EXPECT_EQ(info.description, "a\nb\n");
    }
}

// A damaged file may claim more positions than the record holds or the line gives.
TEST_F(MapInformation, DamagedPositionCountsAreClamped)
{
    Load();
    const wxString path = InfoExPath(kCinder);
    // Twenty pairs, "0-100 " to "19-119 ", four more than the 16 a record holds.
    wxString many;
    for (int i = 0; i < 20; ++i)
        many += wxString::Format("%d-%d ", i, 100 + i);
    struct Case
    {
        wxString count, positions;
        int posCount;
        std::vector<std::tuple<int, int, int>> expected;  // index, x, y
    };
    // The count is cut to 0 to 16 and then to the pairs on the line: 40 becomes 16, ending with
    // "15-115", and 5 with two pairs becomes 2. A leading blank makes an empty first piece, which
    // counts as position 0, 0 and moves the others up by one. A missing number reads as 0, so "7"
    // gives 7, 0 and "8-" gives 8, 0.
    const Case cases[] = {
        {"40", many, 16, {{0, 0, 100}, {15, 15, 115}}},
        {"-3", many, 0, {}},
        {"5", "1-2 3-4 ", 2, {{0, 1, 2}, {1, 3, 4}}},
        {"3", " 1-2 3-4", 3, {{0, 0, 0}, {1, 1, 2}, {2, 3, 4}}},
        {"2", "", 0, {}},
        {"2", "7 8-", 2, {{0, 7, 0}, {1, 8, 0}}},
    };
    for (const Case& c : cases) {
        WriteBytes(path, ("A\n0\n0\n0\n0\n0\n0\n0\n0\n" + c.count + "\n" + c.positions + "\n").utf8_string());
        Load();
        const MapInfo info = content->GetMapInfoCached(kCinder);
        EXPECT_EQ(info.posCount, c.posCount) << c.count << " [" << c.positions << "]";
        for (const auto& [index, x, y] : c.expected) {
            EXPECT_EQ(info.positions[index].x, x) << c.count << " " << index;
            EXPECT_EQ(info.positions[index].y, y) << c.count << " " << index;
        }
    }

    // The library's count is clamped on the way in, so the file holds at most 16.
    for (int count : {40, -2}) {
        ASSERT_TRUE(calls.MapPosCount(kFull, kCinder.utf8_str(), count));
        // The file left by the pass before would otherwise answer, and the library's changed count
        // would not be seen.
        wxRemoveFile(path);
        Load();
        const MapInfo info = content->GetMapInfoCached(kCinder);
        const int expected = count < 0 ? 0 : 16;
        EXPECT_EQ(info.posCount, expected);
        const std::vector<wxString> lines = FileLines(path);
        ASSERT_GE(lines.size(), 11u);
        EXPECT_EQ(lines[9], wxString::Format("%d", expected));
        // Splitting at blanks gives no empty piece for the blank after the last pair, so the
        // pieces equal the positions, and an empty line gives 0.
        EXPECT_EQ(wxStringTokenize(lines[10], " ").size(), static_cast<size_t>(expected));
    }
}

TEST_F(MapInformation, NumbersReadBackUnderACommaLocale)
{
    UseContent({{"twin_lakes.sdd", kTwinLakes}});
    // Stays in force to the end of the test, so the file is both written and read back under it.
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma";
    Load();
    content->GetMapInfoCached("Twin Lakes");
    EXPECT_EQ(FileLines(InfoExPath("Twin Lakes"))[3], "2.5");
    Restart();
    const MapInfo info = content->GetMapInfoCached("Twin Lakes");
    EXPECT_EQ(LibraryAsked(), 0);
    // Parsing by the locale would stop at the point and give 2.
    EXPECT_EQ(info.maxMetal, 2.5f);
    EXPECT_EQ(info.extractorRadius, 5);
}

TEST_F(MapInformation, CacheFileNames)
{
    Load();
    const wxString dir = store->GetCachePath();
    ASSERT_TRUE(dir.StartsWith(m_root + "/"));
    EXPECT_EQ(content->GetCacheFilePath(kCinder, false), dir + kCinder + "-" + LibraryMapChecksum(0));
    // The flag picks the list the checksum comes from, here the second entry of the mods.
    EXPECT_EQ(content->GetCacheFilePath("Veldt Wars 3.1", true), dir + "Veldt Wars 3.1-" + LibraryModChecksum(1));
    // Each list for its own kind; a name it lacks ends in "-".
    EXPECT_EQ(content->GetCacheFilePath(kCinder, true), dir + kCinder + "-");
    EXPECT_EQ(content->GetCacheFilePath("Nowhere", false), dir + "Nowhere-");
    // An empty name gives an empty path, not the folder followed by "-".
    EXPECT_EQ(content->GetCacheFilePath("", false), "");
    EXPECT_FALSE(content->MapExists("Nowhere"));

    // Outside names stay one file name of the cache folder.
    wxString withNul = "a";
    // Added as a character of its own, because a plain string literal would end at the zero.
    withNul += wxUniChar(0);
    withNul += "b";
    for (const wxString& name : {wxString(".."), wxString("../../etc/passwd"), wxString("a\\..\\b"),
                                 wxString("C:evil"), wxString("/abs/path"), withNul}) {
        const wxString path = content->GetCacheFilePath(name, false);
        ASSERT_TRUE(path.StartsWith(dir)) << name;
        const wxString file = path.Mid(dir.length());
        // The zero character is added to the set separately for the same reason; inside the
        // literal it would cut the set short.
        EXPECT_EQ(file.find_first_of(wxString("/\\:") + wxUniChar(0)), wxString::npos) << file;
        EXPECT_FALSE(file.Contains("..")) << file;
        EXPECT_TRUE(file.EndsWith("-")) << file;
    }
}

TEST_F(MapInformation, AnOutsideLookingMapNameKeepsItsFileInTheCacheFolder)
{
    UseContent({{"outside.sdd", "[map]\nname = ../../Outside\n"}, {"gate.sdd", "[map]\nname = Gate/Way:North\n"}});
    Load();
    for (const char* map : {"../../Outside", "Gate/Way:North"})
        EXPECT_EQ(content->GetMapInfoCached(map).width, 4096) << map;
    // Each separator, colon and dot of a climbing path becomes "_": "../../" turns into six of
    // them. "G" sorts before "_", which fixes which file comes first.
    const std::vector<wxString> files = CacheFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].StartsWith("Gate_Way_North-")) << files[0];
    EXPECT_TRUE(files[1].StartsWith("______Outside-")) << files[1];
    wxArrayString everything;
    // Searches the subfolders as well, so a file that had climbed out of the cache folder but
    // stayed below "writable" would make the count 3 or more.
    wxDir::GetAllFiles(m_root + "/writable", &everything, "*.infoex");
    EXPECT_EQ(everything.size(), 2u);
    Restart();
    content->GetMapInfoCached("../../Outside");
    EXPECT_EQ(LibraryAsked(), 0);
}

// Without a cache folder of the lobby's own the names would be relative to the working
// folder, the library's: only memory and the library serve then.
TEST_F(MapInformation, WithoutACacheFolderNothingIsWritten)
{
    const wxString lib = m_root + "/engine/corvane.so";
    ASSERT_TRUE(wxFileName::Mkdir(m_root + "/engine"));
    ASSERT_TRUE(wxCopyFile(kFull, lib));
    m_env->Set("CORVANE_CONTENT_DIR", wxString::FromUTF8(CORVANE_STANDIN_CONTENT));
    ASSERT_TRUE(wxFileName::Mkdir(m_root + "/writable"));
    // A plain file already has this name, so no folder can be created there.
    WriteBytes(m_root + "/writable/lobby", "a file where the lobby's folder would be");
    calls.Attach(lib);
    Load(lib);
    EXPECT_EQ(content->GetCacheFilePath(kCinder, false), "");

    EXPECT_EQ(content->GetMapInfoCached(kCinder).posCount, 4);
    content->GetMapInfoCached(kCinder);
    // Calls are counted per library path, so the copy has to be asked for by its own path;
    // LibraryAsked would look at kFull. One call for two reads shows that memory still works
    // without a folder.
    EXPECT_EQ(calls.Count(lib, "GetMapInfoEx"), 1);
    wxArrayString written;
    wxDir::GetAllFiles(m_root, &written, "*.infoex");
    EXPECT_TRUE(written.empty());
}

TEST_F(MapInformation, WhatTheLibraryCannotAnswerIsNeitherCachedNorWritten)
{
    Load();
    // Asked twice on purpose: had the failure been remembered, the library would have been called
    // once instead of twice.
    EXPECT_EQ(RuntimeFailure([&] { content->GetMapInfoCached("Nowhere"); }), "Failed to get map infos");
    EXPECT_EQ(RuntimeFailure([&] { content->GetMapInfoCached("Nowhere"); }), "Failed to get map infos");
    EXPECT_EQ(LibraryAsked(), 2);
    EXPECT_TRUE(CacheFiles().empty());

    // This map has not been read yet, so memory cannot answer for it, and the missing library
    // shows up as an error of another type.
    content->FreeCorvaneLib();
    EXPECT_EQ(CorvaneFailure([&] { content->GetMapInfoCached(kCinder); }), "Corvane not loaded.");
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(MapInformation, MapRecordsWithInformation)
{
    Load();
    const CorvaneMap byName = content->GetMapEx(kCinder);
    EXPECT_EQ(byName.name, kCinder);
    EXPECT_EQ(byName.hash, LibraryMapChecksum(0));
    EXPECT_EQ(byName.info.author, "Ilse Brandt");
    EXPECT_TRUE(log.Has("GetMapEx (  )", wxLOG_Info));

    const CorvaneMap byIndex = content->GetMapEx(1);
    EXPECT_EQ(byIndex.name, "Glasswater Basin 1.3");
    EXPECT_EQ(byIndex.hash, LibraryMapChecksum(1));
    EXPECT_GT(byIndex.info.width, 0);

    // Clears the recorded calls, so the checks below show that an index of -1, an unknown name and
    // an index past the end are all settled from the lists without asking the library.
    calls.Attach(kFull);
    // -1 stands for no map and gives an empty record, whereas 5, one past the last of the five
    // maps, throws.
    const CorvaneMap none = content->GetMapEx(-1);
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.hash, "");
    EXPECT_EQ(none.info.posCount, 0);
    EXPECT_EQ(none.info.width, 0);
    EXPECT_TRUE(calls.CallNames(kFull).empty());

    EXPECT_EQ(RaisedMessage<std::logic_error>([&] { content->GetMapEx("Nowhere"); }), "Map does not exist");
    EXPECT_TRUE(log.HasContaining("logic error ( src/content/"));
    EXPECT_THROW(content->GetMapEx(5), std::logic_error);
    EXPECT_TRUE(calls.CallNames(kFull).empty());
}

// A worker item reads map information while the user-interface thread reloads the
// library, which rebuilds the lists and empties the memory cache each time.
struct Reading
{
    // A promise can be set once, so each Reading serves a single run of the item.
    std::promise<void> started, done;
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0}, failures{0};
};

// Runs on the worker thread and counts what goes wrong instead of asserting; the test checks the
// total after the run has ended.
class ReadingItem : public WorkItem
{
public:
    ReadingItem(TarnelCorvane& content, std::shared_ptr<Reading> state)
        : m_content(content), m_state(std::move(state))
    {
    }

    void Run() override
    {
        m_state->started.set_value();
        // At least two rounds over every map, the last ones after the reloads.
        for (int i = 0; !m_state->stop || i < 10; i = ++m_state->rounds) {
            try {
                // Mostly list reads, which the rebuild must never show half done.
                for (int k = 0; k < 200; ++k)
                    if (m_content.GetMapIndex(kStandinMaps[(i + k) % 5]) != (i + k) % 5)
                        ++m_state->failures;
                // Both lookups are for the same map: in round 7 they ask for map 2, once by name
                // and once by index. A list caught half rebuilt would show as a wrong name, an
                // empty checksum or an exception.
                const CorvaneMap byName = m_content.GetMapEx(kStandinMaps[i % 5]);
                const CorvaneMap byIndex = m_content.GetMapEx(i % 5);
                if (byName.info.width <= 0 || byIndex.name != kStandinMaps[i % 5] || byIndex.hash.empty())
                    ++m_state->failures;
            } catch (...) {
                // Catching here keeps the loop going, so the round count still rises and the test
                // is not left waiting for "done".
                ++m_state->failures;
            }
        }
        m_state->done.set_value();
    }

private:
    TarnelCorvane& m_content;
    // Shared with the test, so the promises and counters outlive a test body that returns early
    // from a failed ASSERT.
    std::shared_ptr<Reading> m_state;
};

TEST_F(MapInformation, TheWorkerReadsWhileTheListsAreRebuilt)
{
    Load();
    // A slow library keeps each rebuild half done for a while.
    ASSERT_TRUE(calls.Delay(kFull, "GetMapChecksum", 2000));
    auto state = std::make_shared<Reading>();
    auto started = state->started.get_future();
    auto done = state->done.get_future();
    TarnelCorvaneTestAccess::Worker(*content).Schedule(new ReadingItem(*content, state), 0, true);
    // The waits have time limits so that a stuck worker fails the test instead of hanging it.
    ASSERT_EQ(started.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    for (int i = 0; i < 8; ++i) {
        // Each reload starts while the worker is reading from a warm memory cache.
        const int seen = state->rounds;
        // Twelve more rounds cover the five maps twice, so the cache is warm again after the last
        // reload. If the time runs out the reload goes ahead anyway.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (state->rounds < seen + 12 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        Load();
        EXPECT_EQ(content->GetNumMaps(), 5);
    }
    // Has to come before the wait: Run does not leave its loop until this is set.
    state->stop = true;
    ASSERT_EQ(done.wait_for(std::chrono::seconds(120)), std::future_status::ready);
    EXPECT_EQ(state->failures, 0);
    // One file for each map, however often memory was emptied: the checksums stay the same, so
    // later reads find the same names.
    EXPECT_EQ(CacheFiles().size(), 5u);
}

} // namespace
