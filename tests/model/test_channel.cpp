// A joined channel: what it says and reports, its typed commands, the user's own bans
// and the kick requests to the channel service.
#include "chat/chatpanel.h"
#include "core/platform.h"
#include "model/channel.h"
#include "model/user.h"
#include "support/fakeui/fakechatpanel.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "testserver.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lines = std::vector<wxString>;

// The request is a private message to the service. It names the channel with a leading #, though
// the channel itself is called main: Kick("bob") gives "SayPrivate ChanServ !kick #main bob".
wxString Kick(const wxString& nick)
{
    return "SayPrivate ChanServ !kick #main " + nick;
}

// Offers one channel called main on a recording server. Bans and recorded lines pile up in it, so
// the table tests build a fresh server and channel for each row instead.
class ChannelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        serv._AddUser("me");
        chan.SetName("main");
        // The record of UI calls is shared by the tests, so leftovers would spoil the counts.
        FakeUi::Clear();
    }

    // The status lines shown in the channel.
    static Lines Status()
    {
        // Reads the shared UI record and not the fixture's channel, so it also serves channels
        // made inside a test. The check of the caption fails a line shown under another channel's
        // name.
        Lines lines;
        for (const FakeUiCall& call : FakeUi::CallsTo("Ui::OnChannelMessage")) {
            EXPECT_EQ("main", call.caption);
            lines.push_back(call.message);
        }
        return lines;
    }

    // For commands alone: a line the channel does not handle, such as plain speech, counts as a
    // failure.
    void Type(const std::vector<const char*>& lines)
    {
        for (const char* line : lines)
            EXPECT_TRUE(chan.ExecuteSayCommand(line)) << line;
    }

    // Has to stand before the channel, which is built with a reference to it: members are
    // constructed in this order and destroyed in reverse.
    TestServer serv;
    Channel chan{serv, ui()};
};

} // namespace

TEST_F(ChannelTest, TypedCommands)
{
    const wxString sayver = "DoActionChannel main is using Vossmere v" + GetProgramVersion();
    // handled is false when the channel leaves the line to its caller, as with "hello", "/part
    // now" or an unknown command. An empty sent or status means that nothing may appear there.
    // Case matters for /me but not for /userban or /banregex, and an invalid expression is echoed
    // first and then reported.
    struct Case {
        const char* line;
        bool handled;
        Lines sent;
        Lines status;
    } const cases[] = {
        {"", true, {}, {}},
        {"hello", false, {}, {}},
        {"/me waves", true, {"DoActionChannel main waves"}, {}},
        {"/me", true, {"DoActionChannel main "}, {}},
        {"/ME waves", false, {}, {}}, // the action word is exact; nothing else takes it
        {"/part", true, {"PartChannel main"}, {}},
        {"/p", true, {"PartChannel main"}, {}},
        {"/part now", false, {}, {}},
        {"/sayver", true, {sayver}, {}},
        {"/userban bob", true, {Kick("bob")}, {}},
        {"/UserBan bob", true, {Kick("bob")}, {}},
        {"/userunban bob", true, {}, {}},
        {"/banregex ^b", true, {}, {"/banregex ^b"}},
        {"/BANREGEX", true, {}, {"/banregex "}},
        {"/banregex (", true, {}, {"/banregex (", "Invalid regular expression"}},
        {"/unbanregex ill$", true, {}, {"/unbanregex ill$"}},
        {"/unbanregex [", true, {}, {"/unbanregex [", "Invalid regular expression"}},
        {"/checkban bob", true, {}, {"bob is not banned"}},
        {"/banregexmsg go away", true, {}, {"/banregexmsg go away"}},
        {"/topic something", false, {}, {}},
    };
    for (const Case& c : cases) {
        TestServer server;
        server._AddUser("me");
        Channel channel(server, ui());
        channel.SetName("main");
        const auto owned_panel = NewFakeChatPanel();
        ChatPanel& panel = *owned_panel;
        panel.SetChannel(&channel);
        // Removes the status lines of the row before, which Status would otherwise return again.
        FakeUi::Clear();
        LogCapture log;
        EXPECT_EQ(c.handled, channel.ExecuteSayCommand(c.line)) << c.line;
        EXPECT_EQ(c.sent, server.sent) << c.line;
        EXPECT_EQ(c.status, Status()) << c.line;
        // Leaving drops the channel's link to its panel.
        EXPECT_EQ(c.sent == Lines{"PartChannel main"} ? nullptr : &panel, channel.uidata.panel) << c.line;
        // wxRegEx logs a bad pattern itself, with the pattern in quotes. The user should hear of
        // it through the channel's own status line instead.
        EXPECT_FALSE(log.HasContaining("regular expression '")) << c.line; // no toolkit box
    }
}

