#include "ui/windowplacement.h"

#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

namespace {

GdkWindow* ShownWindow(const wxTopLevelWindow& window)
{
    GtkWidget* widget = static_cast<GtkWidget*>(window.GetHandle());
    if (widget == nullptr || !window.IsShown() || !gtk_widget_get_realized(widget))
        return nullptr;
    return gtk_widget_get_window(widget);
}

// GDK learns of the map from the X server, which maps a managed window only once its
// window manager has placed it.
bool OnScreen(const wxTopLevelWindow& window)
{
    GdkWindow* shown = ShownWindow(window);
    return shown != nullptr && !(gdk_window_get_state(shown) & GDK_WINDOW_STATE_WITHDRAWN);
}

} // namespace

void WaitUntilOnScreen(wxTopLevelWindow& window, int timeout_ms)
{
    if (!window.IsShown())
        return;
    // Before the main loop runs there is no active loop to yield in.
    wxGUIEventLoop own;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop == nullptr)
        loop = &own;
    // Under a window manager the toolkit holds a new window back until it has heard of the
    // frame's size, and lays it out at a placeholder size of a pixel or two when it shows it
    // then (GTK complains of every control that does not fit). Presented at once, as the
    // toolkit's own message box presents its parent, it is laid out at its own size.
    if (GtkWidget* widget = static_cast<GtkWidget*>(window.GetHandle()); widget != nullptr && GTK_IS_WINDOW(widget))
        gtk_window_present(GTK_WINDOW(widget));
    const long categories = wxEVT_CATEGORY_UI | wxEVT_CATEGORY_CLIPBOARD;
    const wxStopWatch clock;
    while (!OnScreen(window) && clock.Time() < timeout_ms) {
        loop->YieldFor(categories);
        if (!OnScreen(window))
            wxMilliSleep(5);
    }
    // The configure events that came with the map.
    loop->YieldFor(categories);
}

wxPoint OuterPosition(const wxTopLevelWindow& window)
{
    if (!OnScreen(window))
        return window.GetPosition();
    GdkRectangle frame;
    gdk_window_get_frame_extents(ShownWindow(window), &frame);
    return wxPoint(frame.x, frame.y);
}
