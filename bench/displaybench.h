#ifndef VX_BENCH_DISPLAYBENCH_H
#define VX_BENCH_DISPLAYBENCH_H

// The main of a benchmark that needs windows: the toolkit started on the display, in a
// HOME of its own (the settings store lives there), the global objects destroyed and the
// HOME removed at the end. Without a display it says so and measures nothing. (A
// sanitizer build of such a benchmark leaves out the leak report: GTK and fontconfig keep
// allocations for the life of the process.)

#include "core/globalobjectholder.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// A toolkit application with the image handlers, for benchmarks that need nothing more.
class ImageBenchApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

// `around` runs once the toolkit is up, with the HOME's path; it sets up what the
// benchmarks share and calls `run` (or not, to skip them).
inline int RunOnDisplayAround(int argc, char** argv, wxApp* app, const char* name,
                              const std::function<void(const std::string& home, const std::function<void()>& run)>& around)
{
    benchmark::Initialize(&argc, argv);
    char home[] = "/tmp/vx-bench-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return 1;
    setenv("HOME", home, 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "%s: no display; run it under xvfb-run\n", name);
        return 0;
    }
    wxAppConsole::GetInstance()->SetAppName("vossmere");
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(wxLOG_Warning);
    wxTheApp->CallOnInit();
    around(home, [] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    DestroyGlobals();
    {
        wxLogNull quiet;
        wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    }
    wxEntryCleanup();
    return 0;
}

// `prepare` runs once the toolkit is up, with the HOME's path; false skips the benchmarks.
inline int RunOnDisplay(int argc, char** argv, wxApp* app, const char* name,
                        const std::function<bool(const std::string& home)>& prepare = {})
{
    return RunOnDisplayAround(argc, argv, app, name,
                              [&prepare](const std::string& home, const std::function<void()>& run) {
                                  if (!prepare || prepare(home))
                                      run();
                              });
}

#endif
