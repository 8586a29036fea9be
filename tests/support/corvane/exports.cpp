// The engine exports of the stand-in corvane.so. Every export records its call for
// the test hooks, then answers from the content folder. Texts returned stay valid
// until the next call of the same export.
#define CORVANE_EXPORTS
#include "content/corvaneapi.h"
#include "corvanetesthooks.h"
#include "standin.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <unordered_set>
#include <utility>

using namespace standin;

namespace {

// One id per export, expanded from the export list, which passes each entry's return type and
// parameters as well although just the name is used here. The ids index the per-export arrays in
// State, and id_count, coming last, gives those arrays their size.
enum ExportId {
#define STANDIN_ID(ret, name, params) id_##name,
    CORVANE_EXPORT_LIST(STANDIN_ID)
#undef STANDIN_ID
    id_count
};

#ifdef CORVANE_TEST_HOOKS
// Indexed by ExportId, so the names must stand in the same order as the list that makes the ids;
// ExportIndex and the call log rely on it.
const char* const kExportNames[] = {CORVANE_EXPORT_NAMES};

// Turns an export's name into its ExportId for the test hooks by a linear search. The match is
// exact and case-sensitive; null and unknown names give -1, which the hooks must check before they
// index a State array.
int ExportIndex(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < id_count; ++i)
        if (std::strcmp(kExportNames[i], name) == 0)
            return i;
    return -1;
}
#endif

// One name in the virtual file system. The content comes from realFile when that is set, else from
// data; with both empty the entry can be found by a search and opens as an empty file.
struct VfsEntry {
    std::string path;       // as the search shows it
    std::string realFile;   // file on disk, or empty
    std::string data;       // content when there is no file
};

// A file opened for reading, with its whole content loaded at the open. pos starts at 0 and grows
// by what was really copied, so it stays at or below data.size() and the subtraction in the read
// functions can't wrap round.
struct OpenFile {
    std::string data;
    size_t pos = 0;
};

// An archive handle with the files opened through it. File handles are numbered per archive, so
// one means something only together with its archive handle. They start at 1 because 0 reports a
// failed open. The archive pointer leads into the loaded Content and dies with it.
struct OpenArchive {
    const Archive* archive = nullptr;
    std::map<int, OpenFile> files;
    int nextFile = 1;
};

// A test's replacement for an info map. The values need not match width times height, and the
// sizes may be zero or negative; InfoMap sorts that out when it is asked for values.
struct TestInfoMap {
    int width = 0, height = 0;
    std::vector<int> values;
};

// Everything the library remembers between calls. The first group describes the library, the
// second the session that Init starts over through ResetSession, and the third the bookkeeping and
// the overrides of the test hooks. Exports reach it while their Call holds the mutex, and the
// hooks lock the mutex themselves.
struct State {
    std::recursive_mutex mutex;

    // Empty until C() loads it. Several raw pointers below lead into this object, so whoever
    // resets it must run ResetSession first.
    std::unique_ptr<Content> content;
    std::string writable;
    EngineConfig config;
    bool configForced = false;
    // Oldest first: Error appends at the back and GetNextError takes from the front.
    std::deque<std::string> errors;

    std::vector<std::string> archives;   // added to the file system, in order
    const Game* game = nullptr;          // the game whose archives were added
    int unitsProcessed = 0;
    // Snapshots filled by the matching count export and read by the export that takes an index.
    // The count must therefore be asked for first, and asking again for another map or game
    // replaces the list.
    std::vector<std::string> mapArchives, modArchives, validMaps;
    // The option list that the GetOption exports read. The map, game and AI option counts share
    // this one pointer, so the last of them to be called decides whose options are seen.
    const std::vector<Option>* options = nullptr;
    const SkirmishAI* info = nullptr;
    std::vector<std::string> search;
    std::map<int, OpenFile> vfsFiles;
    // Starts at 1 because 0 reports a failed open. ResetSession leaves this counter and
    // nextArchive alone, so a handle kept from an earlier session doesn't match a file opened
    // later.
    int nextVfsFile = 1;
    std::map<int, OpenArchive> openArchives;
    int nextArchive = 1;
    std::map<std::string, std::shared_ptr<const Terrain>> terrains;
    std::map<std::string, std::vector<uint16_t>> minimaps;   // rendered at level 0
    // Result buffer of GetMinimap for reduced or test-replaced pictures. The next such call
    // overwrites it, whichever map it asks for.
    std::vector<uint16_t> minimap;
    LuaTables lua;

    // One text buffer per export, so a name returned by GetMapName survives a call of
    // GetMapArchiveName, though not another call of GetMapName.
    std::string texts[id_count];
    int counts[id_count] = {};
    std::string lastArgs[id_count];
    bool called[id_count] = {};
    std::string callLog;
    // Forced results as text; Ret converts them to the export's type. An unset entry means the
    // real result is used, which differs from an empty text.
    std::optional<std::string> results[id_count];
    bool failing[id_count] = {};
    int delays[id_count] = {};  // microseconds
    // When not 0, the byte that name buffers are filled with in place of the real name and its
    // terminator. As 0 means off, a fill with zero bytes can't be asked for.
    int nameFill = 0;
    std::map<std::pair<std::string, std::string>, TestInfoMap> testInfoMaps;
    std::map<std::string, std::vector<uint16_t>> testMinimaps;
    std::map<std::string, int> testPosCounts;
    std::optional<std::vector<std::string>> testFindResults;
    // Shared by the hooks that return text, so such a text lasts until the next of these hooks is
    // called.
    std::string hookText;
};

// Function-local static: it is built at the first use, whichever call comes first, so no start-up
// order between source files matters.
State& S()
{
    static State state;
    return state;
}

// Asks the loader which file holds this very function. That is the shared library itself, not the
// program that loaded it. The result ends in a slash, as callers append names directly.
std::string LibraryFolder()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) && info.dli_fname) {
        std::string path = info.dli_fname;
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos)
            return path.substr(0, slash + 1);
    }
    return "./";
}

// An empty path stays empty rather than turning into "/", which would point at the root of the
// disk. "/tmp/run" becomes "/tmp/run/", and a path that already ends in a slash is returned as it
// is.
std::string WithSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// A variable that is set but empty counts as unset, and the folder of the library is used in its
// place.
std::string ContentFolder()
{
    const char* env = std::getenv("CORVANE_CONTENT_DIR");
    return (env && *env) ? WithSlash(env) : LibraryFolder();
}

// Queues a text for GetNextError. Most failures in the exports come with one, the helpers putting
// the name of the calling export in front.
void Error(const std::string& text)
{
    S().errors.push_back(text);
}

// $CORVANE_WRITABLE_DIR (tests give every run its own), or empty.
std::string WritableOverride()
{
    const char* env = std::getenv("CORVANE_WRITABLE_DIR");
    return (env && *env) ? WithSlash(env) : std::string();
}

// The user's own engine folder, ~/tarnel/. What the engine writes is per user: the install
// folder may be shared by several users, or not writable at all.
std::string UserEngineFolder()
{
    const char* home = std::getenv("HOME");
    // Without a usable $HOME the password database is asked, which may know no entry for this user
    // either. The last resort is a folder relative to the current directory. The pointer from
    // getpwuid leads to storage the C library reuses, so it is copied into a string before
    // anything else is called.
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return (home && *home) ? WithSlash(home) + "tarnel/" : std::string("tarnel/");
}

// The engine settings file when none is forced: in the writable folder the tests give,
// else in the user's engine folder, which does not move with "TarnelData" (that setting
// is read from this very file). The folder is made when the file is written.
std::string DefaultConfigFile()
{
    const std::string override = WritableOverride();
    return (override.empty() ? UserEngineFolder() : override) + "tarnelsettings.cfg";
}

// Loads the content at the first use and returns the same object until Init or UnInit drops it.
// The order inside is fixed: the settings file must be named before "TarnelData" is read from it,
// and the writable folder must be known before LoadContent takes it. Exports that need the
// settings or the writable folder call this first even when they ignore the result.
Content& C()
{
    State& s = S();
    if (!s.content) {
        // A settings file forced through SetTarnelConfigFile stays in place, and "TarnelData" is
        // then read from that file.
        if (!s.configForced)
            s.config.SetFile(DefaultConfigFile());
        s.writable = WritableOverride();
        if (s.writable.empty()) {
            std::string named;
            if (s.config.Get("TarnelData", named) && !named.empty())
                s.writable = WithSlash(named);
            else
                s.writable = UserEngineFolder();
        } else {
            // The folder the tests name is made at once, unlike the user's own. mkdir makes just
            // the last level and fails harmlessly when the folder is already there.
            mkdir(s.writable.c_str(), 0755);
        }
        // Downloaded maps and games land in the writable folder.
        s.content = LoadContent(ContentFolder(), s.writable);
    }
    return *s.content;
}

// Forgets what a session has built up. The game, option, info and archive pointers lead into
// Content, so this has to run before the content is dropped. Cached terrains and minimaps go as
// well, since they are keyed by map name and another load may hold a different map of that name.
// Forced test results and the settings stay.
void ResetSession()
{
    State& s = S();
    s.archives.clear();
    s.game = nullptr;
    s.unitsProcessed = 0;
    s.mapArchives.clear();
    s.modArchives.clear();
    s.validMaps.clear();
    s.options = nullptr;
    s.info = nullptr;
    s.search.clear();
    s.vfsFiles.clear();
    s.openArchives.clear();
    s.terrains.clear();
    s.minimaps.clear();
    s.lua.Close();
}

#ifdef CORVANE_TEST_HOOKS
// Formatting of arguments for the call log.
void PutArg(std::string& out, int v) { out += std::to_string(v); }
// Two numeric overloads and one for texts; the overload is picked from the declared parameter type
// of the export.
void PutArg(std::string& out, float v) { out += FormatNumber(v, 6); }
void PutArg(std::string& out, const char* v) { out += v ? v : "(null)"; }
// Takes the pointers that are not const char*, output buffers among them. A plain char* matches
// this template more closely than the const char* overload, so a name buffer the caller hasn't
// filled yet is logged as "<ptr>" and not read as text.
template <class T>
void PutArg(std::string& out, T*)
{
    out += "<ptr>";
}
#endif

