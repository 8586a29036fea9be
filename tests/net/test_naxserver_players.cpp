// Changing the participants of the current battle: this client, bots and other players,
// as host, as host of a relay-hosted battle and as guest.
#include "test_naxserver_support.h"

#include "content/tarnelcorvanelib.h"
#include "support/logcapture.h"

#include <wx/filefn.h>

#include <functional>
#include <stdexcept>

namespace {

using Lines = std::vector<std::string>;

// The role settles where a command goes: a host sends it to the server, a relay host sends it to
// the bot as a private message, and a guest can often just suggest it in the battle's chat. The
// target settles whether a local status changes as well.
enum class Role { Host, RelayHost, Guest };
enum class Target { Bot, Me, Other };

const char* Name(Role role)
{
    return role == Role::Host ? "host" : role == Role::RelayHost ? "relay host" : "guest";
}

const char* Name(Target target)
{
    return target == Target::Bot ? "bot" : target == Target::Me ? "me" : "other";
}

// Gives the two decimal numbers that end a status line. They come from the packing functions, so
// these tests check which status is sent and not how its bits are laid out. For scale, the colour
// 255, 128, 0 packs to 255 + 128 * 256 = 33023, written out once in the table below.
std::string Wire(const UserBattleStatus& status)
{
    return std::to_string(PackBattleStatus(status)) + " " + std::to_string(PackColour(status.colour));
}

// Sets up battle 7 with alice as this client and dave as another player. Become then turns the
// same battle into each role, so one fixture can serve a whole table of cases, provided that it is
// called before each.
class Players : public WireTest
{
protected:
    void SetUp() override
    {
        WireTest::SetUp();
        CurrentBattle(7, "alice");
        Player(battle(), "dave");
    }

    Battle& battle() { return server.GetBattle(7); }

    // Puts the battle, its bot and this client's status as a fresh case needs them.
    void Become(Role role)
    {
        // The founder's name carries the role: alice herself, the relay bot, or bob, who leaves
        // this client a guest. The relay flag and the bot's name must agree with it, so the three
        // are set together.
        battle().SetFounder(role == Role::Host ? "alice" : role == Role::RelayHost ? "RelayBot7" : "bob");
        battle().SetRelayHosted(role == Role::RelayHost);
        server.SetRelayBot(role == Role::RelayHost ? "RelayBot7" : "");
        // The bot belongs to carol so that ownership plays no part: an owner may remove a bot even
        // as a guest, which would hide the difference between the roles.
        UserBattleStatus bot;
        bot.ai_library = "KAIK";
        bot.owner = "carol";
        battle().OnBotAdded("Bot1", bot);
        // Earlier cases change these statuses in place. Without the reset, a check such as team ==
        // 2 could pass on a leftover.
        server.GetMe().GetBattleStatus() = UserBattleStatus();
        server.GetUser("dave").GetBattleStatus() = UserBattleStatus();
        // The host's client sent the new bot's start position: not a line of the case.
        Sent();
    }

    // Returns the live object, not a copy, so a test can read from it what the call changed.
    User& Get(Target target)
    {
        return target == Target::Bot ? battle().GetUser("Bot1")
                                     : target == Target::Me ? server.GetMe() : server.GetUser("dave");
    }

