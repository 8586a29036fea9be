/*
 * Completes typed server text to a key and splits a key into host and port. CheckServerKey cuts
 * the key at its colons, sorts out the malformed shapes by the number of pieces, and only then has
 * ParsePort read the second piece.
 */
#include "ui/serverkey.h"

#include "core/settings.h"

#include <wx/arrstr.h>

// An empty unsaved text becomes ":8200", which CheckServerKey then reports as kNoHost.
wxString ServerKeyFromText(const wxString& text, bool saved)
{
    if (!text.Contains(":") && !saved)
        return text + wxString::Format(":%d", kDefaultServerPort);
    return text;
}

namespace {

// A decimal integer as a whole, with an optional sign; saturated far beyond the port range
// so that a long number is out of range rather than no number.
bool ParsePort(const wxString& text, long& port)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    long value = 0;
    for (; i < text.size(); ++i) {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9')
            return false;
        // Growth stops at seven digits, so "99999999999" ends as 9999999 without overflowing,
        // while later characters are still checked to be digits.
        if (value < 1000000)
            value = value * 10 + (c.GetValue() - '0');
    }
    port = negative ? -value : value;
    return true;
}

} // namespace

ServerKeyCheck CheckServerKey(const wxString& key)
{
    ServerKeyCheck check;
    // The null escape character turns off wxSplit's default backslash escaping, so a backslash
    // stays part of its piece.
    wxArrayString pieces = wxSplit(key, ':', '\0');
    if (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    // "host:" also leaves one piece, but its colon keeps it from passing as a saved name; it ends
    // as kNoHost.
    if (pieces.size() == 1 && !key.Contains(":")) {
        check.result = ServerKeyCheck::kSavedName;
        return check;
    }
    if (pieces.size() > 2) {
        check.result = ServerKeyCheck::kInvalidHost;
        return check;
    }
    if (pieces.size() < 2 || pieces[0].empty()) {
        check.result = ServerKeyCheck::kNoHost;
        return check;
    }
    long port = 0;
    if (!ParsePort(pieces[1], port))
        check.result = ServerKeyCheck::kInvalidPort;
    else if (port < 1 || port > 65535)
        check.result = ServerKeyCheck::kPortOutOfRange;
    else {
        check.result = ServerKeyCheck::kHostAndPort;
        check.host = pieces[0];
        check.port = int(port);
    }
    return check;
}
