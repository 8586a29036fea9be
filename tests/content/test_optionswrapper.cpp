// The options of a battle: built-in groups, value checks by kind, lookup orders, and
// loading a game's and a map's options through the process-wide content access over
// the stand-in library.

#include "content/optionswrapper.h"
#include "content/tarnelcorvanelib.h"
#include "core/globalobjectholder.h"
#include "support/commalocale.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include "standinpaths.h"

namespace {

// The build supplies the library path as a narrow string. It is read as UTF-8, so the current
// locale has no part in the conversion.
const wxString kFull = wxString::FromUTF8(CORVANE_STANDIN_FULL);

// Loading creates the process-wide content access, whose worker the program's last
// exit step stops.
class Globals : public testing::Environment
{
public:
    // This runs after the last test of the program. Destroying the globals is final, so doing it
    // in a fixture would leave later tests without the content access.
    void TearDown() override { DestroyGlobals(); }
};
// The variable exists for its initializer, which registers the environment before main starts the
// tests. The test framework owns the object and deletes it.
const testing::Environment* const kGlobals = testing::AddGlobalTestEnvironment(new Globals);

// A wrapper whose groups a test fills with records of its own.
class Options : public OptionsWrapper
{
public:
    // Hands out a reference into the wrapper, so records filed through it are the ones that later
    // lookups and checks see.
    OptionGroup& Group(int group) { return OwnGroup(group); }
};

// These texts are compared with the logged lines character for character, so their spelling has to
// follow the messages of the wrapper exactly.
const wxString kBoolWarning = "recieved bool option that is neither 0 or 1";
const wxString kNumberWarning = "recieved number option exceeds boundaries";
const wxString kStringWarning = "recieved string option exceeds max_len";
const wxString kListWarning = "recieved list option is not valid";

// One option of each kind in the game group, with limits to check against.
Options Limited()
{
    // The limits give each check an edge: numbers run from 0 to 10 with default 5, and "short"
    // takes five characters. Lengths 0 and -3 both mean no limit. The list "empty" has a default
    // key but no items, so its choice index points at nothing.
    Options options;
    OptionGroup& g = options.Group(ModOptions);
    g.bools["switch"] = BoolOption("Switch", "switch", "", false, "", "");
    g.numbers["number"] = NumberOption("Number", "number", "", 5, 1, 0, 10, "", "");
    g.strings["short"] = StringOption("Short", "short", "", "", 5, "", "");
    g.strings["unlimited"] = StringOption("Unlimited", "unlimited", "", "", 0, "", "");
    g.strings["negative"] = StringOption("Negative", "negative", "", "", -3, "", "");
    ListOption list("List", "list", "", "a", "", "");
    list.AddItem("a", "Alpha", "");
    list.AddItem("b", "Beta", "");
    g.lists["list"] = list;
    g.lists["empty"] = ListOption("Empty", "empty", "", "x", "", "");
    g.sections["part"] = SectionOption("Part", "part", "", "", "");
    return options;
}

TEST(OptionsWrapper, NewWrapperHoldsTheBuiltInOptions)
{
    OptionsWrapper options;
    EXPECT_EQ(options.GetValue("startpostype", EngineOptions), "0");
    EXPECT_EQ(options.GetDefaultValue("startpostype", EngineOptions), "0");
    EXPECT_EQ(options.GetListChoiceName("startpostype", EngineOptions), "Fixed");
    EXPECT_EQ(options.GetListItemKeyByName("startpostype", "Random", EngineOptions), "1");
    // A display name that no item bears gives an empty key, not the key of the current choice.
    EXPECT_EQ(options.GetListItemKeyByName("startpostype", "Shuffled", EngineOptions), "");
    EXPECT_EQ(options.GetValue("restrictions", PrivateOptions), "");
    EXPECT_EQ(options.GetValue("mapname", PrivateOptions), "");
    EXPECT_EQ(options.GetValueType("startpostype"), opt_list);
    EXPECT_EQ(options.GetValueType("mapname"), opt_string);
    // The restricted units are reached by the key they are filed under.
    EXPECT_EQ(options.GetValueType("restrictions"), opt_string);
    EXPECT_EQ(options.GetValueType("restrictedunits"), opt_undefined);
    EXPECT_TRUE(options.GetKeyNameValueList(ModOptions).empty());
    EXPECT_TRUE(options.GetKeyNameValueList(MapOptions).empty());
    const OptionsWrapper::wxStringTripleVec lobby = options.GetKeyNameValueList(PrivateOptions);
    // The size is asserted before the indexing below. The names come in key order, hence "mapname"
    // before "restrictions".
    ASSERT_EQ(lobby.size(), 2u);
    EXPECT_EQ(lobby[0].first, "mapname");
    EXPECT_EQ(lobby[1].first, "restrictions");
    EXPECT_EQ(lobby[1].second.first, "List of restricted units");

    LogCapture log;
    EXPECT_TRUE(options.SetValue("startpostype", "3", EngineOptions));
    EXPECT_EQ(options.GetListChoiceName("startpostype", EngineOptions), "Chose before game");
    // Only the keys "0" to "3" are tried as items here, and "4" is refused. The refusal keeps the
    // earlier choice 3 and does not fall back to the default 0.
    EXPECT_FALSE(options.SetValue("startpostype", "4", EngineOptions));
    EXPECT_TRUE(log.Has(kListWarning, wxLOG_Warning));
    EXPECT_EQ(options.GetValue("startpostype", EngineOptions), "3");
    EXPECT_EQ(options.GetDefaultValue("startpostype", EngineOptions), "0");

    // A copy shares nothing with its source.
    OptionsWrapper copy = options;
    EXPECT_TRUE(copy.SetValue("mapname", "Cinder Reach v2", PrivateOptions));
    EXPECT_EQ(options.GetValue("mapname", PrivateOptions), "");

    options.ClearAll();
    // ClearAll takes the built-in records away too, so a search through the groups no longer finds
    // the key.
    EXPECT_EQ(options.GetValueType("startpostype"), opt_undefined);
}

TEST(OptionsWrapper, ValuesAreCheckedByKind)
{
    // Every row starts from a new set of records, so a refused text leaves the default: "11"
    // exceeds the limit 10 and the number stays 5. "nan" needs a check of its own, since it
    // compares false with both limits and a plain range test would let it through. "1x" and "2,5"
    // show that a text must be read to its end.
    const struct
    {
        const char* key;
        const char* text;
        const char* kept;  // the value afterwards
        const wxString* warning;  // null when accepted
    } cases[] = {
        {"switch", "1", "1", nullptr},
        {"switch", "0", "0", nullptr},
        {"switch", "2", "0", &kBoolWarning},
        {"switch", "true", "0", &kBoolWarning},
        {"switch", "", "0", &kBoolWarning},
        {"switch", "1x", "0", &kBoolWarning},
        {"number", "0", "0", nullptr},
        {"number", "10", "10", nullptr},
        {"number", "2.5", "2.5", nullptr},
        {"number", "11", "5", &kNumberWarning},
        {"number", "-1", "5", &kNumberWarning},
        {"number", "word", "5", &kNumberWarning},
        {"number", "", "5", &kNumberWarning},
        {"number", "nan", "5", &kNumberWarning},
        {"number", "inf", "5", &kNumberWarning},
        {"number", "2,5", "5", &kNumberWarning},
        {"short", "abcde", "abcde", nullptr},
        {"short", "abcdef", "", &kStringWarning},
        {"unlimited", "a text well beyond five characters", "a text well beyond five characters", nullptr},
        {"negative", "also longer than three", "also longer than three", nullptr},
        {"list", "b", "b", nullptr},
        {"list", "c", "a", &kListWarning},
        {"list", "", "a", &kListWarning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%s = \"%s\"", c.key, c.text));
        // Building the options again for each row keeps an accepted value from becoming the
        // expected remainder of the next row.
        Options options = Limited();
        LogCapture log;
        EXPECT_EQ(options.SetValue(c.key, c.text, ModOptions), c.warning == nullptr);
        EXPECT_EQ(options.GetValue(c.key, ModOptions), c.kept);
        std::vector<wxString> warnings;
        for (const LogLine& line : log.Lines())
            if (line.level == wxLOG_Warning)
                warnings.push_back(line.text);
        // The whole list is compared, so a second warning for one refusal fails as well as a
        // missing one.
        EXPECT_EQ(warnings, c.warning ? std::vector<wxString>{*c.warning} : std::vector<wxString>{});
    }

