// Reading one replay file: the name's parts, the header's numbers and times, the script
// and the battle rebuilt from it, from bytes in memory and through the content library.
#include "replays/replay.h"
#include "replays/replaylist.h"
#include "replays/replaysource.h"
#include "replays/replaytest.h"
#include "ui/lobby/lobbytest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

using ReplayFile = LobbyControllerTest;

// Reads a replay from bytes in memory, with no file and no content library. The path serves for
// the fields taken from the name. False means that the replay would be left out of the list.
bool ReadBytes(const std::string& bytes, Replay& replay, const wxString& path = "demos/x.trp")
{
    MemoryReplaySource file(bytes.data(), bytes.size());
    return ReplayList::GetReplayInfos(path, file, replay);
}

// Local time in a zone three hours east of UTC, without summer time, while in scope.
class FixedZone
{
public:
    FixedZone()
    {
        // The value is copied into m_old before setenv() runs, as the pointer from getenv() may no
        // longer hold the old text afterwards.
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        // The sign in a POSIX zone counts westwards, so "XST-3" is three hours ahead of UTC. No
        // second zone name follows, which means no summer time.
        setenv("TZ", "XST-3", 1);
        // Makes the C library take up the changed variable before times are converted. The
        // destructor needs the same call after it has put the old value back.
        tzset();
    }
    ~FixedZone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Kept apart from the text, because a TZ that was set but empty has to be restored as empty
    // and not removed.
    bool m_had = false;
    std::string m_old;
};

TEST(ReplayFileName, MapAndVersionFromTheName)
{
    struct Case {
        const char* path;
        const char* map;
        const char* version;
    };
    // The part after the last underscore, without the extension, is the version; the first two
    // parts are skipped, and what lies between is the map with its underscores. With three parts
    // nothing is left for the map, so "NoVersion" becomes the version. A dot in a folder's name
    // does not count as an extension.
    const Case cases[] = {
        {"x.trp", "", ""},
        {"20100315_201500_Twin_Rivers_v3_0.79.trp", "Twin_Rivers_v3", "0.79"},
        {"demos/20090101_123456_Some_Map_v2_0.78.trp", "Some_Map_v2", "0.78"},
        {"demos/old/20090101_123456_Plain_0.78.trp", "Plain", "0.78"},
        {"demos/20090101_123456_NoVersion.trp", "", "NoVersion"},
        {"demos/no_underscore_enough", "", "enough"},
        {"demos/a.b/20090101_1_M_1.trp", "M", "1"},
    };
    for (const Case& c : cases) {
        Replay replay;
        ReplayList::SplitFileName(c.path, replay);
        EXPECT_EQ(replay.map_name, c.map) << c.path;
        EXPECT_EQ(replay.engine_version, c.version) << c.path;
    }
}

TEST(ReplayHeader, TimesInLocalTimeFromTheLowWord)
{
    FixedZone zone;
    struct Case {
        int64_t start;
        const char* date;
    };
    // The low 32 bits are read as a signed number of seconds. 0x12345678FFFFFFFF has the low word
    // 0xFFFFFFFF, which is -1: one second before 1970 in UTC and 02:59:59 in the zone of this
    // test.
    const Case cases[] = {
        {0, "1970-01-01 03:00:00"},
        {1710274544, "2024-03-12 23:15:44"},
        // The low word's top bit set is before 1970, whatever the high word holds.
        {static_cast<int64_t>(0xDEADBEEF80000000ULL), "1901-12-13 23:45:52"},
        {static_cast<int64_t>(0x0000000180000000ULL), "1901-12-13 23:45:52"},
        {static_cast<int64_t>(0x12345678FFFFFFFFULL), "1970-01-01 02:59:59"},
    };
    for (const Case& c : cases) {
        standin::ReplayHeader header;
        header.startTime = c.start;
        header.duration = 3725;
        const std::string bytes = ReplayBytes(header, SimpleScript());
        Replay replay;
        ASSERT_TRUE(ReadBytes(bytes, replay));
        EXPECT_EQ(replay.date, c.date) << c.start;
        EXPECT_EQ(replay.duration, 3725);
        // The size is that of the whole file, with header, script and stream.
        EXPECT_EQ(replay.size, static_cast<int>(bytes.size()));
    }
}

