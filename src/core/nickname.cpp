/*
 * Checks a nick by dropping its square brackets and searching the rest for refused characters; a
 * nick of brackets alone fails.
 */
#include "core/nickname.h"

bool IsValidNickname(const wxString& nick)
{
    wxString rest = nick;
    rest.Replace("[", "");
    rest.Replace("]", "");
    if (rest.empty())
        return false;
    static const wxString refused = wxString::FromUTF8(" \t\r\n\v\f\xC3\xB6\xC3\xA4\xC3\xBC\xC3\x9F,.:<>\\!\xC2\xA7$%&+-");
    for (wxUniChar c : rest)
        if (refused.Find(c) != wxNOT_FOUND)
            return false;
    return true;
}