    // Sections have no value to set and none to show; no warning for them.
    Options options = Limited();
    LogCapture log;
    EXPECT_FALSE(options.SetValue("part", "1", ModOptions));
    EXPECT_EQ(options.GetValue("part", ModOptions), "");
    // The choice index is 0 while there are no names, so the lookup has to check the bounds before
    // it reads.
    EXPECT_EQ(options.GetListChoiceName("empty", ModOptions), "");
    // A kind the key is not filed under creates nothing.
    EXPECT_FALSE(options.SetValueOfType("switch", "3", ModOptions, opt_float));
    // After this refusal the key must still be unknown, which shows that the setter looks the
    // record up without inserting one.
    EXPECT_FALSE(options.SetValueOfType("absent", "1", ModOptions, opt_bool));
    EXPECT_EQ(options.GetValueType("absent"), opt_undefined);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(OptionsWrapper, NumbersReadWithADecimalPointUnderACommaLocale)
{
    // The assertion stops the test when no comma locale could be selected, since it would then
    // pass without having tested anything. The round trip covers both reading and writing: "2.5"
    // goes in and comes back with its point.
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    Options options = Limited();
    EXPECT_TRUE(options.SetValue("number", "2.5", ModOptions));
    EXPECT_EQ(options.GetValue("number", ModOptions), "2.5");
}

TEST(OptionsWrapper, SetValueWithoutAGroupChoosesTheGameOptionsFirst)
{
    // The same key is filed in the game and map groups, so their values tell which one a call
    // without a group has reached.
    Options options;
    options.Group(ModOptions).bools["shared"] = BoolOption("Shared", "shared", "", false, "", "");
    options.Group(MapOptions).bools["shared"] = BoolOption("Shared", "shared", "", false, "", "");
    options.Group(MapOptions).bools["maponly"] = BoolOption("Map only", "maponly", "", false, "", "");
    options.Group(EngineOptions).bools["engineonly"] = BoolOption("Engine", "engineonly", "", false, "", "");

    EXPECT_TRUE(options.SetValue("shared", "1"));
    EXPECT_EQ(options.GetValue("shared", ModOptions), "1");
    EXPECT_EQ(options.GetValue("shared", MapOptions), "0");
    // Refused by the game option: the map option is not tried.
    EXPECT_FALSE(options.SetValue("shared", "7"));
    EXPECT_EQ(options.GetValue("shared", MapOptions), "0");
    EXPECT_TRUE(options.SetValue("maponly", "1"));
    EXPECT_EQ(options.GetValue("maponly", MapOptions), "1");
    // The key exists in the engine group, but the search covers just the game and map options, so
    // the call fails as it does for an absent key.
    EXPECT_FALSE(options.SetValue("engineonly", "1"));
    EXPECT_FALSE(options.SetValue("absent", "1"));
}

// FindKey stops at the first kind that holds the key: text comes before number, and list before
// switch and section. The value map instead writes kind after kind into one map, so "both" reads
// "text" through GetValue but "7" in the map.
TEST(OptionsWrapper, AKeyUnderTwoKindsFollowsEachLookupsOrder)
{
    Options options;
    OptionGroup& g = options.Group(MapOptions);
    g.strings["both"] = StringOption("As text", "both", "", "text", 0, "", "");
    g.numbers["both"] = NumberOption("As number", "both", "", 7, 1, 0, 10, "", "");
    g.bools["three"] = BoolOption("As switch", "three", "", true, "", "");
    g.lists["three"] = ListOption("As list", "three", "", "k", "", "");
    g.lists["three"].AddItem("k", "K", "");
    g.sections["three"] = SectionOption("As section", "three", "", "", "");

    OptionType type;
    EXPECT_TRUE(options.FindKey("both", MapOptions, type));
    EXPECT_EQ(type, opt_string);
    EXPECT_EQ(options.GetValue("both", MapOptions), "text");
    EXPECT_TRUE(options.FindKey("three", MapOptions, type));
    EXPECT_EQ(type, opt_list);
    EXPECT_FALSE(options.FindKey("absent", MapOptions, type));
    // The output held opt_list from the search before, so this shows that a miss resets it.
    EXPECT_EQ(type, opt_undefined);

    // The value map is filled switch, text, number, list: the later kind stays.
    const OptionsWrapper::wxStringMap values = options.GetValueMap(MapOptions);
    EXPECT_EQ(values, (OptionsWrapper::wxStringMap{{"both", "7"}, {"three", "k"}}));
}

// Kind outranks key: number "a" comes after text "c", while the switches "aa" and "b" are in key
// order although "b" was added first. The section "e" is left out. 0.1f has no exact binary form,
// yet must be written as "0.1" without stray digits.
TEST(OptionsWrapper, KeyNameValueListOrderedByKindThenKey)
{
    Options options;
    OptionGroup& g = options.Group(ModOptions);
    g.numbers["a"] = NumberOption("A", "a", "", 0.1f, 1, 0, 1, "", "");
    g.bools["b"] = BoolOption("B", "b", "", true, "", "");
    g.strings["c"] = StringOption("C", "c", "", "see", 0, "", "");
    g.lists["d"] = ListOption("D", "d", "", "x", "", "");
    g.sections["e"] = SectionOption("E", "e", "", "", "");
    g.bools["aa"] = BoolOption("AA", "aa", "", false, "", "");

    const OptionsWrapper::wxStringTripleVec expected = {
        {"aa", {"AA", "0"}}, {"b", {"B", "1"}}, {"c", {"C", "see"}}, {"a", {"A", "0.1"}}, {"d", {"D", "x"}}};
    EXPECT_EQ(options.GetKeyNameValueList(ModOptions), expected);
}

TEST(OptionsWrapper, GroupsOutsideTheFourAreRefusedEverywhere)
{
    Options options = Limited();
    // The two numbers lie just outside the valid range, one at each end.
    for (int group : {-1, 4}) {
        SCOPED_TRACE(group);
        // The type starts as a real kind, so the check below proves that the refused search wrote
        // opt_undefined.
        OptionType type = opt_list;
        EXPECT_FALSE(options.FindKey("startpostype", group, type));
        EXPECT_EQ(type, opt_undefined);
        EXPECT_EQ(options.GetValue("startpostype", group), "");
        EXPECT_EQ(options.GetDefaultValue("startpostype", group), "");
        EXPECT_EQ(options.GetListChoiceName("startpostype", group), "");
        EXPECT_EQ(options.GetListItemKeyByName("startpostype", "Fixed", group), "");
        EXPECT_FALSE(options.SetValue("startpostype", "1", group));
        EXPECT_FALSE(options.SetValueOfType("startpostype", "1", group, opt_list));
        EXPECT_TRUE(options.GetValueMap(group).empty());
        EXPECT_TRUE(options.GetKeyNameValueList(group).empty());
        EXPECT_FALSE(options.Load(group, "Veldt Wars 3.1"));
        options.Clear(group);
    }
    // Clear returns nothing to test, so the untouched defaults of two valid groups show that the
    // refused calls changed nothing there.
    EXPECT_EQ(options.GetValue("startpostype", EngineOptions), "0");
    EXPECT_EQ(options.GetValue("list", ModOptions), "a");
}

class OptionsLoad : public testing::Test
{
protected:
    void SetUp() override
    {
        // Attaching first clears hooks left by an earlier test and takes a handle of its own. That
        // handle is closed when the fixture is destroyed, after TearDown has unloaded the binding.
        calls.Attach(kFull);
        // A failed load throws. The assertion turns that into a fatal failure in SetUp, and the
        // test body is then skipped.
        ASSERT_NO_THROW(corvanelib().Load(kFull));
    }
    void TearDown() override { corvanelib().Unload(); }

