#include "model/userlist.h"

#include "core/checks.h"
#include "model/user.h"

#include <iterator>

UserList& UserList::operator=(const UserList& other)
{
    m_users = other.m_users;
    m_seekpos = -1;
    return *this;
}

void UserList::AddUser(User& user)
{
    m_users.insert_or_assign(user.GetNick(), &user);
    m_seekpos = -1;
}

void UserList::RemoveUser(const wxString& nick)
{
    m_users.erase(nick);
    m_seekpos = -1;
}

bool UserList::UserExists(const wxString& nick) const
{
    return m_users.find(nick) != m_users.end();
}

User& UserList::GetUser(const wxString& nick) const
{
    const user_map_t::const_iterator u = m_users.find(nick);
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
