#ifndef VX_UI_VXTIPWINDOW_H
#define VX_UI_VXTIPWINDOW_H

// The tooltip pop-up of the list controls; besides the toolkit's ways it closes when the
// mouse wheel turns over it. Unlike the toolkit's tip window it never holds the pointer:
// a click beside it reaches what it was aimed at, and its owner closes it when the pointer
// leaves what it tells about.

#include <wx/tipwin.h>

class VXTipWindow : public wxTipWindow
{
public:
    // A tip window over parent showing text, lines at most 100 pixels wide, with no
    // pointer to clear and no bounding rectangle: the owner registers its own pointer
    // with SetTipWindowPtr.
    VXTipWindow(wxWindow* parent, const wxString& text);

    // Shown and hidden as a plain pop-up, without the transient window's grab.
    bool Show(bool show = true) override;

protected:
    void OnMouseWheel(wxMouseEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
