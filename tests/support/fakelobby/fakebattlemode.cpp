/*
 * Plays the battle side of a lobby server from a list of battles in memory. Answer records a
 * received line, splits it into command and parameters, and hands it to a handler set from outside
 * or, failing that, to a built-in one, which changes the battles and returns the lines to send.
 * Tests change the same battles through calls such as JoinAs or SwitchMap, which only return the
 * lines too: sending them is the caller's part. One recursive mutex guards the state; the private
 * members count on it being held. The client's nick must be known before he can join or open a
 * battle.
 */
#include "support/fakelobby/fakebattlemode.h"

#include "support/fakelobby/fakelobbyserver.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

// The prefix is not checked for digits: whatever starts with '#' is dropped up to the first blank,
// so "#12" alone leaves both the command and the parameters empty. Only the first blank after the
// command splits; later ones stay in params.
void SplitLobbyLine(const std::string& line, std::string& command, std::string& params)
{
    std::string text = line;
    if (!text.empty() && text[0] == '#') {
        const std::size_t blank = text.find(' ');
        text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    }
    const std::size_t blank = text.find(' ');
    // Without a blank the position is npos, and substr then takes the whole text as the command.
    command = text.substr(0, blank);
    params = blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

// Exactly one blank is taken off with the word, so a doubled blank yields an empty word next: "7
// pw" gives "7" and leaves " pw". After the last word the text is empty, and further calls return
// empty words.
std::string TakeLobbyWord(std::string& text)
{
    const std::size_t blank = text.find(' ');
    std::string word = text.substr(0, blank);
    text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    return word;
}

namespace {

// A whole decimal number (signed), or nothing.
std::optional<long long> Number(const std::string& word)
{
    // strtoll would turn an empty word into 0 with nothing left over, so a missing field would
    // pass for a zero.
    if (word.empty())
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    // Anything left after the digits refuses the word: "12x" stops at the 'x', while "-5" is read
    // to its end.
    if (*end != '\0')
        return std::nullopt;
    return value;
}

// Hashes travel in signed form.
std::string HashText(uint32_t hash)
{
    // The same 32 bits read as signed: 4294967295 goes out as "-1". OpenLocked turns such a text
    // back into the unsigned value.
    return std::to_string(static_cast<int32_t>(hash));
}

// What everyone sees of the battle's spectators, lock and map.
std::string BattleInfoLine(const FakeBattle& battle)
{
    // The map comes last because its name may hold blanks; the fields before it are single words.
    return "UPDATEBATTLEINFO " + std::to_string(battle.id) + " " + std::to_string(battle.spectators) + " " +
           (battle.locked ? "1" : "0") + " " + HashText(battle.map_hash) + " " + battle.map;
}

std::string StatusLine(const FakeBattleMember& member)
{
    return "CLIENTBATTLESTATUS " + member.nick + " " + std::to_string(member.status) + " " +
           std::to_string(member.colour);
}

} // namespace

// The founder counts as a member as well, since AddBattle and OpenLocked put him at the front of
// the list.
bool FakeBattle::HasMember(const std::string& nick) const
{
    return std::any_of(members.begin(), members.end(), [&](const FakeBattleMember& m) { return m.nick == nick; });
}

// LOGIN has no entry, as Answer deals with it before it looks at this table.
FakeBattleMode::FakeBattleMode()
{
    // One handler per command word; later work adds its own here.
    m_members = {
        {"JOINBATTLE", &FakeBattleMode::OnJoinBattle},
        {"LEAVEBATTLE", &FakeBattleMode::OnLeaveBattle},
        {"OPENBATTLE", &FakeBattleMode::OnOpenBattle},
        {"SAYPRIVATE", &FakeBattleMode::OnSayPrivate},
        {"SETSCRIPTTAGS", &FakeBattleMode::OnSetScriptTags},
        {"ADDSTARTRECT", &FakeBattleMode::OnAddStartRect},
        {"REMOVESTARTRECT", &FakeBattleMode::OnRemoveStartRect},
    };
}

// The responder keeps a plain pointer to the mode, so the mode must live as long as the server may
// call it. `others` is copied into it.
void FakeBattleMode::Serve(FakeLobbyServer& server, std::function<Lines(const FakeLobbyLine&)> others)
{
    server.SetResponder([this, others](const FakeLobbyLine& line) {
        // An empty list still counts as an answer: the command was taken and nothing is sent. Only
        // nullopt passes the line on to `others`.
        if (std::optional<Lines> answers = Answer(line))
            return *answers;
        return others ? others(line) : Lines();
    });
}

// Kept in a map apart from the built-in table, which Answer searches second, so a handler set here
// wins over a built-in one for the same word.
void FakeBattleMode::SetHandler(const std::string& command, Handler handler)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_handlers[command] = std::move(handler);
}

