/*
 * Tests the conversions that cut parameters off a line and turn numbers, flags and other values to
 * and from text. Parameters can be taken by erasing them from a wxString or by moving a
 * ParamCursor over a text that stays unchanged; several tests run both side by side and demand the
 * same results and the same rest. Other tests pin the erasing form to literal results, which gives
 * those comparisons a fixed base. Number reading is checked at its limits, where some conversions
 * saturate and others keep the low 32 bits.
 */
#include "core/conversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct CutCase
{
    const char* input;
    std::vector<const char*> words;  // what successive TakeWordParam calls return
    const char* rest;
};

// A take removes one word and one space, no more. "JOIN  main" therefore gives an empty word
// between its two spaces, and " lead" starts with one. Taking from an empty text is allowed and
// gives an empty word.
TEST(Conversion, TakeWordParamCutsOneSeparatorAtATime)
{
    const CutCase cases[] = {
        {"JOIN  main", {"JOIN", "", "main"}, ""},
        {"word", {"word"}, ""},
        {"", {""}, ""},
        {" lead", {"", "lead"}, ""},
        {"a b c", {"a", "b"}, "c"},
    };
    for (const CutCase& c : cases) {
        wxString params = c.input;
        for (const char* word : c.words)
            EXPECT_EQ(TakeWordParam(params), word) << "input '" << c.input << "'";
        // The rest shows that the separator went with the word: after two takes "a b c" leaves
        // "c", not " c".
        EXPECT_EQ(params, c.rest) << "input '" << c.input << "'";
    }
}

// The cursor cuts as the in-place forms cut, word by word, and leaves the same rest.
TEST(Conversion, CursorCutsAsTheTextForms)
{
    for (const char* input : {"JOIN  main", "word", "", " lead", "a b c", "trail ", "  ", "a\tb c\t"}) {
        const wxString text = input;
        wxString params = text;
        ParamCursor cursor(text);
        // The same parameters where they stand in a line, and taken into a kept text.
        const wxString line = "WORD " + text;
        // Starts at offset 5, just past "WORD ", and must then behave as if the text began there.
        ParamCursor inline_cursor(line, 5);
        // Filled beforehand with something longer than any word below, so leftover characters
        // would show if a take did not replace it completely.
        wxString kept = "a longer text kept from before";
        // Six takes are more than any input has words, so taking at the end is compared as well.
        for (int take = 0; take < 6; ++take) {
            const wxString word = TakeWordParam(params);
            EXPECT_EQ(word, TakeWordParam(cursor)) << "input '" << input << "', take " << take;
            EXPECT_EQ(params, cursor.Rest()) << "input '" << input << "', take " << take;
            EXPECT_EQ(cursor.Rest().ToStdWstring(), cursor.RestView()) << "input '" << input << "', take " << take;
            EXPECT_EQ(params.empty(), cursor.AtEnd()) << "input '" << input << "', take " << take;
            TakeWordParam(inline_cursor, kept);
            EXPECT_EQ(word, kept) << "input '" << input << "', take " << take;
            EXPECT_EQ(params, inline_cursor.Rest()) << "input '" << input << "', take " << take;
            EXPECT_EQ(params.empty(), inline_cursor.AtEnd()) << "input '" << input << "', take " << take;
        }
    }

    // Every kind of take on one text, both ways.
    const wxString line = "12x  -7 4294967296 \t7 0 1 first sentence\tsecond\t" + wxString('9', 80) + " a,b rest of it";
    // The cursor reads line, and only this copy is erased from, so the two sides can't disturb
    // each other. They stay in step only while each check takes the same kind of parameter from
    // both.
    wxString text = line;
    ParamCursor cursor(line);
    EXPECT_EQ(TakeIntParam(cursor), TakeIntParam(text));       // 12
    EXPECT_EQ(TakeIntParam(cursor), TakeIntParam(text));       // empty word: 0
    EXPECT_EQ(TakeIntParam(cursor), TakeIntParam(text));       // -7
    EXPECT_EQ(TakeIntParam(cursor), TakeIntParam(text));       // saturated
    EXPECT_EQ(TakeIntParam(cursor), TakeIntParam(text));       // a tab before the digit
    EXPECT_EQ(TakeBoolParam(cursor), TakeBoolParam(text));
    EXPECT_EQ(TakeBoolParam(cursor), TakeBoolParam(text));
    EXPECT_EQ(TakeSentenceParam(cursor), TakeSentenceParam(text));
    EXPECT_EQ(TakeSentenceParam(cursor), TakeSentenceParam(text));
    EXPECT_EQ(TakeIntParam(cursor), TakeIntParam(text));       // a word longer than any number
    EXPECT_EQ(TakeParam(cursor, ','), TakeParam(text, ','));
    EXPECT_EQ(cursor.Rest(), text);
    // Anchors the whole run to a literal; the checks above show only that both ways agree.
    EXPECT_EQ("b rest of it", text);
}

