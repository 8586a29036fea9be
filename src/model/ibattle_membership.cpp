// Who is in a battle and with which settings: members and AI players, the founder test,
// player numbers, free teams, alliances, positions and colours, and the palettes.
#include "model/ibattle.h"

#include "core/checks.h"
#include "core/loglevel.h"

#include <wx/log.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// The colours handed to members who join.
constexpr unsigned char kFreeColours[16][3] = {
    {240, 210, 0}, {128, 128, 128}, {0, 0, 128},   {0, 0, 255},   {0, 128, 0},   {0, 255, 0},
    {0, 128, 128}, {0, 255, 255},   {128, 0, 0},   {255, 0, 0},   {128, 0, 128}, {255, 0, 255},
    {128, 128, 0}, {255, 255, 0},   {192, 192, 192}, {0, 220, 250},
};
constexpr int kNumFreeColours = 16;
// How far apart in each of red, green and blue two colours may be and still look alike.
constexpr int kSimilarColours = 10;

constexpr int Distance(int a, int b)
{
    return a < b ? b - a : a - b;
}

// Whether every two entries are more than twice the likeness apart in some channel: then a
// colour looks like one entry at most.
constexpr bool EntriesFarApart()
{
    for (int a = 0; a < kNumFreeColours; ++a)
        for (int b = a + 1; b < kNumFreeColours; ++b) {
            bool far = false;
            for (int c = 0; c < 3; ++c)
                far = far || Distance(kFreeColours[a][c], kFreeColours[b][c]) > 2 * kSimilarColours;
            if (!far)
                return false;
        }
    return true;
}
static_assert(EntriesFarApart(), "a colour must look like one free colour at most");

// Made once: a colour made from its values is a heap object, and every join compares each
// member with these.
const wxColour& FreeColour(int index)
{
    static const std::vector<wxColour> colours = [] {
        std::vector<wxColour> made;
        for (const auto& rgb : kFreeColours)
            made.emplace_back(rgb[0], rgb[1], rgb[2]);
        return made;
    }();
    return colours[static_cast<std::size_t>(index)];
}

// The entry a colour looks like, or -1.
int LooksLike(const wxColour& colour)
{
    const int red = colour.Red();
    const int green = colour.Green();
    const int blue = colour.Blue();
    for (int entry = 0; entry < kNumFreeColours; ++entry) {
        const unsigned char* rgb = kFreeColours[entry];
        if (Distance(red, rgb[0]) <= kSimilarColours && Distance(green, rgb[1]) <= kSimilarColours &&
            Distance(blue, rgb[2]) <= kSimilarColours)
            return entry;
    }
    return -1;
}

// The same, knowing without reading its values the copies of an entry and of the unset
// colour, which share their data: most members' colours are one or the other.
int EntryOf(const wxColour& colour)
{
    struct Known
    {
        const wxObjectRefData* entries[kNumFreeColours];
        const wxObjectRefData* unset;
        int unset_entry;
    };
    static const Known known = [] {
        Known made{};
        for (int entry = 0; entry < kNumFreeColours; ++entry)
            made.entries[entry] = FreeColour(entry).GetRefData();
        made.unset = UnsetBattleColour().GetRefData();
        made.unset_entry = LooksLike(UnsetBattleColour());
        return made;
    }();
    const wxObjectRefData* data = colour.GetRefData();
    if (data != nullptr) {
        if (data == known.unset)
            return known.unset_entry;
        for (int entry = 0; entry < kNumFreeColours; ++entry)
            if (known.entries[entry] == data)
                return entry;
    }
    return LooksLike(colour);
}

// The colours the host's colour fixing hands out, in their order.
const unsigned long kFixColours[] = {
    0xFF0000, 0xFF00EC, 0xAB59E1, 0x0000FF, 0x7AB4FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFB300, 0xA20000, 0xA20096,
    0x6D398F, 0x0000A2, 0x005F85, 0x008C8C, 0x00A200, 0xA2A200, 0xA27200, 0x808080, 0xB8B8B8, 0xFFBEBE,
};

// Members whose colour takes a free colour up.
bool CountsForColour(const User& member, const User* leftout)
{
    return &member != leftout && !member.GetBattleStatus().spectator;
}

} // namespace

bool IBattle::IsFounderMe()
{
    return m_opts.founder == GetMe().GetNick() || (m_opts.relay_hosted && !m_generating_script);
}

User& IBattle::GetFounder() const
{
    // Asked for every status of every member: the record found last is still the one the
    // founder's nick finds while nothing has left or been replaced in the list and its nick
    // is still the founder's.
    if (m_founder_kept != nullptr && m_founder_removals == GetRemovalCount() &&
        m_founder_kept->GetNick() == m_opts.founder)
        return *m_founder_kept;
    User& founder = GetUser(m_opts.founder);
    m_founder_kept = &founder;
    m_founder_removals = GetRemovalCount();
    return founder;
}

int IBattle::GetPlayerNum(const User& user)
{
    for (int i = 0; i < GetNumUsers(); ++i)
        if (GetUser(i).GetNick() == user.GetNick())
            return i;
    ASSERT_EXCEPTION(false, _T("The player is not in this game."));
    return -1;
}

