// The rules of a chat line: highlight words, lines relayed by the IRC bridges, the
// attention a line asks for and how it raises the tab icon.
#include "chat/chathighlight.h"
#include "chat/chatline.h"
#include "chat/ircbridge.h"
#include "support/wxprint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The cases lean on the order of the account table: entry 0 must turn "<bob>" into the sender
// "bob@IRC", entry 1 into plain "bob". Reordering the table changes the senders expected below.
// One later case also expects entry 0 to be named exactly "IrcBridge".
const wxString kMarking = IrcBridgeAccounts()[0].name;  // appends "@IRC"
const wxString kPlain = IrcBridgeAccounts()[1].name;

// Copies the words into a std::vector, so that EXPECT_EQ can compare a whole list, empty words
// included, with a braced one.
std::vector<wxString> Words(const wxString& setting)
{
    const wxArrayString words = HighlightWords(setting);
    return std::vector<wxString>(words.begin(), words.end());
}

} // namespace

// A semicolon ends a word instead of separating two: "foo;" holds one word, "foo;;" holds "foo"
// and an empty one, and ";" alone holds one empty word. An empty setting holds none.
TEST(ChatHighlightTest, TheSettingSplitsAtSemicolonsWithoutATrailingWord)
{
    EXPECT_EQ(Words(""), std::vector<wxString>{});
    EXPECT_EQ(Words("foo"), std::vector<wxString>{"foo"});
    EXPECT_EQ(Words("foo;bar"), (std::vector<wxString>{"foo", "bar"}));
    EXPECT_EQ(Words("foo;"), std::vector<wxString>{"foo"});
    EXPECT_EQ(Words("foo;;bar"), (std::vector<wxString>{"foo", "", "bar"}));
    EXPECT_EQ(Words("foo;;"), (std::vector<wxString>{"foo", ""}));
    EXPECT_EQ(Words(";"), std::vector<wxString>{""});
}

