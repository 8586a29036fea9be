#ifndef VX_TESTS_SUPPORT_SCREENSHOT_H
#define VX_TESTS_SUPPORT_SCREENSHOT_H

#include <wx/image.h>
#include <wx/string.h>

class wxWindow;

// The pixels of a shown window as the X server displays them (a window device context
// cannot be a blit source on GTK 3; the screen can). Pending paints are processed first.
wxImage GrabWindow(wxWindow* win);

// Saves GrabWindow(win) as <test build>/screenshots/<name>.png, kept as a test artefact.
// Returns the file's path, empty when it could not be written.
wxString SaveScreenshot(wxWindow* win, const wxString& name);

#endif