// A cursor over one line of a longer text stops at the line's end: every kind of take reads
// what it reads from the line alone, also where a word or number runs on past the end.
TEST(Conversion, CursorWithinALongerTextStopsAtTheLineEnd)
{
    // Numbers of various lengths, up to ten digits, so that reading on into the follower would
    // change the value: "12" followed by "3" must give 12, not 123.
    const char* const lines[] = {"", "12", "-7", "12 34", "word", "a b", "trail ", "  ", "a\tb", "x\t", "99999999",
                                 "123456789", "1234567890"};
    const char* const followers[] = {"", "3", " 4", "\t5", "9 tail\tmore", "\nNEXT 1 2"};
    for (const char* input : lines) {
        for (const char* after : followers) {
            const wxString alone = input;
            const wxString text = "WORD " + alone + after;
            // The line's first character is at 5, so this is the offset just past its last one and
            // the follower starts here.
            const size_t end = 5 + alone.length();
            SCOPED_TRACE(std::string("line '") + input + "' followed by '" + after + "'");
            // Every kind of take gets its own pair of cursors and starts again at the beginning of
            // the line.
            for (int kind = 0; kind < 4; ++kind) {
                ParamCursor expected(alone);
                ParamCursor bounded(text, 5, end);
                wxString kept = "a longer text kept from before";
                // Enough takes to go on after the shorter lines have run out, where a cursor that
                // missed its end would start on the follower.
                for (int take = 0; take < 4; ++take) {
                    switch (kind) {
                    case 0:
                        EXPECT_EQ(TakeWordParam(expected), TakeWordParam(bounded)) << take;
                        break;
                    case 1:
                        EXPECT_EQ(TakeIntParam(expected), TakeIntParam(bounded)) << take;
                        break;
                    case 2:
                        EXPECT_EQ(TakeSentenceParam(expected), TakeSentenceParam(bounded)) << take;
                        break;
                    // The last kind is the form that fills an existing text, measured against the
                    // form that returns the word.
                    default:
                        TakeWordParam(bounded, kept);
                        EXPECT_EQ(TakeWordParam(expected), kept) << take;
                        break;
                    }
                    EXPECT_EQ(expected.Rest(), bounded.Rest()) << take;
                    EXPECT_EQ(expected.RestView(), bounded.RestView()) << take;
                    EXPECT_EQ(expected.AtEnd(), bounded.AtEnd()) << take;
                }
            }
        }
    }
}

// A word list gives, as views of its text, the words that taking words one by one gives
// up to the first empty one.
TEST(Conversion, WordListEndsAtTheFirstEmptyWord)
{
    for (const char* input : {"alice bob carol", "alice", "", " alice", "alice  bob", "alice bob ", "  ", "a\tb c",
                              "alice bob\u00e9 \u00e9ve"}) {
        const wxString text = wxString::FromUTF8(input);
        std::vector<wxString> taken;
        ParamCursor cursor(text);
        // Stops at the first empty word, which may be a double space or the end: "alice  bob"
        // gives only "alice", and " alice" gives nothing. A tab does not separate words.
        for (wxString word = TakeWordParam(cursor); !word.empty(); word = TakeWordParam(cursor))
            taken.push_back(word);
        // A view into text's own characters, so text must stay alive and unchanged while the list
        // is in use.
        const std::wstring_view whole(text.wc_str(), text.length());
        WordList list(whole);
        std::vector<wxString> listed;
        for (std::wstring_view word; list.Next(word);) {
            // Each word must lie within the original characters. A view of some temporary copy
            // could compare equal and still dangle later.
            EXPECT_TRUE(word.data() >= whole.data() && word.data() + word.size() <= whole.data() + whole.size())
                << "input '" << input << "'";
            listed.push_back(wxString(word.data(), word.size()));
        }
        EXPECT_EQ(taken, listed) << "input '" << input << "'";
        std::wstring_view after;
        EXPECT_FALSE(list.Next(after)) << "input '" << input << "'"; // and stays ended
    }
}

