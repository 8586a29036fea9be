// The content access's object, loading and the map and game lists, and the operations
// that pass straight to the binding.

#include "content/tarnelcorvane.h"

#include "content/tarnelcorvanelib.h"
#include "content/tarnelcorvanetrace.h"
#include "core/checks.h"
#include "core/globalobjectholder.h"
#include "core/settings.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <exception>

namespace {

typedef std::map<wxString, wxString> HashList;

// Text for the trace: "name" and Foo give name = "Foo".
wxString Quoted(const char* what, const wxString& name)
{
    return wxString(what) + " = \"" + name + "\"";
}

// One list of the library's, name and checksum by index. An entry the library cannot
// tell is left out; a name listed twice keeps its later checksum.
template <class Name, class Hash>
void FillList(int count, Name name, Hash hash, HashList& hashes, wxArrayString& names,
              const char* kind)
{
    // The index is the library's own. A skipped entry leaves no gap in the names: if entry 1 of 0,
    // 1 and 2 fails, entry 2 takes position 1 in the list.
    for (int i = 0; i < count; ++i) {
        wxString entry, checksum;
        try {
            // Both are read before either is stored, so an entry whose checksum fails leaves no
            // name behind.
            entry = name(i);
            checksum = hash(i);
        } catch (...) {
            continue;
        }
        try {
            hashes[entry] = checksum;
            names.Add(entry);
        } catch (...) {
            wxLogError("Found %s with hash collision: %s hash: %s", kind, entry, checksum);
        }
    }
}

// The checksum listed for a name, empty when the name is not listed.
wxString HashOf(const HashList& hashes, const wxString& name)
{
    const auto found = hashes.find(name);
    return found != hashes.end() ? found->second : wxString();
}

bool ListedWith(const HashList& hashes, const wxString& name, const wxString& hash)
{
    const auto found = hashes.find(name);
    return found != hashes.end() && found->second == hash;
}

} // namespace

ICorvane& corvane()
{
    static GlobalObjectHolder<TarnelCorvane> holder;
    return holder.GetInstance();
}

TarnelCorvane::TarnelCorvane(Settings* store)
    : m_store(store), m_images_cache(3), m_scaled_minimaps_cache(200), m_mapinfo_cache(1000000)
{
    // Started in the body, when the members declared after the worker, such as the caches its
    // items use, have been built as well.
    m_worker.Create();
    m_worker.SetPriority(wxPRIORITY_MIN);
    m_worker.Run();
}

TarnelCorvane::~TarnelCorvane()
{
    // Stopped before the library is freed, since an item still running could otherwise call into
    // it during the unload.
    m_worker.Stop();
    try {
        FreeCorvaneLib();
    } catch (const std::exception& e) {
        // At exit the binding may already be gone; its own destructor unloaded the library.
        wxLogMessage("~TarnelCorvane: %s", e.what());
    }
}

Settings& TarnelCorvane::Store()
{
    // Asked anew at each call, so the process-wide settings are not touched while the object is
    // being built.
    return m_store ? *m_store : settings();
}

bool TarnelCorvane::LoadCorvaneLib(const wxString& corvanelibPath)
{
    // Held through loading and the rebuild of the lists: GetMapIndex on the worker, which takes
    // the same lock, sees the old list or the new one, never a half-filled one.
    wxCriticalSectionLocker lock(m_lock);
    CorvaneTrace("LoadCorvaneLib");
    try {
        corvanelib().Load(corvanelibPath, Store().GetKelvaneConfigFilePath());
    } catch (const std::exception& e) {
        wxLogMessage("LoadCorvaneLib: %s", e.what());
        return false;
    } catch (...) {
        return false;
    }
    // Without the lobby's own folder the store names one relative to the working folder,
    // which the binding has pointed into the engine's folders: no cache files then.
    const wxString cacheDir = Store().GetCachePath();
    m_cache_dir = wxFileName(cacheDir).IsAbsolute() ? cacheDir : wxString();
    PopulateArchiveLists();
    return true;
}

