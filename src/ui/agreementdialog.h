#ifndef VX_UI_AGREEMENTDIALOG_H
#define VX_UI_AGREEMENTDIALOG_H

// The lobby server's terms agreement and the question whether the user accepts it. Shown
// modally: 1 when "Yes" was pressed, 0 for "No"; closing it otherwise gives the toolkit's
// cancel code, which declines as well.

#include <wx/dialog.h>

class wxButton;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

class AgreementDialog : public wxDialog
{
public:
    // The agreement arrives as rich text; it is shown as plain text.
    AgreementDialog(wxWindow* parent, const wxString& agreement);

    enum { ID_YES = 5999, ID_NO = 6000 };

private:
    void OnYes(wxCommandEvent& event);
    void OnNo(wxCommandEvent& event);

    wxTextCtrl* m_text;
    wxStaticText* m_question;
    wxStaticLine* m_line;
    wxButton* m_yes_button;
    wxButton* m_no_button;

    wxDECLARE_EVENT_TABLE();
};

#endif