// The cursor reads plain digits at once: each word gives what the erasing form gives.
TEST(Conversion, TakeIntParamWithACursorReadsEveryNumberAsTheErasingForm)
{
    // The values lie around the points where reading plain digits stops being enough: nine digits
    // always fit in 32 bits, ten may not. Signs without digits, trailing letters and a digit
    // outside ASCII are covered too.
    const char* const words[] = {"0",          "7",         "-0",         "-",          "--5",        "-12",
                                 "007",        "999999999", "-999999999", "1000000000", "2147483647", "2147483648",
                                 "-2147483649", "12x",      "x12",        "+5",         "1-2",        "\u0663"};
    for (const char* word : words) {
        // The added " 5" makes the second take meaningful: it gives 5 only if the first one
        // consumed the whole word and its space.
        const wxString line = wxString::FromUTF8(word) + " 5";
        wxString text = line;
        ParamCursor cursor(line);
        EXPECT_EQ(TakeIntParam(text), TakeIntParam(cursor)) << "word '" << word << "'";
        EXPECT_EQ(TakeIntParam(text), TakeIntParam(cursor)) << "after '" << word << "'";
    }
}

// Numbers are read as a classic-locale stream reads a 64-bit integer.
TEST(Conversion, ReadLongLongReadsAsAStream)
{
    const char* const texts[] = {"0", "42", "-42", "+17", " \t\n\v\f\r12", "12abc", "abc", "", "-", "+", "- 5",
                                 "0042", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                 "-9223372036854775809", "99999999999999999999999", "1e5", "0x1F", "--1", "3.9"};
    for (const char* text : texts) {
        std::istringstream in(text);
        // Fixes the reference to the classic locale, so digit grouping from a global locale can't
        // change what the stream accepts.
        in.imbue(std::locale::classic());
        long long streamed = 0;
        const bool stream_ok = static_cast<bool>(in >> streamed);
        // Differs from the stream's starting value, so a successful read of "0" that forgot to
        // store its result would be noticed.
        long long read = -1;
        EXPECT_EQ(stream_ok, ReadLongLong(text, read)) << "'" << text << "'";
        // Values are compared only after success. For a number that is too large the stream stores
        // a limit, and nothing is asked of the other side.
        if (stream_ok) {
            EXPECT_EQ(streamed, read) << "'" << text << "'";
        }
    }
    long long value = 0;
    // The literal is split because a hex escape takes in every hex digit that follows, so "\xA0"
    // and "12" can't be written as one.
    EXPECT_FALSE(ReadLongLong(wxString::FromUTF8("\xC2\xA0" "12"), value));  // no-break space is no blank
}

TEST(Conversion, SentenceIntAndBoolParams)
{
    wxString params = "first sentence\tsecond\tthird";
    // Sentences end at a tab, so the space inside one is kept.
    EXPECT_EQ(TakeSentenceParam(params), "first sentence");
    EXPECT_EQ(TakeSentenceParam(params), "second");
    EXPECT_EQ(params, "third");

    params = "12x 5";
    // Only the leading digits count, but the whole word is consumed: "12x 5" gives 12 and leaves
    // "5".
    EXPECT_EQ(TakeIntParam(params), 12);
    EXPECT_EQ(params, "5");
    params = "x";
    EXPECT_EQ(TakeIntParam(params), 0);

    params = "0 1";
    EXPECT_FALSE(TakeBoolParam(params));
    EXPECT_TRUE(TakeBoolParam(params));

    params = "a,b";
    EXPECT_EQ(TakeParam(params, ','), "a");
    EXPECT_EQ(params, "b");
}

// A long may have 64 bits, yet values outside the 32-bit range must stop at its limits, so the
// results don't depend on the platform.
TEST(Conversion, LongReadsSaturateLikeA32BitBuild)
{
    const struct {
        const char* text;
        long value;
    } cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {" 7", 7},
        {"-15", -15},
        {"2147483647", 2147483647L},
        {"2147483648", 2147483647L},
        {"99999999999999999999", 2147483647L},
        {"-2147483648", -2147483647L - 1},
        {"-2147483649", -2147483647L - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringToLong(c.text), c.value) << c.text;

    // 4294967296 is 2 to the 32nd, so keeping the low 32 bits would give 0; saturating gives the
    // maximum.
    wxString params = "4294967296 1";
    EXPECT_EQ(TakeIntParam(params), 2147483647L);
}

