#include "chat/chatpanel.h"
#include "core/checks.h"
#include "model/battle.h"
#include "model/user.h"
#include "model/userlist.h"
#include "support/fakeui/fakechatpanel.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "testserver.h"
#include "ui/iconimagelist.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <random>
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

    // The library name alone turns the record into a bot's; no separate flag is set here.
    bs.ai_library = "KAI";
    EXPECT_TRUE(bs.IsBot());

    UserStatus st;
    EXPECT_FALSE(st.in_game || st.away || st.moderator || st.bot);
    EXPECT_EQ(0, st.rank);
}

TEST(User, UpdateBattleStatusCopiesOnlyWhatTheReceivedRecordCarries)
{
    User user("bot");
    // A reference into the user, so the checks after each update read the live record without
    // fetching it again.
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
    // The coordinates are judged one by one: x arrives as 0 and stays 300, while y arrives as 50
    // and replaces 200.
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
    // A negative coordinate is passed over just as 0 is: y keeps the 50 of the first update, while
    // x goes from 300 to 1.
    full.pos.y = -5;
    user.UpdateBattleStatus(full);
    EXPECT_EQ("RAI", held.ai_library);
    EXPECT_EQ("2", held.ai_version);
    EXPECT_EQ("bob", held.owner);
    EXPECT_EQ("10.0.0.2", held.ip);
    EXPECT_EQ(9000u, held.udp_port);
    EXPECT_EQ(1, held.pos.x);
    EXPECT_EQ(50, held.pos.y);
    // Flags are copied whatever their value, unlike the texts, port and position: the default
    // false of the second record clears the true set by the first.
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
    // Comparing addresses shows that the list hands back the very object added, not a copy, so a
    // user has to outlive his time in the list. GetUser takes a nick or an index; the wxString
    // picks the nick form.
    EXPECT_EQ(&bob, &list.GetUser(wxString("bob")));

    // Must exist before the failing call, since that call both logs the assertion and throws it.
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
    // Removing a nick that is not listed is allowed and changes nothing: the count below drops
    // from 2 to 1 for alice alone.
    list.RemoveUser("nobody");
    EXPECT_FALSE(list.UserExists("alice"));
    EXPECT_EQ(1, list.GetNumUsers());
}

TEST(UserList, ByIndexFollowsCaseSensitiveNickOrderAndChanges)
{
    // Capitals sort before small letters ('Z' is 90, 'a' is 97), so Zed comes first although he is
    // the last in the alphabet. The two bobs are separate records sharing a nick.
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
    // The order is now Zed, aaron, adam, bob, so index 1 moves from adam to aaron. A position
    // remembered from before the change would give the wrong user.
    list.AddUser(aaron);
    EXPECT_EQ(&aaron, &list.GetUser(1));
    EXPECT_EQ(&adam, &list.GetUser(2));
    list.RemoveUser("Zed");
    EXPECT_EQ(&aaron, &list.GetUser(0));

    // A copy has its own position.
    UserList copy(list);
    // The copy refers to the same User objects; only the list is duplicated. Asking for 2 and then
    // 0 makes it walk forward and start over.
    EXPECT_EQ(&again, &copy.GetUser(2));
    EXPECT_EQ(&aaron, &copy.GetUser(0));
}

