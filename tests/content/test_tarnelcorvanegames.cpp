// Games, sides, units, archive files and the virtual file system through the binding.

#include "content/corvaneapi.h"

#include <climits>
#include <string>
#include <vector>

#include "corvanelibtest.h"
#include "latin1locale.h"

namespace {

const wxString kNoSideCount = wxString::FromUTF8(CORVANE_STANDIN_NOSIDECOUNT);

// The version is part of the name, so lookups need the whole text. In the library's list Iron Tide
// has index 0 and Veldt Wars index 1.
const char* const kVeldtWars = "Veldt Wars 3.1";
const char* const kIronTide = "Iron Tide 1.4";

// Builds the list type the wrappers return, so a whole answer is compared at once, order included.
wxArrayString Texts(std::initializer_list<const char*> texts)
{
    wxArrayString list;
    for (const char* text : texts)
        list.Add(wxString::FromUTF8(text));
    return list;
}

class GameQueries : public TarnelCorvaneLibTest
{
protected:
    void SetUp() override
    {
        // An override replaces the base version, so the base set-up has to be called by hand.
        TarnelCorvaneLibTest::SetUp();
        lib.Load(kFull);
    }
};

TEST_F(GameQueries, GamesByIndex)
{
    ASSERT_EQ(lib.GetPrimaryModCount(), 2);
    EXPECT_EQ(lib.GetPrimaryModName(0), kIronTide);
    EXPECT_EQ(lib.GetPrimaryModName(1), kVeldtWars);

    // Calls the export directly, past the binding, to get the number the wrappers must turn into
    // text.
    auto checksum = calls.Export<corvane_GetPrimaryModChecksum_fn>(kFull, "GetPrimaryModChecksum");
    ASSERT_NE(checksum, nullptr);
    EXPECT_EQ(lib.GetPrimaryModChecksum(1), std::to_string(checksum(1)));
    EXPECT_EQ(lib.GetPrimaryModChecksumFromName(kVeldtWars), std::to_string(checksum(1)));
    // The largest unsigned 32-bit value: treated as signed it would come out as -1.
    ASSERT_TRUE(calls.Result(kFull, "GetPrimaryModChecksum", "4294967295"));
    EXPECT_EQ(lib.GetPrimaryModChecksum(1), "4294967295");

    EXPECT_EQ(lib.GetPrimaryModShortName(1), "VW");
    EXPECT_EQ(lib.GetPrimaryModVersion(1), "3.1");
    EXPECT_EQ(lib.GetPrimaryModMutator(1), "");
    EXPECT_EQ(lib.GetPrimaryModMutator(0), "Veldt Wars naval");
    EXPECT_EQ(lib.GetPrimaryModGame(1), "Veldt Wars");
    EXPECT_EQ(lib.GetPrimaryModShortGame(0), "IT");
    EXPECT_EQ(lib.GetPrimaryModDescription(1),
              "Two factions fight over the metal fields of an open continent. Build, expand, overrun.");
    // Descriptive texts never change the current game.
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), 0);
}

// Both lookups must agree for known, unknown and empty names; the fixed numbers at the end keep
// them from being wrong in the same way.
TEST_F(GameQueries, IndexByNameIsPassedThrough)
{
    for (const char* name : {kVeldtWars, kIronTide, "No Such Game", ""})
        EXPECT_EQ(lib.GetModIndex(name), lib.GetPrimaryModIndex(name)) << name;
    EXPECT_EQ(lib.GetModIndex(kVeldtWars), 1);
    EXPECT_EQ(lib.GetModIndex("No Such Game"), -1);
}

TEST_F(GameQueries, PrimaryArchiveIndexIsChecked)
{
    EXPECT_EQ(lib.GetPrimaryModArchive(1), "veldt_wars_v3.1.sdd");
    // The counts checked below leave out the successful lookup above, so counting starts here.
    calls.Attach(kFull);
    // Two games are installed, so 2 is the first index past the end.
    for (int index : {-1, 2, INT_MIN}) {
        log.Clear();
        EXPECT_EQ(CorvaneFailure([&] { lib.GetPrimaryModArchive(index); }), "index out of bounds") << index;
        EXPECT_EQ(AssertionLines(log, "index out of bounds").size(), 1u);
    }
    // The index is compared with a freshly asked count, once per attempt, and a bad one is refused
    // before the archive export is reached.
    EXPECT_EQ(calls.Count(kFull, "GetPrimaryModArchive"), 0);
    EXPECT_EQ(calls.Count(kFull, "GetPrimaryModCount"), 3);

    // With no game installed every index fails.
    ASSERT_TRUE(calls.Result(kFull, "GetPrimaryModCount", "0"));
    EXPECT_EQ(CorvaneFailure([&] { lib.GetPrimaryModArchive(0); }), "index out of bounds");
}

