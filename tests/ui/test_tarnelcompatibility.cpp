// The engine-compatibility rule over version lists of our own.
#include "ui/tarnelcompatibility.h"

#include "support/wxprint.h"

#include <gtest/gtest.h>

namespace {

// Feeds made-up profile lists to the compatibility rule and checks its whole verdict: the
// compatible flag, the profile to switch to, the message and the warning. Each test goes through
// Judge, which hands the list over as a callback and counts how often it is called, so a test can
// also see whether the list was needed. Two of these profiles share a version, which makes the
// order of matching visible.
const TarnelVersionList kInstalled = {{"a-stable", "0.82.6"}, {"b-test", "0.90.1"}, {"c-copy", "0.90.1"}};

struct Judged
{
    TarnelCompatibility verdict;
    int listed = 0; // how often the version list was read
};

Judged Judge(bool disabled, const wxString& required, const TarnelVersionList& versions, const wxString& current)
{
    Judged judged;
    // The callback captures locals by reference, which holds because the count is read only after
    // this call has returned.
    judged.verdict = JudgeTarnelCompatibility(
        disabled, required,
        [&] {
            ++judged.listed;
            return versions;
        },
        current);
    return judged;
}

TEST(TarnelCompatibility, AnswersWithoutTheVersionList)
{
    struct Case
    {
        bool disabled;
        const char* required;
        bool compatible;
    };
    // Being disabled accepts even a version that no profile has, and "*" accepts everything. An
    // empty requirement is refused, but without any text.
    for (const Case& c : {Case{true, "9.9", true}, Case{true, "", true}, Case{false, "*", true}, Case{false, "", false}}) {
        const Judged judged = Judge(c.disabled, c.required, kInstalled, "a-stable");
        EXPECT_EQ(judged.verdict.compatible, c.compatible) << c.required;
        EXPECT_EQ(judged.listed, 0) << c.required;
        EXPECT_TRUE(judged.verdict.switch_to.empty());
        EXPECT_TRUE(judged.verdict.message.empty()) << "an empty requirement shows nothing";
        EXPECT_TRUE(judged.verdict.warning.empty());
    }
}

TEST(TarnelCompatibility, MatchesByExactVersionInProfileOrder)
{
    struct Case
    {
        const char* required;
        const char* current;
        const char* switch_to;
    };
    // An empty switch_to means that the current profile stays. Being current gives no preference:
    // c-copy already reports 0.90.1, yet the verdict names b-test, the first match in the list.
    const Case cases[] = {
        {"0.82.6", "a-stable", ""},      // already current
        {"0.82.6", "b-test", "a-stable"},
        {"0.90.1", "a-stable", "b-test"}, // two profiles report it: the first by name wins
        {"0.90.1", "c-copy", "b-test"},
        {"0.90.1", "b-test", ""},
        {"0.90.1", "", "b-test"},
    };
    for (const Case& c : cases) {
        const Judged judged = Judge(false, c.required, kInstalled, c.current);
        EXPECT_TRUE(judged.verdict.compatible) << c.required << " from " << c.current;
        EXPECT_EQ(judged.verdict.switch_to, c.switch_to) << c.required << " from " << c.current;
        EXPECT_EQ(judged.listed, 1);
        EXPECT_TRUE(judged.verdict.message.empty());
        EXPECT_TRUE(judged.verdict.warning.empty());
    }
}

TEST(TarnelCompatibility, NoMatchNamesTheRequiredAndTheInstalledVersions)
{
    // Case and blanks count.
    for (const char* required : {"0.90", "0.90.1 ", "0.82.6b", "*0.82.6"}) {
        // A star counts as a wildcard only when it is the whole requirement, so "*0.82.6" matches
        // nothing.
        const Judged judged = Judge(false, required, kInstalled, "a-stable");
        EXPECT_FALSE(judged.verdict.compatible) << required;
        EXPECT_TRUE(judged.verdict.switch_to.empty());
        // The installed versions are listed one per profile, in list order and with repeats, hence
        // 0.90.1 twice.
        EXPECT_EQ(judged.verdict.message,
                  wxString("No compatible installed tarnel version has been found, this server requires version: ") +
                      required + "\nYour current installed versions are: 0.82.6 0.90.1 0.90.1\n" +
                      "Online play is currently disabled.");
        EXPECT_EQ(judged.verdict.warning, "no tarnel version supported by the server found");
    }
    const Judged cased = Judge(false, "Beta-1", {{"x", "beta-1"}}, "x");
    EXPECT_FALSE(cased.verdict.compatible);
}

TEST(TarnelCompatibility, NoVersionsAtAll)
{
    // An empty list has its own message and warning, which do not name the required version.
    const Judged judged = Judge(false, "0.82.6", {}, "a-stable");
    EXPECT_FALSE(judged.verdict.compatible);
    EXPECT_EQ(judged.verdict.message,
              "Couldn't get your tarnel versions from any corvane library.\n\nOnline play is currently disabled.");
    EXPECT_EQ(judged.verdict.warning, "can't get tarnel version from any corvane");
}

} // namespace