TEST_F(ChannelTest, BanByNickAndByExpressions)
{
    // A nick is banned when it is in the set, or when it matches the ban expression and not the
    // exception. With "^b" and the exception "ill", bill matches both and goes free, while bob
    // matches just the first and is banned. Either command without an argument switches its
    // expression off. ChanServ stays free even when it is named and matched, since kick requests
    // go through it.
    struct Case {
        std::vector<const char*> typed;
        const char* nick;
        bool banned;
    } const cases[] = {
        {{}, "bob", false},
        {{"/userban bob"}, "bob", true},
        {{"/userban bob"}, "bobby", false},
        {{"/userban bob", "/userunban bob"}, "bob", false},
        {{"/banregex ^b"}, "bill", true},
        {{"/banregex ^b"}, "Bill", false}, // case-sensitive
        {{"/banregex ob"}, "bob", true},   // anywhere in the nick
        {{"/banregex ^(b|c)+$"}, "bcb", true},
        {{"/banregex ^b", "/unbanregex ill"}, "bill", false},
        {{"/banregex ^b", "/unbanregex ill"}, "bob", true},
        {{"/banregex ^b", "/unbanregex ill", "/unbanregex"}, "bill", true},
        {{"/banregex ^b", "/banregex"}, "bob", false},
        {{"/banregex ^b", "/banregex ("}, "bob", false}, // invalid: on, and bans nobody
        {{"/banregex ^b", "/unbanregex ("}, "bob", true}, // an invalid exception excepts nobody
        {{"/userban bob", "/unbanregex b"}, "bob", true}, // the exception is of the expression only
        {{"/userban ChanServ", "/banregex ."}, "ChanServ", false},
    };
    for (const Case& c : cases) {
        TestServer server;
        Channel channel(server, ui());
        channel.SetName("main");
        for (const char* line : c.typed)
            channel.ExecuteSayCommand(line);
        EXPECT_EQ(c.banned, channel.IsBanned(c.nick)) << testing::PrintToString(c.typed) << " " << c.nick;
    }

    // Asked about a nick that is not in the channel.
    Type({"/banregex ^b"});
    // /banregex shows a status line of its own, which must not mix with the two answers.
    FakeUi::Clear();
    Type({"/checkban bill", "/checkban carol"});
    EXPECT_EQ((Lines{"bill is banned", "carol is not banned"}), Status());
    // Asking about a nick must not add it to the channel.
    EXPECT_FALSE(chan.UserExists("bill"));
}

