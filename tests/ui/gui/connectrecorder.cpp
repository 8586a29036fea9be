/*
 * Stands in for the Ui class in the connect window tests: its connection methods append their
 * arguments to one shared list and contact no server. The list and the registration answer last
 * for the whole process, until something changes them.
 */
#include "ui/gui/connectrecorder.h"

#include "ui/ui.h"

namespace {

bool g_register_accepted = true;
wxString g_register_reason;

} // namespace

std::vector<ConnectCall>& ConnectRecorder::Calls()
{
    static std::vector<ConnectCall> calls;
    return calls;
}

void ConnectRecorder::SetRegisterAnswer(bool accepted, const wxString& reason)
{
    g_register_accepted = accepted;
    g_register_reason = reason;
}

Ui::Ui() = default;
Ui::~Ui() = default;

void Ui::DoConnect(const wxString& servername, const wxString& username, const wxString& password)
{
    ConnectRecorder::Calls().push_back({"DoConnect", servername, username, password});
}

bool Ui::DoRegister(const wxString& servername, const wxString& username, const wxString& password,
                    wxString& reason)
{
    ConnectRecorder::Calls().push_back({"DoRegister", servername, username, password});
    // On acceptance the caller's reason keeps what it held before.
    if (!g_register_accepted)
        reason = g_register_reason;
    return g_register_accepted;
}