// Only the nick changes; battles and relay bots stay as they are. The first line of another
// connection clears the nick again, so a nick set before that line is lost.
void FakeBattleMode::SetClient(const std::string& nick)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_client = nick;
}

std::string FakeBattleMode::Client() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_client;
}

std::optional<FakeBattleMode::Lines> FakeBattleMode::Answer(const FakeLobbyLine& line)
{
    // The mutex is recursive because handlers run under this lock and call members such as
    // HostedBattle or CloseBattle, which lock it again.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // m_connection starts at 0 and the server counts its connections from 1, so the very first
    // line passes through here too; with no nick set yet there is no battle to leave.
    if (line.connection != m_connection) {
        // The client before is gone, and with him his place in a battle.
        m_connection = line.connection;
        // Has to run before the nick and the bots are cleared, because it finds the battle and its
        // host by them. The lines it returns are dropped: the client who would have seen them is
        // gone.
        ClientLeavesLocked();
        m_client.clear();
        m_client_bots.clear();
    }
    m_received.push_back(line.text);
    std::string command, params;
    SplitLobbyLine(line.text, command, params);
    // The nick is the first word of the parameters. Returning nullopt lets `others` answer the
    // logon itself; a handler set for LOGIN is not reached.
    if (command == "LOGIN") {
        m_client = params.substr(0, params.find(' '));
        return std::nullopt;
    }
    std::optional<Lines> answers;
    if (const auto handler = m_handlers.find(command); handler != m_handlers.end())
        answers = handler->second(params);
    else if (const auto member = m_members.find(command); member != m_members.end())
        answers = (this->*member->second)(params);
    // For the other commands an empty answer means "taken in silence". Here it means that the
    // message was for someone else, so it becomes nullopt and `others` gets the line.
    if (answers && answers->empty() && command == "SAYPRIVATE")
        answers.reset();  // not to an account the mode plays
    // Only answers to received lines are kept here; what JoinAs, LeaveAs, CloseBattle and the like
    // return is not recorded.
    if (answers)
        m_answered.insert(m_answered.end(), answers->begin(), answers->end());
    return answers;
}

// Stores a copy and sees to it that the founder stands first: founder "a" with members {"b"}
// becomes {"a", "b"}. The id must not be in use already, since searches by id stop at the first
// match.
void FakeBattleMode::AddBattle(const FakeBattle& battle)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_battles.push_back(battle);
    if (battle.members.empty() || battle.members.front().nick != battle.founder)
        m_battles.back().members.insert(m_battles.back().members.begin(), FakeBattleMember{battle.founder});
    // Keeps later OPENBATTLE ids clear of this one: adding battle 150 makes 151 the next id, while
    // adding battle 7 leaves it at 100.
    m_next_id = std::max(m_next_id, battle.id + 1);
}

FakeBattleMode::Lines FakeBattleMode::CloseBattle(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::size_t before = m_battles.size();
    m_battles.erase(std::remove_if(m_battles.begin(), m_battles.end(), [id](const FakeBattle& b) { return b.id == id; }),
                    m_battles.end());
    // An unchanged size means that no battle had this id, so there is nothing to announce.
    if (m_battles.size() == before)
        return {};
    return {"BATTLECLOSED " + std::to_string(id)};
}

// Returns a copy, which stays valid once the lock is released but does not follow later changes.
std::optional<FakeBattle> FakeBattleMode::Battle(int id) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const FakeBattle& battle : m_battles)
        if (battle.id == id)
            return battle;
    return std::nullopt;
}