// Stands at the top of an export. Building it takes the lock and does the test bookkeeping; the
// object then lives to the end of the export, so the lock also covers the work and the copying of
// the result. Exports ask Failing() next, and most pass their result through Ret or Text so that a
// forced one can replace it.
class Call {
public:
    // Calls are recorded only for the test hooks.
    template <class... A>
    explicit Call(ExportId id, [[maybe_unused]] const A&... args) : m_lock(S().mutex), m_id(id)
    {
#ifdef CORVANE_TEST_HOOKS
        State& s = S();
        std::string text;
        // Turns false after the first argument, so separators come between arguments only.
        // GetMapInfoEx called for map "Foo" with version 1 is logged as "GetMapInfoEx(Foo, <ptr>,
        // 1)"; an export without arguments gets empty brackets.
        [[maybe_unused]] bool first = true;
        ((text += first ? "" : ", ", first = false, PutArg(text, args)), ...);
        s.counts[id]++;
        s.called[id] = true;
        s.lastArgs[id] = text;
        // The log stops growing once it has reached 4 MiB (4 << 20 = 4194304 bytes), so a long
        // test run can't eat memory without end. The counts and last arguments go on being
        // updated.
        if (s.callLog.size() < (4u << 20))
            s.callLog += std::string(kExportNames[id]) + "(" + text + ")\n";
        // The wait happens with the lock held, so other threads that call an export or a hook wait
        // as well.
        if (s.delays[id] > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(s.delays[id]));
#endif
    }

    // A failing export is still counted and logged, since that happened in the constructor. It
    // then returns its neutral value (0, null, or -1 for GetPrimaryModIndex) without touching the
    // session.
    bool Failing() const { return S().failing[m_id]; }

    // Gives the forced result if there is one, else the real one. The real value was already
    // worked out by then, so side effects such as setting S().options happen either way. A text
    // that isn't a number becomes 0. For an unsigned export "-1" becomes 4294967295, because
    // strtoul wraps negative input.
    template <class R>
    R Ret(R real) const
    {
        const auto& r = S().results[m_id];
        if (!r)
            return real;
        if constexpr (std::is_same_v<R, float>) {
            float value = 0;
            return ParseNumber(r->data(), r->data() + r->size(), value) ? value : 0.0f;
        } else if constexpr (std::is_same_v<R, unsigned int>)
            return static_cast<unsigned int>(std::strtoul(r->c_str(), nullptr, 10));
        else
            return static_cast<R>(std::strtol(r->c_str(), nullptr, 10));
    }

    // Copies the text into the buffer of this export and returns a pointer to that copy, so
    // callers may pass temporaries. Without a text, real or forced, the result is null. A forced
    // text also replaces a null; to force a null, a test has to make the export fail.
    const char* Text(const std::optional<std::string>& real) const
    {
        State& s = S();
        const auto& r = s.results[m_id];
        if (!r && !real)
            return nullptr;
        s.texts[m_id] = r ? *r : *real;
        return s.texts[m_id].c_str();
    }

private:
    std::lock_guard<std::recursive_mutex> m_lock;
    ExportId m_id;
};

// Declares the local named "call" that the rest of an export uses. The ## drops the comma when an
// export has no arguments.
#define ENTER(name, ...) Call call(id_##name, ##__VA_ARGS__)

// Null becomes an empty text, so the lookups below need no null check of their own; a null map
// name, for instance, ends up as an unknown map ''.
std::string Str(const char* text) { return text ? text : ""; }

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes of
// non-ASCII text are where char is signed.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Looks a map up by index and records an error naming the export when the index is out of range.
// The pointer leads into the loaded Content, so it must not be kept across Init or UnInit.
const Map* MapAt(int index, const char* who)
{
    Content& c = C();
    if (index < 0 || index >= static_cast<int>(c.maps.size())) {
        Error(std::string(who) + ": map index " + std::to_string(index) + " out of range");
        return nullptr;
    }
    return &c.maps[index];
}

// The same by name. It records the error itself, so callers just return their neutral value on
// null and must not report a second time.
const Map* MapNamed(const char* name, const char* who)
{
    const Map* m = C().FindMap(Str(name));
    if (!m)
        Error(std::string(who) + ": unknown map '" + Str(name) + "'");
    return m;
}

const Game* GameAt(int index, const char* who)
{
    Content& c = C();
    if (index < 0 || index >= static_cast<int>(c.games.size())) {
        Error(std::string(who) + ": game index " + std::to_string(index) + " out of range");
        return nullptr;
    }
    return &c.games[index];
}

// Bounds-checked access to a list. It returns a pointer into the list it was given, so the list
// must outlive the use of the result; passing a temporary would leave the pointer dangling.
template <class T>
const T* At(const std::vector<T>& list, int index, const char* who)
{
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Error(std::string(who) + ": index " + std::to_string(index) + " out of range");
        return nullptr;
    }
    return &list[index];
}

// Wraps a text so that both branches of the callers' conditional have the same optional type. It
// returns a copy.
std::optional<std::string> Opt(const std::string& text) { return text; }

// The games of the added archives, the game itself first.
std::vector<const Game*> GameChain()
{
    // Follows the archive chain of the current game and keeps the archives that hold a game;
    // others add nothing. Without a current game the chain is empty, and so are the sides, AIs and
    // units derived from it.
    std::vector<const Game*> chain;
    if (!S().game)
        return chain;
    for (const auto& name : C().ArchiveChain(S().game->archive))
        if (const Game* g = C().FindGameByArchive(name))
            chain.push_back(g);
    return chain;
}

// The first game in the chain that has sides provides the whole list; the lists are not merged. A
// mod without sides on top of a game with two thus shows those two, while a mod with one side of
// its own shows just that one. The static empty list allows returning a reference when nothing is
// found.
const std::vector<Side>& CurrentSides()
{
    static const std::vector<Side> none;
    for (const Game* g : GameChain())
        if (!g->sides.empty())
            return g->sides;
    return none;
}

// Same rule as for the sides: the first non-empty list in the chain wins. The reference leads into
// the content, which lets S().info and S().options keep pointers to its members.
const std::vector<SkirmishAI>& CurrentSkirmishAIs()
{
    static const std::vector<SkirmishAI> none;
    for (const Game* g : GameChain())
        if (!g->skirmishAIs.empty())
            return g->skirmishAIs;
    return none;
}

const std::vector<LuaAI>& CurrentLuaAIs()
{
    static const std::vector<LuaAI> none;
    for (const Game* g : GameChain())
        if (!g->luaAIs.empty())
            return g->luaAIs;
    return none;
}

// Units add up along the chain, unlike sides and AIs: a mod's own units come first, then those of
// the games it builds on. The list is built anew for each call, so pointers into it are good just
// as long as the caller keeps the copy.
std::vector<std::pair<std::string, std::string>> CurrentUnits()
{
    std::vector<std::pair<std::string, std::string>> units;
    for (const Game* g : GameChain())
        units.insert(units.end(), g->units.begin(), g->units.end());
    return units;
}

// Adds an archive, with its dependencies if asked, to the virtual file system. An unknown root
// changes nothing but the error queue. A dependency that isn't installed is skipped silently, and
// an archive already added keeps its earlier place.
void AddArchiveChain(const std::string& root, bool withDepends)
{
    Content& c = C();
    if (!c.archives.count(root)) {
        Error("unknown archive '" + root + "'");
        return;
    }
    const auto chain = withDepends ? c.ArchiveChain(root) : std::vector<std::string>{root};
    // The order of this list is the search order of VfsRead, where the first match wins, so
    // archives are appended and not sorted.
    for (const auto& name : chain)
        if (c.archives.count(name) && std::find(S().archives.begin(), S().archives.end(), name) == S().archives.end())
            S().archives.push_back(name);
    // Just the root can change the current game. Adding the archive of a map leaves the game
    // alone. A game resets the processed units, because the earlier count belonged to another unit
    // list.
    if (const Game* g = c.FindGameByArchive(root)) {
        S().game = g;
        S().unitsProcessed = 0;
    }
}

// The install's demo folder, then the writable one's.
std::vector<std::string> DemoFolders()
{
    std::vector<std::string> folders{C().folder + "demos/"};
    // When both folders are the same, listing it twice would show each replay twice.
    if (S().writable != C().folder)
        folders.push_back(S().writable + "demos/");
    return folders;
}

// Lists the whole virtual file system anew from the added archives, the side pictures, the AI
// libraries and the demo folders, in that order. Names may occur more than once; VfsRead takes the
// first match, and a search drops the repeats.
std::vector<VfsEntry> VfsEntries()
{
    Content& c = C();
    std::vector<VfsEntry> entries;
    for (const auto& name : S().archives) {
        // at() finds the archive because AddArchiveChain lets in just known names and the list is
        // cleared whenever the content is replaced.
        const Archive& a = c.archives.at(name);
        for (const auto& f : a.files) {
            // An archive without packed content is a folder on disk, and its entries point at real
            // files. For a packed one, each listed file needs content under the same name, as at()
            // throws otherwise.
            if (a.packed.empty())
                entries.push_back(VfsEntry{f, a.folder + "/" + f, std::string()});
            else
                entries.push_back(VfsEntry{f, std::string(), a.packed.at(f)});
        }
    }
    for (const auto& side : CurrentSides())
        entries.push_back(VfsEntry{"SidePics/" + ToUpper(side.name) + ".bmp", std::string(), MakeSidePicture(side)});
    // Listed without content, so a search finds the library by name while opening it yields 0
    // bytes.
    for (const auto& ai : CurrentSkirmishAIs())
        if (!ai.library.empty())
            entries.push_back(VfsEntry{ai.library, std::string(), std::string()});
    for (const auto& folder : DemoFolders()) {
        std::vector<std::string> names;
        if (DIR* d = opendir(folder.c_str())) {
            // Names that begin with a dot are left out, which covers "." and ".." too. A demo
            // folder that doesn't exist simply gives no names.
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    names.push_back(e->d_name);
            closedir(d);
        }
        // readdir promises no order; sorting makes search results the same from run to run.
        std::sort(names.begin(), names.end());
        for (const auto& n : names)
            entries.push_back(VfsEntry{"demos/" + n, folder + n, std::string()});
    }
    return entries;
}

