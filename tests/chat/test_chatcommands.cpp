// The rules of what a chat panel sends, apart from the panel.
#include <gtest/gtest.h>

#include "chat/chatcommands.h"
#include "net/protocolsecrets.h"

#include <climits>

namespace {

// A vector of wxString can't take a list of C strings as it is; the range constructor converts
// them one by one. An empty list gives an empty vector.
std::vector<wxString> Lines(std::initializer_list<const char*> lines)
{
    return std::vector<wxString>(lines.begin(), lines.end());
}

} // namespace

TEST(ChatCommands, TextIsCutAtEveryKindOfLineBreak)
{
    // Breaks only separate: a run of them, or one at either end, yields no empty line, so "\n\n"
    // gives nothing at all. Blanks are kept, since a line with a blank before its slash is not a
    // command.
    const struct
    {
        const char* text;
        std::vector<wxString> lines;
    } cases[] = {
        {"hello", Lines({"hello"})},
        {"", Lines({})},
        {"\n\n", Lines({})},
        {"one\n\n\ntwo", Lines({"one", "two"})},
        {"one\r\ntwo\rthree\n", Lines({"one", "two", "three"})},
        {"\r\n\r\nlast\r", Lines({"last"})},
        {" /me waves", Lines({" /me waves"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.lines, SplitSayLines(c.text));
    }
}

TEST(ChatCommands, LogTextHidesWhatMayBeSecret)
{
    // A line that starts with a slash is logged as its first word only, in a channel and in the
    // server panel alike. A raw server line keeps its words, with just the secret ones masked: for
    // LOGIN the nick stays and the word after it is hidden.
    const struct
    {
        // The kind matters because only the server panel sends raw lines. The word "login" in a
        // channel is ordinary talk and is logged whole.
        PanelKind kind;
        const char* line;
        wxString logged;
    } cases[] = {
        {PanelKindChannel, "/changepassword old new", "/changepassword"},
        {PanelKindServer, "/join secret key", "/join"},
        {PanelKindChannel, "/part", "/part"},
        {PanelKindChannel, "login is what I typed", "login is what I typed"},
        {PanelKindServer, "LOGIN alice hash 0 *", "LOGIN alice " + kLogMask + " 0 *"},
        {PanelKindServer, "changepassword aaa bbb", "changepassword " + kLogMask + " " + kLogMask},
        {PanelKindServer, "SAY main hello", "SAY main hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.logged, SayLogText(c.kind, c.line));
    }
}

TEST(ChatCommands, EachKindRoutesItsLines)
{
    const struct
    {
        PanelKind kind;
        // This is looked at before the text: an unbound panel gives the same route for talk and
        // for commands. For the server panel that route is the silent one, for the other kinds the
        // one with an error.
        bool bound;
        const char* line;
        SayRoute route;
    } cases[] = {
        {PanelKindChannel, true, "hi", SayRoute::RoomSay},
        {PanelKindChannel, true, "/me waves", SayRoute::RoomCommand},
        {PanelKindChannel, true, " /me waves", SayRoute::RoomSay},
        {PanelKindChannel, false, "hi", SayRoute::UnboundError},
        {PanelKindChannel, false, "/me waves", SayRoute::UnboundError},
        {PanelKindBattle, true, "gl hf", SayRoute::RoomSay},
        {PanelKindBattle, true, "/ban bob", SayRoute::RoomCommand},
        {PanelKindBattle, false, "gl hf", SayRoute::UnboundError},
        {PanelKindPrivate, true, "psst", SayRoute::RoomSay},
        {PanelKindPrivate, true, "/ring bob", SayRoute::RoomCommand},
        {PanelKindPrivate, false, "psst", SayRoute::UnboundError},
        {PanelKindServer, true, "PING", SayRoute::RawLine},
        {PanelKindServer, true, "/ring bob", SayRoute::ServerCommand},
        {PanelKindServer, false, "PING", SayRoute::UnboundSilent},
        {PanelKindServer, false, "/ring bob", SayRoute::UnboundSilent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%d %d %s", int(c.kind), int(c.bound), c.line));
        EXPECT_EQ(c.route, RouteSayLine(c.kind, c.bound, c.line));
    }
    // Only lines that were said or sent raw let the sending go on; commands and unbound panels end
    // it.
    EXPECT_TRUE(SayContinues(SayRoute::RoomSay));
    EXPECT_TRUE(SayContinues(SayRoute::RawLine));
    EXPECT_FALSE(SayContinues(SayRoute::RoomCommand));
    EXPECT_FALSE(SayContinues(SayRoute::ServerCommand));
    EXPECT_FALSE(SayContinues(SayRoute::UnboundError));
    EXPECT_FALSE(SayContinues(SayRoute::UnboundSilent));

    EXPECT_EQ(" You are not in channel or channel does not exist.", UnboundPanelError(PanelKindChannel));
    EXPECT_EQ(" You are not in battle or battle does not exist, use /help for a list of available commands.",
              UnboundPanelError(PanelKindBattle));
    EXPECT_EQ(" User is offline.", UnboundPanelError(PanelKindPrivate));
    // The server panel has no text of its own, which fits its silent route. The other messages
    // begin with a blank.
    EXPECT_EQ("", UnboundPanelError(PanelKindServer));
    EXPECT_EQ(" Error: Command (/nope a b) does not exist, use /help for a list of available commands.",
              NoSuchCommandError("/nope a b"));
}

TEST(ChatCommands, RawLeaveLinesNameTheirChannel)
{
    // The command is matched without regard to case and by its beginning, so LEAVEBATTLE counts as
    // well, with no channel. The channel is the text between the first blank and the next one; in
    // "LEAVE  main" nothing lies between the two, so it is empty.
    const struct
    {
        const char* line;
        bool leave;
        const char* channel;
    } cases[] = {
        {"LEAVE main", true, "main"},
        {"leave main", true, "main"},
        {"Leave main extra words", true, "main"},
        {"LEAVEBATTLE", true, ""},
        {"LEAVE", true, ""},
        {"LEAVE  main", true, ""},
        {"SAY main LEAVE x", false, ""},
        {" LEAVE main", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The start value shows whether the call wrote to the variable: a leave line without a
        // channel must set it to empty and not leave it as it was.
        wxString channel = "untouched";
        EXPECT_EQ(c.leave, RawLeaveChannel(c.line, channel));
        // For other lines the content of the variable is not promised, so it is not compared.
        if (c.leave) {
            EXPECT_EQ(c.channel, channel);
        }
    }
}

TEST(ChatCommands, RawEchoesKeepSecretsOut)
{
    // The echo repeats the line as typed, including the case of the command, and replaces only the
    // secret word. For JOIN that is the word after the channel, so a channel named "secret" stays
    // readable.
    EXPECT_EQ(" Sent: \"SAY main hello\"", RawLineEcho("SAY main hello"));
    EXPECT_EQ(" Sent: \"LOGIN alice " + kLogMask + " 0 *\"", RawLineEcho("LOGIN alice hunter2 0 *"));
    EXPECT_EQ(" Sent: \"register bob " + kLogMask + "\"", RawLineEcho("register bob hunter2"));
    EXPECT_EQ(" Sent: \"changeaccountpass carol " + kLogMask + "\"", RawLineEcho("changeaccountpass carol hunter2"));
    EXPECT_EQ(" Sent: \"JOIN secret " + kLogMask + "\"", RawLineEcho("JOIN secret hunter2"));
}

TEST(ChatCommands, MuteAnswersReadTheirBase)
{
    // The prefix picks the base, as in strtol with base 0: "010" is octal and gives 8, "0x10"
    // gives 16. Blanks in front are skipped and reading stops at the first character that doesn't
    // fit, so "30 minutes" gives 30.
    const struct
    {
        const char* answer;
        // An answer without a number gives 0, the same as a typed "0", so the caller can't tell
        // them apart. A number too large for an int gives INT_MAX and doesn't wrap round to a
        // small or negative one.
        int minutes;
    } cases[] = {
        {"15", 15},
        {"010", 8},
        {"0x10", 16},
        {"0X1f", 31},
        {"0", 0},
        {"", 0},
        {"ten", 0},
        {"30 minutes", 30},
        {" 7", 7},
        {"099", 0},  // octal stops at the 9
        {"99999999999999999999", INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(c.minutes, ParseMuteMinutes(c.answer));
    }
}
