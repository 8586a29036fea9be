// Who is in a battle and with which settings: joining, leaving and status updates, the
// host's local changes, free teams, alliances, positions and colours, the palettes.
#include "core/checks.h"
#include "modeltest.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Compares colours as text without their alpha, so that a failed expectation shows readable
// numbers.
std::string Rgb(const wxColour& c)
{
    return wxString::Format("%d,%d,%d", c.Red(), c.Green(), c.Blue()).ToStdString();
}

// A battle with members of its own; "me" is always one of them.
class Members : public testing::Test
{
protected:
    // Lists the user through AddUser, which leaves his values alone, unlike OnUserAdded, which
    // hands out free ones. A test can therefore set a member's team, colour or position through
    // the returned reference, and the battle sees the change, as it refers to this very record.
    User& Add(const wxString& nick)
    {
        users.emplace_back(nick);
        battle.AddUser(users.back());
        return users.back();
    }

    // A host who is not me gives nothing away: the founder is somebody else.
    void IAmHost(bool host) { battle.SetFounder(host ? "me" : "host"); }

    // Spectator, ready and sync are set on purpose: joining has to reset them, while owner, team,
    // alliance and colour must come through unchanged.
    UserBattleStatus Bot(int team, int ally, const wxColour& colour)
    {
        UserBattleStatus bs;
        bs.ai_library = "KAI";
        bs.owner = "me";
        bs.team = team;
        bs.ally = ally;
        bs.colour = colour;
        bs.spectator = true;
        bs.ready = true;
        bs.sync = 1;
        return bs;
    }

    LocalBattle battle;
    std::deque<User> users; // addresses stay put
};

} // namespace

TEST_F(Members, FreeTeamAndAllianceAreTheSmallestNumbersNobodyHolds)
{
    struct Case {
        std::vector<int> numbers; // members' numbers; the first is mine
        bool excludeme;
        int free;
    } const cases[] = {
        {{0, 1, 3}, false, 2},
        {{0, 1, 3}, true, 0},   // only my own entry holds 0
        {{5}, false, 0},
        {{2, 0, 1}, false, 3},  // raised in several passes
        {{1, 0}, true, 1},
        {{}, false, 0},
    };
    for (const Case& c : cases) {
        // Teams and alliances follow the same rule, so each row is run for both, with the numbers
        // written to one field and then to the other.
        for (bool alliances : {false, true}) {
            LocalBattle b;
            std::deque<User> members;
            for (size_t i = 0; i < c.numbers.size(); ++i) {
                User& u = i == 0 ? b.me : members.emplace_back(wxString::Format("u%d", int(i)));
                (alliances ? u.GetBattleStatus().ally : u.GetBattleStatus().team) = c.numbers[i];
                b.AddUser(u);
            }
            const int free = alliances ? b.GetFreeAlly(c.excludeme) : b.GetFreeTeam(c.excludeme);
            EXPECT_EQ(c.free, free) << testing::PrintToString(c.numbers) << " " << c.excludeme << " " << alliances;
        }
    }
}

