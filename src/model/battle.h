#ifndef VX_MODEL_BATTLE_H
#define VX_MODEL_BATTLE_H

// A battle that exists on the lobby server: changes go to the server, events to the
// user interface. The server creates, lists and deletes it.

#include "model/autohost.h"
#include "model/ibattle.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <set>

class Server;

class Battle : public IBattle
{
public:
    Battle(Server& serv, int id);
    // Forgets the content library's current game when I was in this battle.
    ~Battle() override;
    // Members point back at the battle they are in.
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    User& GetMe() override;
    void SendHostInfo(int update) override;
    void SendHostInfo(const wxString& key) override;
    // Reports a changed setting (option group number, "_", option name) to the user interface.
    void Update(const wxString& key) override;
    void SendUserPosition(const User& user) override;
    // Reports the battle as changed.
    void Update();

    Server& GetServer() { return m_serv; }
    AutoHost& GetAutoHost() { return m_ah; }
    int GetId() const { return m_id; }

    void Join(const wxString& password = wxEmptyString);
    // Also makes the content library forget its current game.
    void Leave();

    void Say(const wxString& msg);
    void DoAction(const wxString& msg);

    // My status with the sync value of the local content.
    void SendMyBattleStatus();
    void SetImReady(bool ready);

    // The host's changes of another member. Team and alliance change locally first (where
    // I may change them); every request goes to the server, which turns it into a
    // suggestion when I am not the host.
    void ForceSide(User& user, int side);
    void ForceTeam(User& user, int team);
    void ForceAlly(User& user, int ally);
    void ForceColour(User& user, const wxColour& col);
    void ForceSpectator(User& user, bool spectator);
    void KickPlayer(User& user);
    void SetHandicap(User& user, int handicap);
    void AddBot(const wxString& nick, UserBattleStatus& status);

    // Rings every player who is not ready.
    void RingNotReadyPlayers();
    // Makes a spectator of every player who reported no sync state.
    void ForceUnsyncedToSpectate();

    // Announced to the battle; players' own team and alliance changes are undone while set.
    void SetLockBalance(bool lock);
    bool GetLockBalance() { return GetBattleOptions().lock_balance; }

    // Whether my hosted game locks the battle when it starts.
    void SetAutoLockOnStart(bool lock) { m_autolock_on_start = lock; }
    bool GetAutoLockOnStart() const { return m_autolock_on_start; }

    // The server asked for my status: a team and alliance of my own, playing, my colour.
    void OnRequestBattleStatus();

    // A user joined; as host I check bans and the rank limit and greet him.
    User& OnUserAdded(User& user);
    // A user or bot left.
    void OnUserRemoved(User& user);
    void OnUserBattleStatusUpdated(User& user, const UserBattleStatus& status);

    // The battle room's own slash commands; true when the line was one and is done.
    bool ExecuteSayCommand(const wxString& cmd);
    // True when the user was found banned (as host) and kicked.
    bool CheckBan(User& user);
    // As host, gives the players distinct colours from the fixing palette.
    void FixColours();

    // Spread the players over alliances, or over control teams. type 1 keeps a random
    // order, any other value places the strongest first; clans keeps clan members together
    // (strong_clans even when the clan is larger than a fair share); a number of 0 chooses
    // the count automatically.
    void Autobalance(int type, bool clans, bool strong_clans, int numallyteams);
    void FixTeamIDs(int type, bool clans, bool strong_clans, int numcontrolteams);

private:
    // True when it kicked the user.
    bool ApplyRankLimit(User& user);
    // A notice that only I see in the battle room.
    void ShowNotice(const wxString& text, const wxString& sender = " ");

    std::set<wxString> m_banned_users;
    std::set<wxString> m_banned_ips;
    Server& m_serv;
    AutoHost m_ah;
    bool m_autolock_on_start = false;
    int m_id;
};

#endif
