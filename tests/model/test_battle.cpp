// The online battle: joining and leaving, what goes to the server, my status on request,
// and what the host's client does when users join, leave or change their status.
#include "content/standinpaths.h"
#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "onlinebattle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives a battle through a Room and compares the lines its server records with exact lists. The
// usual path is to set up members and options, empty the record with Clear so that the preparation
// does not count, run one operation, and then compare room.serv.sent, the actions or the notices.
// A plain Room plays the host and Room(false) a guest; tests that loop over both expect different
// traffic from the same calls. BattleLifetime looks elsewhere: it watches the game library, whose
// current game is shared by successive rooms, so the order of its questions matters.
typedef std::vector<wxString> Lines;

const wxString kStandin = wxString::FromUTF8(CORVANE_STANDIN_FULL);

// The lines without those that begin with the text.
Lines Without(const Lines& lines, const wxString& prefix)
{
    // Order and duplicates survive, so the result can still be compared with an exact list. The
    // prefix "SendHostInfo" drops "SendHostInfo 2" and "SendHostInfo 2_startpostype" alike.
    Lines kept;
    for (const wxString& line : lines)
        if (!line.StartsWith(prefix))
            kept.push_back(line);
    return kept;
}

class BattleLifetime : public StandinContentTest
{
protected:
    void SetUp() override
    {
        calls.Attach(kStandin);
        game = corvane().GetMod(wxString("Iron Tide 1.4")).name;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // nameless game.
        ASSERT_FALSE(game.empty());
        corvanelib().SetCurrentMod(game);
    }

    // Whether the library forgot its game since the last question: asking again then
    // initialises it anew.
    bool GameForgotten()
    {
        // Counts are compared before and after the call because earlier initialisations stay in
        // the record. The question is not neutral: it leaves the game current again, so the next
        // one starts from a known state.
        const int inits = calls.Count(kStandin, "Init");
        corvanelib().SetCurrentMod(game);
        return calls.Count(kStandin, "Init") > inits;
    }

    StandinCalls calls;
    wxString game;
};

} // namespace

TEST_F(BattleLifetime, OnlyABattleIWasInMakesTheLibraryForgetItsGame)
{
    {
        Room room; // never joined
    }
    EXPECT_FALSE(GameForgotten());

    {
        Room room;
        room.battle.Join("secret");
        EXPECT_EQ(Lines{"JoinBattle 1 secret"}, room.serv.sent);
        EXPECT_FALSE(GameForgotten()); // joining keeps it
    }
    // The question inside the block left the game current, so this answer can come only from the
    // destructor.
    EXPECT_TRUE(GameForgotten()); // destroyed while in it

    {
        Room room;
        room.battle.Join();
        room.battle.Leave();
        // An empty password still leaves the space after the id.
        EXPECT_EQ((Lines{"JoinBattle 1 ", "LeaveBattle 1"}), room.serv.sent);
        // Asked while the room still exists, so the reset is the work of Leave. It also makes the
        // game current again, without which the check after the block could not show that the
        // destructor leaves it alone.
        EXPECT_TRUE(GameForgotten());
    }
    EXPECT_FALSE(GameForgotten()); // left before it went
}

