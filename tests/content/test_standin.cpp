// The stand-in content library, called directly through dlopen: the content it
// serves, the lifetime of its texts, its engine settings file, its variants and hooks.
#include "content/corvaneapi.h"
#include "support/commalocale.h"
#include "support/corvane/corvanetesthooks.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One loaded instance of a stand-in; exports are looked up by name.
class Lib {
public:
    explicit Lib(const char* path) : m_handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~Lib()
    {
        // A failed load also gets destroyed, and dlclose must not be handed a null handle.
        if (m_handle)
            dlclose(m_handle);
    }
    // A copy would close a handle it had not opened, taking one reference too many from the loaded
    // library.
    Lib(const Lib&) = delete;
    Lib& operator=(const Lib&) = delete;

    bool Loaded() const { return m_handle != nullptr; }
    // Asks quietly, while Fn records a test failure for a missing name. The variant test needs
    // this form because there a missing export can be the right answer.
    bool Has(const char* name) const { return m_handle && dlsym(m_handle, name); }

    // F is a function pointer type and the cast is unchecked, so it must match the real signature
    // of the export. A missing name is recorded as a failure and null is returned, so callers that
    // call the result at once must ask for exports the loaded variant has.
    template <class F>
    F Fn(const char* name) const
    {
        void* p = m_handle ? dlsym(m_handle, name) : nullptr;
        // ADD_FAILURE doesn't return from the function, so it can be used where a value is
        // returned; the ASSERT macros need a void function.
        if (!p)
            ADD_FAILURE() << "missing export " << name;
        return reinterpret_cast<F>(p);
    }

private:
    void* m_handle;
};

// FN(m_lib, Init) becomes (m_lib).Fn<corvane_Init_fn>("Init"), so type and lookup string come from
// one word and can't drift apart. The test hooks carry their prefix in the exported name too, so
// they go through Fn directly.
#define FN(lib, name) (lib).Fn<corvane_##name##_fn>(#name)

// Copies the text, so the result outlives the library's own buffer. Null becomes a visible
// "(null)", since a std::string must not be built from a null pointer.
std::string Text(const char* s)
{
    return s ? s : "(null)";
}

std::string TempFolder()
{
    // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/vx_standin_XXXXXX";
    const char* dir = mkdtemp(pattern);
    // The trailing slash lets tests append a file name directly, and it matches the form in which
    // the library is expected to report its writable folder.
    return dir ? std::string(dir) + "/" : std::string("/tmp/");
}

// Returns the bytes unchanged. A file that can't be opened gives an empty string, so a comparison
// with expected content fails instead of throwing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test a started library with clean hooks and a writable folder of its own. A test that
// calls UnInit itself starts the library again before its end, so that TearDown has something to
// stop.
class StandinTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_writable = TempFolder();
        // Set before Init, so that the start already sees the temporary folder and the tests don't
        // write into the user's own engine folder.
        setenv("CORVANE_WRITABLE_DIR", m_writable.c_str(), 1);
        ASSERT_TRUE(m_lib.Loaded()) << dlerror();
        // Reset has to come before Init: it clears the call counts, and the hooks test expects to
        // find exactly one Init call.
        m_lib.Fn<corvane_test_Reset_fn>("corvane_test_Reset")();
        ASSERT_EQ(1, FN(m_lib, Init)(1, 1));
    }
    void TearDown() override
    {
        FN(m_lib, UnInit)();
        // The environment belongs to the whole process, so the variable would otherwise reach
        // whatever test runs next.
        unsetenv("CORVANE_WRITABLE_DIR");
    }

    // Makes a game current the way the binding does.
    void UseGame(const char* name)
    {
        // Goes from name to index to archive name, then adds that archive with what it depends on.
        // An unknown name gives a negative index.
        const int index = FN(m_lib, GetPrimaryModIndex)(name);
        // ASSERT leaves just this helper, not the test that called it, so the test goes on without
        // the game after a failure here.
        ASSERT_GE(index, 0) << name;
        FN(m_lib, AddAllArchives)(FN(m_lib, GetPrimaryModArchive)(index));
    }

    // Collects the names in the order the library gives them, which some tests compare exactly.
    std::vector<std::string> Search(const char* pattern)
    {
        std::vector<std::string> names;
        char buf[1025];
        int handle = FN(m_lib, InitFindVFS)(pattern);
        // A returned 0 ends the search, and the buffer of that last call is dropped because it
        // merely repeats the previous name. Nine replays therefore take ten calls and give nine
        // names.
        while ((handle = FN(m_lib, FindFilesVFS)(handle, buf, 1024)) != 0)
            names.push_back(buf);
        return names;
    }

    std::string m_writable;
    // Loaded while the fixture object is built, thus before SetUp, which checks Loaded() ahead of
    // the first call.
    Lib m_lib{CORVANE_STANDIN_FULL};
};

