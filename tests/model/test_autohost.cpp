// The automatic host: "!" commands said in the battle, answered at most once every few
// seconds of its clock, the greeting, starting the game and reopening a locked battle.
#include "core/settings.h"
#include "onlinebattle.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

typedef std::vector<wxString> Lines;

// Compared word for word and in this order with what "!help" sends, so a change to the host's help
// text has to be made here as well.
const Lines kHelp = {
    "The following commands are available:",
    "!help: this guide.",
    "!start: starts the battle.",
    "!balance: tries to put players into teams by how many start boxes there are.",
    "!cbalance: see !balance but tries to put clanmates together first.",
    "!fixcolors: changes players duplicate colours so they are unique.",
    "!fixids: makes control teams unique (disables comsharing).",
    "!spectunsynced: sets all players with unsynced status to be spectators.",
    "!listprofiles: lists the available battle profiles.",
    "!loadprofile profilename: loads an available battle profile.",
    "!ring: rings players that are not ready.",
    "!lock: prevents more people to join.",
    "!unlock: opens the battle again.",
};

// Presets live in the process-wide settings, not in a battle. One left over from another test
// would show up in "!listprofiles" and could be picked as the closest name by "!loadprofile".
void DeleteAllPresets()
{
    for (const wxString& name : settings().GetPresetList())
        settings().DeletePreset(name);
}

// A battle that "me" hosts, with the automatic host on, "bob" as its guest and a clock the test
// sets by hand. Say feeds a command straight into OnSaidBattle, as if bob had spoken at the given
// second, and hands back everything the recording server received because of it. Nothing waits on
// real time, so tests can place commands exactly at the edges of the answer interval.
class AutoHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DeleteAllPresets();
        // The callback reads the member each time it is asked, so assigning to now is enough to
        // move the host's time.
        host().SetClock([this] { return now; });
        host().SetEnabled(true);
        room.Join("bob");
        // Bob joins with the host already enabled and is therefore greeted; that greeting is
        // dropped here so tests start with an empty record.
        room.Clear();
    }
    void TearDown() override { DeleteAllPresets(); }

    AutoHost& host() { return room.battle.GetAutoHost(); }

    // Said at that time; the lines it sent.
    Lines Say(std::time_t at, const wxString& text)
    {
        // The time is set before the command arrives, and the record is emptied so that only this
        // command's output is returned. The result is a copy, which the next Say does not touch.
        now = at;
        room.Clear();
        host().OnSaidBattle("bob", text);
        return room.serv.sent;
    }

    Room room;
    std::time_t now = 1000;
};

} // namespace

// Built without the fixture because it needs the host as a new battle has it: disabled, and on the
// real clock.
TEST(AutoHost, OffAnswersNothingAndGreetsNobody)
{
    Room room;
    AutoHost& host = room.battle.GetAutoHost();
    EXPECT_FALSE(host.GetEnabled());
    room.Join("bob");
    host.OnSaidBattle("bob", "!help");
    host.OnSaidBattle("me", "!lock");
    EXPECT_TRUE(room.serv.SentStarting("DoActionBattle").empty());
    EXPECT_FALSE(room.battle.IsLocked());
    host.SetEnabled(true);
    EXPECT_TRUE(host.GetEnabled());
    // The two ignored commands came only an instant ago. Had they counted as answers while the
    // host was off, this one would fall inside the interval and the battle would stay open.
    host.OnSaidBattle("bob", "!lock"); // the wall clock is far past 4 seconds
    EXPECT_TRUE(room.battle.IsLocked());
}

// The interval runs from the last answered command, and only a difference greater than 4 passes.
// After the answer at 1000, 1003 and 1004 are refused, and 1005 passes because the refusals did
// not restart the interval.
TEST_F(AutoHostTest, AnswersAtMostOnceInFourSeconds)
{
    EXPECT_FALSE(Say(1000, "!ring").empty());
    EXPECT_TRUE(Say(1003, "!ring").empty());
    EXPECT_TRUE(Say(1004, "!ring").empty()); // 4 is not more than 4
    EXPECT_FALSE(Say(1005, "!ring").empty());

    // Text that is no command leaves the clock where it was.
    EXPECT_TRUE(Say(1020, "!nothing").empty());
    EXPECT_TRUE(Say(1021, "hello").empty());
    // The last answer was at 1005. If the unknown command at 1020 or the chat at 1021 had counted,
    // 1022 would be only 2 or 1 seconds later and get no answer.
    EXPECT_FALSE(Say(1022, "!ring").empty());
    EXPECT_TRUE(Say(1023, "!nothing").empty());
    EXPECT_TRUE(Say(1026, "!ring").empty());
    // 5 seconds after the answer at 1022, but only 4 after "!nothing" at 1023, so this also shows
    // that unknown text inside the interval does not extend it.
    EXPECT_FALSE(Say(1027, "!ring").empty());

    // A command that reports a failure counts as answered.
    EXPECT_EQ(Lines{"DoActionBattle 1 Profile not found, use !listprofiles for a list of available profiles."},
              Say(1040, "!loadprofile anything"));
    EXPECT_TRUE(Say(1042, "!ring").empty());
}