TEST(Battle, ForwardsEveryOperationToTheServerWithItsId)
{
    Room room(false);
    Battle& b = room.battle;
    User& bob = room.Player("bob", 3, 4);
    EXPECT_EQ(&b.GetServer(), &room.serv);
    EXPECT_EQ(1, b.GetId());
    EXPECT_EQ(&room.me, &b.GetMe());
    // Two calls must give the same object, otherwise enabling the automatic host through one
    // reference would be lost at the next call.
    EXPECT_EQ(&b.GetAutoHost(), &b.GetAutoHost());
    EXPECT_FALSE(b.GetAutoHost().GetEnabled());
    // Drops whatever adding bob sent, so that the list below begins with Say.
    room.Clear();

    UserBattleStatus botstatus;
    b.Say("hello");
    b.DoAction("waves");
    b.ForceSide(bob, 2);
    b.ForceColour(bob, wxColour(1, 2, 3));
    b.ForceSpectator(bob, true);
    b.SetHandicap(bob, 20);
    b.KickPlayer(bob);
    b.AddBot("Bot1", botstatus);
    b.SendHostInfo(HI_Locked);
    b.SendHostInfo("2_startpostype");
    b.SendUserPosition(bob);
    b.ForceTeam(bob, 7);
    b.ForceAlly(bob, 8);
    // One line for each call, in call order. HI_Locked arrives as the number 2, while the text
    // overload passes its string on unchanged; a colour is recorded as its components and true as
    // 1.
    EXPECT_EQ((Lines{"SayBattle 1 hello", "DoActionBattle 1 waves", "ForceSide 1 bob 2", "ForceColour 1 bob 1,2,3",
                     "ForceSpectator 1 bob 1", "SetHandicap 1 bob 20", "BattleKickPlayer 1 bob", "AddBot 1 Bot1",
                     "SendHostInfo 2", "SendHostInfo 2_startpostype", "SendUserPosition bob", "ForceTeam 1 bob 7",
                     "ForceAlly 1 bob 8"}),
              room.serv.sent);
    // As a guest nothing changes here: the server turns the requests into suggestions.
    const UserBattleStatus& bs = bob.GetBattleStatus();
    // Still the 3 and 4 that bob was given at the start, not the 7 and 8 asked for above.
    EXPECT_EQ(3, bs.team);
    EXPECT_EQ(4, bs.ally);
    EXPECT_EQ(0, bs.side);
    EXPECT_FALSE(bs.spectator);
    EXPECT_TRUE(b.UserExists("bob"));
}

TEST(Battle, TheHostChangesTeamAndAllianceHereFirstAndTheRestOnlyOnTheServer)
{
    Room room;
    User& bob = room.Player("bob", 3, 4);
    room.Clear();
    room.battle.ForceTeam(bob, 7);
    room.battle.ForceAlly(bob, 8);
    room.battle.ForceSide(bob, 2);
    room.battle.ForceSpectator(bob, true);
    room.battle.ForceColour(bob, wxColour(1, 2, 3));
    room.battle.KickPlayer(bob);
    const UserBattleStatus& bs = bob.GetBattleStatus();
    // 7 and 8 have replaced 3 and 4 although no server answer was played back. Side, spectator
    // state and colour were requested in the same way and keep their old values until a status
    // update comes.
    EXPECT_EQ(7, bs.team);
    EXPECT_EQ(8, bs.ally);
    EXPECT_EQ(0, bs.side);
    EXPECT_FALSE(bs.spectator);
    EXPECT_NE(wxColour(1, 2, 3), bs.colour);
    EXPECT_TRUE(room.battle.UserExists("bob")); // until the server says he left
    // Six calls give six lines: changing team and alliance here does not replace the request to
    // the server.
    EXPECT_EQ(6u, room.serv.sent.size());
}

TEST(Battle, MyStatusCarriesTheSyncStateOfTheLocalContent)
{
    Room room(false);
    UserBattleStatus& mine = room.me.GetBattleStatus();

    room.battle.SendMyBattleStatus(); // nothing announced that I could lack
    EXPECT_EQ(1, room.serv.my_status.sync);
    EXPECT_EQ(1, mine.sync);

    // A map the local content does not have turns the sync value from 1 to 2 in the next status
    // sent. SetHostMap sends no status itself: the three lines at the end belong to
    // SendMyBattleStatus and the two SetImReady calls.
    room.battle.SetHostMap("Nowhere Flats", "123");
    room.battle.SetImReady(true);
    EXPECT_EQ(2, room.serv.my_status.sync);
    EXPECT_TRUE(room.serv.my_status.ready);
    room.battle.SetImReady(false);
    EXPECT_FALSE(room.serv.my_status.ready);
    EXPECT_EQ((Lines{"SendMyBattleStatus", "SendMyBattleStatus", "SendMyBattleStatus"}), room.serv.sent);
}

