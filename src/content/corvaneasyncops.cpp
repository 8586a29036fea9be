#include "content/corvaneasyncops.h"

#include "content/icorvane.h"

CorvaneAsyncOps::CorvaneAsyncOps(wxEvtHandler* evtHandler, ICorvane* content)
    : m_content(content), m_handler_id(Content().RegisterEvtHandler(evtHandler))
{
}

CorvaneAsyncOps::~CorvaneAsyncOps()
{
    try {
        Content().UnregisterEvtHandler(m_handler_id);
    } catch (...) {
        // The content access is gone at exit, and its worker with it: nothing to post.
    }
}

ICorvane& CorvaneAsyncOps::Content()
{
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
