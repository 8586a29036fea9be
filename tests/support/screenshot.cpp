#include "support/screenshot.h"

#include "support/eventloop.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/window.h>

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
    wxBitmap bmp(r.width, r.height);
    {
        wxScreenDC screen;
        wxMemoryDC mem(bmp);
        mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    }
    return bmp.ConvertToImage();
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
