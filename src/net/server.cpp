/*
 * Creates, files and frees the users, channels and battles of one connection. The add operations
 * return an existing entry or allocate a new one, and the remove operations take it out of its
 * list before deleting it. Battles are looked up through an iterator over the same list that
 * additions and removals change directly. The destructor empties the lists one after another, and
 * only then frees the iterator and detaches the panel.
 */
#include "net/server.h"

#include "chat/chatpanel.h"
#include "core/checks.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "ui/ui.h"

#include <stdexcept>

// Members are initialised in declaration order, so m_battles is not yet constructed here and the
// iterator may do no more than keep its address.
Server::Server()
    : m_battles_iter(new BattleList_Iter(&m_battles))
{
}

Server::~Server()
{
    while (m_battles_iter->GetNumBattles() > 0) {
        // The walk restarts on each pass because the removal below changes the list being walked.
        m_battles_iter->IteratorBegin();
        Battle* battle = m_battles_iter->GetNextBattle();
        if (battle == nullptr)
            break;
        m_battles.RemoveBattle(battle->GetBattleId());
        delete battle;
    }
    while (m_users.GetNumUsers() > 0) {
        try {
            // From the back: the list's order stays built as it shrinks.
            User* user = &m_users.GetUser(m_users.GetNumUsers() - 1);
            m_users.RemoveUser(user->GetNick());
            delete user;
        } catch (const std::runtime_error&) {
        }
    }
    while (m_channels.GetNumChannels() > 0) {
        Channel* channel = m_channels.GetChannel(0);
        m_channels.RemoveChannel(channel->GetName());
        delete channel;
    }
    delete m_battles_iter;
    // The panel would otherwise keep showing, and logging for, a server that is gone.
    if (m_ui.panel != nullptr)
        m_ui.panel->SetServer(nullptr);
}

bool Server::UserExists(const wxString& nick) const
{
    return m_users.UserExists(nick);
}

User& Server::GetUser(const wxString& nick) const
{
    return m_users.GetUser(nick);
}

User& Server::_AddUser(const wxString& nick)
{
    bool added = false;
    return _AddUser(nick, added);
}

// The lambda supplies a heap object, which _RemoveUser or the destructor later deletes.
User& Server::_AddUser(const wxString& nick, bool& added)
{
    return m_users.FindOrAdd(
        nick, [&]() -> User& { return *new User(nick, *this); }, added);
}

// The user is deleted last, since the channels still need the object to record the departure. A
// runtime_error from the lookup ends the call with nothing removed.
void Server::_RemoveUser(const wxString& nick)
{
    try {
        User* user = &GetUser(nick);
        m_users.RemoveUser(nick);
        for (int i = 0; i < m_channels.GetNumChannels(); ++i) {
            Channel* channel = m_channels.GetChannel(i);
            if (channel->UserExists(nick))
                channel->Left(*user, "server idiocy");
        }
        delete user;
    } catch (const std::runtime_error&) {
    }
}

Channel& Server::GetChannel(const wxString& name)
{
    return m_channels.GetChannel(name);
}

int Server::GetNumChannels() const
{
    return m_channels.GetNumChannels();
}

Channel& Server::GetChannel(const int& index)
{
    return *m_channels.GetChannel(index);
}

Channel& Server::_AddChannel(const wxString& name)
{
    if (m_channels.ChannelExists(name))
        return m_channels.GetChannel(name);
    Channel* channel = new Channel(*this, ui());
    // Named before it is filed, because AddChannel is given nothing but the channel itself.
    channel->SetName(name);
    m_channels.AddChannel(*channel);
    return *channel;
}

bool Server::BattleExists(const int& battleid) const
{
    return m_battles_iter->BattleExists(battleid);
}

Battle& Server::GetBattle(const int& battleid) const
{
    return m_battles_iter->GetBattle(battleid);
}

Battle& Server::_AddBattle(const int& battleid)
{
    if (m_battles_iter->BattleExists(battleid))
        return m_battles_iter->GetBattle(battleid);
    Battle* battle = new Battle(*this, battleid);
    m_battles.AddBattle(*battle);
    return *battle;
}

// Has no handler, unlike _RemoveUser, so an exception from the lookup reaches the caller.
void Server::_RemoveBattle(const int& battleid)
{
    Battle* battle = &GetBattle(battleid);
    ASSERT_LOGIC(battle != nullptr, "Server::_RemoveBattle(): GetBattle returned NULL pointer");
    m_battles.RemoveBattle(battleid);
    delete battle;
}

// Null is accepted at any time, another socket only while not connected. The previous socket is
// not deleted.
void Server::SetSocket(Socket* sock)
{
    ASSERT_LOGIC(!IsConnected() || sock == nullptr, "Not connected");
    m_sock = sock;
}
