/*
 * Runs queued work on a background thread. Schedule fills in an item, pushes it onto a locked heap
 * and wakes the thread; Entry pops items, runs them and deletes those it was given. After a stop
 * request the remaining items are cleaned up without being run.
 */
#include "core/workerthread.h"

#include <wx/log.h>

#include <algorithm>

namespace {
bool LowerPriority(const WorkItem* a, const WorkItem* b)
{
    return a->GetPriority() < b->GetPriority();
}
} // namespace

void WorkItemQueue::Push(WorkItem* item)
{
    if (!item)
        return;
    wxCriticalSectionLocker lock(m_lock);
    m_queue.push_back(item);
    std::push_heap(m_queue.begin(), m_queue.end(), LowerPriority);
}

WorkItem* WorkItemQueue::Pop()
{
    wxCriticalSectionLocker lock(m_lock);
    if (m_queue.empty())
        return nullptr;
    // Moves the highest priority to the back, where it can be removed cheaply. Items of equal
    // priority come out in no fixed order.
    std::pop_heap(m_queue.begin(), m_queue.end(), LowerPriority);
    WorkItem* item = m_queue.back();
    m_queue.pop_back();
    return item;
}

void WorkerThread::Schedule(WorkItem* item, int priority, bool toBeDeleted)
{
    wxLogMessage("scheduling WorkItem %p, prio = %d", static_cast<void*>(item), priority);
    // Both fields must be set before the push, because the worker may run and delete the item as
    // soon as it is queued.
    item->m_priority = priority;
    item->m_toBeDeleted = toBeDeleted;
    m_workItems.Push(item);
    Wakeup();
}

void WorkerThread::CleanupWorkItem(WorkItem* item)
{
    if (!item->m_toBeDeleted)
        return;
    try {
        delete item;
    } catch (...) {
        wxLogMessage("WorkerThread caught exception thrown by WorkItem::~WorkItem");
    }
}

wxThread::ExitCode WorkerThread::Entry()
{
    wxLogMessage("WorkerThread started");
    while (!TestDestroy()) {
        // The hour is only an upper limit, since Schedule and Stop both end the wait early.
        Sleep(3600000);
        WorkItem* item = nullptr;
        while (!TestDestroy() && (item = m_workItems.Pop()) != nullptr) {
            wxLogMessage("running WorkItem %p, prio = %d", static_cast<void*>(item), item->m_priority);
            try {
                item->Run();
            } catch (...) {
                wxLogMessage("WorkerThread caught exception thrown by WorkItem::Run");
            }
            CleanupWorkItem(item);
            Yield();
        }
    }
    while (WorkItem* item = m_workItems.Pop())
        CleanupWorkItem(item);
    wxLogMessage("WorkerThread stopped");
    return 0;
}