TEST_F(GameQueries, ArchiveListOfAGame)
{
    EXPECT_EQ(lib.GetModArchiveList(0), Texts({"iron_tide_v1.4.sdd", "veldt_wars_v3.1.sdd", "tarnel_base.sdd"}));
    EXPECT_EQ(calls.LastArgs(kFull, "GetPrimaryModArchiveCount"), "0");

    calls.Attach(kFull);
    // A count of 0 gives an empty list without asking for a single archive name.
    ASSERT_TRUE(calls.Result(kFull, "GetPrimaryModArchiveCount", "0"));
    EXPECT_TRUE(lib.GetModArchiveList(1).empty());
    EXPECT_EQ(calls.Count(kFull, "GetPrimaryModArchiveList"), 0);
}

TEST_F(GameQueries, AddAllArchivesHandsOverTheNamesBytes)
{
    lib.AddAllArchives("veldt_wars_v3.1.sdd");
    EXPECT_EQ(calls.RawLastArgs(kFull, "AddAllArchives"), "veldt_wars_v3.1.sdd");

    // The name goes in the current locale's encoding, not as UTF-8.
    Latin1Locale latin1;
    if (!latin1.Active())
        GTEST_SKIP() << "no ISO-8859-1 locale can be made here";
    lib.AddAllArchives(wxString::FromUTF8("gr\xC3\xBCn.sdd"));
    EXPECT_EQ(calls.RawLastArgs(kFull, "AddAllArchives"), "gr\xFCn.sdd");
}

TEST_F(GameQueries, SidesMakeTheGameCurrent)
{
    EXPECT_EQ(lib.GetSides(kIronTide), Texts({"Meridian", "Ashfall", "Tidewardens"}));
    // The second request finds the game current, so it adds no archives, though the side names are
    // fetched again.
    EXPECT_EQ(lib.GetSides(kIronTide), Texts({"Meridian", "Ashfall", "Tidewardens"}));
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), 1);
    EXPECT_EQ(calls.LastArgs(kFull, "AddAllArchives"), "iron_tide_v1.4.sdd");

    EXPECT_EQ(lib.GetSides(kVeldtWars), Texts({"Meridian", "Ashfall"}));
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), 2);

    // A game without sides is made current all the same.
    ASSERT_TRUE(calls.Result(kFull, "GetSideCount", "0"));
    EXPECT_TRUE(lib.GetSides(kIronTide).empty());
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), 3);
    // Side names are not kept between calls: 3 + 3 for Iron Tide, 2 for Veldt Wars and 0 for the
    // last request make 8.
    EXPECT_EQ(calls.Count(kFull, "GetSideName"), 8);
}

// The missing export must be noticed before the switch starts; otherwise the failed request would
// leave Iron Tide current.
TEST_F(GameQueries, UnboundSidesLeaveTheCurrentGame)
{
    LoadVariant(kNoSideCount);
    lib.SetCurrentMod(kVeldtWars);
    const int inits = calls.Count(kNoSideCount, "Init");
    EXPECT_EQ(CorvaneFailure([&] { lib.GetSides(kIronTide); }), "Function was not in corvane library.");
    EXPECT_EQ(calls.Count(kNoSideCount, "Init"), inits);
    EXPECT_EQ(calls.Count(kNoSideCount, "AddAllArchives"), 1);
    // Veldt Wars is still current: asking for it switches nothing.
    lib.SetCurrentMod(kVeldtWars);
    EXPECT_EQ(calls.Count(kNoSideCount, "Init"), inits);
}

TEST_F(GameQueries, UnitsOfTheCurrentGame)
{
    lib.SetCurrentMod(kVeldtWars);
    // Units are processed before they are counted or named.
    EXPECT_EQ(lib.ProcessUnitsNoChecksum(), 0);
    ASSERT_EQ(lib.GetUnitCount(), 12);
    EXPECT_EQ(lib.GetUnitName(2), "mer_lancer");
    EXPECT_EQ(lib.GetFullUnitName(2), wxString::FromUTF8("\xC3\x85sk Lancer"));
    EXPECT_EQ(lib.GetFullUnitName(0), "Meridian Commander");
}

TEST_F(GameQueries, ArchivePathAndArchiveFiles)
{
    const wxString path = lib.GetArchivePath("hollow_spire_v1.sdd");
    EXPECT_TRUE(path.EndsWith("/maps/")) << path;

    const int archive = lib.OpenArchive("hollow_spire_v1.sdd");
    ASSERT_NE(archive, 0);
    // Starts with old text to show that both a hit and the end of the listing overwrite it.
    wxString name = "stale";
    EXPECT_TRUE(lib.FindFilesArchive(archive, 0, name));
    EXPECT_EQ(name, "mapinfo.txt");
    // The archive holds one file, so index 1 is past the end: the answer is false and the name is
    // emptied.
    EXPECT_FALSE(lib.FindFilesArchive(archive, 1, name));
    EXPECT_EQ(name, "");

    const int file = lib.OpenArchiveFile(archive, "mapinfo.txt");
    ASSERT_NE(file, 0);
    const int size = lib.SizeArchiveFile(archive, file);
    ASSERT_GT(size, 0);
    std::string data(static_cast<size_t>(size), '\0');
    EXPECT_EQ(lib.ReadArchiveFile(archive, file, data.data(), size), size);
    EXPECT_NE(data.find("name = Hollow Spire v1"), std::string::npos);
    lib.CloseArchiveFile(archive, file);
    // Closed handles are answered with a plain failure value, -1 for a size and 0 for an open, and
    // nothing is raised.
    EXPECT_EQ(lib.SizeArchiveFile(archive, file), -1);
    lib.CloseArchive(archive);
    EXPECT_EQ(lib.OpenArchiveFile(archive, "mapinfo.txt"), 0);
    EXPECT_EQ(calls.LastArgs(kFull, "CloseArchive"), std::to_string(archive));
}

