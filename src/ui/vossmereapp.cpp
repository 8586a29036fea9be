#include "ui/vossmereapp.h"

#include "content/icorvane.h"
#include "core/globalobjectholder.h"
#include "core/logtargets.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/settingsupgrade.h"
#include "core/vx_winconf.h"
#include "core/wxtranslationhelper.h"
#include "downloads/torrentwrapper.h"
#include "engine-settings/editorutils.h"
#include "replays/replaytab.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/windowplacement.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/wfstream.h>

#include <sys/stat.h>

#include <memory>

wxBEGIN_EVENT_TABLE(VossmereApp, wxApp)
    EVT_TIMER(VossmereApp::kTimerId, VossmereApp::OnTimer)
wxEND_EVENT_TABLE()

namespace {

constexpr int kTickMilliseconds = 100;

// Read once, at a first start: what the build or the packager sets as the defaults of a
// new configuration. A missing or unreadable file is no error.
void ImportGlobalDefaults()
{
    const wxString path = GetExecutableFolder() + wxFILE_SEP_PATH + "vossmere.global.conf";
    if (!wxFileName::FileExists(path))
        return;
    std::unique_ptr<wxFileInputStream> in;
    {
        wxLogNull quiet;
        in = std::make_unique<wxFileInputStream>(path);
    }
    if (!in->IsOk())
        return;
    // Lines it cannot read are logged and left out.
    VX_WinConf defaults(*in);
    settings().SetDefaultsFromConfig(defaults);
}

} // namespace

// The user's own folder holds the configuration, the key of the protected passwords and
// the chat logs: only the user may enter it. A failure is no error here.
void VossmereApp::MakeUserDataFolder()
{
    const wxString folder = wxStandardPaths::Get().GetUserDataDir();
    if (!wxFileName::DirExists(folder))
        mkdir(folder.fn_str(), 0700);
}

VossmereApp::VossmereApp()
{
    m_timer = new wxTimer(this, kTimerId);
    SetAppName("vossmere");
}

VossmereApp::~VossmereApp()
{
    delete m_timer;
}

bool VossmereApp::OnInit()
{
    // The base class's start-up is not called: it would parse the command line.
    //
    // With no log target yet the toolkit would make its own, which in a graphical program
    // shows every message in a box; the log goes to standard output instead, and every
    // failure the user must know of has its own box.
    wxLog::DontCreateOnDemand();
    SetupLogTargets();
    wxSocketBase::Initialize();
    wxLogVerbose("OnInit (  )");

    wxInitAllImageHandlers();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxFileSystem::AddHandler(new wxArchiveFSHandler);

    // The first use of the settings store: the configuration is opened here.
    m_translationhelper = new wxTranslationHelper(*this, GetExecutableFolder() + wxFILE_SEP_PATH + "locale");
    m_translationhelper->Load();

    const bool first_start = settings().IsFirstRun();
    if (first_start) {
        ImportGlobalDefaults();
        MakeUserDataFolder();
    }
    // The cache wipe and the settings upgrades; nothing on a first start.
    RunSettingsUpgrades(settings());

    SetEditorStandalone(false);
    Ui& controller = ui();
    controller.ReloadCorvane();
    controller.ShowMainWindow();
    // On the screen before anything is laid out in it or shown over it: the first start's
    // boxes sit over the main window.
    WaitUntilOnScreen(controller.mw());

    if (first_start)
        FirstStartSetUp();
    else
        controller.mw().ShowSinglePlayerTab();

    // Mode 0 connects later, with the login, through the controller's tick.
    if (settings().GetTorrentAutoStartMode() == 1)
        torrent().ConnectToTorrentSystem(0);

    m_timer->Start(kTickMilliseconds);
    controller.mw().GetReplaysTab().ReloadList();
    return true;
}

void VossmereApp::OnTimer(wxTimerEvent& event)
{
    ui().OnUpdate(event.GetInterval());
}

int VossmereApp::OnExit()
{
    wxLogVerbose("OnExit (  )");
    // Stores the language in the settings.
    delete m_translationhelper;
    m_translationhelper = nullptr;
    torrent().DisconnectFromTorrentSystem();
    m_timer->Stop();
    settings().SaveSettings();
    if (corvane().IsLoaded())
        corvane().FreeCorvaneLib();
    DestroyGlobals();
    wxApp::OnExit();
    return 0;
}

bool VossmereApp::SelectLanguage()
{
    if (m_translationhelper == nullptr)
        return false;
    wxArrayString names;
    wxArrayLong identifiers;
    int index = 0;
    m_translationhelper->GetInstalledLanguages(names, identifiers, index);
    if (!m_translationhelper->AskUserForLanguage(names, identifiers, index))
        return false;
    m_translationhelper->Save();
    return true;
}
