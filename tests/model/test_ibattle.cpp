// The battle model: defaults, the host's and the local map and game against the content
// (the stand-in library through content access), start boxes, restrictions, copies.
#include "content/standinpaths.h"
#include "content/tarnelcorvanelib.h"
#include "core/platform.h"
#include "modeltest.h"
#include "model/offlinebattle.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <memory>

namespace {

// The same path goes to Attach in SetUp and to Count in the tests, since the calls are counted per
// library.
const wxString kStandin = wxString::FromUTF8(CORVANE_STANDIN_FULL);

// Counts captured log lines, not occurrences: a line holding the text twice still adds one. Most
// callers compare the result with zero to show that something was not logged.
int CountLines(LogCapture& log, const wxString& text)
{
    int count = 0;
    for (const LogLine& line : log.Lines())
        count += line.text.Contains(text) ? 1 : 0;
    return count;
}

class BattleContent : public StandinContentTest
{
protected:
    void SetUp() override
    {
        calls.Attach(kStandin);
        map = corvane().GetMap(wxString("Cinder Reach v2"));
        mod = corvane().GetMod(wxString("Iron Tide 1.4"));
        // An empty hash would make the host's map match by name alone, and the tests that pass a
        // hash would then prove nothing about hashes.
        ASSERT_FALSE(map.hash.empty());
        ASSERT_FALSE(mod.hash.empty());
    }

    // From now on the content lacks the map and the game of the fixture (true), or is the
    // stand-in's own again (false).
    void WithoutMapAndGame(bool without)
    {
        // The directory is restored after the reload below, so that a change of it during loading
        // does not reach later steps or tests.
        const wxString cwd = wxGetCwd();
        if (without) {
            // CreateTempFileName also creates an empty file of that name. It is removed at once,
            // because the name is needed for the directory that the copy makes.
            m_folder = wxFileName::CreateTempFileName("vx-content");
            wxRemoveFile(m_folder);
            ASSERT_TRUE(CopyDirectory(wxString::FromUTF8(CORVANE_STANDIN_CONTENT), m_folder, true));
            ASSERT_TRUE(wxFileName::Rmdir(m_folder + "/maps/cinder_reach_v2.sdd", wxPATH_RMDIR_RECURSIVE));
            ASSERT_TRUE(wxFileName::Rmdir(m_folder + "/games/iron_tide_v1.4.sdd", wxPATH_RMDIR_RECURSIVE));
            // Set before LoadCorvaneLib below, because the library has to start with the changed
            // folder. setenv copies the text, so the temporary buffer of utf8_str may go
            // afterwards.
            setenv("CORVANE_CONTENT_DIR", m_folder.utf8_str(), 1);
        } else {
            unsetenv("CORVANE_CONTENT_DIR");
            wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
            m_folder.clear();
        }
        ASSERT_TRUE(corvane().LoadCorvaneLib(Library()));
        wxSetWorkingDirectory(cwd);
    }

    // The environment variable and the loaded library belong to the whole process. A test that
    // ended early, between taking the content away and giving it back, would otherwise leave the
    // next tests without the map and game.
    void TearDown() override
    {
        if (!m_folder.empty())
            WithoutMapAndGame(false);
    }

    // The temporary content folder while the map and game are missing, empty otherwise.
    wxString m_folder;
    StandinCalls calls;
    CorvaneMap map;
    CorvaneMod mod;
    LocalBattle battle;
};

} // namespace

TEST(IBattle, NewBattleDefaults)
{
    // Local to the test and without any content set up, so each value seen here comes from
    // construction alone.
    LocalBattle battle;
    BattleOptions& bo = battle.GetBattleOptions();
    EXPECT_EQ(-1, battle.GetBattleId());
    EXPECT_EQ(8452u, battle.GetHostPort());
    EXPECT_EQ(16941u, battle.GetMyExternalUdpSourcePort());
    EXPECT_EQ(16941u, battle.GetMyInternalUdpSourcePort());
    EXPECT_EQ(1, bo.rank_limit_action);
    // The flags are joined with "or", so a single one that is set makes the expectation fail.
    EXPECT_FALSE(bo.locked || bo.passworded || bo.relay_hosted || bo.lock_balance || bo.shown_in_list);
    EXPECT_FALSE(battle.GetInGame() || battle.MapExists() || battle.ModExists());
    EXPECT_EQ(0u, battle.GetNumRects());
    EXPECT_EQ(0u, battle.GetNumBots());
    EXPECT_TRUE(battle.GetCurrentPreset().empty());
    EXPECT_TRUE(battle.GetRestrictions().empty());
    EXPECT_TRUE(battle.GetParsedTeams().empty() && battle.GetParsedAllies().empty());
}

