// Replays: listing a large demo folder through the content library (the stand-in) as the
// replays page does, step by step, and reading one replay's header and whole record.
// The files are written by the stand-in's header writer; the page is a plain one that
// keeps the records, so the numbers are the list's and the reader's own.
#include "content/icorvane.h"
#include "content/tarnelcorvanelib.h"
#include "core/globalobjectholder.h"
#include "replays/replay.h"
#include "replays/replaylist.h"
#include "replays/replaylistpage.h"
#include "replays/replaysource.h"
#include "support/corvane/replayfile.h"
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

constexpr int kReplays = 5000;
std::string g_folder;

// A team game of eight players with bots and their teams and boxes, as big as real ones.
std::string TeamScript(int n)
{
    std::string script = "[GAME]\n{\n\tGameType=Veldt Wars 3.1;\n\tModHash=-12345;\n\tMapName=Korrigan Steppe;\n"
                         "\tMapHash=98765;\n\tNumPlayers=6;\n\tNumUsers=8;\n\t[modoptions]\n\t{\n"
                         "\t\tstartmetal=1000;\n\t}\n";
    for (int i = 0; i < 8; ++i) {
        const std::string number = std::to_string(i);
        if (i < 6)
            script += "\t[PLAYER" + number + "]\n\t{\n\t\tName=Player" + number + "_" + std::to_string(n) +
                      ";\n\t\tCountryCode=de;\n\t\tSpectator=0;\n\t\tTeam=" + number + ";\n\t\tRank=3;\n\t}\n";
        else
            script += "\t[AI" + number + "]\n\t{\n\t\tName=Bot" + number + ";\n\t\tShortName=Halberd;\n"
                      "\t\tVersion=0.6;\n\t\tHost=0;\n\t\tTeam=" + number + ";\n\t}\n";
        script += "\t[TEAM" + number + "]\n\t{\n\t\tTeamLeader=0;\n\t\tAllyTeam=" + std::to_string(i % 2) +
                  ";\n\t\tRGBColor=0.235 0.471 0.863;\n\t\tSide=Meridian;\n\t\tHandicap=0;\n"
                  "\t\tStartPosX=1100;\n\t\tStartPosY=9140;\n\t}\n";
    }
    script += "\t[ALLYTEAM0]\n\t{\n\t\tStartRectLeft=0;\n\t\tStartRectTop=0;\n\t\tStartRectRight=0.25;\n"
              "\t\tStartRectBottom=1;\n\t}\n\t[ALLYTEAM1]\n\t{\n\t\tStartRectLeft=0.75;\n\t\tStartRectTop=0;\n"
              "\t\tStartRectRight=1;\n\t\tStartRectBottom=1;\n\t}\n}\n";
    return script;
}

std::string ReplayFile(int n)
{
    standin::ReplayHeader header;
    header.engineVersion = "0.82.6";
    header.startTime = 1710274544 + n * 60;
    header.duration = 1800 + static_cast<uint32_t>(n % 900);
    // A recorded game after the script, which the reader never reads.
    return standin::MakeReplayFile(header, TeamScript(n), std::string(2048, '\x5a'));
}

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
    wxFileName::Mkdir(g_folder + "/writable/demos", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxAppConsole::GetInstance()->SetAppName("vossmere");
    FakeUi::SetRecording(false);
    for (int n = 0; n < kReplays; ++n) {
        const wxString name = wxString::Format("%08d_000000_Korrigan_Steppe_0.82.6.trp", 20240312 - n);
        standin::WriteWholeFile(g_folder + "/writable/demos/" + name.utf8_string(), ReplayFile(n));
    }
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
