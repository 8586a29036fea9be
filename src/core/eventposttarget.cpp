#include "core/eventposttarget.h"

bool EventPostTarget::Post(wxEvent* event)
{
    {
        // Held while queueing, so that Close() cannot end between the check and the queue.
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_handler != nullptr) {
            wxQueueEvent(m_handler, event);
            return true;
        }
    }
    delete event;
    return false;
}

void EventPostTarget::Close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_handler = nullptr;
}
