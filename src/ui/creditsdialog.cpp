/*
 * Shows credits in a read-only text control that fills the dialog and grows with it; AddCredit
 * appends entries in the order of the calls, so a caller adds them before showing the dialog
 * modally.
 */
#include "ui/creditsdialog.h"

#include "ui/programicons.h"

#include <wx/font.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

CreditsDialog::CreditsDialog(wxWindow* parent, const wxString& title, int kind)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT)
{
    m_credits = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxTE_READONLY | wxTE_MULTILINE | wxTE_RICH);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_credits, 1, wxEXPAND);
    sizer->Add(CreateButtonSizer(wxOK), 0);
    SetSizer(sizer);

    const wxIcon icon = BoxKindIcon(kind);
    if (icon.IsOk())
        SetIcon(icon);
}

void CreditsDialog::AddCredit(const wxString& name, const wxString& description)
{
    // A default style holds only for text appended after it, so each part sets its own first; the
    // null colours leave the control's colours as they are.
    m_credits->SetDefaultStyle(
        wxTextAttr(wxNullColour, wxNullColour,
                   wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false)));
    m_credits->AppendText(name + ": ");
    m_credits->SetDefaultStyle(wxTextAttr(wxNullColour, wxNullColour, *wxNORMAL_FONT));
    m_credits->AppendText(description + "\n\n");
}
