/*
 * Turns queued command events into work on the user-interface thread: the event table routes each
 * type to a method that shows a message box or calls into the ui or updater global. The event's
 * string carries the box text, its integer the updater's argument.
 */
#include "core/globalevthandler.h"

#include "core/globalobjectholder.h"
#include "downloads/updater.h"
#include "ui/customdialogs.h"
#include "ui/ui.h"

#include <wx/intl.h>
#include <wx/defs.h>
#include <wx/log.h>

const wxEventType DownloadCompleteEvt = wxNewEventType();
const wxEventType DownloadFailedEvt = wxNewEventType();
const wxEventType CorvaneReloadEvt = wxNewEventType();
const wxEventType ExeDownloadEvt = wxNewEventType();

wxBEGIN_EVENT_TABLE(VX_GlobalEvtHandler, wxEvtHandler)
    EVT_COMMAND(wxID_ANY, DownloadCompleteEvt, VX_GlobalEvtHandler::OnDownloadComplete)
    EVT_COMMAND(wxID_ANY, DownloadFailedEvt, VX_GlobalEvtHandler::OnDownloadFailed)
    EVT_COMMAND(wxID_ANY, CorvaneReloadEvt, VX_GlobalEvtHandler::OnContentReload)
    EVT_COMMAND(wxID_ANY, ExeDownloadEvt, VX_GlobalEvtHandler::OnUpdaterEvent)
wxEND_EVENT_TABLE()

VX_GlobalEvtHandler::VX_GlobalEvtHandler() : m_post_target(std::make_shared<EventPostTarget>(*this)) {}

VX_GlobalEvtHandler::~VX_GlobalEvtHandler()
{
    // Close waits for a Post in progress, then makes later ones delete their event; threads may
    // still hold the target after this object is gone.
    m_post_target->Close();
}

void VX_GlobalEvtHandler::OnDownloadComplete(wxCommandEvent& event)
{
    ShowCustomMessageBoxNoModal(1, event.GetString(), _("Download complete"), wxOK | wxICON_INFORMATION, -1, -1);
}

void VX_GlobalEvtHandler::OnDownloadFailed(wxCommandEvent& event)
{
    ShowCustomMessageBoxNoModal(1, event.GetString(), _("Download failed"), wxOK | wxICON_INFORMATION, -1, -1);
}

// An event may still be queued when the program shuts down and the globals are gone.
void VX_GlobalEvtHandler::OnContentReload(wxCommandEvent&)
{
    try {
        ui().ReloadCorvane();
    } catch (const std::exception& e) {
        wxLogError("VX_GlobalEvtHandler::OnContentReload: %s", e.what());
    }
}

void VX_GlobalEvtHandler::OnUpdaterEvent(wxCommandEvent& event)
{
    // An exception derived from std::exception, as GlobalDestroyedError is, ends here as a log
    // line instead of escaping into event dispatch.
    try {
        updater().OnDownloadEvent(event.GetInt());
    } catch (const std::exception& e) {
        wxLogError("VX_GlobalEvtHandler::OnUpdaterEvent: %s", e.what());
    }
}

VX_GlobalEvtHandler& globalevthandler()
{
    // Created on the first call; once DestroyAll has begun, GetInstance throws
    // GlobalDestroyedError.
    static GlobalObjectHolder<VX_GlobalEvtHandler> holder;
    return holder.GetInstance();
}
