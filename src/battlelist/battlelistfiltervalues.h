/*
 * Holds one profile as plain data: the boxes are flags that start false, while texts, choices and
 * comparison modes alike are strings that start empty, so a new object has no box ticked and no
 * text.
 */
#ifndef VX_BATTLELIST_BATTLELISTFILTERVALUES_H
#define VX_BATTLELIST_BATTLELISTFILTERVALUES_H

#include <wx/string.h>

// The values of one battle-list filter profile, as the settings store keeps them.
struct BattleListFilterValues
{
    bool status_locked = false;
    bool status_passworded = false;
    bool status_start = false;
    bool status_full = false;
    bool status_open = false;
    bool map_show = false;
    bool mod_show = false;
    bool highlighted_only = false;
    wxString host;
    wxString description;
    wxString map;
    wxString mod;
    wxString rank;
    wxString player_num;
    wxString maxplayer;
    wxString spectator;
    wxString rank_mode;
    wxString player_mode;
    wxString maxplayer_mode;
    wxString spectator_mode;
};

#endif
