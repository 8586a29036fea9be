#ifndef VX_CONTENT_TARNELCORVANELIB_H
#define VX_CONTENT_TARNELCORVANELIB_H

// The one owner of the engine's content library: loads it by path, binds its
// exports by name and wraps each under one lock. Failed checks raise
// corvane_assert; a library that cannot be found or loaded raises assert_exception.

#include "content/corvaneapi.h"
#include "content/icorvane.h"

#include <wx/arrstr.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <map>
#include <memory>

class wxDynamicLibrary;

class TarnelCorvaneLib
{
public:
    TarnelCorvaneLib();
    ~TarnelCorvaneLib();

    TarnelCorvaneLib(const TarnelCorvaneLib&) = delete;
    TarnelCorvaneLib& operator=(const TarnelCorvaneLib&) = delete;

    // Loading changes the process's working directory to the library's folder.
    void Load(const wxString& path, const wxString& forceConfigFilePath = wxEmptyString);
    void Unload();
    bool IsLoaded() const;

    // Current game selection.
    void SetCurrentMod(const wxString& modname);
    void UnsetCurrentMod();

    // Engine configuration.
    void SetTarnelConfigString(const wxString& name, const wxString& value);
    void SetTarnelConfigInt(const wxString& name, int value);
    void SetTarnelConfigFloat(const wxString& name, float value);
    wxString GetTarnelConfigString(const wxString& name, const wxString& defvalue);
    int GetTarnelConfigInt(const wxString& name, int defvalue);
    float GetTarnelConfigFloat(const wxString& name, float defvalue);
    wxString GetTarnelConfigFile();

    // Library-level queries.
    wxString GetWritableDataDirectory();
    wxString GetTarnelVersion();
    // 0 engine settings, 1 height and metal maps, 2 writable data folder, 3 skirmish AIs.
    bool SupportsFeature(int feature);
    [[noreturn]] void RaiseNextError();
    wxArrayString GetPendingErrors();
    // Label -> library path in, label -> engine version out; unreadable libraries are left out.
    std::map<wxString, wxString> GetTarnelVersionList(const std::map<wxString, wxString>& libraries);

    // Maps. The archive list and the valid-map list live in the library: each is read
    // by index right after the count that built it.
    int GetMapCount();
    wxString GetMapName(int index);
    // Unsigned decimal text.
    wxString GetMapChecksum(int index);
    int GetMapArchiveCount(int index);
    wxString GetMapArchiveName(int arnr);
    wxArrayString GetMapArchiveList(int index);
    int GetModValidMapCount(const wxString& modname);
    wxString GetModValidMap(int index);

    // Map information and images. A bad answer of the library raises assert_exception.
    MapInfo GetMapInfoEx(const wxString& mapName, int version);
    wxImage GetMinimap(const wxString& mapName);
    wxImage GetHeightmap(const wxString& mapName);
    wxImage GetMetalmap(const wxString& mapName);

    // Units of the game made current before.
    int ProcessUnitsNoChecksum();
    int GetUnitCount();
    wxString GetUnitName(int index);
    wxString GetFullUnitName(int index);

    // Archives and the files inside them; handles belong to the library.
    wxString GetArchivePath(const wxString& name);
    int OpenArchive(const wxString& name);
    void CloseArchive(int archive);
    int OpenArchiveFile(int archive, const wxString& name);
    int ReadArchiveFile(int archive, int handle, void* buffer, int numBytes);
    int SizeArchiveFile(int archive, int handle);
    void CloseArchiveFile(int archive, int handle);

    // Games, by index in the library's list.
    int GetPrimaryModCount();
    wxString GetPrimaryModName(int index);
    wxString GetPrimaryModChecksum(int index);
    wxString GetPrimaryModChecksumFromName(const wxString& name);
    int GetPrimaryModIndex(const wxString& modname);
    int GetModIndex(const wxString& name);
    // Raises "index out of bounds" outside 0 to the game count - 1.
    wxString GetPrimaryModArchive(int index);
    int GetPrimaryModArchiveCount(int index);
    wxString GetPrimaryModArchiveList(int arnr);
    wxArrayString GetModArchiveList(int index);
    void AddAllArchives(const wxString& root);
    wxString GetPrimaryModShortName(int index);
    wxString GetPrimaryModVersion(int index);
    wxString GetPrimaryModMutator(int index);
    wxString GetPrimaryModGame(int index);
    wxString GetPrimaryModShortGame(int index);
    wxString GetPrimaryModDescription(int index);
    // Makes the game current.
    wxArrayString GetSides(const wxString& modname);

    // The library's virtual file system: "/" separators, "*" patterns.
    int InitFindVFS(const wxString& pattern);
    // The next search handle, 0 when the search is done; name is set on every call.
    int FindFilesVFS(int handle, wxString& name);
    // 0 when the file cannot be opened.
    int OpenFileVFS(const wxString& name);
    int FileSizeVFS(int handle);
    int ReadFileVFS(int handle, void* buffer, int bufferLength);
    void CloseFileVFS(int handle);
    bool FindFilesArchive(int archive, int file, wxString& name);