// Finds a file by its virtual path and loads it whole. Replays are tried directly on disk first,
// with the exact case of the name; everything else, and a replay not found that way, goes through
// the full list without regard to case.
bool VfsRead(const std::string& path, std::string& data)
{
    // A replay named as the search gave it is read from its folder at once: a large demo
    // folder is listed whole only by a search, not by every file opened in it.
    if (path.rfind("demos/", 0) == 0 && path.size() > 6 && path.find('/', 6) == std::string::npos) {
        // The install's folder comes before the writable one, as in the list. "demos/a.rpl" is
        // looked up as "a.rpl" in each, 6 being the length of "demos/". The regular file check
        // turns away folders, "demos/.." among them.
        for (const auto& folder : DemoFolders()) {
            struct stat info;
            const std::string file = folder + path.substr(6);
            if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ReadWholeFile(file, data))
                return true;
        }
    }
    const std::string wanted = Lower(path);
    for (const auto& e : VfsEntries()) {
        if (Lower(e.path) != wanted)
            continue;
        if (e.realFile.empty()) {
            data = e.data;
            return true;
        }
        // The first match decides: if its file can't be read, the result is a failure, even when a
        // later entry has the same name.
        return ReadWholeFile(e.realFile, data);
    }
    return false;
}

// Copies a name into a caller's buffer, cut to fit and terminated: with size 5, "abcdef" becomes
// "abcd" and the terminator. A null buffer or a size of 0 or less writes nothing.
void FillName(char* buf, int size, const std::string& name)
{
    if (!buf || size <= 0)
        return;
    // The test fill takes the whole buffer, the last byte included, so with a non-zero fill the
    // caller gets no terminator and must cope with that.
    if (S().nameFill) {
        std::memset(buf, S().nameFill, static_cast<size_t>(size));
        return;
    }
    const size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buf, name.data(), n);
    buf[n] = '\0';
}

// Builds the terrain of a map once and keeps it until the session is reset, so the minimap and
// both info maps come from the same data. The returned shared pointer keeps the terrain alive for
// its user as well.
std::shared_ptr<const Terrain> TerrainOf(const Map& map)
{
    auto& slot = S().terrains[map.name];
    if (!slot)
        slot = MakeTerrain(map);
    return slot;
}

// Fills a text field of CORVANE_MAPINFO_TEXT_SIZE bytes, one of them for the terminator. The
// caller's field must really have that size, as it isn't passed in.
void CopyText(char* dest, const std::string& text)
{
    if (!dest)
        return;
    // Cut at a character boundary so the buffer holds valid UTF-8.
    size_t n = std::min(text.size(), static_cast<size_t>(CORVANE_MAPINFO_TEXT_SIZE - 1));
    // text[n] is the first byte left out. If it continues a character, that character would be cut
    // in half, so n moves back to its start: where a two-byte character straddles the limit, n
    // drops by one and neither byte is copied. A text that fits has n equal to its size and isn't
    // touched.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

#ifdef CORVANE_TEST_HOOKS
// Base 0 lets tests write decimal, hex or octal: "16,0x10,020" gives 16 three times. A part that
// isn't a number counts as 0.
std::vector<int> ParseValues(const char* text)
{
    std::vector<int> values;
    for (const auto& part : SplitList(Str(text), ','))
        values.push_back(static_cast<int>(std::strtol(part.c_str(), nullptr, 0)));
    return values;
}
#endif

// Reads the list chosen by the last option count export; before that the list is empty and every
// index is out of range. Both branches of the conditional are the lists themselves, not copies, so
// the returned pointer stays valid after this function ends.
const Option* OptionAt(int index, const char* who)
{
    static const std::vector<Option> none;
    return At(S().options ? *S().options : none, index, who);
}

// Two checks in a row, for the option and for the item. Whichever fails records the error, and the
// second isn't tried after the first has failed.
const OptionItem* ItemAt(int option, int item, const char* who)
{
    const Option* o = OptionAt(option, who);
    return o ? At(o->items, item, who) : nullptr;
}

// A key that isn't listed gives an empty text and not null, so GetInfoDescription keeps null for
// an index that is out of range.
std::string InfoDescription(const std::string& key)
{
    static const std::pair<const char*, const char*> descriptions[] = {
        {"shortName", "machine conform name of the AI"},
        {"version", "version of the AI"},
        {"name", "human readable name of the AI"},
        {"description", "what the AI does and how it plays"},
        {"url", "where to find out more about the AI"},
        {"loadSupported", "whether the AI can continue a saved game"},
        {"interfaceShortName", "the AI interface the AI is written for"},
        {"interfaceVersion", "version of that AI interface"},
        {"author", "who wrote the AI"},
    };
    for (const auto& d : descriptions)
        if (key == d.first)
            return d.second;
    return std::string();
}

// Text form of a float for the settings file, asking for more digits than the call log does, as
// GetTarnelConfigFloat parses the value back from this text.
std::string FloatText(float value)
{
    return FormatNumber(value, 9);
}

}  // namespace

