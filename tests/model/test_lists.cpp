/*
 * Checks the lists of channels and battles, and how a single battle or channel keeps its members.
 * The lists are filled with objects that live in the test, and lookups are compared by address, so
 * they must hand back the given object and not a copy. Positions follow the sorted key, a
 * channel's name or a battle's id, whatever the order of adding. Failed lookups are checked by
 * exception type, text and log line. Users come from a TestServer, and FakeUi records what a
 * channel reports to the ui.
 */
#include "core/checks.h"
#include "model/battle.h"
#include "model/battlelist.h"
#include "model/channel.h"
#include "model/channellist.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "testserver.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>
#include <stdexcept>

TEST(ChannelList, LookupsByNameAndIndex)
{
    TestServer serv;
    Channel main(serv, ui()), dev(serv, ui()), beta(serv, ui());
    main.SetName("main");
    dev.SetName("dev");
    beta.SetName("Zeta");
    ChannelList list;
    list.AddChannel(main);
    list.AddChannel(dev);
    EXPECT_TRUE(list.ChannelExists("main"));
    EXPECT_FALSE(list.ChannelExists("Main"));
    EXPECT_EQ(&dev, &list.GetChannel(wxString("dev")));
    // Sorted by name, so dev comes before main although main was added first.
    EXPECT_EQ(&dev, list.GetChannel(0));
    EXPECT_EQ(&main, list.GetChannel(1));

    // Upper case sorts first. A change starts the cache again: a forward step from the
    // old position would land one entry off.
    list.AddChannel(beta);
    // Zeta now takes index 0 and moves dev to 1 and main to 2.
    EXPECT_EQ(3, list.GetNumChannels());
    EXPECT_EQ(&main, list.GetChannel(2));
    EXPECT_EQ(&beta, list.GetChannel(0));
    EXPECT_EQ(&dev, list.GetChannel(1));
    list.RemoveChannel("Zeta");
    // Removing an unknown name is allowed and changes nothing.
    list.RemoveChannel("nothing");
    EXPECT_EQ(&main, list.GetChannel(1));
    EXPECT_EQ(&dev, list.GetChannel(0));

    LogCapture log;
    try {
        list.GetChannel(wxString("gone"));
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ("ChannelList::GetChannel(\"gone\"): no such channel", e.what());
    }
    EXPECT_TRUE(log.HasContaining("logic error"));
}

TEST(BattleList, LookupsWalkAndErrors)
{
    TestServer serv;
    Battle b7(serv, 7), b2(serv, 2), b5(serv, 5), other7(serv, 7);
    BattleList list;
    list.AddBattle(b7);
    list.AddBattle(b2);
    list.AddBattle(b5);
    BattleList_Iter iter(&list);
    EXPECT_EQ(3, iter.GetNumBattles());
    EXPECT_TRUE(iter.BattleExists(5));
    EXPECT_FALSE(iter.BattleExists(6));
    EXPECT_EQ(&b5, &iter.GetBattle(5));

    // In id order, as long as EOL says there is more.
    std::vector<Battle*> walked;
    for (iter.IteratorBegin(); !iter.EOL();)
        walked.push_back(iter.GetNextBattle());
    EXPECT_EQ((std::vector<Battle*>{&b2, &b5, &b7}), walked);
    // Walking past the end gives null and does not start again.
    EXPECT_EQ(nullptr, iter.GetNextBattle());

    list.AddBattle(other7); // the same id replaces
    list.RemoveBattle(5);
    list.RemoveBattle(99);
    EXPECT_EQ(2, iter.GetNumBattles());
    EXPECT_EQ(&other7, &iter.GetBattle(7));
    iter.IteratorBegin();
    EXPECT_EQ(&b2, iter.GetNextBattle());
    EXPECT_EQ(&other7, iter.GetNextBattle());
    EXPECT_TRUE(iter.EOL());

    // An iterator without a list behaves like an empty one for counting and walking. Lookups by id
    // have no such answer and throw, as the cases below show.
    BattleList_Iter none(nullptr);
    EXPECT_EQ(0, none.GetNumBattles());
    EXPECT_TRUE(none.EOL());
    none.IteratorBegin();
    EXPECT_TRUE(none.EOL());
    EXPECT_EQ(nullptr, none.GetNextBattle());

    // An unknown id is a run-time error, never an assertion; a missing list a logic error.
    LogCapture log;
    try {
        // Battle 5 was removed above.
        iter.GetBattle(5);
        ADD_FAILURE() << "no exception";
    } catch (const assert_exception&) {
        ADD_FAILURE() << "an assertion";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("BattleList_Iter::GetBattle(): no such battle", e.what());
    }
    struct Case {
        std::function<void()> call;
        const char* message;
    } const cases[] = {
        {[&] { none.GetBattle(2); }, "BattleList_Iter::GetBattle(): no battlelist"},
        {[&] { none.BattleExists(2); }, "BattleList_Iter::BattleExists(): no battlelist"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(c.message, e.what());
        }
        EXPECT_TRUE(log.HasContaining(c.message));
    }
}

TEST(Battle, IdAndMembershipWithTheServer)
{
    TestServer serv;
    User& me = serv._AddUser("me");
    User& other = serv._AddUser("other");
    {
        Battle battle(serv, 42);
        EXPECT_EQ(42, battle.GetBattleId());
        EXPECT_EQ(&me, &battle.GetMe());
        battle.OnUserAdded(me);
        battle.OnUserAdded(other);
        EXPECT_EQ(&battle, me.GetBattle());
        // The founder is kept as a nick and compared with the server's own user.
        battle.SetFounder("me");
        EXPECT_TRUE(battle.IsFounderMe());

        // Leaving also clears the user's pointer to the battle. For me, who never leaves, the end
        // of the block destroys the battle and has to do the same.
        battle.OnUserRemoved(other);
        EXPECT_EQ(nullptr, other.GetBattle());
        EXPECT_FALSE(battle.UserExists("other"));
    }
    // A member that outlives the battle does not point at it.
    EXPECT_EQ(nullptr, me.GetBattle());
}

TEST(Channel, LeftRemovesTheMemberAndTellsTheUi)
{
    TestServer serv;
    User& alice = serv._AddUser("alice");
    Channel chan(serv, ui());
    chan.SetName("main");
    EXPECT_EQ("main", chan.GetName());
    // The recorded calls are shared by all tests, so older ones must go before two are counted.
    FakeUi::Clear();
    chan.Joined(alice);
    EXPECT_TRUE(chan.UserExists("alice"));
    chan.Left(alice, "bye");
    EXPECT_FALSE(chan.UserExists("alice"));
    ASSERT_EQ(2u, FakeUi::Calls().size());
    EXPECT_EQ("Ui::OnUserJoinedChannel", FakeUi::Calls()[0].what);
    EXPECT_EQ("Ui::OnUserLeftChannel", FakeUi::Calls()[1].what);
    // The nick arrives as the message, and the channel's name with the reason as the caption.
    EXPECT_EQ("alice", FakeUi::Calls()[1].message);
    EXPECT_EQ("main bye", FakeUi::Calls()[1].caption);
}
