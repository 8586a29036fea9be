// Options of maps and games, and the AIs of a game, through the binding.

#include <string>
#include <vector>

#include "corvanelibtest.h"

namespace {

// Library variants for the tests of missing exports. Each is also the key under which calls counts
// what reached that variant.
const wxString kNoFeatures = wxString::FromUTF8(CORVANE_STANDIN_NOFEATURES);
const wxString kNoInfoDescription = wxString::FromUTF8(CORVANE_STANDIN_NOINFODESCRIPTION);
const wxString kNoAICounts = wxString::FromUTF8(CORVANE_STANDIN_NOAICOUNTS);

const char* const kVeldtWars = "Veldt Wars 3.1";
const char* const kIronTide = "Iron Tide 1.4";

// One option as the option reader of content access gathers it.
struct ReadOption
{
    // The field text holds the default of a list or of a string option, depending on type.
    wxString key, name, style, section, desc, text;
    // The field number holds the default of type 1 and the maximum length of type 4. For other
    // types it stays 0.
    int type = 0, number = 0;
    float max = 0, min = 0, step = 0, def = 0;
    std::vector<std::vector<wxString>> items;   // description, name, key
};

// Calls a member and notes its name: the export it should have reached.
#define READ(field, member, ...) (exports.push_back(#member), (field) = lib.member(__VA_ARGS__))

// Reads the current option set in the reader's call order.
std::vector<ReadOption> ReadOptions(TarnelCorvaneLib& lib, int count, std::vector<std::string>& exports)
{
    std::vector<ReadOption> options;
    for (int i = 0; i < count; ++i) {
        ReadOption o;
        // READ notes the export's name before it makes the call, so exports ends up in call order
        // and can be compared with what the hooks recorded.
        READ(o.key, GetOptionKey, i);
        READ(o.name, GetOptionName, i);
        READ(o.type, GetOptionType, i);
        // Only types 1 to 5 are known. For others the record is kept with key, name and type
        // alone, so the result still has one entry per index.
        if (o.type < 1 || o.type > 5) {
            options.push_back(o);
            continue;
        }
        READ(o.style, GetOptionStyle, i);
        READ(o.section, GetOptionSection, i);
        // Type 5 has no case because it carries no value: it gets only the style, section and
        // description that all known types share.
        switch (o.type) {
        case 1:
            READ(o.number, GetOptionBoolDef, i);
            break;
        case 2:
            READ(o.text, GetOptionListDef, i);
            break;
        case 3:
            READ(o.max, GetOptionNumberMax, i);
            READ(o.min, GetOptionNumberMin, i);
            READ(o.step, GetOptionNumberStep, i);
            READ(o.def, GetOptionNumberDef, i);
            break;
        case 4:
            READ(o.number, GetOptionStringMaxLen, i);
            READ(o.text, GetOptionStringDef, i);
            break;
        }
        READ(o.desc, GetOptionDesc, i);
        // The items are read after the description and therefore not in the switch above. Moving
        // them there would change the call order that the tests compare.
        if (o.type == 2) {
            int items = 0;
            READ(items, GetOptionListCount, i);
            for (int j = 0; j < items; ++j) {
                // Three calls per item, so a list of 3 items adds 1 + 3 * 3 = 10 names to exports.
                std::vector<wxString> item(3);
                READ(item[0], GetOptionListItemDesc, i, j);
                READ(item[1], GetOptionListItemName, i, j);
                READ(item[2], GetOptionListItemKey, i, j);
                o.items.push_back(item);
            }
        }
        options.push_back(o);
    }
    return options;
}
#undef READ

// Starts each test with the full library loaded. Option getters take only an index, so a count
// call for a map or game has to come first: it selects the set that ReadOptions then walks
// through.
class OptionQueries : public TarnelCorvaneLibTest
{
protected:
    void SetUp() override
    {
        TarnelCorvaneLibTest::SetUp();
        lib.Load(kFull);
    }