extern "C" {

// ---- library ----

int Init(int isServer, int id)
{
    // Starts over: the session goes first because it points into the content, then the content
    // itself. A forced settings file survives, unlike in UnInit.
    ENTER(Init, isServer, id);
    if (call.Failing())
        return 0;
    State& s = S();
    ResetSession();
    s.content.reset();
    // The old errors must go before the new load: what follows queues the problems of that load,
    // and the caller reads them with GetNextError after Init.
    s.errors.clear();
    Content& c = C();
    for (const auto& p : c.problems)
        Error(p);
    // C() may have read the settings to find "TarnelData". Dropping them makes the next access
    // read the file again, so changes by another process are seen.
    s.config.Forget();
    struct stat st;
    // A content folder that is missing makes Init return 0, though the content object exists by
    // then and later calls still answer from it.
    const bool ok = stat(c.folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!ok)
        Error("content folder " + c.folder + " does not exist");
    return call.Ret<int>(ok ? 1 : 0);
}

void UnInit(void)
{
    // Drops everything Init set up and the forced settings file as well. With an empty file name
    // the cached settings are forgotten, and the next C() picks the default file again.
    ENTER(UnInit);
    if (call.Failing())
        return;
    State& s = S();
    ResetSession();
    s.content.reset();
    s.errors.clear();
    s.configForced = false;
    s.config.SetFile(std::string());
}

const char* GetNextError(void)
{
    ENTER(GetNextError);
    if (call.Failing())
        return nullptr;
    State& s = S();
    if (s.errors.empty())
        return call.Text(std::nullopt);
    // Copied before pop_front destroys the original. A caller drains the queue by calling until
    // the result is null.
    const std::string e = s.errors.front();
    s.errors.pop_front();
    return call.Text(e);
}

const char* GetWritableDataDirectory(void)
{
    ENTER(GetWritableDataDirectory);
    if (call.Failing())
        return nullptr;
    // Called for its side effect: it works out S().writable, which is empty before the first load.
    C();
    // The user's folders are made once something asks for them, not by every start.
    mkdir(S().writable.c_str(), 0755);
    return call.Text(S().writable);
}

const char* GetTarnelVersion(void)
{
    ENTER(GetTarnelVersion);
    if (call.Failing())
        return nullptr;
    return call.Text(C().engineVersion);
}

// ---- maps ----

int GetMapCount(void)
{
    ENTER(GetMapCount);
    if (call.Failing())
        return 0;
    return call.Ret<int>(static_cast<int>(C().maps.size()));
}

unsigned int GetMapChecksum(int index)
{
    ENTER(GetMapChecksum, index);
    if (call.Failing())
        return 0;
    const Map* m = MapAt(index, "GetMapChecksum");
    return call.Ret<unsigned int>(m ? m->checksum : 0);
}

const char* GetMapName(int index)
{
    ENTER(GetMapName, index);
    if (call.Failing())
        return nullptr;
    const Map* m = MapAt(index, "GetMapName");
    return call.Text(m ? Opt(m->name) : std::nullopt);
}

int GetMapInfoEx(const char* name, CorvaneRawMapInfo* outInfo, int version)
{
    ENTER(GetMapInfoEx, name, outInfo, version);
    // A failure leaves outInfo untouched, and so do an unknown map and an unsupported version.
    if (call.Failing())
        return 0;
    const Map* m = MapNamed(name, "GetMapInfoEx");
    if (!m || !outInfo)
        return call.Ret<int>(0);
    if (version != 0 && version != 1) {
        Error("GetMapInfoEx: unsupported version " + std::to_string(version));
        return call.Ret<int>(0);
    }
    CopyText(outInfo->description, m->description);
    // The author field is written just for version 1, so a caller that asks for version 0 finds
    // its own bytes there unchanged.
    if (version >= 1)
        CopyText(outInfo->author, m->author);
    // Overwrites the texts copied above from end to end, terminator included, to show whether a
    // caller copes with fields that aren't terminated.
    if (S().nameFill) {
        for (char* text : {outInfo->description, version >= 1 ? outInfo->author : nullptr})
            if (text)
                std::memset(text, S().nameFill, CORVANE_MAPINFO_TEXT_SIZE);
    }
    outInfo->tidalStrength = m->tidal;
    outInfo->gravity = m->gravity;
    outInfo->maxMetal = m->maxMetal;
    outInfo->extractorRadius = m->extractorRadius;
    outInfo->minWind = m->minWind;
    outInfo->maxWind = m->maxWind;
    // Map sizes are kept in units of 512: a sizeX of 16 gives a width of 8192.
    outInfo->width = m->sizeX * 512;
    outInfo->height = m->sizeY * 512;
    const int own = static_cast<int>(m->positions.size());
    const auto forced = S().testPosCounts.find(m->name);
    // posCount reports this number as it is, even above CORVANE_MAPINFO_MAX_POSITIONS or below
    // zero. The loop is bounded separately, so a large forced count can't write past the array and
    // a negative one writes nothing.
    const int count = forced != S().testPosCounts.end() ? forced->second : own;
    outInfo->posCount = count;
    // A forced count beyond the map's own positions repeats them; a map without any gives 0, 0.
    for (int i = 0; i < std::min(count, CORVANE_MAPINFO_MAX_POSITIONS); ++i) {
        // With 3 own positions and a forced count of 5 the indices run 0, 1, 2, 0, 1. The test of
        // own also keeps the modulo from dividing by zero.
        outInfo->positions[i].x = own ? m->positions[static_cast<size_t>(i % own)].first : 0;
        outInfo->positions[i].y = own ? m->positions[static_cast<size_t>(i % own)].second : 0;
    }
    return call.Ret<int>(1);
}

unsigned short* GetMinimap(const char* mapName, int mipLevel)
{
    // The result is a pointer, so it doesn't pass through Ret: a test changes this export with a
    // failure or with replacement pixels, not with a forced result.
    ENTER(GetMinimap, mapName, mipLevel);
    if (call.Failing())
        return nullptr;
    const Map* m = MapNamed(mapName, "GetMinimap");
    if (!m)
        return nullptr;
    if (mipLevel < 0 || mipLevel > 8) {
        Error("GetMinimap: unsupported mip level " + std::to_string(mipLevel));
        return nullptr;
    }
    State& s = S();
    // The full picture is rendered once per map and session. An empty vector marks a map that
    // hasn't been rendered yet.
    std::vector<uint16_t>& rendered = s.minimaps[m->name];
    if (rendered.empty())
        RenderMinimap(*m, *TerrainOf(*m), rendered);
    const auto test = s.testMinimaps.find(m->name);
    if (mipLevel == 0 && test == s.testMinimaps.end())
        return rendered.data();   // kept until the next initialisation
    // Works on a copy, so the test's pixels never get into the cached picture and vanish as soon
    // as the replacement is removed. A short list of pixels replaces just the beginning, and
    // surplus ones are ignored.
    std::vector<uint16_t> full = rendered;
    if (test != s.testMinimaps.end())
        std::copy_n(test->second.begin(), std::min(test->second.size(), full.size()), full.begin());
    // Reduces by picking the top left pixel of each block, without averaging. Level 3 gives size
    // 128 and step 8, so output pixel x = 2, y = 1 comes from full[8 * 1024 + 16]. Level 8, the
    // highest allowed, leaves 4 by 4 pixels.
    const int size = 1024 >> mipLevel, step = 1 << mipLevel;
    std::vector<uint16_t>& out = s.minimap;
    out.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out[static_cast<size_t>(y) * size + x] = full[static_cast<size_t>(y * step) * 1024 + x * step];
    return out.data();
}

namespace {

// Sizes and values of an info map, the test replacement first.
bool InfoMap(const Map& m, const std::string& info, int& w, int& h, std::vector<int>* values)
{
    // Without a values pointer just the sizes are set, which is what GetInfoMapSize needs. A false
    // result with forced sizes still leaves w and h set.
    const auto test = S().testInfoMaps.find({m.name, info});
    if (test != S().testInfoMaps.end()) {
        w = test->second.width;
        h = test->second.height;
        if (values) {
            // Sizes a test forces to probe the caller (none, negative, overflowing)
            // have no values to hand out.
            const long long area = static_cast<long long>(w) * h;
            // The product is taken in 64 bits, so 65536 by 65536 is seen as 4294967296 and refused
            // rather than wrapping to 0. The limit is 16777216 values: 4096 by 4096 just passes.
            if (w <= 0 || h <= 0 || area > (1 << 24))
                return false;
            *values = test->second.values;
            // A test may give fewer values than the map has; the rest is filled with zeros, and
            // surplus values are cut off. GetInfoMap can thus count on exactly width times height.
            values->resize(static_cast<size_t>(area), 0);
        }
        return true;
    }
    if (info != "height" && info != "metal")
        return false;
    // Height and metal maps have different sizes, so both the dimensions and the values must come
    // from the same choice below.
    const auto t = TerrainOf(m);
    const bool height = info == "height";
    w = height ? t->width : t->metalWidth;
    h = height ? t->height : t->metalHeight;
    if (values) {
        values->clear();
        if (height)
            values->assign(t->heights.begin(), t->heights.end());
        else
            values->assign(t->metal.begin(), t->metal.end());
    }
    return true;
}

}  // namespace

int GetInfoMapSize(const char* mapName, const char* infoName, int* width, int* height)
{
    ENTER(GetInfoMapSize, mapName, infoName, width, height);
    if (call.Failing())
        return 0;
    const Map* m = MapNamed(mapName, "GetInfoMapSize");
    int w = 0, h = 0;
    if (!m || !InfoMap(*m, Str(infoName), w, h, nullptr)) {
        // An unknown map was already reported by MapNamed; this adds the error for the other case,
        // a known map without such an info map.
        if (m)
            Error("GetInfoMapSize: unknown info map '" + Str(infoName) + "'");
        return call.Ret<int>(0);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return call.Ret<int>(1);
}

int GetInfoMap(const char* mapName, const char* infoName, void* data, int typeHint)
{
    ENTER(GetInfoMap, mapName, infoName, data, typeHint);
    if (call.Failing())
        return 0;
    const Map* m = MapNamed(mapName, "GetInfoMap");
    int w = 0, h = 0;
    std::vector<int> values;
    // The caller's buffer must hold width times height elements of the hinted type, as reported by
    // GetInfoMapSize, since no length is passed in.
    if (!m || !data || !InfoMap(*m, Str(infoName), w, h, &values))
        return call.Ret<int>(0);
    // Heights are treated as 16-bit values and metal as 8-bit ones; the branches below convert
    // between these and the width asked for.
    const bool wide = Str(infoName) == "height";
    // Two bytes per value. Metal is multiplied by 257 so that the full range is kept: 0 stays 0,
    // 128 becomes 32896 and 255 becomes 65535.
    if (typeHint == 2) {
        auto* out = static_cast<uint16_t*>(data);
        for (size_t i = 0; i < values.size(); ++i)
            out[i] = static_cast<uint16_t>(wide ? values[i] : values[i] * 257);
    } else if (typeHint == 1) {
        // One byte per value. Heights lose their low byte, so 65535 becomes 255 and 300 becomes 1;
        // metal fits as it is.
        auto* out = static_cast<uint8_t*>(data);
        for (size_t i = 0; i < values.size(); ++i)
            out[i] = static_cast<uint8_t>(wide ? values[i] >> 8 : values[i]);
    } else {
        Error("GetInfoMap: unsupported type hint " + std::to_string(typeHint));
        return call.Ret<int>(0);
    }
    return call.Ret<int>(1);
}

int GetMapArchiveCount(const char* mapName)
{
    ENTER(GetMapArchiveCount, mapName);
    if (call.Failing())
        return 0;
    // Cleared before the lookup, so after an unknown map the count is 0 and GetMapArchiveName has
    // nothing left of the previous map.
    S().mapArchives.clear();
    if (const Map* m = MapNamed(mapName, "GetMapArchiveCount"))
        S().mapArchives = C().ArchiveChain(m->archive);
    return call.Ret<int>(static_cast<int>(S().mapArchives.size()));
}

const char* GetMapArchiveName(int index)
{
    ENTER(GetMapArchiveName, index);
    if (call.Failing())
        return nullptr;
    // The index belongs to the map of the last GetMapArchiveCount call.
    const std::string* a = At(S().mapArchives, index, "GetMapArchiveName");
    return call.Text(a ? Opt(*a) : std::nullopt);
}

unsigned int GetMapChecksumFromName(const char* mapName)
{
    ENTER(GetMapChecksumFromName, mapName);
    if (call.Failing())
        return 0;
    const Map* m = MapNamed(mapName, "GetMapChecksumFromName");
    return call.Ret<unsigned int>(m ? m->checksum : 0);
}

// ---- games ----

int GetPrimaryModCount(void)
{
    ENTER(GetPrimaryModCount);
    if (call.Failing())
        return 0;
    return call.Ret<int>(static_cast<int>(C().games.size()));
}

unsigned int GetPrimaryModChecksum(int index)
{
    ENTER(GetPrimaryModChecksum, index);
    if (call.Failing())
        return 0;
    const Game* g = GameAt(index, "GetPrimaryModChecksum");
    return call.Ret<unsigned int>(g ? g->checksum : 0);
}

int GetPrimaryModIndex(const char* name)
{
    ENTER(GetPrimaryModIndex, name);
    if (call.Failing())
        return -1;
    // An unknown name gives a negative index and records no error, unlike
    // GetPrimaryModChecksumFromName, so callers can use this to test whether a game exists.
    return call.Ret<int>(C().FindGame(Str(name)));
}

// Defines an export that returns one text of a game by index: null with an error when the index is
// out of range, else the text, which may be empty. The # passes the export's own name on to the
// error message.
#define STANDIN_GAME_TEXT(exportName, field)                       \
    const char* exportName(int index)                              \
    {                                                              \
        ENTER(exportName, index);                                  \
        if (call.Failing())                                        \
            return nullptr;                                        \
        const Game* g = GameAt(index, #exportName);                \
        return call.Text(g ? Opt(g->field) : std::nullopt);        \
    }

STANDIN_GAME_TEXT(GetPrimaryModName, name)
STANDIN_GAME_TEXT(GetPrimaryModArchive, archive)
STANDIN_GAME_TEXT(GetPrimaryModShortName, shortName)
STANDIN_GAME_TEXT(GetPrimaryModVersion, version)
STANDIN_GAME_TEXT(GetPrimaryModMutator, mutator)
STANDIN_GAME_TEXT(GetPrimaryModGame, game)
STANDIN_GAME_TEXT(GetPrimaryModShortGame, shortGame)
STANDIN_GAME_TEXT(GetPrimaryModDescription, description)
#undef STANDIN_GAME_TEXT

int GetPrimaryModArchiveCount(int index)
{
    ENTER(GetPrimaryModArchiveCount, index);
    if (call.Failing())
        return 0;
    // Same pairing as for maps: this fills the list and GetPrimaryModArchiveList reads it, its
    // argument being a position in that list and not a game index.
    S().modArchives.clear();
    if (const Game* g = GameAt(index, "GetPrimaryModArchiveCount"))
        S().modArchives = C().ArchiveChain(g->archive);
    return call.Ret<int>(static_cast<int>(S().modArchives.size()));
}

const char* GetPrimaryModArchiveList(int archive)
{
    ENTER(GetPrimaryModArchiveList, archive);
    if (call.Failing())
        return nullptr;
    const std::string* a = At(S().modArchives, archive, "GetPrimaryModArchiveList");
    return call.Text(a ? Opt(*a) : std::nullopt);
}

unsigned int GetPrimaryModChecksumFromName(const char* name)
{
    ENTER(GetPrimaryModChecksumFromName, name);
    if (call.Failing())
        return 0;
    const int index = C().FindGame(Str(name));
    if (index < 0)
        Error("GetPrimaryModChecksumFromName: unknown game '" + Str(name) + "'");
    return call.Ret<unsigned int>(index < 0 ? 0 : C().games[index].checksum);
}

int GetSideCount(void)
{
    ENTER(GetSideCount);
    if (call.Failing())
        return 0;
    // Depends on the game made current by AddAllArchives or AddArchive; before that there are 0
    // sides.
    return call.Ret<int>(static_cast<int>(CurrentSides().size()));
}

const char* GetSideName(int side)
{
    ENTER(GetSideName, side);
    if (call.Failing())
        return nullptr;
    const Side* s = At(CurrentSides(), side, "GetSideName");
    return call.Text(s ? Opt(s->name) : std::nullopt);
}

void AddAllArchives(const char* rootArchive)
{
    ENTER(AddAllArchives, rootArchive);
    if (call.Failing())
        return;
    // With the dependencies, which is what brings in files of the games a mod builds on.
    // AddArchive adds the one archive alone.
    AddArchiveChain(Str(rootArchive), true);
}

void AddArchive(const char* name)
{
    ENTER(AddArchive, name);
    if (call.Failing())
        return;
    AddArchiveChain(Str(name), false);
}

unsigned int GetArchiveChecksum(const char* name)
{
    ENTER(GetArchiveChecksum, name);
    if (call.Failing())
        return 0;
    if (!C().archives.count(Str(name))) {
        Error("GetArchiveChecksum: unknown archive '" + Str(name) + "'");
        return call.Ret<unsigned int>(0);
    }
    return call.Ret<unsigned int>(C().ChainChecksum(Str(name)));
}

const char* GetArchivePath(const char* name)
{
    ENTER(GetArchivePath, name);
    if (call.Failing())
        return nullptr;
    const auto it = C().archives.find(Str(name));
    if (it == C().archives.end()) {
        Error("GetArchivePath: unknown archive '" + Str(name) + "'");
        return call.Text(std::nullopt);
    }
    const std::string& folder = it->second.folder;
    // Cuts the archive's own name off and keeps the slash: "/srv/maps/a.sdd" gives "/srv/maps/".
    // Without a slash rfind returns npos, npos + 1 is 0, and the result is an empty text.
    return call.Text(folder.substr(0, folder.rfind('/') + 1));
}

// ---- units ----

int ProcessUnitsNoChecksum(void)
{
    ENTER(ProcessUnitsNoChecksum);
    if (call.Failing())
        return 0;
    // Counts the units in one go. GetUnitCount reports 0 until this or ProcessUnits has run, and
    // again after another game has been added.
    S().unitsProcessed = static_cast<int>(CurrentUnits().size());
    return call.Ret<int>(0);
}

int ProcessUnits(void)
{
    ENTER(ProcessUnits);
    if (call.Failing())
        return 0;
    S().unitsProcessed = static_cast<int>(CurrentUnits().size());
    return call.Ret<int>(0);
}

int GetUnitCount(void)
{
    ENTER(GetUnitCount);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().unitsProcessed);
}

const char* GetUnitName(int unit)
{
    ENTER(GetUnitName, unit);
    if (call.Failing())
        return nullptr;
    const auto units = CurrentUnits();
    // An index at or above the processed count gives null without an error; a negative one goes on
    // to At and is reported there. The local copy of the list keeps the pointer valid until Text
    // has copied the name.
    const auto* u = unit < S().unitsProcessed ? At(units, unit, "GetUnitName") : nullptr;
    return call.Text(u ? Opt(u->first) : std::nullopt);
}

const char* GetFullUnitName(int unit)
{
    ENTER(GetFullUnitName, unit);
    if (call.Failing())
        return nullptr;
    const auto units = CurrentUnits();
    const auto* u = unit < S().unitsProcessed ? At(units, unit, "GetFullUnitName") : nullptr;
    return call.Text(u ? Opt(u->second) : std::nullopt);
}

// ---- virtual file system ----

int InitFindVFS(const char* pattern)
{
    ENTER(InitFindVFS, pattern);
    if (call.Failing())
        return 0;
    State& s = S();
    // There is one search at a time: a new one replaces the names of the old, whatever handle its
    // caller still holds.
    s.search.clear();
    const std::string p = Lower(Str(pattern));
    // A test's names are handed out as they are: the pattern isn't applied and repeats are kept.
    if (s.testFindResults) {
        s.search = *s.testFindResults;
    } else {
        // A demo folder of thousands of files: each name is looked up once, not in the list.
        std::unordered_set<std::string> listed;
        // Pattern and path are both in lower case, so matching ignores case. Repeats are dropped
        // by exact path, so two names that differ just in case both appear.
        for (const auto& e : VfsEntries())
            if (GlobMatch(p, Lower(e.path)) && listed.insert(e.path).second)
                s.search.push_back(e.path);
    }
    // The handle is the position of the next name; the first is 0.
    return call.Ret<int>(0);
}

int FindFilesVFS(int handle, char* nameBuf, int size)
{
    ENTER(FindFilesVFS, handle, nameBuf, size);
    if (call.Failing())
        return 0;
    State& s = S();
    if (handle < 0 || handle >= static_cast<int>(s.search.size())) {
        // The call that ends a search writes the last name again: a caller that keeps
        // the name of every call, the last one included, gets a duplicate it can drop
        // rather than an empty entry.
        FillName(nameBuf, size, s.search.empty() ? std::string() : s.search.back());
        return call.Ret<int>(0);
    }
    // The result is the handle for the next call. With three names, handles 0, 1 and 2 return 1, 2
    // and 3, and the call with 3 returns 0. As the first name already returns 1, 0 means nothing
    // but the end.
    FillName(nameBuf, size, s.search[handle]);
    return call.Ret<int>(handle + 1);
}

int OpenFileVFS(const char* name)
{
    ENTER(OpenFileVFS, name);
    if (call.Failing())
        return 0;
    OpenFile f;
    // The content is read here in full, so later changes to the file on disk don't reach a handle
    // that is open. A missing file gives 0 and records no error.
    if (!VfsRead(Str(name), f.data))
        return call.Ret<int>(0);
    const int handle = S().nextVfsFile++;
    S().vfsFiles[handle] = std::move(f);
    return call.Ret<int>(handle);
}

int FileSizeVFS(int handle)
{
    ENTER(FileSizeVFS, handle);
    if (call.Failing())
        return 0;
    const auto it = S().vfsFiles.find(handle);
    // An unknown handle gives -1, which an empty file's 0 can't be mistaken for.
    return call.Ret<int>(it == S().vfsFiles.end() ? -1 : static_cast<int>(it->second.data.size()));
}

int ReadFileVFS(int handle, void* buf, int length)
{
    ENTER(ReadFileVFS, handle, buf, length);
    if (call.Failing())
        return 0;
    const auto it = S().vfsFiles.find(handle);
    if (it == S().vfsFiles.end() || !buf || length <= 0)
        return call.Ret<int>(it == S().vfsFiles.end() ? -1 : 0);
    OpenFile& f = it->second;
    // Reads up to the end of the content and moves on by what was copied: a file of 10 bytes read
    // in steps of 8 returns 8, then 2, then 0.
    const size_t n = std::min(static_cast<size_t>(length), f.data.size() - f.pos);
    std::memcpy(buf, f.data.data() + f.pos, n);
    f.pos += n;
    return call.Ret<int>(static_cast<int>(n));
}

void CloseFileVFS(int handle)
{
    ENTER(CloseFileVFS, handle);
    if (call.Failing())
        return;
    S().vfsFiles.erase(handle);
}

// ---- archives ----

int OpenArchive(const char* name)
{
    ENTER(OpenArchive, name);
    if (call.Failing())
        return 0;
    const auto it = C().archives.find(Str(name));
    if (it == C().archives.end()) {
        Error("OpenArchive: unknown archive '" + Str(name) + "'");
        return call.Ret<int>(0);
    }
    // Archive handles have their own counter, apart from the file handles of the virtual file
    // system, so the same number may be valid in both.
    const int handle = S().nextArchive++;
    S().openArchives[handle].archive = &it->second;
    return call.Ret<int>(handle);
}

void CloseArchive(int archive)
{
    ENTER(CloseArchive, archive);
    if (call.Failing())
        return;
    // The files opened through the archive are erased with it, so their handles become invalid as
    // well.
    S().openArchives.erase(archive);
}

int FindFilesArchive(int archive, int cur, char* nameBuf, int* size)
{
    ENTER(FindFilesArchive, archive, cur, nameBuf, size);
    if (call.Failing())
        return 0;
    const auto it = S().openArchives.find(archive);
    // *size is read as the capacity of the name buffer and later overwritten with the length of
    // the file, so a caller must set it again before the next call. A null size means capacity 0,
    // and no name is written.
    const int bufSize = size ? *size : 0;
    // The end of the list and an unknown archive look the same: 0 and an empty name, with *size
    // left as it was.
    if (it == S().openArchives.end() || cur < 0 || cur >= static_cast<int>(it->second.archive->files.size())) {
        FillName(nameBuf, bufSize, std::string());
        return call.Ret<int>(0);
    }
    const std::string& rel = it->second.archive->files[cur];
    FillName(nameBuf, bufSize, rel);
    std::string data;
    // The file is read whole just to learn its length.
    it->second.archive->Read(rel, data);
    if (size)
        *size = static_cast<int>(data.size());
    return call.Ret<int>(cur + 1);
}

int OpenArchiveFile(int archive, const char* name)
{
    ENTER(OpenArchiveFile, archive, name);
    if (call.Failing())
        return 0;
    const auto it = S().openArchives.find(archive);
    if (it == S().openArchives.end())
        return call.Ret<int>(0);
    const Archive& a = *it->second.archive;
    const std::string wanted = Lower(Str(name));
    for (const auto& f : a.files) {
        // Names compare without regard to case, but the file is read under the name the archive
        // itself uses. The first match decides; if it can't be read, the result is 0.
        if (Lower(f) != wanted)
            continue;
        OpenFile file;
        if (!a.Read(f, file.data))
            break;
        const int handle = it->second.nextFile++;
        it->second.files[handle] = file;
        return call.Ret<int>(handle);
    }
    return call.Ret<int>(0);
}

int ReadArchiveFile(int archive, int handle, void* buffer, int numBytes)
{
    ENTER(ReadArchiveFile, archive, handle, buffer, numBytes);
    if (call.Failing())
        return 0;
    const auto a = S().openArchives.find(archive);
    // Checked with count() first, because operator[] below would create an empty file for an
    // unknown handle.
    if (a == S().openArchives.end() || !a->second.files.count(handle))
        return call.Ret<int>(-1);
    OpenFile& f = a->second.files[handle];
    if (!buffer || numBytes <= 0)
        return call.Ret<int>(0);
    const size_t n = std::min(static_cast<size_t>(numBytes), f.data.size() - f.pos);
    std::memcpy(buffer, f.data.data() + f.pos, n);
    f.pos += n;
    return call.Ret<int>(static_cast<int>(n));
}

void CloseArchiveFile(int archive, int handle)
{
    ENTER(CloseArchiveFile, archive, handle);
    if (call.Failing())
        return;
    const auto a = S().openArchives.find(archive);
    if (a != S().openArchives.end())
        a->second.files.erase(handle);
}

int SizeArchiveFile(int archive, int handle)
{
    ENTER(SizeArchiveFile, archive, handle);
    if (call.Failing())
        return 0;
    const auto a = S().openArchives.find(archive);
    if (a == S().openArchives.end() || !a->second.files.count(handle))
        return call.Ret<int>(-1);
    return call.Ret<int>(static_cast<int>(a->second.files[handle].data.size()));
}

// ---- valid maps, AIs ----

int GetModValidMapCount(void)
{
    ENTER(GetModValidMapCount);
    if (call.Failing())
        return 0;
    // Copies the list of the current game, so GetModValidMap works on this snapshot until the next
    // count. Without a game the list is empty.
    S().validMaps.clear();
    if (S().game)
        S().validMaps = S().game->validMaps;
    return call.Ret<int>(static_cast<int>(S().validMaps.size()));
}

const char* GetModValidMap(int index)
{
    ENTER(GetModValidMap, index);
    if (call.Failing())
        return nullptr;
    const std::string* m = At(S().validMaps, index, "GetModValidMap");
    return call.Text(m ? Opt(*m) : std::nullopt);
}

int GetLuaAICount(void)
{
    ENTER(GetLuaAICount);
    if (call.Failing())
        return 0;
    return call.Ret<int>(static_cast<int>(CurrentLuaAIs().size()));
}

const char* GetLuaAIName(int aiIndex)
{
    ENTER(GetLuaAIName, aiIndex);
    if (call.Failing())
        return nullptr;
    const LuaAI* ai = At(CurrentLuaAIs(), aiIndex, "GetLuaAIName");
    return call.Text(ai ? Opt(ai->name) : std::nullopt);
}

const char* GetLuaAIDesc(int aiIndex)
{
    ENTER(GetLuaAIDesc, aiIndex);
    if (call.Failing())
        return nullptr;
    const LuaAI* ai = At(CurrentLuaAIs(), aiIndex, "GetLuaAIDesc");
    return call.Text(ai ? Opt(ai->desc) : std::nullopt);
}

int GetSkirmishAICount(void)
{
    ENTER(GetSkirmishAICount);
    if (call.Failing())
        return 0;
    return call.Ret<int>(static_cast<int>(CurrentSkirmishAIs().size()));
}

int GetSkirmishAIInfoCount(int aiIndex)
{
    ENTER(GetSkirmishAIInfoCount, aiIndex);
    if (call.Failing())
        return 0;
    // Remembers the AI whose info the three GetInfo exports then read by index. An index out of
    // range sets null, after which those exports find an empty list rather than the previous AI's.
    S().info = At(CurrentSkirmishAIs(), aiIndex, "GetSkirmishAIInfoCount");
    return call.Ret<int>(S().info ? static_cast<int>(S().info->info.size()) : 0);
}

namespace {
// Like OptionAt, it chooses between the remembered list and an empty one without copying, so the
// pointer stays valid for the caller.
const std::pair<std::string, std::string>* InfoAt(int index, const char* who)
{
    static const std::vector<std::pair<std::string, std::string>> none;
    return At(S().info ? S().info->info : none, index, who);
}
}  // namespace

const char* GetInfoKey(int infoIndex)
{
    ENTER(GetInfoKey, infoIndex);
    if (call.Failing())
        return nullptr;
    const auto* e = InfoAt(infoIndex, "GetInfoKey");
    return call.Text(e ? Opt(e->first) : std::nullopt);
}

const char* GetInfoValue(int infoIndex)
{
    ENTER(GetInfoValue, infoIndex);
    if (call.Failing())
        return nullptr;
    const auto* e = InfoAt(infoIndex, "GetInfoValue");
    return call.Text(e ? Opt(e->second) : std::nullopt);
}

const char* GetInfoDescription(int infoIndex)
{
    ENTER(GetInfoDescription, infoIndex);
    if (call.Failing())
        return nullptr;
    const auto* e = InfoAt(infoIndex, "GetInfoDescription");
    return call.Text(e ? Opt(InfoDescription(e->first)) : std::nullopt);
}

// ---- options ----

int GetMapOptionCount(const char* mapName)
{
    ENTER(GetMapOptionCount, mapName);
    if (call.Failing())
        return 0;
    const Map* m = MapNamed(mapName, "GetMapOptionCount");
    // Null on an unknown map, so options of an earlier map, game or AI can't be read by mistake.
    S().options = m ? &m->options : nullptr;
    return call.Ret<int>(m ? static_cast<int>(m->options.size()) : 0);
}

int GetModOptionCount(void)
{
    ENTER(GetModOptionCount);
    if (call.Failing())
        return 0;
    // Takes the options of the current game alone; the chain of games it builds on isn't followed
    // here, unlike for sides and AIs.
    S().options = S().game ? &S().game->options : nullptr;
    return call.Ret<int>(S().options ? static_cast<int>(S().options->size()) : 0);
}

int GetSkirmishAIOptionCount(int aiIndex)
{
    ENTER(GetSkirmishAIOptionCount, aiIndex);
    if (call.Failing())
        return 0;
    const SkirmishAI* ai = At(CurrentSkirmishAIs(), aiIndex, "GetSkirmishAIOptionCount");
    S().options = ai ? &ai->options : nullptr;
    return call.Ret<int>(ai ? static_cast<int>(ai->options.size()) : 0);
}

// The three macros below define the exports that read one field of an option or list item from the
// list chosen by the last count call. This one is for texts, with null for an index out of range.
#define STANDIN_OPTION_TEXT(exportName, field)                     \
    const char* exportName(int optIndex)                           \
    {                                                              \
        ENTER(exportName, optIndex);                               \
        if (call.Failing())                                        \
            return nullptr;                                        \
        const Option* o = OptionAt(optIndex, #exportName);         \
        return call.Text(o ? Opt(o->field) : std::nullopt);        \
    }
// For numbers. An index out of range gives 0, which can also be a real value, so the recorded
// error is what tells the two apart.
#define STANDIN_OPTION_VALUE(type, exportName, field)              \
    type exportName(int optIndex)                                  \
    {                                                              \
        ENTER(exportName, optIndex);                               \
        if (call.Failing())                                        \
            return 0;                                              \
        const Option* o = OptionAt(optIndex, #exportName);         \
        return call.Ret<type>(o ? o->field : 0);                   \
    }
// For the texts of a list item, which needs two valid indices, the option's and the item's.
#define STANDIN_ITEM_TEXT(exportName, field)                       \
    const char* exportName(int optIndex, int itemIndex)            \
    {                                                              \
        ENTER(exportName, optIndex, itemIndex);                    \
        if (call.Failing())                                        \
            return nullptr;                                        \
        const OptionItem* i = ItemAt(optIndex, itemIndex, #exportName); \
        return call.Text(i ? Opt(i->field) : std::nullopt);        \
    }

STANDIN_OPTION_TEXT(GetOptionKey, key)
STANDIN_OPTION_TEXT(GetOptionName, name)
STANDIN_OPTION_TEXT(GetOptionDesc, desc)
STANDIN_OPTION_TEXT(GetOptionSection, section)
STANDIN_OPTION_TEXT(GetOptionStyle, style)
STANDIN_OPTION_TEXT(GetOptionStringDef, stringDef)
STANDIN_OPTION_TEXT(GetOptionListDef, listDef)
STANDIN_OPTION_VALUE(int, GetOptionType, type)
STANDIN_OPTION_VALUE(int, GetOptionBoolDef, boolDef)
STANDIN_OPTION_VALUE(float, GetOptionNumberDef, numberDef)
STANDIN_OPTION_VALUE(float, GetOptionNumberMin, numberMin)
STANDIN_OPTION_VALUE(float, GetOptionNumberMax, numberMax)
STANDIN_OPTION_VALUE(float, GetOptionNumberStep, numberStep)
STANDIN_OPTION_VALUE(int, GetOptionStringMaxLen, stringMaxLen)
STANDIN_ITEM_TEXT(GetOptionListItemKey, key)
STANDIN_ITEM_TEXT(GetOptionListItemName, name)
STANDIN_ITEM_TEXT(GetOptionListItemDesc, desc)

int GetOptionListCount(int optIndex)
{
    ENTER(GetOptionListCount, optIndex);
    if (call.Failing())
        return 0;
    const Option* o = OptionAt(optIndex, "GetOptionListCount");
    return call.Ret<int>(o ? static_cast<int>(o->items.size()) : 0);
}

#undef STANDIN_OPTION_TEXT
#undef STANDIN_OPTION_VALUE
#undef STANDIN_ITEM_TEXT

// ---- engine settings ----

void SetTarnelConfigFile(const char* path)
{
    ENTER(SetTarnelConfigFile, path);
    if (call.Failing())
        return;
    State& s = S();
    // Null and an empty path both mean back to the default. The flag must be set before C() runs
    // below, as C() looks at it when it loads the content.
    s.configForced = path && *path;
    if (s.configForced) {
        s.config.SetFile(path);
    } else {
        // After a first load C() has already named the default file; with content loaded earlier
        // it leaves the settings alone, so the file is set here in either case. The writable
        // folder chosen at the load stays as it was.
        C();
        s.config.SetFile(DefaultConfigFile());
    }
}

const char* GetTarnelConfigFile(void)
{
    ENTER(GetTarnelConfigFile);
    if (call.Failing())
        return nullptr;
    C();
    return call.Text(S().config.File());
}

void SetTarnelConfigString(const char* name, const char* value)
{
    ENTER(SetTarnelConfigString, name, value);
    if (call.Failing())
        return;
    // Names the settings file if nothing has done so yet. Without it Set would hold the value in
    // memory under an empty file name, for which nothing is written, and the later SetFile would
    // forget it.
    C();
    S().config.Set(Str(name), Str(value));
}

void SetTarnelConfigInt(const char* name, int value)
{
    ENTER(SetTarnelConfigInt, name, value);
    if (call.Failing())
        return;
    C();
    S().config.Set(Str(name), std::to_string(value));
}

void SetTarnelConfigFloat(const char* name, float value)
{
    ENTER(SetTarnelConfigFloat, name, value);
    if (call.Failing())
        return;
    C();
    S().config.Set(Str(name), FloatText(value));
}

const char* GetTarnelConfigString(const char* name, const char* defValue)
{
    ENTER(GetTarnelConfigString, name, defValue);
    if (call.Failing())
        return nullptr;
    C();
    std::string value;
    // A null default is passed on as null, so a caller can tell a missing setting from an empty
    // one.
    if (!S().config.Get(Str(name), value))
        return call.Text(defValue ? Opt(defValue) : std::nullopt);
    return call.Text(value);
}

int GetTarnelConfigInt(const char* name, int defValue)
{
    ENTER(GetTarnelConfigInt, name, defValue);
    if (call.Failing())
        return 0;
    C();
    std::string value;
    if (!S().config.Get(Str(name), value))
        return call.Ret<int>(defValue);
    char* end = nullptr;
    const long v = std::strtol(value.c_str(), &end, 10);
    // When no digits were read, end still points at the start and the default is returned: "abc"
    // and an empty text give the default, while "12abc" gives 12.
    return call.Ret<int>(end == value.c_str() ? defValue : static_cast<int>(v));
}

float GetTarnelConfigFloat(const char* name, float defValue)
{
    ENTER(GetTarnelConfigFloat, name, defValue);
    if (call.Failing())
        return 0;
    C();
    std::string value;
    if (!S().config.Get(Str(name), value))
        return call.Ret<float>(defValue);
    float v = 0;
    // A stored text that doesn't parse as a number counts as missing and gives the default.
    return call.Ret<float>(ParseNumber(value.data(), value.data() + value.size(), v) ? v : defValue);
}

// ---- Lua parser ----

void lpClose(void)
{
    ENTER(lpClose);
    if (call.Failing())
        return;
    S().lua.Close();
}

int lpOpenFile(const char* fileName, const char* fileModes, const char* accessModes)
{
    ENTER(lpOpenFile, fileName, fileModes, accessModes);
    if (call.Failing())
        return 0;
    std::string text;
    const std::string name = Str(fileName);
    // The virtual file system comes first, so a file in an added archive hides one of the same
    // name in the content folder. Absolute names are not tried in the folder, where they would be
    // glued on to its path.
    const bool found = VfsRead(name, text) ||
                       (!name.empty() && name[0] != '/' && ReadWholeFile(C().folder + name, text));
    if (!found) {
        S().lua.Close();
        // The reason is kept with the Lua state and not queued by Error here, so a caller finds it
        // through lpErrorLog.
        S().lua.SetError("cannot open " + name);
        return call.Ret<int>(0);
    }
    return call.Ret<int>(S().lua.OpenSource(text, name) ? 1 : 0);
}

int lpOpenSource(const char* source, const char* accessModes)
{
    ENTER(lpOpenSource, source, accessModes);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.OpenSource(Str(source), "source") ? 1 : 0);
}

int lpExecute(void)
{
    ENTER(lpExecute);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.Execute() ? 1 : 0);
}

const char* lpErrorLog(void)
{
    ENTER(lpErrorLog);
    if (call.Failing())
        return nullptr;
    return call.Text(S().lua.ErrorLog());
}

void lpAddTableInt(int key, int override)
{
    ENTER(lpAddTableInt, key, override);
    if (call.Failing())
        return;
    // In the calls to LuaTables a null string pointer selects the integer key; otherwise the
    // string is the key and the number is passed as 0. An empty string is therefore still a string
    // key.
    S().lua.AddTable(nullptr, key);
}

void lpAddTableStr(const char* key, int override)
{
    ENTER(lpAddTableStr, key, override);
    if (call.Failing())
        return;
    const std::string k = Str(key);
    S().lua.AddTable(&k, 0);
}

void lpEndTable(void)
{
    ENTER(lpEndTable);
    if (call.Failing())
        return;
    S().lua.EndTable();
}

// Defines an export that adds one value to the current table. STANDIN_LP_KEY is expanded where an
// export is defined, not here, so its definition at that point decides between integer and string
// keys.
#define STANDIN_LP_ADD(exportName, keyType, valueType, type, text, number) \
    void exportName(keyType key, valueType value)                           \
    {                                                                       \
        ENTER(exportName, key, value);                                      \
        if (call.Failing())                                                 \
            return;                                                         \
        STANDIN_LP_KEY(key);                                                \
        S().lua.AddValue(strKey, intKey, LuaTables::type, text, number);    \
    }
// Both key macros declare strKey and intKey for the line that follows. They expand to several
// statements and so belong directly in a function body, not behind an if without braces.
#define STANDIN_LP_KEY_int(key) const std::string* strKey = nullptr; const int intKey = key
// keyText is a named local because strKey points at it and must stay valid until the call into
// LuaTables has returned.
#define STANDIN_LP_KEY_str(key) const std::string keyText = Str(key); const std::string* strKey = &keyText; const int intKey = 0

#define STANDIN_LP_KEY STANDIN_LP_KEY_int
// Numbers and booleans pass an empty text, and strings pass 0 as the number. Booleans are reduced
// to 0 or 1 first, so an argument of 5 is stored like 1.
STANDIN_LP_ADD(lpAddIntKeyIntVal, int, int, Number, std::string(), value)
STANDIN_LP_ADD(lpAddIntKeyBoolVal, int, int, Boolean, std::string(), value != 0)
STANDIN_LP_ADD(lpAddIntKeyFloatVal, int, float, Number, std::string(), value)
STANDIN_LP_ADD(lpAddIntKeyStrVal, int, const char*, String, Str(value), 0)
#undef STANDIN_LP_KEY
#define STANDIN_LP_KEY STANDIN_LP_KEY_str
STANDIN_LP_ADD(lpAddStrKeyIntVal, const char*, int, Number, std::string(), value)
STANDIN_LP_ADD(lpAddStrKeyBoolVal, const char*, int, Boolean, std::string(), value != 0)
STANDIN_LP_ADD(lpAddStrKeyFloatVal, const char*, float, Number, std::string(), value)
STANDIN_LP_ADD(lpAddStrKeyStrVal, const char*, const char*, String, Str(value), 0)
#undef STANDIN_LP_KEY
#undef STANDIN_LP_ADD

int lpRootTable(void)
{
    ENTER(lpRootTable);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.RootTable() ? 1 : 0);
}

int lpRootTableExpr(const char* expr)
{
    ENTER(lpRootTableExpr, expr);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.RootTableExpr(Str(expr)) ? 1 : 0);
}

int lpSubTableInt(int key)
{
    ENTER(lpSubTableInt, key);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.SubTable(nullptr, key) ? 1 : 0);
}

