#ifndef VX_UI_SERVERKEY_H
#define VX_UI_SERVERKEY_H

// The connect window's server field: the text the user typed becomes the name of a saved
// server (the key every settings read and write and the connection use), and a key that
// holds an address is checked before it is saved.

#include <wx/string.h>

// The key for the typed text: a text without ':' that names no saved server (`saved` is
// false) is a bare host on the default port, "<text>:8200"; any other text is its own key.
wxString ServerKeyFromText(const wxString& text, bool saved);

struct ServerKeyCheck
{
    enum Result {
        kSavedName,       // no ':': the name of a saved server, used as it is
        kHostAndPort,     // "<host>:<port>": `host` and `port` are to be saved under the key
        kInvalidPort,     // the port is no decimal integer
        kPortOutOfRange,  // the port is not within 1 to 65535
        kNoHost,          // an empty key, one that leaves a single piece ("host:"), an empty host
        kInvalidHost,     // more than one ':' before the port
    };
    Result result = kNoHost;
    wxString host;
    int port = 0;
};

// Splits the key at every ':' (an empty piece before a ':' counts, one after the last
// does not) and checks the pieces.
ServerKeyCheck CheckServerKey(const wxString& key);

#endif