TEST(Battle, StatusOnRequestTakesATeamAndAllianceOfMyOwnAndMyColour)
{
    Room room(false);
    room.Player("alice", 0, 0);
    room.Player("bob", 1, 5);
    UserBattleStatus& mine = room.me.GetBattleStatus();
    mine.team = 0; // shared with alice: mine does not count
    mine.ally = 9;
    mine.spectator = true;
    room.battle.SetHostMap("Nowhere Flats", "123");

    settings().SetMyLastColour(wxColour(10, 20, 30));
    room.battle.OnRequestBattleStatus();
    const UserBattleStatus& sent = room.serv.my_status;
    // Teams 0 and 1 belong to alice and bob, so 2 is the first free one. The alliance is expected
    // to be 2 as well although 1 is unused, so it goes with the new team and is not the lowest
    // free alliance.
    EXPECT_EQ(2, sent.team);
    EXPECT_EQ(2, sent.ally);
    EXPECT_FALSE(sent.spectator);
    EXPECT_EQ(wxColour(10, 20, 30), sent.colour);
    EXPECT_EQ(2, sent.sync);
    EXPECT_EQ(Lines{"SendMyBattleStatus"}, room.serv.sent);

    // A damaged stored colour gives a free one, as leaving me out.
    settings().SetMyLastColour(wxColour());
    room.battle.OnRequestBattleStatus();
    EXPECT_TRUE(room.serv.my_status.colour.IsOk());
    EXPECT_EQ(room.battle.GetFreeColour(room.me), room.serv.my_status.colour);
    // The settings outlive this test, so a valid colour is put back for whatever runs next.
    settings().SetMyLastColour(wxColour("#FFFF00"));
}

TEST(Battle, LockBalanceIsAnnouncedThenStored)
{
    Room room;
    room.battle.SetLockBalance(true);
    EXPECT_TRUE(room.battle.GetLockBalance());
    room.battle.SetLockBalance(false);
    EXPECT_FALSE(room.battle.GetLockBalance());
    // Compared before SetAutoLockOnStart is called, so the list holds just what the two balance
    // changes announced.
    EXPECT_EQ((Lines{"has locked player balance changes", "has unlocked player balance changes"}), room.Actions());

    EXPECT_FALSE(room.battle.GetAutoLockOnStart());
    room.battle.SetAutoLockOnStart(true);
    EXPECT_TRUE(room.battle.GetAutoLockOnStart());
}

TEST(Battle, RingingAndSpectatingLookAtPlayersOnly)
{
    Room room;
    room.me.GetBattleStatus().ready = true;
    room.me.GetBattleStatus().sync = 1;
    // Rows differ in readiness, spectator state and sync value, so that each nick in a result, or
    // missing from it, points to one condition.
    struct Member {
        const char* nick;
        bool ready, spectator, bot;
        int sync;
    } const members[] = {
        {"anna", false, false, false, 0}, // rung, made a spectator
        {"ben", true, false, false, 0},   // ready: not rung; no sync state: spectator
        {"cleo", false, true, false, 0},  // already a spectator
        {"dan", false, false, false, 2},  // reported unsynced: stays
        {"eve", false, false, false, 1},
    };
    for (const Member& m : members) {
        // Written straight into the user's status, so no status update runs through the battle and
        // triggers the host's checks.
        UserBattleStatus& bs = room.Join(m.nick).GetBattleStatus();
        bs.ready = m.ready;
        bs.spectator = m.spectator;
        bs.sync = m.sync;
    }
    UserBattleStatus bot;
    bot.ai_library = "KAI";
    room.battle.OnBotAdded("zbot", bot); // never rung, but spectated like a player
    room.Clear();

    room.battle.RingNotReadyPlayers();
    // Sync plays no part here: anna with 0, dan with 2 and eve with 1 are all rung, because they
    // play and are not ready.
    EXPECT_EQ((Lines{"Ring anna", "Ring dan", "Ring eve"}), room.serv.sent);

    room.Clear();
    room.battle.ForceUnsyncedToSpectate();
    // Sync 0 is what counts, and readiness does not: ben goes although he is ready, while dan with
    // 2 and eve with 1 stay players.
    EXPECT_EQ((Lines{"ForceSpectator 1 anna 1", "ForceSpectator 1 ben 1", "ForceSpectator 1 zbot 1"}), room.serv.sent);
}