int lpSubTableStr(const char* key)
{
    ENTER(lpSubTableStr, key);
    if (call.Failing())
        return 0;
    const std::string k = Str(key);
    return call.Ret<int>(S().lua.SubTable(&k, 0) ? 1 : 0);
}

int lpSubTableExpr(const char* expr)
{
    ENTER(lpSubTableExpr, expr);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.SubTableExpr(Str(expr)) ? 1 : 0);
}

void lpPopTable(void)
{
    ENTER(lpPopTable);
    if (call.Failing())
        return;
    S().lua.PopTable();
}

int lpGetKeyExistsInt(int key)
{
    ENTER(lpGetKeyExistsInt, key);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.KeyExists(nullptr, key) ? 1 : 0);
}

int lpGetKeyExistsStr(const char* key)
{
    ENTER(lpGetKeyExistsStr, key);
    if (call.Failing())
        return 0;
    const std::string k = Str(key);
    return call.Ret<int>(S().lua.KeyExists(&k, 0) ? 1 : 0);
}

int lpGetIntKeyType(int key)
{
    ENTER(lpGetIntKeyType, key);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.KeyType(nullptr, key));
}

int lpGetStrKeyType(const char* key)
{
    ENTER(lpGetStrKeyType, key);
    if (call.Failing())
        return 0;
    const std::string k = Str(key);
    return call.Ret<int>(S().lua.KeyType(&k, 0));
}

