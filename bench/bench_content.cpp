// Map images through the content binding against the stand-in library: every new map
// in a list or a battle asks for its minimap, and the map views for its height map.
// The minimap is the library's picture converted to the toolkit's image; beside the height
// map, the library's own share: the same exports called directly. (The stand-in hands out
// its minimap from a cache, so the library's share of the minimap measures nothing.)
#include "content/corvaneapi.h"
#include "content/tarnelcorvanelib.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kMap = "Bench Plains";

// A content folder of its own with one large map: its height map is 1025 x 1025
// values, its minimap 1024 x 1024 like every map's.
class BenchContent
{
public:
    BenchContent()
    {
        char pattern[] = "/tmp/vx-bench-content-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_folder = pattern;
        wxFileName::Mkdir(m_folder + "/maps/bench_plains.sdd", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::ofstream(m_folder + "/engine.txt") << "[engine]\nname = Tarnel\nversion = 0.82.6\n";
        std::ofstream(m_folder + "/maps/bench_plains.sdd/mapinfo.txt")
            << "[map]\nname = " << kMap << "\nsize = 64 64\n\n[terrain]\nseed = 77\nstyle = ridges\n";
        setenv("CORVANE_CONTENT_DIR", m_folder.c_str(), 1);
        setenv("CORVANE_WRITABLE_DIR", m_folder.c_str(), 1);
    }
    ~BenchContent()
    {
        if (!m_folder.empty())
            wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }
    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;

private:
    std::string m_folder;
};

// The binding with the stand-in loaded, and the stand-in itself for direct calls.
struct Loaded
{
    Loaded()
    {
        wxLogNull quiet;
        lib.Load(wxString::FromUTF8(CORVANE_STANDIN_FULL));
        handle = dlopen(CORVANE_STANDIN_FULL, RTLD_NOW);
        // The first call draws the map; the runs measure what follows.
        lib.GetMinimap(kMap);
    }
    ~Loaded()
    {
        lib.Unload();
        if (handle)
            dlclose(handle);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    template <class F>
    F Export(const char* name)
    {
        return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
    }

    BenchContent content;
    TarnelCorvaneLib lib;
    void* handle = nullptr;
};

Loaded& Standin()
{
    static Loaded loaded;
    return loaded;
}

void BM_GetMinimap(benchmark::State& state)
{
    wxLogNull quiet;
    TarnelCorvaneLib& lib = Standin().lib;
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.GetMinimap(kMap).GetData());
    state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(BM_GetMinimap)->Unit(benchmark::kMillisecond);

void BM_GetHeightmap(benchmark::State& state)
{
    wxLogNull quiet;
    TarnelCorvaneLib& lib = Standin().lib;
    int64_t pixels = 0;
    for (auto _ : state) {
        const wxImage heightmap = lib.GetHeightmap(kMap);
        benchmark::DoNotOptimize(heightmap.GetData());
        pixels = static_cast<int64_t>(heightmap.GetWidth()) * heightmap.GetHeight();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_GetHeightmap)->Unit(benchmark::kMillisecond);

void BM_GetHeightmapLibraryShare(benchmark::State& state)
{
    auto size = Standin().Export<corvane_GetInfoMapSize_fn>("GetInfoMapSize");
    auto values = Standin().Export<corvane_GetInfoMap_fn>("GetInfoMap");
    if (!size || !values) {
        state.SkipWithError("the stand-in has no info maps");
        return;
    }
    int width = 0, height = 0;
    for (auto _ : state) {
        size(kMap, "height", &width, &height);
        std::vector<uint16_t> heights(static_cast<size_t>(width) * static_cast<size_t>(height));
        benchmark::DoNotOptimize(values(kMap, "height", heights.data(), 2));
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_GetHeightmapLibraryShare)->Unit(benchmark::kMillisecond);

} // namespace
