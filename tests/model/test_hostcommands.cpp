// The battle room's own slash commands, the bans they keep and the ban check on joining
// users, and the host's colour fixing.
#include "core/settings.h"
#include "onlinebattle.h"
#include "options/useractions.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef std::vector<wxString> Lines;

// A room with bob in it, whose address the server reported.
struct BobsRoom : Room
{
    explicit BobsRoom(bool host) : Room(host), bob(Join("bob"))
    {
        bob.GetBattleStatus().ip = "10.0.0.5";
        GetBattleOptions().host_ip = "192.168.0.1";
        Clear();
    }
    BattleOptions& GetBattleOptions() { return battle.GetBattleOptions(); }

    User& bob;
};

} // namespace

TEST(HostCommands, ForTheHostAndForAGuest)
{
    struct Case {
        const char* line;
        bool host_handled, guest_handled;
        Lines sent;     // for the host; a guest's handled lines send the same
        Lines notices;  // for the host only
        const char* host_ip;
    } const cases[] = {
        {"/me waves", true, true, {"DoActionBattle 1 waves"}, {}, "192.168.0.1"},
        {"/ME waves a lot", true, true, {"DoActionBattle 1 waves a lot"}, {}, "192.168.0.1"},
        {"/me", true, true, {"DoActionBattle 1 "}, {}, "192.168.0.1"},
        {"/replacehostip 1.2.3.4", true, true, {}, {}, "1.2.3.4"},
        {"/replacehostip", false, false, {}, {}, "192.168.0.1"},
        {"/BAN bob", true, false, {"BattleKickPlayer 1 bob"}, {" |bob banned"}, "192.168.0.1"},
        {"/ban Bob", true, false, {}, {" |Bob banned"}, "192.168.0.1"}, // nicks keep their case
        {"/ban", true, false, {}, {" | banned"}, "192.168.0.1"},
        {"/unban bob", true, false, {}, {" |bob unbanned"}, "192.168.0.1"},
        {"/banlist", true, false, {}, {" |banlist:"}, "192.168.0.1"},
        {"/IpBan bob", true, false, {"BattleKickPlayer 1 bob"}, {" |bob banned", " |10.0.0.5 banned"}, "192.168.0.1"},
        {"/ipban carl", true, false, {}, {" |carl banned"}, "192.168.0.1"},
        {"/banish bob", false, false, {}, {}, "192.168.0.1"},
        {"/join #main", false, false, {}, {}, "192.168.0.1"},
        {"hello /ban bob", false, false, {}, {}, "192.168.0.1"},
    };
    for (const Case& c : cases) {
        for (bool host : {true, false}) {
            BobsRoom room(host);
            const bool handled = room.battle.ExecuteSayCommand(c.line);
            EXPECT_EQ(host ? c.host_handled : c.guest_handled, handled) << c.line << " host " << host;
            if (host || handled) {
                EXPECT_EQ(c.sent, room.serv.sent) << c.line << " host " << host;
                EXPECT_EQ(c.host_ip, room.GetBattleOptions().host_ip) << c.line;
            } else {
                EXPECT_TRUE(room.serv.sent.empty()) << c.line;
                EXPECT_EQ("192.168.0.1", room.GetBattleOptions().host_ip) << c.line;
            }
            EXPECT_EQ(host ? c.notices : Lines(), Room::Notices()) << c.line << " host " << host;
        }
    }
}

TEST(HostCommands, BanlistShowsNicksThenAddressesInOrder)
{
    BobsRoom room(true);
    for (const char* line : {"/ban zed", "/ban Amy", "/ipban bob", "/ban", "/ban zed"})
        room.battle.ExecuteSayCommand(line);
    room.Clear();
    EXPECT_TRUE(room.battle.ExecuteSayCommand("/banlist"));
    EXPECT_EQ((Lines{" |banlist:", "  |", "  |Amy", "  |bob", "  |zed", "  |10.0.0.5"}), Room::Notices());
}

TEST(HostCommands, AnAddressBanCatchesTheSameAddressUnderAnotherNick)
{
    BobsRoom room(true);
    room.battle.ExecuteSayCommand("/ipban bob");
    room.battle.OnUserRemoved(room.bob);

    // The server reports a joining user's address after the join.
    User& carl = room.Join("carl");
    EXPECT_TRUE(room.battle.UserExists("carl"));
    room.Clear();
    carl.GetBattleStatus().ip = "10.0.0.5";
    EXPECT_TRUE(room.battle.CheckBan(carl));
    EXPECT_EQ(Lines{" |10.0.0.5 is banned, kicking"}, Room::Notices());
    EXPECT_EQ(Lines{"BattleKickPlayer 1 carl"}, room.serv.sent);

    // Unbanning the nick leaves the address banned; naming the address lifts it.
    room.battle.ExecuteSayCommand("/unban bob");
    EXPECT_TRUE(room.battle.CheckBan(carl));
    room.battle.ExecuteSayCommand("/unban 10.0.0.5");
    room.Clear();
    EXPECT_FALSE(room.battle.CheckBan(carl));
    EXPECT_TRUE(room.serv.sent.empty());
    EXPECT_TRUE(Room::Notices().empty());

    // A user without a known address is never taken for a banned one.
    room.battle.ExecuteSayCommand("/ipban carl");
    User& dora = room.Join("dora");
    dora.GetBattleStatus().ip.clear();
    EXPECT_FALSE(room.battle.CheckBan(dora));
}

