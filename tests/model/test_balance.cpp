// Balancing alliances and control teams, checked by what must hold whatever the random
// draws: the tests seed the generator themselves and try several seeds.
#include "model/balancegroup.h"
#include "onlinebattle.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

typedef std::vector<wxString> Lines;

// Seeding makes a run repeatable on one C library, but the sequence std::rand gives for a seed
// differs between libraries. The tests therefore check properties of the result and not who landed
// where.
const unsigned int kSeeds[] = {1, 2, 3, 7, 42, 1234, 99991};

// Players' nicks; the rank of each is its position modulo 7 unless given.
class Balance : public testing::Test
{
protected:
    // Tests also call this inside their loops to get a fresh battle for each seed or case. That
    // destroys the previous Room, so any User reference taken from it must be fetched again.
    void SetUp() override { room = std::make_unique<Room>(); }

    // Ranks must be empty or at least as long as the nicks, since they are read by the same index.
    // "me" is in the room already and comes on top of the names given. The final Clear drops the
    // traffic of joining, so later counts of sent lines cover the balancing alone.
    void Players(const std::vector<wxString>& nicks, const std::vector<int>& ranks = {})
    {
        for (size_t i = 0; i < nicks.size(); ++i)
            room->Join(nicks[i], ranks.empty() ? int(i % 7) : ranks[i]);
        room->Clear();
    }

    // Two padded digits keep the order by name equal to the order by number for up to 100 names.
    static std::vector<wxString> Numbered(const char* prefix, int count)
    {
        std::vector<wxString> nicks;
        for (int i = 0; i < count; ++i)
            nicks.push_back(wxString::Format("%s%02d", prefix, i));
        return nicks;
    }

    // Alliance of every member by nick.
    std::map<wxString, int> Allies() const
    {
        std::map<wxString, int> allies;
        for (int i = 0; i < room->battle.GetNumUsers(); ++i)
            allies[room->battle.GetUser(i).GetNick()] = room->battle.GetUser(i).GetBattleStatus().ally;
        return allies;
    }

    // How many players (not spectators) each alliance or team number has.
    std::map<int, int> Sizes(bool teams) const
    {
        std::map<int, int> sizes;
        for (int i = 0; i < room->battle.GetNumUsers(); ++i) {
            const UserBattleStatus& bs = room->battle.GetUser(i).GetBattleStatus();
            if (!bs.spectator)
                ++sizes[teams ? bs.team : bs.ally];
        }
        return sizes;
    }

    static std::set<int> Keys(const std::map<int, int>& sizes)
    {
        std::set<int> keys;
        for (const auto& entry : sizes)
            keys.insert(entry.first);
        return keys;
    }

    // The difference between the fullest and the emptiest entry: sizes 3, 3 and 2 give 1. It sees
    // only numbers that have a player, so a completely empty alliance has to be caught through
    // Keys. The map must not be empty, or the starting value of low would remain.
    static int Spread(const std::map<int, int>& sizes)
    {
        int low = 1 << 30, high = 0;
        for (const auto& entry : sizes) {
            low = std::min(low, entry.second);
            high = std::max(high, entry.second);
        }
        return high - low;
    }

    // Counts lines, not occurrences: a line containing the part twice adds one.
    static int Count(LogCapture& log, const wxString& part)
    {
        int n = 0;
        for (const LogLine& line : log.Lines())
            n += line.text.Contains(part) ? 1 : 0;
        return n;
    }

    // The local map, as the content would give it, with that many start positions.
    void MapWithPositions(int count)
    {
        CorvaneMap map;
        map.name = "Local";
        map.hash = "1";
        map.info.width = 1000;
        map.info.height = 1000;
        map.info.posCount = count;
        room->battle.SetLocalMap(map);
    }

    // Empty keeps a new battle's own (fixed positions).
    void StartPositions(const wxString& type)
    {
        if (!type.empty()) {
            ASSERT_TRUE(room->battle.GetOptionsWrapper().SetValue("startpostype", type, EngineOptions));
        }
    }

    // Held by pointer because Room has reference members and so cannot be assigned over; starting
    // afresh means building another.
    std::unique_ptr<Room> room;
};

} // namespace