TEST_F(Members, JoiningGivesAPersonFreeValuesAndAnAiPlayerKeepsItsOwn)
{
    // With somebody else as founder no start positions are handed out, which the last expectation
    // of this test relies on.
    IAmHost(false);
    User& founder = Add("host");
    founder.GetBattleStatus().team = 0;
    founder.GetBattleStatus().ally = 0;
    // The first entry of the palette, so the next person to join has to get the second one, the
    // grey.
    founder.GetBattleStatus().colour = wxColour(240, 210, 0);

    users.emplace_back("second");
    User& second = users.back();
    // A reference to the joining user's own record, so the values given out on joining can be read
    // through it afterwards.
    UserBattleStatus& bs = second.GetBattleStatus();
    bs.team = 0;
    bs.ally = 0;
    bs.spectator = true;
    bs.ready = true;
    bs.sync = 2;
    EXPECT_EQ(&second, &battle.OnUserAdded(second));
    EXPECT_TRUE(battle.UserExists("second"));
    EXPECT_EQ(1, bs.team); // his own 0 before joining counts as taken
    EXPECT_EQ(1, bs.ally);
    EXPECT_EQ(Rgb(wxColour(128, 128, 128)), Rgb(bs.colour));
    EXPECT_FALSE(bs.spectator || bs.ready);
    EXPECT_EQ(0, bs.sync);

    // The second user already holds 1 and the founder 0, so 2 is the smallest free number for me.
    battle.me.GetBattleStatus().team = 1; // my own entry never blocks me
    battle.OnUserAdded(battle.me);
    EXPECT_EQ(2, battle.me.GetBattleStatus().team);

    // Neither 7 nor 3 is the smallest free number and the colour is not in the palette, so a value
    // handed out by mistake would show.
    User& bot = battle.OnBotAdded("bot1", Bot(7, 3, wxColour(1, 2, 3)));
    const UserBattleStatus& kept = bot.GetBattleStatus();
    EXPECT_EQ(7, kept.team);
    EXPECT_EQ(3, kept.ally);
    EXPECT_EQ(Rgb(wxColour(1, 2, 3)), Rgb(kept.colour));
    EXPECT_EQ("me", kept.owner);
    EXPECT_FALSE(kept.spectator || kept.ready);
    EXPECT_EQ(0, kept.sync);
    EXPECT_EQ(nullptr, bot.GetServer());
    EXPECT_EQ(1u, battle.GetNumBots());
    // AI players are members but not counted here: the four members are the founder, the second
    // user, me and the bot.
    EXPECT_EQ(3u, battle.GetNumPlayers());
    EXPECT_TRUE(battle.sent.empty()); // not the host: no positions handed out
}

TEST_F(Members, TheHostHandsOutPositionsOfTheMap)
{
    CorvaneMap map;
    map.name = "Test Map";
    map.info.width = 1000;
    map.info.height = 800;
    map.info.posCount = 4;
    map.info.positions[0] = {100, 100};
    // Limited to each axis on its own, this becomes 0, 800. The last position, 1200, -1, becomes
    // 1000, 0 in the same way.
    map.info.positions[1] = {-50, 900}; // outside: limited to the map
    map.info.positions[2] = {300, 300};
    map.info.positions[3] = {1200, -1};
    battle.SetLocalMap(map);
    IAmHost(true);

    User& watcher = Add("watcher");
    watcher.GetBattleStatus().spectator = true;
    watcher.GetBattleStatus().pos = {-50, 900}; // a spectator's position is free for others
    User& first = Add("first");
    first.GetBattleStatus().pos = {100, 100};

    // The first position is taken by a player. The second is held only by the spectator, so it is
    // the first free one, given out in its limited form.
    UserPosition pos = battle.GetFreePosition();
    EXPECT_EQ(0, pos.x);
    EXPECT_EQ(800, pos.y);

    // Half a position is no position: it is handed out and sent.
    users.emplace_back("half");
    User& half = users.back();
    // A coordinate of -1 means unset, and one unset coordinate is enough for the whole position to
    // be replaced.
    half.GetBattleStatus().pos = {120, -1};
    battle.OnUserAdded(half);
    EXPECT_EQ(0, half.GetBattleStatus().pos.x);
    EXPECT_EQ(800, half.GetBattleStatus().pos.y);
    EXPECT_EQ(std::vector<wxString>{"SendUserPosition half"}, battle.sent);

    users.emplace_back("corner");
    User& corner = users.back();
    // Zero is a valid coordinate, so this must not be mistaken for an unset position. Nothing is
    // sent for it, and the count of messages stays at one.
    corner.GetBattleStatus().pos = {0, 0}; // set: kept
    battle.OnUserAdded(corner);
    EXPECT_EQ(0, corner.GetBattleStatus().pos.x);
    EXPECT_EQ(0, corner.GetBattleStatus().pos.y);
    EXPECT_EQ(1u, battle.sent.size());

    // "first" and "half" hold the first two positions. "half" stores the limited 0, 800, so the
    // map's raw -50, 900 must be limited before it is compared, or it would be handed out twice.
    users.emplace_back("third");
    battle.OnUserAdded(users.back());
    EXPECT_EQ(300, users.back().GetBattleStatus().pos.x);
    // Only the last position is left for this user; "corner" stands on none of the map's four.
    users.emplace_back("fourth");
    battle.OnUserAdded(users.back());
    EXPECT_EQ(1000, users.back().GetBattleStatus().pos.x);
    EXPECT_EQ(0, users.back().GetBattleStatus().pos.y);

    // Every position taken: the middle of the map.
    pos = battle.GetFreePosition();
    EXPECT_EQ(500, pos.x);
    EXPECT_EQ(400, pos.y);

    // No map at all: the empty record's middle.
    LocalBattle nomap;
    LogCapture quiet;
    pos = nomap.GetFreePosition();
    EXPECT_EQ(0, pos.x);
    EXPECT_EQ(0, pos.y);
}