// Many additions, replacements and removals in a random order, with walks by index in
// between (also while members are taken out one by one), agree with an ordered map.
TEST(UserList, AgreesWithAnOrderedMapThroughGrowthAndRemovals)
{
    // 7919 and 1000 share no factor, so the 600 nicks are all different and come in scattered
    // order: n0, n919, n838. Adding a listed nick again therefore puts back the same record.
    std::vector<std::unique_ptr<User>> users;
    for (int i = 0; i < 600; ++i)
        users.push_back(std::make_unique<User>(wxString::Format("n%d", i * 7919 % 1000)));
    // The fixed seed repeats the same run each time, so the step printed by a failure can be
    // reached again.
    std::mt19937 random(42);
    UserList list;
    std::map<wxString, User*> expected;
    for (int step = 0; step < 20000; ++step) {
        User& user = *users[random() % users.size()];
        // Two of four outcomes add and one removes, so the list settles near two thirds of the
        // users, about 400, and meets both listed and unlisted nicks.
        switch (random() % 4) {
        case 0:
        case 1:
            list.AddUser(user);
            expected[user.GetNick()] = &user;
            break;
        case 2:
            list.RemoveUser(user.GetNick());
            expected.erase(user.GetNick());
            break;
        default:
            // The remainder by a size of zero would be undefined, so an empty list skips the
            // look-up by index.
            if (!expected.empty()) {
                const int index = static_cast<int>(random() % expected.size());
                ASSERT_EQ(std::next(expected.begin(), index)->second, &list.GetUser(index)) << step;
            }
        }
        ASSERT_EQ(static_cast<int>(expected.size()), list.GetNumUsers()) << step;
        ASSERT_EQ(expected.count(user.GetNick()) != 0, list.UserExists(user.GetNick())) << step;
    }
    for (const auto& entry : expected)
        ASSERT_EQ(entry.second, &list.GetUser(entry.first));
    // Both sides have the same size here and lose one entry in each pass, so the remainder below
    // is never taken by zero.
    while (list.GetNumUsers() > 0) {
        const int index = static_cast<int>(random() % expected.size());
        User& user = list.GetUser(index);
        ASSERT_EQ(std::next(expected.begin(), index)->second, &user);
        // This takes the user out of the list without destroying him; the users vector owns him,
        // so the reference still gives the nick for the map below.
        list.RemoveUser(user.GetNick());
        expected.erase(user.GetNick());
        // Looks up everyone left after each removal, so a removal that cut off another nick shows
        // at once and not only at the end.
        for (const auto& entry : expected)
            ASSERT_TRUE(list.UserExists(entry.first)) << entry.first;
    }
}

TEST(UserStatus, ChangeTextNamesTheAwayChangeFirst)
{
    struct Case {
        bool old_away, old_ingame, away, ingame;
        int old_rank, rank;
        const char* text;
    } const cases[] = {
        {false, false, true, false, 0, 0, "away"},
        {true, false, false, false, 0, 0, "back"},
        {false, false, false, true, 0, 0, "ingame"},
        {false, true, false, false, 0, 0, "back from game"},
        {false, false, true, true, 0, 0, "away"}, // both changed: only the away text
        {true, true, false, false, 0, 0, "back"},
        {true, true, true, true, 1, 5, ""},      // a rank change says nothing
        {false, false, false, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        UserStatus old, now;
        old.away = c.old_away;
        old.in_game = c.old_ingame;
        old.rank = c.old_rank;
        now.away = c.away;
        now.in_game = c.ingame;
        now.rank = c.rank;
        now.moderator = true; // neither does a moderator change
        // Asked of the new status with the old one as argument. The direction matters: the first
        // row gives "away", and with the two swapped it would be the second row, "back".
        EXPECT_EQ(c.text, now.ChangeText(old)) << c.text;
    }
}

// The balance rank is 1 + 0.1 * rank / 6, so rank 3 gives 1.05 and rank 6 gives 1.1. It is not
// clamped: 7 and -1 are named "Unknown" yet stay on the same line.
TEST(User, RankNamesAndBalanceRanks)
{
    struct Case {
        int rank;
        const char* name;
        float balance;
    } const cases[] = {
        {0, "Newbie", 1.0f},
        {1, "Beginner", 1.0f + 0.1f / 6},
        {2, "Average", 1.0f + 0.2f / 6},
        {3, "Above average", 1.05f},
        {4, "Experienced", 1.0f + 0.4f / 6},
        {5, "Highly experienced", 1.0f + 0.5f / 6},
        {6, "Veteran", 1.1f},
        {7, "Unknown", 1.0f + 0.7f / 6},
        {-1, "Unknown", 1.0f - 0.1f / 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name, User::GetRankName(c.rank)) << c.rank;
        User user("u");
        user.GetStatus().rank = c.rank;
        EXPECT_EQ(c.rank, user.GetRank());
        EXPECT_FLOAT_EQ(c.balance, user.GetBalanceRank()) << c.rank;
    }
}

// The clan runs from the first opening bracket to the first closing one after it: "a[b[c]d]" gives
// "b[c". A closing bracket before any opening one is skipped, and an unclosed one gives an empty
// clan.
TEST(User, ClanIsTheTextInTheFirstBrackets)
{
    struct Case {
        const char* nick;
        const char* clan;
    } const cases[] = {
        {"[AB]player", "AB"}, {"player[x]", "x"}, {"[AB", ""}, {"[]x", ""},
        {"]x[y]", "y"},       {"a[b[c]d]", "b[c"}, {"plain", ""}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.clan, User(c.nick).GetClan()) << c.nick;
}

// The command word ends at the first blank and ignores case. Just that one blank is dropped, so
// "/me  two  blanks" keeps its second blank in the text, and a bare "/me" sends an empty action.
// "/meh" is another word and is left unhandled, with nothing sent.
TEST(User, SayCommandsOfAPrivateConversation)
{
    struct Case {
        const char* line;
        bool handled;
        const char* sent;
    } const cases[] = {
        {"/me waves", true, "DoActionPrivate bob waves"},
        {"/ME waves", true, "DoActionPrivate bob waves"},
        {"/me", true, "DoActionPrivate bob "},
        {"/me  two  blanks", true, "DoActionPrivate bob  two  blanks"},
        {"/meh waves", false, nullptr},
        {"hello /me", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        // A new server for each row keeps sent to that row's commands. It is declared before the
        // user, who refers to it, and so is destroyed after him.
        TestServer serv;
        User bob("bob", serv);
        EXPECT_EQ(c.handled, bob.ExecuteSayCommand(c.line)) << c.line;
        // The whole list is compared, so an extra command fails the row as much as a missing one;
        // a null sent stands for an empty list.
        EXPECT_EQ(c.sent ? std::vector<wxString>{c.sent} : std::vector<wxString>{}, serv.sent) << c.line;
    }

    TestServer serv;
    User bob("bob", "DE", 0, serv);
    bob.Say("hi");
    bob.DoAction("nods");
    bob.SendMyUserStatus();
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<wxString>{"SayPrivate bob hi", "DoActionPrivate bob nods", "SendMyUserStatus"}), serv.sent);
}

