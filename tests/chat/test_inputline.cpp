// The input line's rules without a window: the send history and its walk with Up and
// Down, the completion of the word before the cursor, and the completion store.
#include "chat/textcompletiondatabase.h"
#include "chat/wxtextctrlhist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

InputHistory Sent(int from, int to)
{
    InputHistory history;
    for (int i = from; i <= to; ++i)
        RecordSentLine(history, wxString::Format("line %d", i));
    return history;
}

TEST(InputHistoryTest, KeepsTheLastThirtyTwoLinesAndWalksToTheOldest)
{
    InputHistory history = Sent(1, 40);
    ASSERT_EQ(32u, history.entries.size());
    EXPECT_EQ(wxString("line 9"), history.entries.front());
    EXPECT_EQ(wxString("line 40"), history.entries.back());
    EXPECT_EQ(32, history.position);
    InputLineEdit edit;
    for (int i = 0; i < 32; ++i)
        edit = WalkHistory(history, true, edit.text);
    EXPECT_EQ(wxString("line 9"), edit.text);
    const InputLineEdit beyond = WalkHistory(history, true, edit.text);
    EXPECT_FALSE(beyond.changed);
    EXPECT_EQ(wxString("line 9"), beyond.text);
    EXPECT_EQ(0, history.position);
}

TEST(InputHistoryTest, EmptyLinesAndRepeatsAreStored)
{
    InputHistory history;
    for (const char* line : {"hi", "hi", ""})
        RecordSentLine(history, line);
    EXPECT_EQ((std::vector<wxString>{"hi", "hi", ""}), history.entries);
    EXPECT_EQ(3, history.position);
}

// A key sequence from the bottom of a history of "one", "two", with "hel" typed.
struct WalkCase {
    const char* keys; // 'u' Up, 'd' Down
    const char* text;
    long cursor;
    bool changed;
};

TEST(InputHistoryTest, WalksUpAndDownAndGivesTheTypedTextBack)
{
    const WalkCase cases[] = {
        {"u", "two", 3, true},      // Up: the cursor at the end
        {"uu", "one", 3, true},
        {"uud", "two", 0, true},    // Down to a newer entry: at the start
        {"ud", "hel", 3, true},     // back to what was typed, at the end
        {"uudd", "hel", 3, true},
        {"d", "hel", 3, true},      // Down at the bottom keeps the text
        {"uuu", "one", 3, false},   // nothing older
    };
    for (const WalkCase& c : cases) {
        InputHistory history;
        RecordSentLine(history, "one");
        RecordSentLine(history, "two");
        InputLineEdit edit{"hel", 1, false, false};
        for (const char* key = c.keys; *key != '\0'; ++key)
            edit = WalkHistory(history, *key == 'u', edit.text);
        EXPECT_EQ(wxString(c.text), edit.text) << c.keys;
        EXPECT_EQ(c.cursor, edit.cursor) << c.keys;
        EXPECT_EQ(c.changed, edit.changed) << c.keys;
    }
}

TEST(InputHistoryTest, WithNoHistoryUpDoesNothingAndDownMovesTheCursorToTheEnd)
{
    InputHistory history;
    const InputLineEdit up = WalkHistory(history, true, "abc");
    EXPECT_FALSE(up.changed);
    const InputLineEdit down = WalkHistory(history, false, "abc");
    EXPECT_EQ(wxString("abc"), down.text);
    EXPECT_EQ(3, down.cursor);
    EXPECT_EQ(0, history.position);
}

class CompletionTest : public ::testing::Test
{
protected:
    CompletionTest()
    {
        for (const char* nick : {"amy", "Alice", "Eric", "[XYZ]Pilot", "WBarker"})
            database.Insert_Mapping(nick, nick);
        database.Insert_Mapping("wb", "Welcome back");
        database.Insert_Mapping("glhf", "Good luck, have Fun!");
    }
    TextCompletionDatabase database;
};

struct CompletionCase {
    const char* text;
    long cursor; // -1: at the end
    int method;
    const char* result;
    long result_cursor;
    bool ring;
};

TEST_F(CompletionTest, CompletesTheWordBeforeTheCursor)
{
    const CompletionCase cases[] = {
        {"AM", -1, MatchExact, "amy", 3, false},          // any letter case, as stored
        {"my", -1, MatchExact, "amy", 3, false},          // inside the nick
        {"hi li", -1, MatchExact, "hi Alice", 8, false},
        {"[XY", -1, MatchExact, "[XYZ]Pilot", 10, false}, // brackets are literal
        {"glhf", -1, MatchExact, "Good luck, have Fun!", 20, false},
        {"i", -1, MatchExact, "i", 1, true},              // Alice and Eric: two candidates
        {"wb", -1, MatchExact, "wb", 2, true},
        {"zz", -1, MatchExact, "zz", 2, true},            // none
        {"wb", -1, MatchNearest, "WBarker", 7, false},    // the closest completion
        {"zz", -1, MatchNearest, "zz", 2, true},
        {"hi ", -1, MatchExact, "hi ", 3, true},          // after a blank
        {"hi", 0, MatchExact, "hi", 0, true},             // at the start
        {"ali and more", 3, MatchExact, "Alice and more", 5, false},
        {"alxxx", 2, MatchExact, "Alicexxx", 5, false},   // the part before the cursor only
        {"x eri, y", 5, MatchNearest, "x Eric, y", 6, false},
    };
    for (const CompletionCase& c : cases) {
        const wxString text(c.text);
        const long cursor = c.cursor < 0 ? static_cast<long>(text.length()) : c.cursor;
        const InputLineEdit edit = CompleteWord(text, cursor, database, c.method);
        EXPECT_EQ(wxString(c.result), edit.text) << c.text << " method " << c.method;
        EXPECT_EQ(c.result_cursor, edit.cursor) << c.text;
        EXPECT_EQ(c.ring, edit.ring) << c.text;
    }
}

TEST_F(CompletionTest, NearestRingsWhenTheClosestIsShorterThanTheWord)
{
    TextCompletionDatabase short_ones;
    short_ones.Insert_Mapping("abcdefx", "ab");
    short_ones.Insert_Mapping("abcdefy", "abc");
    const InputLineEdit edit = CompleteWord("abcdef", 6, short_ones, MatchNearest);
    EXPECT_EQ(wxString("abcdef"), edit.text);
    EXPECT_TRUE(edit.ring);
}

TEST(TextCompletionDatabaseTest, TheFirstCompletionStaysAndDeletingRemovesIt)
{
    TextCompletionDatabase database;
    database.Insert_Mapping("wb", "Welcome back");
    database.Insert_Mapping("wb", "wb"); // a user named like the abbreviation
    EXPECT_EQ(wxString("Welcome back"), database.MappingOf("wb"));
    database.Delete_Mapping("wb");
    EXPECT_FALSE(database.HasMapping("wb"));
    EXPECT_EQ(0u, database.Size());
}

TEST(TextCompletionDatabaseTest, GetMappingReturnsEveryEntryContainingTheText)
{
    TextCompletionDatabase database;
    for (const char* nick : {"Bob", "bobby", "Alice", "ROB"})
        database.Insert_Mapping(nick, nick);
    const TextCompletionDatabase::HashMap_String_String found = database.GetMapping("oB");
    EXPECT_EQ(3u, found.size());
    EXPECT_EQ(0u, found.count("Alice"));
    EXPECT_EQ(wxString("ROB"), found.at("ROB"));
    EXPECT_EQ(4u, database.Size());
}

} // namespace
