#ifndef VX_BENCH_LOADEDCONTENT_H
#define VX_BENCH_LOADEDCONTENT_H

// The content access over the stand-in library, its settings and cache folder in a
// folder of its own, shared by the benchmarks of its caches.

#include "content/tarnelcorvane.h"
#include "core/settings.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <memory>
#include <string>

// What the benchmarks need of the object's inside: emptying its memory caches.
class TarnelCorvaneTestAccess
{
public:
    static void ForgetMapInfo(TarnelCorvane& content) { content.m_mapinfo_cache.Clear(); }
    static void ForgetImages(TarnelCorvane& content) { content.m_images_cache.Clear(); }
    static void ForgetThumbnails(TarnelCorvane& content) { content.m_scaled_minimaps_cache.Clear(); }
};

struct LoadedContent
{
    LoadedContent()
    {
        char pattern[] = "/tmp/vx-bench-content-access-XXXXXX";
        if (mkdtemp(pattern))
            folder = pattern;
        setenv("CORVANE_WRITABLE_DIR", (folder + "/writable").c_str(), 1);
        wxFileName::Mkdir(folder + "/user", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        store = std::make_unique<Settings>(folder + "/user", folder);
        content = std::make_unique<TarnelCorvane>(store.get());
        ok = content->LoadCorvaneLib(wxString::FromUTF8(CORVANE_STANDIN_FULL));
    }
    ~LoadedContent()
    {
        content.reset();
        store.reset();
        if (!folder.empty())
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    LoadedContent(const LoadedContent&) = delete;
    LoadedContent& operator=(const LoadedContent&) = delete;

    // The one loaded instance of the program, made at the first call; null, with the run
    // skipped, when the stand-in did not load.
    static LoadedContent* Get(benchmark::State& state)
    {
        std::unique_ptr<LoadedContent>& loaded = Instance();
        if (!loaded)
            loaded = std::make_unique<LoadedContent>();
        if (!loaded->ok) {
            state.SkipWithError("the stand-in did not load");
            return nullptr;
        }
        return loaded.get();
    }

    // Lets the instance go: its worker thread stops and the toolkit ends while every
    // object of the toolkit that thread uses still exists. Left to the exit handlers, the
    // toolkit's per-thread records, made first by that thread and so destroyed before
    // the instance, would be gone when the stopping thread logs.
    static void Release() { Instance().reset(); }

private:
    static std::unique_ptr<LoadedContent>& Instance()
    {
        static std::unique_ptr<LoadedContent> loaded;
        return loaded;
    }

public:
    wxInitializer wx;
    wxLogNull quiet;
    std::string folder;
    std::unique_ptr<Settings> store;
    std::unique_ptr<TarnelCorvane> content;
    bool ok = false;
};

// The main of the benchmarks of the shared content: the instance is let go before the
// process exits.
inline int RunWithLoadedContent(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LoadedContent::Release();
    return 0;
}

#endif
