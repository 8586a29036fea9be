#include "ui/vxtipwindow.h"

wxBEGIN_EVENT_TABLE(VXTipWindow, wxTipWindow)
    EVT_MOUSEWHEEL(VXTipWindow::OnMouseWheel)
wxEND_EVENT_TABLE()

VXTipWindow::VXTipWindow(wxWindow* parent, const wxString& text) : wxTipWindow(parent, text, 100, nullptr, nullptr)
{
    // The toolkit's tip popped up as a transient window: the pointer grabbed and the
    // outside clicks taken to close it, so a press on a button beside a list only closed
    // the tip. Its handlers go, the grab ends with the transient hide, and it is shown
    // again as a plain pop-up before it was ever drawn.
    PopHandlers();
    for (wxWindow* child : GetChildren())
        if (child->HasCapture())
            child->ReleaseMouse();
    wxTipWindow::Show(false);
    Show(true);

    // The text is drawn by a child that fills the window and gets the wheel events; mouse
    // events do not travel up to the parent.
    for (wxWindow* child : GetChildren())
        child->Bind(wxEVT_MOUSEWHEEL, &VXTipWindow::OnMouseWheel, this);
}

bool VXTipWindow::Show(bool show)
{
    return wxPopupWindow::Show(show);
}

void VXTipWindow::OnMouseWheel(wxMouseEvent&)
{
    Close();
}
