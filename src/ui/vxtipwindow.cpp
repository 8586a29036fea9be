#include "ui/vxtipwindow.h"

wxBEGIN_EVENT_TABLE(VXTipWindow, wxTipWindow)
    EVT_MOUSEWHEEL(VXTipWindow::OnMouseWheel)
wxEND_EVENT_TABLE()

VXTipWindow::VXTipWindow(wxWindow* parent, const wxString& text) : wxTipWindow(parent, text, 100, nullptr, nullptr)
{
    // The text is drawn by a child that fills the window and gets the wheel events; mouse
    // events do not travel up to the parent.
    for (wxWindow* child : GetChildren())
        child->Bind(wxEVT_MOUSEWHEEL, &VXTipWindow::OnMouseWheel, this);
}

void VXTipWindow::OnMouseWheel(wxMouseEvent&)
{
    Close();
}