std::vector<FakeBattle> FakeBattleMode::Battles() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_battles;
}

// The pointer leads into m_battles: use it only under the lock, and not after a battle was added
// or erased, since either may move the elements. For the -1 of HostedBattle it finds nothing as
// long as no battle has that id.
FakeBattle* FakeBattleMode::FindLocked(int id)
{
    for (FakeBattle& battle : m_battles)
        if (battle.id == id)
            return &battle;
    return nullptr;
}

// Goes by membership, so a battle founded by the client's relay bot counts only once he has joined
// it himself. HostedBattle goes by the founder instead.
FakeBattle* FakeBattleMode::ClientBattleLocked()
{
    if (m_client.empty())
        return nullptr;
    for (FakeBattle& battle : m_battles)
        if (battle.HasMember(m_client))
            return &battle;
    return nullptr;
}

int FakeBattleMode::ClientBattle() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The cast only lets a const member share the search; nothing is changed through it.
    const FakeBattle* battle = const_cast<FakeBattleMode*>(this)->ClientBattleLocked();
    return battle == nullptr ? -1 : battle->id;
}

int FakeBattleMode::HostedBattle() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const FakeBattle& battle : m_battles) {
        const bool own_bot =
            std::find(m_client_bots.begin(), m_client_bots.end(), battle.founder) != m_client_bots.end();
        // The check for an empty nick keeps a battle with an empty founder from counting as hosted
        // by a client who has not logged in.
        if ((!m_client.empty() && battle.founder == m_client) || own_bot)
            return battle.id;
    }
    return -1;
}

// BATTLEOPENED must stay the first line, because OpenLocked takes the front one. Map, title and
// game are parted by tabs since they may hold blanks, and of the password only 0 or 1 is told.
FakeBattleMode::Lines FakeBattleMode::AnnounceLines(const FakeBattle& battle)
{
    const std::string id = std::to_string(battle.id);
    std::ostringstream opened;
    opened << "BATTLEOPENED " << id << " 0 " << battle.nat << " " << battle.founder << " " << battle.ip << " "
           << battle.port << " " << battle.max_players << " " << (battle.password.empty() ? 0 : 1) << " "
           << battle.rank << " " << HashText(battle.map_hash) << " " << battle.map << "\t" << battle.title << "\t"
           << battle.game;
    Lines lines{opened.str()};
    // The founder gets no JOINEDBATTLE, as BATTLEOPENED has already named him.
    for (const FakeBattleMember& member : battle.members)
        if (member.nick != battle.founder)
            lines.push_back("JOINEDBATTLE " + id + " " + member.nick);
    for (const FakeBattleBot& bot : battle.bots)
        lines.push_back("ADDBOT " + id + " " + bot.nick + " " + bot.owner + " " + std::to_string(bot.status) + " " +
                        std::to_string(bot.colour) + " " + bot.ai);
    lines.push_back(BattleInfoLine(battle));
    return lines;
}

// Each account's ADDUSER precedes its CLIENTSTATUS, so that the client knows the user before his
// status comes.
FakeBattleMode::Lines FakeBattleMode::LoginLines()
{
    return {std::string("ADDUSER ") + kRelayManagerList + " XX 0", std::string("CLIENTSTATUS ") + kRelayManagerList + " 64",
            std::string("ADDUSER ") + kRelayManager + " XX 0", std::string("CLIENTSTATUS ") + kRelayManager + " 64"};
}

// Team, ally and side keep their low four bits only, so team 17 becomes 1. For team 1, ally 2,
// side 0 the sum is 2 + 4 + 128 + 1024 + 4194304 = 4195462.
int FakeBattleMode::PlayerStatus(int team, int ally, int side)
{
    // Ready, team, ally, a player (not a spectator), synced, side.
    return (1 << 1) | ((team & 15) << 2) | ((ally & 15) << 6) | (1 << 10) | (1 << 22) | ((side & 15) << 24);
}

