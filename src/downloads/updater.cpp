#include "downloads/updater.h"

#include "core/globalobjectholder.h"

UpdaterClass::UpdaterClass() = default;
UpdaterClass::~UpdaterClass() = default;

void UpdaterClass::CheckForUpdates()
{
}

void UpdaterClass::OnDownloadEvent(int /*code*/)
{
}

UpdaterClass& updater()
{
    static GlobalObjectHolder<UpdaterClass> holder;
    return holder.GetInstance();
}
