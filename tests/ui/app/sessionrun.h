#ifndef VX_TESTS_UI_APP_SESSIONRUN_H
#define VX_TESTS_UI_APP_SESSIONRUN_H

// What the session programs share: the real application class started and ended by the
// test, the environment the driver prepared, and the program's main loop run with a
// script.

#include "ui/ui.h"
#include "ui/vossmereapp.h"

#include <gtest/gtest.h>

#include <wx/string.h>
#include <wx/timer.h>

#include <cstdlib>
#include <functional>

// The tests start the program themselves: the test main's start-up and exit do nothing.
class VossmereUnderTest : public VossmereApp
{
public:
    bool OnInit() override { return true; }
    int OnExit() override { return 0; }
    bool StartUp() { return VossmereApp::OnInit(); }
    int ShutDown() { return VossmereApp::OnExit(); }
    bool TimerRuns() const { return m_timer->IsRunning() && m_timer->GetInterval() == 100; }
};

inline VossmereUnderTest& App()
{
    return static_cast<VossmereUnderTest&>(*wxTheApp);
}

inline wxString Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

// The program's main loop with the script run from it (as an event handler runs); the
// script ends the loop through Ui::Quit. A loop still running long after is ended as a
// failure.
inline void RunMainLoop(const std::function<void()>& script, int watchdog_ms = 60000)
{
    wxTheApp->CallAfter([script] {
        script();
        if (!testing::Test::HasFatalFailure() && ui().IsMainWindowCreated())
            ui().Quit();
    });
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        ADD_FAILURE() << "the main loop did not end";
        wxTheApp->ExitMainLoop();
    });
    watchdog.StartOnce(watchdog_ms);
    wxTheApp->OnRun();
    watchdog.Stop();
}

#endif
