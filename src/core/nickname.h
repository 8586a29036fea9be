#ifndef VX_CORE_NICKNAME_H
#define VX_CORE_NICKNAME_H

#include <wx/string.h>

// Whether the lobby accepts the nick: square brackets anywhere, none of the refused characters.
bool IsValidNickname(const wxString& nick);

#endif
