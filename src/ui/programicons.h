#ifndef VX_UI_PROGRAMICONS_H
#define VX_UI_PROGRAMICONS_H

// The 16x16 icons of the two programs, compiled in as XPM pictures. Each call makes a
// fresh icon.

#include <wx/icon.h>

// The lobby's: a yellow smiling face with pink points around its top.
wxIcon LobbyIcon();
// The settings editor's: four letters in black and red on a light ground.
wxIcon EditorIcon();

// The window icon of a message box of that kind (BOX_KIND_LOBBY, BOX_KIND_EDITOR); the
// null icon for any other kind.
wxIcon BoxKindIcon(int kind);

#endif