TEST(ReplayScript, ReadUpToTheFirstZeroByte)
{
    std::string script = SimpleScript();
    const size_t cut = script.find("\t[PLAYER1]");
    // The zero replaces the tab in front of the second player, so the text breaks off inside
    // [GAME] with its closing brace missing. What came before still has to be read.
    script[cut] = '\0';
    const std::string bytes = ReplayBytes(standin::ReplayHeader(), script);
    MemoryReplaySource file(bytes.data(), bytes.size());
    wxString read;
    ReplayList::GetScriptFromReplay(file, read);
    EXPECT_EQ(read, wxString::FromUTF8(SimpleScript().substr(0, cut)));

    Replay replay;
    ASSERT_TRUE(ReadBytes(bytes, replay));
    // The script announces two players, but one section is left before the cut, and the users are
    // counted by the sections found.
    EXPECT_EQ(replay.battle.GetNumUsers(), 1);
}

TEST(ReplayScript, FilesLeftOutQuietly)
{
    const std::string script = SimpleScript();
    const std::string whole = ReplayBytes(standin::ReplayHeader(), script);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each header changes one number and leaves the others at their defaults, so a case that is
    // wrongly accepted points to that number.
    standin::ReplayHeader empty;
    empty.scriptLength = 0;
    standin::ReplayHeader huge;
    huge.scriptLength = std::numeric_limits<int32_t>::max();
    standin::ReplayHeader negativeOffset;
    negativeOffset.scriptOffset = -4;
    standin::ReplayHeader negativeLength;
    negativeLength.scriptLength = -100;
    standin::ReplayHeader pastTheEnd;
    // 1 << 20 is 1048576 bytes, far beyond the end of a file with this short script.
    pastTheEnd.scriptOffset = 1 << 20;
    // Bytes that are no UTF-8 reject the whole file: 0xC3 opens a two-byte sequence that "("
    // cannot complete, and ED A0 80 would be the surrogate U+D800. The last script is given its
    // length, 9, since as a plain C string it would be empty.
    const Case cases[] = {
        {"shorter than the header", whole.substr(0, 70)},
        {"no bytes at all", std::string()},
        {"an empty script", ReplayBytes(empty, script)},
        // Read up to the end of the file: the stream's bytes are no UTF-8.
        {"length 2^31-1", ReplayBytes(huge, script)},
        {"a negative offset", ReplayBytes(negativeOffset, script)},
        {"a negative length", ReplayBytes(negativeLength, script)},
        {"an offset past the end", ReplayBytes(pastTheEnd, script)},
        {"invalid UTF-8", ReplayBytes(standin::ReplayHeader(), "[GAME]{Name=\xc3\x28;}")},
        {"an encoded surrogate", ReplayBytes(standin::ReplayHeader(), "[GAME]{Name=\xed\xa0\x80;}")},
        {"a script starting with a zero byte", ReplayBytes(standin::ReplayHeader(), std::string("\0[GAME]{}", 9))},
    };
    for (const Case& c : cases) {
        Replay replay;
        EXPECT_FALSE(ReadBytes(c.bytes, replay)) << c.what;
    }
}

TEST(ReplayScript, LengthHeldToTheFile)
{
    // A length far beyond the file reads what the file has.
    standin::ReplayHeader huge;
    huge.scriptLength = std::numeric_limits<int32_t>::max();
    // Without a stream the end of the file is also the end of the script, so the text stays valid
    // UTF-8. The same length over a file from ReplayBytes() takes in the stream's 0xFF and is
    // refused.
    const std::string bytes = standin::MakeReplayFile(huge, SimpleScript(), std::string());
    MemoryReplaySource file(bytes.data(), bytes.size());
    wxString read;
    ReplayList::GetScriptFromReplay(file, read);
    EXPECT_EQ(read, wxString::FromUTF8(SimpleScript()));
}

