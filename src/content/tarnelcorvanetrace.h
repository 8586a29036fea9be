#ifndef VX_CONTENT_TARNELCORVANETRACE_H
#define VX_CONTENT_TARNELCORVANETRACE_H

// The verbose line with which a content-access operation starts: its name, then its
// parameters as text in parentheses. Used inside the content access only.

#include <wx/log.h>
#include <wx/string.h>

inline void CorvaneTrace(const char* name, const wxString& params = wxString())
{
    wxLogVerbose("%s ( %s )", name, params);
}

#endif