TEST_F(BattleContent, HostMapAndGameAgainstTheLocalContent)
{
    battle.SetHostMap(map.name, map.hash);
    battle.SetHostMod(mod.name, mod.hash);
    EXPECT_TRUE(battle.MapExists());
    EXPECT_TRUE(battle.ModExists());
    {
        // Opened after the host's map and game are set, so the count below covers just the two
        // loads and the sync test.
        LogCapture log;
        const CorvaneMap& local = battle.LoadMap();
        EXPECT_EQ(map.name, local.name);
        EXPECT_EQ(map.hash, local.hash);
        EXPECT_GT(local.info.width, 0);
        EXPECT_EQ(4, local.info.posCount);
        // IsSynced below compares the host's names and hashes with the local records, here the
        // ones read by these loads.
        EXPECT_EQ(mod.hash, battle.LoadMod().hash);
        EXPECT_TRUE(battle.IsSynced());
        EXPECT_EQ(0, CountLines(log, "does not exist"));
    }

    // The name alone is enough when the host gives no hash; another hash is another map.
    LocalBattle byname;
    // An empty hash means "not given". The name must still be known, as the last case with
    // "Nowhere Flats" shows.
    byname.SetHostMap(map.name, "");
    byname.SetHostMod(mod.name, "");
    EXPECT_TRUE(byname.MapExists() && byname.ModExists());
    // The name is in the content but its hash is not 12345, so the battle must answer that it
    // lacks the host's map.
    byname.SetHostMap(map.name, "12345");
    byname.SetHostMod(mod.name, "12345");
    EXPECT_FALSE(byname.MapExists() || byname.ModExists());
    byname.SetHostMap("Nowhere Flats", "");
    EXPECT_FALSE(byname.MapExists());
}

TEST_F(BattleContent, AnUnchangedHostMapAsksTheContentNothing)
{
    battle.SetHostMap(map.name, map.hash);
    battle.SetHostMod(mod.name, mod.hash);
    // Both records are loaded while the content still has them. Without this the LoadMap further
    // down would have to read a map that is gone.
    battle.LoadMap();
    battle.LoadMod();

    // The map and game go from the content; the battle does not notice until asked to.
    WithoutMapAndGame(true);
    // A failed ASSERT inside WithoutMapAndGame returns only from that helper, so the test makes
    // sure here that the content really changed.
    ASSERT_FALSE(corvane().MapExists(map.name));
    ASSERT_FALSE(corvane().ModExists(mod.name));

    {
        LogCapture log;
        // Same name and hash as before: the availability found earlier is kept. Had the content
        // been asked again, MapExists and ModExists would now be false.
        battle.SetHostMap(map.name, map.hash);
        battle.SetHostMod(mod.name, mod.hash);
        EXPECT_TRUE(battle.MapExists());
        EXPECT_TRUE(battle.ModExists());
        EXPECT_EQ(map.name, battle.LoadMap().name); // still loaded: not read again
        // A map read from the content would leave a GetMapEx line, so none may appear.
        EXPECT_EQ(0, CountLines(log, "GetMapEx"));
        EXPECT_EQ(0, CountLines(log, "does not exist"));
    }

    // This is the call that makes the battle test the content again, for the same names and
    // hashes. It works both ways: false now, and true once the content is back.
    battle.UpdateContentAvailability();
    EXPECT_FALSE(battle.MapExists());
    EXPECT_FALSE(battle.ModExists());

    WithoutMapAndGame(false);
    battle.UpdateContentAvailability();
    EXPECT_TRUE(battle.MapExists() && battle.ModExists());
}

