#include "support/screenshot.h"

#include "support/eventloop.h"

#include <gdk/gdk.h>

#include <wx/filename.h>
#include <wx/window.h>

// Read through GDK: the toolkit's screen device context keeps the first picture it took
// and hands it out again for every later blit.
wxImage GrabWindow(wxWindow* win)
{
    if (!win || !win->IsShownOnScreen())
        return wxImage();
    win->Raise();
    win->Update();
    PumpFor(50);
    const wxRect r = win->GetScreenRect();
    if (r.width <= 0 || r.height <= 0)
        return wxImage();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (!pixbuf)
        return wxImage();
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    wxImage img(width, height, false);
    unsigned char* out = img.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            *out++ = p[0];
            *out++ = p[1];
            *out++ = p[2];
        }
    }
    g_object_unref(pixbuf);
    return img;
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