// The search knows no word borders: "foo" is found inside "a food". Letter case counts in both
// directions, so neither "bar" in "BAR" nor "Ab" in "ab" is a match.
TEST(ChatHighlightTest, AWordMatchesAsASubstringCaseAndAll)
{
    struct Case {
        const char* setting;
        const char* message;
        bool highlighted;
    };
    const Case cases[] = {
        {"foo;bar", "xxbarxx", true},
        {"foo;bar", "foo", true},
        {"foo;bar", "BAR", false},
        {"foo;bar", "fo ba", false},
        {"foo;", "a food", true},
        {"foo;", "anything else", false},  // the trailing ";" adds no empty word
        {"foo;;bar", "anything else", true},  // the empty word is in every message
        {";", "anything else", true},
        {"", "anything else", false},
        {"Ab", "ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " / " + c.message);
        // The message comes first and the setting second. Both are strings, so swapped arguments
        // would still compile.
        EXPECT_EQ(ContainsHighlightWord(c.message, c.setting), c.highlighted);
    }
}

// The sender runs from a leading "<" to the first ">", so "<a>b>c" gives the sender "a" and the
// text "b>c". What follows the ">" is kept as it stands, including the blank in " hi".
TEST(IrcBridgeTest, RelayedLinesShowTheirRealSender)
{
    struct Case {
        wxString who;
        const char* message;
        const char* me;
        bool relayed;
        const char* sender;
        const char* text;
        // Needs an "@" in the shown sender: "me@elsewhere" is cut to "me", which equals "ME" when
        // case is ignored. A plain "me" has no "@" and does not count as an echo, although the
        // nick is the same.
        bool own_echo;
    };
    // The account name, unlike the nick, must match in its exact case, so kMarking.Lower() is
    // treated as an ordinary user.
    const Case cases[] = {
        {kMarking, "<bob> hi", "me", true, "bob@IRC", " hi", false},
        {kPlain, "<bob> hi", "me", true, "bob", " hi", false},
        {kMarking, "<a>b>c", "me", true, "a@IRC", "b>c", false},
        {kMarking, "<>x", "me", true, "@IRC", "x", false},
        // The own nick, in any case, before the last "@" of the shown sender.
        {kMarking, "<Me> hi", "mE", true, "Me@IRC", " hi", true},
        {kPlain, "<me@elsewhere> hi", "ME", true, "me@elsewhere", " hi", true},
        {kPlain, "<me> hi", "me", true, "me", " hi", false},
        // Not in the relayed form, or not a bridge: shown as said.
        {kMarking, "bob> hi", "me", false, "", "", false},
        {kMarking, "<bob hi", "me", false, "", "", false},
        {kMarking, " <bob> hi", "me", false, "", "", false},
        {kMarking.Lower(), "<bob> hi", "me", false, "", "", false},
        {"bob", "<carol> hi", "me", false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who + ": " + c.message);
        const auto line = UnwrapBridgedLine(c.who, c.message, c.me);
        // A mismatch ends the whole test here, and the remaining cases do not run. When both sides
        // agree that nothing was relayed, the field checks are skipped.
        ASSERT_EQ(line.has_value(), c.relayed);
        if (!line)
            continue;
        EXPECT_EQ(line->sender, c.sender);
        EXPECT_EQ(line->text, c.text);
        EXPECT_EQ(line->own_echo, c.own_echo);
    }
}

// A highlight replaces the rule for private lines instead of adding to it: a plain private line
// asks for attention, but one with a highlight word does so only if the last input flag is set.
TEST(ChatHighlightTest, SaidLinesChooseColourAttentionAndTheTabIcon)
{
    using C = SaidColour;
    struct Case {
        const char* what;
        // Filled by position: sender, message, own nick, private flag, highlight setting,
        // attention flag for highlights. Moving a member of SaidInput changes what the rows mean.
        SaidInput in;
        // Bridged lines show two blanks after the ">": one from the layout, one kept from the
        // relayed text.
        const char* line;
        SaidColour colour;
        bool raises_icon;
        bool attention;
    };
    // The echo row shows which check wins: "<Me> hi me" becomes the sender "Me@IRC" and counts as
    // an own echo, so it stays Normal without attention although it is private and holds the word
    // "me". It still raises the icon, which a line said under the own nick does not.
    const Case cases[] = {
        {"channel line", {"bob", "hi", "me", false, "", false}, " <bob> hi", C::Normal, true, false},
        {"private line", {"bob", "hi", "me", true, "", false}, " <bob> hi", C::Normal, true, true},
        {"own line", {"ME", "hi me", "me", true, "me", true}, " <ME> hi me", C::Own, false, false},
        {"private highlight, attention off", {"bob", "hi me", "me", true, "me", false}, " <bob> hi me", C::Highlight,
         true, false},
        {"private highlight, attention on", {"bob", "hi me", "me", true, "me", true}, " <bob> hi me", C::Highlight,
         true, true},
        {"channel highlight, attention on", {"bob", "hi me", "me", false, "x;me", true}, " <bob> hi me",
         C::Highlight, true, true},
        {"channel highlight, attention off", {"bob", "hi me", "me", false, "me", false}, " <bob> hi me",
         C::Highlight, true, false},
        {"bridged line", {kMarking, "<bob> hi", "me", false, "", false}, " <bob@IRC>  hi", C::Normal, true, false},
        {"bridged highlight", {kPlain, "<bob> hi me", "me", true, "me", true}, " <bob>  hi me", C::Highlight, true,
         true},
        {"own line echoed by a bridge", {kMarking, "<Me> hi me", "me", true, "me", true}, " <Me@IRC>  hi me",
         C::Normal, true, false},
        {"bridge not relaying", {kMarking, "hello", "me", true, "", false}, " <IrcBridge> hello", C::Normal, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SaidLine out = DecideSaid(c.in);
        EXPECT_EQ(out.line, c.line);
        EXPECT_EQ(out.colour, c.colour);
        EXPECT_EQ(out.raises_icon, c.raises_icon);
        EXPECT_EQ(out.attention, c.attention);
    }
}

// The first argument switches the sound as a whole. The other two silence it only when both are
// true; one of them alone is not enough.
TEST(ChatHighlightTest, TheSoundPlaysUnlessThePanelIsSeen)
{
    EXPECT_TRUE(PlaysNotifySound(true, false, true));
    EXPECT_TRUE(PlaysNotifySound(true, true, false));
    EXPECT_TRUE(PlaysNotifySound(true, false, false));
    EXPECT_FALSE(PlaysNotifySound(true, true, true));
    EXPECT_FALSE(PlaysNotifySound(false, false, false));
}

// Each kind of panel has its own icon numbers, and a weaker event never lowers the icon. A channel
// goes from 2 to 4 on a join, to 6 on a message and to 8 on an important one; a private panel uses
// 5, 7 and 9. A server panel reacts only to the important kind, a battle panel to none.
TEST(ChatHighlightTest, TabIconsOnlyRiseWithinTheirKind)
{
    struct Step {
        HighlightKind highlight;
        int index;  // after it
    };
    struct Case {
        const char* what;
        PanelKind panel;
        int start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"channel", PanelKindChannel, 2,
         {{HighlightJoinLeave, 4}, {HighlightMessage, 6}, {HighlightJoinLeave, 6}, {HighlightImportant, 8},
          {HighlightMessage, 8}}},
        {"channel, from its own bounds", PanelKindChannel, 3, {{HighlightJoinLeave, 4}}},
        {"channel, message on the highest join icon", PanelKindChannel, 5, {{HighlightMessage, 6}}},
        {"channel, on a private icon", PanelKindChannel, 7, {{HighlightImportant, 8}, {HighlightImportant, 8}}},
        {"private", PanelKindPrivate, 3,
         {{HighlightJoinLeave, 5}, {HighlightMessage, 7}, {HighlightJoinLeave, 7}, {HighlightImportant, 9},
          {HighlightMessage, 9}}},
        {"server", PanelKindServer, 1,
         {{HighlightMessage, 1}, {HighlightJoinLeave, 1}, {HighlightImportant, 10}, {HighlightImportant, 10}}},
        {"battle", PanelKindBattle, 0, {{HighlightMessage, 0}, {HighlightImportant, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int index = c.start;
        for (const Step& step : c.steps) {
            // The returned index feeds the next step, so one wrong result can make the later steps
            // of the same case fail too.
            index = RaisedIconIndex(c.panel, step.highlight, index);
            EXPECT_EQ(index, step.index) << "after highlight " << step.highlight;
        }
    }
}

// The view trims once it holds more lines than the history length, not at the length.
TEST(ChatTrim, TwentyLinesGoAtOnceButNeverTheLineJustWritten)
{
    struct Case {
        int history;
        int written;  // lines in the view, the new one included
        int removed;
    };
    // Up to 20 lines go, but at most all except the newest: 6 lines at a length of 5 lose 5, while
    // 30 lines lose 20. A length of zero or below means no trimming, however many lines there are.
    const Case cases[] = {
        {100, 99, 0},  {100, 100, 0}, {100, 101, 20}, {100, 81, 0}, {100, 100 + 20, 20},
        {1000, 1000, 0}, {1000, 1001, 20},
        {5, 5, 0},     {5, 6, 5},     {5, 30, 20},
        {1, 1, 0},     {1, 2, 1},     {0, 5000, 0},  {-3, 5000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.removed, ChatLinesToTrim(c.history, c.written)) << c.history << " " << c.written;
        EXPECT_LT(c.removed, c.written) << "never the new line";
    }
    // At 100: after the trim the next 19 appends trim nothing, the 20th trims again.
    int lines = 101 - ChatLinesToTrim(100, 101);
    // The trim leaves 81 lines, so 19 more reach exactly 100, which is not yet above the length.
    for (int i = 0; i < 19; ++i) {
        ++lines;
        EXPECT_EQ(0, ChatLinesToTrim(100, lines)) << i;
    }
    EXPECT_EQ(20, ChatLinesToTrim(100, lines + 1));
}
