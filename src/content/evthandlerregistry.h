#ifndef VX_CONTENT_EVTHANDLERREGISTRY_H
#define VX_CONTENT_EVTHANDLERREGISTRY_H

// The windows waiting for asynchronous content, by id. The worker posts a result only to
// a window still registered: once Remove has returned, that window gets no event more.

#include <wx/thread.h>

#include <map>

class wxEvent;
class wxEvtHandler;

class EvtHandlerRegistry
{
public:
    EvtHandlerRegistry() = default;
    EvtHandlerRegistry(const EvtHandlerRegistry&) = delete;
    EvtHandlerRegistry& operator=(const EvtHandlerRegistry&) = delete;

    // Ids start at 1 and are never handed out twice. The handler is not owned.
    int Add(wxEvtHandler* evtHandler);
    // An id not registered is ignored.
    void Remove(int evtHandlerId);
    // Queues a copy of the event for the handler's thread; dropped for an id not
    // registered.
    void Post(int evtHandlerId, const wxEvent& evt);

private:
    wxCriticalSection m_lock;
    std::map<int, wxEvtHandler*> m_by_id;
    int m_last_id = 0;
};

#endif