TEST(Battle, HandicapWarningForEveryStatusThatCarriesOne)
{
    for (bool host : {true, false}) {
        Room room(host);
        User& bob = room.Join("bob");
        room.Clear();
        // A copy, so the handicap set below reaches bob only through the update.
        UserBattleStatus bs = bob.GetBattleStatus();
        room.battle.OnUserBattleStatusUpdated(bob, bs);
        EXPECT_TRUE(Room::Notices().empty());
        bs.handicap = 15;
        room.battle.OnUserBattleStatusUpdated(bob, bs);
        EXPECT_EQ(Lines{" |Warning: user bob got bonus 15"}, Room::Notices()) << host;
        EXPECT_EQ(15, bob.GetBattleStatus().handicap);
        // The room shows his new status each time, after the warning.
        const std::vector<FakeUiCall>& calls = FakeUi::Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ("Ui::OnUserBattleStatus", calls.back().what);
        EXPECT_EQ("bob", calls.back().message);
        // Two updates give two calls, although the first raised no warning.
        EXPECT_EQ(2u, FakeUi::CallsTo("Ui::OnUserBattleStatus").size());
    }
}

TEST(Battle, RankLimitOnJoiningAndOnEveryStatus)
{
    // The limit applies when the rank is below the needed one. Action 1 then makes a player a
    // spectator and passes over someone already watching, while action 2 kicks either; the other
    // values tried, 0 and 7, do nothing. With 3 needed and rank 2, action 1 announces and sends
    // ForceSpectator, and action 2 announces and sends BattleKickPlayer.
    struct Case {
        int needed, rank;
        unsigned char action;
        bool spectator;
        Lines sent; // after the join, or after the status update
    } const cases[] = {
        {0, 0, 2, false, {}},  // no limit whatever the action
        {3, 3, 2, false, {}},  // equal is enough
        {3, 5, 1, false, {}},
        {3, 2, 1, false, {"DoActionBattle 1 Rank limit autospec: bob", "ForceSpectator 1 bob 1"}},
        {3, 2, 1, true, {}},   // already watching
        {3, 2, 2, false, {"DoActionBattle 1 Rank limit autokick: bob", "BattleKickPlayer 1 bob"}},
        {3, 2, 2, true, {"DoActionBattle 1 Rank limit autokick: bob", "BattleKickPlayer 1 bob"}},
        {3, 2, 0, false, {}},  // no action
        {3, 2, 7, false, {}},
        {-1, 0, 2, false, {}},
    };
    for (const Case& c : cases) {
        // Collected as int so that the unsigned char action is printed as a number.
        const std::string what = testing::PrintToString(std::vector<int>{c.needed, c.rank, c.action, c.spectator});
        if (!c.spectator) { // a joining user plays
            Room room;
            // Set before the join, so that entering the battle is what triggers the check.
            room.battle.GetBattleOptions().rank_needed = c.needed;
            room.battle.GetBattleOptions().rank_limit_action = c.action;
            room.Join("bob", c.rank);
            EXPECT_EQ(c.sent, Without(room.serv.sent, "SendUserPosition")) << "join " << what;
        }
        {
            Room room;
            User& bob = room.Join("bob", c.rank);
            // Set after the join, so that bob gets in without a check and the status update alone
            // has to trigger it.
            room.battle.GetBattleOptions().rank_needed = c.needed;
            room.battle.GetBattleOptions().rank_limit_action = c.action;
            room.Clear();
            UserBattleStatus bs = bob.GetBattleStatus();
            bs.spectator = c.spectator;
            room.battle.OnUserBattleStatusUpdated(bob, bs);
            EXPECT_EQ(c.sent, Without(room.serv.sent, "SendHostInfo")) << "status " << what;
        }
    }
}

TEST(Battle, RankLimitMakesASpectatorWhoPlaysAgainOneAgain)
{
    Room room;
    // No action is chosen here, so the expected lines also depend on the default being the one
    // that makes spectators.
    room.battle.GetBattleOptions().rank_needed = 2;
    User& bob = room.Join("bob", 1);
    room.Spectate(bob); // the server reports the change the limit asked for
    room.Clear();
    // Rank 1 is still below 2, so the change back to playing is answered like the first breach.
    room.Spectate(bob, false);
    EXPECT_EQ((Lines{"DoActionBattle 1 Rank limit autospec: bob", "ForceSpectator 1 bob 1"}),
              Without(room.serv.sent, "SendHostInfo"));
}