// Rows without a logged line are compared with the whole output; rows with one only by their
// beginning. The balancing and id commands match by prefix and read a number after it: "!balance
// 3" gives 3, while "!balance two" and "!balanced teams" give 0. The other commands in the table
// must match exactly.
TEST_F(AutoHostTest, EachCommandReachesItsOperation)
{
    struct Case {
        const char* text;
        Lines sent;
        const char* logged; // a line the operation logs, or null
    } const cases[] = {
        {"!balance 3", {"DoActionBattle 1 is auto-balancing alliances ..."},
         "Autobalancing alliances, type=1, clans=0, strong_clans=0, numallyteams=3"},
        {"!balance", {"DoActionBattle 1 is auto-balancing alliances ..."}, "numallyteams=0"},
        {"!balanced teams", {"DoActionBattle 1 is auto-balancing alliances ..."}, "numallyteams=0"},
        {"!balance two", {"DoActionBattle 1 is auto-balancing alliances ..."}, "numallyteams=0"},
        {"!cbalance 2", {"DoActionBattle 1 is auto-balancing alliances ..."},
         "Autobalancing alliances, type=1, clans=1, strong_clans=0, numallyteams=2"},
        {"!fixids 4", {"DoActionBattle 1 is making control teams unique..."},
         "Autobalancing teams, type=0, clans=0, strong_clans=0, numcontrolteams=4"},
        {"!cfixids", {"DoActionBattle 1 is making control teams unique..."},
         "Autobalancing teams, type=0, clans=1, strong_clans=1, numcontrolteams=0"},
        {"!ring", {"Ring bob", "Ring me", "DoActionBattle 1 is ringing players not ready ..."}, nullptr},
        {"!fixcolors", {"DoActionBattle 1 is fixing colors."}, nullptr},
        {"!spectunsynced",
         {"ForceSpectator 1 bob 1", "ForceSpectator 1 me 1",
          "DoActionBattle 1 is forcing unsynced players to be spectators."},
         nullptr},
        {"!lock", {"DoActionBattle 1 has locked the battle.", "SendHostInfo 2"}, nullptr},
        {"!listprofiles", {"DoActionBattle 1 There are no presets available."}, nullptr},
        // Not commands: exact words only, and capitals are other words.
        {"!START", {}, nullptr},
        {"!start now", {}, nullptr},
        {"!listprofiles please", {}, nullptr},
        {"!Help", {}, nullptr},
        {" !help", {}, nullptr},
        {"!lockdown", {}, nullptr},
    };
    // The id commands choose their method by this option. With a new battle's own setting and no
    // local map, "!cfixids" would announce auto-balancing of control teams instead of making them
    // unique.
    ASSERT_TRUE(room.battle.GetOptionsWrapper().SetValue("startpostype", "2", EngineOptions));
    std::time_t at = 2000;
    for (const Case& c : cases) {
        // Created anew before each command, so a line logged by an earlier row cannot satisfy this
        // one.
        LogCapture log;
        // Ten seconds between rows keeps every command clear of the answer interval; otherwise a
        // row expecting silence could pass merely by being throttled.
        at += 10;
        Lines sent = Say(at, c.text);
        if (c.logged != nullptr) {
            // The operation's own changes follow its announcement.
            EXPECT_TRUE(log.HasContaining(c.logged)) << c.text;
            // Cuts off the orders that follow the announcement. The minimum matters when too
            // little was sent: resize would otherwise pad with empty strings instead of leaving
            // the shortfall visible.
            sent.resize(std::min(sent.size(), c.sent.size()));
        }
        EXPECT_EQ(c.sent, sent) << c.text;
    }

    // The table's "!lock" row has already locked the battle, so this repeat also shows that the
    // command sets the lock and does not toggle it.
    Say(at + 10, "!lock");
    EXPECT_TRUE(room.battle.IsLocked());
    // Locking and unlocking send the same "SendHostInfo 2", so the direction shows only in the
    // announcement and in IsLocked.
    EXPECT_EQ((Lines{"DoActionBattle 1 has unlocked the battle.", "SendHostInfo 2"}), Say(at + 20, "!unlock"));
    EXPECT_FALSE(room.battle.IsLocked());
}

TEST_F(AutoHostTest, HelpLinesInOrder)
{
    Lines expected;
    for (const wxString& line : kHelp)
        expected.push_back("DoActionBattle 1 " + line);
    // All the lines belong to one answer: the interval limits commands, not the lines sent for
    // them.
    EXPECT_EQ(expected, Say(5000, "!help"));
}

