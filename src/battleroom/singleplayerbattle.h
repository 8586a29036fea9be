#ifndef VX_BATTLEROOM_SINGLEPLAYERBATTLE_H
#define VX_BATTLEROOM_SINGLEPLAYERBATTLE_H

// The battle of an offline game against bots: the local player is its founder, and it
// never talks to a lobby server.

#include "model/ibattle.h"

class MainSinglePlayerTab;
class Ui;

class SinglePlayerBattle : public IBattle
{
public:
    // The tab the battle reports its changes to; none while no tab exists.
    SinglePlayerBattle(Ui& ui, MainSinglePlayerTab* msptab);
    ~SinglePlayerBattle() override;

    bool IsFounderMe() override { return true; }
    User& GetMe() override { return m_me; }

private:
    Ui& m_ui;
    MainSinglePlayerTab* m_msptab;
    User m_me;
};

#endif