TEST(HostCommands, BannedNickIsKickedOnJoiningWithItsLine)
{
    BobsRoom room(true);
    room.battle.ExecuteSayCommand("/ban carl");
    room.Clear();
    room.Join("carl");
    EXPECT_EQ(Lines{"BattleKickPlayer 1 carl"}, room.serv.SentStarting("BattleKickPlayer"));
    EXPECT_EQ(Lines{" |carl is banned, kicking"}, Room::Notices());

    // A guest's client checks nobody.
    BobsRoom guest(false);
    EXPECT_FALSE(guest.battle.ExecuteSayCommand("/ban bob"));
    EXPECT_FALSE(guest.battle.CheckBan(guest.bob));
}

TEST(HostCommands, AutokickGroupIsKickedWithoutABan)
{
    wxArrayString trolls;
    trolls.Add("troll");
    settings().AddGroup("Trolls");
    settings().SetGroupMembers(trolls, "Trolls");
    settings().SetGroupActions("Trolls", UserActions::ActionAutokick);
    useractions().Reload();

    BobsRoom room(true);
    room.Join("troll");
    EXPECT_EQ(Lines{"BattleKickPlayer 1 troll"}, room.serv.SentStarting("BattleKickPlayer"));
    EXPECT_EQ(Lines{" |troll is banned, kicking"}, Room::Notices());
    EXPECT_FALSE(room.battle.CheckBan(room.bob)); // a nick in no group

    BobsRoom guest(false);
    EXPECT_FALSE(guest.battle.CheckBan(guest.Join("troll")));

    settings().DeleteGroup("Trolls");
    useractions().Reload();
}

TEST(FixColours, ForcesOnlyDistantColoursAndReservesWhatItKeeps)
{
    Room room;
    room.me.GetBattleStatus().colour = wxColour(255, 0, 0); // palette red: mine, never changed
    const struct {
        const char* nick;
        wxColour colour;
    } members[] = {
        {"a", wxColour(0, 0, 250)}, // 5 from blue: kept, and blue is taken
        {"b", wxColour(0, 0, 255)}, // blue is a's: dark blue, 93 away
        {"c", wxColour(255, 0, 0)}, // red is mine: dark red, 93 away
        {"d", wxColour(255, 255, 60)}, // yellow, 60 away: kept
        {"e", wxColour(0, 255, 194)},  // cyan, 61 away
    };
    for (const auto& m : members)
        room.Join(m.nick).GetBattleStatus().colour = m.colour;
    room.Clear();

    LogCapture log;
    room.battle.FixColours();
    EXPECT_EQ((Lines{"ForceColour 1 b 0,0,162", "ForceColour 1 c 162,0,0", "ForceColour 1 e 0,255,255"}),
              room.serv.sent);
    EXPECT_TRUE(log.Has("Forcing colour on fix. diff=93"));
    EXPECT_TRUE(log.Has("Forcing colour on fix. diff=61"));
    EXPECT_EQ(wxColour(0, 0, 255), room.battle.GetUser("b").GetBattleStatus().colour); // the server changes it
    EXPECT_EQ(wxColour(255, 0, 0), room.me.GetBattleStatus().colour);

    Room guest(false);
    guest.Join("a").GetBattleStatus().colour = wxColour(255, 255, 255);
    guest.Clear();
    guest.battle.FixColours();
    EXPECT_TRUE(guest.serv.sent.empty());
}

TEST(FixColours, LooksAtNoMoreUsersThanThePaletteHasColours)
{
    Room room;
    room.me.GetBattleStatus().colour = wxColour(255, 0, 0);
    for (int i = 0; i < 25; ++i)
        room.Join(wxString::Format("u%02d", i)).GetBattleStatus().colour = wxColour(0, 0, 0);
    room.Clear();
    room.battle.FixColours();
    // "me" sorts first: the twenty users after me fill the palette.
    const size_t palette = room.battle.GetFixColoursPalette().size();
    ASSERT_EQ(21u, palette);
    EXPECT_EQ(palette - 1, room.serv.SentStarting("ForceColour").size());
    EXPECT_EQ(1u, room.serv.SentStarting("ForceColour 1 u19 ").size());
    EXPECT_TRUE(room.serv.SentStarting("ForceColour 1 u20 ").empty());
}
