#ifndef VX_MODEL_MAPCHANGE_H
#define VX_MODEL_MAPCHANGE_H

// The founder's change of a battle's map, as the room's map choice and the map page
// make it.

#include "content/icorvane.h"

class IBattle;

// The map becomes the battle's local map and is announced; every box, which belongs to
// the earlier map, is marked for removal and announced.
void ChangeMapAsFounder(IBattle& battle, const CorvaneMap& map);

#endif
