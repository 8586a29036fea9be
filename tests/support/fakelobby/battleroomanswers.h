#ifndef VX_TESTS_SUPPORT_FAKELOBBY_BATTLEROOMANSWERS_H
#define VX_TESTS_SUPPORT_FAKELOBBY_BATTLEROOMANSWERS_H

// What a lobby server answers inside a battle room: the client's own battle status echoed
// as CLIENTBATTLESTATUS, the host's force commands applied to their target and echoed
// (ignored from anyone else), the bot commands in the server's forms with battle id and
// owner, battle chat echoed, rings passed on and the host's battle information passed on.
//
// It learns who is where from the lines the server sends (BATTLEOPENED, JOINBATTLE,
// JOINEDBATTLE, CLIENTBATTLESTATUS, ADDBOT...), whoever sends them: a test's own script,
// another responder or a demo world. Attach it to a server once; it keeps to itself the
// lines it does not know.
//
// Two plays for a demo world, paced by Tick (the demo ticks once a second): members of the
// client's battle who make themselves ready some ticks after they meet the client there,
// and an autohost founder that answers "!help" and starts the battle (its in-game status)
// once the client has told its status and every player is ready, ending it when the
// client's game ends.
//
// Every member is safe to call from any thread.

#include "support/fakelobby/fakelobbyserver.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BattleRoomAnswers
{
public:
    // Bits of the packed battle status the answers change.
    static constexpr uint32_t kReady = 1u << 1;
    static constexpr uint32_t kPlayer = 1u << 10;  // clear for a spectator
    static uint32_t WithTeam(uint32_t status, int team);
    static uint32_t WithAlly(uint32_t status, int ally);
    static uint32_t WithHandicap(uint32_t status, int handicap);
    static int TeamOf(uint32_t status) { return static_cast<int>((status >> 2) & 15u); }
    static int AllyOf(uint32_t status) { return static_cast<int>((status >> 6) & 15u); }

    struct Member
    {
        std::string nick;
        uint32_t status = 0;
        uint32_t colour = 0;
        bool bot = false;
        std::string owner;  // bots
        std::string ai;     // bots
    };

    struct Room
    {
        int id = 0;
        std::string founder;
        std::vector<Member> members;  // the founder among them, in joining order
        int spectators = 0;
        bool locked = false;
        std::string map_hash;
        std::string map;
        bool in_game = false;  // an autohost founder has started it
    };

    // Observes the server's output and answers its client's lines, after any responder
    // set with SetResponder.
    void Attach(FakeLobbyServer& server);

    // Told of one line the server sends (Attach does this for every line).
    void Observe(const std::string& line);
    // The answers to one line of the client; none for a line it does not know.
    std::vector<std::string> Answer(const FakeLobbyLine& line);

    // The founder of that battle plays an autohost.
    void SetAutohost(int battle_id);
    // Members of the client's battle make themselves ready that many ticks after they meet
    // the client there (unset: never).
    void SetReadyDelay(int ticks);
    // One tick: the ready echoes now due (none for a member who left or is ready already),
    // and the autohost's start when it is due.
    std::vector<std::string> Tick();

    // The battle the client is in, -1 when none.
    int ClientBattle() const;
    std::optional<Room> GetRoom(int id) const;
    std::string ClientNick() const;

    // What the autohost says to "!help".
    static const char* const kAutohostHelp;
    static const char* const kAutohostStarting;

private:
    Room* FindRoom(int id);
    // The room whose id is the next word.
    Room* TakeRoom(std::string& rest);
    Room* ClientRoom();
    static Member* FindMember(Room& room, const std::string& nick);
    void ObserveLocked(const std::string& line);
    std::vector<std::string> AnswerLocked(const std::string& command, std::string rest);
    std::vector<std::string> ForceLocked(const std::string& command, std::string rest);
    std::vector<std::string> BotLocked(const std::string& command, std::string rest);
    // The autohost's start once every player of its battle is ready.
    std::vector<std::string> AutohostLocked();
    void ScheduleReadyLocked(Room& room, const std::string& nick);
    void Reset();

    mutable std::mutex m_mutex;
    std::string m_client;
    int m_client_battle = -1;
    int m_connection = 0;
    std::map<int, Room> m_rooms;
    std::map<std::string, int> m_user_status;  // the packed CLIENTSTATUS of each user
    std::set<int> m_autohosts;
    // Whether the client told its status in the battle it is in.
    bool m_client_status_known = false;
    std::optional<int> m_ready_delay;
    long m_tick = 0;
    std::multimap<long, std::pair<int, std::string>> m_ready_due;  // tick: battle, nick
};

#endif
