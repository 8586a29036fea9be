#ifndef VX_UI_TARNELCOMPATIBILITY_H
#define VX_UI_TARNELCOMPATIBILITY_H

// Whether an installed engine version can play on a server that requires a version, and
// which engine profile then has to be current.

#include <wx/string.h>

#include <functional>
#include <map>

class Settings;

// Engine profile name -> the version its content library reports.
using TarnelVersionList = std::map<wxString, wxString>;

struct TarnelCompatibility
{
    bool compatible = false;
    // The profile to make current first; empty when the current one will do.
    wxString switch_to;
    // The text of the "Tarnel error" box; empty when nothing is shown.
    wxString message;
    // The log's warning; empty when there is none.
    wxString warning;
};

// With the check disabled, or the server taking any version ("*"), every installation is
// compatible; a server that names no version takes none. Otherwise the first profile in
// name order that reports the required version exactly wins. The version list is only
// asked for when needed (reading it loads every profile's content library).
TarnelCompatibility JudgeTarnelCompatibility(bool check_disabled, const wxString& required,
                                             const std::function<TarnelVersionList()>& versions,
                                             const wxString& current_profile);

// The judgement over the store's profiles, acted upon: a profile to switch to becomes
// current (logged, settings not saved) and the content library is reloaded; a warning is
// logged and its box shown without waiting. Returns whether online play can go on.
bool CheckTarnelCompatibility(const wxString& required, Settings& store, const std::function<void()>& reload);

#endif
