/*
 * Looks at and drives other programs' windows through a connection to the X server of its own, and
 * runs a window manager as a child process. Lookups start at the root window, skip what is not
 * shown and look through frames for the client windows inside; the ids they give are then passed
 * to the calls that measure, close, type into or capture a window. Titles and Find answer empty or
 * 0 without a display, while the other calls use the connection unchecked, so IsOpen must hold
 * first.
 */
#include "xwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

XWindows::XWindows() : m_display(XOpenDisplay(nullptr)) {}

XWindows::~XWindows()
{
    if (m_display)
        XCloseDisplay(m_display);
}

wxString XWindows::Title(unsigned long window)
{
    wxString title;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The UTF-8 name is tried first and the older WM_NAME only when it is missing or of another
    // type. The length 1024 counts 32-bit units, so at most 4096 bytes of a title are read.
    const Atom net_name = XInternAtom(m_display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    if (XGetWindowProperty(m_display, window, net_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data && type == utf8) {
        title = wxString::FromUTF8(reinterpret_cast<const char*>(data), count);
    } else {
        char* name = nullptr;
        if (XFetchName(m_display, window, &name) && name) {
            title = wxString::FromUTF8(name);
            XFree(name);
        }
    }
    // Freed outside the branches because Xlib can return a buffer even when the property's type
    // did not match.
    if (data)
        XFree(data);
    return title;
}

namespace {

bool HasProperty(Display* display, Window window, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The call also succeeds for a property that does not exist; only a type of None tells the two
    // apart.
    const bool has = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False,
                                        AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                     type != None;
    if (data)
        XFree(data);
    return has;
}

// Windows with a WM_STATE at or below the window, a few levels down: the client windows
// a window manager put into its frame.
void FindClients(Display* display, Window window, int depth, std::vector<unsigned long>& clients)
{
    // The search stops at the first client on a branch, so its own child windows are not reported
    // as further windows.
    if (HasProperty(display, window, "WM_STATE")) {
        clients.push_back(window);
        return;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Called with depth 3, this checks the window itself and three levels below it; at depth 0 the
    // property is still tested but no children are queried.
    if (depth == 0 || !XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
        FindClients(display, children[i], depth - 1, clients);
    if (children)
        XFree(children);
}

} // namespace

// The shown top-level windows: the root's children, or, where a window manager framed
// them, the client windows inside its frames.
void XWindows::Collect(unsigned long window, std::vector<unsigned long>& found)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // IsViewable also requires every ancestor to be mapped, so withdrawn windows drop out
        // here.
        if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        std::vector<unsigned long> clients;
        FindClients(m_display, children[i], 3, clients);
        // A child of the root without any WM_STATE inside counts as a window itself. This covers
        // running without a window manager, and popups such as a drop-down list, which appear as
        // one more entry in Titles.
        if (clients.empty())
            found.push_back(children[i]);
        else
            found.insert(found.end(), clients.begin(), clients.end());
    }
    if (children)
        XFree(children);
}

std::vector<wxString> XWindows::Titles()
{
    std::vector<wxString> titles;
    if (!m_display)
        return titles;
    std::vector<unsigned long> windows;
    Collect(DefaultRootWindow(m_display), windows);
    for (unsigned long window : windows)
        titles.push_back(Title(window));
    return titles;
}

unsigned long XWindows::Find(const wxString& title)
{
    if (!m_display)
        return 0;
    std::vector<unsigned long> windows;
    Collect(DefaultRootWindow(m_display), windows);
    // XQueryTree lists children from the bottom of the stack up, so among root children with the
    // same title the lowest one is returned.
    for (unsigned long window : windows)
        if (Title(window) == title)
            return window;
    return 0;
}

wxRect XWindows::Geometry(unsigned long window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return wxRect();
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a frame; translating the
    // window's own 0,0 gives its place on the screen.
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return wxRect(x, y, attributes.width, attributes.height);
}

wxRect XWindows::OuterGeometry(unsigned long window)
{
    // The frame is the window's ancestor just below the root.
    Window outer = window;
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, outer, &root, &parent, &children, &count))
            return wxRect();
        if (children)
            XFree(children);
        // For a client in a frame, the first round moves up to the frame and the second finds the
        // root as its parent and stops. The parent is 0 only when the window is the root itself.
        if (parent == root || parent == 0)
            break;
        outer = parent;
    }
    return Geometry(outer);
}

