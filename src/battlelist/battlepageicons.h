#ifndef VX_BATTLELIST_BATTLEPAGEICONS_H
#define VX_BATTLELIST_BATTLEPAGEICONS_H

// The 12 x 12 tab pictures of the multiplayer page's notebook, our own drawings with a
// transparent background.

#include <wx/bitmap.h>

enum BattlePageIcon {
    BATTLE_PAGE_ICON_LIST,     // a sword
    BATTLE_PAGE_ICON_ROOM,     // two crossed swords
    BATTLE_PAGE_ICON_MAP,      // black dots with a red cross
    BATTLE_PAGE_ICON_OPTIONS,  // a grey clipboard
};

wxBitmap BattlePageBitmap(BattlePageIcon icon);

#endif