    // The exports called since the hooks were last cleared, without the game switch.
    std::vector<std::string> ReaderCalls()
    {
        std::vector<std::string> names;
        for (const std::string& name : calls.CallNames(kFull))
            if (name.rfind("GetOption", 0) == 0)
                names.push_back(name);
        return names;
    }
};

TEST_F(OptionQueries, EveryOptionTypeOfAGame)
{
    // Clears the calls recorded so far, so that ReaderCalls returns those of the reading below and
    // nothing else.
    calls.Attach(kFull);
    const int count = lib.GetModOptionCount(kVeldtWars);
    ASSERT_EQ(count, 8);
    std::vector<std::string> expected;
    const std::vector<ReadOption> options = ReadOptions(lib, count, expected);
    // Each member made exactly the one call of its own export.
    EXPECT_EQ(ReaderCalls(), expected);

    EXPECT_EQ(options[0].key, "rules");
    EXPECT_EQ(options[0].type, 5);
    EXPECT_EQ(options[0].desc, "How a game is won and what players start with.");

    const ReadOption& list = options[2];
    EXPECT_EQ(list.key, "gamemode");
    EXPECT_EQ(list.name, "Game end");
    EXPECT_EQ(list.type, 2);
    // A section is given by key: this one is the key of option 0, the type 5 entry checked above.
    EXPECT_EQ(list.section, "rules");
    EXPECT_EQ(list.text, "comends");
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[1], (std::vector<wxString>{"A team loses when it has no units left.", "Kill everything",
                                                     "killall"}));

    const ReadOption& number = options[3];
    EXPECT_EQ(number.key, "startmetal");
    EXPECT_EQ(number.type, 3);
    EXPECT_FLOAT_EQ(number.max, 10000);
    EXPECT_FLOAT_EQ(number.min, 0);
    EXPECT_FLOAT_EQ(number.step, 100);
    EXPECT_FLOAT_EQ(number.def, 1000);
    // 0.05 has no exact binary form, so the comparison allows for float rounding.
    EXPECT_FLOAT_EQ(options[4].step, 0.05f);

    EXPECT_EQ(options[5].key, "fixedallies");
    EXPECT_EQ(options[5].type, 1);
    EXPECT_EQ(options[5].number, 1);
    EXPECT_EQ(options[6].number, 0);

    const ReadOption& text = options[7];
    EXPECT_EQ(text.key, "welcometext");
    EXPECT_EQ(text.type, 4);
    // For a string option this is the maximum length, not a default. The default is in text.
    EXPECT_EQ(text.number, 80);
    EXPECT_EQ(text.text, "Good luck, have fun");
}

TEST_F(OptionQueries, MapOptionsLeaveTheCurrentGame)
{
    // Makes a game current before the baseline is taken, so that an Init caused by the map query
    // would show up as a difference.
    lib.SetCurrentMod(kVeldtWars);
    const int inits = calls.Count(kFull, "Init");
    ASSERT_EQ(lib.GetMapOptionCount("Cinder Reach v2"), 3);
    EXPECT_EQ(calls.LastArgs(kFull, "GetMapOptionCount"), "Cinder Reach v2");
    std::vector<std::string> exports;
    // Reads the first two of the three options, which is enough to show that the map's set is the
    // selected one.
    const std::vector<ReadOption> options = ReadOptions(lib, 2, exports);
    EXPECT_EQ(options[0].key, "slagflow");
    EXPECT_EQ(options[0].items.size(), 3u);
    EXPECT_EQ(options[1].key, "ashstorms");
    EXPECT_EQ(calls.Count(kFull, "Init"), inits);
    // The game is still current.
    lib.GetModOptionCount(kVeldtWars);
    // Had the map query dropped the current game, asking for the game's options again would need
    // another Init.
    EXPECT_EQ(calls.Count(kFull, "Init"), inits);
}

TEST_F(OptionQueries, GameOptionsSwitchOnlyToAnotherGame)
{
    // The first call may switch the game, so the baseline is taken after it. The next call for the
    // same game must add nothing, and the one for another game exactly one Init.
    lib.GetModOptionCount(kVeldtWars);
    const int inits = calls.Count(kFull, "Init");
    EXPECT_EQ(lib.GetModOptionCount(kVeldtWars), 8);
    EXPECT_EQ(calls.Count(kFull, "Init"), inits);
    EXPECT_EQ(lib.GetModOptionCount(kIronTide), 5);
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 1);
}

