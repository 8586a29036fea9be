// The two engine watchers on their own: the event they post, when and how often.
#include "engine/tarnelprocess.h"
#include "engine/wxtarnelprocess.h"
#include "tarnelfixture.h"

#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

struct ExitEvent
{
    int id;
    long status;
    int int_value;
    wxString text;
};

// The thread watcher calls QueueEvent from its own thread, hence the atomic flag, while OnExit
// fills the vector where events are handled. The flag is set just before the event enters the
// queue, so whoever sees it still has to pump.
class ExitRecorder : public wxEvtHandler
{
public:
    ExitRecorder() { Bind(TarnelExitEvt, &ExitRecorder::OnExit, this, kTarnelExitEventId); }

    void QueueEvent(wxEvent* event) override
    {
        queued = true;
        wxEvtHandler::QueueEvent(event);
    }

    std::vector<ExitEvent> events;
    std::atomic<bool> queued{false};

private:
    void OnExit(wxCommandEvent& event)
    {
        events.push_back({event.GetId(), event.GetExtraLong(), event.GetInt(), event.GetString()});
    }
};

// Waits without handling events, so that a queued event stays queued.
bool WaitForQueued(const ExitRecorder& recorder)
{
    // At most 2000 waits of 5 ms, about ten seconds in all.
    for (int i = 0; i < 2000 && !recorder.queued; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return recorder.queued;
}

class WatcherTest : public TarnelTest
{
protected:
    void RunThreadWatcher(const wxArrayString& command)
    {
        // Not deleted here: the watcher frees itself at its end, as its destructor's log line
        // shows, so the pointer must not be used once Run has succeeded.
        auto* watcher = new TarnelProcess(target);
        watcher->SetCommand(command);
        ASSERT_EQ(watcher->Run(), wxTHREAD_NO_ERROR);
    }

    bool WaitForWatcherEnd() { return PumpUntil([&] { return log.Has("~TarnelProcess (  )"); }); }

    LogCapture log;
    ExitRecorder recorder;
    // Declared after recorder, whose address it holds, so it is made later and released first.
    std::shared_ptr<TarnelExitTarget> target = std::make_shared<TarnelExitTarget>(&recorder);
};

} // namespace

TEST_F(WatcherTest, ThreadWatcherPostsTheWaitStatusOnceAndOnlyToTheQueue)
{
    m_env->Set("TARNEL_STANDIN_EXIT_CODE", "3");
    const wxString script = m_root + wxString::FromUTF8("/sk\xC3\xBCript \xE2\x82\xAC.txt");
    WriteBytes(script, "[GAME]{}");
    log.Clear();
    RunThreadWatcher(Args({TARNEL_STANDIN, script}));

    // Posted by the watcher, but handled only when the loop handles pending events.
    ASSERT_TRUE(WaitForQueued(recorder));
    EXPECT_TRUE(recorder.events.empty());
    ASSERT_TRUE(PumpUntil([&] { return !recorder.events.empty(); }));
    ASSERT_TRUE(WaitForWatcherEnd());
    // Leaves time for a second event to arrive; the count below would show it.
    PumpFor(100);

    ASSERT_EQ(recorder.events.size(), 1u);
    const ExitEvent& end = recorder.events[0];
    EXPECT_EQ(end.id, 5999);
    // The status is in the form that wait gives, so 3 has to be taken out with WEXITSTATUS. The
    // process watcher further down posts the plain exit code.
    EXPECT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 3);
    EXPECT_EQ(end.int_value, 0);
    EXPECT_TRUE(end.text.empty());

    // The non-ASCII name reached the engine as UTF-8.
    TarnelRecord record;
    ASSERT_TRUE(ReadTarnelRecord(m_record, record));
    ASSERT_EQ(record.args.size(), 1u);
    EXPECT_EQ(record.args[0], script);
    EXPECT_EQ(record.bytes, "[GAME]{}");

    EXPECT_TRUE(log.Has("Tarnel closed.", wxLOG_Message));
    std::vector<wxString> trace;
    for (const LogLine& line : log.Lines())
        if (line.level == wxLOG_Info)
            trace.push_back(line.text);
    EXPECT_EQ(trace, (std::vector<wxString>{"TarnelProcess (  )", "Entry (  )", "OnExit (  )", "~TarnelProcess (  )"}));
}

TEST_F(WatcherTest, ThreadWatcherOfAProgramThatCannotRunStillEndsOnce)
{
    // A failed start takes the same path as a normal end: one event and the closing message, here
    // with exit code 127.
    RunThreadWatcher(Args({m_root + "/no such engine"}));
    ASSERT_TRUE(PumpUntil([&] { return !recorder.events.empty(); }));
    ASSERT_TRUE(WaitForWatcherEnd());
    PumpFor(50);
    ASSERT_EQ(recorder.events.size(), 1u);
    // As the shell reports a command it cannot run.
    EXPECT_TRUE(WIFEXITED(recorder.events[0].status));
    EXPECT_EQ(WEXITSTATUS(recorder.events[0].status), 127);
    EXPECT_TRUE(log.Has("Tarnel closed."));
    EXPECT_TRUE(log.HasContaining("Couldn't start the engine"));
}

TEST_F(WatcherTest, ClearedTargetGetsNothing)
{
    // Cleared before the watcher starts. The watcher still runs to its end, so an empty recorder
    // cannot come from one that had not finished.
    target->Clear();
    RunThreadWatcher(Args({TARNEL_STANDIN}));
    ASSERT_TRUE(WaitForWatcherEnd());
    PumpFor(50);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(WatcherTest, ProcessWatcherPostsTheExitCodeAndFreesItself)
{
    m_env->Set("TARNEL_STANDIN_EXIT_CODE", "5");
    const wxString engine = TARNEL_STANDIN;
    // The first pointer belongs to engine, which must outlive the call; the null ends the list.
    const wchar_t* argv[] = {engine.wc_str(), nullptr};
    // wxExecute gives 0 on failure. The watcher object is handed over and nothing here deletes it,
    // so the test waits for its destructor's line.
    const long pid = wxExecute(argv, wxEXEC_ASYNC, new wxTarnelProcess(target));
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(PumpUntil([&] { return !recorder.events.empty(); }));
    ASSERT_TRUE(PumpUntil([&] { return log.Has("~wxTarnelProcess (  )"); }));
    PumpFor(50);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].id, 5999);
    EXPECT_EQ(recorder.events[0].status, 5);
    // The process id is carried nowhere.
    EXPECT_EQ(recorder.events[0].int_value, 0);
    EXPECT_TRUE(recorder.events[0].text.empty());
    EXPECT_TRUE(log.Has("wxTarnelProcess (  )", wxLOG_Info));
}
