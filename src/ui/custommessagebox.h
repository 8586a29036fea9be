#ifndef VX_UI_CUSTOMMESSAGEBOX_H
#define VX_UI_CUSTOMMESSAGEBOX_H

// A message dialog with a window icon, a picture, a text and standard buttons, shown
// modally or not (see customdialogs.h).

#include <wx/dialog.h>
#include <wx/icon.h>

class CustomMessageBox : public wxDialog
{
public:
    // style: the message-box flags; the buttons and the picture are taken from them, the
    // window style is the toolkit's dialog style. The box is centred whatever pos says.
    CustomMessageBox(const wxIcon& icon, wxWindow* parent, const wxString& message, const wxString& caption,
                     long style = wxOK, const wxPoint& pos = wxDefaultPosition);

protected:
    void OnNo(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
