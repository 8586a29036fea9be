/*
 * Builds a dialog that puts an agreement above a Yes and a No button and turns the button pressed
 * into the modal result. Its two handlers do nothing but end the modal loop, so the caller must
 * show it with ShowModal and read the answer from there.
 */
#include "ui/agreementdialog.h"

#include "ui/uiutils.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(AgreementDialog, wxDialog)
    EVT_BUTTON(AgreementDialog::ID_YES, AgreementDialog::OnYes)
    EVT_BUTTON(AgreementDialog::ID_NO, AgreementDialog::OnNo)
wxEND_EVENT_TABLE()

// Not fitted to the text: a long agreement scrolls inside its control.
AgreementDialog::AgreementDialog(wxWindow* parent, const wxString& agreement)
    : wxDialog(parent, wxID_ANY, _("Accept Agreement"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    m_text = new wxTextCtrl(this, wxID_ANY, PlainTextFromRtf(agreement), wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_RICH | wxTE_WORDWRAP);
    m_question = new wxStaticText(this, wxID_ANY, _("Do you accept the terms of this agreement?"));
    m_line = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    m_yes_button = new wxButton(this, ID_YES, _("Yes"));
    m_no_button = new wxButton(this, ID_NO, _("No"));

    wxBoxSizer* main_sizer = new wxBoxSizer(wxVERTICAL);
    main_sizer->Add(m_text, 1, wxALL | wxEXPAND, 5);
    main_sizer->Add(m_question, 0, wxALL, 5);
    main_sizer->Add(m_line, 0, wxALL | wxEXPAND, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_yes_button, 0, wxALL, 5);
    buttons->AddStretchSpacer();
    buttons->Add(m_no_button, 0, wxALL, 5);
    main_sizer->Add(buttons, 0, wxEXPAND);

    // An Enter that goes to the default button declines, so accepting takes a deliberate Yes.
    m_no_button->SetDefault();

    SetSizer(main_sizer);
    Layout();
    CentreOnParent();
}

void AgreementDialog::OnYes(wxCommandEvent&)
{
    // Callers need to compare with 1 rather than test for non-zero: closing the dialog otherwise
    // gives wxID_CANCEL, which is not zero either.
    EndModal(1);
}

void AgreementDialog::OnNo(wxCommandEvent&)
{
    EndModal(0);
}
