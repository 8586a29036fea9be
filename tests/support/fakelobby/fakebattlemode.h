#ifndef VX_TESTS_SUPPORT_FAKELOBBY_FAKEBATTLEMODE_H
#define VX_TESTS_SUPPORT_FAKELOBBY_FAKEBATTLEMODE_H

// The battle side of a lobby server, for the fake and the demo server: it keeps the
// server's battles (founder, members with their statuses, bots, script tags, disabled
// units, lock, password) and answers the client's battle commands as a server does. It
// also plays the relay-host accounts, so that hosting through a relay works against it.
//
// Each command word has a handler of its own (see the table in the constructor); a
// command the mode does not know is left to the caller (Answer gives nothing). Every line
// given to Answer is recorded, and so is every line it answers. The server has one client
// at a time; "to everyone" means that client. Every member is safe to call from any
// thread; a handler set with SetHandler runs under the mode's lock and may call it back.
//
// Typical use with the fake server:
//   FakeLobbyServer lobby;
//   FakeBattleMode battles;
//   battles.Serve(lobby);                 // becomes the server's responder
//   battles.AddBattle(battle);            // then announce it: lobby.SendLine(...) of AnnounceLines

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FakeLobbyServer;
struct FakeLobbyLine;

// "#12 JOINBATTLE 7 pw" -> command "JOINBATTLE", params "7 pw" (a reply prefix dropped).
void SplitLobbyLine(const std::string& line, std::string& command, std::string& params);
// The first blank-separated word, taken off the text.
std::string TakeLobbyWord(std::string& text);

struct FakeBattleMember
{
    std::string nick;
    int status = 0;  // the packed battle status
    int colour = 0;
};

struct FakeBattleBot
{
    std::string nick;
    std::string owner;
    std::string ai;
    int status = 0;
    int colour = 0;
};

struct FakeBattle
{
    int id = 0;
    std::string founder;
    int nat = 0;
    std::string ip = "127.0.0.1";
    int port = 8452;
    int max_players = 8;
    int rank = 0;
    std::string password;  // empty: none
    uint32_t map_hash = 0;
    std::string map;
    std::string title;
    uint32_t game_hash = 0;
    std::string game;
    bool locked = false;
    int spectators = 0;
    // The founder first, then the others in the order they came.
    std::vector<FakeBattleMember> members;
    std::vector<FakeBattleBot> bots;
    std::vector<std::string> script_tags;  // "key=value", in the order set
    // The start boxes, "ally left top right bottom" (0 to 200), sent to a joiner.
    std::vector<std::string> start_rects;
    std::vector<std::string> disabled_units;

    bool HasMember(const std::string& nick) const;
};

class FakeBattleMode
{
public:
    using Lines = std::vector<std::string>;
    // Answers one command's parameters (the text after the command word).
    using Handler = std::function<Lines(const std::string& params)>;

    // The relay-host accounts the mode plays.
    static constexpr const char* kRelayManagerList = "RelayHostManagerList";
    static constexpr const char* kRelayManager = "RelayManager";
    static constexpr const char* kRelayBotPrefix = "RelayBot";
    // Ids of battles opened by OPENBATTLE start here.
    static constexpr int kFirstOpenedId = 100;

    FakeBattleMode();

    // Becomes the server's responder (replacing any). Lines the mode does not know go to
    // `others`, when given.
    void Serve(FakeLobbyServer& server, std::function<Lines(const FakeLobbyLine&)> others = {});

    // The answers to one received line, or nothing when the line is no battle command.
    // A LOGIN only tells the mode the client's nick (it answers nothing). A new connection
    // forgets what the client before did: it leaves its battle, and a battle it founded
    // closes.
    std::optional<Lines> Answer(const FakeLobbyLine& line);

    // Replaces or adds the handler of a command word.
    void SetHandler(const std::string& command, Handler handler);

    // The client's nick; set by a LOGIN line or here.
    void SetClient(const std::string& nick);
    std::string Client() const;

    // --- The battles.
    void AddBattle(const FakeBattle& battle);
    // Closes a battle: the BATTLECLOSED everyone sees (nothing for an unknown id).
    Lines CloseBattle(int id);
    std::optional<FakeBattle> Battle(int id) const;
    std::vector<FakeBattle> Battles() const;
    // The battle the client is in (joined or founded), or -1.
    int ClientBattle() const;
    // The battle the client founded, or -1 (a relay-hosted one counts: its bot is his).
    int HostedBattle() const;

    // The lines that announce a battle as it stands: BATTLEOPENED, the members'
    // JOINEDBATTLE, the bots' ADDBOT and UPDATEBATTLEINFO.
    static Lines AnnounceLines(const FakeBattle& battle);
    // The lines of the logon for the accounts the mode plays (the relay hosts).
    static Lines LoginLines();

    // Someone else joins or leaves a battle; the lines the client sees. A join into the
    // client's battle also carries the newcomer's status.
    Lines JoinAs(int id, const std::string& nick, int status = 0, int colour = 0);
    Lines LeaveAs(int id, const std::string& nick);
    // The host puts the battle on another map; the UPDATEBATTLEINFO everyone sees (nothing
    // for an unknown id).
    Lines SwitchMap(int id, const std::string& map, uint32_t hash);

    // --- What was said.
    Lines Received() const;
    Lines Answered() const;

    // The packed battle status of a player on that team and ally, ready and synced.
    static int PlayerStatus(int team, int ally, int side = 0);

private:
    using Member = Lines (FakeBattleMode::*)(const std::string& params);

    Lines OnJoinBattle(const std::string& params);
    Lines OnLeaveBattle(const std::string& params);
    Lines OnOpenBattle(const std::string& params);
    Lines OnSayPrivate(const std::string& params);
    // The founder's script tags: kept, and relayed to the battle, him included.
    Lines OnSetScriptTags(const std::string& params);
    Lines OnAddStartRect(const std::string& params);
    Lines OnRemoveStartRect(const std::string& params);

    FakeBattle* FindLocked(int id);
    // The battle the client is in, or none.
    FakeBattle* ClientBattleLocked();
    // Opens a battle from OPENBATTLE's parameters with that founder; the BATTLEOPENED line,
    // or a refusal text.
    Lines OpenLocked(const std::string& params, const std::string& founder, int& id, std::string& refusal);
    // The client leaves the battle it is in; the lines everyone sees.
    Lines ClientLeavesLocked();

    mutable std::recursive_mutex m_mutex;
    std::map<std::string, Member> m_members;
    std::map<std::string, Handler> m_handlers;
    std::vector<FakeBattle> m_battles;
    std::string m_client;
    int m_connection = 0;
    int m_next_id = kFirstOpenedId;
    int m_relay_bots = 0;
    // The relay bots spawned for the client (their battles are his).
    std::vector<std::string> m_client_bots;
    Lines m_received;
    Lines m_answered;
};

#endif
