#include "model/userlist.h"

#include "core/checks.h"
#include "model/user.h"

#include <iterator>

UserList& UserList::operator=(const UserList& other)
{
    m_users = other.m_users;
    Reindex();
    m_seekpos = -1;
    return *this;
}

void UserList::Reindex()
{
    m_index.clear();
    m_index.reserve(m_users.size());
    for (auto it = m_users.begin(); it != m_users.end(); ++it)
        m_index.emplace(View(it->first), it);
}

UserList::user_map_t::const_iterator UserList::Find(const wxString& nick) const
{
    const auto found = m_index.find(View(nick));
    return found == m_index.end() ? m_users.end() : user_map_t::const_iterator(found->second);
}

void UserList::AddUser(User& user)
{
    const auto [it, added] = m_users.insert_or_assign(user.GetNick(), &user);
    if (added)
        m_index.emplace(View(it->first), it);
    m_seekpos = -1;
}

void UserList::RemoveUser(const wxString& nick)
{
    const auto found = m_index.find(View(nick));
    if (found != m_index.end()) {
        const user_map_t::iterator it = found->second;
        m_index.erase(found);
        m_users.erase(it);
    }
    m_seekpos = -1;
}

bool UserList::UserExists(const wxString& nick) const
{
    return Find(nick) != m_users.end();
}

User& UserList::GetUser(const wxString& nick) const
{
    const user_map_t::const_iterator u = Find(nick);
    ASSERT_EXCEPTION(u != m_users.end(), "UserList::GetUser(\"" + nick + "\"): no such user");
    return *u->second;
}

User& UserList::GetUser(int index) const
{
    if (m_seekpos < 0 || m_seekpos > index) {
        m_seek = m_users.begin();
        m_seekpos = 0;
    }
    std::advance(m_seek, index - m_seekpos);
    m_seekpos = index;
    return *m_seek->second;
}