// Neither lock, password nor player limit is looked at, so a test can put anyone into a battle. An
// unknown id or a nick already inside changes nothing and gives no lines.
FakeBattleMode::Lines FakeBattleMode::JoinAs(int id, const std::string& nick, int status, int colour)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    FakeBattle* battle = FindLocked(id);
    if (battle == nullptr || battle->HasMember(nick))
        return {};
    battle->members.push_back({nick, status, colour});
    Lines lines{"JOINEDBATTLE " + std::to_string(id) + " " + nick};
    // Statuses are told only inside a battle. The newcomer was appended just above, so back() is
    // his entry.
    if (battle->HasMember(m_client))
        lines.push_back(StatusLine(battle->members.back()));
    return lines;
}

FakeBattleMode::Lines FakeBattleMode::LeaveAs(int id, const std::string& nick)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    FakeBattle* battle = FindLocked(id);
    // The founder cannot leave this way, as the battle would stay without its host; CloseBattle is
    // the way for him.
    if (battle == nullptr || !battle->HasMember(nick) || nick == battle->founder)
        return {};
    battle->members.erase(std::remove_if(battle->members.begin(), battle->members.end(),
                                         [&](const FakeBattleMember& m) { return m.nick == nick; }),
                          battle->members.end());
    return {"LEFTBATTLE " + std::to_string(id) + " " + nick};
}

FakeBattleMode::Lines FakeBattleMode::Received() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_received;
}

FakeBattleMode::Lines FakeBattleMode::Answered() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_answered;
}

// "JOINBATTLE <id> [password]": JOINBATTLE to the joiner, JOINEDBATTLE to everyone, then
// the battle as it stands: disabled units, script tags, the members' statuses, and the
// request for the joiner's own.
FakeBattleMode::Lines FakeBattleMode::OnJoinBattle(const std::string& params)
{
    std::string rest = params;
    // Taking the id off leaves the password: "7 pw" gives id 7 and "pw", and "7" alone an empty
    // password. An id that is no number ends as "No such battle."
    const std::optional<long long> id = Number(TakeLobbyWord(rest));
    const std::string password = rest;
    FakeBattle* battle = id ? FindLocked(static_cast<int>(*id)) : nullptr;
    // The checks run in a fixed order and the first that fails names the reason; none of them has
    // changed the battle yet.
    if (m_client.empty())
        return {"JOINBATTLEFAILED You are not logged in."};
    if (battle == nullptr)
        return {"JOINBATTLEFAILED No such battle."};
    if (ClientBattleLocked() != nullptr)
        return {"JOINBATTLEFAILED You are already in a battle."};
    if (battle->locked)
        return {"JOINBATTLEFAILED The battle is locked."};
    // A battle without a password takes any, so a needless one does no harm.
    if (!battle->password.empty() && password != battle->password)
        return {"JOINBATTLEFAILED Wrong password."};
    const std::string ids = std::to_string(battle->id);
    Lines lines{"JOINBATTLE " + ids + " " + HashText(battle->game_hash), "JOINEDBATTLE " + ids + " " + m_client};
    if (!battle->disabled_units.empty()) {
        std::string units = "DISABLEUNITS";
        for (const std::string& unit : battle->disabled_units)
            units += " " + unit;
        lines.push_back(units);
    }
    if (!battle->script_tags.empty()) {
        std::string tags = "SETSCRIPTTAGS ";
        for (std::size_t i = 0; i < battle->script_tags.size(); ++i)
            tags += (i == 0 ? "" : "\t") + battle->script_tags[i];
        lines.push_back(tags);
    }
    for (const std::string& rect : battle->start_rects)
        lines.push_back("ADDSTARTRECT " + rect);
    for (const FakeBattleMember& member : battle->members)
        lines.push_back(StatusLine(member));
    // The joiner is added only after the loop above, so his own status is not among those sent; he
    // starts with status 0 and is asked for the real one.
    battle->members.push_back({m_client, 0, 0});
    lines.push_back("REQUESTBATTLESTATUS");
    return lines;
}

