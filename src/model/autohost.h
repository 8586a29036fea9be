#ifndef VX_MODEL_AUTOHOST_H
#define VX_MODEL_AUTOHOST_H

// The automatic host: while it is on, the players of a battle that I host run it with
// "!" commands said in its room, answered at most once every few seconds, and every user
// who joins is greeted. Its answers go out as action lines of the battle.

#include <wx/string.h>

#include <ctime>
#include <functional>

class Battle;
class User;

class AutoHost
{
public:
    // The current time in whole seconds.
    typedef std::function<std::time_t()> Clock;

    explicit AutoHost(Battle& battle);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool GetEnabled() const { return m_enabled; }

    // The wall clock unless replaced.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // A line said in the battle, mine included; the sender does not matter.
    void OnSaidBattle(const wxString& nick, const wxString& msg);
    // A user who joined and passed the ban check and the rank limit.
    void OnUserAdded(User& user);
    // Called while the leaving user is still in the battle.
    void OnUserRemoved(User& user);

    // The "!start" command: starts my hosted game once every player is ready.
    void StartBattle();

private:
    // True when the text was a command; it has then been carried out.
    bool RunCommand(const wxString& msg);

    Battle& m_battle;
    bool m_enabled = false;
    std::time_t m_lastActionTime = 0;
    Clock m_clock;
};

#endif