TEST_F(GameQueries, ArchiveListingIsTrueForAnyNonZeroAnswer)
{
    const int archive = lib.OpenArchive("hollow_spire_v1.sdd");
    const struct
    {
        const char* answer;
        bool found;
    } cases[] = {{"1", true}, {"7", true}, {"-1", true}, {"0", false}};
    // The name is the same even for the answer 0, so it is copied out whatever the answer. The -1
    // case rules out a test for greater than zero.
    for (const auto& c : cases) {
        ASSERT_TRUE(calls.Result(kFull, "FindFilesArchive", c.answer));
        wxString name;
        EXPECT_EQ(lib.FindFilesArchive(archive, 0, name), c.found) << c.answer;
        EXPECT_EQ(name, "mapinfo.txt") << c.answer;
    }
    EXPECT_EQ(calls.LastArgs(kFull, "FindFilesArchive"), std::to_string(archive) + ", 0, <ptr>, <ptr>");
}

TEST_F(GameQueries, NameBuffersEndAtTheirSize)
{
    // The library fills all 1024 characters and leaves no room for a terminator, so the binding
    // has to end the text at the buffer's size itself.
    calls.NameFill(kFull, 'q');
    wxString name;
    lib.FindFilesVFS(lib.InitFindVFS("demos/*"), name);
    EXPECT_EQ(name, wxString(1024, 'q'));
    EXPECT_EQ(calls.LastArgs(kFull, "FindFilesVFS"), "0, <ptr>, 1024");

    name.clear();
    lib.FindFilesArchive(lib.OpenArchive("hollow_spire_v1.sdd"), 0, name);
    EXPECT_EQ(name, wxString(1024, 'q'));
}

TEST_F(GameQueries, NameIsEmptyWhenTheLibraryWritesNone)
{
    // A failed call must not leave the caller's earlier text looking like a result.
    wxString name = "stale";
    calls.Fail(kFull, "FindFilesVFS");
    EXPECT_EQ(lib.FindFilesVFS(0, name), 0);
    EXPECT_EQ(name, "");

    name = "stale";
    calls.Fail(kFull, "FindFilesArchive");
    EXPECT_FALSE(lib.FindFilesArchive(1, 0, name));
    EXPECT_EQ(name, "");
}

TEST_F(GameQueries, SearchWalksTheVirtualFileSystem)
{
    std::vector<wxString> names;
    wxString name;
    int handle = lib.InitFindVFS("demos/*.trp");
    // Each call takes the last handle and returns the next one. Only a returned 0 ends the search;
    // InitFindVFS may itself give 0 as a valid start, so the first handle is not tested.
    while ((handle = lib.FindFilesVFS(handle, name)) != 0)
        names.push_back(name);
    ASSERT_EQ(names.size(), 9u);
    for (const wxString& found : names)
        EXPECT_TRUE(found.StartsWith("demos/") && found.EndsWith(".trp")) << found;
    EXPECT_EQ(calls.LastArgs(kFull, "InitFindVFS"), "demos/*.trp");
}

TEST_F(GameQueries, FilesOfTheVirtualFileSystem)
{
    EXPECT_EQ(lib.OpenFileVFS("no/such/file.txt"), 0);

    // The side picture is looked up with its game current.
    lib.SetCurrentMod(kVeldtWars);
    const int file = lib.OpenFileVFS("SidePics/MERIDIAN.bmp");
    ASSERT_NE(file, 0);
    const int size = lib.FileSizeVFS(file);
    ASSERT_GT(size, 54);
    std::string data(static_cast<size_t>(size), '\0');
    EXPECT_EQ(lib.ReadFileVFS(file, data.data(), size), size);
    EXPECT_EQ(data.substr(0, 2), "BM");
    lib.CloseFileVFS(file);
    EXPECT_EQ(lib.FileSizeVFS(file), -1);
}

// The loaded check comes before the name is touched, so a raised error leaves the caller's text
// alone, unlike a call that reaches the library and fails there.
TEST_F(TarnelCorvaneLibTest, ListingNamesStayWhenTheLibraryIsMissing)
{
    wxString name = "previous";
    EXPECT_EQ(CorvaneFailure([&] { lib.FindFilesVFS(0, name); }), "Corvane not loaded.");
    EXPECT_EQ(CorvaneFailure([&] { lib.FindFilesArchive(0, 0, name); }), "Corvane not loaded.");
    EXPECT_EQ(name, "previous");
}

} // namespace
