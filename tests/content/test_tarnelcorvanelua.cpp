// The library's Lua parser through the binding.

#include <functional>
#include <vector>

#include "corvanelibtest.h"
#include "latin1locale.h"

namespace {

// Runs Lua text through the library's parser and reads, builds and walks tables by way of the
// binding. A source is opened, executed and entered at its root table before values are read;
// sub-tables are then entered and left again like a stack. Arguments reach the library as numbers
// or as text in the locale's encoding, and its answers come back as booleans, numbers or text. The
// last tests go through the whole list of Lua members, first with no library and then with one
// that lacks a single export.
const wxString kNoErrorLog = wxString::FromUTF8(CORVANE_STANDIN_NOERRORLOG);

// Holds text, whole and broken numbers, a boolean and tables. The sides have the keys 1, 2 and 10,
// leaving a gap for the lookups of absent keys.
const char* const kSource = "return {\n"
                            "  name = 'Veldt',\n"
                            "  players = 4,\n"
                            "  speed = 1.5,\n"
                            "  fog = true,\n"
                            "  sides = { 'Meridian', 'Ashfall', [10] = 'Guest' },\n"
                            "  teams = { { name = 'North' }, { name = 'South' } },\n"
                            "}";

class LuaParser : public TarnelCorvaneLibTest
{
protected:
    void SetUp() override
    {
        TarnelCorvaneLibTest::SetUp();
        lib.Load(kFull);
    }
};

TEST_F(LuaParser, TableLiteralIsRunAndWalked)
{
    // These steps build on each other, so each one stops the test if it fails.
    ASSERT_TRUE(lib.lpOpenSource(kSource, "r"));
    ASSERT_TRUE(lib.lpExecute());
    EXPECT_EQ(lib.lpErrorLog(), "");
    ASSERT_TRUE(lib.lpRootTable());

    EXPECT_EQ(lib.lpGetStrKeyStrVal("name", "none"), "Veldt");
    // A default is returned only for an absent key; the two boolean lookups further down use
    // opposite defaults to show that it is really passed on.
    EXPECT_EQ(lib.lpGetStrKeyStrVal("missing", "none"), "none");
    EXPECT_EQ(lib.lpGetStrKeyIntVal("players", -1), 4);
    EXPECT_FLOAT_EQ(lib.lpGetStrKeyFloatVal("speed", 0), 1.5f);
    EXPECT_TRUE(lib.lpGetStrKeyBoolVal("fog", false));
    EXPECT_TRUE(lib.lpGetStrKeyBoolVal("missing", true));
    EXPECT_FALSE(lib.lpGetStrKeyBoolVal("missing", false));
    EXPECT_TRUE(lib.lpGetKeyExistsStr("sides"));
    EXPECT_FALSE(lib.lpGetKeyExistsStr("missing"));
    // The numbers are Lua's own type codes, 4 for a string and 5 for a table.
    EXPECT_EQ(lib.lpGetStrKeyType("name"), 4);
    EXPECT_EQ(lib.lpGetStrKeyType("sides"), 5);

    // Text keys of the root, in the parser's order.
    ASSERT_EQ(lib.lpGetStrKeyListCount(), 6);
    std::vector<wxString> keys;
    for (int i = 0; i < 6; ++i)
        keys.push_back(lib.lpGetStrKeyListEntry(i));
    EXPECT_EQ(keys, (std::vector<wxString>{"fog", "name", "players", "sides", "speed", "teams"}));

    ASSERT_TRUE(lib.lpSubTableStr("sides"));
    ASSERT_EQ(lib.lpGetIntKeyListCount(), 3);
    // List positions start at 0 while Lua's keys start at 1: the keys are 1, 2 and 10, so position
    // 2 holds key 10.
    EXPECT_EQ(lib.lpGetIntKeyListEntry(2), 10);
    EXPECT_EQ(lib.lpGetIntKeyStrVal(2, ""), "Ashfall");
    EXPECT_EQ(lib.lpGetIntKeyStrVal(3, "none"), "none");
    EXPECT_TRUE(lib.lpGetKeyExistsInt(10));
    EXPECT_EQ(lib.lpGetIntKeyType(1), 4);
    // The key exists but holds "Meridian", which is no number, so the default 7 comes back.
    EXPECT_EQ(lib.lpGetIntKeyIntVal(1, 7), 7);
    // Leaves the sides, so that the next expression is looked up from the root again.
    lib.lpPopTable();

    // The index in the expression is Lua's, counted from 1, so it picks the second team.
    ASSERT_TRUE(lib.lpSubTableExpr("teams[2]"));
    EXPECT_EQ(lib.lpGetStrKeyStrVal("name", ""), "South");
    lib.lpPopTable();
    // The root has no key 0. A failed entry is not followed by a pop.
    EXPECT_FALSE(lib.lpSubTableInt(0));
    ASSERT_TRUE(lib.lpRootTableExpr("teams"));
    ASSERT_TRUE(lib.lpSubTableInt(1));
    EXPECT_EQ(lib.lpGetStrKeyStrVal("name", ""), "North");
    lib.lpClose();
    // Once the parser is closed there is no root table left to enter.
    EXPECT_FALSE(lib.lpRootTable());
}

// Parser errors are ordinary results here: the call answers false and the reason is read from the
// error log, with nothing raised.
TEST_F(LuaParser, FailuresComeBackAsResults)
{
    // Opening only takes the text; the syntax error shows when it is executed, and no root table
    // exists after that.
    ASSERT_TRUE(lib.lpOpenSource("return { a = }", "r"));
    EXPECT_FALSE(lib.lpExecute());
    EXPECT_FALSE(lib.lpErrorLog().empty());
    EXPECT_FALSE(lib.lpRootTable());

    EXPECT_FALSE(lib.lpOpenFile("no/such/file.lua", "r", "r"));
    EXPECT_EQ(lib.lpErrorLog(), "cannot open no/such/file.lua");
    EXPECT_EQ(calls.LastArgs(kFull, "lpOpenFile"), "no/such/file.lua, r, r");

    // The rules file is opened after its game has been made current.
    lib.SetCurrentMod("Veldt Wars 3.1");
    ASSERT_TRUE(lib.lpOpenFile("gamedata/modrules.lua", "r", "r"));
    ASSERT_TRUE(lib.lpExecute());
    ASSERT_TRUE(lib.lpRootTableExpr("reclaim"));
    EXPECT_FLOAT_EQ(lib.lpGetStrKeyFloatVal("multiplier", 0), 0.6f);
}

// The exports take integers, so true must arrive as 1 and false as 0. In the other direction only
// 0 is false.
TEST_F(LuaParser, BooleansGoAsOneAndZero)
{
    ASSERT_TRUE(lib.lpOpenSource("return { on = true }", "r"));
    ASSERT_TRUE(lib.lpExecute());
    ASSERT_TRUE(lib.lpRootTable());
    // Pairs a call with the export that records it and the key expected in front of the flag, as
    // in "3, 1" and then "3, 0".
    const struct
    {
        std::function<void(bool)> call;
        const char* exportName;
        const char* key;
    } cases[] = {
        {[&](bool v) { lib.lpAddTableInt(3, v); }, "lpAddTableInt", "3"},
        {[&](bool v) { lib.lpAddTableStr("t", v); }, "lpAddTableStr", "t"},
        {[&](bool v) { lib.lpAddIntKeyBoolVal(3, v); }, "lpAddIntKeyBoolVal", "3"},
        {[&](bool v) { lib.lpAddStrKeyBoolVal("flag", v); }, "lpAddStrKeyBoolVal", "flag"},
        {[&](bool v) { lib.lpGetIntKeyBoolVal(3, v); }, "lpGetIntKeyBoolVal", "3"},
        {[&](bool v) { lib.lpGetStrKeyBoolVal("flag", v); }, "lpGetStrKeyBoolVal", "flag"},
    };
    for (const auto& c : cases) {
        c.call(true);
        EXPECT_EQ(calls.LastArgs(kFull, c.exportName), wxString(c.key) + ", 1");
        c.call(false);
        EXPECT_EQ(calls.LastArgs(kFull, c.exportName), wxString(c.key) + ", 0");
    }

    // Any non-zero answer is true.
    for (const char* answer : {"1", "2", "-1"}) {
        ASSERT_TRUE(calls.Result(kFull, "lpGetStrKeyBoolVal", answer));
        EXPECT_TRUE(lib.lpGetStrKeyBoolVal("on", false)) << answer;
        ASSERT_TRUE(calls.Result(kFull, "lpExecute", answer));
        EXPECT_TRUE(lib.lpExecute()) << answer;
    }
    // The source sets the value to true and the default is true as well, so false can come only
    // from the replaced answer.
    ASSERT_TRUE(calls.Result(kFull, "lpGetStrKeyBoolVal", "0"));
    EXPECT_FALSE(lib.lpGetStrKeyBoolVal("on", true));
}

// Checks that key and value arrive in that order and unchanged, the negative sign included. The
// fractions 0.25 and 1.5 are exact in binary, so their printed form has no rounding in it.
TEST_F(LuaParser, BuildingPassesValuesThrough)
{
    lib.lpAddTableStr("units", false);
    lib.lpAddIntKeyIntVal(1, -7);
    lib.lpAddStrKeyIntVal("count", 12);
    lib.lpAddIntKeyFloatVal(2, 0.25f);
    lib.lpAddStrKeyFloatVal("scale", 1.5f);
    lib.lpAddIntKeyStrVal(3, "rover");
    lib.lpAddStrKeyStrVal("name", "Pathfinder Rover");
    lib.lpEndTable();
    EXPECT_EQ(calls.LastArgs(kFull, "lpAddIntKeyIntVal"), "1, -7");
    EXPECT_EQ(calls.LastArgs(kFull, "lpAddStrKeyIntVal"), "count, 12");
    EXPECT_EQ(calls.LastArgs(kFull, "lpAddIntKeyFloatVal"), "2, 0.25");
    EXPECT_EQ(calls.LastArgs(kFull, "lpAddStrKeyFloatVal"), "scale, 1.5");
    EXPECT_EQ(calls.LastArgs(kFull, "lpAddIntKeyStrVal"), "3, rover");
    EXPECT_EQ(calls.LastArgs(kFull, "lpAddStrKeyStrVal"), "name, Pathfinder Rover");
    EXPECT_EQ(calls.Count(kFull, "lpEndTable"), 1);
}

// The default is handed to the library and not applied by the binding. When the library answers
// with null or invalid UTF-8 the result is therefore empty, not "default".
TEST_F(LuaParser, NullOrBrokenTextsReadAsEmpty)
{
    calls.Fail(kFull, "lpErrorLog");
    EXPECT_EQ(lib.lpErrorLog(), "");
    ASSERT_TRUE(calls.Result(kFull, "lpGetStrKeyStrVal", "\xFF\xFE not UTF-8"));
    EXPECT_EQ(lib.lpGetStrKeyStrVal("name", "default"), "");
    calls.Fail(kFull, "lpGetIntKeyStrVal");
    EXPECT_EQ(lib.lpGetIntKeyStrVal(1, "default"), "");
    calls.Fail(kFull, "lpGetStrKeyListEntry");
    EXPECT_EQ(lib.lpGetStrKeyListEntry(0), "");
}

// Plain ASCII has the same bytes in either encoding and is checked first, before a special locale
// is needed.
TEST_F(LuaParser, TextsGoInTheLocalesEncoding)
{
    lib.lpAddStrKeyStrVal("plain", "ascii text");
    EXPECT_EQ(calls.RawLastArgs(kFull, "lpAddStrKeyStrVal"), "plain, ascii text");

    Latin1Locale latin1;
    if (!latin1.Active())
        GTEST_SKIP() << "no ISO-8859-1 locale can be made here";
    // Key and value are both converted: each umlaut is two bytes in UTF-8 and one in Latin-1, FC
    // and C4.
    lib.lpAddStrKeyStrVal(wxString::FromUTF8("gr\xC3\xBCn"), wxString::FromUTF8("\xC3\x84rger"));
    EXPECT_EQ(calls.RawLastArgs(kFull, "lpAddStrKeyStrVal"), "gr\xFCn, \xC4rger");
}

// Every member, with a name to tell the failing one.
std::vector<std::pair<const char*, std::function<void(TarnelCorvaneLib&)>>> LuaMembers()
{
    return {
        {"lpClose", [](TarnelCorvaneLib& l) { l.lpClose(); }},
        {"lpOpenFile", [](TarnelCorvaneLib& l) { l.lpOpenFile("f", "r", "r"); }},
        {"lpOpenSource", [](TarnelCorvaneLib& l) { l.lpOpenSource("return {}", "r"); }},
        {"lpExecute", [](TarnelCorvaneLib& l) { l.lpExecute(); }},
        {"lpErrorLog", [](TarnelCorvaneLib& l) { l.lpErrorLog(); }},
        {"lpAddTableInt", [](TarnelCorvaneLib& l) { l.lpAddTableInt(1, true); }},
        {"lpAddTableStr", [](TarnelCorvaneLib& l) { l.lpAddTableStr("k", true); }},
        {"lpEndTable", [](TarnelCorvaneLib& l) { l.lpEndTable(); }},
        {"lpAddIntKeyIntVal", [](TarnelCorvaneLib& l) { l.lpAddIntKeyIntVal(1, 1); }},
        {"lpAddStrKeyIntVal", [](TarnelCorvaneLib& l) { l.lpAddStrKeyIntVal("k", 1); }},
        {"lpAddIntKeyBoolVal", [](TarnelCorvaneLib& l) { l.lpAddIntKeyBoolVal(1, true); }},
        {"lpAddStrKeyBoolVal", [](TarnelCorvaneLib& l) { l.lpAddStrKeyBoolVal("k", true); }},
        {"lpAddIntKeyFloatVal", [](TarnelCorvaneLib& l) { l.lpAddIntKeyFloatVal(1, 1); }},
        {"lpAddStrKeyFloatVal", [](TarnelCorvaneLib& l) { l.lpAddStrKeyFloatVal("k", 1); }},
        {"lpAddIntKeyStrVal", [](TarnelCorvaneLib& l) { l.lpAddIntKeyStrVal(1, "v"); }},
        {"lpAddStrKeyStrVal", [](TarnelCorvaneLib& l) { l.lpAddStrKeyStrVal("k", "v"); }},
        {"lpRootTable", [](TarnelCorvaneLib& l) { l.lpRootTable(); }},
        {"lpRootTableExpr", [](TarnelCorvaneLib& l) { l.lpRootTableExpr("a.b"); }},
        {"lpSubTableInt", [](TarnelCorvaneLib& l) { l.lpSubTableInt(1); }},
        {"lpSubTableStr", [](TarnelCorvaneLib& l) { l.lpSubTableStr("k"); }},
        {"lpSubTableExpr", [](TarnelCorvaneLib& l) { l.lpSubTableExpr("a.b"); }},
        {"lpPopTable", [](TarnelCorvaneLib& l) { l.lpPopTable(); }},
        {"lpGetKeyExistsInt", [](TarnelCorvaneLib& l) { l.lpGetKeyExistsInt(1); }},
        {"lpGetKeyExistsStr", [](TarnelCorvaneLib& l) { l.lpGetKeyExistsStr("k"); }},
        {"lpGetIntKeyType", [](TarnelCorvaneLib& l) { l.lpGetIntKeyType(1); }},
        {"lpGetStrKeyType", [](TarnelCorvaneLib& l) { l.lpGetStrKeyType("k"); }},
        {"lpGetIntKeyListCount", [](TarnelCorvaneLib& l) { l.lpGetIntKeyListCount(); }},
        {"lpGetIntKeyListEntry", [](TarnelCorvaneLib& l) { l.lpGetIntKeyListEntry(0); }},
        {"lpGetStrKeyListCount", [](TarnelCorvaneLib& l) { l.lpGetStrKeyListCount(); }},
        {"lpGetStrKeyListEntry", [](TarnelCorvaneLib& l) { l.lpGetStrKeyListEntry(0); }},
        {"lpGetIntKeyIntVal", [](TarnelCorvaneLib& l) { l.lpGetIntKeyIntVal(1, 0); }},
        {"lpGetStrKeyIntVal", [](TarnelCorvaneLib& l) { l.lpGetStrKeyIntVal("k", 0); }},
        {"lpGetIntKeyBoolVal", [](TarnelCorvaneLib& l) { l.lpGetIntKeyBoolVal(1, false); }},
        {"lpGetStrKeyBoolVal", [](TarnelCorvaneLib& l) { l.lpGetStrKeyBoolVal("k", false); }},
        {"lpGetIntKeyFloatVal", [](TarnelCorvaneLib& l) { l.lpGetIntKeyFloatVal(1, 0); }},
        {"lpGetStrKeyFloatVal", [](TarnelCorvaneLib& l) { l.lpGetStrKeyFloatVal("k", 0); }},
        {"lpGetIntKeyStrVal", [](TarnelCorvaneLib& l) { l.lpGetIntKeyStrVal(1, "d"); }},
        {"lpGetStrKeyStrVal", [](TarnelCorvaneLib& l) { l.lpGetStrKeyStrVal("k", "d"); }},
    };
}

TEST_F(TarnelCorvaneLibTest, EveryLuaMemberRefusesBeforeLoading)
{
    const auto members = LuaMembers();
    // Fixes the size of the list, so an entry added or dropped has to be matched here.
    ASSERT_EQ(members.size(), 38u);
    for (const auto& [name, call] : members) {
        log.Clear();
        EXPECT_EQ(CorvaneFailure([&] { call(lib); }), "Corvane not loaded.") << name;
        EXPECT_EQ(AssertionLines(log, "Corvane not loaded.").size(), 1u) << name;
        // The refusal comes from the binding itself, before any export is called.
        EXPECT_EQ(calls.Count(kFull, name), 0) << name;
    }
}

// One absent export must not disturb its neighbours. Every other member raises nothing, whatever
// its result, and reaches its own export exactly once.
TEST_F(TarnelCorvaneLibTest, LibraryWithoutTheErrorLogServesTheRest)
{
    LoadVariant(kNoErrorLog);
    for (const auto& [name, call] : LuaMembers()) {
        const wxString failure = CorvaneFailure([&] { call(lib); });
        // The name is a plain character pointer; without the conversion the comparison would be
        // between addresses, not texts.
        if (std::string(name) == "lpErrorLog") {
            EXPECT_EQ(failure, "Function was not in corvane library.");
            EXPECT_EQ(calls.Count(kNoErrorLog, name), 0);
        } else {
            EXPECT_EQ(failure, "<nothing raised>") << name;
            EXPECT_EQ(calls.Count(kNoErrorLog, name), 1) << name;
        }
    }
}

} // namespace
