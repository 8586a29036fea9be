// The server events against the recording server and user interface: what each event
// does to the lobby model, what it shows and what goes back to the server.
#include "core/conversion.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/serverevents.h"
#include "modeltest.h"
#include "options/useractions.h"
#include "support/fakeui/fakeui.h"
#include "support/faketorrent/faketorrent.h"
#include "support/logcapture.h"
#include "testserver.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/defs.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A list of recorded calls or messages. Comparing whole lists checks number, order and content at
// once, so an unexpected extra call fails a test as a missing one does.
typedef std::vector<wxString> Lines;

const wxString kMap = "Cinder Reach v2";
const wxString kOtherMap = "Hollow Spire v1";
const wxString kGame = "Veldt Wars 3.1";

// Names of the recorded user-interface calls, in order.
Lines UiCalls()
{
    Lines names;
    for (const FakeUiCall& call : FakeUi::Calls())
        names.push_back(call.what);
    return names;
}

// The recorded calls of that name, as "<message>|<caption>".
Lines UiTexts(const wxString& what)
{
    // Both parts are kept even when empty: a call without message and caption becomes "|", and one
    // without a caption ends in the bar.
    Lines texts;
    for (const FakeUiCall& call : FakeUi::CallsTo(what))
        texts.push_back(call.message + "|" + call.caption);
    return texts;
}

// The notification boxes shown, by message; each checked for its fixed form.
Lines Notifications()
{
    Lines messages;
    // EXPECT is used and not ASSERT, because the fatal form returns without a value and does not
    // compile in a function that returns one.
    for (const FakeUiCall& call : FakeUi::CallsTo("ShowActNotifBox")) {
        EXPECT_EQ("User action notification", call.caption);
        EXPECT_EQ(wxOK | wxICON_INFORMATION, call.style);
        EXPECT_EQ(1, call.number);
        EXPECT_EQ(-1, call.x);
        EXPECT_EQ(-1, call.y);
        messages.push_back(call.message);
    }
    return messages;
}

// A user group of the settings store with these members and actions, gone again with it.
class Group
{
public:
    // Order matters: the group must exist before it is given members and actions, and the reload
    // comes last so that the user actions pick up the finished group.
    Group(const wxArrayString& members, int actions)
    {
        settings().AddGroup("Watched");
        settings().SetGroupMembers(members, "Watched");
        settings().SetGroupActions("Watched", actions);
        useractions().Reload();
    }
    // Runs when the scope is left, also after a failed assertion, so one table case does not hand
    // its group on to the next. The reload makes the user actions forget it as well.
    ~Group()
    {
        settings().DeleteGroup("Watched");
        useractions().Reload();
    }
};

// Builds the array type the settings take from a braced list of literals.
wxArrayString Nicks(std::initializer_list<const char*> nicks)
{
    wxArrayString list;
    for (const char* nick : nicks)
        list.Add(nick);
    return list;
}

// The recording server with this client ("me") online, as after a log-on, and the
// server events under test. The content is the stand-in library's.
class Events
{
public:
    // The log-on of "me" goes through the real handler and is itself recorded, so the recording is
    // wiped before the test starts counting.
    Events()
    {
        events.OnNewUser("me", "DE", 0);
        FakeUi::Clear();
    }

    // Goes through the handler under test, so it records Ui::OnUserOnline and can raise a
    // notification for a watched nick. Call Clear() after it when that would disturb the counts.
    User& Online(const wxString& nick)
    {
        events.OnNewUser(nick, "DE", 0);
        return serv.GetUser(nick);
    }

    // To be used on its own when the opening may be refused, as with an unknown founder: Open()
    // would then ask the server for a battle that is not there.
    void BattleOpened(int id, const wxString& founder, const wxString& title = "title")
    {
        // The fixed values are what the tests expect back later, such as port 8452, room for 8
        // players and the map hash "123".
        events.OnBattleOpened(id, 0, 0, founder, "10.0.0.1", 8452, 8, false, 0, "123", kMap, title, kGame);
    }
    Battle& Open(int id, const wxString& founder, const wxString& title = "title")
    {
        BattleOpened(id, founder, title);
        return serv.GetBattle(id);
    }

    // The server's list belongs to this object, whereas the user-interface record is shared by all
    // objects of this class.
    void Clear()
    {
        serv.sent.clear();
        FakeUi::Clear();
    }

    // Must stay declared before the events: members are built in order of declaration, and the
    // events take a reference to this server. Destruction runs the other way, so the events go
    // first.
    TestServer serv;
    ServerEvents events{serv};
};

// The content base is named first and so is constructed before the server. Tests that need a fresh
// lobby for each table row create further Events objects beside this one.
class ServerEventsTest : public StandinContentTest, public Events
{
protected:
    // These parts of the fakes are static and survive the fixture. A handler left installed would
    // still be called in later tests.
    void TearDown() override
    {
        FakeTorrent::ClearLinkCalls();
        FakeUi::SetOnRequestBattleStatus(nullptr);
    }
};

} // namespace

TEST_F(ServerEventsTest, ConnectedStoresTheEngineVersionTellsTheUiAndLogsIn)
{
    LogCapture log;
    // Server name and server version travel to the user interface as message and caption; the last
    // argument, the engine version, is kept by the server object.
    events.OnConnected("nax", "0.35", false, "83.0");
    EXPECT_TRUE(log.Has("OnConnected ( 0.35 83.0 )", wxLOG_Info));
    EXPECT_EQ("83.0", serv.GetRequiredEngineVersion());
    ASSERT_EQ(1u, FakeUi::CallsTo("Ui::OnConnected").size());
    EXPECT_EQ("nax", FakeUi::Calls()[0].message);
    EXPECT_EQ("0.35", FakeUi::Calls()[0].caption);
    EXPECT_EQ(0, FakeUi::Calls()[0].number);
    // Judging the versions is the user interface's business: the login goes out anyway.
    EXPECT_EQ(Lines{"Login"}, serv.sent);
}

