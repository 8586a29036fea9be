#include "model/battle.h"

#include "net/server.h"
#include "ui/ui.h"

Battle::Battle(Server& serv, int id) : m_serv(serv), m_ah(*this), m_id(id)
{
    GetBattleOptions().battle_id = id;
}

Battle::~Battle()
{
    // Members who outlive the battle must not keep pointing at it.
    for (int i = 0; i < GetNumUsers(); ++i) {
        User& user = GetUser(i);
        if (user.GetBattle() == this)
            user.SetBattle(nullptr);
    }
}

User& Battle::GetMe()
{
    return m_serv.GetMe();
}

void Battle::SendHostInfo(int update)
{
    m_serv.SendHostInfo(update);
}

void Battle::SendHostInfo(const wxString& key)
{
    m_serv.SendHostInfo(key);
}

void Battle::Update(const wxString& key)
{
    ui().OnBattleInfoUpdated(*this, key);
}

void Battle::Update()
{
    ui().OnBattleInfoUpdated(*this);
}

void Battle::SendMyBattleStatus()
{
    m_serv.SendMyBattleStatus(GetMe().GetBattleStatus());
}

void Battle::DoAction(const wxString& msg)
{
    m_serv.DoActionBattle(m_id, msg);
}

void Battle::KickPlayer(User& user)
{
    m_serv.BattleKickPlayer(m_id, user);
}

User& Battle::OnUserAdded(User& user)
{
    IBattle::OnUserAdded(user);
    user.SetBattle(this);
    return user;
}

void Battle::OnUserRemoved(User& user)
{
    OnUserLeft(user);
}

void Battle::OnUserBattleStatusUpdated(User& user, const UserBattleStatus& status)
{
    IBattle::OnUserBattleStatusUpdated(user, status);
    ui().OnUserBattleStatus(*this, user);
}
