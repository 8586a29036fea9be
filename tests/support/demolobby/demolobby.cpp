/*
 * Plays a lobby server for one client at a time. Client lines pass through the room answers, the
 * login, the battle mode and the chat commands, while a heartbeat thread sends unasked lines at a
 * fixed period. Both paths share users, channels and battles under m_mutex; methods whose names
 * end in Locked, and BattleTraffic, expect the caller to hold it. While m_nick is empty, beats
 * yield nothing and AnswerLocked serves only LOGIN and REGISTER. A new connection number clears
 * the session, but the demo world's own state carries on.
 */
#include "support/demolobby/demolobby.h"

#include "standin.h"
#include "support/fakelobby/battlesettings.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int kAway = 2;
constexpr int kInGame = 1;
constexpr int kModerator = 32;
constexpr int kBot = 64;
// The rank sits above the in-game and away bits and below the moderator bit, so it must stay
// within 0 to 7: Rank(6) | kModerator is 24 + 32 = 56.
constexpr int Rank(int rank) { return rank << 2; }

std::string MillisecondsNow()
{
    using namespace std::chrono;
    return std::to_string(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

} // namespace

DemoContent LoadDemoContent(const std::string& folder)
{
    DemoContent content;
    const std::unique_ptr<standin::Content> install = standin::LoadContent(folder);
    // Without an install the content stays empty, and the lobby then runs with its users and
    // channels but no battles.
    if (!install)
        return content;
    for (const standin::Map& map : install->maps)
        content.maps.emplace_back(map.name, map.checksum);
    for (const standin::Game& game : install->games) {
        // Both lists grow together, so a game and its checksum share an index; later lookups
        // depend on that.
        content.games.push_back(game.name);
        content.game_checksums.push_back(game.checksum);
    }
    return content;
}

DemoLobby::DemoLobby(const DemoContent& content, std::chrono::milliseconds heartbeat) : m_period(heartbeat)
{
    // Filled before the channels, which pick members from this list by index. Nicks must be
    // unique, because FindUser stops at the first match.
    m_users = {
        {"Ansgar", "SE", Rank(6) | kModerator},
        {"Brannoch", "DE", Rank(3)},
        {"Cirila", "PL", Rank(2) | kAway},
        {"Dunmore", "GB", Rank(4) | kInGame},
        {"Eskel", "FI", Rank(1)},
        {"Fennick", "US", Rank(0)},
        {"Marshal", "NL", Rank(2) | kBot},
        {"[XY]Pilot", "FR", Rank(5)},
        {"Galen", "ES", Rank(3)},
        {"Hollis", "IT", Rank(1) | kAway},
        {"Isolde", "CZ", Rank(7)},
        {"Joramund", "RU", Rank(2) | kInGame},
        {"Kestrel", "BR", Rank(4)},
        {"Lyra", "ZZ", Rank(0)},  // no flag
        {"Morwen", "AU", Rank(3)},
        {"Nilsa", "NO", Rank(2)},
        {"Oberon", "DK", Rank(5) | kInGame},
        {"Perrin", "AT", Rank(1)},
        {"Quill", "CH", Rank(0) | kBot},
        {"Rosalind", "BE", Rank(6) | kModerator | kInGame},
        {"Sorrel", "QQ", Rank(2)},  // no flag
        {"Tamsin", "HU", Rank(3) | kAway},
        {"Ulric", "JP", Rank(1)},
        {"Vesna", "KR", Rank(4)},
        {"Wystan", "US", Rank(0)},
        {"Yarrow", "GB", Rank(2) | kBot | kInGame},
        {"zephyr", "de", Rank(1)},
    };
    std::vector<std::string> main_members;
    for (const DemoUser& user : m_users)
        if (user.nick != "Eskel" && user.nick != "Fennick")
            main_members.push_back(user.nick);
    m_channels = {
        {"main", "Welcome to the local demo lobby server. Everyone here is made up; say something and it comes back.",
         "Ansgar", main_members},
        {"newbies", "New to the game? Ask here, someone will answer (Brannoch does, in private).", "Brannoch",
         {"Brannoch", "Eskel", "Fennick"}},
        {"vossmere", "About the Vossmere lobby client.", "Ansgar", {"Ansgar", "Eskel"}},
        {kKeyedChannel, "Members only: the key is \"demo\".", "Isolde", {"Isolde", "Kestrel"}, kChannelKey},
        {"dev", "Building the engine.", "Isolde", {"Isolde", "Ulric"}},
        {"gamedev", "Making games for the engine.", "Galen", {"Galen", "Morwen", "Perrin"}},
        {"devtalk", "Small talk of the developers.", "Ulric", {"Ulric"}},
    };
    // Quieter rooms, so the channel list has something to search.
    const char* const quiet[] = {"ai", "balance", "beginners", "bugs", "casual", "coop", "design", "duel",
                                 "espanol", "francais", "help", "lua", "linux", "modding", "music", "nederlands",
                                 "polska", "replays", "sandbox", "scripting", "skirmish", "teamgames",
                                 "tournaments", "trade", "translation", "widgets", "offtopic", "mapping", "stats",
                                 "streams", "events", "league", "music-lounge"};
    // Steps through the users so that hosts vary and the guest differs from the host: i = 6 gives
    // 30 % 27 = 3 for the host and 33 % 27 = 6 for the guest. It runs before the battles' people
    // are added, so adding or moving users above changes who sits where.
    for (size_t i = 0; i < sizeof(quiet) / sizeof(quiet[0]); ++i) {
        const DemoUser& host = m_users[(i * 5) % m_users.size()];
        const DemoUser& guest = m_users[(i * 5 + 3) % m_users.size()];
        m_channels.push_back({quiet[i], std::string("All about ") + quiet[i] + ".", host.nick, {host.nick, guest.nick}});
    }
    // The battles' people who are not already among the channels' users.
    for (const DemoUser& user : DemoBattleUsers())
        if (FindUser(user.nick) == nullptr)
            m_users.push_back(user);
    m_battles = DemoBattles(content.maps, content.games);
    m_room.SetAutohost(kAutohostBattle);
    m_room.SetReadyDelay(kReadySeconds);
    m_maps = content.maps;
    // Gives 0 for a game that is not among the content, as with the battle whose game is installed
    // nowhere.
    const auto game_hash = [&content](const std::string& game) -> uint32_t {
        for (std::size_t i = 0; i < content.games.size() && i < content.game_checksums.size(); ++i)
            if (content.games[i] == game)
                return content.game_checksums[i];
        return 0;
    };
    for (DemoBattle& battle : m_battles) {
        // Set before AddBattle, because DemoFakeBattle copies the hash into what the battle mode
        // receives.
        battle.game_hash = game_hash(battle.game);
        m_battle_mode.AddBattle(DemoFakeBattle(battle));
    }
    RelayBattleSettings(m_battle_mode);
    // Without content the passing battle keeps its empty founder, which BattleTraffic takes as a
    // sign never to open it.
    if (!content.maps.empty() && !content.games.empty()) {
        m_passing_battle.id = kPassingBattle;
        m_passing_battle.founder = "Yorick";
        m_passing_battle.title = "Quick game, back in a minute";
        m_passing_battle.map = content.maps[content.maps.size() > 1 ? 1 : 0].first;
        m_passing_battle.map_hash = content.maps[content.maps.size() > 1 ? 1 : 0].second;
        m_passing_battle.game = content.games[0];
        m_passing_battle.game_hash = game_hash(content.games[0]);
    }
}

FakeLobbyGreeting DemoLobby::Greeting()
{
    FakeLobbyGreeting greeting;
    greeting.engine = kEngineVersion;
    return greeting;
}

bool DemoLobby::IsDemoUser(const std::string& nick) const
{
    for (const DemoUser& user : m_users)
        if (user.nick == nick)
            return true;
    return false;
}

DemoChannel* DemoLobby::FindChannel(const std::string& name)
{
    for (DemoChannel& channel : m_channels)
        if (channel.name == name)
            return &channel;
    return nullptr;
}

DemoLobby::~DemoLobby()
{
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // ends the program.
    StopHeartbeat();
}

void DemoLobby::StopHeartbeat()
{
    {
        // The flag changes under the lock so that the thread cannot test it, miss the change and
        // then sleep through the notification. The join happens after the lock is released, since
        // the thread needs the lock to wake up and leave. A second call finds nothing to join and
        // returns.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_heartbeat.joinable())
        m_heartbeat.join();
}

// The thread keeps a reference to the server, so the server must live until StopHeartbeat has
// returned. Start it once per lobby: assigning over a running thread ends the program, and
// m_stopping is not cleared again.
void DemoLobby::RunHeartbeat(FakeLobbyServer& server)
{
    m_heartbeat = std::thread([this, &server] {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The lines go out under the lobby's lock, so no answer comes between them.
        while (!m_wake.wait_for(lock, m_period, [this] { return m_stopping; }))
            for (const std::string& line : BeatLocked())
                server.SendLine(line);
    });
}

std::vector<std::string> DemoLobby::Beat()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return BeatLocked();
}

std::vector<std::string> DemoLobby::BeatLocked()
{
    std::vector<std::string> lines;
    if (m_nick.empty())
        return lines;
    // Counts only beats with a client logged in, so each new connection sees the same schedule
    // from 0.
    const unsigned beat = m_beat++;
    // Gone at beats 2, 8, 14 and back at 5, 11, 17. The flag changes along with the line sent, so
    // that Login and Join list the user only while he is there.
    if (beat % 6 == 2) {
        m_away_user_online = false;
        lines.push_back(std::string("REMOVEUSER ") + kComingAndGoingUser);
    } else if (beat % 6 == 5) {
        m_away_user_online = true;
        if (const DemoUser* user = FindUser(kComingAndGoingUser))
            for (const std::string& line : ComeOnline(*user))
                lines.push_back(line);
    }
    // Flips the in-game bit at beats 1, 4, 7. The change is kept in m_users, so a later login
    // reports the status as it then stands.
    if (beat % 3 == 1) {
        if (DemoUser* user = FindUser(kGamingUser)) {
            user->status ^= kInGame;
            lines.push_back("CLIENTSTATUS " + user->nick + " " + std::to_string(user->status));
        }
    }
    if (beat % 2 == 0 && m_joined.count("main") > 0) {
        static const char* const kChatter[] = {
            "anyone up for a game?", "gg all", "has someone seen the new map?", "brb", "wb", "nice one",
            "who hosts next?", "lag again...",
        };
        // The constructor creates "main" with members, hence no test for null or for an empty
        // list.
        const DemoChannel* main = FindChannel("main");
        // Steps of 7 through 25 members give each a turn before anyone repeats. Beat 4 picks
        // member 14, Oberon, with the third line of chatter.
        const std::string& speaker = main->members[(beat / 2 * 7) % main->members.size()];
        // A speaker who is offline at the moment skips his turn, since the client has no such user
        // then.
        if (FindUser(speaker) != nullptr && (speaker != kComingAndGoingUser || m_away_user_online))
            lines.push_back("SAID main " + speaker + " " + kChatter[(beat / 2) % 8]);
    }
    return lines;
}

DemoUser* DemoLobby::FindUser(const std::string& nick)
{
    for (DemoUser& user : m_users)
        if (user.nick == nick)
            return &user;
    return nullptr;
}

// Announces the user first and only then his status and channels, as those lines refer to a user
// the client must already know. JOINED goes out just for channels the client is in itself.
std::vector<std::string> DemoLobby::ComeOnline(const DemoUser& user)
{
    std::vector<std::string> lines{"ADDUSER " + user.nick + " " + user.country + " 2400"};
    if (user.status != 0)
        lines.push_back("CLIENTSTATUS " + user.nick + " " + std::to_string(user.status));
    for (const DemoChannel& channel : m_channels) {
        const bool member =
            std::find(channel.members.begin(), channel.members.end(), user.nick) != channel.members.end();
        if (member && m_joined.count(channel.name) > 0)
            lines.push_back("JOINED " + channel.name + " " + user.nick);
    }
    return lines;
}

void DemoLobby::Serve(FakeLobbyServer& server)
{
    server.SetResponder([this, &server](const FakeLobbyLine& line) {
        // Sent under the lock, so no beat comes between a line and its answers.
        std::lock_guard<std::mutex> lock(m_mutex);
        // A line may start with "#" and an id, and each of its answers gets the same prefix: "#7
        // JOIN main" is answered with "#7 JOIN main", "#7 CHANNELTOPIC ..." and so on.
        const std::size_t blank = line.text.find(' ');
        const std::string prefix = !line.text.empty() && line.text[0] == '#' && blank != std::string::npos
                                       ? line.text.substr(0, blank + 1)
                                       : std::string();
        for (const std::string& answer : AnswerWithRoomLocked(line))
            server.SendLine(prefix + answer);
        // Empty because the answers have already gone out; returning them would send them twice.
        return std::vector<std::string>();
    });
    RunHeartbeat(server);
}

// The way in for callers without the lock. The mutex is not recursive, so code that already holds
// it must call BattleTraffic directly.
std::vector<std::string> DemoLobby::LockedBattleTraffic(int second)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return BattleTraffic(second);
}