void XWindows::RequestClose(unsigned long window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the request could stay in Xlib's output buffer.
    XFlush(m_display);
}

void XWindows::PressKeys(unsigned long window, const std::vector<std::vector<unsigned long>>& chords)
{
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    // Synthetic keys go to whichever window has the focus, so the server must have handled the
    // focus change before the first press.
    XSync(m_display, False);
    for (const auto& chord : chords) {
        for (unsigned long keysym : chord)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, keysym), True, CurrentTime);
        // Releasing in reverse keeps a modifier down for the whole chord: Alt down, Down down,
        // Down up, Alt up.
        for (auto key = chord.rbegin(); key != chord.rend(); ++key)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *key), False, CurrentTime);
        XSync(m_display, False);
    }
}

wxImage XWindows::Grab(unsigned long window)
{
    return GrabArea(Geometry(window));
}

wxImage XWindows::GrabArea(const wxRect& rect)
{
    if (rect.IsEmpty())
        return wxImage();
    // Reading from the root captures whatever is on the screen there, including windows on top.
    // The rectangle must lie wholly within the root window, or the server refuses with an error.
    XImage* pixels = XGetImage(m_display, DefaultRootWindow(m_display), rect.x, rect.y, rect.width, rect.height,
                               AllPlanes, ZPixmap);
    if (!pixels)
        return wxImage();
    wxImage image(rect.width, rect.height);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            // Expects red, green and blue in the low three bytes, red highest: 0x336699 becomes
            // 51, 102, 153.
            image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
        }
    }
    XDestroyImage(pixels);
    return image;
}

WindowManager::WindowManager()
{
    const char* path = std::getenv("PATH");
    std::string program;
    for (std::string folders = path ? path : ""; !folders.empty();) {
        const size_t colon = folders.find(':');
        // For "/a:/b" this takes "/a" and leaves "/b"; with no colon left it takes the rest, and
        // the emptied string ends the loop.
        const std::string folder = folders.substr(0, colon);
        folders = colon == std::string::npos ? std::string() : folders.substr(colon + 1);
        if (!folder.empty() && access((folder + "/openbox").c_str(), X_OK) == 0) {
            program = folder + "/openbox";
            break;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (program.empty() || !display) {
        if (display)
            XCloseDisplay(display);
        // The process id stays 0, so Running is false and the destructor has nothing to stop.
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        // Its own settings and no session: nothing of the user's is read or written.
        setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        execl(program.c_str(), program.c_str(), "--sm-disable", static_cast<char*>(nullptr));
        // Reached only when the exec failed; _exit leaves without running the exit handlers and
        // stream flushes copied from the parent.
        _exit(127);
    }
    // Running once it names itself on the root window and has worked out the desktop's work
    // area, the last of its start-up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 20 ms for at most 20 seconds; a failed fork gives -1 and skips the loop. After a
    // timeout Running stays false, but the child is still ended by the destructor.
    while (m_pid > 0 && !m_running && std::chrono::steady_clock::now() < end) {
        m_running = HasProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK") &&
                    HasProperty(display, DefaultRootWindow(display), "_NET_WORKAREA");
        if (!m_running)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
}

WindowManager::~WindowManager()
{
    // The guard also covers -1 from a failed fork, which kill would take as every process it may
    // signal.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    // Waiting reaps the child, so the manager has ended before the destructor returns.
    waitpid(m_pid, nullptr, 0);
}