FakeBattleMode::Lines FakeBattleMode::ClientLeavesLocked()
{
    FakeBattle* battle = ClientBattleLocked();
    if (battle == nullptr)
        return {};
    // Copied first, because CloseBattle erases the element that `battle` points to.
    const int id = battle->id;
    const bool own_bot =
        std::find(m_client_bots.begin(), m_client_bots.end(), battle->founder) != m_client_bots.end();
    // The host going closes his battle; a relay bot closes the battle of its host.
    if (battle->founder == m_client || own_bot)
        return CloseBattle(id);
    return LeaveAs(id, m_client);
}

// "LEAVEBATTLE": LEFTBATTLE to everyone, or BATTLECLOSED when the host leaves.
FakeBattleMode::Lines FakeBattleMode::OnLeaveBattle(const std::string& /*params*/)
{
    return ClientLeavesLocked();
}

// On refusal the returned lines are empty, `refusal` is filled and `id` is untouched; callers tell
// the two outcomes apart by the empty lines. For "0 0 * 8452 8 11 0 -5 My Map\tFun\tGame 1" the
// eight words go first and leave "My Map\tFun\tGame 1".
FakeBattleMode::Lines FakeBattleMode::OpenLocked(const std::string& params, const std::string& founder, int& id,
                                                 std::string& refusal)
{
    // "<type> <nat> <password> <port> <max players> <game hash> <rank> <map hash> <map>\t<title>\t<game>"
    std::string rest = params;
    std::optional<long long> numbers[8];
    std::string password;
    for (int i = 0; i < 8; ++i) {
        const std::string word = TakeLobbyWord(rest);
        if (i == 2)
            password = word;
        else
            numbers[i] = Number(word);
        // The third word is the password and may be any text; the other seven must be numbers. The
        // first is checked like the rest but not stored.
        if (i != 2 && !numbers[i]) {
            refusal = "Bad parameters.";
            return {};
        }
    }
    const std::size_t tab1 = rest.find('\t');
    const std::size_t tab2 = tab1 == std::string::npos ? std::string::npos : rest.find('\t', tab1 + 1);
    // Exactly two tabs are needed to part map, title and game; one fewer or one more is refused.
    if (tab2 == std::string::npos || rest.find('\t', tab2 + 1) != std::string::npos) {
        refusal = "Bad parameters.";
        return {};
    }
    FakeBattle battle;
    // The id is taken only now, so a refused request uses none up.
    battle.id = m_next_id++;
    battle.founder = founder;
    battle.nat = static_cast<int>(*numbers[1]);
    // "*" is the word for no password, because an empty one could not stand between blanks.
    battle.password = password == "*" ? std::string() : password;
    battle.port = static_cast<int>(*numbers[3]);
    battle.max_players = static_cast<int>(*numbers[4]);
    battle.game_hash = static_cast<uint32_t>(*numbers[5]);
    battle.rank = static_cast<int>(*numbers[6]);
    // A negative text wraps to the unsigned hash, so "-5" becomes 4294967291 and HashText prints
    // it as "-5" again.
    battle.map_hash = static_cast<uint32_t>(*numbers[7]);
    battle.map = rest.substr(0, tab1);
    battle.title = rest.substr(tab1 + 1, tab2 - tab1 - 1);
    battle.game = rest.substr(tab2 + 1);
    battle.members.push_back({founder, 0, 0});
    m_battles.push_back(battle);
    id = battle.id;
    return {AnnounceLines(battle).front()};
}

// "OPENBATTLE ...": BATTLEOPENED to everyone first, then OPENBATTLE to the host and the
// request for his status.
FakeBattleMode::Lines FakeBattleMode::OnOpenBattle(const std::string& params)
{
    if (m_client.empty())
        return {"OPENBATTLEFAILED You are not logged in."};
    if (ClientBattleLocked() != nullptr)
        return {"OPENBATTLEFAILED You are already in a battle."};
    int id = 0;
    std::string refusal;
    Lines lines = OpenLocked(params, m_client, id, refusal);
    // A successful open has one line at least, so empty lines mean that `refusal` holds the
    // reason.
    if (lines.empty())
        return {"OPENBATTLEFAILED " + refusal};
    lines.push_back("OPENBATTLE " + std::to_string(id));
    lines.push_back("REQUESTBATTLESTATUS");
    return lines;
}

