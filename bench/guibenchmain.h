#ifndef VX_BENCH_GUIBENCHMAIN_H
#define VX_BENCH_GUIBENCHMAIN_H

// The main of a benchmark of windows: a HOME of its own (the pages read and write
// settings), the toolkit started, the benchmarks run inside `around` (which may set up
// what they share and must call the function it gets), then the globals and the toolkit
// cleaned up. Without a display it says so and measures nothing.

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

class GuiBenchApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

inline int RunGuiBenchmarks(int argc, char** argv, const char* name,
                            const std::function<void(const std::function<void()>&)>& around =
                                [](const std::function<void()>& run) { run(); })
{
    benchmark::Initialize(&argc, argv);
    char home[] = "/tmp/vx-bench-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return 1;
    setenv("HOME", home, 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    wxApp::SetInstance(new GuiBenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "%s: no display; run it under xvfb-run\n", name);
        return 0;
    }
    wxAppConsole::GetInstance()->SetAppName("vossmere");
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(wxLOG_Warning);
    wxTheApp->CallOnInit();
    around([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    DestroyGlobals();
    {
        wxLogNull quiet;
        wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    }
    wxEntryCleanup();
    return 0;
}

#endif
