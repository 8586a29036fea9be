// The 1024 x 1024 minimap of a stand-in map through the content access, by each road of
// the full image (the memory cache, a deep copy; its PNG file; the library, with its
// conversion and the PNG written) and of the 98 x 98 thumbnail a map grid asks for a
// hundred times at once (fitted from the full image in memory; from the thumbnail cache).
#include "loadedcontent.h"

#include <wx/imagpng.h>

namespace {

const wxString kMap = "Saltmarsh Crossing";

// The loaded stand-in with the map's minimap, its file and its thumbnail made once.
LoadedContent* Standin(benchmark::State& state)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    LoadedContent* loaded = LoadedContent::Get(state);
    if (loaded)
        loaded->content->GetMinimap(kMap, 98, 98);
    return loaded;
}

void BM_MinimapFromMemory(benchmark::State& state)
{
    LoadedContent* s = Standin(state);
    if (!s)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(s->content->GetMinimap(kMap).GetData());
}
BENCHMARK(BM_MinimapFromMemory)->Unit(benchmark::kMicrosecond);

// The memory cold: from the file, or with the file gone from the library.
void BM_MinimapCold(benchmark::State& state, bool withoutFile)
{
    LoadedContent* s = Standin(state);
    if (!s)
        return;
    const wxString path = s->content->GetCacheFilePath(kMap, false) + ".minimap.png";
    for (auto _ : state) {
        state.PauseTiming();
        TarnelCorvaneTestAccess::ForgetImages(*s->content);
        if (withoutFile)
            wxRemoveFile(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s->content->GetMinimap(kMap).GetData());
    }
}
BENCHMARK_CAPTURE(BM_MinimapCold, FromFile, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MinimapCold, FromLibrary, true)->Unit(benchmark::kMillisecond);

// The thumbnail fitted from the full minimap held in memory.
void BM_ThumbnailFromFullImage(benchmark::State& state)
{
    LoadedContent* s = Standin(state);
    if (!s)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        TarnelCorvaneTestAccess::ForgetThumbnails(*s->content);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s->content->GetMinimap(kMap, 98, 98).GetData());
    }
}
BENCHMARK(BM_ThumbnailFromFullImage)->Unit(benchmark::kMicrosecond);

void BM_ThumbnailFromCache(benchmark::State& state)
{
    LoadedContent* s = Standin(state);
    if (!s)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(s->content->GetMinimap(kMap, 98, 98).GetData());
}
BENCHMARK(BM_ThumbnailFromCache)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithLoadedContent(argc, argv);
}
