#include "model/mapchange.h"

#include "model/ibattle.h"

void ChangeMapAsFounder(IBattle& battle, const CorvaneMap& map)
{
    battle.SetLocalMap(map);
    battle.SendHostInfo(HI_Map);
    // By the boxes held, not by their count: the ally numbers need not run without gaps.
    for (const auto& entry : battle.GetStartRects())
        if (entry.second.exists)
            battle.RemoveStartRect(entry.first);
    battle.SendHostInfo(HI_StartRects);
}