int lpGetIntKeyListCount(void)
{
    ENTER(lpGetIntKeyListCount);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.IntKeyListCount());
}

int lpGetIntKeyListEntry(int index)
{
    ENTER(lpGetIntKeyListEntry, index);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.IntKeyListEntry(index));
}

int lpGetStrKeyListCount(void)
{
    ENTER(lpGetStrKeyListCount);
    if (call.Failing())
        return 0;
    return call.Ret<int>(S().lua.StrKeyListCount());
}

const char* lpGetStrKeyListEntry(int index)
{
    ENTER(lpGetStrKeyListEntry, index);
    if (call.Failing())
        return nullptr;
    return call.Text(S().lua.StrKeyListEntry(index));
}

// The four macros below define the getters, which return the caller's default when the lookup
// fails. Numbers are held as double and cut towards zero for the integer getters: 2.9 gives 2 and
// -2.9 gives -2.
#define STANDIN_LP_GET_INT(exportName, keyType)                                      \
    int exportName(keyType key, int defValue)                                         \
    {                                                                                 \
        ENTER(exportName, key, defValue);                                             \
        if (call.Failing())                                                           \
            return 0;                                                                 \
        STANDIN_LP_KEY(key);                                                          \
        double number = 0;                                                            \
        return call.Ret<int>(S().lua.GetNumber(strKey, intKey, number) ? static_cast<int>(number) : defValue); \
    }