TEST(User, EveryConstructorFormAndItsIcons)
{
    TestServer serv;
    IconImageList& list = icons();
    UserStatus idle;
    struct Case {
        std::unique_ptr<User> user;
        const char* nick;
        const char* country;
        int cpu;
        Server* server;
    };
    Case cases[] = {
        {std::make_unique<User>(), "", "", 0, nullptr},
        {std::make_unique<User>("ann"), "ann", "", 0, nullptr},
        {std::make_unique<User>("ann", "FR", 1800), "ann", "FR", 1800, nullptr},
        {std::make_unique<User>("ann", "FR", 1800, serv), "ann", "FR", 1800, &serv},
        {std::make_unique<User>("ann", serv), "ann", "", 0, &serv},
        {std::make_unique<User>(serv), "", "", 0, &serv},
    };
    for (const Case& c : cases) {
        const User& u = *c.user;
        SCOPED_TRACE(c.nick + wxString(" ") + c.country);
        EXPECT_EQ(c.nick, u.GetNick());
        EXPECT_EQ(c.country, u.GetCountry());
        EXPECT_EQ(c.cpu, u.GetCpu());
        EXPECT_EQ(c.server, u.GetServer());
        EXPECT_EQ(nullptr, u.GetBattle());
        EXPECT_EQ(nullptr, u.uidata.panel);
        EXPECT_EQ(list.GetFlagIcon(c.country), u.GetFlagIconIndex());
        EXPECT_EQ(list.GetRankIcon(0, true), u.GetRankIconIndex());
        // The last argument tells whether the user is in a battle; the battle tests below expect
        // true there once he has been added to one.
        EXPECT_EQ(list.GetUserListStateIcon(idle, false, false), u.GetStatusIconIndex());
    }
    EXPECT_EQ(list.IconUnknownFlag, cases[0].user->GetFlagIconIndex());

    User copy(*cases[3].user);
    EXPECT_EQ(&serv, copy.GetServer());
    EXPECT_EQ(cases[3].user->GetFlagIconIndex(), copy.GetFlagIconIndex());
    // Setting the country must also refresh the flag index the copy took over, which until now was
    // that of FR.
    copy.SetCountry("DE");
    EXPECT_EQ("DE", copy.GetCountry());
    EXPECT_EQ(list.GetFlagIcon("DE"), copy.GetFlagIconIndex());
    EXPECT_NE(list.GetFlagIcon("FR"), copy.GetFlagIconIndex());
}

// Gives a test a server that knows the user "me" and a battle on it, with no interface calls
// recorded yet. The server is declared before the battle because the battle is built from it;
// members are destroyed in reverse, so the server also outlives the battle.
class UserInBattle : public testing::Test
{
protected:
    void SetUp() override
    {
        serv._AddUser("me");
        FakeUi::Clear();
    }