// Both functions show the same 32 bits, read as signed or unsigned. 4294967295 has all bits set
// and so becomes -1 when signed, and "-1" turns back into 4294967295. Plus signs and leading zeros
// are dropped, and text without a number gives "0".
TEST(Conversion, HashTexts)
{
    const struct {
        const char* input;
        const char* sign;
        const char* unsign;
    } cases[] = {
        {"2147483648", "-2147483648", "2147483648"},
        {"-2147483648", "-2147483648", "2147483648"},
        {"4294967295", "-1", "4294967295"},
        {"-1", "-1", "4294967295"},
        {"abc", "0", "0"},
        {"0042", "42", "42"},
        {"+17", "17", "17"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HashToSignedText(c.input), c.sign) << c.input;
        EXPECT_EQ(HashToUnsignedText(c.input), c.unsign) << c.input;
    }
}

// Floating values get six significant digits, as a stream prints them by default: 1234567 is
// rounded to "1.23457e+06", and 1000000 already needs an exponent because it has seven digits.
TEST(Conversion, ValueToStringFormats)
{
    EXPECT_EQ(ValueToString<bool>(true), "1");
    EXPECT_EQ(ValueToString(false), "0");
    EXPECT_EQ(ValueToString<double>(0.1), "0.1");
    EXPECT_EQ(ValueToString<double>(0.5), "0.5");
    EXPECT_EQ(ValueToString<double>(123456789.0), "1.23457e+08");
    EXPECT_EQ(ValueToString<double>(1234567.0), "1.23457e+06");
    EXPECT_EQ(ValueToString<double>(1000000.0), "1e+06");
    EXPECT_EQ(ValueToString<float>(2.5f), "2.5");
    EXPECT_EQ(FloatToString(2.5f), "2.5");
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(ValueToString<long>(-7L), "-7");
    EXPECT_EQ(UnsignedToString(4294967295u), "4294967295");
    EXPECT_EQ(ValueToString("gr\xC3\xBC\xC3\x9F"), wxString::FromUTF8("gr\xC3\xBC\xC3\x9F"));
    EXPECT_EQ(ValueToString(std::string("\xFF\xFE")), "");  // not UTF-8
    EXPECT_EQ(ValueToString(L"wide"), "wide");

    // An enum without its own text form is written as its number.
    enum Rank { RankNone = 0, RankThree = 3 };
    EXPECT_EQ(ValueToString(RankThree), "3");
}

TEST(Conversion, IntegerTextsAtTheirLimits)
{
    // INT_MIN has no positive counterpart in an int, so code that negates before writing digits
    // would overflow on it; its neighbour is tested as well.
    for (const int value : {0, 7, -1, 10, -10, 99, 1000000000, INT_MAX, INT_MIN, INT_MIN + 1})
        EXPECT_EQ(IntToString(value), wxString(std::to_wstring(value))) << value;
    for (const unsigned int value : {0u, 9u, 10u, 4294967295u, 2147483648u, 1000000000u})
        EXPECT_EQ(UnsignedToString(value), wxString(std::to_wstring(value))) << value;
}

// Wraps where StringToLong saturates: "4294967295" becomes -1 here but 2147483647 there, so the
// two can't be exchanged for values beyond 32 bits.
TEST(Conversion, StringToValueKeepsLow32Bits)
{
    EXPECT_EQ(StringToValue<int>("4294967295"), -1);
    EXPECT_EQ(StringToValue<unsigned int>("-1"), 4294967295u);
    EXPECT_EQ(StringToValue<int>("  12 and more"), 12);
    EXPECT_EQ(StringToValue<int>("nothing"), 0);
    EXPECT_DOUBLE_EQ(StringToDouble("2.25"), 2.25);
    EXPECT_DOUBLE_EQ(StringToDouble("x"), 0.0);
}

TEST(Conversion, ClampAndCopyToStringArray)
{
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Clamp(2, 0, 3), 2);
    EXPECT_EQ(Clamp<unsigned int>(9u, 1u, 4u), 4u);

    wxArrayString source;
    source.Add("one");
    source.Add("two");
    // Passed by reference and set to an array that the callee allocates. The caller owns it and
    // must release it with delete[].
    wxString* copy = nullptr;
    // An assertion that ends the test, as a smaller count would make the indexing below read past
    // the array.
    ASSERT_EQ(CopyToStringArray(source, copy), 2);
    EXPECT_EQ(copy[0], "one");
    EXPECT_EQ(copy[1], "two");
    delete[] copy;
}

} // namespace
