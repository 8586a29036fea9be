/*
 * Runs work items on a real worker thread and checks order, ownership and shutdown. Items report
 * to a shared, locked journal when they run and when they are destroyed, and the tests pump the
 * event loop until the journal or a gate shows the expected state. A gate keeps the worker busy
 * while items are queued behind it, which makes the order predictable.
 */
#include "core/workerthread.h"

#include "support/eventloop.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// Written by the worker and read by the test, hence the lock around each access. The readers
// return copies, so a result can be examined without holding the lock. It must outlive the items,
// whose destructors write to it.
struct Journal
{
    std::mutex lock;
    std::vector<int> ran;
    std::vector<int> deleted;
    void Ran(int id)
    {
        std::lock_guard<std::mutex> l(lock);
        ran.push_back(id);
    }
    void Deleted(int id)
    {
        std::lock_guard<std::mutex> l(lock);
        deleted.push_back(id);
    }
    std::vector<int> Ran()
    {
        std::lock_guard<std::mutex> l(lock);
        return ran;
    }
    std::vector<int> Deleted()
    {
        std::lock_guard<std::mutex> l(lock);
        return deleted;
    }
};

class Item : public WorkItem
{
public:
    // With throws set, the item records its run first and fails afterwards, so a failed run still
    // appears in the journal.
    Item(Journal& journal, int id, bool throws = false) : m_journal(journal), m_id(id), m_throws(throws) {}
    ~Item() override { m_journal.Deleted(m_id); }
    void Run() override
    {
        m_journal.Ran(m_id);
        if (m_throws)
            throw std::runtime_error("item failed");
    }

private:
    Journal& m_journal;
    int m_id;
    bool m_throws;
};

// Holds the worker inside Run until released, so the test can queue items behind it.
// With a thread given, it also lets go once that thread is asked to stop.
class Gate : public WorkItem
{
public:
    explicit Gate(Thread* stopping = nullptr) : m_stopping(stopping) {}
    std::atomic<bool> entered{false};
    std::atomic<bool> open{false};
    void Run() override
    {
        entered = true;
        // Polls once per millisecond. With no thread given, only open ends the loop.
        while (!open && !(m_stopping && m_stopping->TestDestroy()))
            wxMilliSleep(1);
    }

private:
    Thread* m_stopping;
};

// Stops the thread on destruction, including when a failed assertion leaves the test early.
// Declared after the journal, it is destroyed first, so the worker is stopped while the journal
// still exists.
struct Worker
{
    WorkerThread thread;
    Worker() { thread.Create(); }
    void Start() { thread.Run(); }
    ~Worker() { thread.Stop(); }
};

TEST(WorkerThread, HigherPriorityRunsFirst)
{
    Journal journal;
    Worker worker;
    Gate gate;
    worker.Start();
    worker.thread.Schedule(&gate, 1000, false);
    // Queueing starts once the worker is held in the gate; otherwise it could take item 1 before
    // item 2 had been scheduled.
    ASSERT_TRUE(PumpUntil([&] { return gate.entered.load(); }));
    worker.thread.Schedule(new Item(journal, 1), 100);
    worker.thread.Schedule(new Item(journal, 2), 200);
    worker.thread.Schedule(new Item(journal, 3), 100);
    gate.open = true;
    ASSERT_TRUE(PumpUntil([&] { return journal.Deleted().size() == 3; }));
    const std::vector<int> ran = journal.Ran();
    ASSERT_EQ(ran.size(), 3u);
    // Only the priority 200 item has a fixed place. Items 1 and 3 share priority 100, and their
    // order is left open.
    EXPECT_EQ(ran[0], 2);
}

TEST(WorkerThread, ItemQueuedBeforeStartRunsAndThrowingItemIsCleanedUp)
{
    LogCapture log;
    Journal journal;
    Worker worker;
    worker.thread.Schedule(new Item(journal, 1, true), 5);
    worker.thread.Schedule(new Item(journal, 2), 1);
    worker.Start();
    // Waits for the deletions, not the runs, because an item is deleted after its run. The
    // throwing item has priority 5 and goes first, so {1, 2} also shows that the worker survives
    // the exception.
    ASSERT_TRUE(PumpUntil([&] { return journal.Deleted().size() == 2; }));
    EXPECT_EQ(journal.Ran(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Has("WorkerThread started"));
    EXPECT_TRUE(log.Has("WorkerThread caught exception thrown by WorkItem::Run"));
}

TEST(WorkerThread, ItemWithoutDeleteFlagIsLeftToItsOwner)
{
    Journal journal;
    Worker worker;
    worker.Start();
    Item owned(journal, 7);
    worker.thread.Schedule(&owned, 0, false);
    ASSERT_TRUE(PumpUntil([&] { return journal.Ran().size() == 1; }));
    // The explicit stop comes while the item is still in scope, so an empty list means the worker
    // did not delete it. The item's own destructor writes its entry later.
    worker.thread.Stop();
    EXPECT_TRUE(journal.Deleted().empty());
}

TEST(WorkerThread, StopDeletesQueuedItemsWithoutRunningThem)
{
    LogCapture log;
    Journal journal;
    Worker worker;
    // The gate is never opened here. It watches the thread so that the stop request releases it;
    // otherwise the worker would stay in Run while the test waits for it to stop.
    Gate gate(&worker.thread);
    worker.Start();
    worker.thread.Schedule(&gate, 10, false);
    ASSERT_TRUE(PumpUntil([&] { return gate.entered.load(); }));
    worker.thread.Schedule(new Item(journal, 1), 1);
    worker.thread.Schedule(new Item(journal, 2), 1);
    worker.thread.Stop();
    EXPECT_TRUE(journal.Ran().empty());
    EXPECT_EQ(journal.Deleted().size(), 2u);
    EXPECT_TRUE(log.Has("WorkerThread stopped"));
}

TEST(WorkerThread, ItemWhoseDestructorThrowsIsLoggedAndTheNextRuns)
{
    struct Throwing : WorkItem
    {
        // An exception may leave a destructor only if it is noexcept(false); from a noexcept one
        // it would end the process through std::terminate.
        ~Throwing() noexcept(false) override { throw std::runtime_error("cleanup failed"); }
        void Run() override {}
    };
    LogCapture log;
    Journal journal;
    Worker worker;
    worker.thread.Schedule(new Throwing, 5);
    worker.thread.Schedule(new Item(journal, 1), 1);
    worker.Start();
    ASSERT_TRUE(PumpUntil([&] { return journal.Deleted().size() == 1; }));
    EXPECT_EQ(journal.Ran(), std::vector<int>{1});
    EXPECT_TRUE(log.Has("WorkerThread caught exception thrown by WorkItem::~WorkItem", wxLOG_Message));
}

TEST(WorkItemQueue, IgnoresNull)
{
    WorkItemQueue queue;
    queue.Push(nullptr);
    // An empty queue yields null at once rather than waiting.
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST(Thread, SleepReturnsEarlyAfterAWakeupThatCameFirst)
{
    struct Idle : Thread
    {
        ExitCode Entry() override { return 0; }
    } thread;
    // The wakeup comes before any sleep and is remembered, so the first Sleep returns false long
    // before its 60 seconds. It is used up by that, and the second sleep runs its full millisecond
    // and returns true.
    thread.Wakeup();
    EXPECT_FALSE(thread.Sleep(60000));
    EXPECT_TRUE(thread.Sleep(1));
}

} // namespace
