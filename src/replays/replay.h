#ifndef VX_REPLAYS_REPLAY_H
#define VX_REPLAYS_REPLAY_H

// One replay file's record: what its name, its header and its embedded start script tell.
// Kept by the replay list under its id; the page and its list point to it.

#include <wx/string.h>

#include "model/offlinebattle.h"

struct Replay
{
    int id = 0;
    // Game time in seconds, from the header.
    int duration = 0;
    // The file's length in bytes.
    int size = 0;
    // Taken from the file name; the list's Map column shows the battle's map instead.
    wxString map_name;
    wxString mod_name;
    // Taken from the file name.
    wxString engine_version;
    // As the content library lists it ("demos/<file>.trp").
    wxString filename;
    // Local time of the recording, "%Y-%m-%d %H:%M:%S".
    wxString date;
    OfflineBattle battle;
};

// One file, one record: the file name alone tells records apart.
inline bool operator==(const Replay& a, const Replay& b)
{
    return a.filename == b.filename;
}

#endif
