#include "xwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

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
    if (data)
        XFree(data);
    return title;
}

void XWindows::Collect(unsigned long window, std::vector<unsigned long>& found)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable)
            found.push_back(children[i]);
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
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return wxRect(x, y, attributes.width, attributes.height);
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
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
}

void XWindows::PressKeys(unsigned long window, const std::vector<std::vector<unsigned long>>& chords)
{
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    XSync(m_display, False);
    for (const auto& chord : chords) {
        for (unsigned long keysym : chord)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, keysym), True, CurrentTime);
        for (auto key = chord.rbegin(); key != chord.rend(); ++key)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *key), False, CurrentTime);
        XSync(m_display, False);
    }
}

wxImage XWindows::Grab(unsigned long window)
{
    const wxRect rect = Geometry(window);
    if (rect.IsEmpty())
        return wxImage();
    XImage* pixels = XGetImage(m_display, DefaultRootWindow(m_display), rect.x, rect.y, rect.width, rect.height,
                               AllPlanes, ZPixmap);
    if (!pixels)
        return wxImage();
    wxImage image(rect.width, rect.height);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
        }
    }
    XDestroyImage(pixels);
    return image;
}
