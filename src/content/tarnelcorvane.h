#ifndef VX_CONTENT_TARNELCORVANE_H
#define VX_CONTENT_TARNELCORVANE_H

// The content access over the content library's binding. Map and game lists with their
// checksums are read once per load and answered from memory; map information and images
// are kept in memory and in the content cache folder; slow requests run on the worker.
//
// Threads: the user-interface thread calls everything; the worker reaches only map
// information and images (and through them GetMapIndex and the cache file names).
// Locks, always in this order: m_lock (loading, the lists, the cache folder), then a
// cache's own lock or the binding's lock.

#include "content/evthandlerregistry.h"
#include "content/icorvane.h"
#include "content/mostrecentlyusedcache.h"
#include "core/workerthread.h"

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <map>
#include <vector>

class Settings;
class TarnelCorvaneLib;

class TarnelCorvane : public ICorvane
{
public:
    // A picture of a map as the library makes it, and as this object serves it in full
    // and fitted into a box.
    typedef wxImage (TarnelCorvaneLib::*ImageLoader)(const wxString& mapname);
    typedef wxImage (TarnelCorvane::*ImageGetter)(const wxString& mapname);
    typedef wxImage (TarnelCorvane::*ScaledImageGetter)(const wxString& mapname, int width, int height);

    // The settings store that names the library, the cache folder and the forced engine
    // settings file; by default the process-wide one.
    explicit TarnelCorvane(Settings* store = nullptr);
    // Stops the worker (queued items never run), then frees the library.
    ~TarnelCorvane() override;

    int GetNumMods() const override;
    wxArrayString GetModList() const override;
    bool ModExists(const wxString& modname) const override;
    bool ModExists(const wxString& modname, const wxString& hash) const override;
    bool ModExistsWithHash(const wxString& hash) const override;
    CorvaneMod GetMod(const wxString& modname) const override;
    CorvaneMod GetMod(int index) override;
    int GetModIndex(const wxString& name) override;
    wxString GetModArchive(int index) override;
    OptionGroup GetModOptions(const wxString& name) override;
    wxArrayString GetModArchives(const wxString& modname) override;

    int GetNumMaps() const override;
    wxArrayString GetMapList() const override;
    wxArrayString GetModValidMapList(const wxString& modname) override;
    bool MapExists(const wxString& mapname) const override;
    bool MapExists(const wxString& mapname, const wxString& hash) const override;

    CorvaneMap GetMap(const wxString& mapname) const override;
    // An index outside the list is a logic error.
    CorvaneMap GetMap(int index) const override;
    // "Map does not exist" (a logic error) for a name the list lacks.
    CorvaneMap GetMapEx(const wxString& mapname) override;
    // An empty record for a negative index; an index past the list is a logic error.
    CorvaneMap GetMapEx(int index) override;
    wxString GetMapArchive(int index) override;
    OptionGroup GetMapOptions(const wxString& name) override;
    wxArrayString GetMapArchives(const wxString& mapname) override;
    int GetMapIndex(const wxString& name) const override;

    // Full images: from memory, else the map's PNG file, else the library (which then
    // writes the file); a 1 x 1 black placeholder when none of them has the picture.
    // Fitted images keep the map's proportions (the minimap's from the map information,
    // the others' from their full image); fitted minimaps up to 100 x 100 are kept.
    // A box with a side of 0 or less gives an empty image.
    wxImage GetMinimap(const wxString& mapname) override;
    wxImage GetMinimap(const wxString& mapname, int width, int height) override;
    wxImage GetMetalmap(const wxString& mapname) override;
    wxImage GetMetalmap(const wxString& mapname, int width, int height) override;
    wxImage GetHeightmap(const wxString& mapname) override;
    wxImage GetHeightmap(const wxString& mapname, int width, int height) override;

    wxArrayString GetSideNames(const wxString& modname) override;
    // The side's picture from the game's archives, pure white made transparent; empty
    // when the file holds no picture. Raises when the file is missing or empty.
    wxImage GetSidePicture(const wxString& modname, const wxString& SideName) override;

    int GetNumUnits(const wxString& modname) override;
    // "Full name (internal name)" per unit, kept in the game's ".units" file.
    wxArrayString GetUnitsList(const wxString& modname) override;

    // False, raising nothing, when the library cannot be loaded: the lists, caches and
    // cache folder stay as they were. Raises when the library loads but cannot list its
    // maps or games.
    bool LoadCorvaneLib(const wxString& corvanelib) override;
    // The lists, caches and cache folder stay: queries keep answering from them.
    void FreeCorvaneLib() override;
    bool IsLoaded() const override;