// Private messages to the relay-host accounts; others are not the mode's (no answer).
FakeBattleMode::Lines FakeBattleMode::OnSayPrivate(const std::string& params)
{
    std::string message = params;
    // The first word is the receiver; what stays in `message` is the whole text with its blanks,
    // and the commands below are compared with it exactly.
    const std::string to = TakeLobbyWord(message);
    const std::string echo = "SAYPRIVATE " + to + " " + message;
    if (to == kRelayManagerList) {
        Lines lines{echo};
        if (message == "!listmanagers")
            lines.push_back(std::string("SAIDPRIVATE ") + kRelayManagerList + " managerlist " + kRelayManager);
        return lines;
    }
    if (to == kRelayManager) {
        Lines lines{echo};
        if (message == "!spawn") {
            // The counter is not set back for a new client, so the names run on as RelayBot1,
            // RelayBot2 and no bot name comes twice.
            const std::string bot = kRelayBotPrefix + std::to_string(++m_relay_bots);
            m_client_bots.push_back(bot);
            lines.push_back(std::string("SAIDPRIVATE ") + kRelayManager + " " + bot);
            lines.push_back("ADDUSER " + bot + " XX 0");
            lines.push_back("CLIENTSTATUS " + bot + " 64");
        }
        return lines;
    }
    // Only bots spawned for the present client listen to him; the list is emptied when the
    // connection changes.
    if (std::find(m_client_bots.begin(), m_client_bots.end(), to) != m_client_bots.end()) {
        Lines lines{echo};
        static const std::string kOpen = "!openbattle ";
        if (message.compare(0, kOpen.size(), kOpen) == 0) {
            int id = 0;
            std::string refusal;
            // The bot is the founder and first member, not the client: he still has to send
            // JOINBATTLE, though HostedBattle already counts the battle as his.
            const Lines opened = OpenLocked(message.substr(kOpen.size()), to, id, refusal);
            if (opened.empty())
                lines.push_back("SAIDPRIVATE " + to + " " + refusal);
            lines.insert(lines.end(), opened.begin(), opened.end());
        }
        return lines;
    }
    return {};
}

namespace {

// The ally number that a start box's text begins with.
std::string RectAlly(const std::string& rect)
{
    // "1 0 0 50 200" gives "1"; a text without a blank is the ally as a whole, as in
    // REMOVESTARTRECT's "1".
    return rect.substr(0, rect.find(' '));
}

} // namespace

// "ADDSTARTRECT" and "REMOVESTARTRECT" of the host's own battle: kept, and taken without
// an answer, as a server does; anyone else's are ignored.
FakeBattleMode::Lines FakeBattleMode::OnAddStartRect(const std::string& params)
{
    FakeBattle* battle = FindLocked(HostedBattle());
    if (battle == nullptr || RectAlly(params).empty())
        return {};
    auto& rects = battle->start_rects;
    // An ally has one box at most: the old one goes before the new one is added, so a changed box
    // moves to the end of the list.
    rects.erase(std::remove_if(rects.begin(), rects.end(),
                               [&](const std::string& rect) { return RectAlly(rect) == RectAlly(params); }),
                rects.end());
    rects.push_back(params);
    return {};
}

FakeBattleMode::Lines FakeBattleMode::OnRemoveStartRect(const std::string& params)
{
    FakeBattle* battle = FindLocked(HostedBattle());
    if (battle == nullptr)
        return {};
    auto& rects = battle->start_rects;
    const std::string ally = RectAlly(params);
    rects.erase(std::remove_if(rects.begin(), rects.end(), [&](const std::string& rect) { return RectAlly(rect) == ally; }),
                rects.end());
    return {};
}

// Takes any battle, whoever hosts it. The stored map and hash also show in later AnnounceLines.
FakeBattleMode::Lines FakeBattleMode::SwitchMap(int id, const std::string& map, uint32_t hash)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    FakeBattle* battle = FindLocked(id);
    if (battle == nullptr)
        return {};
    battle->map = map;
    battle->map_hash = hash;
    return {BattleInfoLine(*battle)};
}
