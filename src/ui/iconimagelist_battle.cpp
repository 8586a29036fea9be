// The battle getters of the icon list, in a file of their own: a program that links the
// icon list without the lobby model (the list controls' tests, for one) never pulls the
// battle model in.
#include "ui/iconimagelist.h"

#include "model/ibattle.h"

int IconImageList::GetBattleStatusIcon(const IBattle& battle) const
{
    if (battle.GetInGame())
        return battle.IsLocked() ? IconBattleStartedLocked : IconBattleStarted;
    // [locked][full][password]
    const int states[2][2][2] = {
        {{IconBattleOpen, IconBattleOpenPassword}, {IconBattleOpenFull, IconBattleOpenFullPassword}},
        {{IconBattleLocked, IconBattleLockedPassword}, {IconBattleLockedFull, IconBattleLockedFullPassword}},
    };
    return states[battle.IsLocked()][battle.IsFull()][battle.IsPassworded()];
}

wxString IconImageList::GetBattleStatus(const IBattle& battle) const
{
    if (battle.GetInGame())
        return "Game has already started";
    if (battle.IsPassworded() && battle.IsLocked())
        return "Game is closed (and passworded)";
    if (battle.IsPassworded())
        return "You need a password to join";
    if (battle.IsLocked())
        return "Game is closed";
    return "Game is open for players";
}