TEST_F(AutoHostTest, ProfilesAreListedAndTheClosestIsLoaded)
{
    room.battle.SaveOptionsPreset("Tournament");
    room.battle.SaveOptionsPreset("Duel");
    // Saved as Tournament, then Duel, but listed by name.
    EXPECT_EQ((Lines{"DoActionBattle 1 The following presets are available:", "DoActionBattle 1 Duel",
                     "DoActionBattle 1 Tournament"}),
              Say(3000, "!listprofiles"));

    // A second battle on the same server, so its lines land in the same record and are told apart
    // by the id 2. Loading there leaves the current preset of the first battle alone, which the
    // last check relies on.
    Battle other(room.serv, 2);
    other.SetFounder("me");
    other.GetAutoHost().SetClock([] { return std::time_t(100); });
    other.GetAutoHost().SetEnabled(true);
    room.Clear();
    other.GetAutoHost().OnSaidBattle("bob", "!loadprofile turnament");
    EXPECT_EQ("Tournament", other.GetCurrentPreset());
    EXPECT_EQ(Lines{"DoActionBattle 2 has loaded profile: Tournament"}, room.serv.SentStarting("DoActionBattle"));
    EXPECT_FALSE(room.serv.SentStarting("SendHostInfo 8192").empty());

    // Only a stored name is ever loaded or repeated.
    const Lines notfound = {"DoActionBattle 1 Profile not found, use !listprofiles for a list of available profiles."};
    EXPECT_EQ(notfound, Say(3010, "!loadprofile"));
    EXPECT_EQ(notfound, Say(3020, "!loadprofile qqqqqqqqqqqq"));
    EXPECT_EQ("Duel", room.battle.GetCurrentPreset()); // saved last, never loaded since
}

TEST_F(AutoHostTest, GreetsEveryJoiningUserWithoutTheThrottle)
{
    now = 4000;
    EXPECT_FALSE(Say(4000, "!ring").empty());
    room.Clear();
    // The clock still stands at 4000, the second of the answer to "!ring", so a throttled greeting
    // would be missing here.
    room.Join("carl");
    EXPECT_EQ(Lines{"Hi carl, this battle is in Vossmere autohost mode. For help say !help"}, room.Actions());
    // The greeting does not hold the next answer back.
    room.Join("dora");
    EXPECT_FALSE(Say(4005, "!ring").empty());
}

TEST_F(AutoHostTest, StartsOnlyWhenEveryPlayerIsReady)
{
    room.battle.SetHostMap("Tundra Run", "");
    // A reference into the user's own record, so it shows the change that the refused "!start"
    // makes below.
    UserBattleStatus& mine = room.me.GetBattleStatus();
    mine.ready = false;
    EXPECT_EQ(Lines{"DoActionBattle 1 Some players are not ready yet."}, Say(6000, "!start"));
    EXPECT_TRUE(mine.ready); // set here, not sent

    // A different name to begin with, so that finding "Tundra Run" afterwards can only come from
    // the start itself.
    settings().SetLastHostMap("Before");
    room.battle.GetUser("bob").GetBattleStatus().ready = true;
    EXPECT_EQ((Lines{"DoActionBattle 1 is starting game ...", "StartHostedBattle"}), Say(6010, "!start"));
    EXPECT_EQ("Tundra Run", settings().GetLastHostMap());
    wxString saved;
    // Reads the settings file from disk: the start must have saved the map name, not just kept it
    // in memory.
    ASSERT_TRUE(wxFFile(settings().GetChosenPath()).ReadAll(&saved));
    EXPECT_TRUE(saved.Contains("LastMap=Tundra Run"));

    // Spectators and AI players need not be ready.
    room.battle.GetUser("bob").GetBattleStatus().ready = false;
    room.Spectate(room.battle.GetUser("bob"));
    UserBattleStatus bot;
    bot.ai_library = "KAI";
    room.battle.OnBotAdded("Bot1", bot);
    EXPECT_EQ((Lines{"DoActionBattle 1 is starting game ...", "StartHostedBattle"}), Say(6020, "!start"));
}

TEST_F(AutoHostTest, ReopensALockedBattleWhenOnlyTheHostRemains)
{
    room.Join("carl");
    room.battle.SetIsLocked(true);
    room.Clear();
    room.battle.OnUserRemoved(room.battle.GetUser("carl"));
    EXPECT_TRUE(room.battle.IsLocked()); // bob is still here
    EXPECT_TRUE(room.serv.sent.empty());

    // Users belong to the server, not to the battle, so a reference to one outlives his removal.
    // With bob gone only the founder is left, and that triggers the unlocking.
    room.battle.OnUserRemoved(room.battle.GetUser("bob"));
    EXPECT_FALSE(room.battle.IsLocked());
    EXPECT_EQ((Lines{"DoActionBattle 1 has auto-unlocked the battle.", "SendHostInfo 2"}), room.serv.sent);

    // Unlocked, or with the automatic host off, nothing is said.
    for (bool enabled : {true, false}) {
        Room other;
        other.battle.GetAutoHost().SetEnabled(enabled);
        User& bob = other.Join("bob");
        // Two ways to have nothing to do: host on with the battle already open, or host off with
        // the battle locked.
        other.battle.SetIsLocked(!enabled);
        other.Clear();
        other.battle.OnUserRemoved(bob);
        EXPECT_TRUE(other.serv.sent.empty()) << enabled;
    }
}