    wxString GetEngineNick() override;
    void SetEngineNick(const wxString& nick) override;
    wxString GetTarnelVersion() override;
    bool SupportsFeature(CorvaneFeature feature) override;

    wxArrayString GetAIList(const wxString& modname) override;
    wxArrayString GetAIInfo(int index) override;

    bool ReloadCorvaneLib() override;
    // Sorted, each name once; empty without a call while no library is loaded.
    void GetReplayList(std::vector<wxString>& ret) override;
    void SetDataPath(const wxString& datapath) override;
    bool FileExists(const wxString& name) override;
    wxString GetArchivePath(const wxString& name) override;

    void PrefetchMap(const wxString& mapname) override;
    int RegisterEvtHandler(wxEvtHandler* evtHandler) override;
    void UnregisterEvtHandler(int evtHandlerId) override;
    std::shared_ptr<EvtHandlerRegistry> GetEvtHandlerRegistry() override { return m_handlers; }
    void GetMinimapAsync(const wxString& mapname, int evtHandlerId) override;
    void GetMinimapAsync(const wxString& mapname, int width, int height, int evtHandlerId) override;
    void GetMetalmapAsync(const wxString& mapname, int evtHandlerId) override;
    void GetMetalmapAsync(const wxString& mapname, int width, int height, int evtHandlerId) override;
    void GetHeightmapAsync(const wxString& mapname, int evtHandlerId) override;
    void GetHeightmapAsync(const wxString& mapname, int width, int height, int evtHandlerId) override;
    void GetMapExAsync(const wxString& mapname, int evtHandlerId) override;
    // Hands the event to the registered handler; the worker's items post through it.
    void PostEvent(int evtHandlerId, wxEvent& evt);

    // Content cache files. The name of a map's (isMod false) or game's (isMod true) file
    // without its suffix: the cache folder, the name made safe as one file name, "-" and
    // the listed checksum (empty for a name not listed). Empty when no file can be named
    // (an empty name or no cache folder): callers then keep to memory and the library.
    wxString GetCacheFilePath(const wxString& name, bool isMod);
    // That name followed by the file's suffix; empty when no file can be named.
    wxString GetCacheFilePath(const wxString& name, bool isMod, const wxString& suffix);
    // Every line without its line end; assert_exception when the file cannot be opened.
    wxArrayString ReadCacheFile(const wxString& path);
    // Replaces the file by the lines; a failure is only logged.
    void WriteCacheFile(const wxString& path, const wxArrayString& lines);

    // From memory, else the ".infoex" file, else the library (which then writes the file).
    // Raises what the library raises when all three fail.
    MapInfo GetMapInfoCached(const wxString& mapname);

private:
    friend class TarnelCorvaneTestAccess;

    // Files option i of the library's current option list into the group by its kind;
    // an unknown kind is skipped.
    void GetOptionEntry(int i, OptionGroup& group);

    // The full image of a kind (file suffix, library loader).
    wxImage GetCachedImage(const wxString& mapname, const wxString& suffix, ImageLoader loader);
    // The kind's full image fitted into the box by its own proportions; not kept.
    wxImage GetScaledImage(const wxString& mapname, ImageGetter getter, int width, int height);

    // Counts the rebuilds of the lists: what is worked out for the lists of one
    // generation is kept in memory only while they stand.
    unsigned ListsGeneration() const;
    template <class T>
    void KeepIfCurrent(MostRecentlyUsedCache<T>& cache, const wxString& key, const T& value, unsigned generation)
    {
        wxCriticalSectionLocker lock(m_lock);
        if (generation == m_lists_generation)
            cache.Add(key, value);
    }

    // Rebuilds the lists from the library; runs under m_lock.
    void PopulateArchiveLists();
    Settings& Store();
    // The map at an index of the list, without information; false outside the list.
    // The worker's callers hold m_lock.
    bool MapAt(int index, CorvaneMap& map) const;

    Settings* const m_store;

    std::map<wxString, wxString> m_map_hashes;
    std::map<wxString, wxString> m_mod_hashes;
    wxArrayString m_map_names;
    wxArrayString m_mod_names;
    wxString m_cache_dir;
    mutable wxCriticalSection m_lock;
    // Counts the rebuilds of the lists: information worked out for the lists before a
    // rebuild is not cached after it.
    unsigned m_lists_generation = 0;
    WorkerThread m_worker;
    std::shared_ptr<EvtHandlerRegistry> m_handlers = std::make_shared<EvtHandlerRegistry>();
    MostRecentlyUsedCache<wxImage> m_images_cache;
    MostRecentlyUsedCache<wxImage> m_scaled_minimaps_cache;
    MostRecentlyUsedCache<MapInfo> m_mapinfo_cache;
};

#endif