TEST_F(StandinTest, ListsMapsAndGamesWithStableChecksums)
{
    // The order matters: the position in this list is the map index passed to the library below.
    const std::vector<std::string> maps{"Cinder Reach v2", "Glasswater Basin 1.3", "Hollow Spire v1",
                                        "Korrigan Steppe", "Saltmarsh Crossing"};
    ASSERT_EQ(static_cast<int>(maps.size()), FN(m_lib, GetMapCount)());
    std::vector<unsigned> sums;
    for (int i = 0; i < static_cast<int>(maps.size()); ++i) {
        EXPECT_EQ(maps[i], Text(FN(m_lib, GetMapName)(i)));
        sums.push_back(FN(m_lib, GetMapChecksum)(i));
        EXPECT_EQ(sums.back(), FN(m_lib, GetMapChecksumFromName)(maps[i].c_str()));
    }
    // A set drops duplicates, so equal sizes mean that no two maps share a checksum.
    EXPECT_EQ(maps.size(), std::set<unsigned>(sums.begin(), sums.end()).size());
    // 0 is the answer for a bad index, so no real map may have it.
    EXPECT_EQ(0u, std::set<unsigned>(sums.begin(), sums.end()).count(0u));

    ASSERT_EQ(2, FN(m_lib, GetPrimaryModCount)());
    EXPECT_EQ("Iron Tide 1.4", Text(FN(m_lib, GetPrimaryModName)(0)));
    EXPECT_EQ("Veldt Wars 3.1", Text(FN(m_lib, GetPrimaryModName)(1)));
    const unsigned game0 = FN(m_lib, GetPrimaryModChecksum)(0);
    EXPECT_NE(game0, FN(m_lib, GetPrimaryModChecksum)(1));

    // The same content gives the same checksums after a new start and in another install.
    FN(m_lib, UnInit)();
    ASSERT_EQ(1, FN(m_lib, Init)(1, 1));
    EXPECT_EQ(sums[2], FN(m_lib, GetMapChecksum)(2));
    // A different variant is used because dlopen of a path that is already loaded hands back the
    // same library with the same state. A second file gives an independent instance, whose
    // checksums must still agree.
    Lib other(CORVANE_STANDIN_NOSIDECOUNT);
    ASSERT_TRUE(other.Loaded());
    for (int i = 0; i < static_cast<int>(maps.size()); ++i)
        EXPECT_EQ(sums[i], FN(other, GetMapChecksum)(i)) << maps[i];
    EXPECT_EQ(game0, FN(other, GetPrimaryModChecksum)(0));
    EXPECT_EQ("0.82.6", Text(FN(other, GetTarnelVersion)()));
}

TEST_F(StandinTest, TextsStayValidUntilTheNextCallOfTheSameExport)
{
    // The raw pointers are kept here on purpose. Text() would copy them and hide a buffer that was
    // overwritten too early.
    const char* map = FN(m_lib, GetMapName)(0);
    const char* version = FN(m_lib, GetTarnelVersion)();
    // Other exports in between leave each text alone.
    FN(m_lib, GetPrimaryModName)(0);
    FN(m_lib, GetMapArchiveCount)("Korrigan Steppe");
    FN(m_lib, GetMapArchiveName)(0);
    FN(m_lib, GetPrimaryModArchive)(0);
    EXPECT_STREQ("Cinder Reach v2", map);
    EXPECT_STREQ("0.82.6", version);
    EXPECT_STREQ("Iron Tide 1.4", FN(m_lib, GetPrimaryModName)(0));

    // Unknown indexes give a null text and an error to collect.
    EXPECT_EQ(nullptr, FN(m_lib, GetMapName)(99));
    EXPECT_EQ("GetMapName: map index 99 out of range", Text(FN(m_lib, GetNextError)()));
    // The queue is empty again after one error, so the valid calls above reported none.
    EXPECT_EQ(nullptr, FN(m_lib, GetNextError)());
}

TEST_F(StandinTest, MapInformationAndPicturesAreConsistent)
{
    // The buffers belong to the caller and must outlive info, which just points into them. Filling
    // them with 'x' makes a missing terminator show up in the comparisons below.
    std::vector<char> description(CORVANE_MAPINFO_TEXT_SIZE, 'x'), author(CORVANE_MAPINFO_TEXT_SIZE, 'x');
    CorvaneRawMapInfo info{};
    info.description = description.data();
    info.author = author.data();
    ASSERT_EQ(1, FN(m_lib, GetMapInfoEx)("Glasswater Basin 1.3", &info, 1));
    EXPECT_EQ(3, info.posCount);
    EXPECT_EQ(5120, info.width);
    EXPECT_EQ(1150, info.positions[0].x);
    EXPECT_STREQ("Pell Okonkwo", info.author);
    // Compares the first 13 characters, the length of "Three islands", so the rest of the
    // description can change freely.
    EXPECT_EQ(0, std::strncmp("Three islands", info.description, 13));
    EXPECT_EQ(0, FN(m_lib, GetMapInfoEx)("No Such Map", &info, 1));

    ASSERT_EQ(1, FN(m_lib, GetMapInfoEx)("Saltmarsh Crossing", &info, 1));
    // The name has 11 letters but takes 12 bytes in UTF-8, and the comparison is by bytes, so the
    // text must pass through without conversion.
    EXPECT_STREQ("Søren Lykke", info.author);

    const unsigned short* mini = FN(m_lib, GetMinimap)("Cinder Reach v2", 0);
    ASSERT_NE(nullptr, mini);
    // The picture is 1024 by 1024 values in memory of the library. It is copied before the next
    // GetMinimap call, which may reuse that memory.
    const std::vector<unsigned short> first(mini, mini + 1024 * 1024);
    // More than 50 different values rule out a blank or nearly flat picture.
    EXPECT_GT(std::set<unsigned short>(first.begin(), first.end()).size(), 50u);
    mini = FN(m_lib, GetMinimap)("Cinder Reach v2", 0);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), mini));
    EXPECT_EQ(nullptr, FN(m_lib, GetMinimap)("No Such Map", 0));

    int w = 0, h = 0;
    ASSERT_EQ(1, FN(m_lib, GetInfoMapSize)("Cinder Reach v2", "height", &w, &h));
    // That is 193 samples on a side, so the buffer below holds 193 * 193 = 37249 values.
    EXPECT_EQ(12 * 16 + 1, w);
    EXPECT_EQ(w, h);
    std::vector<unsigned short> heights(static_cast<size_t>(w) * h);
    // The last argument goes with the element size of the buffer: 2 for unsigned short here, 1 for
    // unsigned char further down. The two must be changed together.
    ASSERT_EQ(1, FN(m_lib, GetInfoMap)("Cinder Reach v2", "height", heights.data(), 2));
    EXPECT_GT(std::set<unsigned short>(heights.begin(), heights.end()).size(), 100u);
    // Asked again because the metal map need not have the size of the height map; w and h are
    // overwritten.
    ASSERT_EQ(1, FN(m_lib, GetInfoMapSize)("Cinder Reach v2", "metal", &w, &h));
    std::vector<unsigned char> metal(static_cast<size_t>(w) * h);
    ASSERT_EQ(1, FN(m_lib, GetInfoMap)("Cinder Reach v2", "metal", metal.data(), 1));
    EXPECT_GT(*std::max_element(metal.begin(), metal.end()), 100);
    EXPECT_EQ(0, FN(m_lib, GetInfoMapSize)("Cinder Reach v2", "grass", &w, &h));

    // GetMapArchiveName takes an index and no map, so this count call has to come first to choose
    // the map. The map's own archive is expected before the one it shares.
    ASSERT_EQ(2, FN(m_lib, GetMapArchiveCount)("Korrigan Steppe"));
    EXPECT_EQ("korrigan_steppe.sdd", Text(FN(m_lib, GetMapArchiveName)(0)));
    EXPECT_EQ("tarnel_mapassets.sdd", Text(FN(m_lib, GetMapArchiveName)(1)));
}

