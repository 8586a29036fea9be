// Asynchronous requests against the stand-in: the registry of waiting windows, the
// order in which the worker runs requests and prefetching, and the completion events.

#include "content/corvaneasyncops.h"
#include "support/eventloop.h"

#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <utility>

#include "tarnelcorvanetest.h"

namespace {

const wxString kWide = "Saltmarsh Crossing";
const wxString kSquare = "Hollow Spire v1";

typedef std::vector<std::pair<int, wxString>> Events;

// Completion events as a window receives them.
class Recorder : public wxEvtHandler
{
public:
    Recorder() { Bind(CorvaneAsyncOperationCompletedEvt, &Recorder::OnCompleted, this); }

    Events events;

private:
    void OnCompleted(wxCommandEvent& evt) { events.emplace_back(evt.GetId(), evt.GetString()); }
};

// Holds the worker inside an item of its own until released, so that what is queued
// meanwhile runs afterwards in the worker's order.
class WorkerHold
{
public:
    explicit WorkerHold(WorkerThread& worker) : m_state(std::make_shared<State>())
    {
        worker.Schedule(new Gate(m_state), INT_MAX);
        std::unique_lock<std::mutex> lock(m_state->mutex);
        m_held = m_state->changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_state->running; });
    }
    ~WorkerHold() { Release(); }

    bool Held() const { return m_held; }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->open = true;
        m_state->changed.notify_all();
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool running = false;
        bool open = false;
    };
    class Gate : public WorkItem
    {
    public:
        explicit Gate(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        void Run() override
        {
            std::unique_lock<std::mutex> lock(m_state->mutex);
            m_state->running = true;
            m_state->changed.notify_all();
            m_state->changed.wait(lock, [&] { return m_state->open; });
        }

    private:
        std::shared_ptr<State> m_state;
    };

    std::shared_ptr<State> m_state;
    bool m_held = false;
};