void TarnelCorvane::PopulateArchiveLists()
{
    // Emptied before the library is asked for anything: if a count raises, no names from the
    // previous load remain.
    m_map_hashes.clear();
    m_mod_hashes.clear();
    m_map_names.Clear();
    m_mod_names.Clear();
    m_images_cache.Clear();
    m_mapinfo_cache.Clear();
    // A request that began at generation 4 and ends after this step finds 5, and KeepIfCurrent
    // drops its result. Both sides hold m_lock, so no result slips in between the clearing and the
    // count.
    ++m_lists_generation;

    TarnelCorvaneLib& lib = corvanelib();
    FillList(
        lib.GetMapCount(), [&](int i) { return lib.GetMapName(i); }, [&](int i) { return lib.GetMapChecksum(i); },
        m_map_hashes, m_map_names, "map");
    FillList(
        lib.GetPrimaryModCount(), [&](int i) { return lib.GetPrimaryModName(i); },
        [&](int i) { return lib.GetPrimaryModChecksum(i); }, m_mod_hashes, m_mod_names, "mod");
}

bool TarnelCorvane::ReloadCorvaneLib()
{
    // The path is read from the settings each time, so a changed choice of library takes effect
    // here.
    return LoadCorvaneLib(Store().GetCurrentCorvanePath());
}

void TarnelCorvane::FreeCorvaneLib()
{
    // Keeps the unload from running in the middle of a load or of other work done under this lock.
    wxCriticalSectionLocker lock(m_lock);
    CorvaneTrace("FreeCorvaneLib");
    corvanelib().Unload();
}

bool TarnelCorvane::IsLoaded() const
{
    return corvanelib().IsLoaded();
}

// The lists change only inside LoadCorvaneLib on the user-interface thread, so its
// readers need no lock. The worker reaches GetMapIndex and the map records, which lock.

int TarnelCorvane::GetNumMods() const
{
    CorvaneTrace("GetNumMods");
    return static_cast<int>(m_mod_names.GetCount());
}

wxArrayString TarnelCorvane::GetModList() const
{
    return m_mod_names;
}

bool TarnelCorvane::ModExists(const wxString& modname) const
{
    return m_mod_hashes.count(modname) != 0;
}

bool TarnelCorvane::ModExists(const wxString& modname, const wxString& hash) const
{
    return ListedWith(m_mod_hashes, modname, hash);
}

bool TarnelCorvane::ModExistsWithHash(const wxString& hash) const
{
    // The map is ordered by name, so a checksum can only be found by going through the entries.
    for (const auto& entry : m_mod_hashes)
        if (entry.second == hash)
            return true;
    return false;
}

// Does not fail for an unlisted name: the record then carries the name and an empty hash. Ask
// ModExists to tell whether the game is there.
CorvaneMod TarnelCorvane::GetMod(const wxString& modname) const
{
    CorvaneTrace("GetMod", Quoted("modname", modname));
    CorvaneMod mod;
    mod.name = modname;
    mod.hash = HashOf(m_mod_hashes, modname);
    return mod;
}

// The index goes to the library and is not a position in GetModList, which closes up over entries
// that could not be read.
CorvaneMod TarnelCorvane::GetMod(int index)
{
    CorvaneTrace("GetMod");
    TarnelCorvaneLib& lib = corvanelib();
    lib.GetPrimaryModCount();
    CorvaneMod mod;
    mod.name = lib.GetPrimaryModName(index);
    mod.hash = lib.GetPrimaryModChecksum(index);
    return mod;
}

int TarnelCorvane::GetModIndex(const wxString& name)
{
    CorvaneTrace("GetModIndex", Quoted("name", name));
    try {
        // This is the library's index, the numbering that GetMod and GetModArchive take. Any
        // exception becomes -1.
        return corvanelib().GetPrimaryModIndex(name);
    } catch (...) {
        return -1;
    }
}

wxString TarnelCorvane::GetModArchive(int index)
{
    CorvaneTrace("GetModArchive");
    return corvanelib().GetPrimaryModArchive(index);
}

int TarnelCorvane::GetNumMaps() const
{
    CorvaneTrace("GetNumMaps");
    return static_cast<int>(m_map_names.GetCount());
}

wxArrayString TarnelCorvane::GetMapList() const
{
    return m_map_names;
}

bool TarnelCorvane::MapExists(const wxString& mapname) const
{
    return m_map_hashes.count(mapname) != 0;
}