// The answer is the first palette entry that no playing member has a similar colour to. Similar
// means at most 10 apart on each of the three channels: 245, 205, 5 blocks 240, 210, 0 with
// differences of 5, while 251, 210, 0 is 11 away on red and does not.
TEST_F(Members, FreeColourSkipsTheColoursMembersPlayWith)
{
    struct Member {
        wxColour colour;
        bool spectator;
    };
    struct Case {
        std::vector<Member> members;
        wxColour free;
    } const cases[] = {
        {{}, wxColour(240, 210, 0)},
        {{{wxColour(245, 205, 5), false}}, wxColour(128, 128, 128)}, // within 10 on every channel
        {{{wxColour(251, 210, 0), false}}, wxColour(240, 210, 0)},   // 11 away: not similar
        {{{wxColour(240, 210, 0), true}}, wxColour(240, 210, 0)},    // a spectator blocks nothing
        // Raised once in each of three passes.
        {{{wxColour(0, 0, 128), false}, {wxColour(128, 128, 128), false}, {wxColour(240, 210, 0), false}},
         wxColour(0, 0, 255)},
        // The same colours in another order of members give the same entry.
        {{{wxColour(240, 210, 0), false}, {wxColour(0, 0, 255), false}, {wxColour(128, 128, 128), false}},
         wxColour(0, 0, 128)},
        {{{wxColour(0, 0, 255), false}, {wxColour(128, 128, 128), true}, {wxColour(240, 210, 0), false}},
         wxColour(128, 128, 128)},
    };
    // In the three-pass row the members hold the third, second and first entries in that order, so
    // each pass over them moves the answer on by one, up to the fourth entry. An answer taken
    // after one pass would be a colour already in use.
    for (const Case& c : cases) {
        LocalBattle b;
        std::deque<User> members;
        for (const Member& m : c.members) {
            User& u = members.emplace_back(wxString::Format("u%d", int(members.size())));
            u.GetBattleStatus().colour = m.colour;
            u.GetBattleStatus().spectator = m.spectator;
            b.AddUser(u);
        }
        EXPECT_EQ(Rgb(c.free), Rgb(b.GetFreeColour())) << c.members.size();
    }

    // The user left out is not in his own way.
    User& alone = Add("alone");
    alone.GetBattleStatus().colour = wxColour(240, 210, 0);
    // The overload with a user ignores his own colour, so the first entry stays free for him.
    // Without an argument he counts like the others, and the grey is next.
    EXPECT_EQ(Rgb(wxColour(240, 210, 0)), Rgb(battle.GetFreeColour(alone)));
    EXPECT_EQ(Rgb(wxColour(128, 128, 128)), Rgb(battle.GetFreeColour()));
}

TEST_F(Members, AFullPaletteStillGivesOneOfItsColours)
{
    const wxColour palette[] = {
        {240, 210, 0}, {128, 128, 128}, {0, 0, 128},   {0, 0, 255},   {0, 128, 0},     {0, 255, 0},
        {0, 128, 128}, {0, 255, 255},   {128, 0, 0},   {255, 0, 0},   {128, 0, 128},   {255, 0, 255},
        {128, 128, 0}, {255, 255, 0},   {192, 192, 192}, {0, 220, 250},
    };
    // One member for each of the sixteen entries, so none is free any more. The nicks must differ,
    // because a second user of the same nick would replace the first.
    for (const wxColour& colour : palette)
        Add(wxString::Format("p%d", int(users.size()))).GetBattleStatus().colour = colour;
    // Twice on the first entries: the last entry is the one fewest members share.
    Add("extra1").GetBattleStatus().colour = palette[0];
    Add("extra2").GetBattleStatus().colour = palette[1];
    // With extra1 and extra2 this gives two members to each of the first fifteen entries and one
    // to the last, which is therefore the least used.
    for (int i = 2; i < 15; ++i)
        Add(wxString::Format("q%d", i)).GetBattleStatus().colour = palette[i];
    EXPECT_EQ(Rgb(palette[15]), Rgb(battle.GetFreeColour()));

    users.emplace_back("newcomer");
    // Joining follows the same rule as asking, and a full palette does not stop anybody from
    // joining.
    battle.OnUserAdded(users.back());
    EXPECT_EQ(Rgb(palette[15]), Rgb(users.back().GetBattleStatus().colour));
}