TEST_F(StandinTest, GameContentFollowsTheAddedArchives)
{
    // Sides come from a game's archives, and none has been added yet.
    EXPECT_EQ(0, FN(m_lib, GetSideCount)());
    UseGame("Iron Tide 1.4");
    ASSERT_EQ(3, FN(m_lib, GetSideCount)());
    EXPECT_EQ("Tidewardens", Text(FN(m_lib, GetSideName)(2)));
    // The units are processed before they are counted and named, and after the game's archives are
    // added.
    EXPECT_EQ(0, FN(m_lib, ProcessUnitsNoChecksum)());
    const int units = FN(m_lib, GetUnitCount)();
    EXPECT_EQ(5 + 12, units);   // its own units and those of the game it builds on
    // A set, because the test cares which names are present and not in which order the two games
    // contribute them.
    std::set<std::string> full;
    for (int i = 0; i < units; ++i)
        full.insert(Text(FN(m_lib, GetFullUnitName)(i)));
    EXPECT_TRUE(full.count("Åsk Lancer"));
    EXPECT_TRUE(full.count("Leviathan Dreadnought"));
    EXPECT_EQ(0, FN(m_lib, GetModValidMapCount)());

    // Sides, bot libraries and replays are in the virtual file system.
    const int file = FN(m_lib, OpenFileVFS)("SidePics/TIDEWARDENS.bmp");
    ASSERT_NE(0, file);
    // 54 bytes of header plus 16 * 16 pixels of 3 bytes make 822. A row of 48 bytes is already a
    // multiple of 4, so the bitmap needs no padding.
    ASSERT_EQ(54 + 16 * 16 * 3, FN(m_lib, FileSizeVFS)(file));
    std::vector<char> bmp(54 + 16 * 16 * 3);
    EXPECT_EQ(static_cast<int>(bmp.size()), FN(m_lib, ReadFileVFS)(file, bmp.data(), static_cast<int>(bmp.size())));
    EXPECT_EQ('B', bmp[0]);
    EXPECT_EQ('M', bmp[1]);
    FN(m_lib, CloseFileVFS)(file);
    // 0 means not found, which is why a real handle must differ from 0.
    EXPECT_EQ(0, FN(m_lib, OpenFileVFS)("SidePics/NOBODY.bmp"));
    EXPECT_EQ((std::vector<std::string>{"AI/Bot-libs/Halberd.so", "AI/Bot-libs/Brackish.so"}),
              Search("AI/Bot-libs/*.so"));
    EXPECT_EQ(9u, Search("demos/*.trp").size());

    // Options of every type, read the way the option reader does.
    const int options = FN(m_lib, GetModOptionCount)();
    std::set<int> types;
    for (int i = 0; i < options; ++i)
        types.insert(FN(m_lib, GetOptionType)(i));
    EXPECT_EQ(5, options);   // a section and four options
    UseGame("Veldt Wars 3.1");
    // Three sides have become two, so adding the second game's archives replaces the content of
    // the first instead of piling up.
    ASSERT_EQ(2, FN(m_lib, GetSideCount)());
    EXPECT_EQ(4, FN(m_lib, GetModValidMapCount)());
    EXPECT_EQ("Cinder Reach v2", Text(FN(m_lib, GetModValidMap)(0)));
    const int vwOptions = FN(m_lib, GetModOptionCount)();
    for (int i = 0; i < vwOptions; ++i)
        types.insert(FN(m_lib, GetOptionType)(i));
    // The set was filled from both games, so the five types need not all occur in one of them.
    EXPECT_EQ((std::set<int>{1, 2, 3, 4, 5}), types);
    const int list = 2;
    // Checked first, so that a changed option order fails here and not in the confusing list
    // checks that follow.
    ASSERT_EQ("gamemode", Text(FN(m_lib, GetOptionKey)(list)));
    EXPECT_EQ("comends", Text(FN(m_lib, GetOptionListDef)(list)));
    ASSERT_EQ(3, FN(m_lib, GetOptionListCount)(list));
    EXPECT_EQ("Lineage", Text(FN(m_lib, GetOptionListItemName)(list, 2)));
    EXPECT_FLOAT_EQ(0.05f, FN(m_lib, GetOptionNumberStep)(4));

    ASSERT_EQ(2, FN(m_lib, GetSkirmishAICount)());
    // Chooses the AI whose entries the GetInfo calls below read, since they are given an entry
    // index and no AI.
    ASSERT_EQ(9, FN(m_lib, GetSkirmishAIInfoCount)(1));
    EXPECT_EQ("shortName", Text(FN(m_lib, GetInfoKey)(0)));
    EXPECT_EQ("Quarry", Text(FN(m_lib, GetInfoValue)(0)));
    EXPECT_EQ("version of the AI", Text(FN(m_lib, GetInfoDescription)(1)));
    EXPECT_EQ(2, FN(m_lib, GetSkirmishAIOptionCount)(0));
    ASSERT_EQ(2, FN(m_lib, GetLuaAICount)());
    EXPECT_EQ("Swarm", Text(FN(m_lib, GetLuaAIName)(1)));
}

