/*
 * Checks how TDF text becomes a tree of PDataList nodes and how faults in the text are reported.
 * Most tests send a string through Parse, which hands back the root, the error count and the
 * logged lines, and build the expected lines with Error. The first test feeds the writer's own
 * output to the reader, so both must agree on the format. Two tests drive the Tokenizer directly,
 * for positions in a named stream and for peeking.
 */
#include "engine/tdfcontainer.h"
#include "engine/tdftokenizer.h"

#include "engine/tdftreetext.h"
#include "support/logcapture.h"
#include "support/wxprint.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Parsed
{
    PDataList root;
    // Starts at -1 so that a count ParseTDF failed to write cannot pass for "no errors".
    int errors = -1;
    std::vector<wxString> messages; // the logged lines, in order
};

Parsed Parse(const std::string& text)
{
    // Must exist before ParseTDF runs to catch its lines, which are copied out because the capture
    // ends with this function.
    LogCapture log;
    std::istringstream in(text);
    Parsed parsed;
    parsed.root = ParseTDF(in, &parsed.errors);
    for (const LogLine& line : log.Lines())
        parsed.messages.push_back(line.text);
    return parsed;
}

wxString Error(const char* position, const wxString& token, const char* message)
{
    return wxString::Format("TDF parsing error at (%s), on token \"%s\" : %s", position, token, message);
}

// Each character of the text as one byte, as the writer's output goes to a file of Latin-1.
std::string Bytes(const wxString& text)
{
    // The cast keeps only the low eight bits, so codes above 0xFF would not survive; the text
    // passed here is ASCII.
    std::string bytes;
    for (wxUniChar c : text)
        bytes += static_cast<char>(c.GetValue());
    return bytes;
}

TEST(TdfReader, WriterOutputReadsBackIntoTheSameTree)
{
    wxString text;
    {
        // The block ends the writer before the text is parsed: GAME is still open here, and its
        // closing brace is written by the destruction.
        TDFWriter writer(text);
        writer.EnterSection("GAME");
        writer.Append("HostIP", "localhost");
        writer.Append("IsHost", true);
        writer.AppendLineBreak();
        writer.EnterSection("mapoptions");
        writer.LeaveSection();
        writer.EnterSection("PLAYER0");
        writer.Append("Name", "Alice");
        writer.Append("Team", 0);
        writer.LeaveSection();
        writer.EnterSection("TEAM0");
        writer.Append("RGBColor", "1 0.501961 0");
        writer.Append("Handicap", -5);
        writer.LeaveSection();
        writer.Append("Empty", "");
    }
    const Parsed parsed = Parse(Bytes(text));
    EXPECT_EQ(0, parsed.errors);
    wxString without_blank_lines = text; // a line break is white space, not part of the tree
    without_blank_lines.Replace("\n\n", "\n");
    EXPECT_EQ(without_blank_lines, Saved(parsed.root));

    // Lookup ignores case, while Names gives the spelling that was read.
    const PDataList game(parsed.root->Find("game"));
    ASSERT_TRUE(game.ok());
    EXPECT_EQ((std::vector<wxString>{"HostIP", "IsHost", "mapoptions", "PLAYER0", "TEAM0", "Empty"}), Names(game));
    // Colour parts are fractions of 255: 0.501961 * 255 is just over 128.
    EXPECT_EQ(wxColour(255, 128, 0), PDataList(game->Find("team0"))->GetColour("rgbcolor"));
    EXPECT_EQ(-5, PDataList(game->Find("TEAM0"))->GetInt("Handicap", 0));
}

TEST(TdfReader, EmptyOrBlankInputGivesAnEmptyRoot)
{
    for (const char* text : {"", " \t\r\n", "// only a comment", "/* block */ // line\n\n"}) {
        const Parsed parsed = Parse(text);
        EXPECT_EQ(0, parsed.errors) << text;
        ASSERT_TRUE(parsed.root.ok());
        EXPECT_TRUE(parsed.root->First() == parsed.root->End()) << text;
    }
}

// A name runs up to "=" and a value up to ";", blanks and line breaks included. Only white space
// before a name is skipped, so the line break after the first ";" is not part of "b".
TEST(TdfReader, BlanksAroundTheEqualsSignStay)
{
    const Parsed parsed = Parse("a = 1 ;\nb=\n  two\n;");
    EXPECT_EQ(0, parsed.errors);
    EXPECT_EQ((std::vector<wxString>{"a ", "b"}), Names(parsed.root));
    EXPECT_EQ(" 1 ", parsed.root->GetString("a "));
    EXPECT_EQ("\n  two\n", parsed.root->GetString("b"));
    EXPECT_FALSE(parsed.root->Find("a").ok());
}

