/*
 * Keeps a model of the battles, their members and the client's place among them, and writes reply
 * lines from it. Lines the server sends come in through Observe and change the model in
 * ObserveLocked; the client's lines come in through Answer, which picks the replies in
 * AnswerLocked, ForceLocked and BotLocked. Replies, and the lines Tick makes, are fed back through
 * ObserveLocked, so that most changes are made in one place from the same text the client gets.
 * One mutex that is not recursive guards it all: the public entry points take it, and the private
 * helpers expect it to be held.
 */
#include "support/fakelobby/battleroomanswers.h"

#include "support/fakelobby/fakebattlemode.h"

#include <algorithm>
#include <sstream>

namespace {

// Bit 22 of the battle status, in the sync field. kInGame below belongs to the other packed
// number, the user status of CLIENTSTATUS.
constexpr uint32_t kSynced = 1u << 22;
constexpr int kInGame = 1;

// A decimal word, or nothing for anything else.
std::optional<long long> TakeNumber(std::string& text)
{
    const std::string word = TakeLobbyWord(text);
    // Twelve characters at most keep stoll well inside the range of long long. A sign is accepted,
    // so callers that want no negatives check for them.
    if (word.empty() || word.size() > 12)
        return std::nullopt;
    std::size_t used = 0;
    try {
        // stoll stops at the first character it can't use: for "12x" used is 2 and the word has 3
        // characters, so the word is refused. A word with no leading number throws and ends as
        // nothing too.
        const long long value = std::stoll(word, &used);
        if (used == word.size())
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The status and colour words into the member; false (nothing changed) unless both are
// numbers that are no negative.
bool TakeStatus(std::string& rest, BattleRoomAnswers::Member& member)
{
    // Both words are taken before either is judged, so what is left in rest afterwards is the text
    // behind them, such as a bot's AI.
    const std::optional<long long> status = TakeNumber(rest);
    const std::optional<long long> colour = TakeNumber(rest);
    if (!status || !colour || *status < 0 || *colour < 0)
        return false;
    member.status = static_cast<uint32_t>(*status);
    member.colour = static_cast<uint32_t>(*colour);
    return true;
}

// Keeps the order of those who stay. Pointers from FindMember into this room are no longer valid
// afterwards.
template <class Predicate>
void Remove(BattleRoomAnswers::Room& room, Predicate predicate)
{
    auto& members = room.members;
    members.erase(std::remove_if(members.begin(), members.end(), predicate), members.end());
}

// The status starts at 0, a spectator who is not ready, so the autohost does not count a newcomer
// as a player until a status is known.
BattleRoomAnswers::Member Person(const std::string& nick)
{
    BattleRoomAnswers::Member member;
    member.nick = nick;
    return member;
}

std::string StatusLine(const BattleRoomAnswers::Member& member)
{
    return "CLIENTBATTLESTATUS " + member.nick + " " + std::to_string(member.status) + " " +
           std::to_string(member.colour);
}

} // namespace

const char* const BattleRoomAnswers::kAutohostHelp =
    "I host this battle for you and start the game as soon as every player is ready. Commands: !help.";
const char* const BattleRoomAnswers::kAutohostStarting = "Everyone is ready: starting the game. Have fun!";

// The team sits in bits 2 to 5, and the other bits are kept. With status 1026 (player and ready)
// and team 3 the result is 1026 + 12 = 1038. A team above 15 wraps: 17 becomes 1.
uint32_t BattleRoomAnswers::WithTeam(uint32_t status, int team)
{
    return (status & ~(15u << 2)) | ((static_cast<uint32_t>(team) & 15u) << 2);
}

uint32_t BattleRoomAnswers::WithAlly(uint32_t status, int ally)
{
    return (status & ~(15u << 6)) | ((static_cast<uint32_t>(ally) & 15u) << 6);
}

// Bits 11 to 17. Unlike team and ally the value is clamped before it is masked: 150 is stored as
// 100.
uint32_t BattleRoomAnswers::WithHandicap(uint32_t status, int handicap)
{
    return (status & ~(127u << 11)) | ((static_cast<uint32_t>(std::clamp(handicap, 0, 100)) & 127u) << 11);
}

// Both callbacks hold this object's address, so it has to live as long as the server may call
// them.
void BattleRoomAnswers::Attach(FakeLobbyServer& server)
{
    server.AddSentObserver([this](const std::string& line) { Observe(line); });
    server.AddResponder([this](const FakeLobbyLine& line) { return Answer(line); });
}

// Forgets what was learned from the lines of one connection. The autohosts, the ready delay and
// the tick count stay, so a test sets them once for several clients. The caller holds the mutex.
void BattleRoomAnswers::Reset()
{
    m_client.clear();
    m_client_battle = -1;
    m_rooms.clear();
    m_user_status.clear();
    m_ready_due.clear();
    m_client_status_known = false;
}

BattleRoomAnswers::Room* BattleRoomAnswers::FindRoom(int id)
{
    const auto found = m_rooms.find(id);
    return found == m_rooms.end() ? nullptr : &found->second;
}

// Takes the id word from rest even when no such room is known, so the caller can go on with the
// next word either way.
BattleRoomAnswers::Room* BattleRoomAnswers::TakeRoom(std::string& rest)
{
    const std::optional<long long> id = TakeNumber(rest);
    return id ? FindRoom(static_cast<int>(*id)) : nullptr;
}

BattleRoomAnswers::Room* BattleRoomAnswers::ClientRoom()
{
    return m_client_battle < 0 ? nullptr : FindRoom(m_client_battle);
}

// The pointer leads into the members vector: adding or removing a member ends its use.
BattleRoomAnswers::Member* BattleRoomAnswers::FindMember(Room& room, const std::string& nick)
{
    for (Member& member : room.members)
        if (member.nick == nick)
            return &member;
    return nullptr;
}

void BattleRoomAnswers::Observe(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A server's write may hold several lines.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ObserveLocked(line);
    }
}

void BattleRoomAnswers::ScheduleReadyLocked(Room& room, const std::string& nick)
{
    if (!m_ready_delay || nick == m_client || nick == room.founder)
        return;
    // Stored by battle id and nick, not by pointer, since the member may leave before the tick
    // comes. With a delay of 2 and m_tick at 5 the entry is due at 7: the calls of Tick that start
    // at 5 and 6 pass it by, and the third sends it.
    m_ready_due.emplace(m_tick + *m_ready_delay, std::make_pair(room.id, nick));
}

// A reply made here may come by again when the server sends it, so the branches have to bear a
// repeat: a known member is not added twice, and a status is just written again.
void BattleRoomAnswers::ObserveLocked(const std::string& line)
{
    std::string command, rest;
    SplitLobbyLine(line, command, rest);
    if (command == "ACCEPTED") {
        m_client = TakeLobbyWord(rest);
    } else if (command == "CLIENTSTATUS") {
        const std::string nick = TakeLobbyWord(rest);
        if (const std::optional<long long> status = TakeNumber(rest))
            m_user_status[nick] = static_cast<int>(*status);
    } else if (command == "BATTLEOPENED") {
        const std::optional<long long> id = TakeNumber(rest);
        if (!id)
            return;
        Room room;
        room.id = static_cast<int>(*id);
        for (int skipped = 0; skipped < 2; ++skipped)  // type, nat
            TakeLobbyWord(rest);
        room.founder = TakeLobbyWord(rest);
        for (int skipped = 0; skipped < 5; ++skipped)  // ip, port, max players, passworded, rank
            TakeLobbyWord(rest);
        room.map_hash = TakeLobbyWord(rest);
        // The map name may hold spaces and ends at a tab. Without a tab the whole rest is taken.
        room.map = rest.substr(0, rest.find('\t'));
        room.members.push_back(Person(room.founder));
        // A battle announced again under the same id replaces the old room, with the founder as
        // its one member.
        m_rooms[room.id] = room;
    } else if (command == "BATTLECLOSED") {
        if (const std::optional<long long> id = TakeNumber(rest)) {
            m_rooms.erase(static_cast<int>(*id));
            if (m_client_battle == *id)
                m_client_battle = -1;
        }
    } else if (command == "OPENBATTLE" || command == "JOINBATTLE") {
        Room* room = TakeRoom(rest);
        // A repeat for the battle the client is already in must not clear m_client_status_known or
        // schedule the members a second time.
        if (room == nullptr || room->id == m_client_battle)
            return;
        m_client_battle = room->id;
        m_client_status_known = false;
        if (!m_client.empty() && FindMember(*room, m_client) == nullptr)
            room->members.push_back(Person(m_client));
        for (const Member& member : room->members)
            if (!member.bot)
                ScheduleReadyLocked(*room, member.nick);
    } else if (command == "JOINEDBATTLE") {
        Room* room = TakeRoom(rest);
        const std::string nick = TakeLobbyWord(rest);
        if (room == nullptr || nick.empty() || FindMember(*room, nick) != nullptr)
            return;
        room->members.push_back(Person(nick));
        // Members of other battles are scheduled when the client comes to them, in the branch
        // above.
        if (room->id == m_client_battle)
            ScheduleReadyLocked(*room, nick);
    } else if (command == "LEFTBATTLE") {
        Room* room = TakeRoom(rest);
        const std::string nick = TakeLobbyWord(rest);
        if (room == nullptr)
            return;
        Remove(*room, [&](const Member& m) { return m.nick == nick; });
        if (nick == m_client && room->id == m_client_battle)
            m_client_battle = -1;
    } else if (command == "CLIENTBATTLESTATUS") {
        // This line carries no battle id, so it is read as being about the client's own battle.
        Room* room = ClientRoom();
        const std::string nick = TakeLobbyWord(rest);
        Member* member = room != nullptr ? FindMember(*room, nick) : nullptr;
        if (member != nullptr)
            TakeStatus(rest, *member);
    } else if (command == "ADDBOT") {
        Room* room = TakeRoom(rest);
        Member bot;
        bot.bot = true;
        bot.nick = TakeLobbyWord(rest);
        bot.owner = TakeLobbyWord(rest);
        if (room == nullptr || bot.nick.empty() || !TakeStatus(rest, bot))
            return;
        bot.ai = rest;
        // A bot already known by that nick is overwritten in its place, which keeps the joining
        // order.
        if (Member* known = FindMember(*room, bot.nick))
            *known = bot;
        else
            room->members.push_back(bot);
    } else if (command == "UPDATEBOT") {
        Room* room = TakeRoom(rest);
        Member* bot = room != nullptr ? FindMember(*room, TakeLobbyWord(rest)) : nullptr;
        if (bot != nullptr && bot->bot)
            TakeStatus(rest, *bot);
    } else if (command == "REMOVEBOT") {
        Room* room = TakeRoom(rest);
        const std::string nick = TakeLobbyWord(rest);
        if (room != nullptr)
            Remove(*room, [&](const Member& m) { return m.bot && m.nick == nick; });
    } else if (command == "UPDATEBATTLEINFO") {
        Room* room = TakeRoom(rest);
        const std::optional<long long> spectators = TakeNumber(rest);
        const std::optional<long long> locked = TakeNumber(rest);
        // The numbers are checked before the room is touched, so a malformed line changes nothing.
        if (room == nullptr || !spectators || !locked)
            return;
        room->spectators = static_cast<int>(*spectators);
        room->locked = *locked != 0;
        room->map_hash = TakeLobbyWord(rest);
        room->map = rest;
    }
}

std::vector<std::string> BattleRoomAnswers::Answer(const FakeLobbyLine& line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (line.connection != m_connection) {
        // A new client: what the one before did is gone; the server tells anew.
        m_connection = line.connection;
        Reset();
    }
    std::string command, rest;
    SplitLobbyLine(line.text, command, rest);
    if (command == "LOGIN") {
        // The nick the client asks for, until the server's ACCEPTED says otherwise.
        m_client = TakeLobbyWord(rest);
        return {};
    }
    std::vector<std::string> answers = AnswerLocked(command, rest);
    // Known at once, so that the next line of the same read finds it.
    for (const std::string& answer : answers)
        ObserveLocked(answer);
    return answers;
}

// Battle status, chat, rings and the end of a game are answered for whoever is in the battle. What
// follows the founder check is for the host, except the bot commands, where BotLocked makes its
// own check of the owner.
std::vector<std::string> BattleRoomAnswers::AnswerLocked(const std::string& command, std::string rest)
{
    Room* room = ClientRoom();
    if (room == nullptr || m_client.empty())
        return {};
    if (command == "MYBATTLESTATUS") {
        Member* me = FindMember(*room, m_client);
        if (me == nullptr || !TakeStatus(rest, *me))
            return {};
        // Has to be set before AutohostLocked, which starts nothing until it is true. The client's
        // own echo goes first, the start after it.
        m_client_status_known = true;
        std::vector<std::string> lines{StatusLine(*me)};
        for (const std::string& start : AutohostLocked())
            lines.push_back(start);
        return lines;
    }
    if (command == "SAYBATTLE") {
        std::vector<std::string> lines{"SAIDBATTLE " + m_client + " " + rest};
        if (m_autohosts.count(room->id) > 0 && rest == "!help")
            lines.push_back("SAIDBATTLE " + room->founder + " " + kAutohostHelp);
        return lines;
    }
    if (command == "SAYBATTLEEX")
        return {"SAIDBATTLEEX " + m_client + " " + rest};
    if (command == "RING") {
        // Only this client can hear it.
        if (TakeLobbyWord(rest) == m_client)
            return {"RING " + m_client};
        return {};
    }
    if (command == "MYSTATUS") {
        // The client's game ended: so does the autohost's.
        const std::optional<long long> status = TakeNumber(rest);
        if (!status || (*status & kInGame) != 0 || !room->in_game || m_autohosts.count(room->id) == 0)
            return {};
        // No line carries in_game, so it is changed here directly. The founder's new status
        // reaches m_user_status when the caller observes the reply: 5 becomes 4, and a founder not
        // heard of before counts as 0.
        room->in_game = false;
        const int founder = m_user_status[room->founder] & ~kInGame;
        return {"CLIENTSTATUS " + room->founder + " " + std::to_string(founder)};
    }
    if (room->founder != m_client)
        return BotLocked(command, rest);
    if (command == "UPDATEBATTLEINFO") {
        const std::optional<long long> spectators = TakeNumber(rest);
        const std::optional<long long> locked = TakeNumber(rest);
        const std::string hash = TakeLobbyWord(rest);
        if (!spectators || !locked || hash.empty())
            return {};
        return {"UPDATEBATTLEINFO " + std::to_string(room->id) + " " + std::to_string(*spectators) + " " +
                std::to_string(*locked != 0 ? 1 : 0) + " " + hash + " " + rest};
    }
    // An empty result means another command or a refused one. Both go on to BotLocked, which has
    // no answer to a force command.
    std::vector<std::string> forced = ForceLocked(command, rest);
    if (!forced.empty())
        return forced;
    return BotLocked(command, rest);
}

std::vector<std::string> BattleRoomAnswers::ForceLocked(const std::string& command, std::string rest)
{
    // The caller has made sure that the client is in a room and is its founder; the room is not
    // checked again here.
    Room& room = *ClientRoom();
    static const char* const kForce[] = {"FORCETEAMNO",        "FORCEALLYNO", "FORCETEAMCOLOR",
                                         "FORCESPECTATORMODE", "HANDICAP",    "KICKFROMBATTLE"};
    if (std::find(std::begin(kForce), std::end(kForce), command) == std::end(kForce))
        return {};
    const std::string nick = TakeLobbyWord(rest);
    Member* target = FindMember(room, nick);
    // Bots are changed by UPDATEBOT and REMOVEBOT instead.
    if (target == nullptr || target->bot)
        return {};
    if (command == "KICKFROMBATTLE")
        return {"LEFTBATTLE " + std::to_string(room.id) + " " + nick};
    if (command == "FORCESPECTATORMODE") {
        // Ready is cleared along with player, while team and ally stay: 1038 becomes 12.
        target->status &= ~(kPlayer | kReady);
        return {StatusLine(*target)};
    }
    const std::optional<long long> value = TakeNumber(rest);
    if (!value || *value < 0)
        return {};
    if (command == "FORCETEAMNO")
        target->status = WithTeam(target->status, static_cast<int>(*value));
    else if (command == "FORCEALLYNO")
        target->status = WithAlly(target->status, static_cast<int>(*value));
    else if (command == "FORCETEAMCOLOR")
        target->colour = static_cast<uint32_t>(*value) & 0xFFFFFFu;
    else
        target->status = WithHandicap(target->status, static_cast<int>(*value));
    return {StatusLine(*target)};
}

std::vector<std::string> BattleRoomAnswers::BotLocked(const std::string& command, std::string rest)
{
    Room& room = *ClientRoom();
    const std::string id = std::to_string(room.id);
    if (command == "ADDBOT") {
        Member bot = Person(TakeLobbyWord(rest));
        // The nick must be free among people and bots alike. The bot is not added here but when
        // the reply is observed.
        if (bot.nick.empty() || !TakeStatus(rest, bot) || FindMember(room, bot.nick) != nullptr)
            return {};
        return {"ADDBOT " + id + " " + bot.nick + " " + m_client + " " + std::to_string(bot.status) + " " +
                std::to_string(bot.colour) + " " + rest};
    }
    if (command != "UPDATEBOT" && command != "REMOVEBOT")
        return {};
    const std::string nick = TakeLobbyWord(rest);
    Member* bot = FindMember(room, nick);
    // Only the host and the bot's owner may change it.
    if (bot == nullptr || !bot->bot || (room.founder != m_client && bot->owner != m_client))
        return {};
    if (command == "REMOVEBOT")
        return {"REMOVEBOT " + id + " " + nick};
    // Parsed into a scratch member, so bad numbers leave the known bot as it was.
    Member changed = Person(nick);
    if (!TakeStatus(rest, changed))
        return {};
    return {"UPDATEBOT " + id + " " + nick + " " + std::to_string(changed.status) + " " +
            std::to_string(changed.colour)};
}

std::vector<std::string> BattleRoomAnswers::AutohostLocked()
{
    Room* room = ClientRoom();
    if (room == nullptr || room->in_game || !m_client_status_known || m_autohosts.count(room->id) == 0)
        return {};
    int players = 0;
    for (const Member& member : room->members) {
        // Bots, the founder and spectators neither hold up the start nor count as players, so a
        // battle of spectators does not start.
        if (member.bot || member.nick == room->founder || (member.status & kPlayer) == 0)
            continue;
        if ((member.status & kReady) == 0)
            return {};
        ++players;
    }
    if (players == 0)
        return {};
    // Set at once, so that the next tick does not start the same game again. It goes back to false
    // in the MYSTATUS branch of AnswerLocked.
    room->in_game = true;
    const int founder = m_user_status[room->founder] | kInGame;
    return {"SAIDBATTLE " + room->founder + " " + kAutohostStarting,
            "CLIENTSTATUS " + room->founder + " " + std::to_string(founder)};
}

void BattleRoomAnswers::SetAutohost(int battle_id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_autohosts.insert(battle_id);
}

void BattleRoomAnswers::SetReadyDelay(int ticks)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Holds for members met from now on; those already scheduled keep their tick.
    m_ready_delay = ticks;
}