// Gives the answers back instead of sending them, and without the "#" prefix that Serve adds.
std::vector<std::string> DemoLobby::Answer(const FakeLobbyLine& line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return AnswerWithRoomLocked(line);
}

std::vector<std::string> DemoLobby::AnswerWithRoomLocked(const FakeLobbyLine& line)
{
    // First, so that a new client's login starts the room afresh before it learns anew.
    const std::vector<std::string> room = m_room.Answer(line);
    std::vector<std::string> lines = AnswerLocked(line);
    for (const std::string& answer : lines)
        m_room.Observe(answer);
    lines.insert(lines.end(), room.begin(), room.end());
    return lines;
}

std::vector<std::string> DemoLobby::AnswerLocked(const FakeLobbyLine& line)
{
    // The battles and the users walking in and out of them are not reset here; Login reports them
    // as they stand.
    if (line.connection != m_connection) {
        // A new client: nothing of the one before stays.
        m_connection = line.connection;
        m_nick.clear();
        m_joined.clear();
        m_away_user_online = true;
        m_beat = 0;
        m_switch_battle = -1;
    }
    std::string command, rest;
    SplitLobbyLine(line.text, command, rest);
    // The words are taken from a copy, because TakeSuggestion needs the rest of the line whole.
    std::string params = rest;
    const std::string first = TakeLobbyWord(params);

    if (m_log) {
        // Only these commands are logged with their first word, so a login shows the nick but not
        // what follows it, and a private message shows the receiver but not the text.
        static const char* const kNamed[] = {"LOGIN", "REGISTER", "JOIN", "LEAVE", "SAY", "SAYEX", "SAYPRIVATE",
                                             "JOINBATTLE"};
        std::string entry = command;
        for (const char* named : kNamed)
            if (command == named)
                entry += " " + first;
        m_log(entry);
    }

    if (command == "LOGIN") {
        std::vector<std::string> lines = Login(first);
        // A refused first login leaves m_nick empty, and the battle mode then hears nothing. Its
        // answer is dropped because Login has already composed the whole reply.
        if (!m_nick.empty())
            m_battle_mode.Answer(line);  // the battle side learns the client
        return lines;
    }
    if (command == "REGISTER")
        return {"REGISTRATIONACCEPTED"};
    if (m_nick.empty())
        return {};
    // Must come before the battle mode, which may claim the line and end the method. The
    // suggestion is only noted here; BattleTraffic carries out the switch.
    if (command == "SAYBATTLEEX")
        TakeSuggestion(rest);
    // An answer without lines still counts as handled and ends here; only an absent one lets the
    // line fall through to the chat commands.
    if (std::optional<std::vector<std::string>> battle = m_battle_mode.Answer(line))
        return *battle;
    if (command == "JOIN")
        return Join(first, TakeLobbyWord(params));
    if (command == "LEAVE") {
        m_joined.erase(first);
        return {};
    }
    // The client sees its own words only through this echo: "SAY main hello there" comes back as
    // "SAID main", the nick and "hello there".
    if (command == "SAY")
        return {"SAID " + first + " " + m_nick + " " + params};
    if (command == "SAYEX")
        return {"SAIDEX " + first + " " + m_nick + " " + params};
    if (command == "SAYPRIVATE") {
        // The message is echoed whoever it is for, and a single demo user writes back.
        std::vector<std::string> lines{"SAYPRIVATE " + first + " " + params};
        if (first == kTalkativeUser)
            lines.push_back("SAIDPRIVATE " + first + " Hello " + m_nick +
                            ", nice of you to write. This is a demo server: nobody here is real, but your lines "
                            "reach it and come back.");
        return lines;
    }
    if (command == "MYSTATUS")
        return {"CLIENTSTATUS " + m_nick + " " + first};
    if (command == "CHANNELS") {
        std::vector<std::string> lines;
        // Counts the listed members, whether or not they are online, and leaves out the client
        // itself.
        for (const DemoChannel& channel : m_channels)
            lines.push_back("CHANNEL " + channel.name + " " + std::to_string(channel.members.size()) + " " +
                            channel.topic);
        lines.push_back("ENDOFCHANNELS");
        return lines;
    }
    return {};
}

