/*
 * Shares one black, built on first call, and words a status change, an away change hiding an
 * in_game one.
 */
#include "model/userstatus.h"

#include <wx/intl.h>

const wxColour& UnsetBattleColour()
{
    static const wxColour black(0, 0, 0);
    return black;
}

wxString UserStatus::ChangeText(const UserStatus& old) const
{
    if (away != old.away)
        return away ? _("away") : _("back");
    if (in_game != old.in_game)
        return in_game ? _("ingame") : _("back from game");
    return wxString();
}
