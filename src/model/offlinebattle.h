#ifndef VX_MODEL_OFFLINEBATTLE_H
#define VX_MODEL_OFFLINEBATTLE_H

// The battle of a recorded game, rebuilt from the replay's start script: it owns its
// players, and I am always its host.

#include "model/ibattle.h"

#include <map>

class OfflineBattle : public IBattle
{
public:
    OfflineBattle();
    // A copy's members are the copy's own players: the replay list keeps copies of
    // battles built in records that go away.
    OfflineBattle(const OfflineBattle& other);
    OfflineBattle& operator=(const OfflineBattle& other);
    ~OfflineBattle() override = default;

    bool IsFounderMe() override { return true; }
    User& GetMe() override { return m_me; }

    // Stores a copy of the player, settings as they are, and lists it as a member.
    void AddUser(const User& user);

private:
    void RebindOwnMembers(const OfflineBattle& other);

    User m_me;
    std::map<wxString, User> m_players;
};

#endif