// Runs an item of the lowest priority and waits until it ran: what was queued before it
// at a higher priority has run by then.
bool WaitForWorker(WorkerThread& worker)
{
    class Done : public WorkItem
    {
    public:
        explicit Done(std::shared_ptr<std::promise<void>> done) : m_done(std::move(done)) {}
        void Run() override { m_done->set_value(); }

    private:
        std::shared_ptr<std::promise<void>> m_done;
    };
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    worker.Schedule(new Done(done), INT_MIN);
    return ran.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

// The priorities in the worker's lines of that kind ("scheduling" or "running"), in order.
std::vector<int> Priorities(LogCapture& log, const wxString& kind)
{
    std::vector<int> priorities;
    for (const LogLine& line : log.Lines()) {
        long priority;
        if (line.text.StartsWith(kind + " WorkItem ") && line.text.AfterLast('=').Trim(false).ToLong(&priority))
            priorities.push_back(static_cast<int>(priority));
    }
    return priorities;
}

class AsyncRequests : public TarnelCorvaneTest
{
protected:
    void SetUp() override
    {
        TarnelCorvaneTest::SetUp();
        UsePng();
        Load();
        id = content->RegisterEvtHandler(&window);
    }

    WorkerThread& Worker() { return TarnelCorvaneTestAccess::Worker(*content); }

    // Delivers what the worker posted, as the event loop does.
    void Deliver()
    {
        ASSERT_TRUE(WaitForWorker(Worker()));
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }

    Recorder window;
    int id = 0;
};

TEST_F(AsyncRequests, ARequestObjectThatOutlivesTheContentAccessStillLeavesItsRegistry)
{
    // At exit the content access may go before a window holding a request object.
    Recorder late;
    auto ops = std::make_unique<CorvaneAsyncOps>(&late, content.get());
    std::shared_ptr<EvtHandlerRegistry> registry = content->GetEvtHandlerRegistry();
    content.reset();
    ops.reset();
    wxCommandEvent evt(CorvaneAsyncOperationCompletedEvt, kCorvaneAsyncImage);
    registry->Post(2, evt);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(late.events.empty());
}

TEST_F(AsyncRequests, HandlerIdsCountFromOneAndAreNeverReused)
{
    Recorder second, third;
    EXPECT_EQ(id, 1);
    EXPECT_EQ(content->RegisterEvtHandler(&second), 2);
    content->UnregisterEvtHandler(1);
    content->UnregisterEvtHandler(42);
    EXPECT_EQ(content->RegisterEvtHandler(&third), 3);

    wxCommandEvent evt(CorvaneAsyncOperationCompletedEvt, kCorvaneAsyncImage);
    evt.SetString(kSquare);
    for (int target : {1, 42, 2})
        content->PostEvent(target, evt);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(window.events.empty());
    EXPECT_EQ(second.events, (Events{{1, kSquare}}));
    EXPECT_TRUE(third.events.empty());
}

TEST_F(AsyncRequests, MapInformationThenImagesThenPrefetching)
{
    {
        WorkerHold hold(Worker());
        ASSERT_TRUE(hold.Held());
        log.Clear();
        content->GetMinimapAsync(kSquare, id);
        content->PrefetchMap("Cinder Reach v2");
        content->GetMapExAsync("Glasswater Basin 1.3", id);
    }
    Deliver();

    // Sampled from "Cinder Reach v2": 'n', 'r' and 'e'.
    const int prefetch = -((110 << 16) | (114 << 8) | 101);
    EXPECT_EQ(Priorities(log, "running"), (std::vector<int>{200, 100, prefetch, prefetch, prefetch, INT_MIN}));
    EXPECT_EQ(window.events, (Events{{kCorvaneAsyncMapInfo, "Glasswater Basin 1.3"}, {kCorvaneAsyncImage, kSquare}}));
    for (const wxString line : {"GetMinimapAsync ( Hollow Spire v1 )", "PrefetchMap ( Cinder Reach v2 )",
                                "GetMapExAsync ( Glasswater Basin 1.3 )"})
        EXPECT_TRUE(log.Has(line, wxLOG_Info)) << line;
    // Prefetching filled the files of all three pictures and told nobody.
    for (const char* suffix : {".minimap.png", ".metalmap.png", ".heightmap.png"})
        EXPECT_TRUE(wxFileName::FileExists(ImageFile("Cinder Reach v2", suffix))) << suffix;
}

TEST_F(AsyncRequests, EachRequestCompletesWithItsIdAndMap)
{
    const struct
    {
        const char* what;
        std::function<void()> request;
        int evtId;
        wxString map;
    } cases[] = {
        {"sized metal map", [&] { content->GetMetalmapAsync(kWide, 100, 100, id); }, kCorvaneAsyncImage, kWide},
        {"sized height map", [&] { content->GetHeightmapAsync(kWide, 98, 49, id); }, kCorvaneAsyncImage, kWide},
        {"sized minimap", [&] { content->GetMinimapAsync(kWide, 98, 98, id); }, kCorvaneAsyncScaledImage, kWide},
        {"full minimap", [&] { content->GetMinimapAsync(kSquare, id); }, kCorvaneAsyncImage, kSquare},
        {"full height map", [&] { content->GetHeightmapAsync(kSquare, id); }, kCorvaneAsyncImage, kSquare},
        {"map information", [&] { content->GetMapExAsync(kWide, id); }, kCorvaneAsyncMapInfo, kWide},
        {"information of a map not listed", [&] { content->GetMapExAsync("No Such Map", id); },
         kCorvaneAsyncMapInfo, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.events.clear();
        c.request();
        Deliver();
        EXPECT_EQ(window.events, (Events{{c.evtId, c.map}}));
    }
    EXPECT_TRUE(log.Has("GetMinimapAsync ( Saltmarsh Crossing size: 98x98 )", wxLOG_Info));

    // The window then reads the answers from the caches, not the library.
    const int fetched = calls.Count(kFull, "GetInfoMap");
    EXPECT_EQ(content->GetMetalmap(kWide, 100, 100).GetSize(), wxSize(100, 50));
    EXPECT_EQ(content->GetHeightmap(kWide, 98, 49).GetSize(), wxSize(97, 49));
    EXPECT_EQ(calls.Count(kFull, "GetInfoMap"), fetched);
    calls.Fail(kFull, "GetMinimap");
    EXPECT_EQ(content->GetMinimap(kWide, 98, 98).GetSize(), wxSize(98, 49));
}

TEST_F(AsyncRequests, FailedWorkStillGivesExactlyOneEvent)
{
    calls.Fail(kFull, "GetMinimap");
    calls.Fail(kFull, "GetMapInfoEx");
    content->GetMinimapAsync(kSquare, id);
    content->GetMinimapAsync(kWide, 98, 98, id);
    Deliver();
    content->GetMapExAsync(kSquare, id);
    Deliver();
    // The pictures stand in as placeholders; the information raised.
    EXPECT_EQ(window.events, (Events{{kCorvaneAsyncImage, kSquare},
                                     {kCorvaneAsyncScaledImage, kWide},
                                     {kCorvaneAsyncMapInfo, ""}}));
}

TEST_F(AsyncRequests, WindowGoneBeforeItsRequestRanGetsNothingWhileTheCachesFill)
{
    {
        WorkerHold hold(Worker());
        ASSERT_TRUE(hold.Held());
        content->GetMinimapAsync(kSquare, id);
        content->GetMetalmapAsync(kWide, 50, 50, id);
        content->UnregisterEvtHandler(id);
    }
    Deliver();
    EXPECT_TRUE(window.events.empty());
    EXPECT_TRUE(wxFileName::FileExists(ImageFile(kSquare, ".minimap.png")));
    EXPECT_TRUE(wxFileName::FileExists(ImageFile(kWide, ".metalmap.png")));
}

TEST_F(AsyncRequests, PrefetchPriorityFromTheMapName)
{
    const struct
    {
        wxString name;
        int priority;
    } cases[] = {
        {"", 0},
        // Four characters or fewer: the first one three times.
        {"Abcd", -((65 << 16) | (65 << 8) | 65)},
        {"Zz", -((90 << 16) | (90 << 8) | 90)},
        {"Abcdefgh", -((98 << 16) | (99 << 8) | 100)},
        // Codes above 255 overlap their neighbours' bits.
        {wxString::FromUTF8("\xCE\xA9"), -((0x3A9 << 16) | (0x3A9 << 8) | 0x3A9)},
        // Counted in 16-bit units; a sampled value beyond the int range is the lowest priority.
        {wxString::FromUTF8("\xF0\x9D\x94\xB8"), INT_MIN},
    };
    WorkerHold hold(Worker());
    ASSERT_TRUE(hold.Held());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        content->PrefetchMap(c.name);
        EXPECT_EQ(Priorities(log, "scheduling"), (std::vector<int>{c.priority, c.priority, c.priority}));
    }
}

TEST_F(AsyncRequests, AsyncOpsRegisterTheirWindowForTheirLifetime)
{
    Recorder view;
    {
        CorvaneAsyncOps ops(&view, content.get());
        ops.GetMinimap(kWide, 98, 98);
        ops.GetMetalmap(kWide, 50, 50);
        ops.GetHeightmap(kWide, 50, 50);
        ops.GetMapEx(kWide);
        Deliver();
        std::sort(view.events.begin(), view.events.end());
        EXPECT_EQ(view.events, (Events{{kCorvaneAsyncImage, kWide},
                                       {kCorvaneAsyncImage, kWide},
                                       {kCorvaneAsyncScaledImage, kWide},
                                       {kCorvaneAsyncMapInfo, kWide}}));
        view.events.clear();
    }
    // Gone with the ops: what is still posted to its id reaches nobody.
    wxCommandEvent evt(CorvaneAsyncOperationCompletedEvt, kCorvaneAsyncImage);
    content->PostEvent(2, evt);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(view.events.empty());
    EXPECT_EQ(content->RegisterEvtHandler(&view), 3);
}

} // namespace