// The free colour as the rule states it, each entry compared with every counted member's
// values: the battle's answer must be the same whichever way its members' colours were made.
wxColour FreeColourByValues(IBattle& battle, const User* leftout)
{
    // Written out again here, not read from the battle, so that a changed or reordered palette in
    // the battle shows up as a difference.
    const unsigned char entries[16][3] = {
        {240, 210, 0}, {128, 128, 128}, {0, 0, 128},   {0, 0, 255},   {0, 128, 0},     {0, 255, 0},
        {0, 128, 128}, {0, 255, 255},   {128, 0, 0},   {255, 0, 0},   {128, 0, 128},   {255, 0, 255},
        {128, 128, 0}, {255, 255, 0},   {192, 192, 192}, {0, 220, 250},
    };
    int best = 0;
    // Minus one means that no entry has been counted yet.
    int fewest = -1;
    for (int e = 0; e < 16; ++e) {
        int near = 0;
        for (int i = 0; i < battle.GetNumUsers(); ++i) {
            const User& member = battle.GetUser(i);
            const wxColour& c = member.GetBattleStatus().colour;
            // The user left out is recognised by his address. A null leftout equals no member, so
            // then everybody who is not a spectator counts.
            if (&member != leftout && !member.GetBattleStatus().spectator && std::abs(c.Red() - entries[e][0]) <= 10 &&
                std::abs(c.Green() - entries[e][1]) <= 10 && std::abs(c.Blue() - entries[e][2]) <= 10)
                ++near;
        }
        // The first entry nobody is near wins at once; the counts matter only when all sixteen are
        // taken.
        if (near == 0)
            return wxColour(entries[e][0], entries[e][1], entries[e][2]);
        // A strict comparison, so among equally used entries the earliest one stays.
        if (fewest < 0 || near < fewest) {
            fewest = near;
            best = e;
        }
    }
    return wxColour(entries[best][0], entries[best][1], entries[best][2]);
}

TEST(IBattle, FreeColourOfJoinedAndGivenColoursFollowsTheRule)
{
    // Colours handed out by joins (copies of the entries), the same values made anew, near
    // and just-not-near ones, the unset black and others.
    std::vector<wxColour> pool;
    {
        LocalBattle b;
        std::deque<User> joined;
        // No two entries are similar, so the sixteen joins receive each entry once, and the first
        // sixteen places of the pool are the palette as handed out.
        for (int i = 0; i < 16; ++i) {
            User& u = joined.emplace_back(wxString::Format("j%d", i));
            b.OnUserAdded(u);
            pool.push_back(u.GetBattleStatus().colour);
        }
    }
    // A copy, because the loop below appends to the pool, which would invalidate the references of
    // a loop over the pool itself.
    const std::vector<wxColour> handed = pool;
    for (const wxColour& c : handed) {
        pool.emplace_back(c.Red(), c.Green(), c.Blue());
        // Exactly 10 off on red and green where the range allows it, so still similar to its
        // entry.
        pool.emplace_back(std::min(255, c.Red() + 10), std::max(0, c.Green() - 10), c.Blue());
        // Blue is 11 off, just outside the limit. The direction is chosen so that the value stays
        // within 0 to 255.
        pool.emplace_back(c.Red(), c.Green(), c.Blue() > 127 ? c.Blue() - 11 : c.Blue() + 11);
    }
    pool.push_back(UnsetBattleColour());
    pool.emplace_back(0, 0, 0);
    pool.emplace_back(1, 2, 3);
    pool.emplace_back(64, 200, 90);

    // A fixed seed makes each run the same, so the round number printed with a failure is enough
    // to find the case again.
    unsigned seed = 12345;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after very short
        // periods.
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 400; ++round) {
        LocalBattle b;
        std::deque<User> members;
        // Up to 39 members for sixteen entries: the small counts leave entries free, the large
        // ones can use them all up and reach the rule of the fewest members.
        const int count = static_cast<int>(next(40));
        // Mostly the entries as joins hand them out, so that full palettes occur.
        for (int i = 0; i < count; ++i) {
            User& u = members.emplace_back(wxString::Format("m%d", i));
            // One pick in three comes from the whole pool, the others from its first sixteen, the
            // entries as joins hand them out.
            const unsigned pick = next(3) == 0 ? next(static_cast<unsigned>(pool.size())) : next(16);
            u.GetBattleStatus().colour = pool[pick];
            u.GetBattleStatus().spectator = next(6) == 0;
            b.AddUser(u);
        }
        EXPECT_EQ(Rgb(FreeColourByValues(b, nullptr)), Rgb(b.GetFreeColour())) << round;
        // An empty battle has nobody to leave out, and next(0) would divide by zero.
        if (!members.empty()) {
            const User& out = members[next(static_cast<unsigned>(members.size()))];
            EXPECT_EQ(Rgb(FreeColourByValues(b, &out)), Rgb(b.GetFreeColour(out))) << round;
        }
    }
}