// A value that is found comes back as 1 or 0, while the default is returned as given, even if it
// is neither.
#define STANDIN_LP_GET_BOOL(exportName, keyType)                                     \
    int exportName(keyType key, int defValue)                                         \
    {                                                                                 \
        ENTER(exportName, key, defValue);                                             \
        if (call.Failing())                                                           \
            return 0;                                                                 \
        STANDIN_LP_KEY(key);                                                          \
        bool value = false;                                                           \
        return call.Ret<int>(S().lua.GetBool(strKey, intKey, value) ? (value ? 1 : 0) : defValue); \
    }
#define STANDIN_LP_GET_FLOAT(exportName, keyType)                                    \
    float exportName(keyType key, float defValue)                                     \
    {                                                                                 \
        ENTER(exportName, key, defValue);                                             \
        if (call.Failing())                                                           \
            return 0;                                                                 \
        STANDIN_LP_KEY(key);                                                          \
        double number = 0;                                                            \
        return call.Ret<float>(S().lua.GetNumber(strKey, intKey, number) ? static_cast<float>(number) : defValue); \
    }
// A text that is found is returned even when empty. If none is found, a null default gives null.
#define STANDIN_LP_GET_STR(exportName, keyType)                                      \
    const char* exportName(keyType key, const char* defValue)                         \
    {                                                                                 \
        ENTER(exportName, key, defValue);                                             \
        if (call.Failing())                                                           \
            return nullptr;                                                           \
        STANDIN_LP_KEY(key);                                                          \
        std::string value;                                                            \
        if (S().lua.GetString(strKey, intKey, value))                                 \
            return call.Text(value);                                                  \
        return call.Text(defValue ? Opt(defValue) : std::nullopt);                    \
    }