int IBattle::GetMyPlayerNum()
{
    return GetPlayerNum(GetMe());
}

unsigned int IBattle::GetNumPlayers() const
{
    return static_cast<unsigned int>(GetNumUsers()) - GetNumBots();
}

bool IBattle::IsEveryoneReady() const
{
    for (int i = 0; i < GetNumUsers(); ++i) {
        const UserBattleStatus& bs = GetUser(i).GetBattleStatus();
        if (!bs.IsBot() && !bs.spectator && !bs.ready)
            return false;
    }
    return true;
}

User& IBattle::OnUserAdded(User& user)
{
    bool founderme = false;
    return OnUserAdded(user, founderme);
}

User& IBattle::OnUserAdded(User& user, bool& founderme)
{
    // What can fail (my own record not listed) is asked before the user is listed.
    const bool isme = &user == &GetMe();
    founderme = IsFounderMe();
    AddUser(user);
    UserBattleStatus& bs = user.GetBattleStatus();
    bs.spectator = false;
    bs.ready = false;
    bs.sync = 0;
    if (!bs.IsBot()) {
        int team = 0;
        int ally = 0;
        FreeTeamAndAlly(isme, team, ally);
        bs.team = team;
        bs.ally = ally;
        bs.colour = GetFreeColour(user);
    }
    if (founderme && (bs.pos.x < 0 || bs.pos.y < 0)) {
        bs.pos = GetFreePosition();
        SendUserPosition(user);
    }
    return user;
}

User& IBattle::OnBotAdded(const wxString& nick, const UserBattleStatus& bs)
{
    // A replaced AI player must leave the member list before its record goes.
    if (m_bots.count(nick))
        RemoveUser(nick);
    m_bots.erase(nick);
    User& bot = m_bots.emplace(nick, User(nick)).first->second;
    bot.UpdateBattleStatus(bs);
    return OnUserAdded(bot);
}

void IBattle::OnUserLeft(User& user)
{
    // The member is taken out before anything that can fail, and what is needed of an AI
    // player's record is read before it goes: no list may keep a pointer to a record gone.
    const wxString nick = user.GetNick();
    const bool spectator = user.GetBattleStatus().spectator;
    RemoveUser(nick);
    bool isme = false;
    const std::map<wxString, User>::iterator bot = m_bots.find(nick);
    if (bot != m_bots.end() && &bot->second == &user) {
        m_bots.erase(bot); // destroys the user
    } else {
        user.SetBattle(nullptr);
        isme = &user == &GetMe();
    }
    if (IsFounderMe() && spectator) {
        // The count never goes below nothing, whatever was announced before.
        if (m_opts.spectators > 0)
            --m_opts.spectators;
        SendHostInfo(HI_Spectators);
    }
    if (isme)
        OnSelfLeftBattle();
}

void IBattle::OnUserBattleStatusUpdated(User& user, const UserBattleStatus& status)
{
    const bool wasspectator = user.GetBattleStatus().spectator;
    const int oldteam = user.GetBattleStatus().team;
    const int oldally = user.GetBattleStatus().ally;
    user.UpdateBattleStatus(status);
    if (!IsFounderMe())
        return;
    if (wasspectator != status.spectator) {
        if (status.spectator)
            ++m_opts.spectators;
        else if (m_opts.spectators > 0)
            --m_opts.spectators;
        SendHostInfo(HI_Spectators);
    }
    if (!m_opts.lock_balance)
        return;
    // The founder's record keeps the balance; nothing goes to the server.
    if (user.GetBattleStatus().team != oldteam)
        IBattle::ForceTeam(user, oldteam);
    if (user.GetBattleStatus().ally != oldally)
        IBattle::ForceAlly(user, oldally);
}

bool IBattle::MayChange(const User& user)
{
    return IsFounderMe() || user.GetBattleStatus().IsBot();
}

void IBattle::KickPlayer(User& user)
{
    if (MayChange(user))
        OnUserLeft(user);
}

void IBattle::ForceSide(User& user, int side)
{
    if (MayChange(user))
        user.GetBattleStatus().side = side;
}

void IBattle::ForceTeam(User& user, int team)
{
    if (MayChange(user))
        user.GetBattleStatus().team = team;
}

void IBattle::ForceAlly(User& user, int ally)
{
    if (MayChange(user))
        user.GetBattleStatus().ally = ally;
}

void IBattle::ForceSpectator(User& user, bool spectator)
{
    if (MayChange(user))
        user.GetBattleStatus().spectator = spectator;
}

void IBattle::SetHandicap(User& user, int handicap)
{
    if (MayChange(user))
        user.GetBattleStatus().handicap = handicap;
}

void IBattle::ForceColour(User& user, const wxColour& colour)
{
    if (MayChange(user))
        user.GetBattleStatus().colour = colour;
}

int IBattle::GetFreeTeam(bool excludeme)
{
    int team = 0;
    int ally = 0;
    FreeTeamAndAlly(excludeme, team, ally);
    return team;
}