// The founder as the list finds him by nick, or null when it does not.
const User* FounderByLookUp(const IBattle& battle)
{
    // Asks by nick each time and keeps nothing, so this is the measure for GetFounder, which may
    // remember what it found.
    const wxString& founder = battle.GetBattleOptions().founder;
    return battle.UserExists(founder) ? &battle.GetUser(founder) : nullptr;
}

// GetFounder fails with an assertion when the founder is not listed. Turning that into null lets
// both ways be compared, the missing founder included.
const User* FounderAsAsked(const IBattle& battle)
{
    try {
        return &battle.GetFounder();
    } catch (const assert_exception&) {
        return nullptr;
    }
}

TEST(IBattle, TheFounderIsWhomHisNickFindsThroughEveryChange)
{
    LocalBattle battle;
    std::deque<User> records;
    // The return type is written out because a lambda would otherwise return a copy, and the
    // battle would then be given records other than the ones kept here. The deque keeps earlier
    // references valid while new records are added.
    const auto make = [&records](const wxString& nick) -> User& { return records.emplace_back(nick); };
    User& host = make("host");
    User& other = make("other");
    // Comparing nicks alone cannot tell the two hosts apart, so a remembered founder would still
    // look right after one has replaced the other. The pointers compared below do tell them apart.
    User& second_host = make("host"); // another record of the same nick
    // Each step starts from the state the one before it left, so their order matters. Together
    // they change the founder's nick, through SetFounder and directly in the options, and the
    // list, by adding, replacing, removing and assigning.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nobody listed", [&] { battle.SetFounder("host"); }},
        {"the host joins", [&] { battle.AddUser(host); }},
        {"another member joins", [&] { battle.AddUser(other); }},
        {"the founder is the other", [&] { battle.SetFounder("other"); }},
        {"the founder is the host again", [&] { battle.GetBattleOptions().founder = "host"; }},
        {"another member leaves", [&] { battle.RemoveUser("other"); }},
        {"another record of his nick replaces him", [&] { battle.AddUser(second_host); }},
        {"the first record is listed again", [&] { battle.AddUser(host); }},
        {"he leaves", [&] { battle.RemoveUser("host"); }},
        {"he returns", [&] { battle.AddUser(host); }},
        {"an unlisted founder", [&] { battle.SetFounder("nobody"); }},
        {"the host once more", [&] { battle.SetFounder("host"); }},
        {"the list assigned from one without him", [&] {
             // The assignment empties the list while the old record of the host still exists in
             // the deque. A founder remembered from before would look valid, though he is no
             // longer a member.
             LocalBattle empty;
             battle = empty;
             battle.SetFounder("host");
         }},
        {"he joins the assigned list", [&] { battle.AddUser(host); }},
    };
    for (const auto& step : steps) {
        step.second();
        // Asked twice: the second answer may come from what the first found.
        EXPECT_EQ(FounderByLookUp(battle), FounderAsAsked(battle)) << step.first;
        EXPECT_EQ(FounderByLookUp(battle), FounderAsAsked(battle)) << step.first;
        // Copied after the founder has been asked for, so anything remembered is copied as well
        // and must still be right for the copy.
        const LocalBattle copy(battle);
        EXPECT_EQ(FounderByLookUp(copy), FounderAsAsked(copy)) << step.first;
    }
}

