#ifndef VX_MODEL_BATTLE_H
#define VX_MODEL_BATTLE_H

// A battle that exists on the lobby server: changes go to the server, events to the
// user interface. The server creates, lists and deletes it.

#include "model/autohost.h"
#include "model/ibattle.h"

class Server;

class Battle : public IBattle
{
public:
    Battle(Server& serv, int id);
    ~Battle() override;
    // Members point back at the battle they are in.
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    User& GetMe() override;
    void SendHostInfo(int update) override;
    void SendHostInfo(const wxString& key) override;
    // Reports a changed setting (option group number, "_", option name) to the user interface.
    void Update(const wxString& key) override;
    // Reports the battle as changed.
    void Update();

    Server& GetServer() { return m_serv; }
    AutoHost& GetAutoHost() { return m_ah; }
    int GetId() const { return m_id; }

    void SendMyBattleStatus();
    void DoAction(const wxString& msg);
    void KickPlayer(User& user);

    User& OnUserAdded(User& user);
    void OnUserRemoved(User& user);
    void OnUserBattleStatusUpdated(User& user, const UserBattleStatus& status);

private:
    Server& m_serv;
    AutoHost m_ah;
    int m_id;
};

#endif