TEST_F(OptionQueries, AnswersPassThroughUnchecked)
{
    lib.GetModOptionCount(kVeldtWars);
    // Neither 2 nor -1 is a boolean, yet both come back as they are: interpreting the number is
    // left to the caller. Index 5 is the game's type 1 option.
    for (const char* answer : {"2", "-1", "1"}) {
        ASSERT_TRUE(calls.Result(kFull, "GetOptionBoolDef", answer));
        EXPECT_EQ(lib.GetOptionBoolDef(5), std::stoi(answer));
    }
    // An unknown type code costs the reader three calls.
    for (const char* code : {"0", "-1", "6"}) {
        calls.Attach(kFull);
        ASSERT_TRUE(calls.Result(kFull, "GetOptionType", code));
        std::vector<std::string> exports;
        ReadOptions(lib, 1, exports);
        EXPECT_EQ(ReaderCalls(), (std::vector<std::string>{"GetOptionKey", "GetOptionName", "GetOptionType"}));
    }
}

TEST_F(OptionQueries, EmptyNamesAreRefusedAfterTheLibraryChecks)
{
    lib.SetCurrentMod(kVeldtWars);
    const int inits = calls.Count(kFull, "Init");
    log.Clear();
    // With a library loaded the empty name is refused inside the binding, before an export is
    // called or the game is switched.
    EXPECT_EQ(RuntimeFailure([&] { lib.GetMapOptionCount(""); }), "passing void mapname to corvane");
    EXPECT_EQ(RuntimeFailure([&] { lib.GetModOptionCount(""); }), "passing void modname to corvane");
    EXPECT_EQ(LinesStartingWith(log, "runtime assertion ( src/content/").size(), 2u);
    EXPECT_EQ(calls.Count(kFull, "GetMapOptionCount"), 0);
    EXPECT_EQ(calls.Count(kFull, "GetModOptionCount"), 0);
    EXPECT_EQ(calls.Count(kFull, "Init"), inits);

    lib.Unload();
    // The same calls now report the unloaded library. That check comes first, so callers see a
    // different message and a different exception type.
    EXPECT_EQ(CorvaneFailure([&] { lib.GetMapOptionCount(""); }), "Corvane not loaded.");
    EXPECT_EQ(CorvaneFailure([&] { lib.GetModOptionCount(""); }), "Corvane not loaded.");
}

TEST_F(OptionQueries, SkirmishAIInfoTriples)
{
    ASSERT_EQ(lib.GetSkirmishAICount(kVeldtWars), 2);
    const wxArrayString info = lib.GetAIInfo(0);
    // The answer is a flat array with three strings per entry: key, value and description. 27
    // strings are 9 entries, and entry n starts at index 3 * n.
    ASSERT_EQ(info.size(), 27u);
    EXPECT_EQ(info[0], "shortName");
    EXPECT_EQ(info[1], "Halberd");
    EXPECT_EQ(info[2], "machine conform name of the AI");
    EXPECT_EQ(info[3], "version");
    EXPECT_EQ(info[4], "0.6");
    EXPECT_EQ(info[5], "version of the AI");
    EXPECT_EQ(calls.LastArgs(kFull, "GetSkirmishAIInfoCount"), "0");

    // The last index of the count is the last valid one.
    EXPECT_EQ(lib.GetAIInfo(1)[1], "Quarry");
    EXPECT_EQ(lib.GetSkirmishAIOptionCount(0), 2);

    ASSERT_TRUE(calls.Result(kFull, "GetSkirmishAIInfoCount", "0"));
    EXPECT_TRUE(lib.GetAIInfo(0).empty());
    // A negative count must be treated like 0. Taken as an unsigned size, -3 would become a huge
    // number.
    ASSERT_TRUE(calls.Result(kFull, "GetSkirmishAIInfoCount", "-3"));
    EXPECT_TRUE(lib.GetAIInfo(0).empty());
}

