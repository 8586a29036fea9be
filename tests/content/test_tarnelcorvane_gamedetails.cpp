// Game details through the content access against the stand-in: options by kind, valid
// maps and archives, sides and their pictures, the AI list and the unit list file.

#include "tarnelcorvanetest.h"

namespace {

// Checks what the content access makes of a game's details: options filed by kind, valid maps and
// archives, sides with their pictures, AIs, and a unit list kept in a file. Each test loads a
// library and may then steer it through `calls`, where Result() replaces a function's answer and
// Fail() makes it fail. Attach() drops such replacements and starts the counts afresh, so it comes
// before the overrides and counts that rely on a clean start. Files a test adds to the content are
// laid down before Load(), so that the library finds them.
const wxString kNoFeatures = wxString::FromUTF8(CORVANE_STANDIN_NOFEATURES);
const wxString kVeldt = "Veldt Wars 3.1";
const wxString kIron = "Iron Tide 1.4";

// A std::map is walked in key order, so the expected lists are sorted by key and say nothing about
// the order of declaration.
template <class Record>
std::vector<wxString> Keys(const std::map<wxString, Record>& records)
{
    std::vector<wxString> keys;
    for (const auto& entry : records)
        keys.push_back(entry.first);
    return keys;
}

using GameDetails = TarnelCorvaneTest;

TEST_F(GameDetails, GameOptionsFiledByKind)
{
    Load();
    const OptionGroup options = content->GetModOptions(kVeldt);
    EXPECT_TRUE(log.Has("GetModOptions ( Veldt Wars 3.1 )", wxLOG_Info));
    EXPECT_EQ(Keys(options.bools), (std::vector<wxString>{"fixedallies", "nocommanderwreck"}));
    EXPECT_EQ(Keys(options.numbers), (std::vector<wxString>{"incomemult", "startmetal"}));
    EXPECT_EQ(Keys(options.strings), (std::vector<wxString>{"welcometext"}));
    EXPECT_EQ(Keys(options.lists), (std::vector<wxString>{"gamemode"}));
    EXPECT_EQ(Keys(options.sections), (std::vector<wxString>{"economy", "rules"}));

    // at() raises for a missing key, where operator[] would add an empty record; on these const
    // groups only at() compiles.
    const BoolOption& fixed = options.bools.at("fixedallies");
    EXPECT_EQ(fixed.name, "Fixed alliances");
    EXPECT_EQ(fixed.description, "Alliances cannot change during the game.");
    EXPECT_TRUE(fixed.defaultValue);
    EXPECT_EQ(fixed.section, "rules");
    EXPECT_FALSE(options.bools.at("nocommanderwreck").value);
    const NumberOption& income = options.numbers.at("incomemult");
    EXPECT_FLOAT_EQ(income.defaultValue, 1.0f);
    EXPECT_FLOAT_EQ(income.step, 0.05f);
    EXPECT_FLOAT_EQ(income.min, 0.25f);
    EXPECT_FLOAT_EQ(income.max, 4.0f);
    EXPECT_EQ(options.strings.at("welcometext").maxLength, 80);
    EXPECT_EQ(options.strings.at("welcometext").defaultValue, "Good luck, have fun");
    const ListOption& mode = options.lists.at("gamemode");
    EXPECT_EQ(mode.defaultKey, "comends");
    // Stops the test before items[1] is read, because indexing beyond the end of a vector is
    // undefined behaviour and no mere failed check.
    ASSERT_EQ(mode.items.size(), 3u);
    EXPECT_EQ(mode.items[1].key, "killall");
    EXPECT_EQ(mode.items[1].name, "Kill everything");
    EXPECT_EQ(mode.items[1].description, "A team loses when it has no units left.");
    EXPECT_EQ(mode.choiceIndex, 0);
    EXPECT_EQ(options.sections.at("rules").section, "none");

    const OptionGroup map = content->GetMapOptions("Cinder Reach v2");
    EXPECT_TRUE(log.Has("GetMapOptions ( Cinder Reach v2 )", wxLOG_Info));
    // Passes as soon as one of the four kinds holds an option. Sections are left out, so a map
    // declaring nothing but section headings would not do.
    EXPECT_FALSE(map.bools.empty() && map.numbers.empty() && map.lists.empty() && map.strings.empty());
}

TEST_F(GameDetails, OddDeclarationsOfTheLibrary)
{
    Load();
    // Every option declared under one key: each kind keeps the later declaration; an
    // upper-case section is filed lower-cased; a switch default of 2 is true.
    calls.Result(kFull, "GetOptionKey", "MaxUnits");
    calls.Result(kFull, "GetOptionSection", "Advanced");
    calls.Result(kFull, "GetOptionBoolDef", "2");
    // Each kind has a map of its own, so one key can stand in several kinds at once but only once
    // in each. The game's two switches collapse into the later, "No commander wrecks", and its two
    // numbers into "Income multiplier" with minimum 0.25.
    const OptionGroup same = content->GetModOptions(kVeldt);
    ASSERT_EQ(Keys(same.bools), (std::vector<wxString>{"MaxUnits"}));
    EXPECT_EQ(same.bools.at("MaxUnits").name, "No commander wrecks");
    EXPECT_TRUE(same.bools.at("MaxUnits").defaultValue);
    EXPECT_EQ(same.bools.at("MaxUnits").section, "advanced");
    EXPECT_EQ(same.numbers.at("MaxUnits").name, "Income multiplier");
    EXPECT_FLOAT_EQ(same.numbers.at("MaxUnits").min, 0.25f);
    EXPECT_EQ(same.sections.at("MaxUnits").name, "Economy");

    // A kind the lobby does not know is skipped, and the options after it still read.
    calls.Attach(kFull);
    calls.Result(kFull, "GetOptionType", "6");
    const OptionGroup unknown = content->GetModOptions(kVeldt);
    EXPECT_TRUE(unknown.bools.empty() && unknown.numbers.empty() && unknown.strings.empty() &&
                unknown.lists.empty() && unknown.sections.empty());
    // The game declares 2 switches, 2 numbers, 1 string, 1 list and 2 sections, 8 in all. Asking
    // for the kind 8 times shows that the loop went on to the end after the first unknown one.
    EXPECT_EQ(calls.Count(kFull, "GetOptionType"), 8);
    EXPECT_EQ(calls.Count(kFull, "GetOptionStyle"), 0);

    EXPECT_EQ(RuntimeFailure([&] { content->GetModOptions(""); }), "passing void modname to corvane");
    EXPECT_EQ(RuntimeFailure([&] { content->GetMapOptions(""); }), "passing void mapname to corvane");
}

TEST_F(GameDetails, ValidMapsArchivesAndSides)
{
    Load();
    // Four of the library's five maps, so handing back the whole map list would fail.
    EXPECT_EQ(Strings(content->GetModValidMapList(kVeldt)),
              (std::vector<wxString>{"Cinder Reach v2", "Glasswater Basin 1.3", "Korrigan Steppe",
                                     "Saltmarsh Crossing"}));
    const std::vector<wxString> archives = Strings(content->GetModArchives(kIron));
    // front() on an empty vector is undefined, hence the assertion. The game's own archive comes
    // first; the other game's archive must be among them, at whatever position.
    ASSERT_FALSE(archives.empty());
    EXPECT_EQ(archives.front(), "iron_tide_v1.4.sdd");
    EXPECT_NE(std::find(archives.begin(), archives.end(), "veldt_wars_v3.1.sdd"), archives.end());
    const std::vector<wxString> mapArchives = Strings(content->GetMapArchives("Cinder Reach v2"));
    ASSERT_FALSE(mapArchives.empty());
    EXPECT_EQ(mapArchives.front(), "cinder_reach_v2.sdd");
    EXPECT_EQ(Strings(content->GetSideNames(kIron)), (std::vector<wxString>{"Meridian", "Ashfall", "Tidewardens"}));

    // Names the lists lack: no archives, and the library is not asked about index -1.
    calls.Attach(kFull);
    EXPECT_TRUE(content->GetMapArchives("No Such Map").IsEmpty());
    EXPECT_TRUE(content->GetModArchives("No Such Game").IsEmpty());
    EXPECT_EQ(calls.Count(kFull, "GetMapArchiveCount"), 0);
    EXPECT_EQ(calls.Count(kFull, "GetPrimaryModArchiveCount"), 0);

    // Without a library the lists are empty; pictures and options raise.
    content->FreeCorvaneLib();
    // Freeing keeps the lists, so these names are still known; the empty results come from the
    // absent library and not from the path for unlisted names above.
    EXPECT_TRUE(content->GetModArchives(kIron).IsEmpty());
    EXPECT_TRUE(content->GetMapArchives("Cinder Reach v2").IsEmpty());
    EXPECT_TRUE(content->GetSideNames(kIron).IsEmpty());
    EXPECT_TRUE(content->GetModValidMapList(kVeldt).IsEmpty());
    EXPECT_TRUE(content->GetAIInfo(0).IsEmpty());
    EXPECT_EQ(CorvaneFailure([&] { content->GetSidePicture(kVeldt, "Meridian"); }), "Corvane not loaded.");
    EXPECT_EQ(CorvaneFailure([&] { content->GetModOptions(kVeldt); }), "Corvane not loaded.");
}

TEST_F(GameDetails, SidePictures)
{
    UsePng();
    wxImage pale(2, 1);
    pale.SetRGB(0, 0, 255, 255, 255);
    // One step away from white in blue alone: only exact white may turn transparent, so this pixel
    // must stay opaque.
    pale.SetRGB(1, 0, 255, 255, 254);
    wxImage shaded(2, 1);
    shaded.SetRGB(0, 0, 255, 255, 255);
    shaded.SetRGB(1, 0, 10, 20, 30);
    // SetAlpha() without arguments creates the alpha channel, which has to exist before single
    // pixels can be set. The 77 differs from both 0 and 255, so a channel rebuilt from the colours
    // would be noticed.
    shaded.SetAlpha();
    shaded.SetAlpha(0, 0, 255);
    shaded.SetAlpha(1, 0, 77);
    const wxString sidePics = "games/veldt_wars_v3.1.sdd/SidePics/";
    UseContentFiles({{sidePics + "PALE.bmp", PictureBytes(pale, wxBITMAP_TYPE_BMP)},
                     {sidePics + "SHADED.bmp", PictureBytes(shaded, wxBITMAP_TYPE_PNG)},
                     {sidePics + "TEXT.bmp", "this file holds no picture\n"}});
    Load();

    const wxImage meridian = content->GetSidePicture(kVeldt, "Meridian");
    // The side's name is put in upper case to form the path, which is why the added files have
    // upper-case names and "pale" below finds PALE.bmp.
    EXPECT_EQ(calls.LastArgs(kFull, "OpenFileVFS"), "SidePics/MERIDIAN.bmp");
    EXPECT_TRUE(log.Has("GetSidePicture ( SideName = \"Meridian\" )", wxLOG_Info));
    ASSERT_EQ(meridian.GetSize(), wxSize(16, 16));
    ASSERT_TRUE(meridian.HasAlpha());
    EXPECT_EQ(meridian.GetAlpha(0, 0), 0);     // the white ground
    EXPECT_EQ(meridian.GetAlpha(8, 8), 255);   // the emblem
    EXPECT_EQ(meridian.GetRed(8, 8), 60);

    const wxImage near = content->GetSidePicture(kVeldt, "pale");
    ASSERT_EQ(near.GetSize(), wxSize(2, 1));
    EXPECT_EQ(near.GetAlpha(0, 0), 0);
    EXPECT_EQ(near.GetAlpha(1, 0), 255);
    // A picture with an alpha channel of its own keeps it; white is still made clear.
    const wxImage own = content->GetSidePicture(kVeldt, "shaded");
    ASSERT_TRUE(own.HasAlpha());
    EXPECT_EQ(own.GetAlpha(0, 0), 0);
    EXPECT_EQ(own.GetAlpha(1, 0), 77);
    // Bytes that are no picture: an empty image, no failure.
    wxImage none;
    EXPECT_NO_THROW(none = content->GetSidePicture(kVeldt, "text"));
    EXPECT_FALSE(none.IsOk());

    // A missing file raises, unlike a file that is there but holds no picture.
    EXPECT_EQ(RuntimeFailure([&] { content->GetSidePicture(kVeldt, "Nobody"); }), "cannot find side image");
    for (const char* size : {"0", "-5"}) {
        SCOPED_TRACE(size);
        calls.Attach(kFull);
        calls.Result(kFull, "FileSizeVFS", size);
        EXPECT_EQ(RuntimeFailure([&] { content->GetSidePicture(kVeldt, "Meridian"); }), "side image has size 0");
        const std::vector<std::string> names = calls.CallNames(kFull);
        const auto sized = std::find(names.begin(), names.end(), "FileSizeVFS");
        ASSERT_NE(sized, names.end());
        // From the size query onwards there may be just these two calls: nothing is read, and the
        // opened file is closed although the method raises.
        EXPECT_EQ(std::vector<std::string>(sized, names.end()), (std::vector<std::string>{"FileSizeVFS", "CloseFileVFS"}));
    }
}

TEST_F(GameDetails, AIListWithTheSkirmishInterface)
{
    Load();
    EXPECT_EQ(Strings(content->GetAIList(kVeldt)), (std::vector<wxString>{"Halberd 0.6", "Quarry 1.2"}));
    EXPECT_TRUE(log.Has("GetAIList (  )", wxLOG_Info));
    const wxArrayString info = content->GetAIInfo(0);
    ASSERT_GE(info.GetCount(), 6u);
    // The information is one flat list of threes: key, value, description. "shortName" at 0 is
    // followed by its value at 1, and the next key stands at 3.
    EXPECT_EQ(info.GetCount() % 3, 0u);
    EXPECT_EQ(info[0], "shortName");
    EXPECT_EQ(info[1], "Halberd");
    // With two AIs, 2 is the first index beyond the end; it and -1 give an empty list and raise
    // nothing.
    EXPECT_TRUE(content->GetAIInfo(2).IsEmpty());
    EXPECT_TRUE(content->GetAIInfo(-1).IsEmpty());

    // The label is the value after "shortName", a blank and what follows "version". A count of 1
    // leaves the first three strings only, so no version is found. With each key reading "version"
    // the short name is gone and the first value follows the blank: " Halberd". In the last case
    // the description itself is "version", the third and last string, so the search finds it with
    // nothing behind it to read.
    const struct
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> results;
        std::vector<wxString> list;
    } cases[] = {
        {"no version: the short name alone", {{"GetSkirmishAIInfoCount", "1"}}, {"Halberd", "Quarry"}},
        {"no short name: a blank and what follows the version",
         {{"GetInfoKey", "version"}},
         {" Halberd", " Quarry"}},
        {"neither", {{"GetSkirmishAIInfoCount", "0"}}, {"", ""}},
        {"the version word last, nothing after it",
         {{"GetSkirmishAIInfoCount", "1"}, {"GetInfoDescription", "version"}},
         {"Halberd", "Quarry"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.Attach(kFull);
        for (const auto& [name, value] : c.results)
            ASSERT_TRUE(calls.Result(kFull, name, value));
        EXPECT_EQ(Strings(content->GetAIList(kVeldt)), c.list);
    }
}

TEST_F(GameDetails, AIListFromFilesAndLuaWithoutTheSkirmishInterface)
{
    calls.Attach(kNoFeatures);
    Load(kNoFeatures);
    // The searches look at what is mounted; the Lua AIs make the game current.
    content->GetSideNames(kVeldt);
    EXPECT_EQ(Strings(content->GetAIList(kVeldt)),
              (std::vector<wxString>{"AI/Bot-libs/Halberd.so", "AI/Bot-libs/Quarry.jar", "LuaAI:Sentinel",
                                     "LuaAI:Swarm"}));
    // The .jar search is the last one made, after the one that found the .so file.
    EXPECT_EQ(calls.LastArgs(kNoFeatures, "InitFindVFS"), "AI/Bot-libs/*.jar");
    // A failure while counting the Lua AIs costs only their entries; what the file searches found
    // is still returned.
    calls.Fail(kNoFeatures, "GetLuaAICount");
    EXPECT_EQ(Strings(content->GetAIList(kVeldt)),
              (std::vector<wxString>{"AI/Bot-libs/Halberd.so", "AI/Bot-libs/Quarry.jar"}));
}

TEST_F(GameDetails, UnitListKeptInItsFile)
{
    Load();
    const std::vector<wxString> units = Strings(content->GetUnitsList(kVeldt));
    ASSERT_EQ(units.size(), 12u);
    // A list not made yet is made without a line of fault.
    EXPECT_FALSE(log.HasContaining("runtime assertion"));
    EXPECT_EQ(units[0], "Meridian Commander (mer_commander)");
    // A name beyond ASCII has to come through both the library and the file unchanged; the
    // comparison with the file's lines below covers it too.
    EXPECT_EQ(units[2], wxString::FromUTF8("\xC3\x85sk Lancer (mer_lancer)"));
    const wxString path = content->GetCacheFilePath(kVeldt, true) + ".units";
    // The checksum is part of the file's name, so a game of the same name with other content gets
    // a list of its own.
    EXPECT_EQ(wxFileName(path).GetFullName(), kVeldt + "-" + content->GetMod(kVeldt).hash + ".units");
    EXPECT_EQ(FileLines(path), units);
    EXPECT_EQ(content->GetNumUnits(kVeldt), 12);

    // Read instead of the library afterwards, also as the file stands.
    calls.Attach(kFull);
    EXPECT_EQ(Strings(content->GetUnitsList(kVeldt)), units);
    // Text the library would never give shows that the answer comes from the file. An empty file
    // counts as a list without units and does not send the call back to the library; the count of
    // 0 below covers all three reads.
    WriteBytes(path, "Only One (one)\n");
    EXPECT_EQ(Strings(content->GetUnitsList(kVeldt)), (std::vector<wxString>{"Only One (one)"}));
    WriteBytes(path, "");
    EXPECT_TRUE(content->GetUnitsList(kVeldt).IsEmpty());
    EXPECT_EQ(calls.Count(kFull, "GetUnitCount"), 0);

    // No file is named for an empty game name.
    const std::vector<wxString> before = CacheFiles();
    // Whether the call raises is left open here, so any exception is swallowed; what counts is
    // that the set of cache files is the same before and after.
    try {
        content->GetUnitsList("");
    } catch (...) {
    }
    EXPECT_EQ(CacheFiles(), before);
}

} // namespace