int IBattle::GetFreeAlly(bool excludeme)
{
    int team = 0;
    int ally = 0;
    FreeTeamAndAlly(excludeme, team, ally);
    return ally;
}

void IBattle::FreeTeamAndAlly(bool excludeme, int& team, int& ally)
{
    // The smallest number from 0 on that no member (but me, when asked) holds. It is never
    // above the member count, so one pass marks the numbers from 0 to that count, the
    // teams in the first half of the marks and the alliances in the second.
    const User* me = excludeme ? &GetMe() : nullptr;
    const int members = GetNumUsers();
    const std::size_t half = static_cast<std::size_t>(members) + 1;
    char on_stack[128] = {};
    std::vector<char> on_heap;
    char* teams = on_stack;
    if (2 * half > sizeof on_stack) {
        on_heap.assign(2 * half, 0);
        teams = on_heap.data();
    }
    char* const allies = teams + half;
    for (int i = 0; i < members; ++i) {
        const User& member = GetUnorderedUser(i);
        if (&member == me)
            continue;
        const UserBattleStatus& bs = member.GetBattleStatus();
        if (bs.team >= 0 && bs.team <= members)
            teams[bs.team] = 1;
        if (bs.ally >= 0 && bs.ally <= members)
            allies[bs.ally] = 1;
    }
    team = 0;
    while (teams[team] != 0)
        ++team;
    ally = 0;
    while (allies[ally] != 0)
        ++ally;
}

UserPosition IBattle::GetFreePosition()
{
    const MapInfo& info = LoadMap().info;
    const int count = std::min(std::max(info.posCount, 0), 16);
    for (int i = 0; i < count; ++i) {
        const StartPos& start = info.positions[i];
        UserPosition pos;
        pos.x = std::clamp(start.x, 0, std::max(info.width, 0));
        pos.y = std::clamp(start.y, 0, std::max(info.height, 0));
        // A position off the map is handed out limited to it: a member who holds it in
        // either form has it.
        bool taken = false;
        for (int m = 0; m < GetNumUsers() && !taken; ++m) {
            const UserBattleStatus& bs = GetUser(m).GetBattleStatus();
            taken = !bs.spectator && ((bs.pos.x == start.x && bs.pos.y == start.y) ||
                                      (bs.pos.x == pos.x && bs.pos.y == pos.y));
        }
        if (!taken)
            return pos;
    }
    UserPosition centre;
    centre.x = info.width / 2;
    centre.y = info.height / 2;
    return centre;
}

wxColour IBattle::GetFreeColour(const User& leftout)
{
    return FreeColourLeavingOut(&leftout);
}

wxColour IBattle::GetFreeColour()
{
    return FreeColourLeavingOut(nullptr);
}

wxColour IBattle::FreeColourLeavingOut(const User* leftout)
{
    // How many counted members look like each entry. The result does not depend on the
    // members' order: the first entry no member looks like, else the one the fewest do.
    int sharing[kNumFreeColours] = {};
    const int members = GetNumUsers();
    for (int i = 0; i < members; ++i) {
        const User& member = GetUnorderedUser(i);
        if (CountsForColour(member, leftout)) {
            const int entry = EntryOf(member.GetBattleStatus().colour);
            if (entry >= 0)
                ++sharing[entry];
        }
    }
    int best = 0;
    for (int entry = 0; entry < kNumFreeColours; ++entry) {
        if (sharing[entry] == 0)
            return FreeColour(entry);
        if (sharing[entry] < sharing[best])
            best = entry;
    }
    return FreeColour(best);
}

const std::vector<wxColour>& IBattle::GetFixColoursPalette()
{
    static const std::vector<wxColour> palette = [] {
        std::vector<wxColour> colours;
        for (unsigned long rgb : kFixColours)
            colours.emplace_back((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        return colours;
    }();
    return palette;
}

wxColour IBattle::GetFixColour(int i)
{
    const std::vector<wxColour>& palette = GetFixColoursPalette();
    if (i >= 0 && static_cast<size_t>(i) < palette.size())
        return palette[i];
    return wxColour(127, 127, 127);
}

int IBattle::GetColourDifference(const wxColour& a, const wxColour& b)
{
    return std::max({std::abs(int(a.Red()) - int(b.Red())), std::abs(int(a.Green()) - int(b.Green())),
                     std::abs(int(a.Blue()) - int(b.Blue()))});
}

int IBattle::GetClosestFixColour(const wxColour& col, const std::vector<int>& excluded, int& difference)
{
    const std::vector<wxColour>& palette = GetFixColoursPalette();
    VX_LOG_MESSAGE("GetClosestFixColour %d %d", int(palette.size()), int(excluded.size()));
    int best = 1024;
    int result = 0;
    for (size_t i = 0; i < palette.size(); ++i) {
        if (i < excluded.size() && excluded[i] != 0)
            continue;
        const int d = GetColourDifference(palette[i], col);
        if (d < best) {
            best = d;
            result = static_cast<int>(i);
        }
    }
    difference = best;
    VX_LOG_MESSAGE("GetClosestFixColour result=%d diff=%d", result, difference);
    return result;
}
