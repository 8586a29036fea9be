// The demo lobby's battles: one of every kind the battle list shows, on every stand-in
// map and game, and two on content nobody has.
#include "support/demolobby/demolobby.h"

namespace {

// Who walks or is invited into a battle comes unready; the room answers make him ready.
int Arriving(int status)
{
    return status & ~static_cast<int>(BattleRoomAnswers::kReady);
}

constexpr int kInGame = 1;
constexpr int Rank(int rank) { return rank << 2; }

// The content that is installed nowhere, for the missing icons and the download menu.
const std::pair<std::string, uint32_t> kMissingMap{"Thornwood Vale v2", 0x5EEDB0A7u};
const char* const kMissingGame = "Skyforge 0.9";

// What the founder of battle 1 has set for its game: a unit restricted to a count and an
// option apart from its default, which a user gets as he joins, and the option the
// founder changes a while later. Nothing for another battle or a game he does not know.
struct FounderSettings
{
    std::string unit;
    int count = 0;
    std::string option;
    std::string value;
    std::string later_option;
    std::string later_value;
};

FounderSettings FounderSettingsOf(const DemoBattle& battle)
{
    if (battle.id != DemoLobby::kOptionBattle)
        return {};
    if (battle.game == "Veldt Wars 3.1")
        return {"ash_vulture", 1, "game/modoptions/startmetal", "2500", "game/modoptions/incomemult", "1.5"};
    if (battle.game == "Iron Tide 1.4")
        return {"tide_leviathan", 0, "game/modoptions/shipyardlimit", "one", "game/modoptions/tidalpower", "1.5"};
    return {};
}

} // namespace

std::vector<DemoUser> DemoBattleUsers()
{
    return {
        {"Galvan", "FR", Rank(5)},  {"Hesper", "IT", Rank(3)},  {"Iskra", "RU", Rank(2)},
        {"Jorund", "NO", Rank(4)},  {"Kestrel", "CA", Rank(1)}, {"Liora", "BR", Rank(0)},
        {"Mirek", "CZ", Rank(3)},   {"Nadira", "ES", Rank(2) | kInGame}, {"Oswin", "AU", Rank(5) | kInGame},
        {"Petra", "JP", Rank(4)},   {"Quill", "KR", Rank(0)},   {"Rowan", "IE", Rank(2)},
        {"Sabel", "AR", Rank(3)},   {"Tamsin", "NZ", Rank(1)},  {"Ulric", "DK", Rank(2)},
        {"Vesna", "HR", Rank(4)},   {"Wynn", "BE", Rank(1)},    {"Xenia", "GR", Rank(3)},
        {"Yorick", "AT", Rank(0)},
    };
}

std::vector<DemoBattle> DemoBattles(const std::vector<std::pair<std::string, uint32_t>>& maps,
                                    const std::vector<std::string>& games)
{
    std::vector<DemoBattle> battles;
    if (maps.empty() || games.empty())
        return battles;
    const auto add = [&](int id, const std::string& founder, const std::string& title, std::size_t map,
                         std::size_t game) -> DemoBattle& {
        DemoBattle battle;
        battle.id = id;
        battle.founder = founder;
        battle.title = title;
        battle.map = maps[map % maps.size()].first;
        battle.map_hash = maps[map % maps.size()].second;
        battle.game = games[game % games.size()];
        battles.push_back(battle);
        return battles.back();
    };
    add(1, "Marshal", "Demo battle: all welcome", 0, 0).players = {"Eskel"};
    DemoBattle& friends = add(2, "Galvan", "Friends only (password: demo)", 1, 1);
    friends.passworded = true;
    friends.max_players = 4;
    friends.players = {"Fennick"};
    add(3, "Hesper", "Newcomers' 2v2", 2, 0).players = {"Kestrel"};
    DemoBattle& duel = add(4, "Iskra", "Duel: first to three", 3, 1);
    duel.max_players = 2;
    duel.players = {"Liora"};
    DemoBattle& clan = add(5, "Jorund", "Waiting for the clan", 4, 0);
    clan.locked = true;
    clan.players = {"Mirek"};
    // Its founder's in-game bit says the game runs.
    DemoBattle& running = add(6, "Dunmore", "Long game, come and watch", 0, 1);
    running.players = {"Nadira", "Oswin"};
    DemoBattle& veterans = add(7, "Ansgar", "Experienced players only", 1, 0);
    veterans.rank = 4;
    veterans.players = {"Petra"};
    DemoBattle& watched = add(8, "Sabel", "Spectators welcome", 2, 1);
    watched.players = {"Quill", "Rowan", "Tamsin"};
    watched.spectators = 2;
    DemoBattle& bots = add(9, "Brannoch", "Bots against humans", 3, 0);
    bots.max_players = 6;
    bots.bots = {{"Ironclad", "Brannoch", "DemoAI"}, {"Rustbucket", "Brannoch", "DemoAI"}};
    DemoBattle& missing_map = add(10, "Ulric", "New map: fetch it first", 4, 0);
    missing_map.map = kMissingMap.first;
    missing_map.map_hash = kMissingMap.second;
    add(11, "Vesna", "Trying a new game", 4, 1).game = kMissingGame;
    DemoBattle& closed = add(12, "Wynn", "Closed and passworded", 0, 0);
    closed.locked = true;
    closed.passworded = true;
    closed.max_players = 3;
    return battles;
}

