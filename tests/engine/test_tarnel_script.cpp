// The start script as the engine reads it: each variant as a whole text, then the
// rules one by one (numbering, runs, colours, start boxes, sides, refused bots, and
// other players' texts that must not add entries).
#include "battleroom/singleplayerbattle.h"
#include "core/checks.h"
#include "engine/tarnel.h"
#include "engine/tdfcontainer.h"
#include "tarnelfixture.h"
#include "tdftreetext.h"

#include "content/icorvane.h"
#include "support/commalocale.h"
#include "ui/ui.h"

#include <wx/filefn.h>

#include <clocale>
#include <deque>
#include <sstream>

namespace {

// Expected texts are written with four blanks where the script has a tab.
wxString Golden(const char* text)
{
    wxString golden = wxString::FromUTF8(text);
    // A raw text opens with a line break. One is taken off, so a text that starts with two keeps a
    // blank line.
    if (golden.StartsWith("\n"))
        golden.Remove(0, 1);
    wxString out;
    for (const wxString& line : wxSplit(golden, '\n', '\0')) {
        size_t blanks = 0;
        // Whole groups of four leading blanks become tabs: six blanks give one tab and two blanks.
        // Past the end Mid gives an empty string, which ends the loop.
        while (line.Mid(blanks, 4) == "    ")
            blanks += 4;
        out += wxString(blanks / 4, '\t') + line.Mid(blanks) + "\n";
    }
    // Each piece got a line break, one more than the text had. Without this step a text could not
    // stop in the middle of a line, as one ending in ModHash= does.
    out.RemoveLast();
    return out;
}

// A battle of the tests' own: its members are kept here; `me` names the own user.
class ScriptBattle : public IBattle
{
public:
    explicit ScriptBattle(const wxString& me) : m_me(me) {}

    User& GetMe() override { return UserExists(m_me) ? GetUser(m_me) : m_outsider; }

    // The status is written after AddUser, so these values stand whatever AddUser does to them.
    // Tests use the returned reference to set country and rank.
    User& Player(const wxString& nick, int team, int ally, const wxColour& colour, int side = 0)
    {
        m_users.emplace_back(nick);
        User& user = m_users.back();
        AddUser(user);
        UserBattleStatus& bs = user.GetBattleStatus();
        bs.team = team;
        bs.ally = ally;
        bs.colour = colour;
        bs.side = side;
        return user;
    }

    User& Spectator(const wxString& nick)
    {
        User& user = Player(nick, 9, 9, *wxBLACK);
        user.GetBattleStatus().spectator = true;
        return user;
    }

    // The owner is a nick and is not checked here, so a test can name one who is not in the
    // battle. The status is assigned again after OnBotAdded, so the bot carries exactly these
    // fields.
    User& Bot(const wxString& nick, const wxString& owner, const wxString& library, int team, int ally,
              const wxColour& colour, int side = 0)
    {
        UserBattleStatus bs;
        bs.owner = owner;
        bs.ai_library = library;
        bs.ai_version = "0.601";
        bs.team = team;
        bs.ally = ally;
        bs.colour = colour;
        bs.side = side;
        User& bot = OnBotAdded(nick, bs);
        bot.GetBattleStatus() = bs;
        return bot;
    }

private:
    wxString m_me;
    User m_outsider{"outsider"};
    std::deque<User> m_users; // addresses stay put
};

// Content access serves the stand-in library (all features, or without the skirmish AI
// functions); loading moves the working folder, which is put back.
class ScriptTest : public TarnelTest
{
protected:
    void SetUp() override
    {
        TarnelTest::SetUp();
        Load(CORVANE_STANDIN_FULL);
    }

    void TearDown() override
    {
        corvane().FreeCorvaneLib();
        TarnelTest::TearDown();
    }

    static void Load(const char* library)
    {
        const wxString cwd = wxGetCwd();
        ASSERT_TRUE(corvane().LoadCorvaneLib(wxString::FromUTF8(library)));
        wxSetWorkingDirectory(cwd);
    }

