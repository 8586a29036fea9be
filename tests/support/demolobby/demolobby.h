#ifndef VX_TESTS_SUPPORT_DEMOLOBBY_DEMOLOBBY_H
#define VX_TESTS_SUPPORT_DEMOLOBBY_DEMOLOBBY_H

// The local demo lobby: a small made-up lobby world answered over the fake lobby server,
// so that the program can be tried without the internet. It takes any nick and password
// (registration too, with no agreement), lists about thirty demo users, about forty
// channels ("main" with 25 members among them, one that takes the key "demo") and a dozen
// battles of every kind, which change as time passes, echoes every channel line back as
// said by its sender and lets one demo user answer private messages. Its heartbeat keeps
// the world moving: a user leaves and comes back every six beats, another one goes in and
// out of game, and the members of "main" say a line now and then. It serves one client
// after another; what one client did is gone when the next one connects. A development
// convenience, not part of the program. Every member is safe to call from any thread,
// except BattleTraffic (LockedBattleTraffic is). Battles are joined and hosted through the
// battle mode of the fake server; the passworded ones take "demo".

#include "support/fakelobby/battleroomanswers.h"
#include "support/fakelobby/fakebattlemode.h"
#include "support/fakelobby/fakelobbyserver.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct DemoUser
{
    std::string nick;
    std::string country;
    int status = 0;  // the protocol's packed status: in game 1, away 2, rank << 2, moderator 32, bot 64
};

struct DemoChannel
{
    std::string name;
    std::string topic;
    std::string topic_author;
    std::vector<std::string> members;
    // Empty for a channel anyone may join.
    std::string key;
};

struct DemoBot
{
    std::string nick;
    std::string owner;
    std::string ai;
};

struct DemoBattle
{
    int id = 0;
    std::string founder;
    std::string title;
    std::string map;
    uint32_t map_hash = 0;
    std::string game;
    uint32_t game_hash = 0;
    bool passworded = false;  // with the demo's battle password
    bool locked = false;
    int rank = 0;  // the rank index a player needs, 0 to 6
    int max_players = 8;
    int spectators = 0;
    std::vector<std::string> players;  // besides the founder
    std::vector<DemoBot> bots;
};

// The battles' own demo users (their founders and players) and the battles themselves.
// Every stand-in map and game has a battle; one battle's map and another's game are not
// installed anywhere.
std::vector<DemoUser> DemoBattleUsers();
std::vector<DemoBattle> DemoBattles(const std::vector<std::pair<std::string, uint32_t>>& maps,
                                    const std::vector<std::string>& games);
// The lines that announce a battle as it stands.
std::vector<std::string> DemoBattleLines(const DemoBattle& battle);
// The battle as the battle mode keeps it: its players on teams of their own, ready, with its
// start boxes and start-position type; battle 1 with a unit restricted and an option of its
// game apart from its default, which a user gets as he joins.
FakeBattle DemoFakeBattle(const DemoBattle& battle);
// What the host of battle 1 says a while after a user joined it: another of its game's
// options changed from its default. Nothing for the other battles, and for a game the
// demo host does not know.
std::vector<std::string> DemoHostWelcome(const DemoBattle& battle);

// A map or game in a one-file archive, which the demo's HTTP source offers for download.
struct DemoFile
{
    std::string name;
    uint32_t checksum = 0;
    std::string kind;       // "MAP" or "MOD", as the tracker announces it
    std::string path;       // of the archive file
    bool installed = false; // false: one that the install lacks
};

// The stand-in's maps and games, by name with their checksums, in the content's order.
struct DemoContent
{
    std::vector<std::pair<std::string, uint32_t>> maps;
    std::vector<std::string> games;
    std::vector<uint32_t> game_checksums;  // beside games
    // The install's one-file archives, then the downloadable map and game it lacks.
    std::vector<DemoFile> files;

    // The file of that map or game, or null.
    const DemoFile* File(const std::string& name) const
    {
        for (const DemoFile& file : files)
            if (file.name == name)
                return &file;
        return nullptr;
    }
};

// What the demo's download tracker sends a client as it connects: every map and game of
// the content (T+ with its hash), a file of each kind that the stand-in lacks, and a
// keep-alive "PING" and a query "QH" for the first map, which the client answers.
std::vector<std::string> DemoTrackerLines(const DemoContent& content);
// The demo tracker's map and game that no stand-in install holds.
extern const char* const kDemoMissingMap;
extern const char* const kDemoMissingGame;

// The content of the stand-in engine install in that folder (empty lists when it has none),
// with the downloadable map and game of the folder `downloadable` (maps/ and mods/ of
// one-file archives; the build's own when not given).
DemoContent LoadDemoContent(const std::string& folder);
DemoContent LoadDemoContent(const std::string& folder, const std::string& downloadable);

class DemoLobby
{
public:
    // The engine version the greeting requires: the stand-in's.
    static constexpr const char* kEngineVersion = "0.82.6";
    // The demo user who answers private messages.
    static constexpr const char* kTalkativeUser = "Brannoch";
    // The demo user who goes offline and comes back, and the one in and out of game.
    static constexpr const char* kComingAndGoingUser = "Wystan";
    static constexpr const char* kGamingUser = "Joramund";
    // The channel that takes a key, and its key.
    static constexpr const char* kKeyedChannel = "clubhouse";
    static constexpr const char* kChannelKey = "demo";
    // The password of the passworded battles.
    static constexpr const char* kBattlePassword = "demo";
    // The two demo users who join a battle the client hosts, some traffic seconds after
    // it opened.
    static constexpr const char* kGuests[2] = {"Galen", "Morwen"};
    static constexpr int kGuestDelaySeconds = 3;

