// Loading, saving and resetting the editor's value stores against the stand-in library.

#include "enginevaluesfixture.h"

#include "engine-settings/editorutils.h"
#include "engine-settings/settingtables.h"
#include "ui/customdialogs.h"

#include <wx/defs.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const wxString kFull = wxString::FromUTF8(CORVANE_STANDIN_FULL);
const wxString kNoGetInt = wxString::FromUTF8(CORVANE_STANDIN_NOGETCONFIGINT);
const wxString kNoSetInt = wxString::FromUTF8(CORVANE_STANDIN_NOSETCONFIGINT);

// A value for every row key unlike its default, and a decimal that needs all its digits.
const float kAnisotropy = 2.71828175f;
// A key that repeats in the table keeps its first number, because emplace leaves an existing entry
// alone. The counter still moves on: rows A, B, A, C give A 7001, B 7002 and C 7004.
std::map<wxString, int> DistinctValues()
{
    std::map<wxString, int> values;
    int next = 7001;
    for (const SettingControl& row : int_setting_rows)
        values.emplace(row.key, next++);
    return values;
}

// Builds the text of a settings file, one "key=value" line for each integer. The float line is
// added as given, so the caller supplies its line break.
wxString ConfigText(const std::map<wxString, int>& ints, const wxString& float_line)
{
    wxString text;
    for (const auto& entry : ints)
        text += entry.first + "=" + wxString::Format("%d", entry.second) + "\n";
    return text + float_line;
}

// Checks that exactly one box was shown and how it looked. The ASSERT leaves this helper before
// boxes[0] is read from an empty list. The caller carries on after it.
void ExpectOneEditorBox(const wxString& caption, const wxString& message)
{
    const auto boxes = FakeUi::CallsTo("ShowCustomMessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].number, BOX_KIND_EDITOR);
    EXPECT_EQ(boxes[0].caption, caption);
    EXPECT_EQ(boxes[0].message, message);
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_ERROR);
    EXPECT_EQ(boxes[0].x, 0);
    EXPECT_EQ(boxes[0].y, -1);
}

std::set<wxString> KeysOf(const std::map<wxString, int>& values)
{
    std::set<wxString> keys;
    for (const auto& entry : values)
        keys.insert(entry.first);
    return keys;
}

TEST_F(EngineValuesTest, LoadAsksEveryRowInOrderAndKeepsTheSecondAnswerOfARepeatedKey)
{
    // One stored value unlike the 0 that a reset gives, so the test can tell a value read from the
    // file from a default.
    WriteConfig("Shadows=1\n");
    LoadStandin(kFull);
    // Set by hand so that the check after the load shows that a successful load leaves the flag
    // alone.
    engine_settings_changed = true;
    ASSERT_TRUE(LoadEngineSettings());
    EXPECT_TRUE(engine_settings_changed);
    EXPECT_TRUE(FakeUi::Calls().empty());

    // The expected calls come from the table itself, so a key found in two rows is expected twice,
    // each time with its own row's default. The single float follows all the integers.
    std::vector<std::string> expected;
    for (const SettingControl& row : int_setting_rows)
        expected.push_back(("GetTarnelConfigInt(" + row.key + ", " + row.default_value + ")").utf8_string());
    expected.push_back("GetTarnelConfigFloat(BumpWaterAnisotropy, 0)");
    EXPECT_EQ(m_calls.CallLines(kFull, "GetTarnelConfig"), expected);

    // Asked with the UI_CBOX defaults 0 and 1 first, then with the MO_CBOX default 1.
    EXPECT_EQ(engine_int_values.at("InvertMouse"), 1);
    EXPECT_EQ(engine_int_values.at("MiniMapFullProxy"), 1);
    EXPECT_EQ(engine_int_values.at("Shadows"), 1);
    // Counts distinct keys: rows that repeat a key share one entry.
    EXPECT_EQ(engine_int_values.size(), 70u);
    EXPECT_EQ(engine_float_values.size(), 1u);
    EXPECT_EQ(engine_float_values.at("BumpWaterAnisotropy"), 0.0f);
}

TEST_F(EngineValuesTest, LoadReadsStoredValuesUnchanged)
{
    const auto values = DistinctValues();
    WriteConfig(ConfigText(values, "BumpWaterAnisotropy=2.71828175\n"));
    LoadStandin(kFull);
    ASSERT_TRUE(LoadEngineSettings());
    EXPECT_EQ(engine_int_values, values);
    ASSERT_EQ(engine_float_values.size(), 1u);
    // Exact equality holds because nine significant digits are enough to give back the same float.
    EXPECT_EQ(engine_float_values.at("BumpWaterAnisotropy"), kAnisotropy);
    EXPECT_FALSE(engine_settings_changed);
}

struct LoadFailure
{
    const char* name;
    const wxString* library;  // null: no library loaded
};

class EngineValuesLoadFailure : public EngineValuesTest, public testing::WithParamInterface<LoadFailure>
{
};

