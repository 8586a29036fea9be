#ifndef VX_CORE_WORKERTHREAD_H
#define VX_CORE_WORKERTHREAD_H

// A background thread that runs queued units of work one at a time, highest priority first.

#include "core/thread.h"

#include <wx/thread.h>

#include <vector>

class WorkItem
{
public:
    WorkItem() = default;
    // An item's destructor may throw: the worker catches and logs it.
    virtual ~WorkItem() noexcept(false) {}
    virtual void Run() = 0;

    int GetPriority() const { return m_priority; }

private:
    friend class WorkerThread;
    int m_priority = 0;
    bool m_toBeDeleted = true;
};

// Max-heap of items by priority; does not own the items.
class WorkItemQueue
{
public:
    void Push(WorkItem* item);
    WorkItem* Pop();

private:
    wxCriticalSection m_lock;
    std::vector<WorkItem*> m_queue;
};

class WorkerThread : public Thread
{
public:
    // The caller gives up the item when toBeDeleted is true.
    void Schedule(WorkItem* item, int priority = 0, bool toBeDeleted = true);

protected:
    ExitCode Entry() override;

private:
    void CleanupWorkItem(WorkItem* item);

    WorkItemQueue m_workItems;
};

#endif
