#include "ui/vxtipwindow.h"

wxBEGIN_EVENT_TABLE(VXTipWindow, wxTipWindow)
    EVT_MOUSEWHEEL(VXTipWindow::OnMouseWheel)
wxEND_EVENT_TABLE()

VXTipWindow::VXTipWindow(wxWindow* parent, const wxString& text) : wxTipWindow(parent, text, 100, nullptr, nullptr) {}

void VXTipWindow::OnMouseWheel(wxMouseEvent&)
{
    Close();
}