TEST(ReplayScript, CharactersUtf8CannotCarryAreReplaced)
{
    // A script that came another way than from a file may hold them.
    wxString script = "[GAME]{GameType=X";
    script += wxUniChar(0xD800);
    script += ";NumPlayers=1;[PLAYER0]{Name=a";
    script += wxUniChar(0xDFFF);
    script += ";}}";
    OfflineBattle battle;
    ReplayList::GetBattleFromScript(script, battle);
    // EF BF BD is U+FFFD, the replacement character. It takes the place of the lone surrogate and
    // parsing goes on, so the player whose name holds another one is still found.
    EXPECT_EQ(battle.GetHostModName(), wxString::FromUTF8("X\xef\xbf\xbd"));
    EXPECT_EQ(battle.GetNumUsers(), 1);
}

// One script for many rules at once. Two players share team 0, a player and an AI share the number
// 2, two sections bear one name, the AI's host 7 has no section, team 4 has none either, and
// PLAYER9 lies outside the six numbers that NumUsers announces. Changing a number here moves
// several expectations of the test below.
const char* const kFullScript =
    "[GAME]\n{\n"
    "\tGameType=Veldt Wars 3.1;\n\tModHash=-1;\n\tMapName=Ashen Gorge v4;\n\tMapHash=123;\n"
    "\tNumPlayers=3;\n\tNumUsers=6;\n"
    "\t[PLAYER0]\n\t{\n\t\tName=Zo\xc3\xab;\n\t\tCountryCode=fr;\n\t\tTeam=0;\n\t\tRank=2;\n\t}\n"
    "\t[PLAYER1]\n\t{\n\t\tName=Ardentia;\n\t\tCountryCode=fi;\n\t\tTeam=0;\n\t}\n"
    "\t[PLAYER2]\n\t{\n\t\tName=hidden;\n\t\tTeam=1;\n\t}\n"
    "\t[AI2]\n\t{\n\t\tName=Gull_bot;\n\t\tShortName=Gullwing;\n\t\tVersion=1.2;\n\t\tHost=7;\n\t\tTeam=1;\n\t}\n"
    "\t[PLAYER3]\n\t{\n\t\tName=watcher;\n\t\tSpectator=1;\n\t\tTeam=4;\n\t}\n"
    "\t[PLAYER4]\n\t{\n\t\tName=watcher;\n\t\tSpectator=1;\n\t\tTeam=4;\n\t\tRank=6;\n\t}\n"
    "\t[PLAYER9]\n\t{\n\t\tName=beyond;\n\t}\n"
    "\t[TEAM0]\n\t{\n\t\tAllyTeam=1;\n\t\tRGBColor=1 0.5 0;\n\t\tStartPosX=100;\n\t\tStartPosY=200;\n"
    "\t\tHandicap=5;\n\t}\n"
    "\t[TEAM1]\n\t{\n\t\tAllyTeam=2;\n\t\tRGBColor=0 0 1;\n\t}\n"
    "\t[ALLYTEAM1]\n\t{\n\t\tStartRectLeft=0.125;\n\t\tStartRectTop=0;\n\t\tStartRectRight=1.000;\n"
    "\t\tStartRectBottom=0.9;\n\t}\n"
    "\t[ALLYTEAM2]\n\t{\n\t\tStartRectLeft=0.5;\n\t\tStartRectTop=0.5;\n\t\tStartRectRight=1;\n"
    "\t\tStartRectBottom=1;\n\t}\n"
    "}\n";