TEST_F(StandinTest, EngineSettingsPersistInTheNamedFile)
{
    const std::string file = m_writable + "kelvane.cfg";
    FN(m_lib, SetTarnelConfigFile)(file.c_str());
    EXPECT_EQ(file, Text(FN(m_lib, GetTarnelConfigFile)()));
    FN(m_lib, SetTarnelConfigString)("name", "Kettlewick");
    FN(m_lib, SetTarnelConfigInt)("XResolution", 1280);
    FN(m_lib, SetTarnelConfigFloat)("GammaCorrection", 1.25f);
    // The value is cut at the line break. Written whole, "two" would become a line of its own in
    // the settings file.
    FN(m_lib, SetTarnelConfigString)("Broken", "one\ntwo");
    // Lines are sorted by byte value, so the lower-case "name" follows "XResolution". The file is
    // complete before UnInit, so it is the setters that write it.
    EXPECT_EQ("Broken=one\nGammaCorrection=1.25\nXResolution=1280\nname=Kettlewick\n", ReadFile(file));

    // A fresh instance reads them back; missing settings give the caller's default.
    FN(m_lib, UnInit)();
    {
        // Another variant again, for an instance with separate memory: the values it returns must
        // have come from the file.
        Lib again(CORVANE_STANDIN_NOERRORLOG);
        ASSERT_TRUE(again.Loaded());
        FN(again, SetTarnelConfigFile)(file.c_str());
        ASSERT_EQ(1, FN(again, Init)(1, 1));
        EXPECT_EQ("Kettlewick", Text(FN(again, GetTarnelConfigString)("name", "")));
        EXPECT_EQ(1280, FN(again, GetTarnelConfigInt)("XResolution", 0));
        EXPECT_FLOAT_EQ(1.25f, FN(again, GetTarnelConfigFloat)("GammaCorrection", 0));
        EXPECT_EQ("fallback", Text(FN(again, GetTarnelConfigString)("TarnelData", "fallback")));
        // "Kettlewick" is not a number, so the caller's default 7 comes back and not 0.
        EXPECT_EQ(7, FN(again, GetTarnelConfigInt)("name", 7));
        FN(again, UnInit)();
    }

    // Without a named file the settings live in the writable data folder.
    ASSERT_EQ(1, FN(m_lib, Init)(1, 1));
    EXPECT_EQ(m_writable, Text(FN(m_lib, GetWritableDataDirectory)()));
    // The file named before UnInit is forgotten; a new start goes back to the default name.
    EXPECT_EQ(m_writable + "tarnelsettings.cfg", Text(FN(m_lib, GetTarnelConfigFile)()));
    FN(m_lib, SetTarnelConfigInt)("Shadows", 2);
    // Just the new setting is there, so nothing was carried over from the file used before.
    EXPECT_EQ("Shadows=2\n", ReadFile(m_writable + "tarnelsettings.cfg"));
}

// A file written elsewhere, with a line that ends in two carriage returns: what it holds
// reads back the same after the library has written it once.
TEST_F(StandinTest, EngineSettingsFileWithCarriageReturnsReadsBackAsWritten)
{
    const std::string file = m_writable + "edited.cfg";
    {
        std::ofstream out(file, std::ios::binary);
        // Dropping one carriage return would leave "2\r" as the value, so the expected "2" needs
        // both removed. The second equals sign of the other line has to survive as well.
        out << "Shadows=2\r\r\nName=a=b\r\n";
    }
    FN(m_lib, SetTarnelConfigFile)(file.c_str());
    EXPECT_EQ("2", Text(FN(m_lib, GetTarnelConfigString)("Shadows", "")));
    // Setting one value makes the library write the whole file, including the lines it had read.
    FN(m_lib, SetTarnelConfigInt)("XResolution", 800);
    const std::string written = ReadFile(file);
    EXPECT_EQ("Name=a=b\nShadows=2\nXResolution=800\n", written);
    // Moving to another file and back makes the library read the first one again, so the next
    // write starts from the file's content.
    FN(m_lib, SetTarnelConfigFile)((m_writable + "other.cfg").c_str());
    FN(m_lib, SetTarnelConfigFile)(file.c_str());
    FN(m_lib, SetTarnelConfigInt)("XResolution", 800);
    EXPECT_EQ(written, ReadFile(file));
}

TEST_F(StandinTest, WithoutAGivenFolderItWritesToTheUsersEngineFolder)
{
    // Stopped before the environment changes, because the folders are settled anew by the next
    // start.
    FN(m_lib, UnInit)();
    unsetenv("CORVANE_WRITABLE_DIR");
    const std::string home = TempFolder();
    const char* old_home = getenv("HOME");
    // Copied at once, since the pointer from getenv may no longer be valid after setenv.
    const std::string kept = old_home ? old_home : "";
    setenv("HOME", home.c_str(), 1);

    // Nothing is made by a start alone; the folder comes with the first write.
    ASSERT_EQ(1, FN(m_lib, Init)(1, 1));
    EXPECT_EQ(home + "tarnel/tarnelsettings.cfg", Text(FN(m_lib, GetTarnelConfigFile)()));
    EXPECT_FALSE(std::filesystem::exists(home + "tarnel"));
    // The folder is given without a trailing slash; the library is expected to add one when it
    // reports it after the next start.
    FN(m_lib, SetTarnelConfigString)("TarnelData", (home + "data").c_str());
    EXPECT_EQ("TarnelData=" + home + "data\n", ReadFile(home + "tarnel/tarnelsettings.cfg"));
    // The new setting doesn't move a running library, which keeps its folder until it is started
    // again.
    EXPECT_EQ(home + "tarnel/", Text(FN(m_lib, GetWritableDataDirectory)()));
    FN(m_lib, UnInit)();

    // The next start writes where the setting says; the settings file stays put, and the
    // install folder gets nothing.
    ASSERT_EQ(1, FN(m_lib, Init)(1, 1));
    EXPECT_EQ(home + "data/", Text(FN(m_lib, GetWritableDataDirectory)()));
    EXPECT_TRUE(std::filesystem::is_directory(home + "data"));
    // The settings file must not follow the data folder, or the next start would not find the
    // setting that names that folder.
    EXPECT_EQ(home + "tarnel/tarnelsettings.cfg", Text(FN(m_lib, GetTarnelConfigFile)()));
    // Cuts the library's path at the last slash, which leaves the folder it is installed in.
    const std::string install = std::string(CORVANE_STANDIN_FULL).substr(0, std::string(CORVANE_STANDIN_FULL).rfind('/'));
    EXPECT_FALSE(std::filesystem::exists(install + "/tarnelsettings.cfg"));
    FN(m_lib, UnInit)();

    // HOME is shared by the process, so it is put back before later tests run, and the last Init
    // leaves a started library for TearDown.
    setenv("HOME", kept.c_str(), 1);
    setenv("CORVANE_WRITABLE_DIR", m_writable.c_str(), 1);
    ASSERT_EQ(1, FN(m_lib, Init)(1, 1));
}

