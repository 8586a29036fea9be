#ifndef VX_CONTENT_ICORVANE_H
#define VX_CONTENT_ICORVANE_H

// Records of the content access: a map with its information, and a game.
// The content-access interface itself joins them here.

#include <wx/string.h>

struct StartPos
{
    int x = 0;
    int y = 0;
};

struct MapInfo
{
    wxString description;
    int tidalStrength = 0;
    int gravity = 0;
    float maxMetal = 0;
    int extractorRadius = 0;
    int minWind = 0;
    int maxWind = 0;
    int width = 0;
    int height = 0;
    int posCount = 0;
    StartPos positions[16];
    wxString author;
};

struct CorvaneMod
{
    wxString name;
    wxString hash;
};

struct CorvaneMap
{
    wxString name;
    wxString hash;
    MapInfo info;
};

#endif
