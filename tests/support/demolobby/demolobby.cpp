#include "support/demolobby/demolobby.h"

#include "standin.h"

#include <chrono>
#include <sstream>

namespace {

constexpr int kAway = 2;
constexpr int kInGame = 1;
constexpr int kModerator = 32;
constexpr int kBot = 64;
constexpr int Rank(int rank) { return rank << 2; }

// "#12 SAY main hi" -> prefix dropped, command "SAY", rest "main hi".
void SplitLine(const std::string& line, std::string& command, std::string& rest)
{
    std::string text = line;
    if (!text.empty() && text[0] == '#') {
        const std::size_t blank = text.find(' ');
        text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    }
    const std::size_t blank = text.find(' ');
    command = text.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

std::string TakeWord(std::string& text)
{
    const std::size_t blank = text.find(' ');
    std::string word = text.substr(0, blank);
    text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    return word;
}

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
    if (!install)
        return content;
    for (const standin::Map& map : install->maps)
        content.maps.emplace_back(map.name, map.checksum);
    for (const standin::Game& game : install->games) {
        content.games.push_back(game.name);
        content.game_checksums.push_back(game.checksum);
    }
    return content;
}

DemoLobby::DemoLobby(const DemoContent& content)
{
    m_users = {
        {"Ansgar", "SE", Rank(6) | kModerator},
        {"Brannoch", "DE", Rank(3)},
        {"Cirila", "PL", Rank(2) | kAway},
        {"Dunmore", "GB", Rank(4) | kInGame},
        {"Eskel", "FI", Rank(1)},
        {"Fennick", "US", Rank(0)},
        {"Marshal", "NL", Rank(2) | kBot},
    };
    m_channels = {
        {"main", "Welcome to the local demo lobby server. Everyone here is made up; say something and it comes back.",
         "Ansgar", {"Ansgar", "Brannoch", "Cirila", "Dunmore", "Marshal"}},
        {"newbies", "New to the game? Ask here, someone will answer (Brannoch does, in private).", "Brannoch",
         {"Brannoch", "Eskel", "Fennick"}},
        {"vossmere", "About the Vossmere lobby client.", "Ansgar", {"Ansgar", "Eskel"}},
    };
    if (content.maps.size() >= 1 && !content.games.empty()) {
        DemoBattle open;
        open.id = 1;
        open.founder = "Marshal";
        open.title = "Demo battle: all welcome";
        open.map = content.maps[0].first;
        open.map_hash = content.maps[0].second;
        open.game = content.games[0];
        open.players = {"Eskel"};
        m_battles.push_back(open);

        DemoBattle closed;
        closed.id = 2;
        closed.founder = "Dunmore";
        closed.title = "Friends only";
        const auto& map = content.maps[content.maps.size() > 1 ? 1 : 0];
        closed.map = map.first;
        closed.map_hash = map.second;
        closed.game = content.games[content.games.size() > 1 ? 1 : 0];
        closed.passworded = true;
        closed.max_players = 4;
        closed.players = {"Fennick"};
        m_battles.push_back(closed);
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

std::vector<std::string> DemoLobby::Answer(const FakeLobbyLine& line)
{
    if (line.connection != m_connection) {
        // A new client: nothing of the one before stays.
        m_connection = line.connection;
        m_nick.clear();
    }
    std::string command, rest;
    SplitLine(line.text, command, rest);
    std::string params = rest;
    const std::string first = TakeWord(params);

    if (m_log) {
        static const char* const kNamed[] = {"LOGIN", "REGISTER", "JOIN", "LEAVE", "SAY", "SAYEX", "SAYPRIVATE",
                                             "JOINBATTLE"};
        std::string entry = command;
        for (const char* named : kNamed)
            if (command == named)
                entry += " " + first;
        m_log(entry);
    }

    if (command == "LOGIN")
        return Login(first);
    if (command == "REGISTER")
        return {"REGISTRATIONACCEPTED"};
    if (m_nick.empty())
        return {};
    if (command == "JOIN")
        return Join(first);
    if (command == "SAY")
        return {"SAID " + first + " " + m_nick + " " + params};
    if (command == "SAYEX")
        return {"SAIDEX " + first + " " + m_nick + " " + params};
    if (command == "SAYPRIVATE") {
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
        for (const DemoChannel& channel : m_channels)
            lines.push_back("CHANNEL " + channel.name + " " + std::to_string(channel.members.size()) + " " +
                            channel.topic);
        lines.push_back("ENDOFCHANNELS");
        return lines;
    }
    if (command == "JOINBATTLE")
        return {"JOINBATTLEFAILED The battles of the demo server are only for looking at."};
    if (command == "OPENBATTLE")
        return {"OPENBATTLEFAILED The demo server hosts no battles of its users."};
    return {};
}

std::vector<std::string> DemoLobby::Login(const std::string& nick)
{
    if (nick.empty())
        return {"DENIED Please give a nick."};
    if (IsDemoUser(nick))
        return {"DENIED The nick " + nick + " belongs to a demo user; please choose another."};
    m_nick = nick;
    std::vector<std::string> lines{
        "ACCEPTED " + nick,
        "MOTD Welcome to the local demo lobby server, " + nick + ".",
        "MOTD It runs on this machine only: its users, channels and battles are made up.",
    };
    for (const DemoUser& user : m_users)
        lines.push_back("ADDUSER " + user.nick + " " + user.country + " 2400");
    lines.push_back("ADDUSER " + nick + " XX 2400");
    for (const DemoUser& user : m_users)
        if (user.status != 0)
            lines.push_back("CLIENTSTATUS " + user.nick + " " + std::to_string(user.status));
    for (const DemoBattle& battle : m_battles) {
        std::ostringstream opened;
        opened << "BATTLEOPENED " << battle.id << " 0 0 " << battle.founder << " 127.0.0.1 8452 "
               << battle.max_players << " " << (battle.passworded ? 1 : 0) << " 0 "
               << static_cast<int32_t>(battle.map_hash) << " " << battle.map << "\t" << battle.title << "\t"
               << battle.game;
        lines.push_back(opened.str());
        for (const std::string& player : battle.players)
            lines.push_back("JOINEDBATTLE " + std::to_string(battle.id) + " " + player);
        lines.push_back("UPDATEBATTLEINFO " + std::to_string(battle.id) + " 0 0 " +
                        std::to_string(static_cast<int32_t>(battle.map_hash)) + " " + battle.map);
    }
    lines.push_back("LOGININFOEND");
    return lines;
}

std::vector<std::string> DemoLobby::Join(const std::string& name)
{
    if (name.empty())
        return {};
    std::vector<std::string> lines{"JOIN " + name};
    std::string clients = "CLIENTS " + name;
    if (const DemoChannel* channel = FindChannel(name)) {
        if (!channel->topic.empty())
            lines.push_back("CHANNELTOPIC " + name + " " + channel->topic_author + " " + MillisecondsNow() + " " +
                            channel->topic);
        for (const std::string& member : channel->members)
            clients += " " + member;
    }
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
        lines.push_back("T+|" + std::to_string(static_cast<int32_t>(hash)) + "|" + name + "|" + kind);
    };
    for (const auto& [name, hash] : content.maps)
        announce(name, hash, "MAP");
    for (size_t i = 0; i < content.games.size() && i < content.game_checksums.size(); ++i)
        announce(content.games[i], content.game_checksums[i], "MOD");
    announce(kDemoMissingMap, 0x5eed0001u, "MAP");
    announce(kDemoMissingGame, 0x5eed0002u, "MOD");
    lines.push_back("PING");
    if (!content.maps.empty())
        lines.push_back("QH|1|MAP|" + content.maps.front().first);
    return lines;
}
