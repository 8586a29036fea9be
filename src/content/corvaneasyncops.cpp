/*
 * Forwards a view's requests to the content access together with the id under which the view is
 * registered, which is how each answer finds its way back to it.
 */
#include "content/corvaneasyncops.h"

#include "content/evthandlerregistry.h"
#include "content/icorvane.h"

// The initializers depend on the declaration order of the members: Content() already reads
// m_content, and Add needs m_registry.
CorvaneAsyncOps::CorvaneAsyncOps(wxEvtHandler* evtHandler, ICorvane* content)
    : m_content(content), m_registry(Content().GetEvtHandlerRegistry()), m_handler_id(m_registry->Add(evtHandler))
{
}

CorvaneAsyncOps::~CorvaneAsyncOps()
{
    // Not through the content access: at exit it may refuse access while its worker still
    // posts, or be gone already.
    m_registry->Remove(m_handler_id);
}

ICorvane& CorvaneAsyncOps::Content()
{
    // Looked up at each call, so no reference to the process-wide instance is kept.
    return m_content ? *m_content : corvane();
}

void CorvaneAsyncOps::GetMinimap(const wxString& mapname, int width, int height)
{
    Content().GetMinimapAsync(mapname, width, height, m_handler_id);
}

void CorvaneAsyncOps::GetMetalmap(const wxString& mapname, int width, int height)
{
    Content().GetMetalmapAsync(mapname, width, height, m_handler_id);
}

void CorvaneAsyncOps::GetHeightmap(const wxString& mapname, int width, int height)
{
    Content().GetHeightmapAsync(mapname, width, height, m_handler_id);
}

void CorvaneAsyncOps::GetMapEx(const wxString& mapname)
{
    Content().GetMapExAsync(mapname, m_handler_id);
}
