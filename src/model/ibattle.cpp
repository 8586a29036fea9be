// The battle's map and game, start boxes, restrictions and copies.
#include "model/ibattle.h"

#include "content/tarnelcorvanelib.h"

#include <utility>
#include <vector>

IBattle::IBattle(const IBattle& other)
    : UserList(other),
      m_in_battle(other.m_in_battle),
      m_map_loaded(other.m_map_loaded),
      m_mod_loaded(other.m_mod_loaded),
      m_map_exists(other.m_map_exists),
      m_mod_exists(other.m_mod_exists),
      m_local_map(other.m_local_map),
      m_local_mod(other.m_local_mod),
      m_host_map(other.m_host_map),
      m_host_mod(other.m_host_mod),
      m_restricted_units(other.m_restricted_units),
      m_opt_wrap(other.m_opt_wrap),
      m_opts(other.m_opts),
      m_ingame(other.m_ingame),
      m_generating_script(other.m_generating_script),
      m_rects(other.m_rects),
      m_preset(other.m_preset),
      m_bots(other.m_bots),
      m_parsed_teams(other.m_parsed_teams),
      m_parsed_allies(other.m_parsed_allies)
{
    // The copied user list still points at the other battle's bots; this redirects those entries
    // to the copies held here.
    RebindMembers(other.m_bots, m_bots);
}

IBattle& IBattle::operator=(const IBattle& other)
{
    if (this == &other)
        return *this;
    UserList::operator=(other);
    m_in_battle = other.m_in_battle;
    m_map_loaded = other.m_map_loaded;
    m_mod_loaded = other.m_mod_loaded;
    m_map_exists = other.m_map_exists;
    m_mod_exists = other.m_mod_exists;
    m_local_map = other.m_local_map;
    m_local_mod = other.m_local_mod;
    m_host_map = other.m_host_map;
    m_host_mod = other.m_host_mod;
    m_restricted_units = other.m_restricted_units;
    m_opt_wrap = other.m_opt_wrap;
    m_opts = other.m_opts;
    m_ingame = other.m_ingame;
    m_generating_script = other.m_generating_script;
    m_rects = other.m_rects;
    m_preset = other.m_preset;
    m_bots = other.m_bots;
    m_parsed_teams = other.m_parsed_teams;
    m_parsed_allies = other.m_parsed_allies;
    // Must come after both the user list and the bots have been assigned, since it matches one
    // against the other.
    RebindMembers(other.m_bots, m_bots);
    return *this;
}

// Works in two passes: the first walks the user list by index and collects the bots to redirect,
// the second enters them. Adding during the walk could change the list under the index.
void IBattle::RebindMembers(const std::map<wxString, User>& from, std::map<wxString, User>& to)
{
    std::vector<User*> own;
    for (int i = 0; i < GetNumUsers(); ++i) {
        User& member = GetUser(i);
        const auto source = from.find(member.GetNick());
        const auto target = to.find(member.GetNick());
        // The address is compared, not just the nick: a member who merely shares a bot's name is a
        // different object and is left as he is.
        if (source != from.end() && &source->second == &member && target != to.end())
            own.push_back(&target->second);
    }
    for (User* user : own)
        AddUser(*user);
}

// Presence in the local content; a listed name with another hash is another map.
bool IBattle::MapAvailable() const
{
    // Without a hash from the host, the name alone decides.
    return m_host_map.hash.empty() ? corvane().MapExists(m_host_map.name)
                                   : corvane().MapExists(m_host_map.name, m_host_map.hash);
}

bool IBattle::ModAvailable() const
{
    return m_host_mod.hash.empty() ? corvane().ModExists(m_host_mod.name)
                                   : corvane().ModExists(m_host_mod.name, m_host_mod.hash);
}

void IBattle::SetHostMap(const wxString& name, const wxString& hash)
{
    // A repeated announcement of the same map keeps the loaded record, which would otherwise be
    // fetched again.
    if (name == m_host_map.name && hash == m_host_map.hash)
        return;
    // The old local record stays until LoadMap replaces it, so code that needs the new map's data
    // must go through LoadMap.
    m_map_loaded = false;
    m_host_map.name = name;
    m_host_map.hash = hash;
    // Has to follow the two assignments, because MapAvailable reads the host's name and hash.
    m_map_exists = MapAvailable();
}

void IBattle::SetLocalMap(const CorvaneMap& map)
{
    if (map.name == m_local_map.name && map.hash == m_local_map.hash)
        return;
    m_local_map = map;
    // Counts as loaded, so LoadMap returns this record and does not fetch one from the content.
    m_map_loaded = true;
    // This asks about the host's map, not about the one just passed in.
    m_map_exists = MapAvailable();
}

namespace {

// Fills the local record from the content once; while the content lacks it (a normal
// state: a battle of a map or game not downloaded yet) the caller gets the record as it
// was, and only a failure of the content itself is logged by its thrower.
template <class Record, class Fetch>
const Record& LoadLocal(bool& loaded, bool exists, Record& local, Fetch fetch)
{
    if (!loaded && exists) {
        try {
            local = fetch();
            // Set only once the fetch has returned. If it throws, the flag stays false and the
            // next call tries again.
            loaded = true;
        } catch (...) {
        }
    }
    return local;
}

} // namespace