TEST(Battle, RankLimitLeavesAIPlayersAndGuestsAlone)
{
    for (unsigned char action : {1, 2}) {
        Room room;
        room.battle.GetBattleOptions().rank_needed = 3;
        room.battle.GetBattleOptions().rank_limit_action = action;
        UserBattleStatus bs;
        bs.ai_library = "KAI";
        bs.owner = "me";
        User& bot = room.battle.OnBotAdded("Bot1", bs);
        // Taking the AI player in sends lines of its own; what follows must come from the status
        // update.
        room.Clear();
        room.battle.OnUserBattleStatusUpdated(bot, bot.GetBattleStatus());
        EXPECT_TRUE(room.Actions().empty()) << int(action);
        EXPECT_TRUE(room.serv.SentStarting("BattleKickPlayer").empty());
    }

    Room guest(false);
    guest.battle.GetBattleOptions().rank_needed = 3;
    guest.battle.GetBattleOptions().rank_limit_action = 2;
    User& bob = guest.Join("bob", 0);
    guest.battle.OnUserBattleStatusUpdated(bob, bob.GetBattleStatus());
    // Nothing was cleared before this, so it covers the join as well as the status update. Rank 0
    // against 3 with action 2 would be a kick on the host's side.
    EXPECT_TRUE(guest.serv.sent.empty());
}

TEST(Battle, AJoiningUserIsCheckedAndGreetedOnlyByTheHost)
{
    for (bool host : {true, false}) {
        Room room(host);
        // Enabled on both sides, so a guest's silence comes from its role and not from the switch.
        room.battle.GetAutoHost().SetEnabled(true);
        room.battle.GetBattleOptions().rank_needed = 5;
        room.battle.GetBattleOptions().rank_limit_action = 1;
        User& bob = room.Join("bob", 0);
        EXPECT_EQ(&room.battle, bob.GetBattle());
        EXPECT_TRUE(room.battle.UserExists("bob"));
        // Rank 0 is below 5, but action 1 keeps bob in the battle, so the greeting still follows
        // the announcement of the limit.
        const Lines expected = host ? Lines{"Rank limit autospec: bob",
                                            "Hi bob, this battle is in Vossmere autohost mode. For help say !help"}
                                    : Lines{};
        EXPECT_EQ(expected, room.Actions()) << host;

        // Kicked for a ban or by the rank limit: not greeted.
        room.Clear();
        room.battle.ExecuteSayCommand("/ban carl");
        // Rank 9 passes the limit of 5, so the ban alone can be the reason for carl's kick. It
        // brings no action line, which is why the list below names just dora.
        room.Join("carl", 9);
        room.battle.GetBattleOptions().rank_limit_action = 2;
        room.Join("dora", 0);
        const Lines kicked = host ? Lines{"Rank limit autokick: dora"} : Lines{};
        EXPECT_EQ(kicked, room.Actions()) << host;
        EXPECT_EQ(host ? Lines({"BattleKickPlayer 1 carl", "BattleKickPlayer 1 dora"}) : Lines(),
                  room.serv.SentStarting("BattleKickPlayer"));
    }
}

TEST(Battle, ALeavingUserIsSeenByTheAutomaticHostBeforeHeGoes)
{
    Room room;
    room.battle.GetAutoHost().SetEnabled(true);
    User& bob = room.Join("bob");
    room.battle.SetIsLocked(true);
    room.Clear();
    room.battle.OnUserRemoved(bob);
    EXPECT_FALSE(room.battle.UserExists("bob"));
    // The user object outlives his leaving; the link to the battle is what goes.
    EXPECT_EQ(nullptr, bob.GetBattle());
    EXPECT_FALSE(room.battle.IsLocked());
    // The unlocking is announced first and then sent as HI_Locked, recorded as 2.
    EXPECT_EQ((Lines{"DoActionBattle 1 has auto-unlocked the battle.", "SendHostInfo 2"}), room.serv.sent);
}
