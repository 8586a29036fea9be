#ifndef VX_TESTS_UI_GUI_CONNECTRECORDER_H
#define VX_TESTS_UI_GUI_CONNECTRECORDER_H

// The controller's connection calls as the connect window makes them, recorded; the
// registration answers what the test sets.

#include <wx/string.h>

#include <vector>

struct ConnectCall
{
    wxString what;  // "DoConnect" or "DoRegister"
    wxString server;
    wxString nick;
    wxString password;
};

namespace ConnectRecorder {

std::vector<ConnectCall>& Calls();
// What the next registrations give: the result and, for a refusal, the reason.
void SetRegisterAnswer(bool accepted, const wxString& reason = wxString());

} // namespace ConnectRecorder

#endif
