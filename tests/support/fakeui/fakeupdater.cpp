// The recording self-updater, in an archive of its own: a suite that links the real one
// (vx_downloads) before this gets the real one.
#include "downloads/exedownloader.h"
#include "downloads/updater.h"

#include "support/fakeui/fakeui.h"

UpdaterClass::UpdaterClass() = default;
UpdaterClass::~UpdaterClass() = default;

void UpdaterClass::CheckForUpdates()
{
    FakeUi::Record({"UpdaterClass::CheckForUpdates", {}, {}, 0, 0});
}

void UpdaterClass::OnDownloadEvent(int code)
{
    FakeUi::Record({"UpdaterClass::OnDownloadEvent", {}, {}, 0, code});
}

UpdaterClass& updater()
{
    static UpdaterClass instance;
    return instance;
}
