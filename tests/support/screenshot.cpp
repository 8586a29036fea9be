#include "support/screenshot.h"

#include "support/eventloop.h"

#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace {

gboolean CountDraw(GtkWidget*, cairo_t*, gpointer draws)
{
    ++*static_cast<int*>(draws);
    return FALSE;
}

// A window just shown may not be painted yet, and the screen then still holds what was
// there before: wait until GTK has drawn the whole window once more and the X server has
// it.
void WaitForDraw(wxWindow* win)
{
    wxWindow* top = wxGetTopLevelParent(win);
    GtkWidget* widget = top ? top->GetHandle() : nullptr;
    if (!widget)
        return;
    int draws = 0;
    const gulong handler = g_signal_connect_after(widget, "draw", G_CALLBACK(CountDraw), &draws);
    gtk_widget_queue_draw(widget);
    PumpUntil([&draws] { return draws > 0; }, 3000);
    g_signal_handler_disconnect(widget, handler);
    gdk_display_sync(gtk_widget_get_display(widget));
}

} // namespace

wxImage GrabWindow(wxWindow* win)
{
    if (!win || !win->IsShownOnScreen())
        return wxImage();
    win->Raise();
    PumpFor(20);
    WaitForDraw(win);
    const wxRect r = win->GetScreenRect();
    if (r.width <= 0 || r.height <= 0)
        return wxImage();
    // Read from the X server each time (a screen device context keeps its first picture).
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (!shot)
        return wxImage();
    const int width = gdk_pixbuf_get_width(shot);
    const int height = gdk_pixbuf_get_height(shot);
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    wxImage image(width, height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                *out++ = pixels[y * stride + x * channels + c];
    g_object_unref(shot);
    return image;
}

wxString SaveScreenshot(wxWindow* win, const wxString& name)
{
    const wxImage img = GrabWindow(win);
    if (!img.IsOk())
        return wxString();
    const wxString dir = wxString(VX_TEST_BINARY_DIR) + "/screenshots";
    if (!wxFileName::Mkdir(dir, 0755, wxPATH_MKDIR_FULL))
        return wxString();
    const wxString path = dir + "/" + name + ".png";
    return img.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : wxString();
}
