// Country codes: the name table and the flag table answer independently, each for its
// own codes, exactly and case-sensitively.
#include "ui/flags.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

namespace {

const wxString kNotFound = " (Full country name not found)";

struct CountryCase {
    const char* code;
    const char* name;   // null: the code and the not-found text
    int flag;           // -1: no flag
    bool flag_log;      // whether the flag lookup logs the code
};

const CountryCase kCases[] = {
    {"AD", " Andorra", 0, false},        // the name's leading blank is kept
    {"GB", "United Kingdom (Great Britain)", 75, false},
    {"DE", "Germany", 54, false},
    {"PS", nullptr, 177, false},         // a flag but no name
    {"TL", nullptr, 213, false},
    {"FAM", nullptr, 67, false},         // the one three-letter flag, between ET and FI
    {"AQ", "Antarctica", -1, true},      // a name but no flag
    {"SU", "Soviet Union (former)", -1, true},
    {"ZR", "Zaire", -1, true},
    {"de", nullptr, -1, true},           // lower case matches neither
    {"", nullptr, -1, false},            // nothing to look up, nothing logged
    {"ZW", "Zimbabwe", 241, false},      // the last flag
};

TEST(CountryCodes, NamesAndFlagsAnswerForTheirOwnCodes)
{
    for (const CountryCase& c : kCases) {
        SCOPED_TRACE(c.code);
        const wxString code = wxString::FromUTF8(c.code);
        EXPECT_EQ(GetFullCountryName(code), c.name ? wxString::FromUTF8(c.name) : code + kNotFound);
        LogCapture log(LogCapture::kThisThread);
        EXPECT_EQ(GetFlagIndex(code), c.flag);
        EXPECT_EQ(log.Has(code + " flag not found!", wxLOG_Message), c.flag_log);
        EXPECT_EQ(log.Lines().size(), c.flag_log ? 1u : 0u);
    }
}

TEST(CountryCodes, NameTableHoldsTheWithdrawnCodesAndNotTheNewer)
{
    for (const char* code : {"AN", "FX", "NT", "SU", "TP", "YU", "ZR"})
        EXPECT_FALSE(GetFullCountryName(code).EndsWith(kNotFound)) << code;
    for (const char* code : {"AX", "CD", "CS", "PS", "TL"})
        EXPECT_EQ(GetFullCountryName(code), wxString(code) + kNotFound);
    EXPECT_EQ(GetFullCountryName("CI"), "Cote D'Ivoire (Ivory Coast)");
    EXPECT_EQ(GetFullCountryName("NT"), "Neutral Zone (Saudia Arabia/Iraq)");
}

} // namespace
