/*
 * Runs the toolkit's event loop in short steps for tests that have no main loop of their own. The
 * waiting functions repeat Step, which uses the active loop or installs a lasting one, and look at
 * their condition or clock between steps.
 */
#include "support/eventloop.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>


namespace {

wxEventLoopBase& Loop()
{
    // Kept for the whole process: destroying it after the toolkit's cleanup would crash.
    static wxEventLoopBase* loop = nullptr;
    // Inside a modal dialog its own loop is active and is used as it is.
    if (!wxEventLoopBase::GetActive()) {
        if (!loop) {
            wxAppConsole* app = wxAppConsole::GetInstance();
            wxAppTraits* traits = app ? app->GetTraits() : nullptr;
            loop = traits ? traits->CreateEventLoop() : new wxEventLoop;
        }
        wxEventLoopBase::SetActive(loop);
    }
    return *wxEventLoopBase::GetActive();
}

void Step(int ms)
{
    wxEventLoopBase& loop = Loop();
    while (loop.Pending())
        loop.Dispatch();
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->ProcessPendingEvents();
    // Blocks for at most ms when nothing arrives, which keeps the waiting from spinning.
    loop.DispatchTimeout(ms);
    if (wxAppConsole* app = wxAppConsole::GetInstance()) {
        app->ProcessPendingEvents();
        // As an idle loop does: windows closed with Destroy() go here.
        app->ProcessIdle();
    }
    wxLog::FlushActive();
}

} // namespace

bool PumpUntil(const std::function<bool()>& done, int timeout_ms)
{
    wxStopWatch watch;
    while (!done()) {
        // The condition gets one last look, as the final step may have met it.
        if (watch.Time() > timeout_ms)
            return done();
        Step(10);
    }
    return true;
}

void PumpFor(int ms)
{
    wxStopWatch watch;
    while (watch.Time() < ms)
        Step(10);
}

bool DestroyAndWait(wxWindow* top, int timeout_ms)
{
    top->Destroy();
    return PumpUntil(
        [top] {
            if (wxAppConsole* app = wxAppConsole::GetInstance())
                app->ProcessIdle();
            // Compares the address only, as the window may already be deleted.
            return !wxTopLevelWindows.Find(top);
        },
        timeout_ms);
}
