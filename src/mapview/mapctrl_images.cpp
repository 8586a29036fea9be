// The minimap's pictures, compiled in as XPM data (the generator's output).
#include "mapview/mapctrl.h"

#include <wx/image.h>

namespace {
#include "mapview/images/bot.xpm"
#include "mapview/images/close.xpm"
#include "mapview/images/close_hi.xpm"
#include "mapview/images/download_map.xpm"
#include "mapview/images/nfound.xpm"
#include "mapview/images/player.xpm"
#include "mapview/images/reload.xpm"
#include "mapview/images/start_ally.xpm"
#include "mapview/images/start_unused.xpm"
} // namespace

// Builds a new bitmap on each call from the picture data included above, so a caller that paints
// often should keep the result, as the painting code does in its members.
wxBitmap MapCtrlPicture(MapCtrlPictureId id)
{
    switch (id) {
    case MapCtrlPictureId::Close: return wxBitmap(close_xpm);
    case MapCtrlPictureId::CloseHighlighted: return wxBitmap(close_hi_xpm);
    // The data names differ from the ids here: StartFree uses start_ally and StartRandom uses
    // start_unused.
    case MapCtrlPictureId::StartFree: return wxBitmap(start_ally_xpm);
    case MapCtrlPictureId::StartRandom: return wxBitmap(start_unused_xpm);
    case MapCtrlPictureId::Player: return wxBitmap(player_xpm);
    case MapCtrlPictureId::Bot: return wxBitmap(bot_xpm);
    case MapCtrlPictureId::NotFound: return wxBitmap(nfound_xpm);
    case MapCtrlPictureId::Reload: return wxBitmap(reload_xpm);
    case MapCtrlPictureId::Download: return wxBitmap(download_map_xpm);
    }
    // An id that no case names gives an invalid bitmap, for which IsOk() is false.
    return wxBitmap();
}
