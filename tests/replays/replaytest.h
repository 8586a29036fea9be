#ifndef VX_TESTS_REPLAYS_REPLAYTEST_H
#define VX_TESTS_REPLAYS_REPLAYTEST_H

// Replays made by the tests: header numbers and a script through the stand-in's one
// header writer, written into the engine's writable demo folder of this run (the lobby
// suites' CORVANE_WRITABLE_DIR), where the content library lists them beside the
// stand-in install's own.

#include "support/corvane/replayfile.h"

#include <wx/string.h>

#include <string>

// A start script of one game with two players, on a map and game of the stand-in.
std::string SimpleScript(const std::string& map = "Cinder Reach v2", const std::string& game = "Veldt Wars 3.1");

// The file's bytes: the header, the script and a short stream (with bytes that are no
// UTF-8, as a recorded game has).
std::string ReplayBytes(const standin::ReplayHeader& header, const std::string& script);

// The writable folder's demos/ of this run, with a trailing "/".
wxString WritableDemos();
// Writes the file under demos/ and returns the content library's name of it,
// "demos/<name>".
wxString WriteDemo(const wxString& name, const std::string& bytes);
// Empties the writable demo folder.
void ClearWritableDemos();

#endif
