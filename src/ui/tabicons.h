#ifndef VX_UI_TABICONS_H
#define VX_UI_TABICONS_H

// The 32 x 32 icons of the main window's six pages, our own pictures (drawn by
// scripts/art/make-tabicons), in page order.

#include <wx/bitmap.h>

enum TabIconPage {
    TAB_ICON_CHAT,
    TAB_ICON_MULTIPLAYER,
    TAB_ICON_SINGLEPLAYER,
    TAB_ICON_OPTIONS,
    TAB_ICON_REPLAYS,
    TAB_ICON_DOWNLOADS,
    TAB_ICON_COUNT
};

// The page's icon decoded afresh; the null bitmap for an index that is no page.
wxBitmap TabIcon(int page);

#endif
