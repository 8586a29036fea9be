// Framing, command codes, sending and the dispatcher's handling of single lines.
#include "test_naxserver_support.h"

#include "content/tarnelcorvanelib.h"
#include "net/commandwords.h"
#include "support/commalocale.h"
#include "support/logcapture.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <clocale>
#include <cstdlib>
#include <locale>

namespace {

// Compares the whole line, so a command with extra parameters or a trailing blank does not match.
bool Is(const std::string& text, const FakeLobbyLine& line)
{
    return line.text == text;
}

TEST(NaxServerCodes, TableBothWays)
{
    NaxServer server;
    // The codes are consecutive characters, so a word's number is its code less 0x22: PING is 0x23
    // - 0x22 = 1 and USERID 0x80 - 0x22 = 94. The last two lie outside printable ASCII and are
    // built from their number, which keeps the locale's narrow-text conversion out of it.
    const struct
    {
        const char* word;
        wxString code;
    } cases[] = {
        {"PING", "#"},
        {"PONG", "$"},
        {"LOGIN", ","},
        {"MUTELIST", "A"},
        {"SAY", "K"},
        {"SAIDBATTLE", "\\"},
        {"MYBATTLESTATUS", "a"},
        {"SCRIPTSTART", "x"},
        {"TESTLOGINDENY", "~"},
        {"ACQUIREUSERID", wxString(wxUniChar(0x7F))},
        {"USERID", wxString(wxUniChar(0x80))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(c.code, NaxServer::CommandToCode(c.word));
        EXPECT_EQ(c.word, NaxServer::CodeToCommand(c.code));
    }
    // What is not in the table passes through unchanged in both directions. Case counts here, so
    // "say" is not SAY; two characters are not a code, even if each is one; and "!" (0x21) lies
    // below the first code.
    EXPECT_EQ("EXIT", NaxServer::CommandToCode("EXIT"));
    EXPECT_EQ("say", NaxServer::CommandToCode("say"));
    EXPECT_EQ("KK", NaxServer::CodeToCommand("KK"));
    EXPECT_EQ("!", NaxServer::CodeToCommand("!"));
}

// Every word of the code table is one number, found by its text (in any case, as the
// parser upper-cases it) and by its code; nothing else is a word.
TEST(NaxServerCodes, WordsByNumber)
{
    for (int n = 1; n <= kCommandWordCount; ++n) {
        const CommandWord command = static_cast<CommandWord>(n);
        const wxString word = CommandWordText(command);
        SCOPED_TRACE(word);
        EXPECT_EQ(command, CommandWordOf(word));
        EXPECT_EQ(command, CommandWordOfCode(wxUniChar(0x22 + n)));
        EXPECT_EQ(word, NaxServer::CodeToCommand(wxString(wxUniChar(0x22 + n))));
        // The word is looked up in place within a longer line. The range is half open: PING in
        // "#ping x" runs from 1 up to, not including, 5, and the characters on either side must
        // not count.
        const wxString line = "#" + word.Lower() + " x";
        EXPECT_EQ(command, CommandWordOfUpper(line, 1, 1 + word.length()));
        EXPECT_EQ(CommandWord::UNKNOWN, CommandWordOf(word.Lower()));
        EXPECT_EQ(CommandWord::UNKNOWN, CommandWordOf(word + "X"));
    }
    // Near misses: a word cut short, one with a blank before it, and one with an accented letter
    // where the table has plain ASCII.
    for (const wxString& text : {wxString(), wxString("EXIT"), wxString("PIN"), wxString(" PING"),
                                 wxString::FromUTF8("P\xC3\x8FNG")})
        EXPECT_EQ(CommandWord::UNKNOWN, CommandWordOf(text)) << text;
    // The neighbours just outside the code range, 0x22 below "#" and 0x81 above USERID's 0x80,
    // guard against being off by one at either end.
    EXPECT_EQ(CommandWord::UNKNOWN, CommandWordOfCode(wxUniChar(0x22)));
    EXPECT_EQ(CommandWord::UNKNOWN, CommandWordOfCode(wxUniChar(0x81)));
    EXPECT_STREQ("", CommandWordText(CommandWord::UNKNOWN));
}

// The look-up of a word within a line gives what the exact look-up gives for the word
// upper-cased by the toolkit: for every word as it stands, in lower and mixed case, with
// each character changed, cut short or lengthened, and for letters the toolkit takes to
// ASCII capitals.
TEST(NaxServerCodes, WordInALineIsTheUpperCasedWord)
{
    // Expected values come from Upper() itself further down, so whatever the toolkit makes of
    // these letters is what the look-up has to match. The long s is a literal of its own because
    // "A" is a hex digit and would otherwise be read as part of the escape before it.
    std::vector<wxString> texts = {wxString(), "A", "Z", "EXIT", "PIN", "PINGS", "SAYPRIVATEX",
                                   wxString::FromUTF8("P\xC4\xB1NG"),  // dotless i
                                   wxString::FromUTF8("\xC5\xBF" "AY"), // long s
                                   wxString::FromUTF8("P\xC3\x8FNG"), wxString::FromUTF8("PING\xC3\xA9")};
    for (int n = 1; n <= kCommandWordCount; ++n) {
        const wxString word = CommandWordText(static_cast<CommandWord>(n));
        texts.push_back(word);
        texts.push_back(word.Lower());
        wxString mixed = word;
        // Lowers every second character from the first on, so PING becomes "pInG".
        for (size_t i = 0; i < mixed.length(); i += 2)
            mixed[i] = wxTolower(mixed[i]);
        texts.push_back(mixed);
        for (size_t i = 0; i < word.length(); ++i) {
            // "@" and "[" stand directly before "A" and after "Z", which shows a letter range that
            // is one too wide. Adding 0x100 keeps the low byte, 0x50 for "P" becoming 0x150, which
            // shows a comparison that cuts characters down to eight bits.
            for (const wxUniChar c : {wxUniChar('@'), wxUniChar('['), wxUniChar('1'), wxUniChar(0x100 + word[i].GetValue())}) {
                wxString changed = word;
                changed[i] = c;
                texts.push_back(changed);
            }
        }
        // It does not matter if a shortened or lengthened text happens to be another word, since
        // the exact look-up decides what is expected.
        texts.push_back(word.Left(word.length() - 1));
        texts.push_back(word.Mid(1));
        texts.push_back(word + "S");
        texts.push_back(word + word);
    }
    for (const wxString& text : texts) {
        SCOPED_TRACE(text.utf8_string());
        const wxString line = "#" + text + " x";
        EXPECT_EQ(CommandWordOf(text.Upper()), CommandWordOfUpper(line, 1, 1 + text.length()));
        // The same text with nothing around it: the range ends at the end of the string, so the
        // look-up must not depend on a character following. For the empty text both ranges are
        // empty.
        EXPECT_EQ(CommandWordOf(text.Upper()), CommandWordOfUpper(text, 0, text.length()));
    }
}

// A word sent as text, in lower case and as its code reaches the same handler with the
// same parameters.
TEST(NaxServerCodes, TextAndCodeDispatchAlike)
{
    for (int n = 1; n <= kCommandWordCount; ++n) {
        const wxString word = CommandWordText(static_cast<CommandWord>(n));
        SCOPED_TRACE(word);
        std::vector<wxString> seen[3];
        const wxString forms[3] = {word, word.Lower(), wxString(wxUniChar(0x22 + n))};
        for (int f = 0; f < 3; ++f) {
            // A new server for each form, because many words change state, such as the current
            // battle or the login, and a one-character code also switches the server to code mode.
            TestNaxServer fresh;
            RecordingEvents* rec = new RecordingEvents(fresh, false);
            fresh.SetServerEvents(rec);
            // The parameters mix a number, words and a tab, so that handlers which read integers,
            // single words or tab-ended sentences all get something to work on.
            fresh.ParseLine(forms[f] + " 1 two\tthree four");
            seen[f] = rec->calls;
        }
        // The forms are compared only with each other, so a word that raises no event passes with
        // three empty lists.
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(seen[0], seen[2]);
    }
}

// Lines handed straight to the parser, and what reaches the server events.
class ParsedLines : public testing::Test
{
protected:
    void SetUp() override
    {
        events = new RecordingEvents(server, false);
        server.SetServerEvents(events);
    }

    // The empty text stands for "no call", so a failed expectation prints a readable difference
    // instead of reading the back of an empty vector.
    wxString Last() const { return events->calls.empty() ? wxString() : events->calls.back(); }

    TestNaxServer server;
    RecordingEvents* events = nullptr;
};

TEST_F(ParsedLines, CommandWordsAndCodes)
{
    // A word ends at the first blank, so a line of three blanks is an empty word with two blanks
    // as parameters. Digits directly after "#" are a message id and are dropped, while "#"
    // followed by a blank is the code of PING. In the same way "8" is 0x38 - 0x22 = 22, the number
    // of SERVERMSG.
    const struct
    {
        const char* line;
        const char* call;
        bool code_mode;
    } cases[] = {
        {"SERVERMSG hello  there", "OnServerMessage(hello  there)", false},
        {"servermsg lower case word", "OnServerMessage(lower case word)", false},
        {"ping 5", "OnUnknownCommand(PING|5)", false},
        {"   ", "OnUnknownCommand(|  )", false},
        {"PONG", "OnPong(-2)", false},
        {"#12 PONG ignored", "OnPong(-2)", false},
        {"#7 SERVERMSG with id", "OnServerMessage(with id)", false},
        {"x", "OnUnknownCommand(SCRIPTSTART|)", true},
        {"8 coded", "OnServerMessage(coded)", true},
        {"# 1", "OnUnknownCommand(PING|1)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Code mode belongs to the server, so a shared one would carry the mode of one row into
        // the next.
        NaxServer fresh;
        RecordingEvents* rec = new RecordingEvents(fresh, false);
        fresh.SetServerEvents(rec);
        // True means the line was taken in, even if its word is unknown; the empty line further
        // down gives false.
        EXPECT_TRUE(fresh.ParseLine(c.line));
        ASSERT_EQ(1u, rec->calls.size());
        EXPECT_EQ(c.call, rec->calls[0]);
        EXPECT_EQ(c.code_mode, fresh.InCodeMode());
    }
    EXPECT_FALSE(server.ParseLine(""));
    EXPECT_TRUE(events->calls.empty());
}

TEST_F(ParsedLines, LineWithEmbeddedLineFeedIsRefused)
{
    LogCapture log;
    // The line is refused as a whole and not split at the feed, so neither of the two messages
    // arrives.
    EXPECT_FALSE(server.ParseLine("SERVERMSG a\nSERVERMSG b"));
    EXPECT_TRUE(events->calls.empty());
    EXPECT_TRUE(log.HasContaining("losing data"));
}

TEST_F(ParsedLines, ParametersOfTheDispatchTable)
{
    // Status bits are unpacked from one integer: 300 >> 2 is 75, whose low three bits give the 3,
    // and bit 5 gives the 1 after it. A number too large for 32 bits becomes the largest one,
    // which sets all these bits. A hash of -1 is taken as its unsigned 32-bit value, 4294967295.
    // In most sentences a tab ends the text, but a topic keeps its tabs and turns a written "\n"
    // into a line feed. Times are cut to whole seconds, so 1234 gives 1.
    const struct
    {
        const char* line;
        const char* call;
    } cases[] = {
        {"MOTD Welcome\tall", "OnMotd(Welcome\tall)"},
        {"ADDUSER bob DE 2400", "OnNewUser(bob|DE|2400)"},
        {"CLIENTSTATUS bob 300", "OnUserStatus(bob|0|0|3|1|0)"},
        {"CLIENTSTATUS bob 99999999999", "OnUserStatus(bob|1|1|7|1|1)"},
        {"BATTLEOPENED 5 0 1 bob 1.2.3.4 8452 8 1 2 4294967295 Map One\tMy game\tGame 1.0",
         "OnBattleOpened(5|0|1|bob|1.2.3.4|8452|8|1|2|4294967295|Map One|My game|Game 1.0)"},
        {"BATTLEOPENED 6 0 2 bob 1.2.3.4 8452 8 0 0 -1 m\tt\tg", "OnBattleOpened(6|0|2|bob|1.2.3.4|8452|8|0|0|4294967295|m|t|g)"},
        {"JOINEDBATTLE 5 carol", "OnUserJoinedBattle(5|carol)"},
        {"UPDATEBATTLEINFO 5 2 1 -2 Other Map", "OnBattleInfoUpdated(5|2|1|4294967294|Other Map)"},
        {"REMOVEUSER bob", "OnUserQuit(bob)"},
        {"BATTLECLOSED 5", "OnBattleClosed(5)"},
        {"LEFTBATTLE 5 carol", "OnUserLeftBattle(5|carol)"},
        {"JOIN main", "OnJoinChannelResult(1|main|)"},
        {"SAID main bob hello  \tworld", "OnChannelSaid(main|bob|hello  \tworld)"},
        {"JOINED main carol", "OnUserJoinChannel(main|carol)"},
        {"LEFT main carol gone home\tdropped", "OnChannelPart(main|carol|gone home)"},
        {"CHANNELTOPIC main bob 1234 line one\\nline two\tand more", "OnChannelTopic(main|bob|line one\nline two\tand more|1)"},
        // Milliseconds since the epoch, beyond 32 bits, in seconds.
        {"CHANNELTOPIC main bob 1700000000999 hi", "OnChannelTopic(main|bob|hi|1700000000)"},
        {"SAIDEX main bob waves", "OnChannelAction(main|bob|waves)"},
        {"SAYPRIVATE bob hi there", "OnPrivateMessage(bob|hi there|1)"},
        // The own echo of a channel key given to the channel service shows it masked.
        {"SAYPRIVATE ChanServ !LOCK #main hunter2", "OnPrivateMessage(ChanServ|!LOCK #main ********|1)"},
        {"SAIDPRIVATE bob hi back", "OnPrivateMessage(bob|hi back|0)"},
        {"CHANNEL main 12 The main\tchannel", "OnChannelList(main|12|The main)"},
        {"RING bob", "OnRing(bob)"},
        {"SERVERMSG hi", "OnServerMessage(hi)"},
        {"JOINBATTLEFAILED Full\tx", "OnServerMessage(Failed to join battle. Full)"},
        {"OPENBATTLEFAILED No\tx", "OnServerMessage(Failed to host new battle on server. No)"},
        {"JOINFAILED secret Wrong key\tx", "OnServerMessage(Failed to join channel #secret. Wrong key)"},
        {"CHANNELMESSAGE main notice here", "OnChannelMessage(main|notice here)"},
        {"HOSTPORT 8453", "OnHostExternalUdpPort(8453)"},
        {"UDPSOURCEPORT 5000", "OnMyExternalUdpSourcePort(5000)"},
        {"CLIENTIPPORT bob 1.2.3.4 6000", "OnClientIPPort(bob|1.2.3.4|6000)"},
        {"FORCEQUITBATTLE", "OnKickedFromBattle()"},
        {"BROADCAST down soon", "OnServerMessage(down soon)"},
        {"SERVERMSGBOX read me", "OnServerMessageBox(read me)"},
        {"REDIRECT 10.0.0.1", "OnRedirect(10.0.0.1|8200|alice|secret)"},
        {"REDIRECT 10.0.0.1 8300", "OnRedirect(10.0.0.1|8300|alice|secret)"},
        {"MUTELIST bob indefinite", "OnMutelistItem(|bob|indefinite)"},
        {"DENIED Bad password\tx", "OnServerMessage(Bad password)"},
    };
    // The REDIRECT rows hand these two on with the new address, and use port 8200 where the line
    // names none. No row logs in, because REDIRECT and DENIED are ignored after that.
    server.SetUsername("alice");
    server.SetPassword("secret");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        events->calls.clear();
        server.ParseLine(c.line);
        // Stops the test when a row gives no call or several, so that reading the first element
        // below is valid.
        ASSERT_EQ(1u, events->calls.size());
        EXPECT_EQ(c.call, events->calls[0]);
    }
}

TEST_F(ParsedLines, BattleScopedWordsActOnTheCurrentBattle)
{
    // Before a battle is joined the current id is -1, and the event is still raised with it.
    server.ParseLine("REQUESTBATTLESTATUS");
    EXPECT_EQ("OnRequestBattleStatus(-1)", Last());

    server.ParseLine("JOINBATTLE 7 -1");
    // Only the last two calls are pinned down: the join with its hash as an unsigned number, then
    // one update of the battle's info.
    ASSERT_GE(events->calls.size(), 3u);
    EXPECT_EQ("OnJoinedBattle(7|4294967295)", events->calls[events->calls.size() - 2]);
    EXPECT_EQ("OnBattleInfoUpdated(7)", Last());
    EXPECT_EQ(7, server.GetBattleId());

    // 4195334 is 4194304 + 1024 + 4 + 2. The 4 gives the first field its 1, the 2 the fourth, and
    // bit 22 the sixth; bit 10 (1024) being set keeps the third at 0. The colour's low byte is
    // red, so 255 reads as 255,0,0.
    const struct
    {
        const char* line;
        // Lists end at their first empty entry: "plane" after two blanks and "lost=1" after two
        // tabs are not reached. Tag keys are lower-cased, a tag without "=" has an empty value,
        // and one info update closes the tags even when there are none.
        std::vector<wxString> calls;
    } cases[] = {
        {"CLIENTBATTLESTATUS bob 4195334 255", {"OnClientBattleStatus(7|bob|1 0 0 1 0 1 0 255,0,0)"}},
        // Beyond 32 bits the integers saturate as on a 32-bit build.
        {"CLIENTBATTLESTATUS bob 99999999999 99999999999", {"OnClientBattleStatus(7|bob|15 15 0 1 127 3 15 255,255,255)"}},
        {"ADDSTARTRECT 1 0 10 200 100", {"OnBattleStartRectAdd(7|1|0|10|200|100)"}},
        {"REMOVESTARTRECT 1", {"OnBattleStartRectRemove(7|1)"}},
        {"ENABLEALLUNITS", {"OnBattleEnableAllUnits(7)"}},
        {"ENABLEUNITS tank plane", {"OnBattleEnableUnit(7|tank)", "OnBattleEnableUnit(7|plane)"}},
        {"DISABLEUNITS tank  plane", {"OnBattleDisableUnit(7|tank|0)"}},
        {"SAIDBATTLE bob gl hf", {"OnSaidBattle(7|bob|gl hf)"}},
        {"SAIDBATTLEEX bob dances", {"OnBattleAction(7|bob|dances)"}},
        {"SETSCRIPTTAGS game/StartMetal=1000\tGame/Mode\t\tlost=1",
         {"OnSetBattleInfo(7|game/startmetal|1000)", "OnSetBattleInfo(7|game/mode|)", "OnBattleInfoUpdated(7)"}},
        {"SETSCRIPTTAGS", {"OnBattleInfoUpdated(7)"}},
        {"OPENBATTLE 9", {"OnHostedBattle(9)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        events->calls.clear();
        server.ParseLine(c.line);
        EXPECT_EQ(c.calls, events->calls);
    }
    // OPENBATTLE moved the current battle from 7 to 9, which is why its row stands last: the
    // others expect 7.
    EXPECT_EQ(9, server.GetBattleId());
}

TEST_F(ParsedLines, ForcedLeaveNamesTheOwnUser)
{
    server.SetUsername("alice");
    server.ParseLine("FORCELEAVECHANNEL main bob being rude\tx");
    EXPECT_TRUE(events->calls.empty()); // the own user is not known yet
    // The username alone is not enough, since the event needs a user record. Once it exists, the
    // leaving is reported for alice, and bob, named in the line, appears as the one who kicked.
    server._AddUser("alice");
    server.ParseLine("FORCELEAVECHANNEL main bob being rude\tx");
    EXPECT_EQ("OnChannelPart(main|alice|Kicked by <bob> being rude)", Last());
}

TEST_F(ParsedLines, ClientsEndAtTheFirstEmptyWord)
{
    // Two blanks in a row make an empty word, which ends the list, so carol is not reported.
    server.ParseLine("CLIENTS main alice bob  carol");
    EXPECT_EQ((std::vector<wxString>{"OnChannelJoin(main|alice)", "OnChannelJoin(main|bob)"}), events->calls);
}

TEST_F(ParsedLines, AgreementIsCollectedAndHandedOverOnce)
{
    server.ParseLine("AGREEMENT First line\tdropped");
    server.ParseLine("AGREEMENT Second line");
    server.ParseLine("AGREEMENTEND");
    // Starts a second agreement on the same server: its text holds only "Next", so the end of the
    // first one must have emptied the collected lines.
    server.ParseLine("AGREEMENT Next");
    server.ParseLine("AGREEMENTEND");
    EXPECT_EQ((std::vector<wxString>{"OnAcceptAgreement(First line\nSecond line\n)", "OnAcceptAgreement(Next\n)"}),
              events->calls);
}

TEST_F(ParsedLines, MutelistNamesItsChannelAtTheEnd)
{
    server.ParseLine("MUTELISTBEGIN main");
    server.ParseLine("MUTELIST bob 600");
    server.ParseLine("MUTELISTEND");
    // The second end has no channel left to name, because the first one cleared it; otherwise
    // later items would be put down to "main".
    server.ParseLine("MUTELISTEND");
    EXPECT_EQ((std::vector<wxString>{"OnMutelistBegin(main)", "OnMutelistItem(main|bob|600)", "OnMutelistEnd(main)",
                                     "OnMutelistEnd()"}),
              events->calls);
}

TEST_F(ParsedLines, LoginStateGuardsAcceptedDeniedAndRedirect)
{
    server.SetUsername("alice");
    // The accepted name differs from the username on purpose: the login still counts, and Alice2
    // is from now on the own name.
    server.ParseLine("ACCEPTED Alice2");
    EXPECT_EQ("OnLogin()", Last());
    // From here on nothing may be reported. Once logged in, a further ACCEPTED, a DENIED and a
    // REDIRECT are ignored, and so is the removal of the own user, whereas removing bob would
    // raise OnUserQuit.
    events->calls.clear();
    server.ParseLine("ACCEPTED someone");
    server.ParseLine("DENIED late");
    server.ParseLine("REDIRECT 10.0.0.1 8200");
    server.ParseLine("REMOVEUSER Alice2"); // the login name that ACCEPTED carried
    server.ParseLine("REDIRECT");
    EXPECT_TRUE(events->calls.empty());
}

TEST_F(ParsedLines, RedirectWithoutAddressDoesNothing)
{
    // Nobody is logged in here, so the silence comes from the missing address and not from the
    // login guard.
    server.ParseLine("REDIRECT");
    EXPECT_TRUE(events->calls.empty());
}

TEST_F(ParsedLines, EndOfChannelsIsKnownAndSilent)
{
    LogCapture log;
    server.ParseLine("ENDOFCHANNELS");
    EXPECT_TRUE(events->calls.empty());
    // One letter short of the known word, it falls through to the unknown commands, which both
    // raise an event and log the line.
    server.ParseLine("ENDOFCHANNEL x y");
    EXPECT_EQ("OnUnknownCommand(ENDOFCHANNEL|x y)", Last());
    EXPECT_TRUE(log.Has("??? Cmd: ENDOFCHANNEL params: x y"));
}

TEST_F(ParsedLines, BadLinesDoNoHarmToTheLinesAfterThem)
{
    LogCapture log;
    // Missing or unreadable numbers count as 0, so two of these lines still raise events, the
    // rectangle with battle -1 because none is joined. The two BATTLEOPENED lines raise none:
    // their third value is 3 and -1, while 1 and 2 are accepted elsewhere in these tests.
    const char* lines[] = {
        "NOSUCHWORD a b",
        "CLIENTSTATUS",
        "BATTLEOPENED 5 0 3 bob 1.2.3.4 8452 8 0 0 1 m\tt\tg",
        "BATTLEOPENED 5 0 -1 bob",
        "ADDSTARTRECT x y",
        "SERVERMSG still here",
    };
    // All lines go through one server without clearing, so the four expected calls also show that
    // the last, good line is unaffected by those before it.
    for (const char* line : lines)
        server.ParseLine(line);
    EXPECT_EQ((std::vector<wxString>{"OnUnknownCommand(NOSUCHWORD|a b)", "OnUserStatus(|0|0|0|0|0)",
                                     "OnBattleStartRectAdd(-1|0|0|0|0|0)", "OnServerMessage(still here)"}),
              events->calls);
    EXPECT_TRUE(log.HasContaining("invalid value"));
}

TEST_F(ParsedLines, AddBotTakesOwnerAndAi)
{
    // The battle id comes from the line, so no battle has to be joined first. The text after "|"
    // is the version, and an AI without a bar has an empty one.
    server.ParseLine("ADDBOT 3 Bot1 alice 1024 255 KAIK|0.13");
    // No content library is loaded, so the AI library keeps the whole text.
    EXPECT_EQ("OnBattleAddBot(3|Bot1|0 0 0 0 0 0 0 255,0,0|alice|KAIK|0.13|0.13)", Last());
    server.ParseLine("ADDBOT 3 Bot2 alice 0 0 NullAI");
    EXPECT_EQ("OnBattleAddBot(3|Bot2|0 0 1 0 0 0 0 0,0,0|alice|NullAI|)", Last());
    // 1028 is 1024 + 4, which sets the first field to 1, and 65280 is 0x00FF00, which is pure
    // green.
    server.ParseLine("UPDATEBOT 3 Bot1 1028 65280");
    EXPECT_EQ("OnBattleUpdateBot(3|Bot1|1 0 0 0 0 0 0 0,255,0)", Last());
    server.ParseLine("REMOVEBOT 3 Bot1");
    EXPECT_EQ("OnBattleRemoveBot(3|Bot1)", Last());
}

TEST_F(ParsedLines, AddBotWithTheSkirmishAiInterfaceSplitsTheAi)
{
    const wxString cwd = wxGetCwd(); // loading moves into the library's folder
    corvanelib().Load(wxString::FromUTF8(CORVANE_STANDIN_FULL));
    // Without this feature the AI text would stay whole as in the test before, and the split would
    // not be tried at all.
    ASSERT_TRUE(corvanelib().SupportsFeature(3));
    server.ParseLine("ADDBOT 3 Bot1 alice 1024 255 KAIK|0.13");
    EXPECT_EQ("OnBattleAddBot(3|Bot1|0 0 0 0 0 0 0 255,0,0|alice|KAIK|0.13)", Last());
    server.ParseLine("ADDBOT 3 Bot2 alice 1024 255 NullAI");
    EXPECT_EQ("OnBattleAddBot(3|Bot2|0 0 0 0 0 0 0 255,0,0|alice|NullAI|)", Last());
    // The library object is shared by the whole test program, and the test before this one counts
    // on none being loaded, so it is unloaded and the working folder put back.
    corvanelib().Unload();
    wxSetWorkingDirectory(cwd);
}

TEST_F(ParsedLines, RelayAnswersAndManagerList)
{
    server.SetRelayManager("Manager1");
    // After a relay manager is set, its first private message is taken as the name of the bot and
    // is not shown. The next one, "again", is ordinary chat.
    server.ParseLine("SAIDPRIVATE Manager1 RelayBot7");
    EXPECT_TRUE(events->calls.empty());
    EXPECT_EQ("RelayBot7", server.GetRelayBot());
    server.ParseLine("SAIDPRIVATE Manager1 again");
    EXPECT_EQ("OnPrivateMessage(Manager1|again|0)", Last());

    // Setting a manager starts the wait for an answer again. A text that begins with character 1
    // and "refused" is a refusal, and the rest of it goes to a message box.
    server.SetRelayManager("Manager2");
    events->calls.clear();
    server.ParseLine(wxString("SAIDPRIVATE Manager2 ") + wxUniChar(1) + "refused no bots left");
    EXPECT_EQ((std::vector<wxString>{"OnServerMessageBox(no bots left)"}), events->calls);

    // Names are separated by tabs and empty ones are skipped, so the double and the trailing tab
    // add no entries. The list below without names replaces this one instead of leaving it in
    // place.
    server.ParseLine("SAIDPRIVATE RelayHostManagerList managerlist Manager1\t\tManager2\t");
    EXPECT_EQ((wxArrayString(2, std::vector<wxString>{"Manager1", "Manager2"}.data())),
              server.GetRelayManagers());
    server.ParseLine("SAIDPRIVATE RelayHostManagerList managerlist ");
    EXPECT_TRUE(server.GetRelayManagers().IsEmpty());

    events->calls.clear();
    server.ParseLine("BATTLECLOSED -1");
    EXPECT_EQ("", server.GetRelayBot()); // the current battle (none yet, -1) closed
}

TEST_F(ParsedLines, EchoFilterHidesProtocolTraffic)
{
    server.SetRelayBot("RelayBot7");
    // Both the receiver and the text decide: "!startgame" is hidden for the relay bot but shown
    // for bob, and a request for the manager list is hidden only when nothing follows it.
    const struct
    {
        wxString line;
        bool shown;
    } cases[] = {
        {"SAYPRIVATE RelayBot7 !startgame", false},
        {"SAYPRIVATE RelayBot7 hello", true},
        {"SAYPRIVATE RelayHostManagerList !listmanagers", false},
        {"SAYPRIVATE RelayHostManagerList !listmanagers please", true},
        {"SAYPRIVATE " + kStatsAccountPrimary + " stats.report 1 2 3", false},
        {"SAYPRIVATE " + kStatsAccountSecondary + " stats.report 1 2 3", false},
        {"SAYPRIVATE " + kStatsAccountPrimary + " hi", true},
        {"SAYPRIVATE bob !startgame", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        events->calls.clear();
        server.ParseLine(c.line);
        EXPECT_EQ(c.shown ? 1u : 0u, events->calls.size());
    }
}

TEST(NaxServerVersion, ReadWithADotInEveryLocale)
{
    EXPECT_DOUBLE_EQ(0.37, NaxServer::ParseProtocolVersion("0.37"));
    EXPECT_DOUBLE_EQ(0, NaxServer::ParseProtocolVersion("beta"));
    EXPECT_DOUBLE_EQ(0, NaxServer::ParseProtocolVersion(""));

    // The decimal comma has to be active while the calls below run. Not every system has such a
    // locale, so the test is skipped there instead of failing.
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma can be set up here";
    double localised = 0;
    wxString("0.37").ToDouble(&localised);
    ASSERT_NE(0.37, localised); // the locale really reads "." differently

    EXPECT_DOUBLE_EQ(0.37, NaxServer::ParseProtocolVersion("0.37"));
    // Goes the whole way from the greeting line to the event, so the version has to come through
    // with its dot under the comma locale as well.
    NaxServer server;
    RecordingEvents* events = new RecordingEvents(server, false);
    server.SetServerEvents(events);
    server.ParseLine("NaxServer 0.37 0.82.7 8201 0");
    EXPECT_EQ((std::vector<wxString>{"OnConnected(Nax Server|0.37|1|0.82.7)"}), events->calls);
}

TEST(NaxServerSecrets, MaskedInTheLoggedCopy)
{
    // Which words are masked depends on the command and their position, and each word gets its own
    // mask, so "pass word" becomes two. An empty key stays empty, the command is found in lower
    // case too, and ordinary chat that mentions a password is left as it is.
    const struct
    {
        const char* line;
        wxString logged;
    } cases[] = {
        {"LOGIN alice Xr4ilOzQ4PCOq3aQ0qbuaQ== 2400 * Vossmere 0.0.1\t123",
         "LOGIN alice " + kLogMask + " 2400 * Vossmere 0.0.1\t123"},
        {"REGISTER bob Xr4ilOzQ4PCOq3aQ0qbuaQ==", "REGISTER bob " + kLogMask},
        {"CHANGEPASSWORD aaa bbb", "CHANGEPASSWORD " + kLogMask + " " + kLogMask},
        {"JOIN main key", "JOIN main " + kLogMask},
        {"JOIN main ", "JOIN main "},
        {"SETCHANNELKEY main key", "SETCHANNELKEY main " + kLogMask},
        {"JOINBATTLE 12 pw", "JOINBATTLE 12 " + kLogMask},
        {"JOINBATTLE 12 pass word", "JOINBATTLE 12 " + kLogMask + " " + kLogMask},
        {"JOIN main a key", "JOIN main " + kLogMask + " " + kLogMask},
        {"OPENBATTLE 0 1 pw 8452 8 -1 0 5 Map\tdesc\tgame", "OPENBATTLE 0 1 " + kLogMask + " 8452 8 -1 0 5 Map\tdesc\tgame"},
        {"SAYPRIVATE RelayBot !openbattle 0 1 pw 8452 8", "SAYPRIVATE RelayBot !openbattle 0 1 " + kLogMask + " 8452 8"},
        {"SAYPRIVATE bob my password is pw", "SAYPRIVATE bob my password is pw"},
        {"changeaccountpass carol s3cret", "changeaccountpass carol " + kLogMask},
        {"SAYPRIVATE ChanServ !LOCK #main new key", "SAYPRIVATE ChanServ !LOCK #main " + kLogMask + " " + kLogMask},
        {"SAYPRIVATE ChanServ !UNLOCK #main", "SAYPRIVATE ChanServ !UNLOCK #main"},
        {"SAY main hello", "SAY main hello"},
        {"EXIT", "EXIT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.logged, NaxServer::MaskSecrets(c.line));
    }
}

TEST(NaxServerSecrets, MaskedInReceivedLinesAsLogged)
{
    NaxServer server; // fills the code tables
    // A room password can come back in the echo of a relayed "!openbattle", with the command as
    // text or as its code "O". JOINBATTLE is treated differently from the sending side: the number
    // after the id in a received line is no password and stays readable.
    EXPECT_EQ("SAYPRIVATE RelayBot !openbattle 0 1 " + kLogMask + " 8452",
              NaxServer::MaskReceived("SAYPRIVATE RelayBot !openbattle 0 1 pw 8452"));
    EXPECT_EQ("O RelayBot !openbattle 0 1 " + kLogMask + " 8452",
              NaxServer::MaskReceived("O RelayBot !openbattle 0 1 pw 8452"));
    EXPECT_EQ("JOINBATTLE 12 123456", NaxServer::MaskReceived("JOINBATTLE 12 123456"));
    EXPECT_EQ("SAYPRIVATE", NaxServer::MaskReceived("SAYPRIVATE"));

    LogCapture log;
    // Checks the log that parsing really writes, not just the helper's result.
    server.ParseLine("SAYPRIVATE RelayBot !openbattle 0 1 hunter2 8452 8 0 0 0 m\td\tg");
    EXPECT_FALSE(log.HasContaining("hunter2"));
}

TEST(NaxServerSend, WithoutSocketLogsAndSendsNothing)
{
    LogCapture log;
    NaxServer server;
    // Sending without a socket is survived: the reason is logged, and no "sent:" line claims that
    // anything went out.
    server.SendCmd("SAY", "main hi");
    EXPECT_TRUE(log.HasContaining("m_sock = 0"));
    EXPECT_FALSE(log.HasContaining("sent:"));
}

TEST(NaxServerSend, RelayWithoutBotOnlyWarns)
{
    LogCapture log;
    NaxServer server;
    server.RelayCmd("STARTGAME");
    EXPECT_TRUE(log.HasContaining("Trying to send relayed commands but no relay bot is set!"));
}

// --- Over a loopback socket.

TEST_F(ServerOverSocket, LineSplitAcrossTwoWritesIsDispatchedOnce)
{
    ConnectAndWaitForLogin();
    // The breaks fall inside a word and between a carriage return and its line feed. A carriage
    // return is dropped only directly before the line feed; the one inside the last message is
    // kept.
    lobby.SendInPieces({"SERVERMSG hel", "lo world\nSERVERMSG cr\r", "\nSERVERMSG lone\rcr\n"});
    // Lines are dispatched in order, so once the last one is in, the counts below are final. The
    // count of three rules out an event for a fragment.
    ASSERT_TRUE(WaitForCall("OnServerMessage(lone\rcr)"));
    EXPECT_EQ(1u, events->Count("OnServerMessage(hello world)"));
    EXPECT_EQ(1u, events->Count("OnServerMessage(cr)"));
    EXPECT_EQ(3u, events->Count("OnServerMessage("));
}

TEST_F(ServerOverSocket, OneCharacterCodeSwitchesToCodeMode)
{
    ConnectAndWaitForLogin();
    server.SendCmd("SAY", "main before");
    // Waits until the text form has arrived before the server is switched, so the two forms cannot
    // be mixed up.
    ASSERT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) { return Is("SAY main before", l); }));
    EXPECT_FALSE(server.InCodeMode());

    lobby.SendLine("8 coded message");
    ASSERT_TRUE(WaitForCall("OnServerMessage(coded message)"));
    EXPECT_TRUE(server.InCodeMode());

    server.SendCmd("SAY", "main after");
    // EXIT has no code and goes out as text even in code mode. A command without parameters is
    // sent as the bare code, with no blank after it.
    server.SendCmd("EXIT");
    server.SendCmd("ACQUIREUSERID");
    ASSERT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) { return Is("K main after", l); }));
    ASSERT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) { return Is("EXIT", l); }));
    ASSERT_TRUE(lobby.WaitForLine([](const FakeLobbyLine& l) { return Is("\x7f", l); }));
}

