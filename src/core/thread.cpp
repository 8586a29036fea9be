/*
 * Controls a joinable thread through an exit flag and a semaphore. Stop sets the flag before it
 * posts, so a woken sleeper finds it in TestDestroy.
 */
#include "core/thread.h"

Thread::Thread() : wxThread(wxTHREAD_JOINABLE), m_sem(0, 0)
{
}

Thread::~Thread()
{
    Stop();
}

wxThreadError Thread::Run()
{
    m_must_exit = false;
    const wxThreadError error = wxThread::Run();
    if (error == wxTHREAD_NO_ERROR)
        m_started = true;
    return error;
}

bool Thread::TestDestroy()
{
    return wxThread::TestDestroy() || m_must_exit;
}

bool Thread::Sleep(unsigned long milliseconds)
{
    return m_sem.WaitTimeout(milliseconds) == wxSEMA_TIMEOUT;
}

void Thread::Wakeup()
{
    // Posts are counted: one sent while the thread is busy ends its next Sleep at once.
    m_sem.Post();
}

void Thread::Stop()
{
    m_must_exit = true;
    Wakeup();
    // A joinable thread is joined exactly once, also when it has already ended.
    if (m_started && !m_joined) {
        m_joined = true;
        Wait();
    }
}
