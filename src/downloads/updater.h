#ifndef VX_DOWNLOADS_UPDATER_H
#define VX_DOWNLOADS_UPDATER_H

// The self-updater. The latest-version query and the download are not built yet, so no
// newer version is ever found.

class UpdaterClass
{
public:
    UpdaterClass();
    ~UpdaterClass();

    // Compares the latest version with the own one and offers a newer release.
    void CheckForUpdates();
    // Result of the self-update download: 0 fetched and unpacked, anything else failed.
    void OnDownloadEvent(int code);
};

UpdaterClass& updater();

#endif
