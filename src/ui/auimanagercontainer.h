#ifndef VX_UI_AUIMANAGERCONTAINER_H
#define VX_UI_AUIMANAGERCONTAINER_H

// The holder of the main window's docking manager, and the pane contract of the windows
// that register with it.

#include <wx/string.h>

class wxAuiManager;
class wxWindow;

struct AuiManagerContainer
{
    // Not owned: the main window creates it, stores it here and sets it back to null
    // before it shuts the manager down.
    wxAuiManager* manager = nullptr;
};

// The one container, created on first access and destroyed with the other global objects.
AuiManagerContainer& aui();

// A window (a notebook page, a chat panel, ...) registers itself in its constructor as a
// left pane under a caption naming it ("mainchattab", "chatpanel-channel-<name>", ...),
// while a manager is held; once registered it stays one pane. The manager is never asked
// to lay out, so it moves and sizes nothing.
void RegisterPane(wxWindow* window, const wxString& caption);

// A window that can go while the main window lives detaches itself in its destructor;
// without a manager (the main window has already shut it down, or the global objects are
// gone) this does nothing.
void DetachPane(wxWindow* window);

#endif