TEST_F(ReplayFile, BattleRebuiltFromTheScript)
{
    const std::string bytes = ReplayBytes(standin::ReplayHeader(), kFullScript);
    Replay replay;
    ASSERT_TRUE(ReadBytes(bytes, replay));
    OfflineBattle& battle = replay.battle;
    EXPECT_EQ(replay.mod_name, "Veldt Wars 3.1");
    // The hash is shown as an unsigned 32-bit number, so -1 becomes 2^32 - 1. A positive one such
    // as 123 stays as written.
    EXPECT_EQ(battle.GetHostModHash(), "4294967295");
    EXPECT_EQ(battle.GetHostMapName(), "Ashen Gorge v4");
    EXPECT_EQ(battle.GetHostMapHash(), "123");
    EXPECT_FALSE(battle.MapExists());

    // Two sections of one name are one user, counted twice as spectators.
    ASSERT_EQ(battle.GetNumUsers(), 4);
    EXPECT_EQ(battle.GetSpectators(), 2u);
    // NumUsers, 6, is taken before NumPlayers, 3. It also sets how far the sections are looked
    // for: numbers 0 to 5.
    EXPECT_EQ(battle.GetBattleOptions().max_players, 6u);

    const User& zoe = battle.GetUser(wxString::FromUTF8("Zo\xc3\xab"));
    EXPECT_EQ(zoe.GetCountry(), "FR");
    EXPECT_EQ(zoe.GetStatus().rank, 2);
    const UserBattleStatus& first = zoe.GetBattleStatus();
    // The ally comes from the AllyTeam of [TEAM0] and not from the player's own Team, which is 0.
    EXPECT_EQ(first.ally, 1);
    EXPECT_EQ(first.pos.x, 100);
    EXPECT_EQ(first.pos.y, 200);
    EXPECT_EQ(first.handicap, 5);
    // Colour parts run from 0 to 1 in the script and from 0 to 255 here: 0.5 of 255 is 127.5 and
    // comes out as 128.
    EXPECT_EQ(first.colour, wxColour(255, 128, 0));
    // The second of the team takes what the first read.
    const User& ardentia = battle.GetUser("Ardentia");
    EXPECT_EQ(ardentia.GetBattleStatus().ally, 1);
    EXPECT_EQ(ardentia.GetBattleStatus().colour, wxColour(255, 128, 0));
    // A player section without Rank gives -1, which keeps it apart from a real rank of 0.
    EXPECT_EQ(ardentia.GetStatus().rank, -1);

    // The AI section wins over the player of its number; its host is missing.
    EXPECT_FALSE(battle.UserExists("hidden"));
    const UserBattleStatus& bot = battle.GetUser("Gull_bot").GetBattleStatus();
    EXPECT_EQ(bot.ai_library, "Gullwing");
    EXPECT_EQ(bot.ai_version, "1.2");
    EXPECT_EQ(bot.owner, "");
    // The bot's Team=1 leads to [TEAM1] and its AllyTeam=2. That section has no start position, so
    // the position stays at -1.
    EXPECT_EQ(bot.ally, 2);
    EXPECT_EQ(bot.pos.x, -1);

    // A team without its section keeps the defaults.
    const User& watcher = battle.GetUser("watcher");
    EXPECT_TRUE(watcher.GetBattleStatus().spectator);
    // Rank stands in the second of the two sections alone, so the later section has updated the
    // user that the first one made.
    EXPECT_EQ(watcher.GetStatus().rank, 6);
    EXPECT_EQ(watcher.GetBattleStatus().ally, 0);
    EXPECT_EQ(watcher.GetBattleStatus().pos.x, -1);
    EXPECT_FALSE(battle.UserExists("beyond"));

    // Fractions of start boxes are read as whole numbers.
    const BattleStartRect one = battle.GetStartRect(1);
    EXPECT_TRUE(one.exists);
    // The fractions are cut and not rounded: 0.125 and 0.9 both give 0, and 1.000 gives 1.
    EXPECT_EQ(one.left, 0);
    EXPECT_EQ(one.right, 1);
    EXPECT_EQ(one.bottom, 0);
    EXPECT_TRUE(battle.GetStartRect(2).exists);
    // Boxes are numbered by their section, and the script has no [ALLYTEAM0].
    EXPECT_FALSE(battle.GetStartRect(0).exists);
}