    StandinCalls calls;
};

TEST_F(OptionsLoad, GameAndMapOptionsFromTheirDeclarations)
{
    OptionsWrapper options;
    ASSERT_TRUE(options.Load(ModOptions, "Veldt Wars 3.1"));
    const OptionsWrapper::wxStringMap expected = {
        {"fixedallies", "1"},   {"gamemode", "comends"}, {"incomemult", "1"},
        {"nocommanderwreck", "0"}, {"startmetal", "1000"}, {"welcometext", "Good luck, have fun"}};
    // The comparison covers the entire map, so an extra option would fail it. The section "rules"
    // has no value and is absent here, but its type can still be found.
    EXPECT_EQ(options.GetValueMap(ModOptions), expected);
    EXPECT_EQ(options.GetValueType("rules"), opt_section);
    EXPECT_EQ(options.GetListChoiceName("gamemode", ModOptions), "Commander ends");

    // Loading again starts from the declared defaults.
    EXPECT_TRUE(options.SetValue("startmetal", "2500", ModOptions));
    // The value 2500 set above must not survive: loading replaces the records of the group, and
    // startmetal is back at 1000.
    EXPECT_TRUE(options.Load(ModOptions, "Veldt Wars 3.1"));
    EXPECT_EQ(options.GetValue("startmetal", ModOptions), "1000");

    ASSERT_TRUE(options.Load(MapOptions, "Cinder Reach v2"));
    EXPECT_FALSE(options.GetValueMap(MapOptions).empty());
    // Loading the game and map groups leaves the engine group as it was built.
    EXPECT_EQ(options.GetValue("startpostype", EngineOptions), "0");
}

TEST_F(OptionsLoad, FailedLoadLeavesTheGroupEmpty)
{
    OptionsWrapper options;
    // Both groups are filled first, so that finding them empty later proves the failed load
    // cleared them and did not keep the old options.
    ASSERT_TRUE(options.Load(ModOptions, "Veldt Wars 3.1"));
    ASSERT_TRUE(options.Load(MapOptions, "Cinder Reach v2"));
    // TearDown unloads once more after this, so Unload has to accept a library that is already
    // gone.
    corvanelib().Unload();

    LogCapture log;
    EXPECT_FALSE(options.Load(ModOptions, "Veldt Wars 3.1"));
    EXPECT_TRUE(options.GetKeyNameValueList(ModOptions).empty());
    EXPECT_TRUE(log.Has("Could not load mod Options", wxLOG_Error));
    EXPECT_FALSE(options.Load(MapOptions, "Cinder Reach v2"));
    EXPECT_TRUE(options.GetKeyNameValueList(MapOptions).empty());
    EXPECT_TRUE(log.Has("Could not load map Options", wxLOG_Error));
    // The built-in groups need no library.
    EXPECT_TRUE(options.Load(EngineOptions, wxString()));
    EXPECT_EQ(options.GetValue("startpostype", EngineOptions), "0");
}

} // namespace