    UserStatus InGame(int rank)
    {
        UserStatus st;
        st.in_game = true;
        st.rank = rank;
        return st;
    }

    TestServer serv;
    Battle battle{serv, 3};
};

TEST_F(UserInBattle, StatusOfTheFounderRefreshesHisBattleAndTheIcons)
{
    User& alice = serv._AddUser("alice");
    User& bob = serv._AddUser("bob");
    // The founder is named by nick, so he is matched with a user of the battle by that text and
    // not by object.
    battle.SetFounder("alice");
    battle.OnUserAdded(alice);
    battle.OnUserAdded(bob);
    // Drops what adding the users recorded, so the counts below come from SetStatus alone.
    FakeUi::Clear();

    bob.SetStatus(InGame(2)); // not the founder: the battle stays as it is
    EXPECT_TRUE(FakeUi::CallsTo("Ui::OnBattleInfoUpdated").empty());
    EXPECT_EQ(icons().GetUserListStateIcon(InGame(2), false, true), bob.GetStatusIconIndex());
    EXPECT_EQ(icons().GetRankIcon(2, true), bob.GetRankIconIndex());

    alice.SetStatus(InGame(4));
    // Stops the test unless there is exactly one call, as the next line reads the first entry. Its
    // number is the 3 the battle was built with.
    ASSERT_EQ(1u, FakeUi::CallsTo("Ui::OnBattleInfoUpdated").size());
    EXPECT_EQ(3, FakeUi::CallsTo("Ui::OnBattleInfoUpdated")[0].number);
    EXPECT_TRUE(alice.GetStatus().in_game);

    // Out of the battle the icon says so.
    battle.OnUserRemoved(bob);
    // The same status as before, so the expected icon differs only in its last argument, now
    // false.
    bob.SetStatus(InGame(2));
    EXPECT_EQ(icons().GetUserListStateIcon(InGame(2), false, false), bob.GetStatusIconIndex());
}

TEST_F(UserInBattle, StatusInABattleWithoutItsFounderStillChangesTheIcons)
{
    User& bob = serv._AddUser("bob");
    // Nobody called "gone" is in the battle. Looking up a missing nick with GetUser logs an
    // assertion and throws, so a status change has to get by without that: no exception, no logged
    // assertion, and the icons still follow.
    battle.SetFounder("gone");
    battle.OnUserAdded(bob);
    FakeUi::Clear();
    LogCapture log;
    EXPECT_NO_THROW(bob.SetStatus(InGame(5)));
    EXPECT_TRUE(bob.GetStatus().in_game);
    EXPECT_EQ(icons().GetUserListStateIcon(InGame(5), false, true), bob.GetStatusIconIndex());
    EXPECT_EQ(icons().GetRankIcon(5, true), bob.GetRankIconIndex());
    EXPECT_TRUE(FakeUi::CallsTo("Ui::OnBattleInfoUpdated").empty());
    EXPECT_FALSE(log.HasContaining("runtime assertion"));
}

TEST(User, DestroyedWithAnOpenPrivatePanelUnbindsItFirst)
{
    // Declared outside the inner block so that the panel outlives bob, whose destructor still
    // calls it.
    const auto owned_panel = NewFakeChatPanel();
    ChatPanel& panel = *owned_panel;
    {
        User bob("bob");
        panel.SetUser(&bob);
        // Binding the panel also stores it in the user, which is how his destructor finds the
        // panel to unbind.
        ASSERT_EQ(&panel, bob.uidata.panel);
        // Forgets the binding call, so the single SetUser counted below is the one made while bob
        // is destroyed.
        FakeUi::Clear();
    }
    // The fake read the nick of the user it was bound to while unbinding: he was still there.
    ASSERT_EQ(1u, FakeUi::CallsTo("ChatPanel::SetUser").size());
    EXPECT_EQ("bob", FakeUi::CallsTo("ChatPanel::SetUser")[0].message);
    EXPECT_EQ(0, FakeUi::CallsTo("ChatPanel::SetUser")[0].number);

    // A user who never had a panel must go without any SetUser call.
    FakeUi::Clear();
    { User carol("carol"); }
    EXPECT_TRUE(FakeUi::CallsTo("ChatPanel::SetUser").empty());
}