    // The game and map of the stand-in, and the texts their hashes give.
    static void SetContent(IBattle& battle)
    {
        battle.SetHostMod("Iron Tide 1.4", wxEmptyString);
        battle.SetHostMap("Cinder Reach v2", wxEmptyString);
    }

    // Asks the loaded library for both hashes, so one must be loaded first. Works on a copy; a
    // text without the two marks comes back unchanged.
    static wxString WithHashes(wxString golden)
    {
        golden.Replace("$MOD", corvane().GetMod("Iron Tide 1.4").hash);
        golden.Replace("$MAP", corvane().GetMapEx("Cinder Reach v2").hash);
        return golden;
    }

    // Alice hosts; Bob watches; her bot Carl plays in a team and alliance of his own;
    // Dora and Erik share a team in Alice's alliance.
    static void FillMixedBattle(ScriptBattle& battle)
    {
        // Positions go by nick: Alice 0, Bob 1, Carl 2, Dora 3, Erik 4. Alliances 1 and 3 are
        // written as 0 and 1, and the mixed-case country codes in lower case.
        battle.SetFounder("Alice");
        SetContent(battle);
        User& alice = battle.Player("Alice", 0, 1, wxColour(255, 128, 0), 1);
        alice.SetCountry("DE");
        alice.GetStatus().rank = 3;
        User& bob = battle.Spectator("Bob");
        bob.SetCountry("us");
        bob.GetStatus().rank = 1;
        battle.Bot("Carl", "Alice", "RAI", 1, 3, wxColour(0, 0, 255), 0).GetBattleStatus().handicap = 10;
        battle.Player("Dora", 2, 1, wxColour(0, 255, 0), 2).SetCountry("Fr");
        // Erik's colour and side differ from Dora's, which shows whose values their common TEAM
        // section takes: hers, as the first of the two.
        User& erik = battle.Player("Erik", 2, 1, wxColour(10, 20, 30), 0);
        erik.SetCountry("se");
        erik.GetStatus().rank = 2;
    }
};

class FeatureScriptTest : public ScriptTest, public testing::WithParamInterface<bool>
{
protected:
    // Goes straight to TarnelTest::SetUp, because ScriptTest's own would load the full library
    // first. The inherited TearDown frees whichever one was loaded.
    void SetUp() override
    {
        TarnelTest::SetUp();
        Load(GetParam() ? CORVANE_STANDIN_FULL : CORVANE_STANDIN_NOFEATURES);
        ASSERT_EQ(corvane().SupportsFeature(kCorvaneSkirmishAI), GetParam());
    }
};

// A TEST_P of this fixture runs twice. With the skirmish AI functions a bot gets an AI section of
// its own; without them its library is an AIDLL entry in its team.
INSTANTIATE_TEST_SUITE_P(SkirmishAi, FeatureScriptTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "AiSections" : "OldStyleBots";
                         });

} // namespace

// The own user is not the founder, and the comparison is exact, so a player, team or game entry
// would fail it. The source port is set in both cases, which leaves the NAT type to decide: 0
// writes no SourcePort, 1 writes 16950.
TEST_F(ScriptTest, ClientScriptHoldsOnlyTheConnection)
{
    struct Case {
        int nat;
        const char* script;
    } const cases[] = {
        {0, R"(
[GAME]
{
    HostIP=10.1.2.3;
    HostPort=8453;
    IsHost=0;
    MyPlayerName=Alice;
}
)"},
        {1, R"(
[GAME]
{
    HostIP=10.1.2.3;
    HostPort=8453;
    SourcePort=16950;
    IsHost=0;
    MyPlayerName=Alice;
}
)"},
    };
    for (const Case& c : cases) {
        ScriptBattle battle("Alice");
        battle.SetFounder("Host");
        battle.SetHostIp("10.1.2.3");
        battle.SetHostPort(8453);
        battle.SetMyInternalUdpSourcePort(16950);
        battle.SetNatType(c.nat);
        battle.Player("Alice", 0, 0, *wxRED);
        battle.Player("Host", 1, 1, *wxBLUE);
        EXPECT_EQ(Tarnel::WriteScriptTxt(battle), Golden(c.script)) << "NAT type " << c.nat;
    }
}

