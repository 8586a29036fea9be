// Regrouping the players of a battle: alliances balanced by rank, and control teams
// made unique or shared. Ties break at random; every decision is logged.
#include "model/balancegroup.h"
#include "model/battle.h"

#include "core/checks.h"
#include "core/conversion.h"

#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

void BalanceGroup::AddPlayer(User* player)
{
    if (player == nullptr)
        return;
    players.push_back(player);
    ranksum += player->GetBalanceRank();
}

void BalanceGroup::AddGroup(const BalanceGroup& other)
{
    for (User* player : other.players)
        AddPlayer(player);
}

namespace {

template <class Group>
struct Balancing;

template <>
struct Balancing<Alliance> {
    static constexpr const char* kLowest = "number of lowestrank alliances with same rank=%d";
    static void Join(Alliance& to, const Alliance& clan) { to.AddAlliance(clan); }
};

template <>
struct Balancing<ControlTeam> {
    static constexpr const char* kLowest = "number of lowestrank teams with same rank=%d";
    static void Join(ControlTeam& to, const ControlTeam& clan) { to.AddTeam(clan); }
};

// The runtime library's generator, never seeded here.
size_t RandomBelow(size_t k)
{
    return static_cast<size_t>(std::rand()) % k;
}

void Shuffle(std::vector<User*>& players)
{
    const size_t count = players.size();
    for (size_t i = 0; i < count; ++i)
        std::swap(players[i], players[i + RandomBelow(count - i)]);
}

bool CompareBalanceRank(const User* a, const User* b)
{
    ASSERT_LOGIC(a != nullptr && b != nullptr, "fail in Autobalance, NULL player");
    return a->GetBalanceRank() > b->GetBalanceRank();
}

// Sorts the groups weakest first (equal sums keep their order) and picks one of those
// level with the weakest at random. There is at least one group.
template <class Group>
Group& ChooseWeakest(std::vector<Group>& groups)
{
    std::stable_sort(groups.begin(), groups.end());
    const float lowest = groups.front().ranksum;
    size_t level = 1;
    while (level < groups.size() && std::fabs(groups[level].ranksum - lowest) <= 0.01f)
        ++level;
    wxLogMessage(Balancing<Group>::kLowest, static_cast<int>(level));
    return groups[RandomBelow(level)];
}

// Shuffles the players, orders them strongest first unless type is 1, and puts each clan
// kept whole and then every other player into the weakest group at the time.
template <class Group>
void PlacePlayers(std::vector<Group>& groups, std::vector<User*>& players, int type, bool clans, bool strong_clans)
{
    Shuffle(players);
    std::map<wxString, Group> clangroups;
    if (clans)
        for (User* player : players)
            if (!player->GetClan().empty())
                clangroups[player->GetClan()].AddPlayer(player);
    if (type != 1)
        std::stable_sort(players.begin(), players.end(), CompareBalanceRank);

    // No group to place anybody into (no start positions known): nobody is placed.
    if (groups.empty())
        return;

    const size_t numplayers = players.size();
    const size_t numgroups = groups.size();
    for (auto clan = clangroups.begin(); clan != clangroups.end();) {
        const size_t members = clan->second.players.size();
        // A clan larger than a fair share would unbalance the game.
        if (members < 2 || (!strong_clans && members > (numplayers + numgroups - 1) / numgroups)) {
            wxLogMessage("removing clan %s", clan->first);
            clan = clangroups.erase(clan);
            continue;
        }
        wxLogMessage("Inserting clan %s", clan->first);
        Balancing<Group>::Join(ChooseWeakest(groups), clan->second);
        ++clan;
    }

    for (User* player : players) {
        if (clangroups.count(player->GetClan()))
            wxLogMessage("clanner already added, nick=%s", player->GetNick());
        else
            ChooseWeakest(groups).AddPlayer(player);
    }
}

} // namespace