TEST_F(BattleContent, SetLocalMapReplacesTheRecordOnlyWhenItDiffers)
{
    CorvaneMap other = corvane().GetMapEx(wxString("Korrigan Steppe"));
    battle.SetHostMap(map.name, map.hash);
    // The host names one map and the local record is another. LoadMap returns the local one and
    // does not replace it with the host's, while MapExists goes on answering for the host's map.
    battle.SetLocalMap(other);
    EXPECT_EQ("Korrigan Steppe", battle.LoadMap().name); // loaded: kept as given
    EXPECT_TRUE(battle.MapExists());                      // the test is of the host's map
    EXPECT_FALSE(battle.IsSynced());

    CorvaneMap renamed = other;
    // The width serves as a marker: name and hash equal the stored record's, so if the record were
    // replaced all the same, LoadMap would report a width of 1.
    renamed.info.width = 1; // same name and hash: not taken
    battle.SetLocalMap(renamed);
    EXPECT_EQ(other.info.width, battle.LoadMap().info.width);

    battle.SetLocalMod(mod);
    EXPECT_EQ(mod.name, battle.LoadMod().name);
}

TEST_F(BattleContent, LeavingMakesTheLibraryForgetItsCurrentGame)
{
    corvanelib().SetCurrentMod(mod.name);
    // Counted after the first SetCurrentMod, so it does not matter whether that call had to
    // initialise the library or found the game already current.
    const int inits = calls.Count(kStandin, "Init");
    corvanelib().SetCurrentMod(mod.name);
    EXPECT_EQ(inits, calls.Count(kStandin, "Init")); // the same game: nothing to do

    battle.AddStartRect(0, 1, 2, 3, 4);
    battle.OnUserAdded(battle.me);
    // My own leaving clears the start boxes and the library's current game. The same SetCurrentMod
    // that did nothing before must then cost exactly one more Init.
    battle.OnUserLeft(battle.me);
    EXPECT_EQ(0u, battle.GetNumRects());
    EXPECT_FALSE(battle.UserExists("me"));
    corvanelib().SetCurrentMod(mod.name);
    EXPECT_EQ(inits + 1, calls.Count(kStandin, "Init"));
}

// A battle of content not downloaded yet is a normal state, not a fault.
TEST(IBattle, MissingMapAndGameAreReturnedAsTheyWereWithoutALogLine)
{
    LocalBattle battle;
    battle.SetHostMap("Tundra", "123");
    battle.SetHostMod("Nothing 1.0", "456");
    LogCapture log;
    // Two rounds, because a failed load must not leave a half-filled record or a log line behind
    // for the next call either.
    for (int i = 0; i < 2; ++i) {
        const CorvaneMap& map = battle.LoadMap();
        EXPECT_TRUE(map.name.empty());
        EXPECT_EQ(0, map.info.width);
        EXPECT_TRUE(battle.LoadMod().name.empty());
    }
    EXPECT_EQ(0, CountLines(log, "runtime assertion"));
    EXPECT_EQ(0, CountLines(log, "does not exist"));
    // The failed loads do not touch what the host announced, so the battle can still tell which
    // map and game it lacks.
    EXPECT_EQ("Tundra", battle.GetHostMapName());
    EXPECT_EQ("123", battle.GetHostMapHash());
    EXPECT_EQ("Nothing 1.0", battle.GetHostModName());
    EXPECT_EQ("456", battle.GetHostModHash());
}

