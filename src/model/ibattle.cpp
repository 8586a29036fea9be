#include "model/ibattle.h"

#include "core/checks.h"

void IBattle::SetHostMap(const wxString& name, const wxString& hash)
{
    if (name == m_host_map.name && hash == m_host_map.hash)
        return;
    m_map_loaded = false;
    m_host_map.name = name;
    m_host_map.hash = hash;
    // Presence of the map in the local content is known only to content access.
    m_map_exists = false;
}

const CorvaneMap& IBattle::LoadMap()
{
    if (!m_map_loaded) {
        try {
            ASSERT_EXCEPTION(m_map_exists, _T("Map does not exist."));
        } catch (...) {
        }
    }
    return m_local_map;
}

bool IBattle::IsFounderMe()
{
    return m_opts.founder == GetMe().GetNick() || (m_opts.relay_hosted && !m_generating_script);
}

void IBattle::SetHostMod(const wxString& name, const wxString& hash)
{
    if (name == m_host_mod.name && hash == m_host_mod.hash)
        return;
    m_host_mod.name = name;
    m_host_mod.hash = hash;
}

BattleStartRect IBattle::GetStartRect(unsigned int allyno)
{
    return m_rects[allyno];
}

void IBattle::AddStartRect(unsigned int allyno, unsigned int left, unsigned int top, unsigned int right,
                           unsigned int bottom)
{
    BattleStartRect sr;
    sr.to_add = true;
    sr.exists = true;
    sr.ally = allyno;
    sr.top = top;
    sr.left = left;
    sr.right = right;
    sr.bottom = bottom;
    m_rects[allyno] = sr;
}

// Boxes are found by their presence, not by their number against the count: the ally
// numbers need not run from 0 without gaps.
void IBattle::RemoveStartRect(unsigned int allyno)
{
    const auto it = m_rects.find(allyno);
    if (it == m_rects.end())
        return;
    it->second.to_delete = true;
}

void IBattle::ResizeStartRect(unsigned int allyno)
{
    const auto it = m_rects.find(allyno);
    if (it == m_rects.end())
        return;
    it->second.to_resize = true;
}

void IBattle::StartRectRemoved(unsigned int allyno)
{
    const auto it = m_rects.find(allyno);
    if (it == m_rects.end())
        return;
    if (it->second.to_delete)
        m_rects.erase(it);
}

void IBattle::StartRectResized(unsigned int allyno)
{
    const auto it = m_rects.find(allyno);
    if (it == m_rects.end())
        return;
    it->second.to_resize = false;
}

void IBattle::StartRectAdded(unsigned int allyno)
{
    const auto it = m_rects.find(allyno);
    if (it == m_rects.end())
        return;
    it->second.to_add = false;
}

User& IBattle::OnBotAdded(const wxString& nick, const UserBattleStatus& status)
{
    // A replaced AI player must leave the member list before its record goes.
    if (m_bots.count(nick))
        RemoveUser(nick);
    m_bots.erase(nick);
    User& bot = m_bots.emplace(nick, User(nick)).first->second;
    bot.UpdateBattleStatus(status);
    return OnUserAdded(bot);
}

User& IBattle::OnUserAdded(User& user)
{
    AddUser(user);
    return user;
}

void IBattle::OnUserLeft(User& user)
{
    if (&user == &GetMe())
        OnSelfLeftBattle();
    const wxString nick = user.GetNick();
    RemoveUser(nick);
    std::map<wxString, User>::iterator bot = m_bots.find(nick);
    if (bot != m_bots.end() && &bot->second == &user)
        m_bots.erase(bot); // destroys the user
    else
        user.SetBattle(nullptr);
}

void IBattle::OnUserBattleStatusUpdated(User& user, const UserBattleStatus& status)
{
    user.UpdateBattleStatus(status);
}

void IBattle::OnSelfLeftBattle()
{
    m_in_battle = false;
    ClearStartRects();
}
