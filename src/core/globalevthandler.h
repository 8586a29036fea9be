#ifndef VX_CORE_GLOBALEVTHANDLER_H
#define VX_CORE_GLOBALEVTHANDLER_H

// The process-wide handler through which download and update threads reach the
// user-interface thread: they post wxCommandEvents of the types below, through its post
// target, which drops what comes after the handler is gone.

#include "core/eventposttarget.h"

#include <wx/event.h>

#include <memory>

extern const wxEventType DownloadCompleteEvt;
extern const wxEventType DownloadFailedEvt;
extern const wxEventType CorvaneReloadEvt;
extern const wxEventType ExeDownloadEvt;

class VX_GlobalEvtHandler : public wxEvtHandler
{
public:
    VX_GlobalEvtHandler();
    ~VX_GlobalEvtHandler() override;

    // For a thread that may outlive the handler. User-interface thread.
    std::shared_ptr<EventPostTarget> PostTarget() const { return m_post_target; }

    void OnDownloadComplete(wxCommandEvent& event);
    void OnDownloadFailed(wxCommandEvent& event);
    void OnContentReload(wxCommandEvent& event);
    void OnUpdaterEvent(wxCommandEvent& event);

private:
    const std::shared_ptr<EventPostTarget> m_post_target;

    wxDECLARE_EVENT_TABLE();
};

VX_GlobalEvtHandler& globalevthandler();

#endif