TEST_P(EngineValuesLoadFailure, ShowsTheErrorClearsTheFlagAndKeepsEarlierValues)
{
    const auto values = DistinctValues();
    WriteConfig(ConfigText(values, "BumpWaterAnisotropy=4.5\n"));
    // A good load fills the stores first. Since these values differ from the defaults, the checks
    // at the end can tell kept values from reset ones.
    LoadStandin(kFull);
    ASSERT_TRUE(LoadEngineSettings());
    // The working library has to go before the failing load, or the case without a library would
    // still find it.
    corvanelib().Unload();
    if (GetParam().library)
        LoadStandin(*GetParam().library);

    engine_settings_changed = true;
    EXPECT_FALSE(LoadEngineSettings());
    ExpectOneEditorBox("Error", "Could not access your settings.\n");
    EXPECT_FALSE(engine_settings_changed);
    EXPECT_EQ(engine_int_values, values);
    EXPECT_EQ(engine_float_values.at("BumpWaterAnisotropy"), 4.5f);
}

// The last argument turns the name field into the end of the test's name, so the names must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, EngineValuesLoadFailure,
                         testing::Values(LoadFailure{"NoLibrary", nullptr}, LoadFailure{"NoGetConfigInt", &kNoGetInt}),
                         [](const testing::TestParamInfo<LoadFailure>& info) { return info.param.name; });

TEST_F(EngineValuesTest, SaveWritesEveryStoredValueOnceInKeyOrder)
{
    LoadStandin(kFull);
    ASSERT_TRUE(LoadEngineSettings());
    engine_int_values["Shadows"] = 1;
    engine_int_values["ScrollWheelSpeed"] = -40;
    // Whatever put an entry in the stores, it is written.
    engine_int_values["aLowerCaseKey"] = 5;
    engine_float_values["BumpWaterAnisotropy"] = kAnisotropy;
    // Attached after the load, so the comparison below starts from the calls made by the save.
    m_calls.Attach(kFull);

    engine_settings_changed = true;
    ASSERT_TRUE(SaveEngineSettings());
    EXPECT_TRUE(engine_settings_changed);
    EXPECT_TRUE(FakeUi::Calls().empty());

    // In byte order digits come before capitals and capitals before small letters. "3DTrees" is
    // therefore written first and "aLowerCaseKey" is the last integer.
    std::set<std::string> byte_order;  // ascending bytes of the UTF-8 keys
    for (const auto& entry : engine_int_values)
        byte_order.insert(entry.first.utf8_string());
    std::vector<std::string> expected;
    for (const std::string& key : byte_order)
        expected.push_back("SetTarnelConfigInt(" + key + ", " + std::to_string(engine_int_values.at(key)) + ")");
    // The recorded line shows the float with six significant digits, so 2.71828175 appears as
    // 2.71828. The test with a second process checks the full precision.
    expected.push_back("SetTarnelConfigFloat(BumpWaterAnisotropy, 2.71828)");
    const auto written = m_calls.CallLines(kFull, "SetTarnelConfig");
    EXPECT_EQ(written, expected);
    ASSERT_GE(written.size(), 3u);
    EXPECT_EQ(written.front(), "SetTarnelConfigInt(3DTrees, 1)");
    // The last line is the float, so the last integer stands one before it.
    EXPECT_EQ(written[written.size() - 2], "SetTarnelConfigInt(aLowerCaseKey, 5)");
}

// A second process loads the file the first one saved and prints what it read.
std::map<wxString, wxString> ReadBackInAnotherProcess(const wxString& library, const wxString& config)
{
    std::map<wxString, wxString> values;
    // The single quotes keep a path with spaces together as one argument for the shell. Error
    // output is thrown away, so the pipe carries standard output alone.
    const std::string command = std::string("'") + VX_READBACK_PROGRAM + "' '" + library.utf8_string() + "' '" +
                                config.utf8_string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    // An empty map is enough to fail the caller's comparison, which expects an "exit status"
    // entry.
    if (!pipe)
        return values;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        // Trim removes the line break, and the split is at the first equals sign: "Shadows=1"
        // becomes key "Shadows" with value "1".
        const wxString text = wxString::FromUTF8(line).Trim();
        values[text.BeforeFirst('=')] = text.AfterFirst('=');
    }
    // pclose waits for the program to end and returns its status, 0 for a normal exit with code 0.
    // Kept in the same map, it is checked by the same comparison as the values.
    values["exit status"] = wxString::Format("%d", pclose(pipe));
    return values;
}

TEST_F(EngineValuesTest, SavedValuesLoadInAnotherProcess)
{
    LoadStandin(kFull);
    ASSERT_TRUE(LoadEngineSettings());
    engine_int_values = DistinctValues();
    engine_float_values["BumpWaterAnisotropy"] = kAnisotropy;
    ASSERT_TRUE(SaveEngineSettings());
    corvanelib().Unload();

    std::map<wxString, wxString> expected;
    for (const auto& entry : engine_int_values)
        expected[entry.first] = wxString::Format("%d", entry.second);
    // Nine significant digits tell any two floats apart, so a loss of precision on the way through
    // the file would show in this text.
    expected["BumpWaterAnisotropy"] = wxString::Format("%.9g", static_cast<double>(kAnisotropy));
    expected["exit status"] = "0";
    EXPECT_EQ(ReadBackInAnotherProcess(kFull, m_config), expected);
}

