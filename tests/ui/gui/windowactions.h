#ifndef VX_TESTS_UI_GUI_WINDOWACTIONS_H
#define VX_TESTS_UI_GUI_WINDOWACTIONS_H

// A user's actions on the real controls of a shown window, through the X server's keyboard
// and pointer (each window test program has an X server of its own), and what a box says.

#include <wx/string.h>

class wxDialog;
class wxWindow;

// Puts the pointer over the control (the X server sends keys to the window under it) and
// the keyboard focus into it; false when the focus did not arrive.
bool FocusControl(wxWindow* control);
// Replaces the text of a field or an editable combo box by typing: selects all, deletes,
// types the text; false when the field does not show the text afterwards.
bool TypeInto(wxWindow* control, const wxString& text);
// Presses a key (with modifiers) in the focused control.
void PressKeyIn(wxWindow* control, int key, int modifiers = 0);
// Clicks a check box on its indicator and waits for its event.
bool ClickCheckBox(wxWindow* box);

// The labels of a window's static texts, one to a line, in creation order: a message
// box's message.
wxString TextsOf(wxWindow* window);

#endif
