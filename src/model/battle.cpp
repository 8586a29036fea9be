// The online battle: joining and leaving, what goes to the server, and what the host's
// client does when users join or change their status.
#include "model/battle.h"

#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "net/server.h"
#include "ui/ui.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <exception>

Battle::Battle(Server& serv, int id) : m_serv(serv), m_ah(*this), m_id(id)
{
    GetBattleOptions().battle_id = id;
}

Battle::~Battle()
{
    if (m_in_battle) {
        // The next content question initialises the library afresh. A destructor must not
        // throw: at exit the library may already be gone.
        try {
            corvanelib().UnsetCurrentMod();
        } catch (const std::exception& e) {
            wxLogDebug("Battle: content library not reachable at destruction: %s", e.what());
        }
    }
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

void Battle::SendUserPosition(const User& user)
{
    m_serv.SendUserPosition(user);
}

void Battle::Join(const wxString& password)
{
    m_serv.JoinBattle(m_id, password);
    m_in_battle = true;
}

void Battle::Leave()
{
    m_serv.LeaveBattle(m_id);
    m_in_battle = false;
    corvanelib().UnsetCurrentMod();
}

void Battle::Say(const wxString& msg)
{
    m_serv.SayBattle(m_id, msg);
}

void Battle::DoAction(const wxString& msg)
{
    m_serv.DoActionBattle(m_id, msg);
}

void Battle::SendMyBattleStatus()
{
    UserBattleStatus& bs = GetMe().GetBattleStatus();
    bs.sync = IsSynced() ? 1 : 2;
    m_serv.SendMyBattleStatus(bs);
}

void Battle::SetImReady(bool ready)
{
    GetMe().GetBattleStatus().ready = ready;
    SendMyBattleStatus();
}

void Battle::ForceSide(User& user, int side)
{
    m_serv.ForceSide(m_id, user, side);
}

void Battle::ForceTeam(User& user, int team)
{
    IBattle::ForceTeam(user, team);
    m_serv.ForceTeam(m_id, user, team);
}

void Battle::ForceAlly(User& user, int ally)
{
    IBattle::ForceAlly(user, ally);
    m_serv.ForceAlly(m_id, user, ally);
}

void Battle::ForceColour(User& user, const wxColour& col)
{
    m_serv.ForceColour(m_id, user, col);
}

void Battle::ForceSpectator(User& user, bool spectator)
{
    m_serv.ForceSpectator(m_id, user, spectator);
}

void Battle::KickPlayer(User& user)
{
    m_serv.BattleKickPlayer(m_id, user);
}

void Battle::SetHandicap(User& user, int handicap)
{
    m_serv.SetHandicap(m_id, user, handicap);
}

void Battle::AddBot(const wxString& nick, UserBattleStatus& status)
{
    m_serv.AddBot(m_id, nick, status);
}

void Battle::RingNotReadyPlayers()
{
    for (int i = 0; i < GetNumUsers(); ++i) {
        const User& user = GetUser(i);
        const UserBattleStatus& bs = user.GetBattleStatus();
        if (!bs.IsBot() && !bs.ready && !bs.spectator)
            m_serv.Ring(user.GetNick());
    }
}

void Battle::ForceUnsyncedToSpectate()
{
    const int count = GetNumUsers();
    for (int i = 0; i < count; ++i) {
        User& user = GetUser(i);
        const UserBattleStatus& bs = user.GetBattleStatus();
        if (!bs.spectator && bs.sync == 0)
            ForceSpectator(user, true);
    }
}

void Battle::SetLockBalance(bool lock)
{
    DoAction(lock ? "has locked player balance changes" : "has unlocked player balance changes");
    GetBattleOptions().lock_balance = lock;
}

void Battle::OnRequestBattleStatus()
{
    User& me = GetMe();
    UserBattleStatus& bs = me.GetBattleStatus();
    // A new player starts in an alliance of his own.
    const int team = GetFreeTeam(true);
    bs.team = team;
    bs.ally = team;
    bs.spectator = false;
    wxColour colour = settings().GetMyLastColour();
    if (!colour.IsOk())
        colour = GetFreeColour(me);
    bs.colour = colour;
    SendMyBattleStatus();
}

User& Battle::OnUserAdded(User& user)
{
    // Joining changes neither the founder nor me.
    bool founderme = false;
    try {
        IBattle::OnUserAdded(user, founderme);
    } catch (...) {
        // A listed member always points back here: the battle clears the link of the
        // members it still lists when it goes.
        if (UserExists(user.GetNick()) && &GetUser(user.GetNick()) == &user)
            user.SetBattle(this);
        throw;
    }
    user.SetBattle(this);
    if (!founderme)
        return user;
    if (CheckBan(user))
        return user;
    if (ApplyRankLimit(user))
        return user;
    m_ah.OnUserAdded(user);
    return user;
}

void Battle::OnUserRemoved(User& user)
{
    m_ah.OnUserRemoved(user);
    OnUserLeft(user);
}

void Battle::OnUserBattleStatusUpdated(User& user, const UserBattleStatus& status)
{
    IBattle::OnUserBattleStatusUpdated(user, status);
    if (status.handicap != 0)
        ShowNotice(wxString::Format(_("Warning: user %s got bonus %d"), user.GetNick(), status.handicap));
    if (IsFounderMe())
        ApplyRankLimit(user);
    ui().OnUserBattleStatus(*this, user);
}

bool Battle::ApplyRankLimit(User& user)
{
    const int needed = GetBattleOptions().rank_needed;
    // AI players carry no rank of their own: a limit would spectate or kick every one.
    if (needed <= 0 || user.GetBattleStatus().IsBot() || user.GetStatus().rank >= needed)
        return false;
    switch (GetBattleOptions().rank_limit_action) {
    case 1:
        if (!user.GetBattleStatus().spectator) {
            DoAction("Rank limit autospec: " + user.GetNick());
            ForceSpectator(user, true);
        }
        return false;
    case 2:
        DoAction("Rank limit autokick: " + user.GetNick());
        KickPlayer(user);
        return true;
    default:
        return false;
    }
}

void Battle::ShowNotice(const wxString& text, const wxString& sender)
{
    ui().OnBattleAction(*this, sender, text);
}