// A name or hash the host leaves empty is not compared, so "A" without a hash is in sync with a
// local "A" of hash 9. With hash 1 given, a local hash of 7 is out of sync.
TEST(IBattle, IsSyncedComparesOnlyWhatTheHostGives)
{
    struct Case {
        const char *hostmap, *hostmaphash, *hostmod, *hostmodhash;
        const char *map, *maphash, *mod, *modhash;
        bool synced;
    } const cases[] = {
        {"", "", "", "", "", "", "", "", true},
        {"", "", "", "", "A", "1", "G", "2", true},
        {"A", "1", "G", "2", "A", "1", "G", "2", true},
        {"A", "", "G", "", "A", "9", "G", "9", true},
        {"A", "1", "G", "2", "A", "7", "G", "2", false},
        {"A", "1", "G", "2", "B", "1", "G", "2", false},
        {"A", "1", "G", "2", "A", "1", "G", "8", false},
        {"A", "1", "G", "2", "A", "1", "H", "2", false},
        {"A", "1", "G", "2", "", "", "", "", false},
    };
    for (const Case& c : cases) {
        LocalBattle battle;
        battle.SetHostMap(c.hostmap, c.hostmaphash);
        battle.SetHostMod(c.hostmod, c.hostmodhash);
        CorvaneMap map;
        map.name = c.map;
        map.hash = c.maphash;
        CorvaneMod mod;
        mod.name = c.mod;
        mod.hash = c.modhash;
        // An empty local name stands for no local record at all. In the last row the host names a
        // map and game and nothing is set locally, which must not count as synced.
        if (!map.name.empty())
            battle.SetLocalMap(map);
        if (!mod.name.empty())
            battle.SetLocalMod(mod);
        LogCapture quiet;
        EXPECT_EQ(c.synced, battle.IsSynced()) << c.hostmap << c.hostmaphash << c.hostmod << c.hostmodhash << " / "
                                               << c.map << c.maphash << c.mod << c.modhash;
    }
}

TEST(IBattle, StartBoxesAreFoundByTheirPresenceAndReadsInsertNothing)
{
    LocalBattle battle;
    // A copy, so it has to be fetched again after each change. For an ally without a box it is a
    // default record with no flag set.
    BattleStartRect sr = battle.GetStartRect(4);
    EXPECT_FALSE(sr.to_add || sr.to_delete || sr.to_resize || sr.exists || sr.IsOk());
    EXPECT_EQ(0u, battle.GetNumRects());

    battle.AddStartRect(0, 10, 20, 30, 40);
    // The numbers have a gap on purpose: a loop or a range check up to the count of two would
    // never reach ally 5.
    battle.AddStartRect(5, 1, 1, 2, 2);
    ASSERT_EQ(2u, battle.GetNumRects());
    sr = battle.GetStartRect(0);
    EXPECT_TRUE(sr.to_add && sr.exists);
    EXPECT_EQ(0, sr.ally);
    EXPECT_EQ(10, sr.left);
    EXPECT_EQ(20, sr.top);
    EXPECT_EQ(30, sr.right);
    EXPECT_EQ(40, sr.bottom);

    // Ally 5 is above the count of two: still confirmed, resized and removed.
    battle.StartRectAdded(5);
    EXPECT_FALSE(battle.GetStartRect(5).to_add);
    EXPECT_TRUE(battle.GetStartRect(5).IsOk());
    battle.ResizeStartRect(5);
    EXPECT_TRUE(battle.GetStartRect(5).to_resize);
    battle.StartRectResized(5);
    EXPECT_FALSE(battle.GetStartRect(5).to_resize);
    // Removal takes two steps: this call makes the box invalid, and StartRectRemoved takes it out
    // of the map.
    battle.RemoveStartRect(5);
    EXPECT_FALSE(battle.GetStartRect(5).IsOk());
    battle.StartRectRemoved(5);
    // Looked up in the map itself, since GetStartRect gives a record for an absent ally too and
    // could not tell the two apart.
    EXPECT_EQ(0u, battle.GetStartRects().count(5));

    // Absent boxes: nothing changes and nothing is inserted.
    for (unsigned int absent : {1u, 7u}) {
        battle.RemoveStartRect(absent);
        battle.ResizeStartRect(absent);
        battle.StartRectAdded(absent);
        battle.StartRectResized(absent);
        battle.StartRectRemoved(absent);
        battle.GetStartRect(absent);
    }
    EXPECT_EQ(1u, battle.GetNumRects());

    battle.StartRectRemoved(0); // not marked for deletion: kept
    EXPECT_TRUE(battle.GetStartRect(0).exists);
    battle.AddStartRect(0, 5, 5, 6, 6); // replaces, pending again
    EXPECT_EQ(5, battle.GetStartRect(0).left);
    EXPECT_TRUE(battle.GetStartRect(0).to_add);
    battle.ClearStartRects();
    EXPECT_EQ(0u, battle.GetNumRects());
}