std::vector<std::string> BattleRoomAnswers::Tick()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> lines;
    // Those met since the last tick count it as their first.
    while (!m_ready_due.empty() && m_ready_due.begin()->first <= m_tick) {
        // A copy, because the erase below destroys the entry.
        const auto [battle, nick] = m_ready_due.begin()->second;
        m_ready_due.erase(m_ready_due.begin());
        Room* room = ClientRoom();
        Member* member = room != nullptr && room->id == battle ? FindMember(*room, nick) : nullptr;
        if (member == nullptr || (member->status & kReady) != 0)
            continue;
        // Makes a spectator a player as well and keeps team and ally. From status 0 the result is
        // 2 + 1024 + 4194304 = 4195330.
        member->status |= kReady | kPlayer | kSynced;
        lines.push_back(StatusLine(*member));
    }
    ++m_tick;
    // Also when nobody got ready: the last unready player may have left.
    for (const std::string& start : AutohostLocked())
        lines.push_back(start);
    // Sending the lines is left to the caller; the model takes them in now, the founder's in-game
    // status among them.
    for (const std::string& line : lines)
        ObserveLocked(line);
    return lines;
}

int BattleRoomAnswers::ClientBattle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_client_battle;
}

std::optional<BattleRoomAnswers::Room> BattleRoomAnswers::GetRoom(int id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_rooms.find(id);
    if (found == m_rooms.end())
        return std::nullopt;
    // A copy, which the caller can read without the mutex and which later lines do not change.
    return found->second;
}

std::string BattleRoomAnswers::ClientNick() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_client;
}
