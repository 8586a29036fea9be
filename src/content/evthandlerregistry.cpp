#include "content/evthandlerregistry.h"

#include <wx/event.h>

int EvtHandlerRegistry::Add(wxEvtHandler* evtHandler)
{
    wxCriticalSectionLocker lock(m_lock);
    m_by_id[++m_last_id] = evtHandler;
    return m_last_id;
}

void EvtHandlerRegistry::Remove(int evtHandlerId)
{
    wxCriticalSectionLocker lock(m_lock);
    m_by_id.erase(evtHandlerId);
}

void EvtHandlerRegistry::Post(int evtHandlerId, const wxEvent& evt)
{
    // The registry's lock is held while the handler takes its own for its pending events.
    wxCriticalSectionLocker lock(m_lock);
    const auto found = m_by_id.find(evtHandlerId);
    if (found != m_by_id.end())
        found->second->AddPendingEvent(evt);
}
