#ifndef VX_UI_WINDOWPLACEMENT_H
#define VX_UI_WINDOWPLACEMENT_H

// Where a top-level window really is on the screen. A window manager places and frames a
// window only after the program has shown it, so what the toolkit reports just after
// Show, and a box centred over it then, lands wherever the window was asked to be.

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// Runs the toolkit's user-interface events until the window is on the screen, placed by
// the window manager if there is one, or the time-out has passed. Nothing else of the
// program (timers, sockets) is handled on the way.
void WaitUntilOnScreen(wxTopLevelWindow& window, int timeout_ms = 3000);

// The top-left corner of the window with the frame a window manager put round it: the
// point that, given back as the window's position, puts it where it is now. The toolkit's
// own position while the window is not on the screen.
wxPoint OuterPosition(const wxTopLevelWindow& window);

#endif