TEST(IBattle, FixedPaletteAndTheClosestOfItsColours)
{
    LocalBattle battle;
    const std::vector<wxColour>& palette = battle.GetFixColoursPalette();
    const char* expected[] = {"FF0000", "FF00EC", "AB59E1", "0000FF", "7AB4FF", "00FFFF", "00FF00",
                              "FFFF00", "FFB300", "A20000", "A20096", "6D398F", "0000A2", "005F85",
                              "008C8C", "00A200", "A2A200", "A27200", "808080", "B8B8B8", "FFBEBE"};
    ASSERT_EQ(21u, palette.size());
    for (size_t i = 0; i < palette.size(); ++i) {
        // The text form starts with a number sign, which Mid(1) cuts off.
        EXPECT_EQ(expected[i], palette[i].GetAsString(wxC2S_HTML_SYNTAX).Mid(1)) << i;
        EXPECT_EQ(255, palette[i].Alpha());
    }
    // Both calls give the same vector, not one built anew, so references to it and its colours
    // stay good.
    EXPECT_EQ(&palette, &battle.GetFixColoursPalette());
    EXPECT_EQ(Rgb(wxColour(255, 0, 0)), Rgb(battle.GetFixColour(0)));
    EXPECT_EQ(Rgb(wxColour(0xFF, 0xBE, 0xBE)), Rgb(battle.GetFixColour(20)));
    // An index outside 0 to 20, here one past the end and a negative one, gives a fixed grey and
    // no error.
    EXPECT_EQ(Rgb(wxColour(127, 127, 127)), Rgb(battle.GetFixColour(21)));
    EXPECT_EQ(Rgb(wxColour(127, 127, 127)), Rgb(battle.GetFixColour(-1)));

    EXPECT_EQ(0, battle.GetColourDifference(wxColour(1, 2, 3), wxColour(1, 2, 3)));
    // The difference is the largest one of the three channels, not their sum: 10, 200 and 3 give
    // 200.
    EXPECT_EQ(200, battle.GetColourDifference(wxColour(10, 250, 3), wxColour(20, 50, 0)));

    std::vector<int> all(21, 1);
    // The excluded list goes by palette index and a non-zero value bars that entry; indexes beyond
    // its end are not barred. For 250, 5, 0 red is 5 away. With red barred the dark red 162, 0, 0
    // follows, at 250 - 162 = 88. With all 21 barred the answer is index 0 and 1024, more than any
    // real difference, which is at most 255.
    struct Case {
        wxColour colour;
        std::vector<int> excluded;
        int index;
        int difference;
    } const cases[] = {
        {wxColour(250, 5, 0), {}, 0, 5},
        {wxColour(250, 5, 0), {1}, 9, 88},          // red excluded: the dark red is next
        {wxColour(0x80, 0x80, 0x80), {0, 0, 0}, 18, 0},
        {wxColour(0, 0, 0xA2), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 3, 93}, // only the first entries listed
        {wxColour(1, 1, 1), all, 0, 1024},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Starts at a value no row expects, so a call that forgets to write the result is noticed.
        int difference = -1;
        EXPECT_EQ(c.index, battle.GetClosestFixColour(c.colour, c.excluded, difference)) << Rgb(c.colour);
        EXPECT_EQ(c.difference, difference) << Rgb(c.colour);
        EXPECT_TRUE(log.Has(wxString::Format("GetClosestFixColour 21 %d", int(c.excluded.size()))));
        EXPECT_TRUE(log.Has(wxString::Format("GetClosestFixColour result=%d diff=%d", c.index, c.difference)));
    }
}