std::vector<std::string> DemoLobby::Login(const std::string& nick)
{
    if (nick.empty())
        return {"DENIED Please give a nick."};
    // Client and demo users share one set of names, so a double nick would make lines about either
    // ambiguous. The comparison is case-sensitive.
    if (IsDemoUser(nick))
        return {"DENIED The nick " + nick + " belongs to a demo user; please choose another."};
    m_nick = nick;
    m_joined.clear();
    std::vector<std::string> lines{
        "ACCEPTED " + nick,
        "MOTD Welcome to the local demo lobby server, " + nick + ".",
        "MOTD It runs on this machine only: its users, channels and battles are made up.",
    };
    // The order matters: users before their status, battles before who joined them. Battle lines
    // name founders and players, whom the client must have been told of by then.
    for (const DemoUser& user : m_users)
        if (IsOnline(user.nick))
            lines.push_back("ADDUSER " + user.nick + " " + user.country + " 2400");
    lines.push_back("ADDUSER " + nick + " XX 2400");
    for (const DemoUser& user : m_users)
        if (user.status != 0 && IsOnline(user.nick))
            lines.push_back("CLIENTSTATUS " + user.nick + " " + std::to_string(user.status));
    for (const DemoBattle& battle : m_battles) {
        const std::vector<std::string> announced = DemoBattleLines(battle);
        lines.insert(lines.end(), announced.begin(), announced.end());
    }
    if (m_passing_open) {
        const std::vector<std::string> announced = DemoBattleLines(m_passing_battle);
        lines.insert(lines.end(), announced.begin(), announced.end());
    }
    // The walkers are not in the battle's own player list, so a client that logs in while one is
    // inside needs this extra line, after battle 3 was announced.
    if (m_passing_user_in)
        lines.push_back("JOINEDBATTLE 3 " + std::string(kPassingUser));
    if (m_visiting_user_in)
        lines.push_back("JOINEDBATTLE 1 " + std::string(kVisitingUser));
    const std::vector<std::string> accounts = FakeBattleMode::LoginLines();
    lines.insert(lines.end(), accounts.begin(), accounts.end());
    lines.push_back("LOGININFOEND");
    return lines;
}

