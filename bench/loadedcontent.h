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

    // The one loaded instance of the program; null, with the run skipped, when the
    // stand-in did not load.
    static LoadedContent* Get(benchmark::State& state)
    {
        static LoadedContent loaded;
        if (!loaded.ok) {
            state.SkipWithError("the stand-in did not load");
            return nullptr;
        }
        return &loaded;
    }

    wxInitializer wx;
    wxLogNull quiet;
    std::string folder;
    std::unique_ptr<Settings> store;
    std::unique_ptr<TarnelCorvane> content;
    bool ok = false;
};

#endif
