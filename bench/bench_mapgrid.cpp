// The map grid at 1,000 maps. Its layout: the shape, the scroll clamp, a sort with two
// keys and the paint of a full window, which should stay under 10 ms. Its thumbnails: over
// the stand-in library made slow (each minimap read takes 20 ms longer), the longest single
// stretch the user-interface thread spends in the grid's handlers (completions, paints) is
// reported beside one read's delay; the reads run on the content worker, so that stretch
// stays a small fraction of it. And the whole fill: every thumbnail of the 1,000 maps read
// and drawn, from the library and from the picture files. Needs a display (Xvfb will do);
// without one it says so and runs nothing.
#include "content/icorvane.h"
#include "content/tarnelcorvane.h"
#include "content/standinpaths.h"
#include "displaybench.h"
#include "loadedcontent.h"
#include "mapview/mapgridctrl.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace {

constexpr int kMaps = 1000;
constexpr int kReadDelayUs = 20000;

wxString BenchMapName(int i)
{
    return wxString::Format("Bench Map %04d", i);
}

// The grid in a frame of its own, a window of 8 x 6 cells.
class Grid
{
public:
    Grid()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "maps", wxPoint(20, 20), wxDefaultSize);
        m_grid = new MapGridCtrl(m_frame, wxSize(8 * 99, 6 * 99));
        m_frame->SetClientSize(8 * 99, 6 * 99);
        m_frame->Show();
        for (int i = 0; i < 100 && !m_frame->IsShownOnScreen(); ++i)
            wxTheApp->Yield();
    }
    ~Grid() { m_frame->Destroy(); }

    MapGridCtrl& operator*() { return *m_grid; }
    MapGridCtrl* operator->() { return m_grid; }

private:
    wxFrame* m_frame;
    MapGridCtrl* m_grid;
};

// Map records as the information reads give them, with values that differ.
CorvaneMap Record(int i)
{
    CorvaneMap map;
    map.name = BenchMapName(i);
    map.hash = wxString::Format("%d", 1000 + i);
    map.info.width = 512 * (4 + i % 13);
    map.info.height = 512 * (4 + i % 7);
    map.info.maxMetal = static_cast<float>(i % 17) / 4.0f;
    map.info.minWind = i % 5;
    map.info.maxWind = 10 + i % 11;
    map.info.posCount = 2 + i % 9;
    return map;
}

void BM_LayoutOfAThousandMaps(benchmark::State& state)
{
    Grid grid;
    for (int i = 0; i < kMaps; ++i)
        grid->AddMap(Record(i));
    bool direction = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MapGridShape(kMaps));
        grid->Sort(MapGridCtrl::SortKey_MaxMetal, MapGridCtrl::SortKey_Area, direction, !direction);
        grid->ClampScrollOffset();
        grid->Refresh();
        grid->Update();
        direction = !direction;
    }
    state.counters["columns"] = grid->GetColumns();
    state.counters["rows"] = grid->GetRows();
}
BENCHMARK(BM_LayoutOfAThousandMaps)->Unit(benchmark::kMillisecond);

// Times every handler call made on the grid.
class BenchApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }

    void HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const override
    {
        if (watched == nullptr || handler != watched) {
            wxApp::HandleEvent(handler, func, event);
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        wxApp::HandleEvent(handler, func, event);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        longest_ms = std::max(longest_ms, ms);
    }

    wxEvtHandler* watched = nullptr;
    mutable double longest_ms = 0;
};

