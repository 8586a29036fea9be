// Test main for suites that open windows: a GUI application object on the display
// (Xvfb in CI).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/image.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

// GTK, fontconfig and D-Bus keep allocations for the life of the process that
// LeakSanitizer would report; this also covers the test discovery run, which gets no
// environment from CTest.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

// A toolkit assertion fails the running test; its own dialog would wait for a click and
// hang the suite.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line) << "toolkit assertion in " << func.utf8_str().data() << ": "
                                                 << cond.utf8_str().data() << " " << msg.utf8_str().data();
}

class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};
} // namespace

// A test program may define this to make an application object of its own (a program's
// class, whose start-up its tests then run); OnInit is called on it before the tests.
wxApp* CreateTestApp() __attribute__((weak));

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // No accessibility bus under Xvfb: its warnings would arrive from other threads as log
    // messages, and a GUI log target would show them in a modal box.
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GTK_A11Y", "none", 1);
    // GTK's own settings (the file chooser's) stay in memory: no D-Bus session here.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    wxApp::SetInstance(CreateTestApp ? CreateTestApp() : new TestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "failed to initialise wxWidgets (no display?)\n");
        return 1;
    }
    // Log to standard error: the GUI log target would show messages in a modal box and
    // block the test. Set after wxEntryStart, which drops the target it finds so that a
    // GUI one is made on demand.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnAssert);
    int rc = RUN_ALL_TESTS();
    // A toolkit shutdown that never ends (seen rarely on a loaded machine) must not hold
    // the whole run until its time-out: the results are in by now.
    std::thread([rc] {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        fprintf(stderr, "the toolkit's shutdown took over 30 s: ending the test program\n");
        fflush(stderr);
        _exit(rc);
    }).detach();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