TEST_F(StandinTest, ReplaysCarryScriptsThatMatchTheContent)
{
    const std::vector<std::string> names = Search("demos/*.trp");
    const std::string cinder = "demos/20240312_201544_Cinder_Reach_v2_0.82.6.trp";
    ASSERT_NE(std::find(names.begin(), names.end(), cinder), names.end());
    // Read straight from the content folder on disk, not through the library's file calls.
    const std::string data = ReadFile(std::string(CORVANE_STANDIN_CONTENT) + "/" + cinder);
    // Guards the fixed offsets read below, the highest of which is 72.
    ASSERT_GT(data.size(), 112u);
    // Copies four bytes instead of casting the pointer, which avoids misaligned reads. The offset
    // is not checked, so it must stay at least 4 bytes short of the end.
    auto word = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, data.data() + at, 4);
        return v;
    };
    ASSERT_EQ(112u, word(20));
    // The script starts where the header ends, at byte 112, and its length is stored at offset 64.
    const std::string script = data.substr(word(20), word(64));
    EXPECT_EQ(0u, script.find("[GAME]"));
    EXPECT_EQ(1710274544u, word(56));
    EXPECT_EQ(1834u, word(72));
    // The script holds the checksum as a signed 32-bit number, so the unsigned result is converted
    // first. A checksum of 4294967295 would have to appear as -1.
    const int hash = static_cast<int>(FN(m_lib, GetMapChecksumFromName)("Cinder Reach v2"));
    EXPECT_NE(std::string::npos, script.find("MapHash=" + std::to_string(hash) + ";"));
}

TEST_F(StandinTest, LuaParserReadsReturnedTables)
{
    // Entries without a key are numbered from 1 in Lua, so 'Ashfall' is found under key 2 below.
    ASSERT_EQ(1, FN(m_lib, lpOpenSource)("-- sides\nreturn { name = 'Veldt', count = 3, sides = { 'Meridian', "
                                         "\"Ashfall\" }, [7] = true }",
                                         "r"));
    ASSERT_EQ(1, FN(m_lib, lpExecute)());
    // The getters read from the current table, and this call makes the returned table the current
    // one.
    ASSERT_EQ(1, FN(m_lib, lpRootTable)());
    EXPECT_EQ("Veldt", Text(FN(m_lib, lpGetStrKeyStrVal)("name", "")));
    EXPECT_EQ(3, FN(m_lib, lpGetStrKeyIntVal)("count", 0));
    EXPECT_EQ(1, FN(m_lib, lpGetIntKeyBoolVal)(7, 0));
    EXPECT_EQ(-5, FN(m_lib, lpGetStrKeyIntVal)("missing", -5));
    ASSERT_EQ(1, FN(m_lib, lpSubTableStr)("sides"));
    EXPECT_EQ(2, FN(m_lib, lpGetIntKeyListCount)());
    EXPECT_EQ("Ashfall", Text(FN(m_lib, lpGetIntKeyStrVal)(2, "")));
    // Leaves "sides" and returns to the table around it.
    FN(m_lib, lpPopTable)();
    EXPECT_EQ(1, FN(m_lib, lpRootTableExpr)("sides"));
    FN(m_lib, lpClose)();

    // Opening accepts the text although a value is missing; the error appears when it is executed.
    ASSERT_EQ(1, FN(m_lib, lpOpenSource)("return { a = }", "r"));
    EXPECT_EQ(0, FN(m_lib, lpExecute)());
    EXPECT_NE("", Text(FN(m_lib, lpErrorLog)()));

    // Game files are reachable through the archives that were added.
    UseGame("Veldt Wars 3.1");
    ASSERT_EQ(1, FN(m_lib, lpOpenFile)("gamedata/modrules.lua", "r", "r"));
    ASSERT_EQ(1, FN(m_lib, lpExecute)());
    ASSERT_EQ(1, FN(m_lib, lpRootTableExpr)("reclaim"));
    EXPECT_FLOAT_EQ(0.6f, FN(m_lib, lpGetStrKeyFloatVal)("multiplier", 0));
}

