#ifndef VX_NET_PROTOCOLSECRETS_H
#define VX_NET_PROTOCOLSECRETS_H

// Which fields of a protocol line carry a password, a password hash or a key, so that
// the line can be logged or shown without them.

#include <wx/string.h>

// What stands in for a password, a password hash or a key.
extern const wxString kLogMask;

// The line with every such field (by its command word, in any letter case) replaced by
// the mask; other lines unchanged.
wxString MaskProtocolSecrets(const wxString& line);

#endif
