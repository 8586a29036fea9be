// The server base: the model's lists, owned by the server.
#include "test_naxserver_support.h"

#include "chat/chatpanel.h"
#include "core/checks.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "support/fakeui/fakechatpanel.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"

#include <stdexcept>

namespace {

class ServerBase : public testing::Test
{
protected:
    // The calls that FakeUi records are static and outlive a fixture, so without this a test that
    // counts them would also see those of an earlier test.
    void SetUp() override { FakeUi::Clear(); }

    NaxServer server;
};

TEST_F(ServerBase, CreateOrGetNeverCreatesTwice)
{
    // Addresses are compared, not names: a second record with the same nick would pass a
    // comparison of names.
    User& bob = server._AddUser("bob");
    EXPECT_EQ(&bob, &server._AddUser("bob"));
    EXPECT_EQ(&bob, &server.GetUser("bob"));
    EXPECT_EQ(1, server.GetUserList().GetNumUsers());
    EXPECT_EQ(&server, static_cast<Server*>(bob.GetServer()));

    Battle& battle = server._AddBattle(4);
    EXPECT_EQ(&battle, &server._AddBattle(4));
    EXPECT_TRUE(server.BattleExists(4));
    EXPECT_EQ(&battle, &server.GetBattle(4));

    Channel& main = server._AddChannel("main");
    EXPECT_EQ(&main, &server._AddChannel("main"));
    EXPECT_EQ("main", main.GetName());
    EXPECT_EQ(1, server.GetNumChannels());
}

TEST_F(ServerBase, AddingTellsWhetherTheUserIsNew)
{
    bool added = false;
    // The flag is written on both paths. It starts false, so the first check proves that it was
    // set, and the second call has to turn it back to false.
    User& bob = server._AddUser("bob", added);
    EXPECT_TRUE(added);
    EXPECT_EQ(&bob, &server._AddUser("bob", added));
    EXPECT_FALSE(added);
    // Enough users to grow the list's table several times: each is still found.
    for (int i = 0; i < 100; ++i) {
        User& user = server._AddUser(wxString::Format("u%d", i), added);
        EXPECT_TRUE(added);
        EXPECT_EQ(wxString::Format("u%d", i), user.GetNick());
    }
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(wxString::Format("u%d", i), server.GetUser(wxString::Format("u%d", i)).GetNick());
    // This compares with the reference taken before the hundred additions, so growing the table
    // must not move or replace a User that callers already hold.
    EXPECT_EQ(&bob, &server.GetUser("bob"));
}

// My record is found once and kept: it must follow my removal, my return as a new record,
// another user name, and a list replaced as a whole.
TEST_F(ServerBase, MyRecordFollowsRemovalReturnAndRenaming)
{
    LogCapture log;
    // The name alone gives no record: GetMe() raises until a user with that nick is listed.
    server.SetUsername("alice");
    EXPECT_THROW(server.GetMe(), assert_exception);
    User& first = server._AddUser("alice");
    EXPECT_EQ(&first, &server.GetMe());
    server._AddUser("bob");
    server._RemoveUser("bob"); // another's removal changes nothing
    EXPECT_EQ(&first, &server.GetMe());

    server._RemoveUser("alice");
    EXPECT_THROW(server.GetMe(), assert_exception);
    server._AddUser("carol");
    // Only second is compared from here on, as the record behind first has left the list. A
    // GetMe() that still answered from the earlier lookup would fail here.
    User& second = server._AddUser("alice");
    EXPECT_EQ(&second, &server.GetMe());
    EXPECT_EQ(&second, &server.GetUser("alice"));

    server.SetUsername("carol");
    EXPECT_EQ(&server.GetUser("carol"), &server.GetMe());
    server.SetUsername("alice");
    EXPECT_EQ(&second, &server.GetMe());

    // Another record listed under my nick takes my place.
    User replacement("alice", server);
    // The list keeps the address of replacement, which lives on the stack and dies before the
    // fixture's server. It must therefore be out of the list when the test ends, which adding
    // second under the same nick achieves.
    server.GetUserList().AddUser(replacement);
    EXPECT_EQ(&replacement, &server.GetMe());
    server.GetUserList().AddUser(second);
    EXPECT_EQ(&second, &server.GetMe());
    UserList copy = server.GetUserList();
    copy.RemoveUser("alice");
    // The server's own list sees no RemoveUser() here, only an assignment, so dropping the kept
    // record on removal alone would not be enough. The record itself survives leaving the list,
    // and the next AddUser() puts it back.
    server.GetUserList() = copy;
    EXPECT_THROW(server.GetMe(), assert_exception);
    server.GetUserList().AddUser(second);
    EXPECT_EQ(&second, &server.GetMe());
}

TEST_F(ServerBase, UnknownEntriesRaiseTheListsErrors)
{
    LogCapture log;
    EXPECT_THROW(server.GetUser("nobody"), assert_exception);
    EXPECT_THROW(server.GetChannel("nowhere"), std::logic_error);
    // An unknown battle is a run-time error, not a failed assertion: handlers tell them apart.
    for (auto lookup : {+[](Server& s) { s.GetBattle(99); }, +[](Server& s) { s._RemoveBattle(99); }}) {
        // The handler for assert_exception stands first, so an assertion is reported as one even
        // if it could also be caught as a run-time error.
        try {
            lookup(server);
            ADD_FAILURE() << "no exception";
        } catch (const assert_exception&) {
            ADD_FAILURE() << "an assertion";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("BattleList_Iter::GetBattle(): no such battle", e.what());
        }
    }
    EXPECT_FALSE(server.UserExists("nobody"));
    EXPECT_FALSE(server.BattleExists(99));
}

TEST_F(ServerBase, RemovingAUserTakesHimOutOfEveryChannel)
{
    User& bob = server._AddUser("bob");
    server._AddUser("carol");
    Channel& main = server._AddChannel("main");
    Channel& dev = server._AddChannel("dev");
    Channel& quiet = server._AddChannel("quiet");
    main.AddUser(bob);
    dev.AddUser(bob);

    server._RemoveUser("bob");
    EXPECT_FALSE(server.UserExists("bob"));
    EXPECT_FALSE(main.UserExists("bob"));
    EXPECT_FALSE(dev.UserExists("bob"));
    EXPECT_EQ(0, quiet.GetNumUsers());
    // One call is expected for each channel that bob was in and none for quiet. They come in order
    // of channel name, dev before main, although main was created and joined first.
    const auto left = FakeUi::CallsTo("Ui::OnUserLeftChannel");
    ASSERT_EQ(2u, left.size());
    EXPECT_EQ("dev server idiocy", left[0].caption);
    EXPECT_EQ("main server idiocy", left[1].caption);

    // An unknown nick changes nothing and raises nothing.
    LogCapture log;
    EXPECT_NO_THROW(server._RemoveUser("bob"));
    EXPECT_TRUE(server.UserExists("carol"));
}

TEST_F(ServerBase, ChannelsByIndexFollowNameOrder)
{
    server._AddChannel("m");
    server._AddChannel("c");
    // An index is a position in the sorted names and not a lasting handle. With m and c, c is 0
    // and m is 1; adding a makes a 0, c 1 and m 2.
    EXPECT_EQ("c", server.GetChannel(0).GetName());
    server._AddChannel("a");
    EXPECT_EQ("a", server.GetChannel(0).GetName());
    EXPECT_EQ("m", server.GetChannel(2).GetName());
}

TEST_F(ServerBase, RemovingABattleDeletesIt)
{
    server._AddBattle(1);
    server._AddBattle(2);
    server._RemoveBattle(1);
    EXPECT_FALSE(server.BattleExists(1));
    EXPECT_TRUE(server.BattleExists(2));
}

TEST(ServerBaseLifetime, DestructionDeletesEverything)
{
    // The server is held by pointer so that the test can destroy it midway and look at the
    // recorded calls afterwards. The panel is declared later and outlives that reset, so the
    // server can still reach it while being destroyed.
    auto server = std::make_unique<NaxServer>();
    User& bob = server->_AddUser("bob");
    server->_AddUser("alice");
    server->_AddBattle(3);
    server->_AddBattle(5);
    server->_AddChannel("main").AddUser(bob);
    const auto owned_panel = NewFakeChatPanel();
    ChatPanel& panel = *owned_panel;
    server->m_ui.panel = &panel;
    // Calls recorded during the set-up are dropped, so the one SetServer call counted below comes
    // from the destruction.
    FakeUi::Clear();
    EXPECT_NO_THROW(server.reset());
    // The server chat panel is unbound, so it no longer shows a server that is gone.
    const auto unbound = FakeUi::CallsTo("ChatPanel::SetServer");
    ASSERT_EQ(1u, unbound.size());
    EXPECT_EQ(0, unbound[0].number);
}

TEST_F(ServerOverSocket, NewSocketRefusedWhileConnected)
{
    ConnectAndWaitForLogin();
    LogCapture log;
    Socket other(server);
    // The refusal must leave the current socket in place. A null pointer is accepted even while
    // connected, which makes it the way to detach a socket before setting another.
    EXPECT_THROW(server.SetSocket(&other), std::logic_error);
    EXPECT_TRUE(log.HasContaining("Not connected"));
    EXPECT_EQ(&sock, server.GetSocket());
    EXPECT_NO_THROW(server.SetSocket(nullptr));
    EXPECT_EQ(nullptr, server.GetSocket());
    server.SetSocket(&sock);
}

TEST_F(ServerBase, KeepaliveAndCredentials)
{
    EXPECT_EQ(15, server.GetKeepaliveInterval());
    server.SetKeepaliveInterval(30);
    EXPECT_EQ(30, server.GetKeepaliveInterval());
    server.SetRequiredEngineVersion("0.82.7");
    EXPECT_EQ("0.82.7", server.GetRequiredEngineVersion());
}

} // namespace
