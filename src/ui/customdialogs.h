#ifndef VX_UI_CUSTOMDIALOGS_H
#define VX_UI_CUSTOMDIALOGS_H

// The message boxes of both programs. Every box is given a kind that picks its window
// icon and its parent: the lobby's icon over the registered lobby parent, the editor's
// icon over the registered editor parent, or, for any other kind, neither. A parent that
// was never registered is no error: the box opens centred on the screen.
//
// Kept free of window headers: the lower layers call these and their headless tests link
// a recording implementation instead.

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

enum {
    BOX_KIND_LOBBY = 1,
    BOX_KIND_EDITOR = 2,
};

// Modal; returns wxYES, wxNO, wxOK or wxCANCEL, -1 otherwise. style takes the message-box
// flags: wxOK, wxYES, wxNO, wxCANCEL, wxHELP and wxNO_DEFAULT choose the buttons (none at
// all gives a box closed from its frame), wxICON_* the picture. Every box opens centred;
// x and y are accepted for the callers' sake.
int ShowCustomMessageBox(int kind, const wxString& message, const wxString& caption, long style, int x = -1, int y = -1);

// Shows a new box and returns at once; a closed box goes away.
void ShowCustomMessageBoxNoModal(int kind, const wxString& message, const wxString& caption, long style, int x = -1,
                                 int y = -1);

// Non-modal boxes that collect messages as rows while they are shown: a call while the box
// is open adds a row and ignores its caption, style and kind; once the box is closed, the
// next call opens a new one. The activity box stamps its rows with the local "HH:MM: ".
void ShowServerMessageBox(int kind, const wxString& message, const wxString& caption, long style, int x = -1,
                          int y = -1);
void ShowActNotifBox(int kind, const wxString& message, const wxString& caption, long style, int x = -1, int y = -1);
// The same with the lobby's icon and parent, always.
void ShowMutelistWindow(const wxString& message, const wxString& caption, long style, int x = -1, int y = -1);

// Closes and destroys the last non-modal box, the server box and the activity box; the
// mute-list window stays, it goes with the lobby parent.
void CloseGlobalMessageBoxes();

// The parents of the lobby's and the editor's boxes. The slots do not own the windows;
// a destroyed window leaves its slot empty.
void SetLobbyBoxParent(wxWindow* parent);
wxWindow* GetLobbyBoxParent();
void SetEditorBoxParent(wxWindow* parent);
wxWindow* GetEditorBoxParent();

// The index of the chosen entry on OK, -1 when cancelled. The initial selection is
// preselected; x, y and centre are accepted for the callers' sake.
int ShowSingleChoiceDialog(const wxString& message, const wxString& caption, const wxArrayString& choices, int selection,
                           wxWindow* parent = nullptr, int x = -1, int y = -1, bool centre = true);

// The same function under the name the user-interface code uses.
inline int GetSingleChoiceIndex(const wxString& message, const wxString& caption, const wxArrayString& choices,
                                int selection, wxWindow* parent = nullptr, int x = -1, int y = -1, bool centre = true)
{
    return ShowSingleChoiceDialog(message, caption, choices, selection, parent, x, y, centre);
}

#endif
