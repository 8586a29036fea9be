#ifndef VX_CORE_VX_WINCONF_H
#define VX_CORE_VX_WINCONF_H

// The configuration tree of the settings store. Always built from a stream, so it
// has no file of its own and never writes one; the store saves it explicitly.

#include <wx/fileconf.h>

class wxInputStream;

class VX_WinConf : public wxFileConfig {
public:
    explicit VX_WinConf(wxInputStream& in);

protected:
    // Integers, longs and booleans all end here: stored as plain decimal text.
    bool DoWriteLong(const wxString& key, long value) override;
};

#endif
