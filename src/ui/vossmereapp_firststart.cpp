// The first start of the lobby: what a new user is shown and what the program sets up for
// them, once per configuration (the first save ends the first start).
#include "ui/vossmereapp.h"

#include "content/icorvane.h"
#include "core/naxclientimport.h"
#include "core/settings.h"
#include "options/useractions.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uiutils.h"

#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

const char* const kDataSubFolders[] = {"mods", "maps", "base", "demos", "screenshots"};
// The sub-folders the failure box lists: the ones the engine cannot do without.
const char* const kListedSubFolders[] = {"mods", "maps", "base"};

// Each level is made on its own: a folder whose parent is missing is a failure.
bool MakeDataFolders(const wxString& folder)
{
    if (folder.empty() || !CreateDirIfMissing(folder, 0775))
        return false;
    for (const char* sub : kDataSubFolders)
        if (!CreateDirIfMissing(folder + wxFILE_SEP_PATH + sub, 0775))
            return false;
    return true;
}

// The engine's key bindings file, taken from an engine install or the system's shared
// data folders. A file the user has already stays; a failing copy is no error.
void CopyKeyBindings()
{
    wxPathList base;
    base.AddEnvList("XDG_DATA_DIRS");
    const wxPathList folders = settings().GetTarnelSearchPaths(base);
    const wxString source = folders.FindValidPath("uikeys.txt");
    if (source.empty())
        return;
    const wxString target = settings().GetTarnelDataDir() + wxFILE_SEP_PATH + "uikeys.txt";
    if (wxFileName::Exists(target))
        return;
    wxLogNull quiet;
    wxCopyFile(source, target, false);
}

} // namespace

void VossmereApp::FirstStartSetUp()
{
    Settings& store = settings();
    store.SetUseOldTarnelLaunchMethod(true);
    wxLogMessage("first time startup");
    wxMessageBox(_("Hi ") + wxGetUserName() +
                     _(",\nIt looks like this is your first time using Vossmere. I have guessed a configuration that "
                       "I think will work for you but you should review it, especially the Tarnel configuration. "
                       "\n\nWhen you are done you can go to the File menu, connect to a server, and enjoy a nice "
                       "game of Tarnel :)"),
                 _("Welcome"), wxOK | wxICON_INFORMATION, &ui().mw());

    FirstTimeWizard();

    if (store.NeedsDefaultServers())
        store.AddDefaultServers();
    if (store.NeedsDefaultChannels()) {
        store.AddChannelJoin("main", wxEmptyString);
        store.AddChannelJoin("newbies", wxEmptyString);
    }
    // Through the groups' model: the pages that show groups were built before it existed.
    if (store.NeedsDefaultGroups())
        useractions().AddGroup(_("Default"));

    MakeUserDataFolder();

    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                _("By default Vossmere reports some statistics.\nYou can disable that on options "
                                  "tab --> General."),
                                _("Notice"), wxOK);
    CopyKeyBindings();
    OfferNaxClientImport(store);
    ui().mw().ShowConfigure(0);
}

void VossmereApp::FirstTimeWizard()
{
    const wxString default_folder = wxFileName::GetHomeDir() + wxFILE_SEP_PATH + "tarnel";
    wxArrayString choices;
    choices.Add(_("Do nothing"));
    choices.Add(_("Create a folder in a custom path (you'll get prompted for the path)"));
    choices.Add(_("I have already a TarnelData folder, i want to browse manually for it"));
    // Sized to show every choice whole.
    const int choice = GetSingleChoiceIndex(
        _("Looks like you don't have yet a user TarnelData folder structure\nWhat would you like to do? (leave "
          "default choice if you don't know what this is for)"),
        _("First time wizard"), choices, 0);

    wxString folder;
    bool create = true;
    if (choice == 0)
        return;
    if (choice == 2)
        create = false;
    if (choice == 1 || choice == 2)
        folder = wxDirSelector(_("Choose a folder"), default_folder, wxDD_DEFAULT_STYLE, wxDefaultPosition, nullptr);

    // A cancelled choice counts as one to create: the failure box then tells the user
    // which folders to make.
    if (create && !MakeDataFolders(folder)) {
        if (folder.empty())
            folder = default_folder;
        wxString message = _("Something went wrong when creating the directories\nPlease create manually the "
                             "following folders:");
        message += "\n" + folder + "\n";
        for (const char* sub : kListedSubFolders)
            message += folder + wxFILE_SEP_PATH + sub + "\n";
        wxMessageBox(message, wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
        return;
    }
    if (corvane().IsLoaded())
        corvane().SetDataPath(folder);
}
