#ifndef VX_DOWNLOADS_UPDATER_H
#define VX_DOWNLOADS_UPDATER_H

// The self-updater: asks the version host for the newest release's number and, when it
// differs from the own one and the user agrees, downloads the signed release archive on a
// thread, puts its executable in place of the running one (the old one kept as ".bak")
// and copies its translations over the installed ones. Without a release key nothing is
// downloaded: the user is told where to fetch the release by hand. User-interface thread
// only; the download's outcome arrives through the global event handler.

#include <wx/string.h>

#include <memory>

class ExeDownloader;

// The body of "/latest.txt" on the version host, or "-1" after a box saying why the query
// failed. Blocks while it waits for the host.
wxString GetLatestVersion();

class UpdaterClass
{
public:
    UpdaterClass();
    ~UpdaterClass();

    // Compares the latest version with the own one and offers the other release.
    void CheckForUpdates();
    // Result of the release download: 0 fetched, verified and unpacked, anything else failed.
    void OnDownloadEvent(int code);

    bool ReplaceExecutable(const wxString& update_folder);
    bool UpdateLocale(const wxString& update_folder);

    bool IsDownloading() const { return m_downloading; }

private:
    wxString m_update_folder;
    std::unique_ptr<ExeDownloader> m_downloader;
    bool m_downloading = false;
};

UpdaterClass& updater();

#endif