bool TarnelCorvane::MapExists(const wxString& mapname, const wxString& hash) const
{
    return ListedWith(m_map_hashes, mapname, hash);
}

CorvaneMap TarnelCorvane::GetMap(const wxString& mapname) const
{
    CorvaneTrace("GetMap");
    CorvaneMap map;
    map.name = mapname;
    map.hash = HashOf(m_map_hashes, mapname);
    return map;
}

CorvaneMap TarnelCorvane::GetMap(int index) const
{
    CorvaneTrace("GetMap");
    CorvaneMap map;
    const bool listed = MapAt(index, map);
    ASSERT_LOGIC(listed, "Map index out of range");
    return map;
}

// The record is written only when the index is in range; on false the caller's record is as it
// was.
bool TarnelCorvane::MapAt(int index, CorvaneMap& map) const
{
    if (index < 0 || index >= static_cast<int>(m_map_names.GetCount()))
        return false;
    map.name = m_map_names[index];
    map.hash = HashOf(m_map_hashes, map.name);
    return true;
}

int TarnelCorvane::GetMapIndex(const wxString& name) const
{
    // Taken because the worker comes here too. The result is a position in the map list, the first
    // for a name listed twice, and holds only until the next load.
    wxCriticalSectionLocker lock(m_lock);
    for (size_t i = 0; i < m_map_names.GetCount(); ++i)
        if (m_map_names[i] == name)
            return static_cast<int>(i);
    return -1;
}

wxString TarnelCorvane::GetMapArchive(int index)
{
    CorvaneTrace("GetMapArchive");
    TarnelCorvaneLib& lib = corvanelib();
    // GetMapArchiveName is given no map, only a position among the archives of the map just
    // counted, so the count must come directly before it. Only the first archive is returned.
    if (lib.GetMapArchiveCount(index) > 0)
        return lib.GetMapArchiveName(0);
    return wxString();
}

wxString TarnelCorvane::GetEngineNick()
{
    // The same settings key as in SetEngineNick; the two must stay alike for a stored nick to be
    // read back.
    return corvanelib().GetTarnelConfigString("name", wxString());
}

void TarnelCorvane::SetEngineNick(const wxString& nick)
{
    corvanelib().SetTarnelConfigString("name", nick);
}

void TarnelCorvane::SetDataPath(const wxString& datapath)
{
    corvanelib().SetTarnelConfigString("TarnelData", datapath);
}

wxString TarnelCorvane::GetTarnelVersion()
{
    CorvaneTrace("GetTarnelVersion");
    try {
        return corvanelib().GetTarnelVersion();
    } catch (...) {
        // A failure shows only as an empty text, so callers test for that.
        return wxString();
    }
}

bool TarnelCorvane::SupportsFeature(CorvaneFeature feature)
{
    return corvanelib().SupportsFeature(feature);
}

bool TarnelCorvane::FileExists(const wxString& name)
{
    TarnelCorvaneLib& lib = corvanelib();
    const int handle = lib.OpenFileVFS(name);
    // Handle 0 means the file could not be opened. Any other handle is an open file and must be
    // closed again, though nothing is read from it.
    if (handle == 0)
        return false;
    lib.CloseFileVFS(handle);
    return true;
}

wxString TarnelCorvane::GetArchivePath(const wxString& name)
{
    CorvaneTrace("GetArchivePath", name);
    return corvanelib().GetArchivePath(name);
}

void TarnelCorvane::GetReplayList(std::vector<wxString>& ret)
{
    // Cleared before the check for a loaded library, so the caller's old entries do not pass for a
    // result.
    ret.clear();
    if (!IsLoaded())
        return;
    TarnelCorvaneLib& lib = corvanelib();
    int handle = lib.InitFindVFS("demos/*.trp");
    wxString name;
    // Each call takes the handle the last one returned and fills in the name; 0 ends the search,
    // and the name is not added then.
    while ((handle = lib.FindFilesVFS(handle, name)) != 0)
        ret.push_back(name);
    // Sorting comes first because unique drops only equal neighbours: b, a, b becomes a, b, b and
    // then a, b.
    std::sort(ret.begin(), ret.end());
    ret.erase(std::unique(ret.begin(), ret.end()), ret.end());
}