const CorvaneMap& IBattle::LoadMap()
{
    // Fetched by name alone; a differing hash shows up later in IsSynced.
    return LoadLocal(m_map_loaded, m_map_exists, m_local_map, [this] { return corvane().GetMapEx(m_host_map.name); });
}

void IBattle::SetHostMod(const wxString& name, const wxString& hash)
{
    if (name == m_host_mod.name && hash == m_host_mod.hash)
        return;
    m_mod_loaded = false;
    m_host_mod.name = name;
    m_host_mod.hash = hash;
    m_mod_exists = ModAvailable();
}

void IBattle::SetLocalMod(const CorvaneMod& mod)
{
    if (mod.name == m_local_mod.name && mod.hash == m_local_mod.hash)
        return;
    m_local_mod = mod;
    m_mod_loaded = true;
    m_mod_exists = ModAvailable();
}

const CorvaneMod& IBattle::LoadMod()
{
    return LoadLocal(m_mod_loaded, m_mod_exists, m_local_mod, [this] { return corvane().GetMod(m_host_mod.name); });
}

// Compares the host's map and game with the local records, skipping each field the host left
// empty. If the host names a map that is not present, LoadMap returns the earlier record, whose
// name differs, and the result is false. With all four host fields empty the result is true.
bool IBattle::IsSynced()
{
    const CorvaneMod& mod = LoadMod();
    const CorvaneMap& map = LoadMap();
    bool synced = true;
    if (!m_host_map.hash.empty())
        synced = synced && m_host_map.hash == map.hash;
    if (!m_host_map.name.empty())
        synced = synced && m_host_map.name == map.name;
    if (!m_host_mod.hash.empty())
        synced = synced && m_host_mod.hash == mod.hash;
    if (!m_host_mod.name.empty())
        synced = synced && m_host_mod.name == mod.name;
    return synced;
}

void IBattle::UpdateContentAvailability()
{
    // Refreshes just the two presence flags. Once a missing map has arrived, its flag turns true
    // here and the next LoadMap reads it; a record already loaded is not read again.
    m_mod_exists = ModAvailable();
    m_map_exists = MapAvailable();
}

BattleStartRect IBattle::GetStartRect(unsigned int allyno) const
{
    const StartRectMap::const_iterator it = m_rects.find(allyno);
    // An unknown number yields a default box and adds no entry to the map.
    return it == m_rects.end() ? BattleStartRect() : it->second;
}

void IBattle::AddStartRect(unsigned int allyno, unsigned int left, unsigned int top, unsigned int right,
                           unsigned int bottom)
{
    BattleStartRect sr;
    // Marks the box as new until StartRectAdded clears the mark.
    sr.to_add = true;
    sr.exists = true;
    sr.ally = allyno;
    sr.top = top;
    sr.left = left;
    sr.right = right;
    sr.bottom = bottom;
    // A box already stored under this number is replaced whole, pending marks included.
    m_rects[allyno] = sr;
}

// Boxes are found by their presence, not by their number against the count: the ally
// numbers need not run from 0 without gaps.
void IBattle::RemoveStartRect(unsigned int allyno)
{
    const StartRectMap::iterator it = m_rects.find(allyno);
    // The box is only marked here and stays in the map until StartRectRemoved erases it.
    if (it != m_rects.end())
        it->second.to_delete = true;
}

void IBattle::ResizeStartRect(unsigned int allyno)
{
    const StartRectMap::iterator it = m_rects.find(allyno);
    if (it != m_rects.end())
        it->second.to_resize = true;
}

void IBattle::StartRectRemoved(unsigned int allyno)
{
    const StartRectMap::iterator it = m_rects.find(allyno);
    // An unmarked box is kept, so this call does nothing unless RemoveStartRect came first.
    if (it != m_rects.end() && it->second.to_delete)
        m_rects.erase(it);
}

void IBattle::StartRectResized(unsigned int allyno)
{
    const StartRectMap::iterator it = m_rects.find(allyno);
    if (it != m_rects.end())
        it->second.to_resize = false;
}

void IBattle::StartRectAdded(unsigned int allyno)
{
    const StartRectMap::iterator it = m_rects.find(allyno);
    if (it != m_rects.end())
        it->second.to_add = false;
}

bool IBattle::IsFull() const
{
    // Compares players without spectators: ten users, two of them spectators, fill a battle for
    // eight. The wide signed type lets the difference go below zero instead of wrapping when the
    // spectator count exceeds the number of users.
    return static_cast<long long>(m_opts.max_players) ==
           static_cast<long long>(GetNumUsers()) - static_cast<long long>(m_opts.spectators);
}

void IBattle::OnSelfLeftBattle()
{
    // The next content question initialises the library afresh.
    corvanelib().UnsetCurrentMod();
    m_in_battle = false;
    // The boxes belong to the battle just left. The map and game records and their flags are not
    // reset here.
    ClearStartRects();
}
