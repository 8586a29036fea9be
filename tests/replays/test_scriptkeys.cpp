// A start script's keys read in one pass over its bytes, against the battle the TDF tree
// gives for the same script: the same battle for every script the tree reads without an
// error, odd ones included, and the tree's own reading (with its log) for the others.
#include "replays/replaylist.h"
#include "replays/replaysource.h"
#include "replays/replaytest.h"
#include "replays/scriptkeys.h"

#include "support/battletext.h"
#include "support/logcapture.h"
#include "ui/lobby/lobbytest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins `times` copies of the part, or gives an empty string for zero or less. The cases use it to
// build sections nested to a chosen depth.
std::string Repeat(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// A team game as the lobby writes one: players, a bot of the first player, teams, boxes
// and option sections the record does not read.
const std::string kTeamGame =
    "[GAME]\n{\n\tGameType=Veldt Wars 3.1;\n\tModHash=-12345;\n\tMapName=Korrigan Steppe;\n\tMapHash=98765;\n"
    "\tNumPlayers=3;\n\tNumUsers=4;\n\t[modoptions]\n\t{\n\t\tstartmetal=1000;\n\t}\n"
    "\t[PLAYER0]\n\t{\n\t\tName=Zo\xc3\xab;\n\t\tCountryCode=fr;\n\t\tSpectator=0;\n\t\tTeam=0;\n\t\tRank=3;\n\t}\n"
    "\t[PLAYER1]\n\t{\n\t\tName=Ardentia;\n\t\tCountryCode=fi;\n\t\tTeam=1;\n\t}\n"
    "\t[PLAYER3]\n\t{\n\t\tName=watcher;\n\t\tSpectator=1;\n\t\tTeam=1;\n\t}\n"
    "\t[AI2]\n\t{\n\t\tName=Gull_bot;\n\t\tShortName=Gullwing;\n\t\tVersion=1.2;\n\t\tHost=0;\n\t\tTeam=2;\n\t}\n"
    "\t[TEAM0]\n\t{\n\t\tTeamLeader=0;\n\t\tAllyTeam=0;\n\t\tRGBColor=0.235 0.471 0.863;\n\t\tSide=Meridian;\n"
    "\t\tHandicap=5;\n\t\tStartPosX=1100;\n\t\tStartPosY=9140;\n\t}\n"
    "\t[TEAM1]\n\t{\n\t\tAllyTeam=1;\n\t\tRGBColor=1 0.5 0;\n\t}\n"
    "\t[TEAM2]\n\t{\n\t\tAllyTeam=1;\n\t\tRGBColor=0 0 1;\n\t}\n"
    "\t[ALLYTEAM0]\n\t{\n\t\tStartRectLeft=0;\n\t\tStartRectTop=0;\n\t\tStartRectRight=0.25;\n\t\tStartRectBottom=1;\n\t}\n"
    "\t[ALLYTEAM1]\n\t{\n\t\tStartRectLeft=0.75;\n\t\tStartRectTop=0;\n\t\tStartRectRight=1;\n\t\tStartRectBottom=1;\n\t}\n"
    "}\n";

// One script of the table, run by OnePassGivesTheTreesBattle through both readers.
struct Case
{
    // Names the case in the output when one of its checks fails.
    const char* what;
    // The raw bytes as they would stand in a replay. They are passed with their length, so no
    // terminator is relied on.
    std::string script;
    // Whether the tree reads it without reporting anything, so that one pass reads it.
    bool well_formed;
};

// Scripts that one pass must read come first, those it must refuse follow. Sections or comments
// still open at the end are accepted, but a name or value cut short is not. Depth counts the game
// itself: 99 sections inside it make 100 levels and pass, 100 make 101 and are refused. kTeamGame
// has to stay above this table, because objects of one file are initialised in the order they are
// written.
const Case kCases[] = {
    {"a simple game", SimpleScript(), true},
    {"a team game", kTeamGame, true},
    {"CR LF line ends", "[GAME]\r\n{\r\n\tGameType=A;\r\n\tNumPlayers=1;\r\n\t[PLAYER0]\r\n\t{\r\n\t\tName=x;\r\n\t}\r\n}\r\n", true},
    {"names in any case", "[game]{gAMEtYPE=A;mapname=M;numplayers=2;[player0]{NAME=a;team=1;}[Ai1]{name=b;shortname=S;}"
                          "[team1]{allyteam=3;rgbcolor=1 1 1;}[allyTEAM3]{startrectleft=1;}}", true},
    {"the first of two games", "[GAME]{GameType=First;}[game]{GameType=Second;NumPlayers=1;[PLAYER0]{Name=x;}}", true},
    {"a game value before the game", "GAME=1;[GAME]{GameType=A;}", true},
    {"a second value of one key", "[GAME]{GameType=A;GameType=B;gametype=C;MapName=M;}", true},
    {"a key taken by a section", "[GAME]{[GameType]{x=1;}GameType=A;NumPlayers=1;[PLAYER0]{[Name]{}Name=a;Team=2;}}", true},
    {"a player taken by a value", "[GAME]{PLAYER0=x;NumPlayers=2;[PLAYER0]{Name=a;}[PLAYER1]{Name=b;}}", true},
    {"two sections of one player", "[GAME]{NumPlayers=1;[PLAYER0]{Name=a;}[player0]{Name=b;}}", true},
    {"a team taken twice", "[GAME]{NumPlayers=1;[PLAYER0]{Name=a;Team=4;}[TEAM4]{AllyTeam=2;}[TEAM4]{AllyTeam=9;}"
                           "[ALLYTEAM2]{StartRectTop=5;}[allyteam2]{StartRectTop=6;}}", true},
    {"keys of a nested section", "[GAME]{NumPlayers=1;[PLAYER0]{[sub]{Name=inner;Team=7;}Name=outer;}"
                                 "[other]{[PLAYER1]{Name=deep;}}NumUsers=2;}", true},
    {"an AI over a player of its number", "[GAME]{NumPlayers=3;[PLAYER1]{Name=hidden;}[AI1]{Name=bot;Host=2;}"
                                          "[PLAYER2]{Name=owner;}[AI0]{Name=b0;ShortName=X;Host=-1;}[PLAYER-1]{Name=neg;}}", true},
    {"negative and odd team numbers", "[GAME]{NumPlayers=3;[PLAYER0]{Name=a;Team=-1;}[PLAYER1]{Name=b;Team=+2;}"
                                      "[PLAYER2]{Name=c;Team= 3x;}[TEAM-1]{AllyTeam=-4;}[TEAM2]{AllyTeam=1;}"
                                      "[TEAM3]{StartPosX=12abc;}[ALLYTEAM-4]{StartRectRight=7;}}", true},
    {"numbers out of range", "[GAME]{NumPlayers=99999999999;NumUsers=-3;[PLAYER0]{Name=a;Rank=-99999999999;"
                             "Team=2147483647;}[TEAM2147483647]{AllyTeam=2147483648;}}", true},
    {"user numbers as no writer writes them", "[GAME]{NumPlayers=5;[PLAYER00]{Name=zero;}[PLAYER+1]{Name=plus;}"
                                              "[PLAYER 2]{Name=blank;}[AI2147483648]{Name=big;}[PLAYER3]{Name=three;}"
                                              "[PLAYER]{Name=none;}[PLAYERS]{Name=s;}}", true},
    {"NumUsers over NumPlayers", "[GAME]{NumPlayers=1;NumUsers=3;[PLAYER0]{Name=a;}[PLAYER2]{Name=c;}[PLAYER3]{Name=d;}}",
     true},
    {"comments of both kinds", "// [GAME]{GameType=Hidden;}\n[GAME]{/* GameType=Hidden; */GameType=Shown;"
                               "/*/NumPlayers=1;/**/[PLAYER0]{Name=a;// Name=b;\nTeam=1;}//\r\nMapName=M;}// end", true},
    {"a comment to the end", "[GAME]{GameType=A;/* never closed", true},
    {"a slash that starts a name", "[GAME]{/GameType=A;GameType=B;}", true},
    {"names with blanks", "[GAME]{GameType =A; MapName=B;\nNumPlayers\t=1;[PLAYER0]{ Name=a;}}", true},
    {"values with blanks, braces and brackets", "[GAME]{GameType= Veldt {Wars} [3];MapName=\n M \n;NumPlayers=1;"
                                                "[PLAYER0]{Name=a b;CountryCode= de;}}", true},
    {"escapes in section names", "[G\\AME]{Game\\Type=A;NumPlayers=1;[PLAY\\]ER0]{Name=a;}[PLAYER\\0]{Name=b;}}", true},
    {"UTF-8 in names and values", "[GAME]{GameType=J\xc3\xa4ger;NumPlayers=2;[PLAYER0]{Name=\xe2\x82\xac;"
                                  "CountryCode=\xc3\xa9s;}[PLAYER\xc3\xa9]{Name=x;}[PLAYER1]{N\xc3\xa4me=y;Name=z;}}",
     true},
    {"a closing brace at the top ends the text", "[GAME]{GameType=A;}}[GAME]{GameType=B;}", true},
    {"a closing brace before the game", "}[GAME]{GameType=B;}", true},
    {"sections left open at the end", "[GAME]{GameType=A;NumPlayers=1;[PLAYER0]{Name=a;[x]{", true},
    {"nesting at the reader's limit", "[GAME]{GameType=Deep;" + Repeat("[s]{", 99) + Repeat("}", 99) + "}", true},
    {"an empty game", "[GAME]{}", true},
    {"no game", "[OTHER]{NumPlayers=4;}", true},
    {"only blanks", " \n\t ", true},
    {"nesting past the reader's limit", "[GAME]{GameType=Deep;" + Repeat("[s]{", 100) + Repeat("}", 100) + "}", false},
    {"a section without its brace", "[GAME] GameType=A;", false},
    {"a section name left open", "[GAME]{GameType=A;[PLAYER0", false},
    {"an escape at the end", "[GAME]{GameType=A;[PLAYER0\\", false},
    {"a value without its end", "[GAME]{GameType=A", false},
    {"a name without a value", "[GAME]{GameType;}", false},
    {"a value where a name goes", "[GAME]{=A;}", false},
    {"a stray semicolon", "[GAME]{GameType=A;;}", false},
    {"a stray brace", "{[GAME]{GameType=A;}", false},
};

// Reads every script twice into fresh battles and compares their text forms, so the tree's result
// is the reference and no expected battle is written out by hand.
TEST(ScriptKeys, OnePassGivesTheTreesBattle)
{
    for (const Case& c : kCases) {
        OfflineBattle tree;
        // The tree takes decoded text, while the pass below works on the same bytes undecoded.
        // Names and values outside ASCII therefore have to come out equal by two different ways.
        ReplayList::GetBattleFromScript(wxString::FromUTF8(c.script.data(), c.script.size()), tree);
        OfflineBattle pass;
        const bool took = ReplayList::GetBattleFromScriptBytes(c.script.data(), c.script.size(), pass);
        // Being refused is part of the contract: a script the tree would complain about must
        // return false, so that its errors still get logged by the tree.
        EXPECT_EQ(took, c.well_formed) << c.what;
        // A refused script must leave the battle as newly made. The caller hands it to the tree
        // next, and values already filled in by the pass would mix with the tree's.
        if (took)
            EXPECT_EQ(BattleText(pass), BattleText(tree)) << c.what;
        else
            EXPECT_EQ(BattleText(pass), BattleText(OfflineBattle())) << c.what;
    }
}

// Looks at the keys directly, below the level of a battle. Names match in any case, and the first
// node with a name holds it, be it a value or a section.
TEST(ScriptKeys, FirstNodeOfANameWins)
{
    const std::string script = "[GAME]{GameType=A;gametype=B;[MapName]{}MapName=M;PLAYER1=v;[player1]{Name=x;}"
                               "[PLAYER2]{Name=y;}[Player2]{Name=z;}}";
    ScriptKeys keys;
    // Asserted, since nothing that follows means anything if the script was refused.
    ASSERT_TRUE(keys.Read(script.data(), script.size()));
    ASSERT_TRUE(keys.HasGame());
    const ScriptKeys::Section& game = keys.Game();
    // The state is asserted before the value is used, as a key has a value to read in the state
    // kValue. "GameType=A" came first, so "gametype=B" is passed over.
    ASSERT_EQ(game.state[ScriptKeys::kGameType], ScriptKeys::Section::kValue);
    // A value is a start and a length, and the string must be built from both.
    EXPECT_EQ(std::string(game.value[ScriptKeys::kGameType], game.length[ScriptKeys::kGameType]), "A");
    // The empty section [MapName] holds the name, so "MapName=M" after it is ignored. The key is
    // kTaken, which differs from kNone, the state of a key like NumPlayers that does not occur.
    EXPECT_EQ(game.state[ScriptKeys::kMapName], ScriptKeys::Section::kTaken);
    EXPECT_EQ(game.state[ScriptKeys::kNumPlayers], ScriptKeys::Section::kNone);
    // The value "PLAYER1=v" came before the section [player1] and blocks it, so there is no such
    // player to find.
    EXPECT_EQ(keys.Find(ScriptKeys::kPlayer, "1"), nullptr);
    // The number is looked up as text. Of [PLAYER2] and [Player2] the first is kept, which gives
    // the name "y" and not "z".
    const ScriptKeys::Section* two = keys.Find(ScriptKeys::kPlayer, "2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(std::string(two->value[ScriptKeys::kName], two->length[ScriptKeys::kName]), "y");
}

using ScriptKeysListed = LobbyControllerTest;

// Follows a refused script through GetReplayInfos, the way a replay is listed, to see the tree
// take over. A broken script is no reason to drop the replay: the call still succeeds with what
// could be read.
TEST_F(ScriptKeysListed, ABrokenScriptIsReadByTheTreeWithItsErrorsLogged)
{
    // The section name [x] is followed by "y" where its opening brace should be. The game and the
    // player stand before that point, so they are read before the error.
    const std::string script = "[GAME]{GameType=Broken;NumPlayers=1;[PLAYER0]{Name=a;}[x] y=1;}";
    const std::string bytes = ReplayBytes(standin::ReplayHeader(), script);
    // The source is given the address and size of `bytes`, which is a named local so that it lives
    // as long as the source does.
    MemoryReplaySource file(bytes.data(), bytes.size());
    Replay replay;
    LogCapture log;
    ASSERT_TRUE(ReplayList::GetReplayInfos("demos/x.trp", file, replay));
    // This message comes from the tree's reader, so finding it shows that the script went there.
    // It is checked before the second reading below, which works on the same broken text.
    EXPECT_TRUE(log.HasContaining("TDF parsing error"));
    OfflineBattle tree;
    ReplayList::GetBattleFromScript(wxString::FromUTF8(script), tree);
    EXPECT_EQ(BattleText(replay.battle), BattleText(tree));
    // Agreeing with the tree would also hold if both had read nothing. The name shows that the
    // part before the error was kept.
    EXPECT_EQ(replay.mod_name, "Broken");
}

// The three bytes e0 81 b5 carry the bits 0000, 000001 and 110101, together 0x75, the letter "u".
// A reader comparing raw bytes would not see "NumPlayers" here, so the listing has to give the
// same battle as the decoded text does.
TEST_F(ScriptKeysListed, LongerFormsOfCharactersAreReadAsTheDecoderReadsThem)
{
    // "u" of "NumPlayers" in three bytes, which the toolkit's decoder takes for "u".
    const std::string script = "[GAME]{GameType=Long;N\xe0\x81\xb5mPlayers=1;[PLAYER0]{Name=\xc3\xa9;}}";
    const std::string bytes = ReplayBytes(standin::ReplayHeader(), script);
    MemoryReplaySource file(bytes.data(), bytes.size());
    Replay replay;
    ASSERT_TRUE(ReplayList::GetReplayInfos("demos/x.trp", file, replay));
    OfflineBattle tree;
    ReplayList::GetBattleFromScript(wxString::FromUTF8(script), tree);
    EXPECT_EQ(BattleText(replay.battle), BattleText(tree));
    // Two battles without players would be equal too. One user shows that the key was recognised
    // as NumPlayers and its count used.
    EXPECT_EQ(replay.battle.GetNumUsers(), 1);
}

} // namespace
