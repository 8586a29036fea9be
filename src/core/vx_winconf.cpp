/*
 * Reads a configuration tree from a stream and turns long values into text for storage.
 */
#include "core/vx_winconf.h"

#include <wx/convauto.h>

#include "core/conversion.h"

VX_WinConf::VX_WinConf(wxInputStream& in)
    : wxFileConfig(in, wxConvAuto())
{
}

bool VX_WinConf::DoWriteLong(const wxString& key, long value)
{
    return DoWriteString(key, ValueToString<long>(value));
}
