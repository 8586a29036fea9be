#include "core/checks.h"
#include "model/user.h"
#include "model/userlist.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <vector>

TEST(UserBattleStatus, DefaultRecordIsAPersonWithoutPosition)
{
    UserBattleStatus bs;
    EXPECT_FALSE(bs.IsBot());
    EXPECT_EQ(0, bs.team);
    EXPECT_EQ(0, bs.ally);
    EXPECT_EQ(0, bs.handicap);
    EXPECT_EQ(0, bs.side);
    EXPECT_EQ(0, bs.sync);
    EXPECT_EQ(wxColour(0, 0, 0, 255), bs.colour);
    EXPECT_FALSE(bs.spectator);
    EXPECT_FALSE(bs.ready);
    EXPECT_EQ(-1, bs.pos.x);
    EXPECT_EQ(-1, bs.pos.y);
    EXPECT_EQ(0u, bs.udp_port);

    bs.ai_library = "KAI";
    EXPECT_TRUE(bs.IsBot());

    UserStatus st;
    EXPECT_FALSE(st.in_game || st.away || st.moderator || st.bot);
    EXPECT_EQ(0, st.rank);
}

TEST(User, UpdateBattleStatusCopiesOnlyWhatTheReceivedRecordCarries)
{
    User user("bot");
    UserBattleStatus& held = user.GetBattleStatus();
    held.ai_library = "KAI";
    held.ai_version = "0.1";
    held.owner = "alice";
    held.ip = "10.0.0.1";
    held.udp_port = 8452;
    held.pos.x = 300;
    held.pos.y = 200;
    held.colour_index = 3;

    // What a status line from the server holds: no AI, address or position data.
    UserBattleStatus received;
    received.team = 2;
    received.ally = 1;
    received.colour = wxColour(10, 20, 30);
    received.handicap = 15;
    received.side = 1;
    received.sync = 1;
    received.spectator = true;
    received.ready = true;
    received.pos.x = 0;
    received.pos.y = 50;
    received.colour_index = 5;
    user.UpdateBattleStatus(received);

    EXPECT_EQ(2, held.team);
    EXPECT_EQ(1, held.ally);
    EXPECT_EQ(wxColour(10, 20, 30), held.colour);
    EXPECT_EQ(5, held.colour_index);
    EXPECT_EQ(15, held.handicap);
    EXPECT_EQ(1, held.side);
    EXPECT_EQ(1, held.sync);
    EXPECT_TRUE(held.spectator);
    EXPECT_TRUE(held.ready);
    EXPECT_TRUE(held.IsBot());
    EXPECT_EQ("KAI", held.ai_library);
    EXPECT_EQ("0.1", held.ai_version);
    EXPECT_EQ("alice", held.owner);
    EXPECT_EQ("10.0.0.1", held.ip);
    EXPECT_EQ(8452u, held.udp_port);
    EXPECT_EQ(300, held.pos.x); // 0 never replaces a held coordinate
    EXPECT_EQ(50, held.pos.y);

    UserBattleStatus full;
    full.ai_library = "RAI";
    full.ai_version = "2";
    full.owner = "bob";
    full.ip = "10.0.0.2";
    full.udp_port = 9000;
    full.pos.x = 1;
    full.pos.y = -5;
    user.UpdateBattleStatus(full);
    EXPECT_EQ("RAI", held.ai_library);
    EXPECT_EQ("2", held.ai_version);
    EXPECT_EQ("bob", held.owner);
    EXPECT_EQ("10.0.0.2", held.ip);
    EXPECT_EQ(9000u, held.udp_port);
    EXPECT_EQ(1, held.pos.x);
    EXPECT_EQ(50, held.pos.y);
    EXPECT_FALSE(held.spectator);
}

TEST(UserList, LookupByNickAndItsFailure)
{
    User alice("alice"), bob("bob");
    UserList list;
    list.AddUser(alice);
    list.AddUser(bob);

    EXPECT_TRUE(list.UserExists("alice"));
    EXPECT_FALSE(list.UserExists("Alice"));
    EXPECT_EQ(&bob, &list.GetUser(wxString("bob")));

    LogCapture log;
    try {
        list.GetUser(wxString("carol"));
        FAIL() << "no exception";
    } catch (const assert_exception& e) {
        EXPECT_STREQ("UserList::GetUser(\"carol\"): no such user", e.what());
    }
    EXPECT_TRUE(log.HasContaining("runtime assertion"));
    EXPECT_TRUE(log.HasContaining("UserList::GetUser(\"carol\"): no such user"));

    list.RemoveUser("alice");
    list.RemoveUser("nobody");
    EXPECT_FALSE(list.UserExists("alice"));
    EXPECT_EQ(1, list.GetNumUsers());
}

TEST(UserList, ByIndexFollowsCaseSensitiveNickOrderAndChanges)
{
    User adam("adam"), zed("Zed"), bob("bob"), again("bob");
    UserList list;
    list.AddUser(adam);
    list.AddUser(zed);
    list.AddUser(bob);
    list.AddUser(again); // same nick: the one added last stays
    ASSERT_EQ(3, list.GetNumUsers());
    EXPECT_EQ(&again, &list.GetUser(wxString("bob")));

    // Forward from the cache, then back to the start.
    EXPECT_EQ(&zed, &list.GetUser(0));
    EXPECT_EQ(&adam, &list.GetUser(1));
    EXPECT_EQ(&again, &list.GetUser(2));
    EXPECT_EQ(&adam, &list.GetUser(1));

    // A change restarts from the first entry and sees the new order.
    User aaron("aaron");
    list.AddUser(aaron);
    EXPECT_EQ(&aaron, &list.GetUser(1));
    EXPECT_EQ(&adam, &list.GetUser(2));
    list.RemoveUser("Zed");
    EXPECT_EQ(&aaron, &list.GetUser(0));

    // A copy has its own position.
    UserList copy(list);
    EXPECT_EQ(&again, &copy.GetUser(2));
    EXPECT_EQ(&aaron, &copy.GetUser(0));
}