// Each case lists every line logged, in order, and the children left in the root. An entry cut off
// by the end of the input is still kept, even a bare name without "=".
TEST(TdfReader, ErrorsAreLoggedWithTheirPositionAndCounted)
{
    struct Case
    {
        const char* text;
        std::vector<wxString> messages;
        std::vector<wxString> names; // the root's children afterwards
    };
    // In the first case "a" is used up where "{" was due, which leaves "=1" and ";" without a
    // name. The value's error is at column 2, the place of its "=", and the one for ";" at column
    // 4. S itself does not enter the tree.
    const Case cases[] = {
        // A section name followed by an entry: the entry's name is taken instead of "{".
        {"[S]\na=1;\n",
         {Error("line 1 , column 1", "S", "'{' expected"),
          Error("line 2 , column 2", "1", "[sectionname] or entryname= expected."),
          Error("line 2 , column 4", ";", "[sectionname] or entryname= expected.")},
         {}},
        {"a=1", {Error("EOF", "", "; expected")}, {"a"}},
        {"a=1}b=2", {Error("EOF", "", "; expected")}, {"a"}}, // a value runs to the next ";"
        {"a=1;name", {Error("EOF", "", "; expected")}, {"a", "name"}},
        {"{x=1;", {Error("line 1 , column 1", "{", "[sectionname] or entryname= expected.")}, {"x"}},
        {"[abc", {Error("line 1 , column 1", "abc", "Quotes not closed before end of file"),
                  Error("line 1 , column 1", "abc", "'{' expected")}, {}},
        {"[ab\\", {Error("line 1 , column 1", "ab", "Quotes not closed before end of file"),
                   Error("line 1 , column 1", "ab", "'{' expected")}, {}},
        {"[S]{a=1;", {}, {"S"}},      // a missing final "}" is no error
        {"a=1;}b=2;", {}, {"a"}},      // a stray "}" ends the document
        {"A=1;a=2;[a]{}", {}, {"A"}},  // the first of a name wins, silently
    };
    for (const Case& test : cases) {
        const Parsed parsed = Parse(test.text);
        EXPECT_EQ(test.messages, parsed.messages) << test.text;
        // One logged line for each counted error.
        EXPECT_EQ(static_cast<int>(test.messages.size()), parsed.errors) << test.text;
        EXPECT_EQ(test.names, Names(parsed.root)) << test.text;
    }
    // What was read before the fault stays available: an unfinished value, the first of two equal
    // names, the entries of an unclosed section.
    EXPECT_EQ("1", Parse("a=1").root->GetString("a"));
    EXPECT_EQ("1", Parse("A=1;a=2;").root->GetString("a"));
    EXPECT_EQ("1", PDataList(Parse("[S]{a=1;").root->Find("s"))->GetString("a"));
}

TEST(TdfReader, Comments)
{
    // The "}" inside the line comment must be skipped with it; read as a token it would end the
    // document before b. A block comment left open at the end is no error either.
    const Parsed parsed = Parse("/* a\n block */a=1;// to the end of the line } [x]\n"
                                "b=x//y;/*/c=3;\n"
                                "d=4;/* never closed");
    EXPECT_EQ(0, parsed.errors);
    EXPECT_EQ((std::vector<wxString>{"a", "b", "c", "d"}), Names(parsed.root));
    EXPECT_EQ("x//y", parsed.root->GetString("b")); // a comment mark inside a value is text
    EXPECT_EQ("3", parsed.root->GetString("c"));    // "/*/" is a whole comment
    EXPECT_EQ("4", parsed.root->GetString("d"));

    // A single slash starts a name.
    EXPECT_EQ("1", Parse("/path=1;").root->GetString("/path"));
}

TEST(TdfReader, SectionNamesResolveEscapes)
{
    // An array and its size, because the text holds zero bytes and a string made from a plain
    // pointer would stop at the first one.
    static const char text[] = "[a\\]b\\\\c]{x=1;}[new\nline]{}[nul\0byte]{}[esc\\\0]{}";
    const Parsed parsed = Parse(std::string(text, sizeof(text) - 1));
    EXPECT_EQ(0, parsed.errors);
    // A backslash keeps the next character as it is, even a zero byte; a zero byte without one
    // becomes a blank.
    EXPECT_EQ((std::vector<wxString>{"a]b\\c", "new\nline", "nul byte", wxString("esc\0", 4)}), Names(parsed.root));
    EXPECT_EQ("1", PDataList(parsed.root->Find("A]B\\C"))->GetString("x"));
}

