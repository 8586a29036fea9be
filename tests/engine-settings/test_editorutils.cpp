// The editor's small helpers that need no window.

#include "engine-settings/editorutils.h"
#include "support/wxprint.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorUtils, ToLongDecimalGivesWhatTheConversionLeaves)
{
    // The leading decimal number counts and the rest is dropped: "12px" gives 12, "0x10" gives 0,
    // "010" gives 10 and not octal 8. A number too large for long gives 0.
    const struct
    {
        const char* text;
        long value;
    } cases[] = {
        {"25", 25},       {"-3", -3},   {"", 0},      {"0", 0},           {"+7", 7},
        {"12px", 12},     {"128 ", 128}, {"abc", 0},   {"0x10", 0},        {"010", 10},
        {"-2147483649", -2147483649L},  {"99999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToLongDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(EditorUtils, StandaloneUntilTheLobbySaysOtherwise)
{
    EXPECT_TRUE(IsEditorStandalone());
    SetEditorStandalone(false);
    EXPECT_FALSE(IsEditorStandalone());
    // The flag outlives the test, so it goes back to true.
    SetEditorStandalone(true);
    EXPECT_TRUE(IsEditorStandalone());
}

} // namespace