TEST_F(OptionQueries, AIIndexesAreCheckedAgainstTheCurrentGame)
{
    ASSERT_EQ(lib.GetSkirmishAICount(kIronTide), 3);
    const int inits = calls.Count(kFull, "Init");
    // Index 2 is valid here because Iron Tide has 3 AIs. Below, Veldt Wars has only 2, so the same
    // index must fail once that game is current.
    EXPECT_EQ(lib.GetAIInfo(2)[1], "Quarry");
    EXPECT_EQ(lib.GetSkirmishAICount(kIronTide), 3);
    EXPECT_EQ(calls.Count(kFull, "Init"), inits);

    lib.GetSkirmishAICount(kVeldtWars);
    // Resets the counts after the switch, so the zeros at the end show that a refused index
    // reaches neither info export and does not reload the game.
    calls.Attach(kFull);
    for (int index : {-1, 2}) {
        // Cleared for each index: two refused calls must leave exactly two assertion lines.
        log.Clear();
        EXPECT_EQ(CorvaneFailure([&] { lib.GetAIInfo(index); }), "aiIndex out of bounds") << index;
        EXPECT_EQ(CorvaneFailure([&] { lib.GetSkirmishAIOptionCount(index); }), "aiIndex out of bounds") << index;
        EXPECT_EQ(AssertionLines(log, "aiIndex out of bounds").size(), 2u);
    }
    EXPECT_EQ(calls.Count(kFull, "GetSkirmishAIInfoCount"), 0);
    EXPECT_EQ(calls.Count(kFull, "GetSkirmishAIOptionCount"), 0);
    EXPECT_EQ(calls.Count(kFull, "Init"), 0);
}

TEST_F(OptionQueries, LuaAIsOfAGame)
{
    ASSERT_EQ(lib.GetLuaAICount(kVeldtWars), 2);
    EXPECT_EQ(lib.GetLuaAIName(0), "Sentinel");
    EXPECT_EQ(lib.GetLuaAIDesc(1), "Floods the map with cheap units; fun in team games.");
    const int inits = calls.Count(kFull, "Init");
    EXPECT_EQ(lib.GetLuaAICount(kIronTide), 1);
    // The same index 0 gave Sentinel before. The count call for the other game moved the name
    // lookup to that game's list.
    EXPECT_EQ(lib.GetLuaAIName(0), "Corsair");
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 1);
}

TEST_F(OptionQueries, AIInfoNeedsEveryInfoExport)
{
    LoadVariant(kNoInfoDescription);
    lib.GetSkirmishAICount(kVeldtWars);
    // The line above has already called this export, so the check compares with a baseline and not
    // with 0.
    const int counts = calls.Count(kNoInfoDescription, "GetSkirmishAICount");
    EXPECT_EQ(CorvaneFailure([&] { lib.GetAIInfo(0); }), "Function was not in corvane library.");
    // The info exports are checked before the index is: the AI count, needed for the bounds check,
    // is not even asked for.
    EXPECT_EQ(calls.Count(kNoInfoDescription, "GetSkirmishAICount"), counts);
    EXPECT_EQ(calls.Count(kNoInfoDescription, "GetSkirmishAIInfoCount"), 0);
}

TEST_F(OptionQueries, AIOptionCountWithoutTheAICount)
{
    // The option count alone: the count is missing, a runtime assertion.
    LoadVariant(kNoFeatures);
    log.Clear();
    // The option count export is there, but the bounds check needs the AI count, which is not. The
    // text is the same as for a missing export of its own; only the exception type tells the two
    // cases apart.
    EXPECT_EQ(RuntimeFailure([&] { lib.GetSkirmishAIOptionCount(0); }), "Function was not in corvane library.");
    EXPECT_EQ(LinesStartingWith(log, "runtime assertion ( src/content/").size(), 1u);
    EXPECT_EQ(calls.Count(kNoFeatures, "GetSkirmishAIOptionCount"), 0);

    // Neither export: the frame's own failure.
    LoadVariant(kNoAICounts);
    EXPECT_EQ(CorvaneFailure([&] { lib.GetSkirmishAIOptionCount(0); }), "Function was not in corvane library.");
    EXPECT_EQ(CorvaneFailure([&] { lib.GetSkirmishAICount(kVeldtWars); }), "Function was not in corvane library.");
}

} // namespace