TEST_F(ServerEventsTest, LogOnJoinsTheStoredChannelsAndTheDownloadSystemFollowsTheConnection)
{
    // Mode 0 ties the download system to the connection: one connect at log-on, one disconnect at
    // the end. Mode 1 leaves it alone in both places. The channels are joined whatever the mode.
    const struct
    {
        bool channels;
        int mode;
        Lines sent;
        Lines links;
    } cases[] = {
        {true, 0, {"JoinChannel main", "JoinChannel secret"}, {"ConnectToTorrentSystem 0", "DisconnectFromTorrentSystem"}},
        {false, 0, {}, {"ConnectToTorrentSystem 0", "DisconnectFromTorrentSystem"}},
        {true, 1, {"JoinChannel main", "JoinChannel secret"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The previous row ended with a disconnection, whose calls would otherwise count towards
        // this row.
        Clear();
        FakeTorrent::ClearLinkCalls();
        // The channel list is stored in the settings, so it is emptied before each row fills it or
        // leaves it empty.
        settings().RemoveAllChannelsJoin();
        if (c.channels) {
            settings().AddChannelJoin("main", "");
            settings().AddChannelJoin("secret", "k3y");
        }
        settings().SetTorrentAutoStartMode(c.mode);

        events.OnLoginInfoComplete();
        EXPECT_EQ(c.sent, serv.sent);
        if (c.channels) {
            // The recorded "JoinChannel" line shows the channel name alone, so the key is checked
            // separately.
            EXPECT_EQ("k3y", serv.Keys("secret"));
        }
        // Checked before the disconnection adds calls of its own.
        EXPECT_EQ(Lines{"Ui::OnLoggedIn"}, UiCalls());
        events.OnDisconnected();
        EXPECT_EQ(c.links, FakeTorrent::LinkCalls());
        EXPECT_EQ("", serv.GetRequiredEngineVersion());
    }
    // Puts the stored settings back for the tests that follow.
    settings().RemoveAllChannelsJoin();
    settings().SetTorrentAutoStartMode(0);
}

TEST_F(ServerEventsTest, DisconnectedAtShutdownRaisesNothing)
{
    // At exit the socket's destructor still reports the disconnection, with the user
    // interface and the download system gone, alone or together.
    events.OnConnected("nax", "0.35", true, "83.0");
    // Used as two bits: 1 takes away the user interface, 2 the download system and 3 both.
    for (int gone : {1, 2, 3}) {
        SCOPED_TRACE(gone);
        FakeUi::Clear();
        FakeTorrent::ClearLinkCalls();
        FakeUi::SetUiGone(gone & 1);
        FakeTorrent::SetGone(gone & 2);
        EXPECT_NO_THROW(events.OnDisconnected());
        // Both are brought back inside the loop, so the next pass starts with everything present
        // and takes away just what its own number says.
        FakeUi::SetUiGone(false);
        FakeTorrent::SetGone(false);
        // The system that is still there must be told, whichever of the two is missing. For gone =
        // 1 that means no user-interface call and one link call, for gone = 2 the reverse.
        EXPECT_EQ(gone & 1 ? 0u : 1u, FakeUi::CallsTo("Ui::OnDisconnected").size());
        EXPECT_EQ(gone & 2 ? 0u : 1u, FakeTorrent::LinkCalls().size());
    }
    // The version was set once before the loop, so it must have been cleared on the way, even with
    // parts missing.
    EXPECT_EQ("", serv.GetRequiredEngineVersion());
}

TEST_F(ServerEventsTest, NewUserOnceADuplicateOnlyLogged)
{
    Online("alice").SetCpu(0);
    Clear();
    events.OnNewUser("bob", "FR", 2400);
    ASSERT_TRUE(serv.UserExists("bob"));
    EXPECT_EQ("FR", serv.GetUser("bob").GetCountry());
    EXPECT_EQ(2400, serv.GetUser("bob").GetCpu());
    EXPECT_EQ(Lines{"Ui::OnUserOnline"}, UiCalls());

    LogCapture log;
    // The error is handled inside the handler and ends up as log lines. The other country and CPU
    // values would show if the known record were overwritten.
    EXPECT_NO_THROW(events.OnNewUser("bob", "SE", 1));
    EXPECT_TRUE(log.Has("OnNewUser (  )", wxLOG_Info));
    EXPECT_TRUE(log.HasContaining("logic error ( src/model/serverevents.cpp:"));
    EXPECT_TRUE(log.HasContaining("New user from server, but already exists!"));
    EXPECT_EQ("FR", serv.GetUser("bob").GetCountry());
    // Still the call of the first announcement; the duplicate adds none.
    EXPECT_EQ(1u, FakeUi::CallsTo("Ui::OnUserOnline").size());
}

TEST_F(ServerEventsTest, UserGroupActionsByHandlerAndBit)
{
    // alice is watched; bob is in no group, whatever it carries.
    const struct
    {
        const char* name;
        // Bits that switch on a reaction to the group's members. The rows use 0x04 for coming and
        // going, 0x08 for channel lines, 0x10 for private messages, 0x40 for hosting and 0x80 for
        // status changes. 0xFC sets all bits from 0x04 to 0x80, so a user outside the group proves
        // that membership decides.
        int actions;
        std::function<void(Events&)> event;
        Lines notified;
        Lines shown; // chat lines, actions and private messages that reached the user interface
    } cases[] = {
        {"online", 0x04, [](Events& e) { e.Online("alice"); }, {"alice is online"}, {}},
        {"online, no group", 0xFC, [](Events& e) { e.Online("bob"); }, {}, {}},
        {"offline", 0x04,
         [](Events& e) {
             e.Online("alice");
             // With 0x04 the arrival has been notified already. Without this, "alice is online"
             // would stand before the expected notice.
             e.Clear();
             e.events.OnUserQuit("alice");
             // Shown once he is gone from the list.
             EXPECT_FALSE(e.serv.UserExists("alice"));
             // The list is read inside the event so that the order is seen too: the user interface
             // is told first, and the notification box comes after it.
             EXPECT_EQ((Lines{"Ui::OnUserOffline", "ShowActNotifBox"}), UiCalls());
         },
         {"alice just went offline"}, {}},
        {"away", 0x80,
         [](Events& e) {
             e.Online("alice");
             UserStatus away;
             away.away = true;
             e.events.OnUserStatus("alice", away);
         },
         {"alice is now away"}, {}},
        {"in game, then back", 0x80,
         [](Events& e) {
             e.Online("alice");
             UserStatus st;
             st.in_game = true;
             e.events.OnUserStatus("alice", st);
             // The same status object is sent again with the flag lowered: the notice comes from
             // the change between two statuses, not from the new status alone.
             st.in_game = false;
             e.events.OnUserStatus("alice", st);
         },
         {"alice is now ingame", "alice is now back from game"}, {}},
        {"rank only", 0x80,
         [](Events& e) {
             e.Online("alice");
             UserStatus st;
             st.rank = 4;
             e.events.OnUserStatus("alice", st);
             // The change does reach the user interface, so the empty list of notices below means
             // that a new rank alone is not worth a box.
             EXPECT_EQ(1u, FakeUi::CallsTo("Ui::OnUserStatusChanged").size());
         },
         {}, {}},
        {"status, no group", 0xFC,
         [](Events& e) {
             e.Online("bob");
             UserStatus away;
             away.away = true;
             e.events.OnUserStatus("bob", away);
         },
         {}, {}},
        {"hosted", 0x40,
         [](Events& e) {
             e.Online("alice");
             e.Open(1, "alice", "Duel at dawn");
         },
         {"alice opened battle Duel at dawn"}, {}},
        {"hosted, no group", 0xFC,
         [](Events& e) {
             e.Online("bob");
             e.Open(1, "bob", "Duel");
         },
         {}, {}},
        {"ignored chat", 0x08,
         [](Events& e) {
             e.Online("alice");
             e.Online("bob");
             // The channel must be joined first, since a line for a channel that is not joined
             // raises a logic error.
             e.events.OnJoinChannelResult(true, "main", "");
             e.events.OnChannelSaid("main", "alice", "spam");
             // Comes through although her spoken line is held back: the ignore bit covers
             // OnChannelSaid and not actions.
             e.events.OnChannelAction("main", "alice", "waves");
             e.events.OnChannelSaid("main", "bob", "hello");
             e.events.OnChannelSaid("main", "me", "mine");
         },
         {}, {"waves|main alice", "hello|main bob", "mine|main me"}},
        {"my own nick ignored", 0x08,
         [](Events& e) {
             // "me" is put into the watched group further down, and my own line must be shown
             // nevertheless.
             e.events.OnJoinChannelResult(true, "main", "");
             e.events.OnChannelSaid("main", "me", "mine");
         },
         {}, {"mine|main me"}},
        {"ignored private messages", 0x10,
         [](Events& e) {
             e.Online("alice");
             e.Online("bob");
             e.events.OnPrivateMessage("alice", "psst", false);
             // Held back as well: the nick named is that of the conversation partner, so ignoring
             // alice hides both sides of that talk, while both lines with bob are shown.
             e.events.OnPrivateMessage("alice", "my answer", true); // the echo of mine
             e.events.OnPrivateMessage("bob", "hi", false);
             e.events.OnPrivateMessage("bob", "hi back", true);
         },
         {}, {"hi|bob", "hi back|bob"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the lobby, so the group is in force for all of its events, and destroyed
        // after it.
        Group watched(Nicks({"alice", "me"}), c.actions);
        // A lobby of its own for each row, since most rows bring alice or bob online and a second
        // arrival would count as a duplicate. Its constructor also wipes the notice that the
        // watched "me" came online.
        Events e;
        c.event(e);
        EXPECT_EQ(c.notified, Notifications());
        Lines shown;
        // Collects by kind of call, not by time, which is why both lists are sorted before
        // comparing. In the "ignored chat" row the action "waves" is collected last but listed
        // first in the table.
        for (const char* what : {"Ui::OnChannelSaid", "Ui::OnChannelDidAction", "Ui::OnUserSaid"})
            for (const wxString& text : UiTexts(what))
                shown.push_back(text);
        std::sort(shown.begin(), shown.end());
        Lines expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, shown);
    }
}

TEST_F(ServerEventsTest, FounderStatusChangesStartAndEndTheGame)
{
    Online("host");
    Open(1, "host");
    Clear();

    UserStatus st;
    // The first status carries the change to "in game", so this one starts the battle: three
    // calls, with Ui::OnBattleStarted as the last.
    st.in_game = true;
    events.OnUserStatus("host", st);
    EXPECT_TRUE(serv.GetBattle(1).GetInGame());
    st.away = true; // no change of the in-game flag: no battle event
    events.OnUserStatus("host", st);
    // The end has no call of its own name: it shows as one more Ui::OnBattleInfoUpdated after the
    // status change. The three statuses thus give 3, 2 and 3 calls.
    st.in_game = false;
    events.OnUserStatus("host", st);
    EXPECT_FALSE(serv.GetBattle(1).GetInGame());
    // Each status of the founder first refreshes his battle (User::SetStatus).
    EXPECT_EQ((Lines{"Ui::OnBattleInfoUpdated", "Ui::OnUserStatusChanged", "Ui::OnBattleStarted",
                     "Ui::OnBattleInfoUpdated", "Ui::OnUserStatusChanged", "Ui::OnBattleInfoUpdated",
                     "Ui::OnUserStatusChanged", "Ui::OnBattleInfoUpdated"}),
              UiCalls());

    LogCapture log;
    // Nothing is raised to the caller: the failed look-up is caught in the handler and leaves its
    // two lines in the log.
    events.OnUserStatus("nobody", st);
    EXPECT_TRUE(log.Has("calling m_serv.GetUser( nick ) ", wxLOG_Message));
    EXPECT_TRUE(log.HasContaining("OnUserStatus() failed ! (exception)"));
}

TEST_F(ServerEventsTest, BattleOpening)
{
    // A founder already in a game: listed, then reported started.
    UserStatus ingame;
    // Set before the battle is opened, so no status change arrives later that could start it; the
    // opening itself has to look at the founder.
    ingame.in_game = true;
    Online("host");
    events.OnUserStatus("host", ingame);
    Clear();
    Battle& battle = Open(3, "host");
    EXPECT_TRUE(battle.GetInGame());
    EXPECT_EQ(kMap, battle.GetHostMapName());
    EXPECT_EQ("123", battle.GetHostMapHash());
    EXPECT_EQ(kGame, battle.GetHostModName());
    // The opening carries no hash for the game. It becomes known on joining, as the second
    // argument of OnJoinedBattle.
    EXPECT_EQ("", battle.GetHostModHash());
    EXPECT_EQ("title", battle.GetDescription());
    EXPECT_EQ("host", battle.GetFounder().GetNick());
    EXPECT_EQ(8u, battle.GetMaxPlayers());
    EXPECT_EQ(&battle, serv.GetUser("host").GetBattle());
    EXPECT_EQ((Lines{"Ui::OnBattleOpened", "Ui::OnBattleStarted"}), UiCalls());

    // A second opening of the id: one assertion line, the known battle unchanged.
    LogCapture log;
    // The founder's name apart, the values differ from the first opening or are left at zero, so a
    // handler that took the second one over would change the map name.
    events.OnBattleOpened(3, 0, 0, "host", "ip", 1, 2, true, 0, "9", kOtherMap, "t", "g");
    EXPECT_TRUE(log.HasContaining("New battle from server, but already exists!"));
    EXPECT_EQ(kMap, serv.GetBattle(3).GetHostMapName());

    // An unknown founder leaves nothing listed, and the later correct opening is taken.
    Clear();
    BattleOpened(4, "stranger");
    EXPECT_FALSE(serv.BattleExists(4));
    EXPECT_TRUE(UiCalls().empty());
    // The same id again, now with the founder online. This would end as a duplicate if the refused
    // opening had left a half-made battle behind.
    Online("stranger");
    Clear();
    Open(4, "stranger");
    ASSERT_TRUE(serv.BattleExists(4));
    EXPECT_EQ("stranger", serv.GetBattle(4).GetFounder().GetNick());
    EXPECT_EQ(Lines{"Ui::OnBattleOpened"}, UiCalls());
}

TEST_F(ServerEventsTest, JoiningLeavingAndClosing)
{
    Online("host");
    User& guest = Online("guest");
    // Both references are used after members leave and join, so each check sees the live record:
    // the battle's list and the user's own pointer have to agree.
    Battle& battle = Open(1, "host");
    Clear();

    events.OnUserJoinedBattle(1, "guest");
    EXPECT_TRUE(battle.UserExists("guest"));
    EXPECT_EQ(&battle, guest.GetBattle());
    events.OnUserLeftBattle(1, "guest");
    EXPECT_FALSE(battle.UserExists("guest"));
    EXPECT_EQ(nullptr, guest.GetBattle());
    EXPECT_EQ((Lines{"Ui::OnUserJoinedBattle", "Ui::OnUserLeftBattle"}), UiCalls());
    events.OnUserLeftBattle(1, "guest"); // no longer a member: dropped
    events.OnUserJoinedBattle(1, "ghost");
    // Still the two calls from before: neither leaving twice nor an unknown nick reaches the user
    // interface.
    EXPECT_EQ(2u, UiCalls().size());

    // The server's word that a user is in another battle takes him out of the first.
    Online("other");
    Battle& second = Open(2, "other");
    events.OnUserJoinedBattle(1, "guest");
    Clear();
    // No leave is sent for battle 1. The handler has to take the guest out there first, or he
    // would be listed in both battles while pointing at one.
    events.OnUserJoinedBattle(2, "guest");
    EXPECT_FALSE(battle.UserExists("guest"));
    EXPECT_TRUE(second.UserExists("guest"));
    EXPECT_EQ(&second, guest.GetBattle());
    EXPECT_EQ((Lines{"Ui::OnUserLeftBattle", "Ui::OnUserJoinedBattle"}), UiCalls());

    // The founder rejoining while in a game reports the battle started.
    UserStatus ingame;
    ingame.in_game = true;
    // The battle stays open without its founder. His status changes while he is outside, so the
    // start of the game cannot be noticed until he joins again.
    events.OnUserLeftBattle(1, "host");
    events.OnUserStatus("host", ingame);
    Clear();
    events.OnUserJoinedBattle(1, "host");
    EXPECT_TRUE(battle.GetInGame());
    EXPECT_EQ((Lines{"Ui::OnUserJoinedBattle", "Ui::OnBattleStarted"}), UiCalls());

    // Closing tells the user interface while the battle exists; its members stay online.
    Clear();
    // Closed with both its founder and the guest inside. Their pointers must be cleared, since the
    // battle they name is destroyed.
    events.OnBattleClosed(2);
    EXPECT_FALSE(serv.BattleExists(2));
    EXPECT_EQ(Lines{"Ui::OnBattleClosed"}, UiCalls());
    EXPECT_EQ(nullptr, guest.GetBattle());
    EXPECT_EQ(nullptr, serv.GetUser("other").GetBattle());
}

TEST_F(ServerEventsTest, MyJoinLoadsTheOptionsUnlessIAmTheRealFounder)
{
    const struct
    {
        const char* founder;
        bool relay;
        bool loaded;
    } cases[] = {{"host", false, true}, {"me", false, false}, {"me", true, true}};
    int id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.founder);
        Events e;
        // "me" is online from the constructor, and announcing it again would count as a duplicate.
        if (wxString(c.founder) != "me")
            e.Online(c.founder);
        Battle& battle = e.Open(id, c.founder);
        battle.SetRelayHosted(c.relay);
        // Set on purpose, so that the handler's reset to a playing member can be seen.
        e.serv.GetMe().GetBattleStatus().spectator = true;
        e.Clear();

        e.events.OnJoinedBattle(id, "777");
        EXPECT_EQ("777", battle.GetHostModHash());
        EXPECT_EQ(kGame, battle.GetHostModName());
        EXPECT_FALSE(e.serv.GetMe().GetBattleStatus().spectator);
        OptionsWrapper& options = battle.GetOptionsWrapper();
        // Compares two truth values: "slow" and "comends" are the values these options have after
        // loading, and without loading neither may be there.
        EXPECT_EQ(c.loaded, options.GetValue("slagflow", MapOptions) == "slow");
        EXPECT_EQ(c.loaded, options.GetValue("gamemode", ModOptions) == "comends");
        EXPECT_EQ(Lines{"Ui::OnJoinedBattle"}, UiCalls());
        ++id;
    }
}

TEST_F(ServerEventsTest, MyHostedBattleLoadsItsOptionsAndTheGamesDefaultPreset)
{
    // The preset's value differs from the "comends" that loading the game gives, so the two passes
    // can be told apart.
    settings().SetHostingPreset("Quick", ModOptions, {{"gamemode", "killall"}});
    for (bool preset : {false, true}) {
        SCOPED_TRACE(preset);
        // An empty name stands for "no default preset", which is what the first pass runs with.
        settings().SetModDefaultPresetName(kGame, preset ? "Quick" : "");
        Events e;
        Battle& battle = e.Open(20, "me");
        e.Clear();
        e.events.OnHostedBattle(20);
        OptionsWrapper& options = battle.GetOptionsWrapper();
        EXPECT_EQ("slow", options.GetValue("slagflow", MapOptions));
        EXPECT_EQ(preset ? "killall" : "comends", options.GetValue("gamemode", ModOptions));
        // Every option goes to the server after the preset.
        EXPECT_EQ("SendHostInfo 8192", e.serv.sent.back());
        // The user interface is told last, when options and preset are already in place.
        EXPECT_EQ("Ui::OnHostedBattle", UiCalls().back());
    }
    // Preset and default name are in the stored settings and would reach other tests that host
    // this game.
    settings().SetModDefaultPresetName(kGame, "");
    settings().DeletePreset("Quick");
}

TEST_F(ServerEventsTest, MapChangeResendsMyStatusAndLoadsTheMapsOptionsOnlyInMyBattle)
{
    Online("host");
    Battle& battle = Open(6, "host");
    // A new hash under the same name updates the record, along with the lock and the number of
    // spectators, and sends nothing.
    events.OnBattleInfoUpdated(6, 1, true, "999", kMap); // same name, other hash
    EXPECT_TRUE(serv.sent.empty());
    EXPECT_EQ("999", battle.GetHostMapHash());
    EXPECT_TRUE(battle.IsLocked());
    EXPECT_EQ(1u, battle.GetSpectators());
    events.OnBattleInfoUpdated(6, 1, true, "1", kOtherMap); // I am not in it
    EXPECT_TRUE(serv.sent.empty());
    EXPECT_EQ("", battle.GetOptionsWrapper().GetValue("spiretower", MapOptions));

    events.OnUserJoinedBattle(6, "me");
    Clear();
    events.OnBattleInfoUpdated(6, 1, true, "2", kMap);
    EXPECT_EQ(Lines{"SendMyBattleStatus"}, serv.sent);
    EXPECT_EQ("slow", battle.GetOptionsWrapper().GetValue("slagflow", MapOptions));
    // A map change in my battle reports twice: first the update that names the map tag, then the
    // general one with no tag.
    EXPECT_EQ((Lines{"3_mapname|", "|"}), UiTexts("Ui::OnBattleInfoUpdated"));
    events.OnBattleInfoUpdated(6, 1, true, "3", kOtherMap);
    // A value that no other map here provides, so the options must come from the newly named map.
    EXPECT_EQ("The Watcher", battle.GetOptionsWrapper().GetValue("spiretower", MapOptions));
}

TEST_F(ServerEventsTest, CommandSpamCountsPerCalendarSecondWhileIHost)
{
    // Captured by reference in the clock below, so assigning to it moves the time for the events.
    // No real second can pass in the middle of a count.
    std::time_t now = 1000;
    events.SetClock([&now] { return now; });
    Online("spammer");
    Online("host");
    // Founds the second battle, the one where counting must not happen.
    Open(9, "me");
    Open(8, "host");
    events.OnUserJoinedBattle(9, "spammer");
    UserBattleStatus bot;
    bot.ai_library = "KAI";
    events.OnBattleAddBot(9, "robo", bot);
    // The announcement goes out before the kick, while the player is still there to read it.
    const Lines kick = {"DoActionBattle 9 is autokicking spammer due to command spam.", "BattleKickPlayer 9 spammer"};
    // Sends a number of status changes one after another. The content is the same each time: it is
    // the messages that are counted, not differences between them.
    const auto changes = [&](int battle, const wxString& nick, int count) {
        for (int i = 0; i < count; ++i)
            events.OnClientBattleStatus(battle, nick, UserBattleStatus());
    };

    Clear();
    changes(9, "spammer", 8); // the eighth within one second kicks
    EXPECT_EQ(kick, serv.sent);
    // Changes nine to eleven: the kick fires on reaching eight, not on every change from eight on,
    // so the server is not flooded in turn.
    changes(9, "spammer", 3); // more in that second: nothing more
    EXPECT_EQ(kick, serv.sent);

    Clear();
    now = 1001;
    changes(9, "spammer", 7);
    now = 1002;
    // Fourteen changes across the border do not kick, because the count starts again with the new
    // second. One more makes eight within 1002 and does.
    changes(9, "spammer", 7); // seven at the end of one second and seven in the next
    EXPECT_TRUE(serv.SentStarting("BattleKickPlayer").empty());
    changes(9, "spammer", 1);
    EXPECT_EQ(kick, serv.sent);

    // Bots pass the check too; the kick of a bot removes it through the server.
    Clear();
    now = 1003;
    // The update handler for bots has its own entry point, and eight updates must lead to the same
    // two lines.
    for (int i = 0; i < 8; ++i)
        events.OnBattleUpdateBot(9, "robo", bot);
    EXPECT_EQ((Lines{"DoActionBattle 9 is autokicking robo due to command spam.", "BattleKickPlayer 9 robo"}),
              serv.sent);

    // In a battle I do not host nothing is counted.
    events.OnUserJoinedBattle(8, "spammer");
    Clear();
    // Nine changes would be enough in my own battle.
    now = 1004;
    changes(8, "spammer", 9);
    EXPECT_TRUE(serv.sent.empty());
}

TEST_F(ServerEventsTest, StatusRequestIsAnsweredWithMyStatus)
{
    Online("host");
    Battle& battle = Open(5, "host");
    events.OnUserJoinedBattle(5, "me");
    // The fake answers as the real user interface would, by handing the request back to the
    // battle. TearDown removes it again.
    FakeUi::SetOnRequestBattleStatus([](Battle& b) { b.OnRequestBattleStatus(); });
    Clear();
    events.OnRequestBattleStatus(5);
    EXPECT_EQ(Lines{"Ui::OnRequestBattleStatus"}, UiCalls());
    EXPECT_EQ(Lines{"SendMyBattleStatus"}, serv.sent);
    EXPECT_FALSE(serv.my_status.spectator);
    // The team number is chosen by the battle, so the test checks that the ally follows it and
    // does not fix a value.
    EXPECT_EQ(serv.my_status.team, serv.my_status.ally);
    EXPECT_EQ(&battle, serv.GetMe().GetBattle());
    // The look-up error for an unknown battle is passed on to the caller.
    EXPECT_THROW(events.OnRequestBattleStatus(99), std::runtime_error);
}

TEST_F(ServerEventsTest, RankLimitOfMyHostedBattleAppliesToAJoiningPlayer)
{
    User& newbie = Online("newbie");
    User& veteran = Online("veteran");
    // The ranks are set before joining, since the check is made when the player comes in.
    newbie.GetStatus().rank = 1;
    veteran.GetStatus().rank = 5;
    Battle& battle = Open(7, "me");
    // Rank 3 is needed: the veteran with 5 passes and the newbie with 1 does not. The action
    // chosen in the next line is the one that kicks.
    battle.SetRankNeeded(3);
    battle.GetBattleOptions().rank_limit_action = 2;
    Clear();
    events.OnUserJoinedBattle(7, "veteran");
    events.OnUserJoinedBattle(7, "newbie");
    // Filtered by the beginning of the line, so other messages sent on joining do not matter. The
    // single entry also shows that the veteran was left alone.
    EXPECT_EQ(Lines{"DoActionBattle 7 Rank limit autokick: newbie"}, serv.SentStarting("DoActionBattle"));
    EXPECT_EQ(Lines{"BattleKickPlayer 7 newbie"}, serv.SentStarting("BattleKickPlayer"));
}

TEST_F(ServerEventsTest, ScriptTagsMoveOptionsRestrictionsAndStartPositions)
{
    Online("host");
    Online("guest");
    Battle& battle = Open(5, "host");
    battle.GetOptionsWrapper().Load(MapOptions, kMap);
    battle.GetOptionsWrapper().Load(ModOptions, kGame);
    events.OnUserJoinedBattle(5, "guest");
    UserBattleStatus bot;
    bot.ai_library = "KAI";
    bot.team = 1;
    events.OnBattleAddBot(5, "robo", bot);
    // Host, guest and bot share team 1, so a single tag has to reach all three. The guest is a
    // spectator, which must not exclude him.
    serv.GetUser("host").GetBattleStatus().team = 1;
    serv.GetUser("guest").GetBattleStatus().team = 1;
    serv.GetUser("guest").GetBattleStatus().spectator = true;
    battle.GetUser("robo").GetBattleStatus().team = 1;
    Clear();

    LogCapture log;
    events.OnSetBattleInfo(5, "game/team1/startposx", "100");
    EXPECT_TRUE(log.Has("OnSetBattleInfo ( game/team1/startposx, 100 )", wxLOG_Info));
    for (const char* nick : {"host", "guest", "robo"})
        EXPECT_EQ(100, battle.GetUser(nick).GetBattleStatus().pos.x) << nick;
    events.OnSetBattleInfo(5, "game/team1/startposy", "250");
    EXPECT_EQ(250, battle.GetUser("robo").GetBattleStatus().pos.y);
    // Three members times two coordinates. Each tag reports every member it changed.
    EXPECT_EQ(6u, FakeUi::CallsTo("Ui::OnUserBattleStatus").size());
    // Names no axis, so it moves nobody and is not reported; the count stays at 6.
    events.OnSetBattleInfo(5, "game/team1/startpos", "7");
    events.OnSetBattleInfo(5, "game/team2/startposx", "300"); // nobody on team 2
    EXPECT_EQ(6u, FakeUi::CallsTo("Ui::OnUserBattleStatus").size());
    EXPECT_EQ(100, battle.GetUser("host").GetBattleStatus().pos.x);

    // The path after "game/" decides the group: "mapoptions", "modoptions" and "restrict" have a
    // level of their own, and the rest falls to the engine options.
    events.OnSetBattleInfo(5, "game/mapoptions/slagflow", "fast");
    events.OnSetBattleInfo(5, "game/modoptions/gamemode", "killall");
    events.OnSetBattleInfo(5, "game/startpostype", "2");
    events.OnSetBattleInfo(5, "game/restrict/tank", "3");
    events.OnSetBattleInfo(5, "game/teamcolours", "1"); // "team" without "startpos": an engine option
    events.OnSetBattleInfo(5, "other/thing", "1");      // not under "game/": nothing
    EXPECT_EQ("fast", battle.GetOptionsWrapper().GetValue("slagflow", MapOptions));
    EXPECT_EQ("killall", battle.GetOptionsWrapper().GetValue("gamemode", ModOptions));
    EXPECT_EQ("2", battle.GetOptionsWrapper().GetValue("startpostype", EngineOptions));
    ASSERT_EQ(1u, battle.GetRestrictions().count("tank"));
    EXPECT_EQ(3, battle.GetRestrictions().at("tank"));
    // The tag reported is the group number and the key: 1 for the map, 0 for the game, 2 for the
    // engine, and the fixed "3_restrictions" for any unit. The tag outside "game/" has no entry.
    EXPECT_EQ((Lines{"1_slagflow", "0_gamemode", "2_startpostype", "3_restrictions", "2_teamcolours"}),
              [] {
                  Lines keys;
                  for (const FakeUiCall& call : FakeUi::CallsTo("Ui::OnBattleInfoUpdated"))
                      keys.push_back(call.message);
                  return keys;
              }());
    EXPECT_THROW(events.OnSetBattleInfo(99, "game/startpostype", "1"), std::runtime_error);
}

TEST_F(ServerEventsTest, StartBoxesAndUnitRestrictions)
{
    Online("host");
    Battle& battle = Open(5, "host");
    Clear();
    events.OnBattleStartRectAdd(5, 0, 10, 20, 30, 40);
    // A box that comes from the server exists at once and is not waiting to be sent, unlike the
    // boxes a loaded preset brings.
    ASSERT_TRUE(battle.GetStartRect(0).exists);
    EXPECT_FALSE(battle.GetStartRect(0).to_add);
    EXPECT_EQ(30u, battle.GetStartRect(0).right);
    events.OnBattleStartRectAdd(5, 1, 50, 60, 70, 80);
    events.OnBattleStartRectRemove(5, 0);
    EXPECT_FALSE(battle.GetStartRect(0).IsOk());
    EXPECT_TRUE(battle.GetStartRect(1).IsOk());

    events.OnBattleDisableUnit(5, "tank", 0);
    events.OnBattleDisableUnit(5, "plane", 0);
    // Lifting one restriction must leave the one on "plane" in place; the call after it clears
    // what remains.
    events.OnBattleEnableUnit(5, "tank");
    EXPECT_EQ(0u, battle.GetRestrictions().count("tank"));
    EXPECT_EQ(1u, battle.GetRestrictions().count("plane"));
    events.OnBattleEnableAllUnits(5);
    EXPECT_TRUE(battle.GetRestrictions().empty());
    // Seven events and seven updates: two boxes added and one removed report the map name tag, the
    // four unit events the restrictions tag.
    EXPECT_EQ((Lines{"3_mapname|", "3_mapname|", "3_mapname|", "3_restrictions|", "3_restrictions|",
                     "3_restrictions|", "3_restrictions|"}),
              UiTexts("Ui::OnBattleInfoUpdated"));
    // An unknown battle reaches the protocol client, which drops the line.
    EXPECT_THROW(events.OnBattleStartRectAdd(99, 0, 1, 2, 3, 4), std::runtime_error);
    EXPECT_THROW(events.OnBattleEnableAllUnits(99), std::runtime_error);
}

TEST_F(ServerEventsTest, BotsAddedUpdatedAndRemoved)
{
    Online("host");
    Battle& battle = Open(5, "host");
    Clear();
    UserBattleStatus bs;
    bs.ai_library = "KAI";
    // The owner is carried in the status and not as an argument of its own, so it is read back
    // from the bot's record.
    bs.owner = "host";
    bs.team = 2;
    events.OnBattleAddBot(5, "robo", bs);
    ASSERT_TRUE(battle.UserExists("robo"));
    EXPECT_EQ("host", battle.GetUser("robo").GetBattleStatus().owner);
    EXPECT_EQ(2, battle.GetUser("robo").GetBattleStatus().team);
    // A bot is announced through the same call as a person who joins.
    EXPECT_EQ(UiTexts("Ui::OnUserJoinedBattle"), Lines{"robo|"});

    // The update takes the full status, so the library and owner set above are sent along
    // unchanged.
    bs.team = 4;
    bs.side = 1;
    events.OnBattleUpdateBot(5, "robo", bs);
    EXPECT_EQ(4, battle.GetUser("robo").GetBattleStatus().team);
    EXPECT_EQ(1, battle.GetUser("robo").GetBattleStatus().side);
    EXPECT_EQ(UiTexts("Ui::OnUserBattleStatus"), Lines{"robo|"});

    // The user interface hears of the bot while its record exists (the fake reads it).
    FakeUi::Clear();
    events.OnBattleRemoveBot(5, "robo");
    EXPECT_FALSE(battle.UserExists("robo"));
    EXPECT_EQ(UiTexts("Ui::OnUserLeftBattle"), Lines{"robo|"});
    events.OnBattleRemoveBot(5, "robo"); // no longer there: dropped
    events.OnBattleRemoveBot(99, "robo");
    // The count covers all calls, so neither the second removal nor the unknown battle raised or
    // reported anything.
    EXPECT_EQ(1u, FakeUi::Calls().size());

    // A "LEFTBATTLE" that names a bot takes the same road.
    events.OnBattleAddBot(5, "robo", bs);
    FakeUi::Clear();
    events.OnUserLeftBattle(5, "robo");
    EXPECT_FALSE(battle.UserExists("robo"));
    EXPECT_EQ(UiTexts("Ui::OnUserLeftBattle"), Lines{"robo|"});

    // A bot named like a member who is online is refused: it would push him out of the list.
    FakeUi::Clear();
    // Nicks identify the members of a battle. Taking the bot in would put its record in the place
    // of the founder's.
    events.OnBattleAddBot(5, "host", bs);
    EXPECT_FALSE(battle.GetUser("host").GetBattleStatus().IsBot());
    EXPECT_TRUE(FakeUi::Calls().empty());
}

TEST_F(ServerEventsTest, BattleChatReachesTheAutomaticHostWhenItIsOn)
{
    Online("bob");
    Battle& battle = Open(4, "me");
    events.OnUserJoinedBattle(4, "bob");
    std::time_t now = 5000;
    // Time stands still at 5000 for the automatic host, so its answers do not depend on how fast
    // the test runs.
    battle.GetAutoHost().SetClock([&now] { return now; });
    Clear();

    events.OnSaidBattle(4, "bob", "!help");
    EXPECT_EQ(UiTexts("Ui::OnSaidBattle"), Lines{"!help|bob"});
    EXPECT_TRUE(serv.sent.empty()); // off

    // The battle is the same, and so is the command further down, so the switch alone explains why
    // there is an answer now.
    battle.GetAutoHost().SetEnabled(true);
    events.OnBattleAction(4, "bob", "!help"); // actions never reach it
    EXPECT_TRUE(serv.sent.empty());
    EXPECT_EQ(UiTexts("Ui::OnBattleAction"), Lines{"!help|bob"});
    events.OnSaidBattle(4, "bob", "!help");
    // Just the fact of an answer is checked, not its wording: the help goes out as at least one
    // battle action.
    EXPECT_FALSE(serv.SentStarting("DoActionBattle 4 ").empty());
    EXPECT_THROW(events.OnSaidBattle(99, "bob", "hi"), std::runtime_error);
}

TEST_F(ServerEventsTest, FounderGoingOfflineClosesHisBattleAndNobodyPointsAtIt)
{
    Online("host");
    User& guest = Online("guest");
    Battle& battle = Open(4, "host");
    events.OnUserJoinedBattle(4, "guest");
    events.OnUserJoinedBattle(4, "me");
    UserBattleStatus bot;
    bot.ai_library = "KAI";
    events.OnBattleAddBot(4, "robo", bot);
    // A bot whose AI field is empty is still the battle's own record.
    events.OnBattleAddBot(4, "blank", UserBattleStatus());
    // The founder, guest, me and the two bots. The same five must each be reported as having left
    // below.
    ASSERT_EQ(5, battle.GetNumUsers());
    Clear();

    LogCapture log;
    events.OnUserQuit("host");
    EXPECT_TRUE(log.Has("OnUserQuit (  )", wxLOG_Info));
    EXPECT_FALSE(serv.BattleExists(4));
    EXPECT_FALSE(serv.UserExists("host"));
    // The battle is destroyed by now, and a pointer left in a user who is still online would
    // dangle.
    EXPECT_EQ(nullptr, guest.GetBattle());
    EXPECT_EQ(nullptr, serv.GetMe().GetBattle());
    EXPECT_EQ(5u, FakeUi::CallsTo("Ui::OnUserLeftBattle").size());
    const Lines calls = UiCalls();
    // Keeps the next line from stepping back beyond the beginning of the list.
    ASSERT_GE(calls.size(), 2u);
    // The battle is closed before its founder is reported offline, so the user interface does not
    // hold a battle whose founder is gone.
    EXPECT_EQ((Lines{"Ui::OnBattleClosed", "Ui::OnUserOffline"}), Lines(calls.end() - 2, calls.end()));

    // A user in no battle only goes offline; an unknown nick is dropped.
    Clear();
    events.OnUserQuit("guest");
    events.OnUserQuit("nobody");
    EXPECT_EQ(Lines{"Ui::OnUserOffline"}, UiCalls());
}

TEST_F(ServerEventsTest, QuitterWhoseBattleLacksItsFounderIsRemovedAllTheSame)
{
    Online("host");
    Online("guest");
    Battle& battle = Open(4, "host");
    events.OnUserJoinedBattle(4, "guest");
    // The founder is still online but outside, so asking the battle for its founder's record can
    // fail while the guest is being removed.
    events.OnUserLeftBattle(4, "host"); // the battle no longer lists its founder
    Clear();

    // The guest does not own the battle, so it has to stay open; only his own entry goes.
    events.OnUserQuit("guest");
    EXPECT_FALSE(serv.UserExists("guest"));
    EXPECT_FALSE(battle.UserExists("guest"));
    EXPECT_TRUE(serv.BattleExists(4));
    EXPECT_EQ((Lines{"Ui::OnUserLeftBattle", "Ui::OnUserOffline"}), UiCalls());

    // No ghost is left behind: the nick comes online again.
    LogCapture log;
    // A record left over from the failed removal would turn this log-on into a duplicate.
    Online("guest");
    EXPECT_FALSE(log.HasContaining("already exists"));
    EXPECT_EQ(nullptr, serv.GetUser("guest").GetBattle());
}

TEST_F(ServerEventsTest, LeavingTakesTheMemberOutEvenWhenMyOwnRecordIsNotListed)
{
    Online("host");
    Online("guest");
    Battle& battle = Open(4, "host");
    events.OnUserJoinedBattle(4, "guest");
    // No such user is online. Removing somebody else must not depend on finding my record in the
    // list.
    serv.me = "absent"; // every question about me raises from now
    events.OnUserQuit("guest");
    EXPECT_FALSE(serv.UserExists("guest"));
    EXPECT_FALSE(battle.UserExists("guest"));
    // Puts the nick back before the fixture is taken down.
    serv.me = "me";
}

TEST_F(ServerEventsTest, ChannelsTopicsAndMembers)
{
    Online("alice");
    Clear();
    // The key is given with my request and kept by the server object; the result that arrives
    // later does not contain it.
    serv.JoinChannel("secret", "k3y");
    events.OnJoinChannelResult(true, "secret", "");
    events.OnJoinChannelResult(true, "main", ""); // never asked for: empty key
    EXPECT_EQ("k3y", serv.GetChannel("secret").GetPassword());
    EXPECT_EQ("", serv.GetChannel("main").GetPassword());

    events.OnChannelJoin("main", "alice");
    EXPECT_TRUE(serv.GetChannel("main").UserExists("alice"));
    events.OnChannelTopic("main", "alice", "welcome", 0);
    EXPECT_EQ("welcome", serv.GetChannel("main").GetTopic());
    EXPECT_EQ("alice", serv.GetChannel("main").GetTopicSetBy());
    events.OnChannelPart("main", "alice", "gone");
    EXPECT_FALSE(serv.GetChannel("main").UserExists("alice"));
    // A second kind of join event with a user-interface call of its own, Ui::OnUserJoinedChannel,
    // whereas OnChannelJoin reports Ui::OnChannelJoin.
    events.OnUserJoinChannel("main", "alice");
    events.OnChannelMessage("main", "notice");
    events.OnChannelList("main", 12, "The main channel");
    EXPECT_EQ((Lines{"Ui::OnJoinedChannelSuccessful", "Ui::OnJoinedChannelSuccessful", "Ui::OnChannelJoin",
                     "Ui::OnChannelTopic", "Ui::OnUserLeftChannel", "Ui::OnUserJoinedChannel",
                     "Ui::OnChannelMessage", "MainWindow::OnChannelList"}),
              UiCalls());

    FakeUi::Clear();
    // On failure the third argument is the reason and goes into the text shown; "closed" never
    // becomes a channel here.
    events.OnJoinChannelResult(false, "closed", "banned");
    EXPECT_EQ(UiTexts("Ui::ShowMessage"), Lines{"Could not join channel closed because: banned|Join channel failed"});

    // An unknown user is dropped; a channel not joined reaches the protocol client.
    EXPECT_NO_THROW(events.OnChannelSaid("main", "ghost", "hi"));
    EXPECT_NO_THROW(events.OnPrivateMessage("ghost", "hi", false));
    // An unknown channel raises std::logic_error, an unknown battle std::runtime_error. Neither
    // type derives from the other, so a caller must catch both.
    EXPECT_THROW(events.OnChannelSaid("nowhere", "alice", "hi"), std::logic_error);
    EXPECT_THROW(events.OnChannelTopic("nowhere", "alice", "t", 0), std::logic_error);
}

// A listed channel's users taken as one line do what the one-user event does for each nick
// in turn (where the line ends, the user interface calls, the kicks, every log line, the
// members), whatever the line holds.
TEST_F(ServerEventsTest, ChannelListTakenAsOneLineActsAsOneUserAtATime)
{
    // Everything one run leaves behind, copied out of the lobby, so two runs can be compared after
    // their lobbies are gone.
    struct Outcome
    {
        Lines ui;
        Lines log;
        Lines sent;
        Lines members;
        bool stopped = false; // by a logic error, which drops the rest of the line
    };
    // The lobby as one who just joined "main" and banned bob there; the nicks then listed
    // in the channel one way or the other.
    const auto listed = [](const wxString& channel, const wxString& words, bool as_one_line) {
        // Both ways start from a lobby of their own in the same state, so any difference comes
        // from the way the nicks were handed over.
        Events lobby;
        // The service nick is a wxString constant, so the literals are wrapped to give the braced
        // list one element type.
        for (const wxString& nick : {wxString("alice"), wxString("bob"), wxString("carol"), kChannelServiceAccount})
            lobby.Online(nick);
        lobby.events.OnJoinChannelResult(true, "main", "");
        lobby.serv.GetChannel("main").ExecuteSayCommand("/userban bob");
        // The ban and the join leave calls of their own, which do not belong to the outcome.
        lobby.Clear();
        Outcome outcome;
        {
            // Limited to this thread, because lines from a background thread would come at random
            // in one run and not in the other.
            LogCapture log(LogCapture::kThisThread);
            try {
                if (as_one_line) {
                    // The view refers to the text of the parameter, which lives until the lambda
                    // returns, so it holds for the whole call.
                    lobby.events.OnChannelClients(channel, WordList(std::wstring_view(words.wc_str(), words.length())));
                } else {
                    ParamCursor nicks(words);
                    // The reference behaviour: the loop stops at the first empty word, be it the
                    // end of the text or a doubled space.
                    for (wxString nick = TakeWordParam(nicks); !nick.empty(); nick = TakeWordParam(nicks))
                        lobby.events.OnChannelJoin(channel, nick);
                }
            } catch (const std::logic_error&) {
                // Caught within the scope of the log capture, so what was logged and done before
                // the error is still part of the outcome.
                outcome.stopped = true;
            }
            // The level is put in front of the text, so a message logged with another severity
            // counts as a difference.
            for (const LogLine& line : log.Lines())
                outcome.log.push_back(wxString::Format("%lu %s", line.level, line.text));
        }
        for (const FakeUiCall& call : FakeUi::Calls())
            outcome.ui.push_back(call.what + "|" + call.message + "|" + call.caption);
        outcome.sent = lobby.serv.sent;
        // The members of "main" are taken even when the nicks were sent to "nowhere"; the table
        // expects 0 there, so nothing may slip into the wrong channel.
        const Channel& main = lobby.serv.GetChannel("main");
        for (int i = 0; i < main.GetNumUsers(); ++i)
            outcome.members.push_back(main.GetUser(i).GetNick());
        return outcome;
    };
    const struct
    {
        const char* channel;
        const char* words;
        // Keeps the comparison from passing when both ways fail alike. "bob ChanServ" counts 2:
        // the kick of the banned bob is a request to the server, and he stays listed until the
        // server confirms it.
        size_t members;
    } cases[] = {
        {"main", "alice bob carol", 3},
        {"main", "alice ghost carol", 2},    // an unknown nick in the middle
        {"main", "alice carol alice", 2},    // a repeated nick
        {"main", "bob ChanServ", 2},         // the banned one kicked, the service never
        {"main", "alice  carol", 1},         // an empty word ends the list
        {"main", "alice carol ", 2},
        {"main", "", 0},
        {"main", "ghost", 0},
        {"nowhere", "ghost alice carol", 0}, // not joined: the first known user ends the line
        {"nowhere", "ghost", 0},
    };
    // The content worker, started on first use, says so from its own thread whenever it is
    // scheduled: its lines are not the dispatch's.
    listed("main", "", false);
    for (const auto& c : cases) {
        const Outcome one_by_one = listed(c.channel, c.words, false);
        const Outcome at_once = listed(c.channel, c.words, true);
        // Names the row in a failure; the quotes make trailing and doubled spaces visible.
        const std::string label = std::string(c.channel) + " \"" + c.words + "\"";
        EXPECT_EQ(one_by_one.ui, at_once.ui) << label;
        EXPECT_EQ(one_by_one.log, at_once.log) << label;
        EXPECT_EQ(one_by_one.sent, at_once.sent) << label;
        EXPECT_EQ(one_by_one.members, at_once.members) << label;
        EXPECT_EQ(one_by_one.stopped, at_once.stopped) << label;
        EXPECT_EQ(c.members, at_once.members.size()) << label;
        // Of the two "nowhere" rows, the one with just "ghost" does not stop: an unknown user is
        // dropped before the channel is looked up.
        EXPECT_EQ(wxString(c.channel) == "nowhere" && wxString(c.words) != "ghost", at_once.stopped) << label;
    }
}

TEST_F(ServerEventsTest, NatPortsAndAddressesBelongToTheCurrentBattle)
{
    Online("host");
    Online("bob");
    Battle& battle = Open(8, "host");
    events.OnUserJoinedBattle(8, "bob");

    // Without a current battle nothing is stored.
    LogCapture log;
    // current_battle is not set yet. All three handlers must give up quietly, leaving the port
    // from the opening and bob's empty address.
    events.OnHostExternalUdpPort(1234);
    events.OnMyExternalUdpSourcePort(2000);
    events.OnClientIPPort("bob", "1.2.3.4", 6000);
    EXPECT_TRUE(log.Has("GetCurrentBattle() returned null", wxLOG_Message));
    EXPECT_EQ(8452u, battle.GetHostPort());
    EXPECT_EQ("", serv.GetUser("bob").GetBattleStatus().ip);

    // From here on the handlers find battle 8; they take no battle id of their own.
    serv.current_battle = 8;
    events.OnHostExternalUdpPort(1234); // NAT type 0
    EXPECT_EQ(8452u, battle.GetHostPort());
    events.OnMyExternalUdpSourcePort(2000);
    events.OnMyInternalUdpSourcePort(2001);
    EXPECT_EQ(2000u, battle.GetMyExternalUdpSourcePort());
    EXPECT_EQ(2001u, battle.GetMyInternalUdpSourcePort());
    // With a NAT type other than 0 the port reported from outside replaces the one from the
    // opening, which was ignored before.
    battle.SetNatType(1);
    events.OnHostExternalUdpPort(1234);
    EXPECT_EQ(1234u, battle.GetHostPort());

    // The address and port of a member; shown when asked for, the warning after it.
    const struct
    {
        bool show;
        int nat;
        unsigned int port;
        Lines notices;
    } cases[] = {
        {false, 0, 0, {}},
        {true, 0, 0, {" has ip=1.2.3.4|bob"}},
        {false, 1, 6000, {}},
        {true, 1, 0, {" has ip=1.2.3.4|bob", " does not really support nat traversal|bob"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.show);
        settings().WriteBool("/General/ShowIP", c.show);
        battle.SetNatType(c.nat);
        Clear();
        events.OnClientIPPort("bob", "1.2.3.4", c.port);
        // Stored in every row: the setting decides about showing the address, not about knowing
        // it.
        EXPECT_EQ("1.2.3.4", serv.GetUser("bob").GetBattleStatus().ip);
        EXPECT_EQ(c.port, serv.GetUser("bob").GetBattleStatus().udp_port);
        EXPECT_EQ(c.notices, UiTexts("Ui::OnBattleAction"));
    }
    settings().WriteBool("/General/ShowIP", false);
    // Empties the capture, so the line expected next can only come from the unknown nick.
    log.Clear();
    events.OnClientIPPort("ghost", "5.6.7.8", 1);
    EXPECT_TRUE(log.Has("runtime_error inside OnClientIPPort()", wxLOG_Message));
}

TEST_F(ServerEventsTest, BannedAddressIsKickedWhenItBecomesKnown)
{
    Online("bob");
    Online("carol");
    Battle& battle = Open(8, "me");
    serv.current_battle = 8;
    events.OnUserJoinedBattle(8, "bob");
    // The address must be known before the ban below, which takes it from bob's record.
    events.OnClientIPPort("bob", "1.2.3.4", 6000);
    battle.ExecuteSayCommand("/ipban bob");
    events.OnUserJoinedBattle(8, "carol"); // address not known yet: stays
    Clear();
    // Some other address first, to show that it is the match which kicks and not the mere arrival
    // of an address.
    events.OnClientIPPort("carol", "5.6.7.8", 6001);
    EXPECT_TRUE(serv.SentStarting("BattleKickPlayer").empty());
    // The check is made when the address arrives, since it was not there to be compared when she
    // joined.
    events.OnClientIPPort("carol", "1.2.3.4", 6001);
    EXPECT_EQ(Lines{"BattleKickPlayer 8 carol"}, serv.SentStarting("BattleKickPlayer"));
}

// A redirect hands the account, its password hash included, to the server it names: to a
// saved one at once, to any other only when the user says Yes to its address.
TEST_F(ServerEventsTest, RedirectFollowsASavedServerAndAsksBeforeAnyOther)
{
    // Two saved servers: one under a free name, one under its own "address:port". The rows reach
    // both without a question.
    settings().SetServer("Backup lobby", "backup.example", 8301);
    settings().SetServer("10.0.0.7:8200", "10.0.0.7", 8200);
    // Ports 1 and 65535 are the outermost valid ones and are asked about. 0, 65536 and the largest
    // 32-bit value are refused without a question, as is an empty address. Port 8302 on the saved
    // host is a different server, so it is asked about. The saved rows carry wxNO to prove that no
    // answer is needed.
    const struct
    {
        const char* address;
        unsigned int port;
        int answer;            // what the question is answered with, when it is asked
        bool asks;
        const char* connects;  // the server name connected to, null when none
    } cases[] = {
        {"10.0.0.9", 8300, wxYES, true, "10.0.0.9:8300"},
        {"lobby.example", 1, wxYES, true, "lobby.example:1"},
        {"lobby.example", 65535, wxYES, true, "lobby.example:65535"},
        {"other.example", 8200, wxNO, true, nullptr},
        {"BACKUP.example", 8301, wxNO, false, "Backup lobby"},
        {"10.0.0.7", 8200, wxNO, false, "10.0.0.7:8200"},
        {"backup.example", 8302, wxNO, true, nullptr},
        {"", 8300, wxYES, false, nullptr},
        {"lobby.example", 0, wxYES, false, nullptr},
        {"lobby.example", 65536, wxYES, false, nullptr},
        {"lobby.example", 4294967295u, wxYES, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        SCOPED_TRACE(c.port);
        Clear();
        FakeUi::SetMessageBoxAnswer(c.answer);
        // The name an unsaved server gets when followed, which is also the text the user must see
        // in the question.
        const wxString name = wxString(c.address) + wxString::Format(":%u", c.port);
        // Remembered to show that a redirect that is not followed leaves the list of saved servers
        // as it was.
        const bool saved_before = settings().ServerExists(name);
        LogCapture log;
        events.OnRedirect(c.address, c.port, "alice", "s3cret");
        // The connection is made once the line's handling is over.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        const std::vector<FakeUiCall> asked = FakeUi::CallsTo("Ui::Ask");
        // Fatal on a mismatch, because the first element is read right after.
        ASSERT_EQ(c.asks ? 1u : 0u, asked.size());
        if (c.asks) {
            EXPECT_TRUE(asked[0].message.Contains(name)) << asked[0].message;
        }
        const std::vector<FakeUiCall> connects = FakeUi::CallsTo("Ui::DoConnect");
        if (c.connects == nullptr) {
            EXPECT_TRUE(connects.empty());
            EXPECT_EQ(saved_before, settings().ServerExists(name));
        } else {
            ASSERT_EQ(1u, connects.size());
            EXPECT_EQ(c.connects, connects[0].message);
            EXPECT_EQ("alice", connects[0].caption);
            EXPECT_EQ(1, connects[0].number); // a password was handed on
            // Compared without regard to case: the redirect names "BACKUP.example" while the saved
            // entry keeps "backup.example".
            EXPECT_TRUE(wxString(c.address).IsSameAs(settings().GetServerHost(c.connects), false));
            EXPECT_EQ(int(c.port), settings().GetServerPort(c.connects));
        }
        // A refusal says so (the fake controller has no server: in the log).
        if (c.asks && c.connects == nullptr) {
            EXPECT_TRUE(log.Has("Redirect to " + name + " not followed.", wxLOG_Message));
        }
        // Applies to every row, followed or not: the password hash must not turn up in any log
        // line.
        for (const LogLine& line : log.Lines())
            EXPECT_FALSE(line.text.Contains("s3cret")) << line.text;
    }
    // Restores the answer that tests outside this one count on.
    FakeUi::SetMessageBoxAnswer(wxOK);
    // The saved entry was used, so the other spelling of its host must not have made a second one.
    EXPECT_FALSE(settings().ServerExists("BACKUP.example:8301"));
}

TEST_F(ServerEventsTest, MutelistKickAndServerMessages)
{
    // Seconds become minutes by whole division plus one: 59 gives 0 + 1, 60 gives 1 + 1 and 119
    // still 2. Text that is no number reads as 0 and so gives 1, except "indefinite", which has a
    // wording of its own.
    const struct
    {
        const char* remaining;
        const char* message;
    } cases[] = {
        {"0", "bob 1 minutes remaining"},       {"59", "bob 1 minutes remaining"},
        {"60", "bob 2 minutes remaining"},      {"119", "bob 2 minutes remaining"},
        {"soon", "bob 1 minutes remaining"},    {"indefinite", "bob indefinite time remaining"},
    };
    for (const auto& c : cases) {
        FakeUi::Clear();
        events.OnMutelistItem("main", "bob", c.remaining);
        ASSERT_EQ(1u, FakeUi::Calls().size());
        EXPECT_EQ("ShowMutelistWindow", FakeUi::Calls()[0].what);
        EXPECT_EQ(c.message, FakeUi::Calls()[0].message) << c.remaining;
        EXPECT_EQ("Mutelist", FakeUi::Calls()[0].caption);
        EXPECT_EQ(wxOK | wxICON_INFORMATION, FakeUi::Calls()[0].style);
    }
    FakeUi::Clear();
    // The captions differ: the opening message carries the channel name, while the closing one
    // uses the plain "Mutelist" of the items.
    events.OnMutelistBegin("main");
    events.OnMutelistEnd("main");
    EXPECT_EQ(UiTexts("ShowMutelistWindow"), (Lines{"Begin mutelist for main|main mutelist", "End mutelist for main|Mutelist"}));

    FakeUi::Clear();
    events.OnKickedFromBattle();
    ASSERT_EQ(1u, FakeUi::Calls().size());
    // A copy, so it does not depend on the record that is cleared further down.
    const FakeUiCall kicked = FakeUi::Calls()[0];
    EXPECT_EQ("ShowCustomMessageBoxNoModal", kicked.what);
    EXPECT_EQ("You were kicked from the battle!", kicked.message);
    EXPECT_EQ("Kicked by Host", kicked.caption);
    EXPECT_EQ(wxOK | wxICON_INFORMATION, kicked.style);
    EXPECT_EQ(1, kicked.number);

    FakeUi::Clear();
    events.OnServerMessage("down soon");
    events.OnServerMessageBox("read me");
    events.OnMotd("welcome");
    events.OnUnknownCommand("FOO", "bar baz");
    events.OnRing("bob");
    events.OnAcceptAgreement("terms\n");
    // One call for each of the six events in their order; the message box is the one that goes
    // through the general Ui::ShowMessage.
    EXPECT_EQ((Lines{"Ui::OnServerMessage", "Ui::ShowMessage", "Ui::OnMotd", "Ui::OnUnknownCommand", "Ui::OnRing",
                     "Ui::OnAcceptAgreement"}),
              UiCalls());
    EXPECT_EQ(UiTexts("Ui::ShowMessage"), Lines{"read me|Server Message"});
    EXPECT_EQ(UiTexts("Ui::OnUnknownCommand"), Lines{"FOO|bar baz"});
}

TEST_F(ServerEventsTest, PingTimeoutDisconnectsOtherResultsDoNothing)
{
    // A zero, an ordinary time and another negative value: -1 alone is the timeout, not everything
    // below zero.
    for (int result : {-2, 0, 250}) {
        events.OnPong(result);
        EXPECT_TRUE(serv.sent.empty()) << result;
    }
    LogCapture log;
    events.OnPong(-1);
    EXPECT_TRUE(log.Has("Ping Timeout!", wxLOG_Warning));
    // The connection is closed through the server object, with nothing else sent.
    EXPECT_EQ(Lines{"Disconnect"}, serv.sent);
}

// Which handlers write the trace line of their name: the rest write none.
TEST_F(ServerEventsTest, TraceLines)
{
    Online("host");
    Online("bob");
    Open(1, "host");
    // Gives the port handlers a battle; without one they would log a line about it and stop early.
    serv.current_battle = 1;
    events.OnJoinChannelResult(true, "main", "");
    // All rows share one lobby, so their order counts: the bot is added before it is removed, and
    // the battle's closing and bob's quitting come last because earlier rows need both. The rows
    // after OnDisconnected still use channel "main" and battle 1, so that handler must leave them
    // in place.
    const struct
    {
        const char* trace; // nullptr: no trace line of its name
        std::function<void()> event;
    } cases[] = {
        {nullptr, [&] { events.OnLogin(); }},
        {nullptr, [&] { events.OnPong(5); }},
        {nullptr, [&] { events.OnRing("bob"); }},
        {nullptr, [&] { events.OnAcceptAgreement("x"); }},
        {"OnMotd (  )", [&] { events.OnMotd("m"); }},
        {"OnUnknownCommand (  )", [&] { events.OnUnknownCommand("X", ""); }},
        {"OnLoginInfoComplete (  )", [&] { events.OnLoginInfoComplete(); }},
        {"OnDisconnected (  )", [&] { events.OnDisconnected(); }},
        {"OnChannelJoin (  )", [&] { events.OnChannelJoin("main", "bob"); }},
        {"OnUserJoinChannel (  )", [&] { events.OnUserJoinChannel("main", "bob"); }},
        {"OnChannelTopic (  )", [&] { events.OnChannelTopic("main", "bob", "t", 1); }},
        {"OnChannelSaid (  )", [&] { events.OnChannelSaid("main", "bob", "t"); }},
        {"OnChannelAction (  )", [&] { events.OnChannelAction("main", "bob", "t"); }},
        {"OnChannelPart (  )", [&] { events.OnChannelPart("main", "bob", "t"); }},
        {nullptr, [&] { events.OnChannelMessage("main", "t"); }},
        {nullptr, [&] { events.OnChannelList("main", 1, "t"); }},
        {"OnPrivateMessage (  )", [&] { events.OnPrivateMessage("bob", "t", false); }},
        {"OnJoinChannelResult (  )", [&] { events.OnJoinChannelResult(false, "x", "y"); }},
        {"OnUserJoinedBattle (  )", [&] { events.OnUserJoinedBattle(1, "bob"); }},
        {"OnBattleInfoUpdated (  )", [&] { events.OnBattleInfoUpdated(1); }},
        {"OnBattleInfoUpdated (  )", [&] { events.OnBattleInfoUpdated(1, 0, false, "123", kMap); }},
        {nullptr, [&] { events.OnClientBattleStatus(1, "bob", UserBattleStatus()); }},
        {nullptr, [&] { events.OnRequestBattleStatus(1); }},
        {nullptr, [&] { events.OnBattleStartRectAdd(1, 0, 1, 2, 3, 4); }},
        {nullptr, [&] { events.OnBattleStartRectRemove(1, 0); }},
        {"OnBattleEnableAllUnits (  )", [&] { events.OnBattleEnableAllUnits(1); }},
        {"OnBattleEnableUnit (  )", [&] { events.OnBattleEnableUnit(1, "u"); }},
        {"OnBattleDisableUnit (  )", [&] { events.OnBattleDisableUnit(1, "u", 0); }},
        {"OnBattleAddBot (  )", [&] { events.OnBattleAddBot(1, "robo", UserBattleStatus()); }},
        {"OnBattleRemoveBot (  )", [&] { events.OnBattleRemoveBot(1, "robo"); }},
        {nullptr, [&] { events.OnSaidBattle(1, "bob", "t"); }},
        {nullptr, [&] { events.OnBattleAction(1, "bob", "t"); }},
        {"OnUserLeftBattle (  )", [&] { events.OnUserLeftBattle(1, "bob"); }},
        {"OnJoinedBattle (  )", [&] { events.OnJoinedBattle(1, "1"); }},
        {"OnHostedBattle (  )", [&] { events.OnHostedBattle(1); }},
        {"OnStartHostedBattle (  )", [&] { events.OnStartHostedBattle(1); }},
        {nullptr, [&] { events.OnHostExternalUdpPort(1); }},
        {nullptr, [&] { events.OnMyExternalUdpSourcePort(1); }},
        {nullptr, [&] { events.OnMyInternalUdpSourcePort(1); }},
        {nullptr, [&] { events.OnRedirect("h", 8200, "alice", "pw"); }},
        {nullptr, [&] { events.OnKickedFromBattle(); }},
        {nullptr, [&] { events.OnServerMessage("t"); }},
        {nullptr, [&] { events.OnServerMessageBox("t"); }},
        {nullptr, [&] { events.OnMutelistBegin("main"); }},
        {nullptr, [&] { events.OnMutelistItem("main", "bob", "60"); }},
        {nullptr, [&] { events.OnMutelistEnd("main"); }},
        {"OnBattleClosed (  )", [&] { events.OnBattleClosed(1); }},
        {"OnUserQuit (  )", [&] { events.OnUserQuit("bob"); }},
    };
    for (const auto& c : cases) {
        // A capture for each row, so a trace is held against the event that wrote it.
        LogCapture log;
        c.event();
        // Runs what a handler put off until later, such as the end of a redirect, so its lines
        // fall into the same capture.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        std::vector<wxString> traces;
        // Other log lines are allowed. A trace is recognised by the Info level and the leading
        // "On", so a new Info message starting with "On" would be counted here too.
        for (const LogLine& line : log.Lines())
            if (line.level == wxLOG_Info && line.text.StartsWith("On"))
                traces.push_back(line.text);
        // Compares the whole list, so a trace written twice, or that of a second handler called on
        // the way, fails like a missing one.
        EXPECT_EQ(c.trace ? Lines{c.trace} : Lines{}, traces) << (c.trace ? c.trace : "");
    }
}
