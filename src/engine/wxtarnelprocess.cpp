/*
 * Passes the exit status of an ended process to a shared target, then frees itself.
 */
#include "engine/wxtarnelprocess.h"

#include <wx/log.h>

wxTarnelProcess::wxTarnelProcess(std::shared_ptr<TarnelExitTarget> target)
    : wxProcess(nullptr, wxID_ANY), m_target(std::move(target))
{
    wxLogVerbose("wxTarnelProcess (  )");
}

wxTarnelProcess::~wxTarnelProcess()
{
    wxLogVerbose("~wxTarnelProcess (  )");
}

void wxTarnelProcess::OnTerminate(int /*pid*/, int status)
{
    m_target->Post(status);
    // Needs an object made with new; no member may be used after this.
    delete this;
}