    // A host command as the role sends it: to the relay bot, lower-case, in a relay-hosted battle.
    static std::string Host(Role role, const std::string& line)
    {
        if (role != Role::RelayHost)
            return line;
        // Just the command word is lowered; names and numbers keep their spelling. "KICKFROMBATTLE
        // dave" becomes "SAYPRIVATE RelayBot7 !kickfrombattle dave". The line must hold a blank,
        // as substr throws when find has found none.
        const std::size_t blank = line.find(' ');
        return "SAYPRIVATE RelayBot7 !" + wxString::FromUTF8(line.substr(0, blank)).Lower().utf8_string() +
               line.substr(blank);
    }
};

// Eight operations on three targets in three roles give 72 cases, each starting from Become and
// compared with the exact lines sent.
TEST_F(Players, EveryOperationOnEveryTargetInEveryRole)
{
    // UpdateBot and MyStatus change the status here and send it, whatever the role. RemoveBot and
    // Handicap depend on the role. Nothing refers to the local status: a line may still go out.
    enum Effect { UpdateBot, RemoveBot, MyStatus, Leave, Handicap, Nothing };
    // Commands count teams and allies from 0, suggestions from 1, so team 2 is "FORCETEAMNO dave
    // 2" for the host but "team #3" for a guest. An empty text means that the operation sends
    // nothing for another player, as with ForceSide.
    const struct
    {
        const char* name;
        std::function<void(User&)> call;
        std::function<bool(const UserBattleStatus&)> changed; // the local change, for bot and me
        Effect bot;
        Effect me;
        std::string host_line;  // for another player, as the host; a host command unless a suggestion
        std::string guest_line; // for another player, as a guest
    } ops[] = {
        {"ForceSide", [&](User& u) { server.ForceSide(7, u, 2); },
         [](const UserBattleStatus& s) { return s.side == 2; }, UpdateBot, MyStatus, "", ""},
        {"ForceTeam", [&](User& u) { server.ForceTeam(7, u, 2); },
         [](const UserBattleStatus& s) { return s.team == 2; }, UpdateBot, MyStatus, "FORCETEAMNO dave 2",
         "SAYBATTLEEX suggests that dave changes to team #3."},
        {"ForceAlly", [&](User& u) { server.ForceAlly(7, u, 1); },
         [](const UserBattleStatus& s) { return s.ally == 1; }, UpdateBot, MyStatus, "FORCEALLYNO dave 1",
         "SAYBATTLEEX suggests that dave changes to ally #2."},
        {"ForceColour", [&](User& u) { server.ForceColour(7, u, wxColour(255, 128, 0)); },
         [](const UserBattleStatus& s) { return s.colour == wxColour(255, 128, 0); }, UpdateBot, MyStatus,
         "FORCETEAMCOLOR dave 33023", "SAYBATTLEEX sugests that dave changes colour."},
        {"ForceSpectator true", [&](User& u) { server.ForceSpectator(7, u, true); },
         [](const UserBattleStatus& s) { return s.spectator; }, UpdateBot, MyStatus, "FORCESPECTATORMODE dave",
         "SAYBATTLEEX suggests that dave becomes a spectator."},
        // No command makes a spectator play: the host suggests it too.
        {"ForceSpectator false",
         [&](User& u) {
             // The flag is raised first so that the call has something to take back; a fresh
             // status is not a spectator and would pass unchanged.
             u.GetBattleStatus().spectator = true;
             server.ForceSpectator(7, u, false);
         },
         [](const UserBattleStatus& s) { return !s.spectator; }, UpdateBot, MyStatus,
         "SAYBATTLEEX suggests that dave plays.", "SAYBATTLEEX suggests that dave plays."},
        {"BattleKickPlayer", [&](User& u) { server.BattleKickPlayer(7, u); },
         [](const UserBattleStatus&) { return true; }, RemoveBot, Leave, "KICKFROMBATTLE dave",
         "SAYBATTLEEX thinks dave should leave."},
        {"SetHandicap", [&](User& u) { server.SetHandicap(7, u, 50); },
         [](const UserBattleStatus& s) { return s.handicap == 50; }, UpdateBot, Handicap, "HANDICAP dave 50",
         "SAYBATTLEEX thinks dave should get a 50% resource bonus"},
    };

    for (const auto& op : ops)
        for (Target target : {Target::Bot, Target::Me, Target::Other})
            for (Role role : {Role::Host, Role::RelayHost, Role::Guest}) {
                SCOPED_TRACE(std::string(op.name) + ", " + Name(target) + ", " + Name(role));
                Become(role);
                User& user = Get(target);
                const bool host = role != Role::Guest;
                op.call(user);
                Lines expected;
                const Effect effect = target == Target::Bot ? op.bot : target == Target::Me ? op.me : Nothing;
                switch (effect) {
                case UpdateBot:
                    EXPECT_TRUE(op.changed(user.GetBattleStatus()));
                    // The line is built after the call from the status as it now stands, so the
                    // change must already have been made locally when it was sent.
                    expected = {Host(role, "UPDATEBOT Bot1 " + Wire(user.GetBattleStatus()))};
                    break;
                case RemoveBot:
                    expected = {host ? Host(role, "REMOVEBOT Bot1")
                                     : "SAYBATTLEEX thinks the bot Bot1 should be removed."};
                    break;
                case MyStatus:
                    EXPECT_TRUE(op.changed(user.GetBattleStatus()));
                    // This client's own status goes straight to the server in each role, so it is
                    // not passed through Host.
                    expected = {"MYBATTLESTATUS " + Wire(user.GetBattleStatus())};
                    break;
                case Leave:
                    expected = {"LEAVEBATTLE"};
                    break;
                case Handicap:
                    expected = {host ? Host(role, "HANDICAP alice 50")
                                     : "SAYBATTLEEX thinks alice should get a 50% resource bonus"};
                    break;
                case Nothing: {
                    const std::string& line = host ? op.host_line : op.guest_line;
                    // "SAYBATTLEEX " is 12 characters long with its blank. Suggestions are chat
                    // and go out unchanged even from a relay host; other lines are commands and
                    // take the role's form.
                    if (!line.empty())
                        expected = {line.compare(0, 12, "SAYBATTLEEX ") == 0 ? line : Host(role, line)};
                    // Another player's status is never changed here.
                    EXPECT_EQ(0, user.GetBattleStatus().team);
                    EXPECT_EQ(0, user.GetBattleStatus().handicap);
                    break;
                }
                }
                EXPECT_EQ(expected, Sent());
            }
}

// A wrong battle is logged as a logic error and the call returns normally. The three cases are no
// current battle, a current id for which no battle exists, and a battle other than the current
// one, each with its own message.
TEST_F(Players, NotTheCurrentBattleChangesNothing)
{
    const std::function<void(int, User&)> calls[] = {
        [&](int id, User& u) { server.ForceSide(id, u, 1); },
        [&](int id, User& u) { server.ForceTeam(id, u, 1); },
        [&](int id, User& u) { server.ForceAlly(id, u, 1); },
        [&](int id, User& u) { server.ForceColour(id, u, *wxRED); },
        [&](int id, User& u) { server.ForceSpectator(id, u, true); },
        [&](int id, User& u) { server.BattleKickPlayer(id, u); },
        [&](int id, User& u) { server.SetHandicap(id, u, 5); },
        [&](int id, User& u) { server.AddBot(id, "Bot2", u.GetBattleStatus()); },
        [&](int id, User& u) { server.RemoveBot(id, &u); },
        [&](int id, User& u) { server.UpdateBot(id, u, u.GetBattleStatus()); },
    };
    const struct
    {
        int current;
        int argument;
        const char* message;
    } cases[] = {
        {-1, 7, "Invalid m_battle_id"},
        {55, 55, "battle doesn't exists"},
        {7, 8, "Not current battle"},
    };
    // One user serves for each call, even as the bot, since the battle is checked before the user
    // matters.
    User& me = server.GetMe();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        server.SetBattleId(c.current);
        for (const auto& call : calls) {
            LogCapture log;
            call(c.argument, me);
            bool logged = false;
            for (const LogLine& line : log.Lines())
                logged |= line.level == wxLOG_Error && line.text.StartsWith("logic error ( ") &&
                          line.text.EndsWith(wxString("): ") + c.message);
            EXPECT_TRUE(logged);
        }
        EXPECT_EQ(0, me.GetBattleStatus().team);
        EXPECT_EQ(Lines{}, Sent());
    }
}

