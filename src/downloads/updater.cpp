/*
 * Carries an update from the version query to the replaced program. CheckForUpdates asks the host,
 * compares versions, gets the user's consent and tests the folders and the release key before it
 * starts an ExeDownloader. The outcome comes back later in OnDownloadEvent, which swaps the
 * executable first and then copies the translations. Between the two calls m_downloading bars a
 * second start, and m_update_folder remembers where the unpacked release lies.
 */
#include "downloads/updater.h"

#include "core/globalobjectholder.h"
#include "core/platform.h"
#include "core/settings.h"
#include "downloads/exedownloader.h"
#include "downloads/httpfetch.h"
#include "downloads/releasesignature.h"
#include "downloads/updateversion.h"
#include "ui/customdialogs.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <sys/stat.h>

namespace {

const long kBoxStyle = wxOK | wxICON_INFORMATION;

wxString ErrorText(int code)
{
    // The cases cover 1 to 8; any other code gets the default text.
    switch (code) {
    case 1:
        return "Network Error";
    case 2:
        return "Negotiation error";
    case 3:
        return "Failed to connect to server";
    case 4:
        return "Invalid Value";
    case 5:
        return "No Handler";
    case 6:
        return "File doesn't exit";
    case 7:
        return "Action Aborted";
    case 8:
        return "Reconnection Error";
    default:
        return "Unknown Error";
    }
}

wxString Separator()
{
    return wxString(wxFileName::GetPathSeparator());
}

// The running executable's folder with its separator.
wxString InstallationFolder()
{
    const wxString exe = GetRunningExecutablePath();
    // The search runs from the end and the separator is kept: "/opt/app/lobby" gives "/opt/app/".
    // A path without a separator gives an empty text, which CheckForUpdates treats as a folder it
    // cannot write to.
    const int cut = exe.Find(wxFileName::GetPathSeparator(), true);
    return cut == wxNOT_FOUND ? wxString() : exe.Left(cut + 1);
}

void ShowQueryFailed()
{
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                _("There was an error checking for the latest version.\nPlease try again later.\n"
                                  "If the problem persists, please use Help->Report Bug to report this bug."),
                                _("Error"), kBoxStyle);
}

wxString ReleaseUrl(const wxString& host, int port, const wxString& version)
{
    // Port 80 is HTTP's default and is left out; port 8080 would follow the host as ":8080".
    const wxString address = port == 80 ? host : wxString::Format("%s:%d", host, port);
    return "http://" + address + ReleaseArchivePath(version);
}

void ShowDownloadFailed()
{
    ShowCustomMessageBox(BOX_KIND_LOBBY,
                         _("There was an error downloading for the latest version.\nPlease try again later.\n"
                           "If the problem persists, please use Help->Report Bug to report this bug."),
                         _("Error"), kBoxStyle);
}

} // namespace

wxString GetLatestVersion()
{
    Settings& store = settings();
    std::string body;
    const int code = HttpFetchToMemory(store.GetUpdateVersionHost(), store.GetUpdateVersionPort(), kLatestVersionPath,
                                       body, kLatestVersionLimit);
    // The reason is shown here, where the code is known; the caller learns of the failure only
    // through kNoVersion.
    if (code != HTTP_FETCH_OK) {
        const wxString text = ErrorText(code);
        wxLogVerbose("%s", "GetLatestVersion ( Error connecting! Error is: " + text + " )");
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, "Error connecting! Error is: " + text, wxEmptyString, kBoxStyle);
        return kNoVersion;
    }
    // The body is returned as received, line ends included, so a caller has to clean it before
    // comparing. Bytes that are not valid UTF-8 give an empty text, which IsVersionText refuses.
    return wxString::FromUTF8(body.data(), body.size());
}

UpdaterClass::UpdaterClass() = default;
UpdaterClass::~UpdaterClass() = default;

