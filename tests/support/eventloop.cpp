#include "support/eventloop.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/stopwatch.h>

#include <memory>

namespace {

wxEventLoopBase& Loop()
{
    static std::unique_ptr<wxEventLoopBase> loop;
    if (!wxEventLoopBase::GetActive()) {
        if (!loop) {
            wxAppTraits* traits = wxTheApp ? wxTheApp->GetTraits() : nullptr;
            loop.reset(traits ? traits->CreateEventLoop() : new wxEventLoop);
        }
        wxEventLoopBase::SetActive(loop.get());
    }
    return *wxEventLoopBase::GetActive();
}

void Step(int ms)
{
    wxEventLoopBase& loop = Loop();
    while (loop.Pending())
        loop.Dispatch();
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
    loop.DispatchTimeout(ms);
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
    wxLog::FlushActive();
}

} // namespace

bool PumpUntil(const std::function<bool()>& done, int timeout_ms)
{
    wxStopWatch watch;
    while (!done()) {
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
