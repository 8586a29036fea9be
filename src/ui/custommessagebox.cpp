#include "ui/custommessagebox.h"

#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace {

wxArtID PictureFor(long style)
{
    switch (style & (wxICON_EXCLAMATION | wxICON_HAND | wxICON_QUESTION | wxICON_INFORMATION)) {
    case wxICON_EXCLAMATION:
        return wxART_WARNING;
    case wxICON_HAND:
        return wxART_ERROR;
    case wxICON_QUESTION:
        return wxART_QUESTION;
    default:
        return wxART_INFORMATION;
    }
}

constexpr long kButtonFlags = wxOK | wxYES | wxNO | wxCANCEL | wxHELP | wxNO_DEFAULT;

} // namespace

wxBEGIN_EVENT_TABLE(CustomMessageBox, wxDialog)
    EVT_BUTTON(wxID_NO, CustomMessageBox::OnNo)
wxEND_EVENT_TABLE()

// The caller's flags stay out of the window style: those bits are frame styles of the
// toolkit (a tool window, no task-bar entry, maximised).
CustomMessageBox::CustomMessageBox(const wxIcon& icon, wxWindow* parent, const wxString& message,
                                   const wxString& caption, long style, const wxPoint& pos)
    : wxDialog(parent, wxID_ANY, caption, pos, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxFRAME_FLOAT_ON_PARENT)
{
    if (icon.IsOk())
        SetIcon(icon);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBitmap* picture =
        new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(PictureFor(style), wxART_MESSAGE_BOX));
    row->Add(picture, 0, wxALIGN_CENTER);
    row->Add(CreateTextSizer(message), 0, wxLEFT, 10);

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 1, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP, 10);
    top->Add(0, 10);

    const long buttons = style & kButtonFlags;
    if (buttons & ~wxNO_DEFAULT) {
        const int placing = (buttons & (wxYES | wxNO)) ? int(wxALIGN_CENTER) : int(wxEXPAND);
        top->Add(CreateButtonSizer(buttons), 0, wxALL | placing, 10);
        // Escape and the frame's close box would otherwise press Yes, the affirmative
        // button, in a question without Cancel.
        if ((buttons & wxNO) && !(buttons & wxCANCEL))
            SetEscapeId(wxID_NO);
    }

    SetAutoLayout(true);
    SetSizer(top);
    top->SetSizeHints(this);
    top->Fit(this);
    Centre(wxBOTH);
}

// Ends a modal box with No; a non-modal one is closed.
void CustomMessageBox::OnNo(wxCommandEvent&)
{
    EndDialog(wxID_NO);
}