TEST_F(StandinTest, TestHooksCountInjectAndQueue)
{
    // Taken through Fn because the lookup name includes the corvane_test_ prefix, which FN would
    // leave out of the string.
    auto count = m_lib.Fn<corvane_test_CallCount_fn>("corvane_test_CallCount");
    auto args = m_lib.Fn<corvane_test_LastArgs_fn>("corvane_test_LastArgs");
    auto result = m_lib.Fn<corvane_test_SetResult_fn>("corvane_test_SetResult");
    auto fail = m_lib.Fn<corvane_test_SetFailure_fn>("corvane_test_SetFailure");
    auto push = m_lib.Fn<corvane_test_PushError_fn>("corvane_test_PushError");
    auto log = m_lib.Fn<corvane_test_CallLog_fn>("corvane_test_CallLog");

    EXPECT_EQ(1, count("Init"));
    EXPECT_STREQ("1, 1", args("Init"));
    // An unknown name gives -1, while a known export without calls gives 0, as the end of this
    // test shows.
    EXPECT_EQ(-1, count("NoSuchExport"));
    FN(m_lib, GetMapArchiveCount)("Hollow Spire v1");
    // Calls of the hooks themselves don't enter the log, although two of them came before this
    // point.
    EXPECT_STREQ("Init(1, 1)\nGetMapArchiveCount(Hollow Spire v1)\n", log());

    // Results are given as text. The largest 32-bit value checks that it isn't squeezed through a
    // signed number on the way.
    ASSERT_EQ(1, result("GetMapChecksum", "4294967295"));
    EXPECT_EQ(4294967295u, FN(m_lib, GetMapChecksum)(0));
    ASSERT_EQ(1, result("GetMapName", "Überwald"));
    EXPECT_STREQ("Überwald", FN(m_lib, GetMapName)(1));
    // A null result removes the injected one, so the real name is returned again.
    result("GetMapName", nullptr);
    EXPECT_STREQ("Cinder Reach v2", FN(m_lib, GetMapName)(0));

    ASSERT_EQ(1, fail("GetMinimap", 1));
    EXPECT_EQ(nullptr, FN(m_lib, GetMinimap)("Cinder Reach v2", 0));
    // The call that was made to fail is counted too.
    EXPECT_EQ(1, count("GetMinimap"));

    push("first");
    push("second");
    EXPECT_STREQ("first", FN(m_lib, GetNextError)());
    EXPECT_STREQ("second", FN(m_lib, GetNextError)());
    EXPECT_EQ(nullptr, FN(m_lib, GetNextError)());

    m_lib.Fn<corvane_test_SetNameFill_fn>("corvane_test_SetNameFill")('q');
    // One byte longer than the size passed on: the filled name takes the full 1024 bytes, and the
    // zero behind it ends the string.
    std::vector<char> buf(1025, '\0');
    FN(m_lib, FindFilesVFS)(FN(m_lib, InitFindVFS)("demos/*"), buf.data(), 1024);
    EXPECT_EQ(std::string(1024, 'q'), std::string(buf.data()));

    ASSERT_EQ(1, m_lib.Fn<corvane_test_SetInfoMap_fn>("corvane_test_SetInfoMap")("Hollow Spire v1", "height", 2, 1,
                                                                                  "0,1"));
    int w = -1, h = -1;
    ASSERT_EQ(1, FN(m_lib, GetInfoMapSize)("Hollow Spire v1", "height", &w, &h));
    // Filled with 9 so that the expected 0 proves the first value was written.
    unsigned short values[2] = {9, 9};
    ASSERT_EQ(1, FN(m_lib, GetInfoMap)("Hollow Spire v1", "height", values, 2));
    EXPECT_EQ(0, values[0]);
    EXPECT_EQ(1, values[1]);

    m_lib.Fn<corvane_test_Reset_fn>("corvane_test_Reset")();
    // Reset clears the counts but doesn't stop the library, which still serves the minimap next,
    // now without the failure.
    EXPECT_EQ(0, count("Init"));
    EXPECT_NE(nullptr, FN(m_lib, GetMinimap)("Cinder Reach v2", 0));
}

TEST_F(StandinTest, SearchEndsWithTheLastNameAgain)
{
    // A caller that keeps the name of every call, the last one included, gets a
    // duplicate it can drop, never an empty entry.
    std::vector<std::string> names;
    char buf[1025] = {};
    int handle = FN(m_lib, InitFindVFS)("demos/*.trp");
    // Stores the buffer before looking at the handle, unlike Search, so the final call is kept:
    // nine names plus the repeat make ten.
    do {
        handle = FN(m_lib, FindFilesVFS)(handle, buf, 1024);
        names.push_back(buf);
    } while (handle != 0);
    ASSERT_EQ(10u, names.size());
    EXPECT_EQ(names[8], names[9]);
    EXPECT_EQ(9u, std::set<std::string>(names.begin(), names.end()).size());

    // Puts text in the buffer first, so an empty string afterwards shows that a search without
    // matches clears it.
    std::strcpy(buf, "left over");
    EXPECT_EQ(0, FN(m_lib, FindFilesVFS)(FN(m_lib, InitFindVFS)("nothing/*"), buf, 1024));
    EXPECT_STREQ("", buf);
}

TEST_F(StandinTest, LuaParserRefusesWhatItCannotHold)
{
    // Nesting this deep could exhaust the stack of a recursive parser, so it must be refused by a
    // limit. The 150 levels of the next string must still pass, so the limit has to lie between
    // the two.
    const std::string deep = "return " + std::string(100000, '{') + std::string(100000, '}');
    const std::string fine = "return " + std::string(150, '{') + std::string(150, '}');
    // The keys 1e20 and 2147483648 don't fit a 32-bit int; the second is too large by just one.
    // The others are an unfinished string, a result that isn't a table, and text after the result.
    const std::string refused[] = {deep, "return { [1e20] = 1 }", "return { [2147483648] = 1 }",
                                   "return { 'unfinished }", "return 5", "return { a = 1 } extra"};
    for (const std::string& source : refused) {
        // There is no lpClose between the rounds, so opening a source must also replace one that
        // was refused.
        ASSERT_EQ(1, FN(m_lib, lpOpenSource)(source.c_str(), "r"));
        EXPECT_EQ(0, FN(m_lib, lpExecute)()) << source.substr(0, 40);
        EXPECT_NE("", Text(FN(m_lib, lpErrorLog)())) << source.substr(0, 40);
        EXPECT_EQ(0, FN(m_lib, lpRootTable)());
    }
    ASSERT_EQ(1, FN(m_lib, lpOpenSource)(fine.c_str(), "r"));
    EXPECT_EQ(1, FN(m_lib, lpExecute)());
    ASSERT_EQ(1, FN(m_lib, lpOpenSource)("return { [2147483647] = 'top', [-2147483648] = 'bottom' }", "r"));
    ASSERT_EQ(1, FN(m_lib, lpExecute)());
    ASSERT_EQ(1, FN(m_lib, lpRootTable)());
    EXPECT_EQ("top", Text(FN(m_lib, lpGetIntKeyStrVal)(2147483647, "")));
    // Written as a subtraction because 2147483648 doesn't fit an int, and the literal with a minus
    // sign would have a wider type.
    EXPECT_EQ("bottom", Text(FN(m_lib, lpGetIntKeyStrVal)(-2147483647 - 1, "")));
    FN(m_lib, lpClose)();
}