TEST_F(ReplayFile, BotOwnerAndUsersOfNumPlayers)
{
    const std::string script =
        "[GAME]{GameType=Iron Tide 1.4;MapName=Hollow Spire v1;NumPlayers=2;NumUsers=0;"
        "[PLAYER0]{Name=Morrow;Team=0;}[AI1]{Name=Brackish_bot;ShortName=Brackish;Host=0;Team=1;}"
        "[PLAYER2]{Name=late;}}";
    Replay replay;
    ASSERT_TRUE(ReadBytes(ReplayBytes(standin::ReplayHeader(), script), replay));
    // NumUsers=0 counts as not given, so NumPlayers=2 applies and the numbers 0 and 1 are read:
    // Morrow and the bot. PLAYER2 lies beyond them.
    EXPECT_EQ(replay.battle.GetNumUsers(), 2);
    // Host=0 is the number of a player section, and the owner is stored as that player's name.
    EXPECT_EQ(replay.battle.GetUser("Brackish_bot").GetBattleStatus().owner, "Morrow");
    EXPECT_TRUE(replay.battle.MapExists());
    // A missing ModHash leaves the hash empty and does not turn it into "0".
    EXPECT_EQ(replay.battle.GetHostModHash(), "");
}

TEST_F(ReplayFile, NoGameSectionStillListed)
{
    Replay replay;
    // A script that is not empty is enough for the replay to be accepted. NumPlayers counts inside
    // [GAME] alone, so the 4 in the other section is not used.
    ASSERT_TRUE(ReadBytes(ReplayBytes(standin::ReplayHeader(), "[OTHER]{NumPlayers=4;}"), replay));
    EXPECT_EQ(replay.mod_name, "");
    EXPECT_EQ(replay.battle.GetHostMapName(), "");
    EXPECT_EQ(replay.battle.GetNumUsers(), 0);
    EXPECT_EQ(replay.battle.GetBattleOptions().max_players, 0u);
    EXPECT_EQ(replay.battle.GetSpectators(), 0u);
}

TEST_F(ReplayFile, ThroughTheContentLibraryAsFromMemory)
{
    FixedZone zone;
    standin::ReplayHeader header;
    header.startTime = 1722537000;
    header.duration = 59;
    const std::string bytes = ReplayBytes(header, kFullScript);
    const wxString name = WriteDemo("20240801_183000_Ashen_Gorge_v4_0.82.6.trp", bytes);

    Replay fromLibrary;
    // Without a source argument the file is opened by its name through the content library. Both
    // ways must fill the record alike.
    ASSERT_TRUE(ReplayList::GetReplayInfos(name, fromLibrary));
    Replay fromMemory;
    ASSERT_TRUE(ReadBytes(bytes, fromMemory, name));
    for (const Replay* r : {&fromLibrary, &fromMemory}) {
        EXPECT_EQ(r->filename, name);
        // The map and version come from the file's name, underscores included. The date does not:
        // the name says 18:30:00, while the header's start time gives 21:30:00 in this zone.
        EXPECT_EQ(r->map_name, "Ashen_Gorge_v4");
        EXPECT_EQ(r->engine_version, "0.82.6");
        EXPECT_EQ(r->date, "2024-08-01 21:30:00");
        EXPECT_EQ(r->duration, 59);
        EXPECT_EQ(r->size, static_cast<int>(bytes.size()));
        EXPECT_EQ(r->battle.GetNumUsers(), 4);
    }

    Replay missing;
    EXPECT_FALSE(ReplayList::GetReplayInfos("demos/none.trp", missing));
    // Takes the written file away, so that later tests do not find it among the listed replays.
    ClearWritableDemos();
}

} // namespace
