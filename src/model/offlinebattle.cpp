/*
 * Keeps a battle's players in its own map and lists those records as members by address, so each
 * copy must re-point the list from the source's records to its own.
 */
#include "model/offlinebattle.h"

OfflineBattle::OfflineBattle() = default;

OfflineBattle::OfflineBattle(const OfflineBattle& other)
    : IBattle(other), m_me(other.m_me), m_players(other.m_players)
{
    RebindOwnMembers(other);
}

OfflineBattle& OfflineBattle::operator=(const OfflineBattle& other)
{
    if (this == &other)
        return *this;
    IBattle::operator=(other);
    m_me = other.m_me;
    m_players = other.m_players;
    RebindOwnMembers(other);
    return *this;
}

void OfflineBattle::RebindOwnMembers(const OfflineBattle& other)
{
    RebindMembers(other.m_players, m_players);
    // After the base is copied the list may still hold the source's m_me; the address tells it
    // from a player of the same nick.
    if (UserExists(m_me.GetNick()) && &UserList::GetUser(m_me.GetNick()) == &other.m_me)
        UserList::AddUser(m_me);
}

void OfflineBattle::AddUser(const User& user)
{
    // A repeated nick overwrites the record in place, and map elements do not move, so listed
    // addresses stay valid.
    User& stored = m_players.insert_or_assign(user.GetNick(), user).first->second;
    UserList::AddUser(stored);
}