TEST_F(StandinTest, NumbersKeepTheirPointInEveryLocale)
{
    CommaLocale comma;
    // Without such a locale the checks would pass for the wrong reason, so the test is skipped
    // instead.
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma can be set up here";
    // The content is read anew under the comma locale.
    FN(m_lib, UnInit)();
    ASSERT_EQ(1, FN(m_lib, Init)(1, 1));
    UseGame("Veldt Wars 3.1");
    ASSERT_GT(FN(m_lib, GetModOptionCount)(), 4);
    ASSERT_EQ("incomemult", Text(FN(m_lib, GetOptionKey)(4)));
    // Parsing that follows the locale would stop at the point and read 0.25 as 0.
    EXPECT_FLOAT_EQ(0.25f, FN(m_lib, GetOptionNumberMin)(4));
    EXPECT_FLOAT_EQ(0.05f, FN(m_lib, GetOptionNumberStep)(4));

    const std::string file = m_writable + "comma.cfg";
    FN(m_lib, SetTarnelConfigFile)(file.c_str());
    FN(m_lib, SetTarnelConfigFloat)("GammaCorrection", 1.25f);
    // Here the locale would show in writing, as 1,25.
    EXPECT_EQ("GammaCorrection=1.25\n", ReadFile(file));
    EXPECT_FLOAT_EQ(1.25f, FN(m_lib, GetTarnelConfigFloat)("GammaCorrection", 0));

    ASSERT_EQ(1, FN(m_lib, lpOpenSource)("return { f = 0.6, s = '2.5', n = 0x10, big = 1e3 }", "r"));
    ASSERT_EQ(1, FN(m_lib, lpExecute)());
    ASSERT_EQ(1, FN(m_lib, lpRootTable)());
    EXPECT_FLOAT_EQ(0.6f, FN(m_lib, lpGetStrKeyFloatVal)("f", 0));
    EXPECT_FLOAT_EQ(2.5f, FN(m_lib, lpGetStrKeyFloatVal)("s", 0));
    EXPECT_EQ(16, FN(m_lib, lpGetStrKeyIntVal)("n", 0));
    EXPECT_EQ("0.6", Text(FN(m_lib, lpGetStrKeyStrVal)("f", "")));
    // 1e3 is turned into plain digits, without an exponent or a decimal part.
    EXPECT_EQ("1000", Text(FN(m_lib, lpGetStrKeyStrVal)("big", "")));
    FN(m_lib, lpClose)();
}