// A player counts for a little more than one the higher his rank: rank 0 adds 1.0 and rank 6 adds
// 1.1, which gives the 2.1 after the merge. The groups keep plain pointers to the users, so the
// users are declared first and outlive them.
TEST(BalanceGroup, SumsRanksIgnoresNullAndOrdersBySum)
{
    User weak("weak"), strong("strong");
    strong.GetStatus().rank = 6;
    Alliance a(3), b(4);
    a.AddPlayer(&weak);
    a.AddPlayer(nullptr);
    b.AddPlayer(&strong);
    EXPECT_EQ(1u, a.players.size());
    EXPECT_FLOAT_EQ(1.0f, a.ranksum);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    a.AddAlliance(b);
    EXPECT_EQ((std::vector<User*>{&weak, &strong}), a.players);
    EXPECT_FLOAT_EQ(2.1f, a.ranksum);
    // Taking in another alliance brings its players and its sum, but not its number.
    EXPECT_EQ(3, a.number);

    ControlTeam clan, team(2);
    EXPECT_EQ(0.0f, clan.ranksum);
    clan.AddPlayer(&strong);
    team.AddTeam(clan);
    team.AddTeam(clan);
    // The same clan was added twice and its player is now listed twice: groups do not filter
    // duplicates, so their callers must.
    EXPECT_EQ(2u, team.players.size());
    EXPECT_EQ(2, team.number);
}

TEST_F(Balance, EveryPlayerIsPlacedAndAlliancesStayEven)
{
    for (unsigned int seed : kSeeds) {
        for (int type : {0, 1}) {
            SetUp();
            Players(Numbered("p", 9), std::vector<int>(9, 3));
            // As a spectator, "me" is left out of the placement. That leaves nine players of equal
            // rank, which divide evenly by three.
            room->Spectate(room->me);
            User& watcher = room->Join("watcher");
            room->Spectate(watcher);
            // Remembered before balancing, because a spectator on a team of his own must keep the
            // alliance he had.
            const int watcherally = watcher.GetBattleStatus().ally;
            room->Clear();
            std::srand(seed);
            LogCapture log;
            room->battle.Autobalance(type, false, false, 3);

            const std::map<int, int> sizes = Sizes(false);
            EXPECT_EQ((std::set<int>{0, 1, 2}), Keys(sizes)) << seed << " " << type;
            EXPECT_EQ(0, Spread(sizes)) << seed << " " << type; // equal ranks: 3 each
            EXPECT_EQ(watcherally, watcher.GetBattleStatus().ally);
            // One order for each player and none for the two spectators.
            EXPECT_EQ(9u, room->serv.SentStarting("ForceAlly").size());
            EXPECT_EQ(Lines{"is auto-balancing alliances ..."}, room->Actions());
            EXPECT_TRUE(log.Has("Autobalancing alliances, type=" + wxString::Format("%d", type) +
                                ", clans=0, strong_clans=0, numallyteams=3"));
            EXPECT_TRUE(log.Has("number of alliances: 3"));
            EXPECT_EQ(9, Count(log, "setting team "));
        }
    }
}

