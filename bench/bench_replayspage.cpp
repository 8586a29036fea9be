// The Replays page listing a demo folder of 5,000 replays as the program lists them: the
// replay list reads the files through the content library (the stand-in) step by step and
// hands each record to the real page, which adds its row to the real list control, and the
// list is painted after each step as the event loop would between two ticks. Then the
// filter switched on and off over the 5,000 rows. The steps' work is timed, with the
// longest step beside it. Needs a display (Xvfb will do); without one it says so and runs
// nothing.
#include "content/icorvane.h"
#include "displaybench.h"
#include "replayfolder.h"
#include "replays/replay.h"
#include "replays/replaylist.h"
#include "replays/replaylistctrl.h"
#include "replays/replaylistfilter.h"
#include "replays/replaytab.h"
#include "ui/ui.h"

#include <benchmark/benchmark.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

ReplayTab* g_page = nullptr;

bool Ready(benchmark::State& state)
{
    if (g_page == nullptr)
        state.SkipWithError("no content library");
    return g_page != nullptr;
}

double Seconds(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_ListManyReplaysOnThePage(benchmark::State& state)
{
    if (!Ready(state))
        return;
    ReplayListCtrl& rows = g_page->GetListCtrl();
    double longest = 0;
    long listed = 0;
    for (auto _ : state) {
        // A list of its own over the page, stepped by hand: its timer never fires here.
        ReplayList list(*g_page);
        double steps = 0;
        auto timed = [&](auto step) {
            const auto begin = std::chrono::steady_clock::now();
            step();
            rows.Update();
            const double took = Seconds(begin);
            longest = std::max(longest, took);
            steps += took;
        };
        timed([&] { list.RefreshList(); });
        for (unsigned int pos = ReplayList::kLoadStep; pos < list.GetFilenames().size(); pos += ReplayList::kLoadStep)
            timed([&] { list.LoadReplays(pos, pos + ReplayList::kLoadStep); });
        listed = rows.GetItemCount();
        state.SetIterationTime(steps);
        list.RemoveAll();
    }
    if (listed < replayfolder::kReplays)
        state.SkipWithError("the replays were not all listed");
    state.counters["rows"] = static_cast<double>(listed);
    state.counters["longest_step_ms"] = longest * 1000;
}
BENCHMARK(BM_ListManyReplaysOnThePage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The page's own list, loaded once; the filter on with a duration that half the replays
// fail, then off again, the visible rows painted after each.
void BM_RefilterManyReplays(benchmark::State& state)
{
    if (!Ready(state))
        return;
    ReplayList& list = g_page->GetReplayList();
    list.RemoveAll();
    list.RefreshList();
    for (unsigned int pos = ReplayList::kLoadStep; pos < list.GetFilenames().size(); pos += ReplayList::kLoadStep)
        list.LoadReplays(pos, pos + ReplayList::kLoadStep);
    ReplayListCtrl& rows = g_page->GetListCtrl();
    ReplayListFilter& filter = g_page->GetFilter();
    auto* duration = dynamic_cast<wxTextCtrl*>(filter.FindWindow(ReplayListFilter::REPLAY_FILTER_DURATION_EDIT));
    if (duration == nullptr) {
        state.SkipWithError("no duration field");
        return;
    }
    filter.SetActive(false);
    // Longer than 37:30 passes, while the filter is off nothing is filtered yet.
    duration->SetValue("0:37:30");
    long shown = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        filter.SetActive(true);
        rows.Update();
        shown = rows.GetItemCount();
        filter.SetActive(false);
        rows.Update();
        state.SetIterationTime(Seconds(begin));
    }
    duration->SetValue(wxEmptyString);
    state.counters["rows_filtered"] = static_cast<double>(shown);
    state.counters["rows"] = static_cast<double>(rows.GetItemCount());
    list.RemoveAll();
}
BENCHMARK(BM_RefilterManyReplays)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return RunOnDisplayAround(argc, argv, new ImageBenchApp, "bench_replayspage",
                              [](const std::string& home, const std::function<void()>& run) {
        setenv("CORVANE_WRITABLE_DIR", (home + "/writable").c_str(), 1);
        replayfolder::Write(home + "/writable");
        if (!corvane().LoadCorvaneLib(CORVANE_STANDIN_FULL)) {
            run();
            return;
        }
        auto* frame = new wxFrame(nullptr, wxID_ANY, "replays", wxDefaultPosition, wxSize(880, 580));
        g_page = new ReplayTab(frame, ui());
        frame->Show();
        wxTheApp->Yield(true);
        run();
        g_page = nullptr;
        frame->Destroy();
        wxTheApp->Yield(true);
    });
}
