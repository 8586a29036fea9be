#ifndef VX_CORE_NAXCLIENTIMPORT_H
#define VX_CORE_NAXCLIENTIMPORT_H

// Takes over some preferences of NaxClient, an older lobby client: its registry values
// and the channels of its "perform.dat". Offered once, at the first start. The store
// is the process-wide one unless a caller gives another.

#include <wx/string.h>

#include "core/settings.h"

// Whether NaxClient's preferences key is there.
bool NaxClientSettingsExist();
// Stores the registry values, appends the channels and saves; true when the channel
// file was found.
bool ImportNaxClientSettings(Settings& store = settings());
// Appends the channels of the channel file; true when the file was found.
bool ImportNaxClientChannels(Settings& store = settings());
// The channel that one line of the channel file names ("#" up to the next blank).
wxString ParsePerformChannel(const wxString& line);
// A value of the key (its full name), or the default when it cannot be read as wanted.
long ReadRegLong(const wxString& key, const wxString& name, long def);
wxString ReadRegString(const wxString& key, const wxString& name, const wxString& def);

// The first start's offer: when the key is there, asks "Import settings?" and imports
// on Yes. True when it imported.
bool OfferNaxClientImport(Settings& store = settings());

#endif