// A count of zero or less means one alliance per start box, but at least two, and 16 is the most.
// Numbers are taken from the boxes first and then continue after them: a single box for 3 gives
// {3, 4}, not {0, 3}. A box marked for deletion does not count, so {1, -5} gives {1, 2}. A
// positive count wins over the boxes: four boxes and a count of 2 give {0, 1}.
TEST_F(Balance, TheAllianceCountComesFromTheStartBoxesAndIsLimited)
{
    struct Case {
        std::vector<int> boxes; // ally numbers with a start box; negative: marked for deletion
        int number;
        std::set<int> alliances;
    } const cases[] = {
        {{0, 1, 2}, 0, {0, 1, 2}},
        {{}, 0, {0, 1}},
        {{3}, 0, {3, 4}},
        {{1, -5}, 0, {1, 2}},
        {{0, 1, 2}, -3, {0, 1, 2}},
        {{}, 40, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {{0, 1, 2, 3}, 2, {0, 1}},
    };
    for (const Case& c : cases) {
        SetUp();
        // With "me" these are 21 players, enough to put someone in each of up to 16 alliances.
        // Keys sees an alliance only through its players.
        Players(Numbered("p", 20), std::vector<int>(20, 0));
        for (int box : c.boxes) {
            // The sign is only the table's way to mark a removal, so the box is added under the
            // absolute number and then removed. Number 0 cannot be marked like this.
            room->battle.AddStartRect(std::abs(box), 0, 0, 10, 10);
            if (box < 0)
                room->battle.RemoveStartRect(-box);
        }
        std::srand(5);
        LogCapture log;
        room->battle.Autobalance(0, false, false, c.number);
        EXPECT_EQ(c.alliances, Keys(Sizes(false))) << testing::PrintToString(c.boxes) << " " << c.number;
        EXPECT_TRUE(log.Has(wxString::Format("number of alliances: %u", unsigned(c.alliances.size()))));
    }
}

// The unit of placement is the control team, not the player. Here b and d share team 5 and are
// placed in one step, so the two alliances hold two units each although one ends up with three
// players and the other with two.
TEST_F(Balance, PlayersSharingATeamMoveTogetherAndCountOnce)
{
    for (unsigned int seed : kSeeds) {
        SetUp();
        Players({"a", "b", "c", "d"}, {0, 0, 0, 0});
        User& b = room->battle.GetUser("b");
        User& d = room->battle.GetUser("d");
        // A number none of the others has, so "me" is a unit of his own.
        room->me.GetBattleStatus().team = 9;
        b.GetBattleStatus().team = 5;
        d.GetBattleStatus().team = 5;
        // A spectator on their team goes with them.
        User& s = room->Join("s");
        room->Spectate(s);
        s.GetBattleStatus().team = 5;
        room->Clear();

        std::srand(seed);
        LogCapture log;
        room->battle.Autobalance(1, false, false, 2);
        EXPECT_EQ(b.GetBattleStatus().ally, d.GetBattleStatus().ally) << seed;
        EXPECT_EQ(b.GetBattleStatus().ally, s.GetBattleStatus().ally) << seed;
        // Teams a, c, me and 5: four units over two alliances, two each.
        EXPECT_EQ(4, Count(log, "setting team ")) << seed;
        // Counts units per alliance, with b standing for the whole of team 5.
        std::map<int, int> units;
        for (const char* nick : {"a", "c", "me", "b"})
            ++units[room->battle.GetUser(nick).GetBattleStatus().ally];
        EXPECT_EQ((std::map<int, int>{{0, 2}, {1, 2}}), units) << seed;
    }
}

// Without strong clans the limit is (players + alliances - 1) / 2 in whole numbers, here 9 / 2 =
// 4. Four members stay together, while five are broken up and placed singly. Strong clans lift
// that limit, but a lone member is dropped as a clan in either mode.
TEST_F(Balance, ClansStayTogetherUpToAFairShare)
{
    struct Case {
        int members;  // of clan [AB] among eight players (me included) in two alliances
        bool strong;
        bool together;
    } const cases[] = {
        {3, false, true},  // 3 <= (8 + 2 - 1) / 2
        {4, false, true},
        {5, false, false},
        {5, true, true},
        {1, true, false},  // one member is no clan
    };
    for (const Case& c : cases) {
        for (unsigned int seed : kSeeds) {
            SetUp();
            std::vector<wxString> nicks;
            // The first names carry the clan tag and the rest do not. With "me", who has no tag,
            // there are always eight players, which the limit depends on.
            for (int i = 0; i < 7; ++i)
                nicks.push_back(i < c.members ? wxString::Format("[AB]m%d", i) : wxString::Format("solo%d", i));
            Players(nicks);
            std::srand(seed);
            LogCapture log;
            room->battle.Autobalance(0, true, c.strong, 2);
            EXPECT_EQ(c.together ? 1 : 0, Count(log, "Inserting clan AB")) << c.members << " " << c.strong;
            EXPECT_EQ(c.together ? 0 : 1, Count(log, "removing clan AB"));
            // A clan goes in as a whole first. The later pass over single players then meets each
            // member again and must skip him, once per member, or he would be placed twice.
            EXPECT_EQ(c.together ? c.members : 0, Count(log, "clanner already added, nick=[AB]"));
            EXPECT_EQ(8u, room->serv.SentStarting("ForceAlly").size());
            // Nothing is checked for a clan that was broken up, because its members may still meet
            // in one alliance by chance.
            if (c.together) {
                std::set<int> allies;
                for (int i = 0; i < c.members; ++i)
                    allies.insert(room->battle.GetUser(wxString::Format("[AB]m%d", i)).GetBattleStatus().ally);
                EXPECT_EQ(1u, allies.size()) << c.members << " " << seed;
            }
        }
    }
}

// Type 0 orders by strength and type 1 shuffles. Each of the 40 seeds must split the strong pair
// under type 0. Under type 1 no single seed can be relied on to pair them, so the result is
// collected in paired and checked once after the loop.
TEST_F(Balance, StrengthOrderPlacesTheStrongestFirst)
{
    // Two strong and two weak players (me weak too, as a spectator): strongest first
    // always splits the strong ones; a random order sometimes pairs them.
    bool paired = false;
    for (unsigned int seed = 1; seed <= 40; ++seed) {
        for (int type : {0, 1}) {
            SetUp();
            Players({"s1", "s2", "w1", "w2"}, {6, 6, 0, 0});
            room->Spectate(room->me);
            std::srand(seed);
            room->battle.Autobalance(type, false, false, 2);
            const bool together = room->battle.GetUser("s1").GetBattleStatus().ally ==
                                  room->battle.GetUser("s2").GetBattleStatus().ally;
            if (type == 0)
                EXPECT_FALSE(together) << seed;
            else
                paired = paired || together;
            // The order changes who plays together, not how many: both types must give two against
            // two.
            EXPECT_EQ(0, Spread(Sizes(false)));
        }
    }
    EXPECT_TRUE(paired);
}

// The first holder in user order keeps his number, and later ones take the lowest number no player
// holds. So a keeps 0 and b gets 1; c keeps 2 and d gets 3, as 1 is taken by now; e keeps 5, and
// "me", the third on 2, gets 4.
TEST_F(Balance, UniqueControlTeamsMoveOnlyDuplicatesToTheLowestFreeNumbers)
{
    // Type "2" without a requested count, and with no more than 16 players, is what selects
    // renumbering instead of shared teams.
    StartPositions("2");
    Players({"a", "b", "c", "d", "e"});
    const int teams[] = {0, 0, 2, 2, 5};
    const char* nicks[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) {
        room->battle.GetUser(nicks[i]).GetBattleStatus().team = teams[i];
        // One value for all five, so that any change of alliance would show.
        room->battle.GetUser(nicks[i]).GetBattleStatus().ally = 7;
    }
    room->me.GetBattleStatus().team = 2; // "me" comes after "e"
    User& s = room->Join("s");
    room->Spectate(s);
    s.GetBattleStatus().team = 1; // a spectator's number is free to take
    room->Clear();

    LogCapture log;
    room->battle.FixTeamIDs(0, false, false, 0);
    EXPECT_TRUE(log.Has("Autobalancing teams, type=0, clans=0, strong_clans=0, numcontrolteams=0"));
    // The complete record, so it also proves that a, c and e, who keep their numbers, get no
    // order, and that no alliance order is sent.
    EXPECT_EQ((Lines{"DoActionBattle 1 is making control teams unique...", "ForceTeam 1 b 1", "ForceTeam 1 d 3",
                     "ForceTeam 1 me 4"}),
              room->serv.sent);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(7, room->battle.GetUser(nicks[i]).GetBattleStatus().ally); // alliances untouched
    EXPECT_EQ(1, s.GetBattleStatus().team);
}

// The number of teams is the requested count, or the number of players if that is 0. Types "0" and
// "1" cap it at the map's positions, and 16 caps it always. So 5 requested on a map with 3 gives
// 3, 20 players with no request give 16, and 30 requested also gives 16.
TEST_F(Balance, SharedControlTeamsAreAlliancesOfTheirOwn)
{
    struct Case {
        const char* startpostype;
        int positions;  // of the local map
        int players;    // me included
        int number;
        int teams;      // control teams used
    } const cases[] = {
        {"1", 4, 6, 0, 4},   // random positions: no more teams than the map has
        {"0", 3, 8, 5, 3},
        {"2", 2, 20, 0, 16}, // every player his own, but never more than 16
        {"2", 0, 6, 2, 2},
        {"3", 0, 40, 30, 16},
    };
    for (const Case& c : cases) {
        for (unsigned int seed : kSeeds) {
            SetUp();
            // Options and map are set before Players, whose Clear then drops whatever they caused
            // to be sent.
            StartPositions(c.startpostype);
            MapWithPositions(c.positions);
            Players(Numbered("p", c.players - 1));
            std::srand(seed);
            LogCapture log;
            room->battle.FixTeamIDs(0, false, false, c.number);
            const std::string what = wxString::Format("%s %d %d %d seed %u", c.startpostype, c.positions, c.players,
                                                      c.number, seed).ToStdString();
            EXPECT_EQ(Lines{"is auto-balancing control teams ..."}, room->Actions()) << what;
            EXPECT_TRUE(log.Has(wxString::Format("number of teams: %u", unsigned(c.teams)))) << what;
            std::set<int> expected;
            for (int t = 0; t < c.teams; ++t)
                expected.insert(t);
            EXPECT_EQ(expected, Keys(Sizes(true))) << what;
            // Players rarely divide evenly: 8 over 3 teams come out as 3, 3 and 2, so a difference
            // of one is allowed.
            EXPECT_LE(Spread(Sizes(true)), 1) << what;
            for (int i = 0; i < room->battle.GetNumUsers(); ++i) {
                const UserBattleStatus& bs = room->battle.GetUser(i).GetBattleStatus();
                // Each shared team becomes its own alliance, which overwrites what the players
                // had. Making the ids unique, in contrast, leaves alliances alone.
                EXPECT_EQ(bs.team, bs.ally) << what;
            }
            // Every player is sent both orders exactly once, even if his number happens to stay
            // the same.
            EXPECT_EQ(size_t(c.players), room->serv.SentStarting("ForceTeam").size()) << what;
            EXPECT_EQ(size_t(c.players), room->serv.SentStarting("ForceAlly").size()) << what;
        }
    }
}

TEST_F(Balance, ControlTeamsKeepClansTogether)
{
    for (unsigned int seed : kSeeds) {
        SetUp();
        StartPositions("2");
        Players({"[XY]a", "[XY]b", "[XY]c", "[XY]d", "[XY]e", "f", "g"});
        std::srand(seed);
        // A request for 2 teams with eight players leads to shared teams even though type "2"
        // could give each his own.
        room->battle.FixTeamIDs(0, true, true, 2); // strong clans: even five of eight
        std::set<int> teams;
        for (const char* nick : {"[XY]a", "[XY]b", "[XY]c", "[XY]d", "[XY]e"})
            teams.insert(room->battle.GetUser(nick).GetBattleStatus().team);
        EXPECT_EQ(1u, teams.size()) << seed;
        // Both numbers must be in use: the clan fills one team and may not draw all the others in
        // with it.
        EXPECT_EQ((std::set<int>{0, 1}), Keys(Sizes(true))) << seed;
    }
}

// Without a local map there are no positions, so the cap brings the number of teams to 0. The
// announcement still goes out, but there is no team to draw from, and the placement must end there
// without an order or an exception.
TEST_F(Balance, NoControlTeamsPlaceNobody)
{
    // Fixed or random positions on a map that is not here: no control team at all.
    for (const char* type : {"0", "1", ""}) {
        // The new battle has no local map, which is the condition under test, so MapWithPositions
        // is not called here.
        SetUp();
        StartPositions(type);
        Players({"a", "b", "c"});
        LogCapture log;
        EXPECT_NO_THROW(room->battle.FixTeamIDs(1, true, false, 0));
        EXPECT_EQ((Lines{"DoActionBattle 1 is auto-balancing control teams ..."}), room->serv.sent) << type;
        EXPECT_TRUE(log.Has("number of teams: 0"));
        EXPECT_EQ(0, Count(log, "setting player"));
    }
}
