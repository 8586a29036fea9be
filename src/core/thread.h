#ifndef VX_CORE_THREAD_H
#define VX_CORE_THREAD_H

// Base of the program's background threads: a joinable toolkit thread with an
// interruptible sleep and a stop request. The owner calls Create(), optionally
// SetPriority(), then Run().

#include <wx/thread.h>

#include <atomic>

class Thread : public wxThread
{
public:
    Thread();
    ~Thread() override;

    wxThreadError Run();
    bool TestDestroy() override;

    // Waits up to the given time; true when the whole time ran out, false when woken early.
    bool Sleep(unsigned long milliseconds);
    void Wakeup();
    // Requests the stop, wakes the thread and waits for its end. Never from the thread itself.
    void Stop();

private:
    wxSemaphore m_sem;
    std::atomic<bool> m_must_exit{false};
    bool m_started = false;
    bool m_joined = false;
};

#endif
