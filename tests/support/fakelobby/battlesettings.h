#ifndef VX_TESTS_SUPPORT_FAKELOBBY_BATTLESETTINGS_H
#define VX_TESTS_SUPPORT_FAKELOBBY_BATTLESETTINGS_H

// How a lobby server passes on a battle host's settings, for the fake servers: the host's
// "ENABLEALLUNITS", "DISABLEUNITS" and "SETSCRIPTTAGS" go to every member of the battle,
// the host included, as they came; and what a stand-in host of a battle says when a
// user joins it: one unit restricted (the command and its matching tag) and one option
// apart from its default.

#include <string>
#include <vector>

class FakeBattleMode;

// The lines the server sends to the battle's members for a line its host sent; none for
// a line of another command.
std::vector<std::string> EchoBattleSettings(const std::string& line);

// The mode passes its client's restrictions and script tags on while he hosts a battle.
void RelayBattleSettings(FakeBattleMode& mode);

// The lines a host sends to restrict the unit to the count and to set the option
// ("game/modoptions/<key>" and the like) to the value.
std::vector<std::string> HostRestrictionLines(const std::string& unit, int count, const std::string& option,
                                              const std::string& value);

#endif
