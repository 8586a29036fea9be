#ifndef VX_DOWNLOADS_UPDATER_H
#define VX_DOWNLOADS_UPDATER_H

// The self-updater, as far as the lower layers call it.

class UpdaterClass
{
public:
    UpdaterClass();
    ~UpdaterClass();

    // Result of the self-update download: 0 fetched and unpacked, anything else failed.
    void OnDownloadEvent(int code);
};

UpdaterClass& updater();

#endif
