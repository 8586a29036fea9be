#ifndef VX_CORE_GLOBALEVTHANDLER_H
#define VX_CORE_GLOBALEVTHANDLER_H

// The process-wide handler through which download and update threads reach the
// user-interface thread: they post wxCommandEvents of the types below.

#include <wx/event.h>

extern const wxEventType DownloadCompleteEvt;
extern const wxEventType DownloadFailedEvt;
extern const wxEventType CorvaneReloadEvt;
extern const wxEventType ExeDownloadEvt;

class VX_GlobalEvtHandler : public wxEvtHandler
{
public:
    void OnDownloadComplete(wxCommandEvent& event);
    void OnDownloadFailed(wxCommandEvent& event);
    void OnContentReload(wxCommandEvent& event);
    void OnUpdaterEvent(wxCommandEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

VX_GlobalEvtHandler& globalevthandler();

#endif