TEST_F(Members, LeavingSpectatorsLowerTheHostsCountNeverBelowNothing)
{
    // The count is unsigned: lowering it from 0 would wrap to a huge number, so it has to stay at
    // 0. The host sends his info even then. Somebody who is not the host neither counts nor sends.
    struct Case {
        bool host;
        unsigned int before;
        unsigned int after;
        bool sent;
    } const cases[] = {{true, 2, 1, true}, {true, 0, 0, true}, {false, 2, 2, false}};
    for (const Case& c : cases) {
        LocalBattle b;
        b.SetFounder(c.host ? "me" : "host");
        User watcher("watcher");
        watcher.GetBattleStatus().spectator = true;
        b.AddUser(watcher);
        b.SetSpectators(c.before);
        b.OnUserLeft(watcher);
        EXPECT_FALSE(b.UserExists("watcher"));
        EXPECT_EQ(c.after, b.GetSpectators()) << c.host << " " << c.before;
        EXPECT_EQ(c.sent ? std::vector<wxString>{"SendHostInfo 4"} : std::vector<wxString>{}, b.sent);
    }
}

TEST_F(Members, StatusUpdatesCountSpectatorsAndKeepTheLockedBalance)
{
    IAmHost(true);
    User& player = Add("player");
    player.GetBattleStatus().team = 1;
    player.GetBattleStatus().ally = 1;

    // Changes are made in a copy and passed in. Altering the player's own record first would hide
    // the difference by which the update recognises a new spectator.
    UserBattleStatus spectating = player.GetBattleStatus();
    spectating.spectator = true;
    battle.OnUserBattleStatusUpdated(player, spectating);
    EXPECT_EQ(1u, battle.GetSpectators());
    spectating.spectator = false;
    // The player stops spectating while the count says that there are none. One less than zero
    // must stay zero, and the host info goes out all the same.
    battle.SetSpectators(0); // a count that is already wrong must not wrap
    battle.OnUserBattleStatusUpdated(player, spectating);
    EXPECT_EQ(0u, battle.GetSpectators());
    EXPECT_EQ((std::vector<wxString>{"SendHostInfo 4", "SendHostInfo 4"}), battle.sent);

    // The same spectator state again: nothing counted or sent.
    battle.sent.clear();
    battle.OnUserBattleStatusUpdated(player, spectating);
    EXPECT_TRUE(battle.sent.empty());

    UserBattleStatus moved = player.GetBattleStatus();
    moved.team = 4;
    moved.ally = 5;
    battle.OnUserBattleStatusUpdated(player, moved);
    EXPECT_EQ(4, player.GetBattleStatus().team); // no lock: the change stays
    // From here on the host turns team and alliance back to the stored 4 and 5, while the rest of
    // the update, such as side 2, is taken over.
    battle.GetBattleOptions().lock_balance = true;
    moved.team = 6;
    moved.ally = 7;
    moved.side = 2;
    battle.OnUserBattleStatusUpdated(player, moved);
    EXPECT_EQ(4, player.GetBattleStatus().team); // reverted in the host's record
    EXPECT_EQ(5, player.GetBattleStatus().ally);
    EXPECT_EQ(2, player.GetBattleStatus().side);
    EXPECT_TRUE(battle.sent.empty());

    // Seen by somebody who is not the host, the update is only stored.
    IAmHost(false);
    moved.spectator = true;
    battle.OnUserBattleStatusUpdated(player, moved);
    EXPECT_EQ(6, player.GetBattleStatus().team);
    EXPECT_EQ(0u, battle.GetSpectators());
    EXPECT_TRUE(battle.sent.empty());
}