void UpdaterClass::CheckForUpdates()
{
    // A second download would write the same archive under the running one.
    if (m_downloading) {
        wxLogWarning("An update is being downloaded already: the check is not started again.");
        return;
    }
    // Blanks and line ends go first: with a line feed left on it, the same version would count as
    // another one.
    const wxString latest = CleanVersionText(GetLatestVersion());
    // This test must stay apart from the next one, because "-1" consists of allowed characters and
    // would pass IsVersionText as a version.
    if (latest == kNoVersion) {
        ShowQueryFailed();
        return;
    }
    if (!IsVersionText(latest)) {
        wxLogError("The version host's answer is no version number.");
        ShowQueryFailed();
        return;
    }
    const wxString own = GetProgramVersion();
    const wxString summary = _("Your Version: ") + own + "\n" + _("Latest Version: ") + latest;
    // Any difference leads to the offer, not only a higher number: with "1.10" installed and "1.9"
    // on the host the user is asked as well. Equal versions end the check without a box.
    if (!IsOtherVersion(latest, own))
        return;
    const int answer = ShowCustomMessageBox(
        BOX_KIND_LOBBY,
        _("Your Vossmere version is not up to date.\n\n") + summary +
            _("\n\nWould you like for me to autodownload the new version? Changes will take effect next you launch the "
              "lobby again."),
        _("Not up to date"), wxYES_NO);
    if (answer != wxYES)
        return;

    const wxString installation = InstallationFolder();
    // ReplaceExecutable renames and creates files in this folder, so its rights are tested before
    // anything is downloaded.
    if (installation.empty() || !wxDirExists(installation) || !wxFileName::IsDirWritable(installation)) {
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                    _("Unable to write to the lobby installation directory.\nPlease update manually "
                                      "or enable write permissions for the current user."),
                                    _("Error"), kBoxStyle);
        return;
    }

    Settings& store = settings();
    const wxString key = store.GetUpdatePublicKey();
    std::string raw;
    // The decoded bytes in raw serve only this test; the downloader is given the key's text.
    if (!DecodeReleaseKey(key, raw)) {
        // Downloaded code is never run unchecked: without the release key there is
        // nothing to check a release against.
        ShowCustomMessageBoxNoModal(
            BOX_KIND_LOBBY,
            _("Updates cannot be verified: this build has no release key.\nPlease download the new version by hand "
              "from:\n") + ReleaseUrl(store.GetUpdateWebHost(), store.GetUpdateWebPort(), latest),
            _("Error"), kBoxStyle);
        return;
    }

    const wxString write_dir = store.GetLobbyWriteDir();
    if (write_dir.empty()) {
        wxLogError("The lobby's writable folder is missing: the update cannot be downloaded.");
        ShowDownloadFailed();
        return;
    }
    // The name is appended directly, so write_dir has to end with a separator. The folder kept
    // here ends with one too, which the later steps rely on when they append file names.
    m_update_folder = write_dir + "update" + Separator();
    wxMkdir(m_update_folder, 0777);
    {
        // What an earlier update left there is never installed in place of this one.
        wxLogNull quiet;
        wxRemoveFile(m_update_folder + kReleaseExecutableName);
    }
    // Only OnDownloadEvent clears this flag; until it is called, each further check is turned away
    // at the top.
    m_downloading = true;
    m_downloader = std::make_unique<ExeDownloader>(store.GetUpdateWebHost(), store.GetUpdateWebPort(),
                                                   ReleaseArchivePath(latest), m_update_folder + "temp.zip", key);
}

void UpdaterClass::OnDownloadEvent(int code)
{
    // Cleared before any of the returns below, so that a failed download or installation can be
    // tried again.
    m_downloading = false;
    // Only a download this updater started has a folder to install from.
    if (code != 0 || m_update_folder.empty()) {
        ShowDownloadFailed();
        return;
    }
    // The executable goes first: if it cannot be replaced, the translations stay as they are, and
    // the unpacked files are kept because the box names their folder for a copy by hand.
    if (!ReplaceExecutable(m_update_folder)) {
        ShowCustomMessageBoxNoModal(
            BOX_KIND_LOBBY,
            wxString::Format(_("There was an error while trying to replace the current executable version\n manual "
                               "copy is necessary from: %s\n to: %s\nPlease use Help->Report Bug to report this bug."),
                             m_update_folder, GetRunningExecutablePath()),
            _("Error"), kBoxStyle);
        return;
    }
    if (UpdateLocale(m_update_folder))
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                    _("Update complete. The changes will be available next lobby start."),
                                    _("Success"), kBoxStyle);
    else
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                    _("Binary updated successfully. \nSome translation files could not be updated.\n"
                                      "Please report this in #vossmere after restarting."),
                                    _("Partial success"), kBoxStyle);
    wxLogNull quiet;
    wxRmdir(m_update_folder);
}

bool UpdaterClass::ReplaceExecutable(const wxString& update_folder)
{
    // The running file is moved aside instead of being written over, since the process still uses
    // it. The new file then takes the old path, where the next start looks for it.
    const wxString exe = GetRunningExecutablePath();
    const wxString backup = exe + ".bak";
    {
        wxLogNull quiet;
        // An earlier update may have left a backup; that there is none is normal, hence the
        // silenced log.
        wxRemoveFile(backup);
    }
    struct stat old_mode {};
    // The mode has to be read before the rename, after which this path names no file. The bits of
    // 0755 are added in any case: 0700 becomes 0755 and 0775 stays 0775; if the mode could not be
    // read, 0755 alone is used.
    const bool have_mode = ::stat(exe.fn_str(), &old_mode) == 0;
    if (!wxRenameFile(exe, backup, true))
        return false;
    if (!wxCopyFile(update_folder + kReleaseExecutableName, exe, true)) {
        // Moves the old program back over whatever the failed copy left, so that the next start
        // does not meet a partial file.
        wxRenameFile(backup, exe, true);
        return false;
    }
    // The unpacked file is not executable: the next start needs the old one's mode.
    const mode_t mode = (have_mode ? (old_mode.st_mode & 07777) : 0) | 0755;
    ::chmod(exe.fn_str(), mode);
    return true;
}

bool UpdaterClass::UpdateLocale(const wxString& update_folder)
{
    // A false result does not undo the new executable; OnDownloadEvent then reports a partial
    // success.
    return CopyDirectory(update_folder + kReleaseLocaleFolder + Separator(),
                         InstallationFolder() + kReleaseLocaleFolder, true);
}

UpdaterClass& updater()
{
    static GlobalObjectHolder<UpdaterClass> holder;
    return holder.GetInstance();
}
