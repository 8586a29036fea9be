// Users joining a crowded channel: each AddUser only marks the nick list for sorting, so a
// burst of joins costs one sort. 500 and 5,000 users show whether it stays linear (the
// duplicate check, the automatic column widths and the redraw of the last row). Target:
// 5,000 users with the sort that follows in under 50 ms on one core (RelWithDebInfo).
// It needs a display (xvfb-run is enough) and says so without one.
#include "chat/nicklistctrl.h"
#include "core/globalobjectholder.h"
#include "model/user.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

wxFrame* g_frame = nullptr;

std::vector<std::unique_ptr<User>> MadeUsers(int count)
{
    std::vector<std::unique_ptr<User>> users;
    for (int i = 0; i < count; ++i) {
        auto user = std::make_unique<User>(wxString::Format("player%05d", (i * 7919) % count));
        UserStatus status;
        status.bot = i % 50 == 0;
        status.moderator = i % 97 == 0;
        status.in_game = i % 3 == 0;
        status.rank = i % 8;
        user->SetStatus(status);
        users.push_back(std::move(user));
    }
    return users;
}

void BM_UsersJoinAChannel(benchmark::State& state)
{
    const std::vector<std::unique_ptr<User>> users = MadeUsers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto* list = new NickListCtrl(g_frame, true, nullptr, true, "NickListCtrl", true);
        state.ResumeTiming();
        for (const auto& user : users)
            list->AddUser(*user);
        list->SortList();
        state.PauseTiming();
        list->Destroy();
        wxTheApp->ProcessPendingEvents();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UsersJoinAChannel)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/vx-bench-home-XXXXXX";
    const bool home = mkdtemp(pattern) != nullptr;
    if (home)
        setenv("HOME", pattern, 1);
    wxApp::SetInstance(new wxApp);
    int wx_argc = 1;
    char* wx_argv[] = {argv[0], nullptr};
    if (!wxEntryStart(wx_argc, wx_argv)) {
        std::printf("bench_nicklist: needs a display, skipped\n");
        return 0;
    }
    wxTheApp->SetAppName("vossmere");
    wxInitAllImageHandlers();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(wxLOG_Warning);
    g_frame = new wxFrame(nullptr, wxID_ANY, "nick list", wxDefaultPosition, wxSize(300, 600));
    g_frame->Show();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    DestroyGlobals();
    wxEntryCleanup();
    if (home)
        wxFileName::Rmdir(pattern, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