bool DemoLobby::IsOnline(const std::string& nick) const
{
    // Only one user ever goes offline; for any other nick, known or not, this is true.
    return m_away_user_online || nick != kComingAndGoingUser;
}

std::vector<std::string> DemoLobby::Join(const std::string& name, const std::string& key)
{
    if (name.empty())
        return {};
    // An unknown channel is no error: the client enters it and finds only itself in the list. The
    // key is tested before m_joined changes, so a refused client hears nothing from the channel
    // later.
    const DemoChannel* channel = FindChannel(name);
    if (channel != nullptr && !channel->key.empty() && key != channel->key)
        return {"JOINFAILED " + name + " Wrong key: this channel takes a key."};
    m_joined.insert(name);
    std::vector<std::string> lines{"JOIN " + name};
    std::string clients = "CLIENTS " + name;
    if (channel != nullptr) {
        if (!channel->topic.empty())
            lines.push_back("CHANNELTOPIC " + name + " " + channel->topic_author + " " + MillisecondsNow() + " " +
                            channel->topic);
        for (const std::string& member : channel->members)
            if (IsOnline(member))
                clients += " " + member;
    }
    // The client is in no member list, so its nick is added here, also for a channel the lobby
    // does not know.
    lines.push_back(clients + " " + m_nick);
    return lines;
}