TEST(IBattle, RestrictionsAreACopyOrderedByUnit)
{
    LocalBattle battle;
    battle.RestrictUnit("tank", 2);
    battle.RestrictUnit("arm", 0);
    // A second limit for the same unit replaces the first: tank goes from 2 to 3 and the number of
    // entries stays two.
    battle.RestrictUnit("tank", 3);
    std::map<wxString, int> units = battle.GetRestrictions();
    ASSERT_EQ(2u, units.size());
    EXPECT_EQ("arm", units.begin()->first);
    EXPECT_EQ(3, units["tank"]);
    // Clears the test's copy only; the battle must still hold both limits.
    units.clear();
    EXPECT_EQ(2u, battle.GetRestrictions().size());
    battle.UnrestrictUnit("tank");
    // Lifting a limit that was never set is allowed and changes nothing.
    battle.UnrestrictUnit("none");
    EXPECT_EQ(1u, battle.GetRestrictions().size());
    battle.UnrestrictAllUnits();
    EXPECT_TRUE(battle.GetRestrictions().empty());
}

// Full means that members less spectators equal the limit exactly. With three members and one
// spectator, a limit of 2 is full; without the spectator the same limit is exceeded and the battle
// does not count as full. Five spectators among three members must not come out as zero players.
TEST(IBattle, FullOnlyWhenPlayersEqualTheLimit)
{
    struct Case {
        unsigned int max;
        unsigned int spectators;
        bool full;
    } const cases[] = {{3, 0, true}, {2, 1, true}, {4, 0, false}, {2, 0, false}, {0, 3, true}, {0, 5, false}};
    for (const Case& c : cases) {
        LocalBattle battle;
        User a("a"), b("b");
        battle.AddUser(a);
        battle.AddUser(b);
        battle.OnBotAdded("bot", UserBattleStatus()); // AI players count as members
        battle.SetMaxPlayers(c.max);
        battle.SetSpectators(c.spectators);
        EXPECT_EQ(c.full, battle.IsFull()) << c.max << " " << c.spectators;
    }
}

TEST(IBattle, EqualsByIdAndTheReplayTables)
{
    LocalBattle a, b;
    // Both are new and share the id -1, so they are equal without having been given an id.
    EXPECT_TRUE(a.Equals(b));
    b.GetBattleOptions().battle_id = 4;
    EXPECT_FALSE(a.Equals(b));
    BattleOptions bo = b.GetBattleOptions();
    // Takes over the whole option record, the id 4 included, which makes the two equal again.
    a.SetBattleOptions(bo);
    EXPECT_TRUE(a.Equals(b));

    ParsedTeam team;
    team.exists = true;
    team.side = "Arm";
    ParsedAlly ally;
    ally.startrectright = 200;
    a.SetParsedTeams({{1, team}});
    a.SetParsedAllies({{0, ally}});
    EXPECT_EQ("Arm", a.GetParsedTeams().at(1).side);
    EXPECT_EQ(200, a.GetParsedAllies().at(0).startrectright);
    EXPECT_FALSE(ParsedTeam().exists || ParsedAlly().exists);
}

