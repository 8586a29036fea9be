#ifndef VX_CORE_EVENTPOSTTARGET_H
#define VX_CORE_EVENTPOSTTARGET_H

// What a worker thread holds to reach an event handler that may be destroyed before the
// thread ends (a download still running at exit): shared between the handler and every
// thread, closed by the handler's destructor, after which a post is dropped.

#include <wx/event.h>

#include <mutex>

class EventPostTarget
{
public:
    explicit EventPostTarget(wxEvtHandler& handler) : m_handler(&handler) {}

    EventPostTarget(const EventPostTarget&) = delete;
    EventPostTarget& operator=(const EventPostTarget&) = delete;

    // Queues the event on the handler and takes it over; deletes it when the handler is
    // gone. False when it was dropped. Any thread.
    bool Post(wxEvent* event);
    // From the handler's destructor: no post reaches it any more.
    void Close();

private:
    std::mutex m_lock;
    wxEvtHandler* m_handler;
};

#endif