const char* const kDemoMissingMap = "Thornwick Delta";
const char* const kDemoMissingGame = "Iron Tide v2.0";

std::vector<std::string> DemoTrackerLines(const DemoContent& content)
{
    std::vector<std::string> lines;
    // The tracker writes hashes in signed form, as the protocol's hashes go out.
    const auto announce = [&lines](const std::string& name, uint32_t hash, const char* kind) {
        // A hash with its top bit set turns negative: 4294967295 goes out as -1.
        // DemoHttpSource::AnswerTracker undoes this when the client sends the hash back.
        lines.push_back("T+|" + std::to_string(static_cast<int32_t>(hash)) + "|" + name + "|" + kind);
    };
    for (const auto& [name, hash] : content.maps)
        announce(name, hash, "MAP");
    // Stops at the shorter list, so a game without a checksum is not announced.
    for (size_t i = 0; i < content.games.size() && i < content.game_checksums.size(); ++i)
        announce(content.games[i], content.game_checksums[i], "MOD");
    // These two are announced with fixed hashes whatever is installed, so the tracker lists
    // content even when the folder gave none.
    announce(kDemoMissingMap, 0x5eed0001u, "MAP");
    announce(kDemoMissingGame, 0x5eed0002u, "MOD");
    lines.push_back("PING");
    // Names the first map, so it needs at least one: front() on an empty list is undefined.
    if (!content.maps.empty())
        lines.push_back("QH|1|MAP|" + content.maps.front().first);
    return lines;
}
