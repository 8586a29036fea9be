#include "content/tarnelcorvanelib.h"

#include "content/tarnelcorvaneframe.h"
#include "core/checks.h"
#include "core/globalobjectholder.h"

#include <wx/app.h>
#include <wx/dynlib.h>
#include <wx/filefn.h>
#include <wx/log.h>

TarnelCorvaneLib& corvanelib()
{
    static GlobalObjectHolder<TarnelCorvaneLib> holder;
    return holder.GetInstance();
}

TarnelCorvaneLib::TarnelCorvaneLib() : m_loaded(false) {}

TarnelCorvaneLib::~TarnelCorvaneLib()
{
    Unload();
}

bool TarnelCorvaneLib::IsLoaded() const
{
    return m_loaded;
}

void TarnelCorvaneLib::Load(const wxString& path, const wxString& forceConfigFilePath)
{
    CORVANE_LOCK;
    _LoadLib(path);
    if (!forceConfigFilePath.empty() && m_SetTarnelConfigFile)
        m_SetTarnelConfigFile(CorvaneLocaleText(forceConfigFilePath).c_str());
    _InitLib();
}

void TarnelCorvaneLib::Unload()
{
    if (!m_loaded)
        return;
    CORVANE_LOCK;
    _UnloadLib();
}

namespace {

// Routes the loader's own messages to the user while a library is being opened.
// Without a graphical application there is nobody to show them to, and a GUI
// target would try to open dialogs, so the active target stays.
class LoaderLogTarget
{
public:
    LoaderLogTarget()
    {
        const wxAppConsole* app = wxAppConsole::GetInstance();
        if (app && app->IsGUI()) {
            m_gui = new wxLogGui;
            m_previous = wxLog::SetActiveTarget(m_gui);
        }
    }
    ~LoaderLogTarget()
    {
        if (m_gui) {
            wxLog::SetActiveTarget(m_previous);
            delete m_gui;
        }
    }
    LoaderLogTarget(const LoaderLogTarget&) = delete;
    LoaderLogTarget& operator=(const LoaderLogTarget&) = delete;

private:
    wxLog* m_gui = nullptr;
    wxLog* m_previous = nullptr;
};

} // namespace

void TarnelCorvaneLib::_LoadLib(const wxString& path)
{
    if (m_loaded && path == m_path)
        return;
    _UnloadLib();
    m_path = path;
    wxLogMessage("Loading from: %s", path);
    if (!wxFileExists(path)) {
        wxLogError("File not found: %s", path);
        ASSERT_EXCEPTION(false, "Failed to load Corvane lib.");
    }

    {
        LoaderLogTarget loaderlog;
        // The library finds its own data relative to its folder.
        const wxString folder = path.BeforeLast('/');
        if (!folder.empty())
            wxSetWorkingDirectory(folder);
        try {
            m_libhandle.reset(new wxDynamicLibrary(path, wxDL_NOW | wxDL_VERBATIM));
            if (!m_libhandle->IsLoaded())
                m_libhandle.reset();
        } catch (...) {
            m_libhandle.reset();
        }
    }
    ASSERT_EXCEPTION(m_libhandle != nullptr, "Couldn't load the corvane library");

    try {
#define VX_CORVANE_BIND_EXPORT(ret, name, params) m_##name = reinterpret_cast<corvane_##name##_fn>(_FindExport(#name));
        CORVANE_EXPORT_LIST(VX_CORVANE_BIND_EXPORT)
#undef VX_CORVANE_BIND_EXPORT
        m_loaded = true;
    } catch (...) {
        // A half-bound library must not be called while it is taken down.
        m_UnInit = nullptr;
        _UnloadLib();
        ASSERT_EXCEPTION(false, "Failed to load Corvane lib.");
    }
}

void TarnelCorvaneLib::_UnloadLib()
{
    m_loaded = false;
    m_path.clear();
    m_current_mod.clear();
    if (m_UnInit)
        m_UnInit();
    m_libhandle.reset();
    // Every bound export goes with the library: a feature test would otherwise answer
    // from, and a wrapper call through, addresses that no longer exist.
#define VX_CORVANE_UNBIND_EXPORT(ret, name, params) m_##name = nullptr;
    CORVANE_EXPORT_LIST(VX_CORVANE_UNBIND_EXPORT)
#undef VX_CORVANE_UNBIND_EXPORT
}

void* TarnelCorvaneLib::_FindExport(const wxString& name)
{
    ASSERT_LOGIC(m_libhandle != nullptr, "Corvane not loaded");
    void* address = nullptr;
    if (m_libhandle->HasSymbol(name))
        address = m_libhandle->RawGetSymbol(name);
    if (!address)
        wxLogMessage("Couldn't load %s from corvane library", name);
    return address;
}

void TarnelCorvaneLib::_InitLib()
{
    if (!m_loaded || !m_Init)
        return;
    m_current_mod.clear();
    m_Init(1, 1);
}

void TarnelCorvaneLib::_SetCurrentMod(const wxString& modname)
{
    if (modname == m_current_mod)
        return;
    wxLogVerbose("%s", "_SetCurrentMod ( " + modname + " )");
    // The switch needs three more exports; a library lacking one is refused like
    // any other wrapper whose export is missing, before anything is re-initialised.
    CORVANE_CHECK_BOUND(GetPrimaryModIndex);
    CORVANE_CHECK_BOUND(GetPrimaryModArchive);
    CORVANE_CHECK_BOUND(AddAllArchives);
    _InitLib();
    const int index = m_GetPrimaryModIndex(CorvaneUtf8Text(modname).c_str());
    const char* archive = m_GetPrimaryModArchive(index);
    m_AddAllArchives(archive ? archive : "");
    m_current_mod = modname;
}

void TarnelCorvaneLib::SetCurrentMod(const wxString& modname)
{
    CORVANE_FRAME(Init);
    _SetCurrentMod(modname);
}

void TarnelCorvaneLib::UnsetCurrentMod()
{
    CORVANE_LOCK;
    m_current_mod.clear();
}
