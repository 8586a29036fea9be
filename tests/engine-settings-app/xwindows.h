#ifndef VX_TESTS_ENGINE_SETTINGS_APP_XWINDOWS_H
#define VX_TESTS_ENGINE_SETTINGS_APP_XWINDOWS_H

// Another program's windows on the test's X server, seen and handled as a window manager
// and a user would: found by their titles, closed through their close request, given
// keys, and shown in a screenshot.

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <vector>

class XWindows
{
public:
    XWindows();
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // The shown top-level windows with exactly that title; 0 when there is none.
    unsigned long Find(const wxString& title);
    // The titles of every shown top-level window.
    std::vector<wxString> Titles();
    wxRect Geometry(unsigned long window);
    // The close request a window manager's close button sends.
    void RequestClose(unsigned long window);
    // Gives the window the keyboard focus, then types each chord in turn: its keys pressed
    // in order and released in reverse ({XK_Alt_L, XK_Down} is Alt+Down).
    void PressKeys(unsigned long window, const std::vector<std::vector<unsigned long>>& chords);
    // The window's pixels as the screen shows them.
    wxImage Grab(unsigned long window);

private:
    void Collect(unsigned long window, std::vector<unsigned long>& found);
    wxString Title(unsigned long window);

    struct _XDisplay* m_display = nullptr;
};

#endif