TEST_F(StandinTest, BadIndexesAndNullArgumentsAreAnsweredQuietly)
{
    // The game is chosen and the lists are counted first, so that the bad indexes below meet
    // filled lists and not empty ones.
    UseGame("Veldt Wars 3.1");
    ASSERT_GT(FN(m_lib, GetModOptionCount)(), 0);
    ASSERT_GT(FN(m_lib, GetSkirmishAIInfoCount)(0), 0);
    FN(m_lib, GetMapArchiveCount)("Korrigan Steppe");
    FN(m_lib, GetPrimaryModArchiveCount)(0);
    FN(m_lib, GetModValidMapCount)();
    FN(m_lib, ProcessUnitsNoChecksum)();
    char name[1025] = {};
    char data[16] = {};
    int size = 1024;
    const int archive = FN(m_lib, OpenArchive)("tarnel_base.sdd");
    ASSERT_NE(0, archive);

    // One below the range, one far above it, and both ends of int, where adding to or subtracting
    // from the index could overflow.
    for (int bad : {-1, 1000000, -2147483647 - 1, 2147483647}) {
        // Adds the index in use to the failure messages of this round.
        SCOPED_TRACE(bad);
        EXPECT_EQ(nullptr, FN(m_lib, GetMapName)(bad));
        EXPECT_EQ(0u, FN(m_lib, GetMapChecksum)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetMapArchiveName)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetPrimaryModName)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetPrimaryModArchive)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetPrimaryModDescription)(bad));
        EXPECT_EQ(0u, FN(m_lib, GetPrimaryModChecksum)(bad));
        EXPECT_EQ(0, FN(m_lib, GetPrimaryModArchiveCount)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetPrimaryModArchiveList)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetSideName)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetUnitName)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetFullUnitName)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetModValidMap)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetLuaAIName)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetLuaAIDesc)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetOptionKey)(bad));
        EXPECT_EQ(0, FN(m_lib, GetOptionType)(bad));
        EXPECT_EQ(0.0f, FN(m_lib, GetOptionNumberMax)(bad));
        EXPECT_EQ(0, FN(m_lib, GetOptionListCount)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetOptionListItemKey)(bad, 0));
        // Option 2 is the list option of this game, so here it is the item index that is wrong.
        EXPECT_EQ(nullptr, FN(m_lib, GetOptionListItemName)(2, bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetInfoKey)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetInfoDescription)(bad));
        EXPECT_EQ(0, FN(m_lib, GetSkirmishAIOptionCount)(bad));
        EXPECT_EQ(nullptr, FN(m_lib, GetMinimap)("Korrigan Steppe", bad));
        // -1 marks a bad handle, because 0 would be the size of an empty file.
        EXPECT_EQ(-1, FN(m_lib, FileSizeVFS)(bad));
        EXPECT_EQ(-1, FN(m_lib, ReadFileVFS)(bad, data, sizeof data));
        // Returns nothing to compare; the check is that the call comes back. The same goes for the
        // other close calls in this loop.
        FN(m_lib, CloseFileVFS)(bad);
        EXPECT_EQ(0, FN(m_lib, FindFilesVFS)(bad, name, 1024));
        EXPECT_EQ(0, FN(m_lib, FindFilesArchive)(bad, 0, name, &size));
        // The size is passed by pointer and may be changed by the call, so it is set again before
        // its next use.
        size = 1024;
        EXPECT_EQ(0, FN(m_lib, FindFilesArchive)(archive, bad, name, &size));
        size = 1024;
        EXPECT_EQ(0, FN(m_lib, OpenArchiveFile)(bad, "readme.txt"));
        EXPECT_EQ(-1, FN(m_lib, ReadArchiveFile)(archive, bad, data, sizeof data));
        EXPECT_EQ(-1, FN(m_lib, SizeArchiveFile)(bad, bad));
        FN(m_lib, CloseArchiveFile)(archive, bad);
        FN(m_lib, CloseArchive)(bad);
        EXPECT_EQ(0, FN(m_lib, lpGetIntKeyListEntry)(bad));
        EXPECT_EQ("", Text(FN(m_lib, lpGetStrKeyListEntry)(bad)));
    }

    EXPECT_EQ(0, FN(m_lib, GetMapInfoEx)(nullptr, nullptr, 1));
    CorvaneRawMapInfo info{};   // no text buffers
    // Missing text buffers don't make the call fail: the texts are left out and the numbers are
    // still filled in.
    EXPECT_EQ(1, FN(m_lib, GetMapInfoEx)("Korrigan Steppe", &info, 1));
    EXPECT_GT(info.width, 0);
    EXPECT_EQ(1, FN(m_lib, GetInfoMapSize)("Korrigan Steppe", "height", nullptr, nullptr));
    EXPECT_EQ(0, FN(m_lib, GetInfoMapSize)(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, FN(m_lib, GetInfoMap)("Korrigan Steppe", "height", nullptr, 2));
    EXPECT_EQ(nullptr, FN(m_lib, GetMinimap)(nullptr, 0));
    EXPECT_EQ(-1, FN(m_lib, GetPrimaryModIndex)(nullptr));
    EXPECT_EQ(0u, FN(m_lib, GetPrimaryModChecksumFromName)(nullptr));
    FN(m_lib, AddAllArchives)(nullptr);
    FN(m_lib, AddArchive)(nullptr);
    EXPECT_EQ(0, FN(m_lib, GetMapArchiveCount)(nullptr));
    EXPECT_EQ(0, FN(m_lib, GetMapOptionCount)(nullptr));
    EXPECT_EQ(0, FN(m_lib, FindFilesVFS)(FN(m_lib, InitFindVFS)(nullptr), nullptr, 1024));
    EXPECT_EQ(0, FN(m_lib, OpenFileVFS)(nullptr));
    EXPECT_EQ(nullptr, FN(m_lib, GetArchivePath)(nullptr));
    EXPECT_EQ(0, FN(m_lib, OpenArchive)(nullptr));
    // The archive has entries, so the search goes on with a handle other than 0 even when the name
    // and size have nowhere to go.
    EXPECT_NE(0, FN(m_lib, FindFilesArchive)(archive, 0, nullptr, nullptr));
    EXPECT_EQ(0, FN(m_lib, OpenArchiveFile)(archive, nullptr));
    FN(m_lib, SetTarnelConfigString)(nullptr, nullptr);
    // The default comes back unchanged, and here that is null.
    EXPECT_EQ(nullptr, FN(m_lib, GetTarnelConfigString)(nullptr, nullptr));
    EXPECT_EQ(7, FN(m_lib, GetTarnelConfigInt)(nullptr, 7));
    // A null name selects the default settings file in the writable folder.
    FN(m_lib, SetTarnelConfigFile)(nullptr);
    EXPECT_EQ(m_writable + "tarnelsettings.cfg", Text(FN(m_lib, GetTarnelConfigFile)()));
    EXPECT_EQ(0, FN(m_lib, lpOpenFile)(nullptr, nullptr, nullptr));
    FN(m_lib, lpOpenSource)(nullptr, nullptr);
    EXPECT_EQ(0, FN(m_lib, lpExecute)());
    FN(m_lib, lpPopTable)();
    FN(m_lib, lpEndTable)();
    FN(m_lib, lpAddStrKeyStrVal)(nullptr, nullptr);
    EXPECT_EQ(0, FN(m_lib, lpRootTableExpr)(nullptr));
    EXPECT_EQ(0, FN(m_lib, lpSubTableStr)(nullptr));
    EXPECT_EQ(0, FN(m_lib, lpSubTableExpr)(nullptr));
    EXPECT_EQ(nullptr, FN(m_lib, lpGetStrKeyStrVal)(nullptr, nullptr));
    FN(m_lib, lpClose)();
    FN(m_lib, CloseArchive)(archive);

    // The refusals went to the error queue, and the library still serves.
    int errors = 0;
    // Empties the queue, which ends with null. The test asks for some errors and not an exact
    // number, so new checks above don't disturb it.
    while (FN(m_lib, GetNextError)())
        ++errors;
    EXPECT_GT(errors, 0);
    EXPECT_EQ(5, FN(m_lib, GetMapCount)());
    EXPECT_EQ("Meridian", Text(FN(m_lib, GetSideName)(0)));
}

// Uses no fixture, because SetUp calls Init and one of the variants doesn't have it. Exports are
// looked up here but not called.
TEST(StandinVariants, EachLeavesOutItsExports)
{
    struct Case {
        const char* path;
        std::vector<const char*> missing;
    };
    const Case cases[] = {
        {CORVANE_STANDIN_FULL, {}},
        {CORVANE_STANDIN_NOERRORLOG, {"lpErrorLog"}},
        {CORVANE_STANDIN_NOINIT, {"Init"}},
        {CORVANE_STANDIN_NOFEATURES,
         {"SetTarnelConfigString", "GetInfoMapSize", "GetWritableDataDirectory", "GetSkirmishAICount"}},
        {CORVANE_STANDIN_NOSIDECOUNT, {"GetSideCount"}},
    };
    // The macro expands to a comma-separated list of names, which fills the array.
    const char* const names[] = {CORVANE_EXPORT_NAMES};
    for (const Case& c : cases) {
        Lib lib(c.path);
        ASSERT_TRUE(lib.Loaded()) << c.path;
        for (const char* name : names) {
            // Compares by content, since two literals with the same text need not share an
            // address.
            const bool omitted =
                std::find_if(c.missing.begin(), c.missing.end(), [&](const char* m) { return !std::strcmp(m, name); }) !=
                c.missing.end();
            // Checks both directions: a listed export must be absent, and an unlisted one must be
            // present.
            EXPECT_EQ(!omitted, lib.Has(name)) << c.path << ": " << name;
        }
        EXPECT_TRUE(lib.Has("corvane_test_Reset")) << c.path;
    }
    Lib text(CORVANE_STANDIN_NOTALIB);
    EXPECT_FALSE(text.Loaded());
    // The file can be read, so the load above failed because of its content and not because of a
    // wrong path.
    EXPECT_EQ(0, access(CORVANE_STANDIN_NOTALIB, R_OK));
}

}  // namespace
