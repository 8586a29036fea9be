#ifndef VX_TESTS_SUPPORT_DEMOLOBBY_DEMOLOBBY_H
#define VX_TESTS_SUPPORT_DEMOLOBBY_DEMOLOBBY_H

// The local demo lobby: a small made-up lobby world answered over the fake lobby server,
// so that the program can be tried without the internet. It takes any nick and password
// (registration too, with no agreement), lists a handful of demo users, the channels
// "main", "newbies" and "vossmere" and two battles on the stand-in's maps and games,
// echoes every channel line back as said by its sender and lets one demo user answer
// private messages. It serves one client after another; what one client did is gone when
// the next one connects. A development convenience, not part of the program.

#include "support/fakelobby/fakelobbyserver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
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
};

struct DemoBattle
{
    int id = 0;
    std::string founder;
    std::string title;
    std::string map;
    uint32_t map_hash = 0;
    std::string game;
    bool passworded = false;
    int max_players = 8;
    std::vector<std::string> players;  // besides the founder
};

// The stand-in's maps and games, by name with their checksums, in the content's order.
struct DemoContent
{
    std::vector<std::pair<std::string, uint32_t>> maps;
    std::vector<std::string> games;
    std::vector<uint32_t> game_checksums;  // beside games
};

// What the demo's download tracker sends a client as it connects: every map and game of
// the content (T+ with its hash), a file of each kind that the stand-in lacks, and a
// keep-alive "PING" and a query "QH" for the first map, which the client answers.
std::vector<std::string> DemoTrackerLines(const DemoContent& content);
// The demo tracker's map and game that no stand-in install holds.
extern const char* const kDemoMissingMap;
extern const char* const kDemoMissingGame;

// The content of the stand-in engine install in that folder (empty lists when it has none).
DemoContent LoadDemoContent(const std::string& folder);

class DemoLobby
{
public:
    // The engine version the greeting requires: the stand-in's.
    static constexpr const char* kEngineVersion = "0.82.6";
    // The demo user who answers private messages.
    static constexpr const char* kTalkativeUser = "Brannoch";

    explicit DemoLobby(const DemoContent& content);

    // The greeting of the demo server.
    static FakeLobbyGreeting Greeting();

    // The lines answering one line of a client (run on the server's thread).
    std::vector<std::string> Answer(const FakeLobbyLine& line);

    // Told of each received line, without its secrets (the command word and, for the
    // commands that name a nick, channel or battle, that name).
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }

    const std::vector<DemoUser>& Users() const { return m_users; }
    const std::vector<DemoChannel>& Channels() const { return m_channels; }
    const std::vector<DemoBattle>& Battles() const { return m_battles; }

private:
    std::vector<std::string> Login(const std::string& nick);
    std::vector<std::string> Join(const std::string& channel);
    DemoChannel* FindChannel(const std::string& name);
    bool IsDemoUser(const std::string& nick) const;

    std::vector<DemoUser> m_users;
    std::vector<DemoChannel> m_channels;
    std::vector<DemoBattle> m_battles;
    std::function<void(const std::string&)> m_log;

    // The client of the current connection.
    int m_connection = 0;
    std::string m_nick;
};

#endif