void BM_ThumbnailsOfAThousandSlowMaps(benchmark::State& state)
{
    auto& app = static_cast<BenchApp&>(*wxTheApp);
    StandinCalls calls;
    calls.Attach(CORVANE_STANDIN_FULL);
    calls.Delay(CORVANE_STANDIN_FULL, "GetMinimap", kReadDelayUs);
    const wxArrayString installed = corvane().GetMapList();
    int loaded = 0;
    double seconds = 0;
    for (auto _ : state) {
        Grid grid;
        app.watched = &*grid;
        app.longest_ms = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const wxString& name : installed)
            grid->AddMap(name);
        // Until every cell in the window shows its thumbnail, or two minutes went by.
        while (std::chrono::steady_clock::now() - start < std::chrono::minutes(2)) {
            const auto cells = grid->GetCells();
            const wxRect view(grid->GetScrollOffset(), grid->GetClientSize());
            int visible = 0;
            loaded = 0;
            for (std::size_t i = 0; i < cells.size() && grid->GetColumns() > 0; ++i) {
                const int column = static_cast<int>(i) % grid->GetColumns();
                const int row = static_cast<int>(i) / grid->GetColumns();
                if (!view.Intersects(wxRect(column * 99, row * 99, 98, 98)))
                    continue;
                ++visible;
                loaded += cells[i]->state == 2;
            }
            if (cells.size() == installed.size() && visible > 0 && loaded == visible)
                break;
            wxTheApp->Yield();
            wxMilliSleep(1);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        app.watched = nullptr;
    }
    calls.Delay(CORVANE_STANDIN_FULL, "GetMinimap", 0);
    state.counters["maps"] = static_cast<double>(installed.size());
    state.counters["thumbnails"] = loaded;
    state.counters["longest_handler_ms"] = app.longest_ms;
    state.counters["read_delay_ms"] = kReadDelayUs / 1000.0;
    state.counters["share_of_a_read"] = app.longest_ms / (kReadDelayUs / 1000.0);
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_ThumbnailsOfAThousandSlowMaps)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every thumbnail of the 1,000 maps read and drawn, at the library's own speed: from the
// maps' names added to the grid until each cell holds its thumbnail, requested as the grid
// requests them (the window's cells while painting, the others one at a time when nothing
// else is outstanding) and composed as they arrive, then every page of the grid painted
// once, so that each thumbnail is drawn. FromLibrary has the thumbnails made from the
// library's pictures, as at a first start (the memory and the picture files emptied
// before); FromFiles reads the picture files the first one wrote, as at a later start.
void BM_ThumbnailsOfAThousandMapsReadAndDrawn(benchmark::State& state, bool fromFiles)
{
    auto& content = dynamic_cast<TarnelCorvane&>(corvane());
    const wxArrayString installed = content.GetMapList();
    int drawn = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TarnelCorvaneTestAccess::ForgetThumbnails(content);
        TarnelCorvaneTestAccess::ForgetImages(content);
        if (!fromFiles)
            for (const wxString& name : installed) {
                const wxString path = content.GetCacheFilePath(name, false, ".minimap.png");
                if (wxFileName::FileExists(path))
                    wxRemoveFile(path);
            }
        Grid grid;
        state.ResumeTiming();
        for (const wxString& name : installed)
            grid->AddMap(name);
        const auto all = [&] {
            const auto cells = grid->GetCells();
            return cells.size() == installed.size() &&
                   std::all_of(cells.begin(), cells.end(), [](const MapGridEntry* cell) { return cell->state == 2; });
        };
        // A thumbnail that fails stays asked for: the wait ends after ten minutes then.
        const auto start = std::chrono::steady_clock::now();
        while (!all() && std::chrono::steady_clock::now() - start < std::chrono::minutes(10)) {
            wxTheApp->Yield();
            wxMilliSleep(1);
        }
        // Page by page, as a drag shows them.
        drawn = 0;
        pages = 0;
        const wxSize window = grid->GetClientSize();
        for (int y = 0; y < grid->GetRows() * 99; y += window.y)
            for (int x = 0; x < grid->GetColumns() * 99; x += window.x) {
                grid->SetScrollOffset(wxPoint(x, y));
                grid->Refresh();
                grid->Update();
                ++pages;
            }
        for (const MapGridEntry* cell : grid->GetCells())
            drawn += cell->thumbnail.IsOk();
    }
    state.counters["maps"] = static_cast<double>(installed.size());
    state.counters["thumbnails"] = drawn;
    state.counters["pages_painted"] = pages;
}
BENCHMARK_CAPTURE(BM_ThumbnailsOfAThousandMapsReadAndDrawn, FromLibrary, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ThumbnailsOfAThousandMapsReadAndDrawn, FromFiles, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A copy of the stand-in's content with 1,000 maps more, each of its own terrain.
bool MakeContent(const wxString& folder)
{
    const wxString install = wxFileName(CORVANE_STANDIN_FULL).GetPath();
    wxFileName::Mkdir(folder + "/maps", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (const char* link : {"base", "games", "engine.txt"})
        if (symlink((install + "/" + link).utf8_string().c_str(), (folder + "/" + link).utf8_string().c_str()) != 0)
            return false;
    for (int i = 0; i < kMaps; ++i) {
        const wxString archive = folder + wxString::Format("/maps/bench_map_%04d.sdd", i);
        wxFileName::Mkdir(archive, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile info(archive + "/mapinfo.txt", "w");
        if (!info.IsOpened() ||
            !info.Write(wxString::Format("[map]\nname = %s\nsize = %d %d\nmaxmetal = %d.5\n\n[terrain]\nseed = %d\n",
                                         BenchMapName(i), 4 + i % 13, 4 + i % 7, i % 4, 100 + i)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return RunOnDisplay(argc, argv, new BenchApp, "bench_mapgrid", [](const std::string& home) {
        setenv("CORVANE_WRITABLE_DIR", (home + "/writable").c_str(), 1);
        const wxString content = wxString::FromUTF8(home) + "/content";
        if (!MakeContent(content)) {
            std::fprintf(stderr, "bench_mapgrid: could not write the maps into %s\n", home.c_str());
            return false;
        }
        setenv("CORVANE_CONTENT_DIR", content.utf8_string().c_str(), 1);
        if (!corvane().LoadCorvaneLib(CORVANE_STANDIN_FULL)) {
            std::fprintf(stderr, "bench_mapgrid: the stand-in did not load\n");
            return false;
        }
        return true;
    });
}