// Owning the bot is enough for a guest to send the command instead of a suggestion. A null bot, in
// contrast to a wrong battle, is logged and also thrown to the caller.
TEST_F(Players, RemoveBotByItsOwnerOrWithoutABot)
{
    Become(Role::Guest);
    UserBattleStatus mine;
    mine.ai_library = "KAIK";
    mine.owner = "alice";
    server.RemoveBot(7, &battle().OnBotAdded("Bot2", mine));
    EXPECT_EQ(Lines{"REMOVEBOT Bot2"}, Sent());

    LogCapture log;
    EXPECT_THROW(server.RemoveBot(7, nullptr), std::logic_error);
    EXPECT_TRUE(log.HasContaining("Bot does not exist."));
    EXPECT_EQ(Lines{}, Sent());
}

// The status passed in is what goes out, though this client neither hosts nor owns the bot. The
// bot's own status here stays at team 0.
TEST_F(Players, UpdateBotSendsTheGivenStatusFromAnyone)
{
    Become(Role::Guest);
    UserBattleStatus given;
    given.team = 4;
    given.colour = wxColour(0, 0, 255);
    server.UpdateBot(7, battle().GetUser("Bot1"), given);
    EXPECT_EQ(Lines{"UPDATEBOT Bot1 " + Wire(given)}, Sent());
    EXPECT_EQ(0, battle().GetUser("Bot1").GetBattleStatus().team);
}

TEST_F(Players, AddBotFollowsTheSkirmishAiFeature)
{
    Become(Role::RelayHost); // new bots still go to the server itself
    UserBattleStatus bot;
    bot.ai_library = "KAIK";
    bot.ai_version = "0.13";
    bot.colour = wxColour(255, 0, 0);
    UserBattleStatus bare;
    const struct
    {
        const char* library;
        UserBattleStatus status;
        // The last field of ADDBOT joins library and version with a bar when the loaded library
        // has the feature, and names the library alone otherwise. A bot with neither leaves it
        // empty, so that line ends in a blank.
        std::string ai;
    } cases[] = {
        {CORVANE_STANDIN_FULL, bot, "KAIK|0.13"},
        {CORVANE_STANDIN_NOFEATURES, bot, "KAIK"},
        // Unloaded, the library's features are gone with it.
        {nullptr, bot, "KAIK"},
        {nullptr, bare, ""},
    };
    const wxString cwd = wxGetCwd(); // loading moves into the library's folder
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library ? c.library : "no library");
        if (c.library != nullptr)
            corvanelib().Load(wxString::FromUTF8(c.library));
        // AddBot gets a copy, and the expected line is built from the untouched original in the
        // table.
        UserBattleStatus status = c.status;
        server.AddBot(7, "Bot2", status);
        EXPECT_EQ(Lines{"ADDBOT Bot2 " + Wire(c.status) + " " + c.ai}, Sent());
        // Unloading after each case is what gives the last two rows their missing library. The
        // working directory is put back as well, so the next load starts from the same place.
        corvanelib().Unload();
        wxSetWorkingDirectory(cwd);
    }
    // The one bot is Bot1 from Become.
    EXPECT_EQ(1u, battle().GetNumBots()); // nothing is added locally
}

} // namespace