// Defined once more because it was undefined after the adding exports. The getters up to the next
// #undef take integer keys and those after it string keys.
#define STANDIN_LP_KEY STANDIN_LP_KEY_int
STANDIN_LP_GET_INT(lpGetIntKeyIntVal, int)
STANDIN_LP_GET_BOOL(lpGetIntKeyBoolVal, int)
STANDIN_LP_GET_FLOAT(lpGetIntKeyFloatVal, int)
STANDIN_LP_GET_STR(lpGetIntKeyStrVal, int)
#undef STANDIN_LP_KEY
#define STANDIN_LP_KEY STANDIN_LP_KEY_str
STANDIN_LP_GET_INT(lpGetStrKeyIntVal, const char*)
STANDIN_LP_GET_BOOL(lpGetStrKeyBoolVal, const char*)
STANDIN_LP_GET_FLOAT(lpGetStrKeyFloatVal, const char*)
STANDIN_LP_GET_STR(lpGetStrKeyStrVal, const char*)
#undef STANDIN_LP_KEY

// ---- test hooks ----

#ifdef CORVANE_TEST_HOOKS

CORVANE_API int corvane_test_CallCount(const char* name)
{
    // The hooks have no Call object, so they take the lock themselves and are neither counted nor
    // logged.
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    const int i = ExportIndex(name);
    // -1 means there is no export of that name, 0 that it has not been called since the last
    // reset.
    return i < 0 ? -1 : S().counts[i];
}

CORVANE_API const char* corvane_test_LastArgs(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    const int i = ExportIndex(name);
    // An export without arguments logs an empty text, so the called flag is needed to tell that
    // from never having been called, which gives null.
    if (i < 0 || !S().called[i])
        return nullptr;
    S().hookText = S().lastArgs[i];
    return S().hookText.c_str();
}

CORVANE_API const char* corvane_test_CallLog(void)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    // Hands out a copy, since the log itself may move in memory when the next export appends to
    // it.
    S().hookText = S().callLog;
    return S().hookText.c_str();
}

// Takes back the forced behaviour and the recorded calls and errors, so one test doesn't affect
// the next. The content, the session and open handles stay; Init is what renews those.
CORVANE_API void corvane_test_Reset(void)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    State& s = S();
    for (int i = 0; i < id_count; ++i) {
        s.counts[i] = 0;
        s.called[i] = false;
        s.lastArgs[i].clear();
        s.results[i].reset();
        s.failing[i] = false;
        s.delays[i] = 0;
    }
    s.callLog.clear();
    s.nameFill = 0;
    s.testInfoMaps.clear();
    s.testMinimaps.clear();
    s.testPosCounts.clear();
    s.testFindResults.reset();
    s.errors.clear();
}

CORVANE_API int corvane_test_SetResult(const char* name, const char* value)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    const int i = ExportIndex(name);
    if (i < 0)
        return 0;
    // Null removes the forced result. An empty text is a result of its own: text exports return it
    // as it is, and number exports turn it into 0.
    if (value)
        S().results[i] = std::string(value);
    else
        S().results[i].reset();
    return 1;
}

CORVANE_API int corvane_test_SetFailure(const char* name, int fail)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    const int i = ExportIndex(name);
    if (i < 0)
        return 0;
    // Stays in force for every call until it is switched off or everything is reset; it isn't used
    // up by the first failure.
    S().failing[i] = fail != 0;
    return 1;
}

CORVANE_API int corvane_test_SetDelay(const char* name, int microseconds)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    const int i = ExportIndex(name);
    if (i < 0)
        return 0;
    // Zero or a negative number means no delay, as the constructor of Call waits for positive
    // values only.
    S().delays[i] = microseconds;
    return 1;
}

CORVANE_API void corvane_test_PushError(const char* text)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    Error(Str(text));
}

CORVANE_API void corvane_test_SetNameFill(int byte)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    // Keeps the low byte: -1 becomes 255, while 256 becomes 0 and so switches the fill off.
    S().nameFill = byte & 0xFF;
}

CORVANE_API int corvane_test_SetInfoMap(const char* map, const char* info, int width, int height, const char* values)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    // C() loads the content if nothing has yet, since the map must exist. The sizes are accepted
    // unchecked so that tests can offer bad ones, but just the two info maps that InfoMap itself
    // knows can be replaced.
    if (!C().FindMap(Str(map)) || (Str(info) != "height" && Str(info) != "metal"))
        return 0;
    S().testInfoMaps[{Str(map), Str(info)}] = TestInfoMap{width, height, ParseValues(values)};
    return 1;
}

CORVANE_API int corvane_test_SetMinimapPixels(const char* map, const char* values)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    if (!C().FindMap(Str(map)))
        return 0;
    std::vector<uint16_t> pixels;
    // Keeps the low 16 bits of each value, so 65536 becomes 0. The number of pixels isn't checked
    // here; GetMinimap copes with too few or too many.
    for (int v : ParseValues(values))
        pixels.push_back(static_cast<uint16_t>(v));
    S().testMinimaps[Str(map)] = pixels;
    return 1;
}

CORVANE_API int corvane_test_SetMapPosCount(const char* map, int count)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    if (!C().FindMap(Str(map)))
        return 0;
    // Not limited here. GetMapInfoEx reports the count as given and bounds its own loop.
    S().testPosCounts[Str(map)] = count;
    return 1;
}

CORVANE_API void corvane_test_SetFindResults(const char* names)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    // Null brings the real search back, whereas an empty text forces a search that finds nothing.
    if (!names) {
        S().testFindResults.reset();
        return;
    }
    std::vector<std::string> found;
    std::istringstream lines(names);
    // One name per line: "a", a line break and "b" give two names. A final line break adds none,
    // but an empty line in between is kept as an empty name.
    for (std::string line; std::getline(lines, line);)
        found.push_back(line);
    S().testFindResults = found;
}

CORVANE_API const char* corvane_test_ContentFolder(void)
{
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    // Comes from the loaded content and so loads it if needed. The text is copied, which keeps it
    // readable even after UnInit has dropped the content.
    S().hookText = C().folder;
    return S().hookText.c_str();
}

#endif  // CORVANE_TEST_HOOKS

}  // extern "C"