TEST(TdfReader, PositionsCountLineBreakPairsOnce)
{
    struct Case
    {
        const char* line_end;
        const char* position;
    };
    const Case cases[] = {
        {"\n", "line 3 , column 1"},
        {"\r\n", "line 3 , column 1"},
        {"\n\r", "line 3 , column 1"},
        {"\r", "line 3 , column 1"},
        {"\n\n", "line 5 , column 1"},
        {"\r\r", "line 5 , column 1"},
    };
    for (const Case& test : cases) {
        const std::string end = test.line_end;
        const Parsed parsed = Parse("a=1;" + end + "b=2;" + end + "{  ;");
        ASSERT_EQ(2u, parsed.messages.size()) << test.position;
        EXPECT_EQ(Error(test.position, "{", "[sectionname] or entryname= expected."), parsed.messages[0]);
        const wxString third = wxString(test.position).BeforeLast(' ') + " 4";
        EXPECT_EQ(Error(third, ";", "[sectionname] or entryname= expected."), parsed.messages[1]);
    }

    // A named stream shows its name; a "//" comment ends its line.
    std::istringstream in("// comment\r\n\t x");
    Tokenizer tokenizer;
    tokenizer.EnterStream(in, "script.txt");
    const Token token = tokenizer.GetToken();
    EXPECT_EQ(Token::type_entry_name, token.type);
    EXPECT_EQ("x", token.text);
    // The tab counts as one column, so x is in the third; the "\r\n" that ends the comment counts
    // as one line.
    EXPECT_EQ("script.txt , line 2 , column 3", token.GetPosition());
}

// The reverse of Bytes: byte 0xE9 becomes the character U+00E9, and a two-byte UTF-8 sequence
// becomes two characters.
TEST(TdfReader, BytesBecomeCharactersOfTheirCode)
{
    const Parsed parsed = Parse("a=caf\xe9;b=\xc3\xa9;");
    EXPECT_EQ(wxString(L"caf\u00e9"), parsed.root->GetString("a"));
    EXPECT_EQ(wxString(L"\u00c3\u00a9"), parsed.root->GetString("b")); // no UTF-8 decoding
}

TEST(TdfReader, TokensCanBePeekedAhead)
{
    std::istringstream in("[S]{a=1;}b");
    Tokenizer tokenizer;
    tokenizer.EnterStream(in);
    // A negative offset gives an end token and uses up nothing, as the following peeks show.
    EXPECT_TRUE(tokenizer.PeekToken(-1).IsEOF());
    // Offsets count from the next unread token: S, "{", a, 1. Peeking at the fourth keeps the
    // first three for GetToken.
    EXPECT_EQ("1", tokenizer.PeekToken(3).text);
    EXPECT_EQ(Token::type_entry_value, tokenizer.PeekToken(3).type);
    EXPECT_EQ("S", tokenizer.GetToken().text);
    EXPECT_EQ(Token::type_enter_section, tokenizer.GetToken().type);
    // Passes a, 1 and ";", so that "}" comes next.
    tokenizer.Step(3); // two of them peeked at, one read now
    EXPECT_EQ(Token::type_leave_section, tokenizer.PeekToken(0).type);
    EXPECT_EQ(Token::type_leave_section, tokenizer.GetToken().type);
    EXPECT_EQ("b", tokenizer.GetToken().text);
    EXPECT_FALSE(tokenizer.Good());
    EXPECT_TRUE(tokenizer.GetToken().IsEOF());
    EXPECT_TRUE(tokenizer.PeekToken(2).IsEOF());
    EXPECT_EQ("EOF", tokenizer.GetToken().GetPosition());
    // A token that was never read has an empty position, unlike one at the end of the input.
    EXPECT_EQ("", Token().GetPosition());
    EXPECT_EQ(0, tokenizer.NumErrors());
}

TEST(TdfReader, NestingIsCappedWithoutExhaustingTheStack)
{
    // Puts one entry in the innermost section and one after all of them, to show that reading
    // continues at the right level.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "[s]{";
        text += "deepest=1;";
        for (int i = 0; i < depth; ++i)
            text += "}";
        return text + "after=2;";
    };
    const auto depthOf = [](PDataList list) {
        int depth = 0;
        for (PDataList next(list->Find("s")); next.ok(); next = PDataList(next->Find("s")))
            ++depth;
        return depth;
    };

    const Parsed allowed = Parse(nested(Tokenizer::max_section_depth));
    EXPECT_EQ(0, allowed.errors);
    EXPECT_EQ(Tokenizer::max_section_depth, depthOf(allowed.root));
    wxString path = "s";
    for (int i = 1; i < Tokenizer::max_section_depth; ++i)
        path += "/s";
    EXPECT_EQ("1", PDataList(allowed.root->FindByPath(path))->GetString("deepest"));

    // One error for all 50 levels too many, since the first section past the limit is skipped with
    // its whole body. It starts at column 401: 100 times the four characters of "[s]{", plus one.
    const Parsed deep = Parse(nested(Tokenizer::max_section_depth + 50));
    ASSERT_EQ(1, deep.errors);
    EXPECT_EQ(Error("line 1 , column 401", "s", "sections nested deeper than 100 levels"), deep.messages[0]);
    EXPECT_EQ(Tokenizer::max_section_depth, depthOf(deep.root));
    EXPECT_EQ("2", deep.root->GetString("after")); // reading goes on after the skipped body

    // Holds only if the skipping does not use stack for each level.
    const Parsed hostile = Parse(nested(20000)); // far past what the stack would hold
    EXPECT_EQ(1, hostile.errors);
    EXPECT_EQ(Tokenizer::max_section_depth, depthOf(hostile.root));
    EXPECT_EQ("2", hostile.root->GetString("after"));
}

} // namespace
