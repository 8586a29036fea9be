/*
 * Pins down two sets of text rules. The distance between two texts ignores case and is scaled to 0
 * to 1, and the closest-match search uses that scale to pick a candidate or give an empty text.
 * Nicknames are checked against a table of accepted and refused examples.
 */
#include "core/nickname.h"
#include "core/textmatch.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

namespace {

TEST(TextMatch, LevenshteinDistance)
{
    EXPECT_DOUBLE_EQ(LevenshteinDistance("Hello", "hello"), 0.0);
    EXPECT_DOUBLE_EQ(LevenshteinDistance("abc", "abd"), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(LevenshteinDistance("", "abc"), 1.0);
    // Edits are divided by the longer length: "kitten" to "sitting" takes 3 edits over 7
    // characters. The next case, 300 replacements over 300, exceeds what a one-byte counter could
    // hold.
    EXPECT_DOUBLE_EQ(LevenshteinDistance("kitten", "sitting"), 3.0 / 7.0);
    EXPECT_DOUBLE_EQ(LevenshteinDistance(wxString('a', 300), wxString('b', 300)), 1.0);
    // Two empty texts are equal.
    EXPECT_DOUBLE_EQ(LevenshteinDistance("", ""), 0.0);
}

TEST(TextMatch, LevenshteinLogsLowerCasedTexts)
{
    LogCapture log;
    LevenshteinDistance("ABC", "abd");
    EXPECT_TRUE(log.HasContaining("LevenshteinDistance('abc', 'abd') = 0.333333"));
}

TEST(TextMatch, FindClosestMatch)
{
    wxArrayString candidates;
    candidates.Add("abd");
    candidates.Add("abe");
    double distance = -1;
    // Both candidates are one edit of three away; the earlier one wins the tie.
    EXPECT_EQ(FindClosestMatch(candidates, "abc", &distance), "abd");
    EXPECT_DOUBLE_EQ(distance, 1.0 / 3.0);

    wxArrayString unrelated;
    unrelated.Add("xyz");
    // A candidate at the full distance of 1.0 shares nothing with the text, so it does not count
    // as a match.
    EXPECT_EQ(FindClosestMatch(unrelated, "abc", &distance), "");
    EXPECT_DOUBLE_EQ(distance, 1.0);

    wxArrayString cased;
    cased.Add("Main");
    // The distance pointer may be null, and the candidate comes back in its own case.
    EXPECT_EQ(FindClosestMatch(cased, "main", nullptr), "Main");

    wxArrayString empty;
    empty.Add("");
    EXPECT_EQ(FindClosestMatch(empty, "", &distance), "");
}

TEST(Nickname, Validity)
{
    // The literal before "e" is split because a hex escape would otherwise take the letter as
    // another digit.
    const struct {
        const char* nick;  // UTF-8
        bool valid;
    } cases[] = {
        {"[clan]Player", true}, {"[]", false},         {"", false},          {"a-b", false},
        {"a.b", false},         {"\xC3\x96la", true},  {"\xC3\xB6la", false}, {"a_b", true},
        {"a b", false},         {"a\tb", false},       {"stra\xC3\x9F" "e", false}, {"x\xC2\xA7", false},
        {"pl]ay[er", true},     {"a+b", false},        {"a%b", false},       {"a:b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidNickname(wxString::FromUTF8(c.nick)), c.valid) << c.nick;
}

} // namespace