TEST_F(ServerOverSocket, LineBreaksInParametersCannotStartAnotherCommand)
{
    ConnectAndWaitForLogin();
    // Drops what the login sent, so that the comparison at the end sees only the two commands
    // below.
    lobby.ClearReceived();
    // The carriage return and each line feed become one blank apiece, hence the two blanks before
    // LOGIN in the line that arrives.
    server.SendCmd("SAYPRIVATE", "bob hi\r\nLOGIN mallory x\nEXIT");
    // A marker: lines arrive in the order they were sent, so once it is there, any extra command
    // from the text before it would be there too.
    server.SendCmd("SAY", "main end");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("SAY main end"));
    // The keep-alive thread's first "PING" may come at any point; it is not under test.
    std::vector<std::string> commands;
    for (const FakeLobbyLine& line : lobby.LinesMatching([](const FakeLobbyLine& l) { return l.text != "PING"; }))
        commands.push_back(line.text);
    EXPECT_EQ((std::vector<std::string>{"SAYPRIVATE bob hi  LOGIN mallory x EXIT", "SAY main end"}), commands);
}

TEST_F(ServerOverSocket, RelayCmdGoesToTheRelayBotAsPrivateMessage)
{
    ConnectAndWaitForLogin();
    server.SetRelayBot("RelayBot7");
    // The relayed command is lower-cased, gets a "!" in front and goes out as a private message;
    // without parameters nothing follows it. Waiting for the second command ensures that the first
    // has arrived before both are counted.
    server.RelayCmd("STARTGAME");
    server.RelayCmd("FORCETEAMNO", "bob 2");
    ASSERT_TRUE(lobby.WaitForLineStartingWith("SAYPRIVATE RelayBot7 !forceteamno"));
    EXPECT_EQ(1u, lobby.CountLines([](const FakeLobbyLine& l) { return Is("SAYPRIVATE RelayBot7 !startgame", l); }));
    EXPECT_EQ(1u,
              lobby.CountLines([](const FakeLobbyLine& l) { return Is("SAYPRIVATE RelayBot7 !forceteamno bob 2", l); }));
}

} // namespace
