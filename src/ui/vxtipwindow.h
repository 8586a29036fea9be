#ifndef VX_UI_VXTIPWINDOW_H
#define VX_UI_VXTIPWINDOW_H

// The tooltip pop-up of the list controls; besides the toolkit's ways it closes when the
// mouse wheel turns over it.

#include <wx/tipwin.h>

class VXTipWindow : public wxTipWindow
{
public:
    // A tip window over parent showing text, lines at most 100 pixels wide, with no
    // pointer to clear and no bounding rectangle: the owner registers its own pointer
    // with SetTipWindowPtr.
    VXTipWindow(wxWindow* parent, const wxString& text);

protected:
    void OnMouseWheel(wxMouseEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
