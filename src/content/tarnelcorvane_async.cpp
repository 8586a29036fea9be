// Asynchronous map information and map images. A request queues a work item on the
// worker and returns; the item runs the synchronous getter, which leaves the answer in
// the caches, and then tells the window that asked, which reads the answer from there.

#include "content/tarnelcorvane.h"

#include "content/tarnelcorvanetrace.h"

#include <wx/event.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

const int kMapInfoPriority = 200;
const int kImagePriority = 100;
// The thumbnail prefetching fills, the box of the map grid.
const int kPrefetchThumbnail = 98;

// The name's own copy for the worker, sharing no storage with the caller's string.
wxString OwnCopy(const wxString& name)
{
    return wxString(name.wc_str(), name.length());
}

// Every prefetch runs after every window's request. Among prefetched maps roughly the
// one that sorts first by name runs first: three characters sampled across the name
// (past its last four, which are often a version) are combined, bits overlapping, into
// a number whose negative is the priority. Computed on 16-bit code units.
int PrefetchPriority(const wxString& mapname)
{
    std::vector<uint32_t> units;
    units.reserve(mapname.length());
    for (const wxUniChar c : mapname) {
        const uint32_t code = c.GetValue();
        if (code < 0x10000) {
            units.push_back(code);
        } else {
            units.push_back(0xD800 + ((code - 0x10000) >> 10));
            units.push_back(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    auto unit = [&](size_t at) { return at < units.size() ? units[at] : 0u; };
    const size_t m = units.size() > 4 ? units.size() - 4 : 0;
    const uint32_t v = (unit(m / 4) << 16) | (unit(2 * m / 4) << 8) | unit(3 * m / 4);
    return static_cast<int>(std::max<int64_t>(-static_cast<int64_t>(v), INT_MIN));
}

// An item that tells a window when it is done, whether its work succeeded or not.
class GetMapImageAsyncResult : public WorkItem
{
public:
    GetMapImageAsyncResult(TarnelCorvane* owner, const wxString& mapname, int evtHandlerId, int evtId)
        : m_owner(owner), m_map_name(OwnCopy(mapname)), m_handler_id(evtHandlerId), m_event_id(evtId)
    {
    }

    void Run() override
    {
        try {
            RunCore();
        } catch (...) {
            // A failure is told as a completion without a map.
            m_map_name.clear();
        }
        wxCommandEvent evt(CorvaneAsyncOperationCompletedEvt, m_event_id);
        evt.SetString(m_map_name);
        m_owner->PostEvent(m_handler_id, evt);
    }

protected:
    virtual void RunCore() = 0;

    TarnelCorvane* m_owner;
    wxString m_map_name;
    int m_handler_id;
    int m_event_id;
};

class GetMapImageAsyncWorkItem : public GetMapImageAsyncResult
{
public:
    GetMapImageAsyncWorkItem(TarnelCorvane* owner, const wxString& mapname, int evtHandlerId,
                             TarnelCorvane::ImageGetter getter)
        : GetMapImageAsyncResult(owner, mapname, evtHandlerId, kCorvaneAsyncImage), m_getter(getter)
    {
    }

protected:
    void RunCore() override { (m_owner->*m_getter)(m_map_name); }

private:
    TarnelCorvane::ImageGetter m_getter;
};

class GetScaledMapImageAsyncWorkItem : public GetMapImageAsyncResult
{
public:
    GetScaledMapImageAsyncWorkItem(TarnelCorvane* owner, const wxString& mapname, int width, int height,
                                   int evtHandlerId, TarnelCorvane::ScaledImageGetter getter)
        : GetMapImageAsyncResult(owner, mapname, evtHandlerId, kCorvaneAsyncScaledImage), m_width(width),
          m_height(height), m_getter(getter)
    {
    }

protected:
    void RunCore() override { (m_owner->*m_getter)(m_map_name, m_width, m_height); }

private:
    int m_width;
    int m_height;
    TarnelCorvane::ScaledImageGetter m_getter;
};

class GetMapExAsyncWorkItem : public GetMapImageAsyncResult
{
public:
    GetMapExAsyncWorkItem(TarnelCorvane* owner, const wxString& mapname, int evtHandlerId)
        : GetMapImageAsyncResult(owner, mapname, evtHandlerId, kCorvaneAsyncMapInfo)
    {
    }

protected:
    void RunCore() override { m_owner->GetMapEx(m_map_name); }
};

// Prefetching tells nobody; what it raises the worker logs.
class CacheMinimapWorkItem : public WorkItem
{
public:
    CacheMinimapWorkItem(TarnelCorvane* owner, const wxString& mapname) : m_owner(owner), m_map_name(OwnCopy(mapname))
    {
    }

    void Run() override { m_owner->GetMinimap(m_map_name, kPrefetchThumbnail, kPrefetchThumbnail); }

private:
    TarnelCorvane* m_owner;
    wxString m_map_name;
};

class CacheMapWorkItem : public WorkItem
{
public:
    CacheMapWorkItem(TarnelCorvane* owner, const wxString& mapname, TarnelCorvane::ImageGetter getter)
        : m_owner(owner), m_map_name(OwnCopy(mapname)), m_getter(getter)
    {
    }

    void Run() override { (m_owner->*m_getter)(m_map_name); }

private:
    TarnelCorvane* m_owner;
    wxString m_map_name;
    TarnelCorvane::ImageGetter m_getter;
};

const TarnelCorvane::ImageGetter kFullMinimap = static_cast<TarnelCorvane::ImageGetter>(&TarnelCorvane::GetMinimap);
const TarnelCorvane::ImageGetter kFullMetalmap =
    static_cast<TarnelCorvane::ImageGetter>(&TarnelCorvane::GetMetalmap);
const TarnelCorvane::ImageGetter kFullHeightmap =
    static_cast<TarnelCorvane::ImageGetter>(&TarnelCorvane::GetHeightmap);
const TarnelCorvane::ScaledImageGetter kScaledMinimap =
    static_cast<TarnelCorvane::ScaledImageGetter>(&TarnelCorvane::GetMinimap);

} // namespace

int TarnelCorvane::RegisterEvtHandler(wxEvtHandler* evtHandler)
{
    return m_handlers->Add(evtHandler);
}

void TarnelCorvane::UnregisterEvtHandler(int evtHandlerId)
{
    m_handlers->Remove(evtHandlerId);
}

void TarnelCorvane::PostEvent(int evtHandlerId, wxEvent& evt)
{
    m_handlers->Post(evtHandlerId, evt);
}

void TarnelCorvane::GetMinimapAsync(const wxString& mapname, int evtHandlerId)
{
    CorvaneTrace("GetMinimapAsync", mapname);
    m_worker.Schedule(new GetMapImageAsyncWorkItem(this, mapname, evtHandlerId, kFullMinimap), kImagePriority);
}

void TarnelCorvane::GetMinimapAsync(const wxString& mapname, int width, int height, int evtHandlerId)
{
    CorvaneTrace("GetMinimapAsync", mapname + wxString::Format(" size: %dx%d", width, height));
    m_worker.Schedule(new GetScaledMapImageAsyncWorkItem(this, mapname, width, height, evtHandlerId, kScaledMinimap),
                      kImagePriority);
}

void TarnelCorvane::GetMetalmapAsync(const wxString& mapname, int evtHandlerId)
{
    CorvaneTrace("GetMetalmapAsync", mapname);
    m_worker.Schedule(new GetMapImageAsyncWorkItem(this, mapname, evtHandlerId, kFullMetalmap), kImagePriority);
}

// Only thumbnails have a cache of their own: a sized metal or height map request fills
// the full image's caches, from which the window's sized getter fits it.
void TarnelCorvane::GetMetalmapAsync(const wxString& mapname, int /*width*/, int /*height*/, int evtHandlerId)
{
    GetMetalmapAsync(mapname, evtHandlerId);
}

void TarnelCorvane::GetHeightmapAsync(const wxString& mapname, int evtHandlerId)
{
    CorvaneTrace("GetHeightmapAsync", mapname);
    m_worker.Schedule(new GetMapImageAsyncWorkItem(this, mapname, evtHandlerId, kFullHeightmap), kImagePriority);
}

void TarnelCorvane::GetHeightmapAsync(const wxString& mapname, int /*width*/, int /*height*/, int evtHandlerId)
{
    GetHeightmapAsync(mapname, evtHandlerId);
}

void TarnelCorvane::GetMapExAsync(const wxString& mapname, int evtHandlerId)
{
    CorvaneTrace("GetMapExAsync", mapname);
    m_worker.Schedule(new GetMapExAsyncWorkItem(this, mapname, evtHandlerId), kMapInfoPriority);
}

void TarnelCorvane::PrefetchMap(const wxString& mapname)
{
    CorvaneTrace("PrefetchMap", mapname);
    const int priority = PrefetchPriority(mapname);
    m_worker.Schedule(new CacheMinimapWorkItem(this, mapname), priority);
    m_worker.Schedule(new CacheMapWorkItem(this, mapname, kFullMetalmap), priority);
    m_worker.Schedule(new CacheMapWorkItem(this, mapname, kFullHeightmap), priority);
}
