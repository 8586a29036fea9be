#ifndef VX_UI_CUSTOMDIALOGS_H
#define VX_UI_CUSTOMDIALOGS_H

// The message boxes of both programs. Kind 1 gives the lobby's icon and main window as parent.

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

// Modal; returns wxYES, wxNO, wxOK or wxCANCEL, -1 otherwise.
int ShowCustomMessageBox(int kind, const wxString& message, const wxString& caption, long style, int x = -1, int y = -1);

// Shows the box and returns at once.
void ShowCustomMessageBoxNoModal(int kind, const wxString& message, const wxString& caption, long style, int x = -1,
                                 int y = -1);

// The index of the chosen entry on OK, -1 when cancelled.
int ShowSingleChoiceDialog(const wxString& message, const wxString& caption, const wxArrayString& choices, int selection,
                           wxWindow* parent = nullptr, int x = -1, int y = -1, bool centre = true);

// Shows the mute-list window, created once, and adds the message to it.
void ShowMutelistWindow(const wxString& message, const wxString& caption, long style, int x = -1, int y = -1);

#endif