    // Options. A count call makes the map's or game's options the current set that the
    // getters read by index.
    int GetMapOptionCount(const wxString& name);
    int GetModOptionCount(const wxString& name);
    wxString GetOptionKey(int optIndex);
    wxString GetOptionName(int optIndex);
    wxString GetOptionDesc(int optIndex);
    int GetOptionType(int optIndex);
    wxString GetOptionSection(int optIndex);
    wxString GetOptionStyle(int optIndex);
    int GetOptionBoolDef(int optIndex);
    float GetOptionNumberDef(int optIndex);
    float GetOptionNumberMin(int optIndex);
    float GetOptionNumberMax(int optIndex);
    float GetOptionNumberStep(int optIndex);
    wxString GetOptionStringDef(int optIndex);
    int GetOptionStringMaxLen(int optIndex);
    int GetOptionListCount(int optIndex);
    wxString GetOptionListDef(int optIndex);
    wxString GetOptionListItemKey(int optIndex, int itemIndex);
    wxString GetOptionListItemName(int optIndex, int itemIndex);
    wxString GetOptionListItemDesc(int optIndex, int itemIndex);

    // AIs of the game made current by the count calls.
    int GetSkirmishAICount(const wxString& modname);
    // Key, value, description of each info item; raises "aiIndex out of bounds".
    wxArrayString GetAIInfo(int aiIndex);
    int GetSkirmishAIOptionCount(int aiIndex);
    int GetLuaAICount(const wxString& modname);
    wxString GetLuaAIName(int aiIndex);
    wxString GetLuaAIDesc(int aiIndex);

    // The library's Lua parser; its state is the library's, one for the process.
    // Text arguments go in the current locale's encoding.
    void lpClose();
    bool lpOpenFile(const wxString& fileName, const wxString& fileModes, const wxString& accessModes);
    bool lpOpenSource(const wxString& source, const wxString& accessModes);
    bool lpExecute();
    wxString lpErrorLog();

    void lpAddTableInt(int key, bool override);
    void lpAddTableStr(const wxString& key, bool override);
    void lpEndTable();
    void lpAddIntKeyIntVal(int key, int val);
    void lpAddStrKeyIntVal(const wxString& key, int val);
    void lpAddIntKeyBoolVal(int key, bool val);
    void lpAddStrKeyBoolVal(const wxString& key, bool val);
    void lpAddIntKeyFloatVal(int key, float val);
    void lpAddStrKeyFloatVal(const wxString& key, float val);
    void lpAddIntKeyStrVal(int key, const wxString& val);
    void lpAddStrKeyStrVal(const wxString& key, const wxString& val);

    bool lpRootTable();
    bool lpRootTableExpr(const wxString& expr);
    bool lpSubTableInt(int key);
    bool lpSubTableStr(const wxString& key);
    bool lpSubTableExpr(const wxString& expr);
    void lpPopTable();

    bool lpGetKeyExistsInt(int key);
    bool lpGetKeyExistsStr(const wxString& key);
    int lpGetIntKeyType(int key);
    int lpGetStrKeyType(const wxString& key);
    int lpGetIntKeyListCount();
    int lpGetIntKeyListEntry(int index);
    int lpGetStrKeyListCount();
    wxString lpGetStrKeyListEntry(int index);

    int lpGetIntKeyIntVal(int key, int defval);
    int lpGetStrKeyIntVal(const wxString& key, int defval);
    bool lpGetIntKeyBoolVal(int key, bool defval);
    bool lpGetStrKeyBoolVal(const wxString& key, bool defval);
    float lpGetIntKeyFloatVal(int key, float defval);
    float lpGetStrKeyFloatVal(const wxString& key, float defval);
    wxString lpGetIntKeyStrVal(int key, const wxString& defval);
    wxString lpGetStrKeyStrVal(const wxString& key, const wxString& defval);

private:
    void _LoadLib(const wxString& path);
    void _UnloadLib();
    void* _FindExport(const wxString& name);
    void _InitLib();
    void _SetCurrentMod(const wxString& modname);
    void _ConvertMapInfo(const CorvaneRawMapInfo& in, MapInfo& out);

    std::atomic<bool> m_loaded;
    std::unique_ptr<wxDynamicLibrary> m_libhandle;
    wxCriticalSection m_lock;
    wxString m_path;
    wxString m_current_mod;

    // One pointer per export, in binding order except that the settings-file pair
    // follows the archive-file exports.
#define VX_CORVANE_EXPORT_FIELD(ret, name, params) corvane_##name##_fn m_##name = nullptr;
    CORVANE_EXPORTS_UP_TO_OPTIONS(VX_CORVANE_EXPORT_FIELD)
    CORVANE_EXPORTS_ARCHIVE_FILES(VX_CORVANE_EXPORT_FIELD)
    CORVANE_EXPORTS_CONFIG_FILE(VX_CORVANE_EXPORT_FIELD)
    CORVANE_EXPORTS_FROM_CONFIG_VALUES(VX_CORVANE_EXPORT_FIELD)
#undef VX_CORVANE_EXPORT_FIELD
};

TarnelCorvaneLib& corvanelib();

#endif
