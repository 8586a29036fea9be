#ifndef VX_CONTENT_CORVANEASYNCOPS_H
#define VX_CONTENT_CORVANEASYNCOPS_H

// What a map view holds for its lifetime to ask for map pictures and information
// without waiting: it registers the view with the content access and unregisters it
// when it goes, so no answer reaches a view that is gone. Each answer arrives as a
// CorvaneAsyncOperationCompletedEvt (its string the map name, empty when the request
// failed); the view then asks the synchronous getters, which answer from the caches.

#include <wx/string.h>

#include <memory>

class EvtHandlerRegistry;
class ICorvane;
class wxEvtHandler;

class CorvaneAsyncOps
{
public:
    // The content access is the process-wide one unless one is given.
    explicit CorvaneAsyncOps(wxEvtHandler* evtHandler, ICorvane* content = nullptr);
    ~CorvaneAsyncOps();

    CorvaneAsyncOps(const CorvaneAsyncOps&) = delete;
    CorvaneAsyncOps& operator=(const CorvaneAsyncOps&) = delete;

    void GetMinimap(const wxString& mapname, int width, int height);
    void GetMetalmap(const wxString& mapname, int width, int height);
    void GetHeightmap(const wxString& mapname, int width, int height);
    void GetMapEx(const wxString& mapname);

private:
    ICorvane& Content();

    // Null: the process-wide one, looked up at each use (it may be gone at exit).
    ICorvane* const m_content;
    // Kept, so that the handler leaves it whichever of the two goes first at exit.
    std::shared_ptr<EvtHandlerRegistry> m_registry;
    int m_handler_id;
};

#endif
