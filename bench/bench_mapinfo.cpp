// Map information of a stand-in map through the content access, by each of its roads:
// the memory cache (every later request), the ".infoex" file with the memory cold (the
// first request after a start), and the library (the first request ever, which also
// writes the file).
#include "content/tarnelcorvane.h"
#include "content/tarnelcorvanelib.h"
#include "core/settings.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <memory>
#include <string>

// What the benchmarks need of the object's inside: emptying its memory cache.
class TarnelCorvaneTestAccess
{
public:
    static void ForgetMapInfo(TarnelCorvane& content) { content.m_mapinfo_cache.Clear(); }
};

namespace {

const wxString kMap = "Cinder Reach v2";

// A loaded content access whose settings and cache folder lie in a folder of its own.
struct Loaded
{
    Loaded()
    {
        char pattern[] = "/tmp/vx-bench-mapinfo-XXXXXX";
        if (mkdtemp(pattern))
            folder = pattern;
        setenv("CORVANE_WRITABLE_DIR", (folder + "/writable").c_str(), 1);
        wxFileName::Mkdir(folder + "/user", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        store = std::make_unique<Settings>(folder + "/user", folder);
        content = std::make_unique<TarnelCorvane>(store.get());
        ok = content->LoadCorvaneLib(wxString::FromUTF8(CORVANE_STANDIN_FULL));
        path = content->GetCacheFilePath(kMap, false) + ".infoex";
    }
    ~Loaded()
    {
        content.reset();
        store.reset();
        if (!folder.empty())
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    wxInitializer wx;
    wxLogNull quiet;
    std::string folder;
    std::unique_ptr<Settings> store;
    std::unique_ptr<TarnelCorvane> content;
    wxString path;
    bool ok = false;
};

// The loaded stand-in, with the map's information asked once; null (the run skipped)
// when the stand-in did not load.
Loaded* Standin(benchmark::State& state)
{
    static Loaded loaded;
    if (!loaded.ok) {
        state.SkipWithError("the stand-in did not load");
        return nullptr;
    }
    loaded.content->GetMapInfoCached(kMap);
    return &loaded;
}

void BM_MapInfoFromMemory(benchmark::State& state)
{
    Loaded* s = Standin(state);
    if (!s)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(s->content->GetMapInfoCached(kMap).posCount);
}
BENCHMARK(BM_MapInfoFromMemory)->Unit(benchmark::kMicrosecond);

// The memory cold: from the file, or with the file gone from the library.
void BM_MapInfoCold(benchmark::State& state, bool withoutFile)
{
    Loaded* s = Standin(state);
    if (!s)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        TarnelCorvaneTestAccess::ForgetMapInfo(*s->content);
        if (withoutFile)
            wxRemoveFile(s->path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s->content->GetMapInfoCached(kMap).posCount);
    }
}
BENCHMARK_CAPTURE(BM_MapInfoCold, FromFile, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MapInfoCold, FromLibrary, true)->Unit(benchmark::kMicrosecond);

} // namespace