void Battle::Autobalance(int type, bool clans, bool strong_clans, int numallyteams)
{
    wxLogMessage("Autobalancing alliances, type=%d, clans=%d, strong_clans=%d, numallyteams=%d", type, int(clans),
                 int(strong_clans), numallyteams);
    DoAction("is auto-balancing alliances ...");
    numallyteams = std::clamp(numallyteams, 0, 16);

    std::vector<Alliance> alliances;
    if (numallyteams > 0) {
        for (int i = 0; i < numallyteams; ++i)
            alliances.emplace_back(i);
    } else {
        // One alliance per start box, and at least two.
        for (const auto& box : GetStartRects())
            if (box.second.IsOk())
                alliances.emplace_back(static_cast<int>(box.first));
        int next = alliances.empty() ? 0 : alliances.back().number + 1;
        while (alliances.size() < 2)
            alliances.emplace_back(next++);
    }
    wxLogMessage("number of alliances: %u", static_cast<unsigned int>(alliances.size()));

    // Players who share a control team move together: the last of them stands for it.
    std::map<int, User*> byteam;
    for (int i = 0; i < GetNumUsers(); ++i) {
        User& user = GetUser(i);
        if (!user.GetBattleStatus().spectator)
            byteam[user.GetBattleStatus().team] = &user;
    }
    std::vector<User*> players;
    for (const auto& entry : byteam)
        players.push_back(entry.second);

    PlacePlayers(alliances, players, type, clans, strong_clans);

    const int numusers = GetNumUsers();
    for (size_t a = 0; a < alliances.size(); ++a) {
        for (User* member : alliances[a].players) {
            ASSERT_LOGIC(member != nullptr, "fail in Autobalance, NULL player");
            const int team = member->GetBattleStatus().team;
            wxLogMessage("setting team %d to alliance %d", team, static_cast<int>(a));
            for (int i = 0; i < numusers; ++i) {
                User& user = GetUser(i);
                if (user.GetBattleStatus().team == team)
                    ForceAlly(user, alliances[a].number);
            }
        }
    }
}

void Battle::FixTeamIDs(int type, bool clans, bool strong_clans, int numcontrolteams)
{
    wxLogMessage("Autobalancing teams, type=%d, clans=%d, strong_clans=%d, numcontrolteams=%d", type, int(clans),
                 int(strong_clans), numcontrolteams);
    int count = numcontrolteams == 0 ? GetNumUsers() : numcontrolteams;
    // Fixed or random map positions: no more teams than the map has positions.
    const long startpostype = StringToLong(GetOptionsWrapper().GetValue("startpostype", EngineOptions));
    if (startpostype == 0 || startpostype == 1)
        count = std::min(count, LoadMap().info.posCount);
    count = std::min(count, 16);

    const int numplayers = GetNumUsers() - static_cast<int>(GetSpectators());
    if (numplayers <= count) {
        DoAction("is making control teams unique...");
        std::set<int> taken;
        for (int i = 0; i < GetNumUsers(); ++i)
            if (!GetUser(i).GetBattleStatus().spectator)
                taken.insert(GetUser(i).GetBattleStatus().team);
        // Only duplicates move, each to the lowest number nobody holds yet.
        std::set<int> used;
        int next = 0;
        for (int i = 0; i < GetNumUsers(); ++i) {
            User& user = GetUser(i);
            if (user.GetBattleStatus().spectator)
                continue;
            if (used.insert(user.GetBattleStatus().team).second)
                continue;
            while (taken.count(next) || used.count(next))
                ++next;
            ForceTeam(user, next);
            used.insert(next);
        }
        return;
    }

    DoAction("is auto-balancing control teams ...");
    std::vector<ControlTeam> teams;
    for (int i = 0; i < count; ++i)
        teams.emplace_back(i);
    wxLogMessage("number of teams: %u", static_cast<unsigned int>(teams.size()));

    std::vector<User*> players;
    for (int i = 0; i < GetNumUsers(); ++i)
        if (!GetUser(i).GetBattleStatus().spectator)
            players.push_back(&GetUser(i));

    PlacePlayers(teams, players, type, clans, strong_clans);

    for (size_t i = 0; i < teams.size(); ++i) {
        for (User* member : teams[i].players) {
            ASSERT_LOGIC(member != nullptr, "fail in Autobalance teams, NULL player");
            wxLogMessage("setting player %s to team and ally %d", member->GetNick(), static_cast<int>(i));
            ForceTeam(*member, teams[i].number);
            ForceAlly(*member, teams[i].number);
        }
    }
}
