#ifndef VX_UI_ICONIMAGELIST_H
#define VX_UI_ICONIMAGELIST_H

// The lobby's one list of 16x16 icons; every list control uses it as its image list.

#include <wx/imaglist.h>

class IconImageList : public wxImageList
{
public:
    IconImageList();

    // Sort arrows of the primary column's header.
    int IconSortUp;
    int IconSortDown;
    // Draws nothing: rows and headers without a picture.
    int IconBlank;
};

// The process-wide list, built on first use (user-interface thread).
IconImageList& icons();

// The header pictures of the list controls.
#define ICON_UP (icons().IconSortUp)
#define ICON_DOWN (icons().IconSortDown)
#define ICON_EMPTY (icons().IconBlank)

#endif
