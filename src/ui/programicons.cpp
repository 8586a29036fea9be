/*
 * Wraps the two included XPM arrays as icons; message boxes pick one by kind through the same
 * functions the windows use.
 */
#include "ui/programicons.h"

#include "ui/customdialogs.h"

#include "ui/images/kelvane.xpm"
#include "ui/images/vossmere.xpm"

wxIcon LobbyIcon()
{
    return wxIcon(vossmere_xpm);
}

wxIcon EditorIcon()
{
    return wxIcon(kelvane_xpm);
}

wxIcon BoxKindIcon(int kind)
{
    switch (kind) {
    case BOX_KIND_LOBBY:
        return LobbyIcon();
    case BOX_KIND_EDITOR:
        return EditorIcon();
    default:
        return wxNullIcon;
    }
}