// The founder is the relay, not the own user. With the flag set the script is a client's, with the
// given address and the own nick; with it clear the same battle gives a host's script for RelayBot
// on localhost. The test sets no port, so 8452 is the default.
TEST_F(ScriptTest, RelayHostedBattleGivesTheRelayHostsScriptOnlyWithTheFlagClear)
{
    ScriptBattle battle("Alice");
    battle.SetFounder("RelayBot");
    battle.SetRelayHosted(true);
    battle.SetHostIp("10.9.9.9");
    SetContent(battle);
    battle.Player("Alice", 0, 0, *wxRED);
    battle.Player("RelayBot", 1, 1, *wxBLUE);

    battle.SetGeneratingScript(true);
    EXPECT_EQ(Tarnel::WriteScriptTxt(battle), Golden(R"(
[GAME]
{
    HostIP=10.9.9.9;
    HostPort=8452;
    IsHost=0;
    MyPlayerName=Alice;
}
)"));
    battle.SetGeneratingScript(false);
    const wxString host = Tarnel::WriteScriptTxt(battle);
    EXPECT_TRUE(host.StartsWith(Golden(R"(
[GAME]
{
    HostIP=localhost;
    HostPort=8452;
    IsHost=1;
    MyPlayerName=RelayBot;

    ModHash=)")))
        << host;
}

// For a host, NAT type 1 puts the own source port 16950 in place of the default 8452. The
// SourcePort entry, which a client would get, is left out.
TEST_F(ScriptTest, HostWithHolePunchingListensOnItsOwnSourcePort)
{
    ScriptBattle battle("Alice");
    battle.SetFounder("Alice");
    battle.SetNatType(1);
    battle.SetMyInternalUdpSourcePort(16950);
    SetContent(battle);
    battle.Player("Alice", 0, 0, *wxRED);
    const wxString script = Tarnel::WriteScriptTxt(battle);
    EXPECT_TRUE(script.StartsWith(Golden(R"(
[GAME]
{
    HostIP=localhost;
    HostPort=16950;
    IsHost=1;
    MyPlayerName=Alice;

)")))
        << script;
    EXPECT_FALSE(script.Contains("SourcePort"));
}

// A whole host script, joined from pieces because the two bot styles differ in two places. Numbers
// count all users, bots included: Carl takes 2 even when he has no AI section, so the players are
// 0, 1, 3 and 4. NumPlayers is 4, with the spectator but without the bot, and NumUsers is 5.
TEST_P(FeatureScriptTest, MixedBattleNumbersWithGapsAndWritesEachRunOnce)
{
    ScriptBattle battle("Alice");
    FillMixedBattle(battle);
    // Bob's Team=0 is not the number in his status, which is 9.
    const char* players = R"(
    [PLAYER0]
    {
        Name=Alice;
        CountryCode=de;
        Spectator=0;
        Rank=3;
        Team=0;
    }
    [PLAYER1]
    {
        Name=Bob;
        CountryCode=us;
        Spectator=1;
        Rank=1;
        Team=0;
    }
    [PLAYER3]
    {
        Name=Dora;
        CountryCode=fr;
        Spectator=0;
        Rank=0;
        Team=2;
    }
    [PLAYER4]
    {
        Name=Erik;
        CountryCode=se;
        Spectator=0;
        Rank=2;
        Team=2;
    }
)";
    const char* ai = R"(
    [AI2]
    {
        Name=Carl;
        ShortName=RAI;
        Version=0.601;
        Team=1;
        Host=0;
    }
)";
    const char* bot_team = GetParam() ? R"(
    [TEAM1]
    {
        TeamLeader=0;
)"
                                      : R"(
    [TEAM1]
    {
        AIDLL=RAI;
        TeamLeader=0;
)";
    // The option sections are empty because no options were loaded. TEAM2 appears once for Dora
    // and Erik, led by her number 3; Carl's team is led by his owner, 0. Alliances go by runs of
    // neighbours: Alice, Carl, then Dora with Erik give 0, 1, 0, so ALLYTEAM0 comes twice. Colours
    // are divided by 255, so 128 becomes 0.501961.
    const wxString expected = Golden(R"(
[GAME]
{
    HostIP=localhost;
    HostPort=8452;
    IsHost=1;
    MyPlayerName=Alice;

    ModHash=$MOD;
    MapHash=$MAP;
    Mapname=Cinder Reach v2;
    GameType=Iron Tide 1.4;
    startpostype=0;
    [mapoptions]
    {
    }
    [modoptions]
    {
    }
    NumRestrictions=0;
    [RESTRICT]
    {
    }

    NumPlayers=4;
    NumUsers=5;

)") + Golden(players) +
                              (GetParam() ? Golden(ai) : wxString()) + Golden(R"(

    [TEAM0]
    {
        TeamLeader=0;
        AllyTeam=0;
        RGBColor=1 0.501961 0;
        Side=Ashfall;
        Handicap=0;
    }
)") + Golden(bot_team) +
                              Golden(R"(
        AllyTeam=1;
        RGBColor=0 0 1;
        Side=Meridian;
        Handicap=10;
    }
    [TEAM2]
    {
        TeamLeader=3;
        AllyTeam=0;
        RGBColor=0 1 0;
        Side=Tidewardens;
        Handicap=0;
    }

    [ALLYTEAM0]
    {
        NumAllies=0;
    }
    [ALLYTEAM1]
    {
        NumAllies=0;
    }
    [ALLYTEAM0]
    {
        NumAllies=0;
    }
}
)");
    EXPECT_EQ(Tarnel::WriteScriptTxt(battle), WithHashes(expected));
}

// Bot1 sorts before Player, so the bot is AI0 and the player PLAYER1, and the TEAM and ALLYTEAM
// sections begin with number 1. PLAYER sections still precede AI sections. The player's colour and
// start position type 3 come with the battle; the test sets neither. The lobby's y is written as
// StartPosZ.
TEST_F(ScriptTest, SinglePlayerGameWithABotAndPositionsChosenInTheLobby)
{
    SinglePlayerBattle battle(ui(), nullptr);
    SetContent(battle);
    // Loading fills the two option sections of the script. Without it they would be empty, as in
    // the mixed battle.
    ASSERT_TRUE(battle.GetOptionsWrapper().Load(ModOptions, "Iron Tide 1.4"));
    ASSERT_TRUE(battle.GetOptionsWrapper().Load(MapOptions, "Cinder Reach v2"));
    // The units are written by name, not in the order added here: leviathan comes before skiff. A
    // limit of 0 is written like any other.
    battle.RestrictUnit("tide_skiff", 2);
    battle.RestrictUnit("tide_leviathan", 0);
    UserBattleStatus& me = battle.GetMe().GetBattleStatus();
    me.team = 0;
    me.ally = 0;
    me.side = 0;
    me.pos.x = 100;
    me.pos.y = 200;
    UserBattleStatus bot;
    bot.owner = battle.GetMe().GetNick();
    bot.ai_library = "KAI";
    bot.ai_version = "0.3";
    bot.team = 1;
    bot.ally = 1;
    bot.colour = wxColour(255, 0, 0);
    bot.side = 2;
    bot.handicap = 5;
    bot.pos.x = 300;
    bot.pos.y = 400;
    battle.OnBotAdded("Bot1", bot).GetBattleStatus() = bot;

    EXPECT_EQ(Tarnel::WriteScriptTxt(battle), WithHashes(Golden(R"(
[GAME]
{
    HostIP=localhost;
    HostPort=8452;
    IsHost=1;
    MyPlayerName=Player;

    ModHash=$MOD;
    MapHash=$MAP;
    Mapname=Cinder Reach v2;
    GameType=Iron Tide 1.4;
    startpostype=3;
    [mapoptions]
    {
        ashstorms=0;
        slagflow=slow;
    }
    [modoptions]
    {
        landcommanders=1;
        fleetname=Persistence;
        tidalpower=1;
        shipyardlimit=three;
    }
    NumRestrictions=2;
    [RESTRICT]
    {
        Unit0=tide_leviathan;
        Limit0=0;
        Unit1=tide_skiff;
        Limit1=2;
    }

    NumPlayers=1;
    NumUsers=2;

    [PLAYER1]
    {
        Name=Player;
        CountryCode=;
        Spectator=0;
        Rank=0;
        Team=0;
    }
    [AI0]
    {
        Name=Bot1;
        ShortName=KAI;
        Version=0.3;
        Team=1;
        Host=1;
    }

    [TEAM1]
    {
        TeamLeader=1;
        StartPosX=300;
        StartPosZ=400;
        AllyTeam=1;
        RGBColor=1 0 0;
        Side=Tidewardens;
        Handicap=5;
    }
    [TEAM0]
    {
        TeamLeader=1;
        StartPosX=100;
        StartPosZ=200;
        AllyTeam=0;
        RGBColor=1 1 0;
        Side=Meridian;
        Handicap=0;
    }

    [ALLYTEAM1]
    {
        NumAllies=0;
    }
    [ALLYTEAM0]
    {
        NumAllies=0;
    }
}
)")));
}

// Spectators count as players, so both numbers are 2. No team is opened, so their sections have no
// Team entry, and the team and alliance parts leave just their blank lines behind.
TEST_F(ScriptTest, OnlySpectatorsGivePlayersWithoutTeamsAndNoTeams)
{
    ScriptBattle battle("Alice");
    battle.SetFounder("Alice");
    SetContent(battle);
    battle.Spectator("Alice");
    battle.Spectator("Bob");
    const wxString script = Tarnel::WriteScriptTxt(battle);
    EXPECT_TRUE(script.EndsWith(Golden(R"(
    NumPlayers=2;
    NumUsers=2;

    [PLAYER0]
    {
        Name=Alice;
        CountryCode=;
        Spectator=1;
        Rank=0;
    }
    [PLAYER1]
    {
        Name=Bob;
        CountryCode=;
        Spectator=1;
        Rank=0;
    }


}
)")))
        << script;
}

// Box edges are given in 200ths of the map: 10 becomes 0.050 and 190 becomes 0.950. Boxes are
// filed under the battle's own alliance number, before 1 and 4 are written as 0 and 1, so box 1
// lands in ALLYTEAM0.
TEST_F(ScriptTest, StartBoxesHaveADecimalPointUnderACommaLocaleWhichStays)
{
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma";
    // Copied into a string, because a later setlocale call may overwrite what the returned pointer
    // refers to.
    const std::string before = setlocale(LC_NUMERIC, nullptr);

    ScriptBattle battle("Alice");
    battle.SetFounder("Alice");
    SetContent(battle);
    ASSERT_TRUE(battle.GetOptionsWrapper().SetValue("startpostype", "2", EngineOptions));
    battle.Player("Alice", 0, 1, *wxRED);
    battle.Player("Bob", 1, 4, *wxBLUE);
    battle.AddStartRect(1, 10, 20, 190, 200);
    battle.AddStartRect(4, 0, 0, 50, 50);
    battle.RemoveStartRect(4); // marked for deletion: no longer valid

    const wxString script = Tarnel::WriteScriptTxt(battle);
    EXPECT_EQ(setlocale(LC_NUMERIC, nullptr), before);
    EXPECT_TRUE(script.EndsWith(Golden(R"(
    [ALLYTEAM0]
    {
        NumAllies=0;
        StartRectLeft=0.050;
        StartRectTop=0.100;
        StartRectRight=0.950;
        StartRectBottom=1.000;
    }
    [ALLYTEAM1]
    {
        NumAllies=0;
    }
}
)")))
        << script;
    // Start positions belong to type 3 only.
    EXPECT_FALSE(script.Contains("StartPos"));
}

// The game has three sides, so 2 is the last index and 3 the first beyond them. Both 3 and -1
// leave the entry out instead of failing. With a single player, no other team's Side= can be
// mistaken for it.
TEST_F(ScriptTest, SideOnlyForAnIndexOfTheGamesSides)
{
    struct Case {
        int side;
        const char* entry; // nullptr: no "Side"
    } const cases[] = {{0, "Side=Meridian;"}, {2, "Side=Tidewardens;"}, {3, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        ScriptBattle battle("Alice");
        battle.SetFounder("Alice");
        SetContent(battle);
        battle.Player("Alice", 0, 0, *wxRED, c.side);
        const wxString script = Tarnel::WriteScriptTxt(battle);
        EXPECT_EQ(script.Contains("Side="), c.entry != nullptr) << c.side;
        if (c.entry) {
            EXPECT_TRUE(script.Contains(c.entry)) << c.side;
        }
    }
}

// The owner's number is needed for TeamLeader in both styles, and for Host in the AI section. Gone
// was never added, so there is no number to write, and the build throws.
TEST_P(FeatureScriptTest, BotWhoseOwnerLeftFailsTheBuild)
{
    ScriptBattle battle("Alice");
    battle.SetFounder("Alice");
    SetContent(battle);
    battle.Player("Alice", 0, 0, *wxRED);
    battle.Bot("Carl", "Gone", "RAI", 1, 1, *wxBLUE);
    EXPECT_THROW(Tarnel::WriteScriptTxt(battle), assert_exception);
}

// The same refusal seen through Run: the exception does not reach the caller but becomes a false
// result and an error line, and no engine is running afterwards. The bot itself is in the battle;
// its owner is not.
TEST_F(ScriptTest, BotThatLeftFailsTheSinglePlayerStart)
{
    SinglePlayerBattle battle(ui(), nullptr);
    SetContent(battle);
    UserBattleStatus bot;
    bot.owner = "Gone";
    bot.ai_library = "KAI";
    bot.team = 1;
    battle.OnBotAdded("Bot1", bot).GetBattleStatus() = bot;
    LogCapture log;
    Tarnel tarnel(ui());
    EXPECT_FALSE(tarnel.Run(battle));
    EXPECT_TRUE(log.Has("Couldn't write script.txt", wxLOG_Error));
    EXPECT_FALSE(tarnel.IsRunning());
}

// The library ends up in ShortName or in AIDLL, so both styles have to refuse alike. A plain name
// or a relative path is accepted; a ".." step or a leading separator is not, and a backslash
// counts as a separator. AI\..\evil is refused although it climbs no higher than where it began.
TEST_P(FeatureScriptTest, AiLibraryOutsideTheEnginesFoldersIsRefused)
{
    struct Case {
        const char* library;
        bool refused;
    } const cases[] = {
        {"KAI", false},         {"AI/Skirmish/KAI", false}, {"..", true},         {"../../lib/evil.so", true},
        {"AI/../../evil", true}, {"AI\\..\\evil", true},     {"/usr/lib/evil.so", true}, {"\\evil", true},
    };
    for (const Case& c : cases) {
        ScriptBattle battle("Alice");
        battle.SetFounder("Alice");
        SetContent(battle);
        battle.Player("Alice", 0, 0, *wxRED);
        battle.Bot("Carl", "Alice", c.library, 1, 1, *wxBLUE);
        if (c.refused) {
            LogCapture log;
            EXPECT_THROW(Tarnel::WriteScriptTxt(battle), assert_exception) << c.library;
            EXPECT_TRUE(log.HasContaining("Carl")) << c.library;
        } else {
            EXPECT_NO_THROW(Tarnel::WriteScriptTxt(battle)) << c.library;
        }
    }
}

// In the names and values used here, semicolons, brackets, braces and line breaks each become one
// underscore, so the length stays: Map;[x]\r\n} is written as Map__x____. The equals sign is kept,
// as in Name=x. The script is also parsed again, so that its sections are judged as a reader would
// find them.
TEST_P(FeatureScriptTest, OtherPlayersTextsCannotAddEntriesOrSections)
{
    ScriptBattle battle("Alice");
    battle.SetFounder("Alice");
    battle.SetHostMod("Iron Tide 1.4", wxEmptyString);
    battle.SetHostMap("Map;[x]\r\n}", wxEmptyString);
    battle.Player("Alice", 0, 0, *wxRED);
    User& eve = battle.Player("Eve;}\n[PLAYER9]{Name=x", 1, 1, *wxBLUE);
    eve.SetCountry("d;e");
    User& bot = battle.Bot("Carl}", "Alice", "KAI;AIDLL=evil", 2, 2, *wxGREEN);
    bot.GetBattleStatus().ai_version = "1\n[AI7]";
    battle.RestrictUnit("tide_skiff;Limit0=9", 1);
    ASSERT_TRUE(battle.GetOptionsWrapper().Load(ModOptions, "Iron Tide 1.4"));
    ASSERT_TRUE(battle.GetOptionsWrapper().SetValue("fleetname", "Ark;}\n[x]", ModOptions));

    const wxString script = Tarnel::WriteScriptTxt(battle);
    const std::string bytes = script.utf8_string();
    std::istringstream in(bytes);
    // Starts at -1, so that a count the parser never wrote is not taken for success.
    int errors = -1;
    PDataList tree = ParseTDF(in, &errors);
    EXPECT_EQ(errors, 0) << script;
    PDataList game(tree->Find("GAME"));
    ASSERT_TRUE(game.ok()) << script;
    // A leaf turns into an empty pointer when converted to PDataList, so what remains is the
    // section names in script order.
    std::vector<wxString> sections;
    for (const wxString& name : Names(game))
        if (PDataList(game->Find(name)).ok())
            sections.push_back(name);
    // Carl} was added last but sorts second, so the bot is number 1 and Eve number 2. A section
    // such as PLAYER9, AI7 or x would break the comparison.
    std::vector<wxString> expected = {"mapoptions", "modoptions", "RESTRICT", "PLAYER0", "PLAYER2"};
    if (GetParam())
        expected.push_back("AI1");
    // In position order: Alice, Carl}, Eve.
    for (const char* rest : {"TEAM0", "TEAM2", "TEAM1", "ALLYTEAM0", "ALLYTEAM2", "ALLYTEAM1"})
        expected.push_back(rest);
    EXPECT_EQ(sections, expected) << script;

    EXPECT_TRUE(script.Contains("\tMapname=Map__x____;\n")) << script;
    EXPECT_TRUE(script.Contains("\t\tName=Eve____PLAYER9__Name=x;\n")) << script;
    EXPECT_TRUE(script.Contains("\t\tCountryCode=d_e;\n")) << script;
    EXPECT_TRUE(script.Contains("\t\tfleetname=Ark____x_;\n")) << script;
    EXPECT_TRUE(script.Contains("\t\tUnit0=tide_skiff_Limit0=9;\n")) << script;
    EXPECT_TRUE(script.Contains(GetParam() ? "\t\tShortName=KAI_AIDLL=evil;\n" : "\t\tAIDLL=KAI_AIDLL=evil;\n"))
        << script;
    if (GetParam()) {
        EXPECT_TRUE(script.Contains("\t\tName=Carl_;\n")) << script;
        EXPECT_TRUE(script.Contains("\t\tVersion=1__AI7_;\n")) << script;
    }
}
