#ifndef VX_MODEL_USER_H
#define VX_MODEL_USER_H

// What the system knows about a lobby user (CommonUser), and an online user with the
// server he is reached through, the battle he is in, his private chat panel and the
// icons the lists show for him (User).

#include "model/userstatus.h"

#include <wx/string.h>

class Battle;
class ChatPanel;
class Server;

// The private chat panel bound to a user; the panel sets and clears it.
struct UserUiData
{
    ChatPanel* panel = nullptr;
};

// Not virtually destructible: users are always destroyed through their own type.
class CommonUser
{
public:
    CommonUser(const wxString& nick, const wxString& country, int cpu)
        : m_nick(nick), m_country(country), m_cpu(cpu)
    {
    }
    // No country yet, no CPU figure.
    explicit CommonUser(const wxString& nick) : m_nick(nick), m_cpu(0) {}

    virtual void SetNick(const wxString& nick) { m_nick = nick; }
    virtual void SetCountry(const wxString& country) { m_country = country; }
    virtual void SetStatus(const UserStatus& status) { m_status = status; }

    const wxString& GetNick() const { return m_nick; }
    const wxString& GetCountry() const { return m_country; }
    void SetCpu(int cpu) { m_cpu = cpu; }
    int GetCpu() const { return m_cpu; }

    UserStatus& GetStatus() { return m_status; }
    UserStatus GetStatus() const { return m_status; }

    UserBattleStatus& GetBattleStatus() { return m_bstatus; }
    const UserBattleStatus& GetBattleStatus() const { return m_bstatus; }

    bool Equals(const CommonUser& other) const { return m_nick == other.GetNick(); }

protected:
    wxString m_nick;
    wxString m_country;
    int m_cpu;
    UserStatus m_status;
    UserBattleStatus m_bstatus;
};

class User : public CommonUser
{
public:
    User();
    explicit User(const wxString& nick);
    User(const wxString& nick, const wxString& country, int cpu);
    User(const wxString& nick, const wxString& country, int cpu, Server& serv);
    User(const wxString& nick, Server& serv);
    explicit User(Server& serv);
    // Copies carry the chat panel, server, battle and icons as they are.
    User(const User&) = default;
    User& operator=(const User&) = default;
    // Unbinds a bound private chat panel first.
    virtual ~User();

    // Only called on users that belong to a server.
    void Say(const wxString& message);
    void DoAction(const wxString& message);
    void SendMyUserStatus();

    Server* GetServer() const { return m_serv; }
    Battle* GetBattle() const { return m_battle; }
    // Also the status icon, which shows whether he is in a battle.
    void SetBattle(Battle* battle);

    int GetRank() const { return m_status.rank; }
    static wxString GetRankName(int rank);
    // What the autobalance sums: 1.0 for rank 0 up to 1.1 for rank 6.
    float GetBalanceRank() const;
    // The text between the nick's first '[' and the first ']' after it.
    wxString GetClan() const;

    // A line typed in the private conversation; true when it was a command ("/me").
    bool ExecuteSayCommand(const wxString& cmd);

    // Merges a received battle status into the held one: a status line from the server
    // carries no AI, position or address data, so those only replace what is held when
    // they are given.
    void UpdateBattleStatus(const UserBattleStatus& status);

    void SetCountry(const wxString& country) override;
    // Also refreshes the battle of a founder, and the icons.
    void SetStatus(const UserStatus& status) override;

    int GetFlagIconIndex() const { return m_flagicon_idx; }
    int GetRankIconIndex() const { return m_rankicon_idx; }
    int GetStatusIconIndex() const { return m_statusicon_idx; }

    UserUiData uidata;

private:
    void InitIcons();
    void UpdateStatusIcon();

    Server* m_serv = nullptr;
    Battle* m_battle = nullptr;
    int m_flagicon_idx = -1;
    int m_rankicon_idx = -1;
    int m_statusicon_idx = -1;
};

#endif
