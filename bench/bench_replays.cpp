// Replays: listing a large demo folder through the content library (the stand-in) as the
// replays page does, step by step; the stand-in's own share of that (its search and its
// reading of the files); reading one replay's header and whole record. The files are
// written by the stand-in's header writer; the page is a plain one that keeps the records,
// so the numbers are the list's and the reader's own (bench_replayspage lists them on the
// real page).
#include "content/icorvane.h"
#include "content/tarnelcorvanelib.h"
#include "core/globalobjectholder.h"
#include "replays/replay.h"
#include "replays/replaylist.h"
#include "replays/replaylistpage.h"
#include "replayfolder.h"
#include "replays/replaysource.h"
#include "support/fakeui/fakeui.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kReplays = replayfolder::kReplays;
std::string g_folder;

class KeepingPage : public ReplayListPage
{
public:
    void AddReplay(const Replay& replay) override { rows.push_back(&replay); }
    void RemoveAllReplays() override { rows.clear(); }
    std::vector<const Replay*> rows;
};

void BM_ListManyReplays(benchmark::State& state)
{
    double longest = 0;
    size_t listed = 0;
    for (auto _ : state) {
        KeepingPage page;
        ReplayList list(page);
        double step_longest = 0;
        double steps = 0;
        auto timed = [&](auto step) {
            const auto begin = std::chrono::steady_clock::now();
            step();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
            step_longest = std::max(step_longest, took.count());
            steps += took.count();
        };
        // The first step comes with the search; each later one is what a tick reads.
        timed([&] { list.RefreshList(); });
        for (unsigned int pos = ReplayList::kLoadStep; pos < list.GetFilenames().size(); pos += ReplayList::kLoadStep)
            timed([&] { list.LoadReplays(pos, pos + ReplayList::kLoadStep); });
        listed = page.rows.size();
        longest = std::max(longest, step_longest);
        // The time is the steps' work alone: no pause between them, no clean-up after.
        state.SetIterationTime(steps);
        list.RemoveAll();
    }
    if (listed < kReplays)
        state.SkipWithError("the replays were not all listed");
    state.counters["replays"] = static_cast<double>(listed);
    state.counters["longest_step_ms"] = longest * 1000;
}
BENCHMARK(BM_ListManyReplays)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The stand-in library's own share of the listing: the folder's search and each file opened
// and read as far as the reader reads it, with nothing made of the bytes.
void BM_StandinReadsTheFolder(benchmark::State& state)
{
    size_t files = 0;
    for (auto _ : state) {
        std::vector<wxString> names;
        corvane().GetReplayList(names);
        size_t bytes = 0;
        for (const wxString& name : names) {
            VfsReplaySource file(name);
            file.Prefix(76);
            bytes += file.Prefix(static_cast<size_t>(file.Size()) - 2048).size();
        }
        files = names.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_StandinReadsTheFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

const wxString kOne = "demos/20240312_000000_Korrigan_Steppe_0.82.6.trp";

void BM_ReadHeader(benchmark::State& state)
{
    for (auto _ : state) {
        Replay replay;
        ReplayList::GetHeaderInfo(replay, kOne);
        benchmark::DoNotOptimize(replay.date);
    }
}
BENCHMARK(BM_ReadHeader)->Unit(benchmark::kMicrosecond);

void BM_ReadWholeRecord(benchmark::State& state)
{
    for (auto _ : state) {
        Replay replay;
        ReplayList::GetReplayInfos(kOne, replay);
        benchmark::DoNotOptimize(replay.battle.GetNumUsers());
    }
}
BENCHMARK(BM_ReadWholeRecord)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    wxLog::EnableLogging(false);
    char pattern[] = "/tmp/vx-bench-replays-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    g_folder = pattern;
    setenv("HOME", (g_folder + "/home").c_str(), 1);
    setenv("CORVANE_WRITABLE_DIR", (g_folder + "/writable").c_str(), 1);
    wxFileName::Mkdir(g_folder + "/home", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxAppConsole::GetInstance()->SetAppName("vossmere");
    FakeUi::SetRecording(false);
    replayfolder::Write(g_folder + "/writable");
    int status = 1;
    if (corvane().LoadCorvaneLib(CORVANE_STANDIN_FULL)) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        status = 0;
    }
    DestroyGlobals();
    wxFileName::Rmdir(g_folder, wxPATH_RMDIR_RECURSIVE);
    return status;
}