    // The heartbeat beats at that period once RunHeartbeat starts it.
    explicit DemoLobby(const DemoContent& content,
                       std::chrono::milliseconds heartbeat = std::chrono::milliseconds(10000));
    ~DemoLobby();

    // The greeting of the demo server.
    static FakeLobbyGreeting Greeting();

    // The lines answering one line of a client (run on the server's thread).
    std::vector<std::string> Answer(const FakeLobbyLine& line);

    // Told of each received line, without its secrets (the command word and, for the
    // commands that name a nick, channel or battle, that name).
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }

    // Answers the server's client and runs the heartbeat.
    void Serve(FakeLobbyServer& server);
    // Sends each beat's lines to the client of the server until the lobby goes.
    void RunHeartbeat(FakeLobbyServer& server);
    // Before the server goes.
    void StopHeartbeat();
    // The lines of the next beat, for the client logged in now (none without one).
    std::vector<std::string> Beat();

    const std::vector<DemoUser>& Users() const { return m_users; }
    const std::vector<DemoChannel>& Channels() const { return m_channels; }
    const std::vector<DemoBattle>& Battles() const { return m_battles; }

    // The battle traffic of that second of the server's run, for the logged-in client:
    // a user joins and leaves battle 3 every four seconds, a battle's spectators change
    // every seven, and a battle opens for a minute every two. Nothing before a login.
    std::vector<std::string> BattleTraffic(int second);
    std::vector<std::string> LockedBattleTraffic(int second);
    // The battle that comes and goes, and the user who walks in and out of battle 3.
    static constexpr int kPassingBattle = 13;
    static constexpr const char* kPassingUser = "Xenia";
    // The user who walks in and out of battle 1 every six seconds (at second 3 of six).
    static constexpr const char* kVisitingUser = "Perrin";
    // The founder of battle 1 says his welcome (DemoHostWelcome: a game option changed)
    // that many traffic seconds after the client joined it.
    static constexpr int kOptionBattle = 1;
    static constexpr int kOptionDelaySeconds = 4;

    // The battle side of the server: joins, leaves, hosting, relay hosting.
    const FakeBattleMode& BattleMode() const { return m_battle_mode; }

    // Inside the client's battle room: status echoes, the host's commands, bots, battle
    // chat. The founder of battle 1 is an autohost that starts the game once everyone is
    // ready; who walks or is invited into the client's battle gets ready that many traffic
    // seconds later.
    static constexpr int kAutohostBattle = 1;
    static constexpr int kReadySeconds = 3;
    const BattleRoomAnswers& RoomAnswers() const { return m_room; }
    // A demo battle's start boxes and start-position type, which a joiner receives.
    static constexpr const char* kStartPosTypeTag = "game/startpostype=2";
    static std::vector<std::string> DemoStartRects();

private:
    std::vector<std::string> Login(const std::string& nick);
    std::vector<std::string> Join(const std::string& channel, const std::string& key);
    DemoUser* FindUser(const std::string& nick);
    // The lines of a demo user coming online: the user, his status, his channels.
    std::vector<std::string> ComeOnline(const DemoUser& user);
    DemoChannel* FindChannel(const std::string& name);
    bool IsDemoUser(const std::string& nick) const;
    bool IsOnline(const std::string& nick) const;
    std::vector<std::string> BeatLocked();
    std::vector<std::string> AnswerLocked(const FakeLobbyLine& line);
    // With the room's answers after the world's, which the room learns from.
    std::vector<std::string> AnswerWithRoomLocked(const FakeLobbyLine& line);
    // A battle action "suggests <map>" of the client in a demo user's battle, on a map the
    // stand-in has: the host switches to it at the next traffic second.
    void TakeSuggestion(const std::string& action);

    std::vector<DemoUser> m_users;
    std::vector<DemoChannel> m_channels;
    std::vector<DemoBattle> m_battles;
    DemoBattle m_passing_battle;
    bool m_passing_open = false;
    bool m_passing_user_in = false;
    bool m_visiting_user_in = false;
    FakeBattleMode m_battle_mode;
    BattleRoomAnswers m_room;
    // The client's hosted battle the guests are for, and the seconds until they come.
    int m_guest_battle = -1;
    int m_guest_countdown = 0;
    // Whether the client is in battle 1, and the seconds until its founder's option change.
    bool m_option_joined = false;
    int m_option_countdown = 0;
    // The stand-in's maps, and the switch a suggestion asked for (battle -1: none).
    std::vector<std::pair<std::string, uint32_t>> m_maps;
    int m_switch_battle = -1;
    std::pair<std::string, uint32_t> m_switch_map;
    std::function<void(const std::string&)> m_log;

    // The client of the current connection.
    int m_connection = 0;
    std::string m_nick;
    std::set<std::string> m_joined;
    bool m_away_user_online = true;
    unsigned m_beat = 0;

    std::mutex m_mutex;
    std::chrono::milliseconds m_period;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_heartbeat;
};

#endif