struct SaveFailure
{
    const char* name;
    const wxString* library;
};

class EngineValuesSaveFailure : public EngineValuesTest, public testing::WithParamInterface<SaveFailure>
{
};

TEST_P(EngineValuesSaveFailure, ShowsTheErrorAndLeavesTheFlag)
{
    if (GetParam().library) {
        LoadStandin(*GetParam().library);
        ASSERT_TRUE(LoadEngineSettings());
    } else {
        // Loading fails without a library, so this case calls the reset, which needs none.
        ResetEngineSettings();
    }
    // Both values are tried because a save that set or cleared the flag on failure would go
    // unnoticed with one of them. The recorded calls are cleared each time so that one box is
    // counted per round.
    for (const bool flag : {true, false}) {
        FakeUi::Clear();
        engine_settings_changed = flag;
        EXPECT_FALSE(SaveEngineSettings());
        ExpectOneEditorBox("Kelvane Error", "Could not save, corvane not properly loaded");
        EXPECT_EQ(engine_settings_changed, flag);
    }
    if (GetParam().library) {
        // With the integer setter absent no setter is called at all, the float's included, so a
        // failed save leaves no half-written settings.
        EXPECT_TRUE(m_calls.CallLines(*GetParam().library, "SetTarnelConfig").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineValuesSaveFailure,
                         testing::Values(SaveFailure{"NoLibrary", nullptr}, SaveFailure{"NoSetConfigInt", &kNoSetInt}),
                         [](const testing::TestParamInfo<SaveFailure>& info) { return info.param.name; });

TEST_F(EngineValuesTest, ResetPutsTheDefaultsOfTheLoadedKeysBack)
{
    // The numbers from 7001 up differ from the defaults. The three video keys get the opposite of
    // their defaults, 1 for 0 and 0 for 1, so that the reset has to change them as well.
    auto values = DistinctValues();
    values["DualScreenMode"] = 1;
    values["Fullscreen"] = 0;
    values["VSync"] = 1;
    WriteConfig(ConfigText(values, "BumpWaterAnisotropy=4.5\n"));
    LoadStandin(kFull);
    ASSERT_TRUE(LoadEngineSettings());
    const std::set<wxString> loaded_keys = KeysOf(engine_int_values);
    // Attaching here drops the calls of the load from the record, so the check for an empty list
    // below covers the reset alone.
    m_calls.Attach(kFull);

    for (const bool flag : {true, false}) {
        engine_settings_changed = flag;
        ResetEngineSettings();
        EXPECT_EQ(engine_settings_changed, flag);
    }
    EXPECT_TRUE(m_calls.CallLines(kFull).empty());  // nothing is read or saved

    EXPECT_EQ(KeysOf(engine_int_values), loaded_keys);
    ASSERT_EQ(engine_float_values.size(), 1u);
    EXPECT_EQ(engine_float_values.at("BumpWaterAnisotropy"), 0.0f);
    // The later row's default where a key repeats.
    const std::map<wxString, int> repeated = {
        {"InvertMouse", 1}, {"MiniMapFullProxy", 1}, {"DepthBufferBits", 24}, {"CamMode", 1}};
    for (const auto& entry : repeated)
        EXPECT_EQ(engine_int_values.at(entry.first), entry.second) << entry.first;
    const std::map<wxString, int> video = {{"DualScreenMode", 0}, {"Fullscreen", 1}, {"VSync", 0}};
    for (const auto& entry : video)
        EXPECT_EQ(engine_int_values.at(entry.first), entry.second) << entry.first;
    // The repeated keys are left out because their earlier row may hold another default than the
    // one that wins. Defaults are stored as text, hence the conversion.
    for (const SettingControl& row : int_setting_rows) {
        if (!repeated.count(row.key)) {
            EXPECT_EQ(engine_int_values.at(row.key), ToLongDecimal(row.default_value)) << row.key;
        }
    }
}

TEST_F(EngineValuesTest, ReadingAMissingKeyGivesZeroAndAddsNothing)
{
    // Indexing a map with an unknown key would insert it, and a save writes whatever the stores
    // hold. The readers therefore must not add entries, which the sizes at the end confirm.
    engine_int_values["Shadows"] = 1;
    engine_float_values["BumpWaterAnisotropy"] = 2.5f;
    EXPECT_EQ(EngineIntValue("Shadows"), 1);
    EXPECT_EQ(EngineIntValue("NoSuchKey"), 0);
    EXPECT_EQ(EngineFloatValue("BumpWaterAnisotropy"), 2.5f);
    EXPECT_EQ(EngineFloatValue("NoSuchKey"), 0.0f);
    EXPECT_EQ(engine_int_values.size(), 1u);
    EXPECT_EQ(engine_float_values.size(), 1u);
}

} // namespace
