#ifndef VX_CONTENT_TARNELCORVANELIB_H
#define VX_CONTENT_TARNELCORVANELIB_H

// The one owner of the engine's content library: loads it by path, binds its
// exports by name and wraps each under one lock. Failed checks raise
// corvane_assert; a library that cannot be found or loaded raises assert_exception.

#include "content/corvaneapi.h"

#include <wx/arrstr.h>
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

private:
    void _LoadLib(const wxString& path);
    void _UnloadLib();
    void* _FindExport(const wxString& name);
    void _InitLib();
    void _SetCurrentMod(const wxString& modname);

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