FakeBattle DemoFakeBattle(const DemoBattle& battle)
{
    FakeBattle fake;
    fake.id = battle.id;
    fake.founder = battle.founder;
    fake.max_players = battle.max_players;
    fake.rank = battle.rank;
    fake.password = battle.passworded ? DemoLobby::kBattlePassword : "";
    fake.map_hash = battle.map_hash;
    fake.map = battle.map;
    fake.title = battle.title;
    fake.game_hash = battle.game_hash;
    fake.game = battle.game;
    fake.locked = battle.locked;
    fake.spectators = battle.spectators;
    // Each on a team of his own, two alliances, in colours of their own.
    static const int kColours[] = {0x2040E0, 0x20C020, 0xE0C020, 0xC020C0, 0x20C0E0, 0x808080};
    fake.members.push_back({battle.founder, FakeBattleMode::PlayerStatus(0, 0), kColours[0]});
    for (std::size_t i = 0; i < battle.players.size(); ++i) {
        const int place = static_cast<int>(i) + 1;
        fake.members.push_back({battle.players[i], FakeBattleMode::PlayerStatus(place, place % 2), kColours[place % 6]});
    }
    // A bot plays on team 1, ally 1, ready and synced, in steel blue.
    for (const DemoBot& bot : battle.bots)
        fake.bots.push_back({bot.nick, bot.owner, bot.ai, 4195398, 11829830});
    fake.script_tags.push_back(DemoLobby::kStartPosTypeTag);
    const FounderSettings founder = FounderSettingsOf(battle);
    if (!founder.unit.empty()) {
        fake.disabled_units.push_back(founder.unit);
        fake.script_tags.push_back("game/restrict/" + founder.unit + "=" + std::to_string(founder.count));
        fake.script_tags.push_back(founder.option + "=" + founder.value);
    }
    fake.start_rects = DemoLobby::DemoStartRects();
    return fake;
}

std::vector<std::string> DemoLobby::DemoStartRects()
{
    // The two alliances in opposite corners.
    return {"0 0 0 60 60", "1 140 140 200 200"};
}

void DemoLobby::TakeSuggestion(const std::string& action)
{
    const std::string prefix = "suggests ";
    if (action.compare(0, prefix.size(), prefix) != 0)
        return;
    const std::string map = action.substr(prefix.size());
    const std::optional<FakeBattle> battle = m_battle_mode.Battle(m_battle_mode.ClientBattle());
    if (!battle || !IsDemoUser(battle->founder))
        return;
    for (const auto& known : m_maps) {
        if (known.first == map) {
            m_switch_battle = battle->id;
            m_switch_map = known;
        }
    }
}

std::vector<std::string> DemoBattleLines(const DemoBattle& battle)
{
    return FakeBattleMode::AnnounceLines(DemoFakeBattle(battle));
}

