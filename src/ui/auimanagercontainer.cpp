#include "ui/auimanagercontainer.h"

#include "core/globalobjectholder.h"

#include <wx/aui/framemanager.h>

AuiManagerContainer& aui()
{
    static GlobalObjectHolder<AuiManagerContainer> holder;
    return holder;
}

void RegisterPane(wxWindow* window, const wxString& caption)
{
    wxAuiManager* manager = aui().manager;
    if (!manager || !window || manager->GetPane(window).IsOk())
        return;
    manager->AddPane(window, wxLEFT, caption);
}

void DetachPane(wxWindow* window)
{
    // Called from destructors: once the global objects are gone there is no manager
    // either, and nothing may escape.
    wxAuiManager* manager = nullptr;
    try {
        manager = aui().manager;
    } catch (const GlobalDestroyedError&) {
        return;
    }
    if (manager)
        manager->DetachPane(window);
}
