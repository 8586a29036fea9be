#ifndef VX_ENGINE_SETTINGS_EDITORHELP_H
#define VX_ENGINE_SETTINGS_EDITORHELP_H

// The actions of the editor's Info/Help menu.

#include <wx/aboutdlg.h>
#include <wx/string.h>

// The about box's record: name, version, description and the editor's icon. GTK shows it
// in a window of its own that is not modal, so this is what can be checked.
wxAboutDialogInfo EditorAboutInfo();
// The new-ticket form with the editor's component and maintainer.
wxString EditorNewTicketUrl();

void ShowAboutBox();
void OpenContactPage();
void OpenNewTicketPage();
// Modal, without parent.
void ShowCreditsDialog();

#endif