TEST_F(ChannelTest, EnteringUsersAreCheckedAgainstTheBans)
{
    User& bob = serv._AddUser("bob");
    User& bill = serv._AddUser("bill");
    User& carol = serv._AddUser("carol");
    User& service = serv._AddUser(kChannelServiceAccount);
    Type({"/userban bob", "/banregex ^b", "/unbanregex ill", "/banregexmsg not here"});
    // /userban sends a kick request at once, so the record is emptied before anyone enters.
    serv.sent.clear();

    chan.Joined(bob); // in the set and matching: two requests and the message
    chan.OnChannelListed(bill); // excepted
    chan.Joined(carol);
    chan.Joined(service);
    // The set and the expression each cause a request for bob, but the ban message goes once,
    // after both. Nothing is sent for bill, carol or the service.
    EXPECT_EQ((Lines{Kick("bob"), Kick("bob"), "SayPrivate bob not here"}), serv.sent);
    for (const char* nick : {"bob", "bill", "carol"})
        EXPECT_TRUE(chan.UserExists(nick)) << nick; // the service decides; the list shows them
    // bob, carol and the service came through Joined, and bill through OnChannelListed, which
    // reports to the UI by a different call.
    EXPECT_EQ(3u, FakeUi::CallsTo("Ui::OnUserJoinedChannel").size());
    EXPECT_EQ(1u, FakeUi::CallsTo("Ui::OnChannelJoin").size());

    // Without a ban message only the request goes.
    Type({"/banregexmsg"});
    serv.sent.clear();
    chan.UserEntered(serv._AddUser("bert"));
    // bert is not in the set and matches "^b" but not "ill", so there is one request; the command
    // without text has removed the message.
    EXPECT_EQ((Lines{Kick("bert")}), serv.sent);
}

TEST_F(ChannelTest, SayingReportingAndTheTopic)
{
    User& alice = serv._AddUser("alice");
    EXPECT_EQ(&serv.GetUser("me"), &chan.GetMe());
    EXPECT_EQ(&serv, &chan.GetServer());
    LogCapture log;
    chan.Say("hello");
    chan.DoAction("waves");
    chan.Leave();
    EXPECT_EQ((Lines{"SayChannel main hello", "DoActionChannel main waves", "PartChannel main"}), serv.sent);
    // Logged with blank arguments, although "hello" was said.
    EXPECT_TRUE(log.Has("Say (  )"));
    EXPECT_TRUE(log.Has("DoAction (  )"));

    chan.Said(alice, "hi");
    chan.DidAction(alice, "nods");
    chan.SetTopic("news", "alice");
    EXPECT_EQ("news", chan.GetTopic());
    EXPECT_EQ("alice", chan.GetTopicSetBy());
    chan.SetPassword("k3y");
    EXPECT_EQ("k3y", chan.GetPassword());
    // One call each for Said, DidAction and SetTopic. Sending, leaving and setting the password
    // show nothing by themselves.
    ASSERT_EQ(3u, FakeUi::Calls().size());
    EXPECT_EQ("Ui::OnChannelSaid", FakeUi::Calls()[0].what);
    EXPECT_EQ("main alice", FakeUi::Calls()[0].caption);
    EXPECT_EQ("Ui::OnChannelDidAction", FakeUi::Calls()[1].what);
    EXPECT_EQ("Ui::OnChannelTopic", FakeUi::Calls()[2].what);
    EXPECT_EQ("news", FakeUi::Calls()[2].message);
    EXPECT_EQ("main alice", FakeUi::Calls()[2].caption);
}

TEST(Channel, DestroyedWithItsPanelUnbindsItFirst)
{
    TestServer serv;
    // Made outside the inner block so that the panel outlives the channel, which is the case the
    // destructor has to handle.
    const auto owned_panel = NewFakeChatPanel();
    ChatPanel& panel = *owned_panel;
    {
        Channel chan(serv, ui());
        chan.SetName("dev");
        panel.SetChannel(&chan);
        ASSERT_EQ(&panel, chan.uidata.panel);
        // Binding the panel is recorded as well; clearing here leaves the destructor's call as the
        // single one.
        FakeUi::Clear();
    }
    // The fake read the name of the channel it was bound to while unbinding.
    ASSERT_EQ(1u, FakeUi::CallsTo("ChatPanel::SetChannel").size());
    // The name can still be read, so the unbinding must happen before the channel's members are
    // gone.
    EXPECT_EQ("dev", FakeUi::CallsTo("ChatPanel::SetChannel")[0].message);
    EXPECT_EQ(0, FakeUi::CallsTo("ChatPanel::SetChannel")[0].number);

    FakeUi::Clear();
    { Channel alone(serv, ui()); }
    // A channel that never had a panel must not try to unbind one.
    EXPECT_TRUE(FakeUi::CallsTo("ChatPanel::SetChannel").empty());
}
