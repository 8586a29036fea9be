#ifndef VX_ENGINE_SETTINGS_ENGINEVALUES_H
#define VX_ENGINE_SETTINGS_ENGINEVALUES_H

// The engine settings the editor holds, shared by every page of every editor frame for
// the life of the program. Controls write them at once; they reach the engine's
// configuration only through SaveEngineSettings.

#include <wx/string.h>

#include <map>

extern std::map<wxString, int> engine_int_values;
extern std::map<wxString, float> engine_float_values;
// Set by every control handler; cleared by a failed load and by the frame after a save.
extern bool engine_settings_changed;

// The stored value, 0 for a key the stores lack; the key stays missing, so nothing reaches
// the engine's configuration that loading or a control did not put there.
int EngineIntValue(const wxString& key);
float EngineFloatValue(const wxString& key);

// Reads every setting of the row lists through the content library. On failure shows the
// editor's error box, clears engine_settings_changed and returns false; values read so
// far stay.
bool LoadEngineSettings();
// Writes every stored value, integers then the decimal one, each in key order. On failure
// shows the editor's error box and returns false; the flag is left as it was.
bool SaveEngineSettings();
// Puts every table's defaults in the stores; the flag is left as it was.
void ResetEngineSettings();

#endif
