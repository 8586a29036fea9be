// Map information of a stand-in map through the content access, by each of its roads:
// the memory cache (every later request), the ".infoex" file with the memory cold (the
// first request after a start), and the library (the first request ever, which also
// writes the file).
#include "loadedcontent.h"

namespace {

const wxString kMap = "Cinder Reach v2";

// The loaded stand-in with the map's information asked once.
LoadedContent* Standin(benchmark::State& state)
{
    LoadedContent* loaded = LoadedContent::Get(state);
    if (loaded)
        loaded->content->GetMapInfoCached(kMap);
    return loaded;
}

void BM_MapInfoFromMemory(benchmark::State& state)
{
    LoadedContent* s = Standin(state);
    if (!s)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(s->content->GetMapInfoCached(kMap).posCount);
}
BENCHMARK(BM_MapInfoFromMemory)->Unit(benchmark::kMicrosecond);

// The memory cold: from the file, or with the file gone from the library.
void BM_MapInfoCold(benchmark::State& state, bool withoutFile)
{
    LoadedContent* s = Standin(state);
    if (!s)
        return;
    const wxString path = s->content->GetCacheFilePath(kMap, false) + ".infoex";
    for (auto _ : state) {
        state.PauseTiming();
        TarnelCorvaneTestAccess::ForgetMapInfo(*s->content);
        if (withoutFile)
            wxRemoveFile(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s->content->GetMapInfoCached(kMap).posCount);
    }
}
BENCHMARK_CAPTURE(BM_MapInfoCold, FromFile, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MapInfoCold, FromLibrary, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithLoadedContent(argc, argv);
}