std::vector<std::string> DemoLobby::BattleTraffic(int second)
{
    std::vector<std::string> lines;
    if (m_nick.empty())
        return lines;
    // A guest's suggestion, taken by the demo host a moment after it was made.
    if (m_switch_battle != -1) {
        lines = m_battle_mode.SwitchMap(m_switch_battle, m_switch_map.first, m_switch_map.second);
        for (DemoBattle& shown : m_battles) {
            if (shown.id == m_switch_battle) {
                shown.map = m_switch_map.first;
                shown.map_hash = m_switch_map.second;
            }
        }
        m_switch_battle = -1;
    }
    // The two who walk in and out go through the battle mode, so that a client in their
    // battle sees them in its room with their status.
    const auto walk = [&](bool& in, int id, const char* nick, int team) {
        in = !in;
        const std::vector<std::string> moved =
            in ? m_battle_mode.JoinAs(id, nick, Arriving(FakeBattleMode::PlayerStatus(team, team % 2)), 0xE08020)
               : m_battle_mode.LeaveAs(id, nick);
        lines.insert(lines.end(), moved.begin(), moved.end());
    };
    if (second % 4 == 0)
        walk(m_passing_user_in, 3, kPassingUser, 2);
    if (second % 6 == 3)
        walk(m_visiting_user_in, 1, kVisitingUser, 2);
    if (second % 7 == 0) {
        for (DemoBattle& battle : m_battles) {
            if (battle.id != 8)
                continue;
            // One of the players sits out now and then.
            battle.spectators = battle.spectators == 2 ? 1 : 2;
            lines.push_back("UPDATEBATTLEINFO 8 " + std::to_string(battle.spectators) + " 0 " +
                            std::to_string(static_cast<int32_t>(battle.map_hash)) + " " + battle.map);
        }
    }
    if (second % 120 == 30 && !m_passing_open && !m_passing_battle.founder.empty()) {
        m_passing_open = true;
        m_battle_mode.AddBattle(DemoFakeBattle(m_passing_battle));
        const std::vector<std::string> opened = DemoBattleLines(m_passing_battle);
        lines.insert(lines.end(), opened.begin(), opened.end());
    } else if (second % 120 == 90 && m_passing_open) {
        m_passing_open = false;
        const std::vector<std::string> closed = m_battle_mode.CloseBattle(kPassingBattle);
        lines.insert(lines.end(), closed.begin(), closed.end());
    }
    // A battle the client hosts gets two players a few seconds after it opened; they go
    // with it when the host leaves.
    const int hosted = m_battle_mode.HostedBattle();
    if (hosted != m_guest_battle) {
        m_guest_battle = hosted;
        m_guest_countdown = hosted == -1 ? 0 : kGuestDelaySeconds;
    } else if (m_guest_countdown > 0 && --m_guest_countdown == 0) {
        for (int i = 0; i < 2; ++i) {
            const std::vector<std::string> joined =
                m_battle_mode.JoinAs(hosted, kGuests[i], Arriving(FakeBattleMode::PlayerStatus(i + 1, 1)),
                                     0x20A0E0 + i * 0x4000);
            lines.insert(lines.end(), joined.begin(), joined.end());
        }
    }
    // The room learns who came and went; those who came get ready when their time comes.
    for (const std::string& line : lines)
        m_room.Observe(line);
    const std::vector<std::string> room = m_room.Tick();
    lines.insert(lines.end(), room.begin(), room.end());
    // The founder of battle 1 changes an option a while after the client came in, as a
    // host does while the players gather.
    const bool in_option_battle = m_battle_mode.ClientBattle() == kOptionBattle;
    if (in_option_battle != m_option_joined) {
        m_option_joined = in_option_battle;
        m_option_countdown = in_option_battle ? kOptionDelaySeconds : 0;
    } else if (m_option_countdown > 0 && --m_option_countdown == 0) {
        for (const DemoBattle& battle : m_battles)
            if (battle.id == kOptionBattle)
                for (const std::string& line : DemoHostWelcome(battle))
                    lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> DemoHostWelcome(const DemoBattle& battle)
{
    const FounderSettings founder = FounderSettingsOf(battle);
    if (founder.later_option.empty())
        return {};
    return {"SETSCRIPTTAGS " + founder.later_option + "=" + founder.later_value};
}