TEST_F(Members, LocalChangesAndKicksOnlyAsHostOrOfAnAiPlayer)
{
    for (bool host : {false, true}) {
        LocalBattle b;
        b.SetFounder(host ? "me" : "host");
        User person("person");
        b.AddUser(person);
        User& bot = b.OnBotAdded("bot", Bot(0, 0, *wxRED));
        // Drops anything sent while the bot joined, so that the check after the local changes sees
        // only what they send.
        b.sent.clear();
        for (User* u : {&person, &bot}) {
            // A guest may change the AI player but not the person. A refused change leaves the
            // defaults in place and raises no error.
            const bool may = host || u == &bot;
            b.ForceSide(*u, 2);
            b.ForceTeam(*u, 3);
            b.ForceAlly(*u, 4);
            b.ForceSpectator(*u, true);
            b.SetHandicap(*u, 50);
            b.ForceColour(*u, wxColour(9, 9, 9));
            const UserBattleStatus& bs = u->GetBattleStatus();
            EXPECT_EQ(may ? 2 : 0, bs.side) << host << u->GetNick();
            EXPECT_EQ(may ? 3 : 0, bs.team) << host << u->GetNick();
            EXPECT_EQ(may ? 4 : 0, bs.ally) << host << u->GetNick();
            EXPECT_EQ(may, bs.spectator) << host << u->GetNick();
            EXPECT_EQ(may ? 50 : 0, bs.handicap) << host << u->GetNick();
            EXPECT_EQ(may, bs.colour == wxColour(9, 9, 9)) << host << u->GetNick();
        }
        EXPECT_TRUE(b.sent.empty()); // local changes send nothing
        // Without the host's rights this is ignored and the person stays.
        b.KickPlayer(person);
        EXPECT_EQ(host, !b.UserExists("person"));
        b.KickPlayer(bot); // destroys it
        EXPECT_FALSE(b.UserExists("bot"));
        EXPECT_EQ(0u, b.GetNumBots());
    }
}

TEST_F(Members, PlayerNumbersAndReadiness)
{
    // With no members there is nobody who could be unready.
    EXPECT_TRUE(battle.IsEveryoneReady()); // an empty battle
    User& bob = Add("bob");
    battle.AddUser(battle.me);
    User& alice = Add("alice");
    battle.OnBotAdded("aaa", Bot(0, 0, *wxRED));
    // The number is the place in the list ordered by nick: aaa, alice, bob, me. AI players take a
    // number too, although GetNumPlayers below leaves them out.
    EXPECT_EQ(0, battle.GetPlayerNum(battle.GetUser(wxString("aaa"))));
    EXPECT_EQ(1, battle.GetPlayerNum(alice));
    EXPECT_EQ(2, battle.GetPlayerNum(bob));
    EXPECT_EQ(3, battle.GetMyPlayerNum());
    EXPECT_EQ(3u, battle.GetNumPlayers());

    LogCapture log;
    // Never added, so he has no number. This is an assertion and not a special value such as -1,
    // which a caller might use by mistake.
    User stranger("stranger");
    try {
        battle.GetPlayerNum(stranger);
        ADD_FAILURE() << "no exception";
    } catch (const assert_exception& e) {
        EXPECT_STREQ("The player is not in this game.", e.what());
    }
    EXPECT_TRUE(log.HasContaining("runtime assertion"));

    // Spectators and AI players need not be ready.
    for (User* u : {&bob, &alice, &battle.me})
        u->GetBattleStatus().spectator = true;
    // The bot is no spectator and joining cleared its ready flag, so the answer is true only if AI
    // players are passed over.
    EXPECT_TRUE(battle.IsEveryoneReady());
    // One playing person who is not ready is enough to hold everyone up.
    alice.GetBattleStatus().spectator = false;
    EXPECT_FALSE(battle.IsEveryoneReady());
    alice.GetBattleStatus().ready = true;
    EXPECT_TRUE(battle.IsEveryoneReady());
}

TEST_F(Members, BotsAreOwnedAndReplacedByNick)
{
    User& bot = battle.OnBotAdded("bot1", Bot(1, 1, *wxRED));
    EXPECT_EQ(&bot, &battle.GetUser(wxString("bot1")));
    UserBattleStatus update = Bot(2, 2, *wxBLUE);
    update.ai_library = "RAI";
    // Replaces the bot of that nick along with its settings, so the earlier reference must not be
    // used after this call.
    User& again = battle.OnBotAdded("bot1", update);
    EXPECT_EQ(&again, &battle.GetUser(wxString("bot1")));
    EXPECT_EQ(1, battle.GetNumUsers());
    EXPECT_EQ("RAI", again.GetBattleStatus().ai_library);
    // The battle owns the bot, so leaving also destroys it and the reference ends here.
    battle.OnUserLeft(again);
    EXPECT_FALSE(battle.UserExists("bot1"));
    EXPECT_EQ(0u, battle.GetNumBots());
}
