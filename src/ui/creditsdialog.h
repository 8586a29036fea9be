#ifndef VX_UI_CREDITSDIALOG_H
#define VX_UI_CREDITSDIALOG_H

// A read-only list of credits: each a bold name, its plain description and a blank line.
// The caller shows it modally and destroys it.

#include <wx/dialog.h>

class wxTextCtrl;

class CreditsDialog : public wxDialog
{
public:
    // kind picks the window icon only (BOX_KIND_LOBBY, BOX_KIND_EDITOR).
    CreditsDialog(wxWindow* parent, const wxString& title, int kind);

    void AddCredit(const wxString& name, const wxString& description);

protected:
    wxTextCtrl* m_credits = nullptr;
};

#endif
