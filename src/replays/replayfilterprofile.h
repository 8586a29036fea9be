#ifndef VX_REPLAYS_REPLAYFILTERPROFILE_H
#define VX_REPLAYS_REPLAYFILTERPROFILE_H

#include <wx/string.h>

// The values of one replay-list filter profile, as the settings store keeps them.
struct ReplayFilterProfile
{
    bool map_show = false;
    bool mod_show = false;
    wxString map;
    wxString mod;
    wxString filesize;
    wxString duration;
    wxString player_num;
    wxString player_mode;
    wxString filesize_mode;
    wxString duration_mode;
};

#endif
