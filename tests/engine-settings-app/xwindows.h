#ifndef VX_TESTS_ENGINE_SETTINGS_APP_XWINDOWS_H
#define VX_TESTS_ENGINE_SETTINGS_APP_XWINDOWS_H

// Another program's windows on the test's X server, seen and handled as a window manager
// and a user would: found by their titles, closed through their close request, given
// keys, and shown in a screenshot. And a window manager for the test's X server.

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <sys/types.h>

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
    // The window's own area on the screen, and with the frame a window manager put round
    // it (the same without one).
    wxRect Geometry(unsigned long window);
    wxRect OuterGeometry(unsigned long window);
    // The close request a window manager's close button sends.
    void RequestClose(unsigned long window);
    // Gives the window the keyboard focus, then types each chord in turn: its keys pressed
    // in order and released in reverse ({XK_Alt_L, XK_Down} is Alt+Down).
    void PressKeys(unsigned long window, const std::vector<std::vector<unsigned long>>& chords);
    // The window's pixels as the screen shows them.
    wxImage Grab(unsigned long window);
    // That part of the screen, frames and all.
    wxImage GrabArea(const wxRect& rect);

private:
    void Collect(unsigned long window, std::vector<unsigned long>& found);
    wxString Title(unsigned long window);

    struct _XDisplay* m_display = nullptr;
};

// A window manager (openbox) on the test's display while the object lives, when one is
// installed; without one the windows stay where the programs ask for them.
class WindowManager
{
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether a window manager took over the display.
    bool Running() const { return m_running; }

private:
    pid_t m_pid = 0;
    bool m_running = false;
};

#endif
