#include "model/userstatus.h"

#include <wx/intl.h>

wxString UserStatus::ChangeText(const UserStatus& old) const
{
    if (away != old.away)
        return away ? _("away") : _("back");
    if (in_game != old.in_game)
        return in_game ? _("ingame") : _("back from game");
    return wxString();
}
