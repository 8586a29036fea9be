#include "model/ibattle.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

namespace {

// A battle whose own user is a plain local record.
class LocalBattle : public IBattle
{
public:
    User& GetMe() override { return me; }
    User me{"me"};
};

} // namespace

TEST(IBattle, NewBattleDefaults)
{
    LocalBattle battle;
    BattleOptions& bo = battle.GetBattleOptions();
    EXPECT_EQ(-1, battle.GetBattleId());
    EXPECT_EQ(8452u, battle.GetHostPort());
    EXPECT_EQ(16941u, battle.GetMyExternalUdpSourcePort());
    EXPECT_EQ(16941u, battle.GetMyInternalUdpSourcePort());
    EXPECT_EQ(1, bo.rank_limit_action);
    EXPECT_FALSE(bo.locked || bo.passworded || bo.relay_hosted || bo.lock_balance || bo.shown_in_list);
    EXPECT_FALSE(battle.GetInGame());
    EXPECT_EQ(0u, battle.GetNumRects());
}

TEST(IBattle, GetStartRectCreatesAnEmptyEntry)
{
    LocalBattle battle;
    BattleStartRect sr = battle.GetStartRect(4);
    EXPECT_FALSE(sr.to_add || sr.to_delete || sr.to_resize || sr.exists);
    EXPECT_FALSE(sr.IsOk());
    EXPECT_EQ(1u, battle.GetNumRects());

    battle.AddStartRect(0, 10, 20, 30, 40);
    sr = battle.GetStartRect(0);
    EXPECT_TRUE(sr.to_add && sr.exists);
    EXPECT_EQ(10, sr.left);
    EXPECT_EQ(20, sr.top);
    EXPECT_EQ(30, sr.right);
    EXPECT_EQ(40, sr.bottom);
    battle.StartRectAdded(0);
    EXPECT_FALSE(battle.GetStartRect(0).to_add);
    EXPECT_TRUE(battle.GetStartRect(0).IsOk());
}

TEST(IBattle, StartRectChangesFindTheBoxByItsNumber)
{
    LocalBattle battle;
    battle.AddStartRect(0, 1, 1, 2, 2);
    battle.AddStartRect(5, 1, 1, 2, 2);
    ASSERT_EQ(2u, battle.GetNumRects());

    battle.StartRectAdded(5); // 5 is above the count 2, and still found
    EXPECT_FALSE(battle.GetStartRects().at(5).to_add);
    battle.RemoveStartRect(5);
    battle.StartRectRemoved(5);
    EXPECT_EQ(0u, battle.GetStartRects().count(5));
    battle.StartRectAdded(7); // no such box: nothing is inserted
    EXPECT_EQ(1u, battle.GetNumRects());
    battle.AddStartRect(5, 1, 1, 2, 2);

    battle.StartRectRemoved(0); // not marked for deletion: kept
    EXPECT_TRUE(battle.GetStartRect(0).exists);
    battle.RemoveStartRect(0);
    battle.StartRectRemoved(0);
    EXPECT_EQ(1u, battle.GetNumRects());

    battle.AddStartRect(1, 1, 1, 2, 2);
    battle.ResizeStartRect(1);
    EXPECT_TRUE(battle.GetStartRect(1).to_resize);
    battle.StartRectResized(1);
    EXPECT_FALSE(battle.GetStartRect(1).to_resize);
}

TEST(IBattle, IsFounderMe)
{
    struct Case {
        const char* founder;
        bool relay;
        bool generating;
        bool expected;
    } cases[] = {
        {"me", false, false, true},
        {"other", false, false, false},
        {"other", true, false, true},
        {"other", true, true, false},
        {"me", true, true, true},
    };
    for (const Case& c : cases) {
        LocalBattle battle;
        battle.SetFounder(c.founder);
        battle.SetRelayHosted(c.relay);
        battle.SetGeneratingScript(c.generating);
        EXPECT_EQ(c.expected, battle.IsFounderMe()) << c.founder << " " << c.relay << " " << c.generating;
        EXPECT_EQ(c.relay, battle.IsRelayHosted());
    }
}

TEST(IBattle, LoadMapOfAMissingMapLogsAndReturnsTheRecord)
{
    LocalBattle battle;
    battle.SetHostMap("Tundra", "123");
    LogCapture log;
    const CorvaneMap& map = battle.LoadMap();
    EXPECT_TRUE(map.name.empty());
    EXPECT_EQ(0, map.info.width);
    battle.LoadMap();
    int count = 0;
    for (const LogLine& line : log.Lines())
        count += line.text.Contains("Map does not exist.") ? 1 : 0;
    EXPECT_EQ(2, count);
    EXPECT_EQ("Tundra", battle.GetHostMapName());
    EXPECT_EQ("123", battle.GetHostMapHash());
}

TEST(IBattle, RestrictionsAreACopyOrderedByUnit)
{
    LocalBattle battle;
    battle.RestrictUnit("tank", 2);
    battle.RestrictUnit("arm", 0);
    std::map<wxString, int> units = battle.GetRestrictions();
    ASSERT_EQ(2u, units.size());
    EXPECT_EQ("arm", units.begin()->first);
    units.clear();
    EXPECT_EQ(2u, battle.GetRestrictions().size());
    battle.UnrestrictUnit("tank");
    EXPECT_EQ(1u, battle.GetRestrictions().size());
    battle.UnrestrictAllUnits();
    EXPECT_TRUE(battle.GetRestrictions().empty());
}

TEST(IBattle, BotsAreOwnedMembers)
{
    LocalBattle battle;
    UserBattleStatus bs;
    bs.ai_library = "KAI";
    bs.owner = "me";
    User& bot = battle.OnBotAdded("bot1", bs);
    EXPECT_TRUE(battle.UserExists("bot1"));
    EXPECT_EQ(&bot, &battle.GetUser(wxString("bot1")));
    EXPECT_EQ(1u, battle.GetNumBots());
    EXPECT_EQ("me", bot.GetBattleStatus().owner);

    // Adding the same nick again replaces the bot without leaving a stale member.
    User& again = battle.OnBotAdded("bot1", bs);
    EXPECT_EQ(&again, &battle.GetUser(wxString("bot1")));
    EXPECT_EQ(1, battle.GetNumUsers());

    battle.OnUserLeft(again);
    EXPECT_FALSE(battle.UserExists("bot1"));
    EXPECT_EQ(0u, battle.GetNumBots());
}