// The battle owns its AI players but only refers to people. A copy therefore needs bot records of
// its own, while the human must be the very same object in each battle.
TEST(IBattle, ACopyOutlivesItsOriginalWithItsOwnAiPlayers)
{
    User human("human");
    auto original = std::make_unique<LocalBattle>();
    UserBattleStatus bs;
    bs.ai_library = "KAI";
    bs.team = 3;
    original->AddUser(human);
    original->OnBotAdded("bot1", bs);
    original->AddStartRect(1, 1, 2, 3, 4);
    original->RestrictUnit("tank", 1);
    original->SetHostMap("Tundra", "1");

    LocalBattle copy(*original);
    LocalBattle assigned;
    User stray("stray");
    assigned.AddUser(stray);
    // Gives the target an AI player and a member of its own, which the assignment has to drop;
    // otherwise the counts below would be higher.
    assigned.OnBotAdded("old", bs);
    assigned = *original;
    // Kept for its address alone. The record dies with the original, so it may be compared but no
    // longer read. The copies' bots were made while it was alive and cannot share its address.
    User& originalbot = original->GetUser(wxString("bot1"));
    original.reset();

    for (LocalBattle* battle : {&copy, &assigned}) {
        ASSERT_EQ(2, battle->GetNumUsers());
        EXPECT_EQ(1u, battle->GetNumBots());
        User& bot = battle->GetUser(wxString("bot1"));
        EXPECT_NE(&originalbot, &bot);
        EXPECT_EQ(3, bot.GetBattleStatus().team); // read after the original is gone
        EXPECT_EQ(&human, &battle->GetUser(wxString("human")));
        EXPECT_TRUE(battle->GetStartRect(1).exists);
        EXPECT_EQ(1u, battle->GetRestrictions().count("tank"));
        EXPECT_EQ("Tundra", battle->GetHostMapName());
        battle->OnUserLeft(bot); // destroys the copy's own record
        EXPECT_EQ(0u, battle->GetNumBots());
    }
}

TEST(OfflineBattle, IAmTheHostOfAReplayWhosePlayersKeepTheirSettings)
{
    OfflineBattle battle;
    EXPECT_TRUE(battle.IsFounderMe());
    EXPECT_TRUE(battle.GetMe().GetNick().empty());

    User player("ann");
    player.GetBattleStatus().team = 3;
    player.GetBattleStatus().ally = 1;
    player.GetBattleStatus().spectator = true;
    battle.AddUser(player);
    // Unlike LocalBattle, which lists the object it is given, OfflineBattle stores its own record.
    User& stored = battle.GetUser(wxString("ann"));
    EXPECT_NE(&player, &stored); // a copy, owned by the battle
    EXPECT_EQ(3, stored.GetBattleStatus().team);
    EXPECT_EQ(1, stored.GetBattleStatus().ally);
    EXPECT_TRUE(stored.GetBattleStatus().spectator);
    EXPECT_EQ(-1, stored.GetBattleStatus().pos.x);

    // The change reaches the battle only through the second AddUser. The player is looked up again
    // afterwards, as the earlier reference belongs to the record being replaced.
    player.GetBattleStatus().team = 5; // the same nick replaces the player
    battle.AddUser(player);
    EXPECT_EQ(1, battle.GetNumUsers());
    EXPECT_EQ(5, battle.GetUser(wxString("ann")).GetBattleStatus().team);
}

TEST(OfflineBattle, CopiesOutliveTheirOriginals)
{
    auto original = std::make_unique<OfflineBattle>();
    User ann("ann"), bob("bob");
    bob.GetBattleStatus().ally = 2;
    original->AddUser(ann);
    original->AddUser(bob);
    UserBattleStatus bs;
    bs.ai_library = "KAI";
    original->OnBotAdded("bot", bs);
    // The battle's own user has an empty nick and is not listed until now. He makes the fourth
    // member beside ann, bob and the bot.
    original->OnUserAdded(original->GetMe());

    OfflineBattle copy(*original);
    OfflineBattle assigned;
    // A temporary may be passed, because the battle keeps a copy of it.
    assigned.AddUser(User("someone"));
    assigned = *original;
    original.reset();

    for (OfflineBattle* battle : {&copy, &assigned}) {
        ASSERT_EQ(4, battle->GetNumUsers());
        EXPECT_EQ(2, battle->GetUser(wxString("bob")).GetBattleStatus().ally);
        EXPECT_EQ("KAI", battle->GetUser(wxString("bot")).GetBattleStatus().ai_library);
        // The listed entry must be the copy's own user. A plain copy of the list would still point
        // at the one inside the destroyed original.
        EXPECT_EQ(&battle->GetMe(), &battle->GetUser(wxString("")));
        EXPECT_FALSE(battle->UserExists("someone"));
        for (int i = 0; i < battle->GetNumUsers(); ++i)
            EXPECT_FALSE(battle->GetUser(i).GetNick().StartsWith("x")); // every entry readable
    }
}
