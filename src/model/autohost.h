#ifndef VX_MODEL_AUTOHOST_H
#define VX_MODEL_AUTOHOST_H

// Automatic host mode of a battle I host. While it is on, the engine is started
// minimised and quits by itself when the game ends.

class Battle;

class AutoHost
{
public:
    explicit AutoHost(Battle& battle) : m_battle(battle) {}

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool GetEnabled() const { return m_enabled; }

private:
    Battle& m_battle;
    bool m_enabled = false;
};

#endif
