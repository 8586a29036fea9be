/*
 * Appends a separator and a button row to a dialog's sizer and returns the new widgets; it binds
 * no handlers, so the caller connects the ids it passed in.
 */
#include "battleroom/dialogbuttonrow.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

DialogButtons AddDialogButtonRow(wxDialog& dialog, wxSizer& main_sizer, wxWindowID line_id, wxWindowID cancel_id,
                                 wxWindowID ok_id)
{
    // The dialog is the parent of these widgets and destroys them, so the returned pointers own
    // nothing.
    DialogButtons buttons;
    buttons.line = new wxStaticLine(&dialog, line_id, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                    "ID_STATICLINE1");
    main_sizer.Add(buttons.line, 0, wxALL | wxEXPAND, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    buttons.cancel = new wxButton(&dialog, cancel_id, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "ID_CANCEL");
    row->Add(buttons.cancel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The spacer takes the spare width, which keeps Cancel at the left edge and Ok at the right.
    row->AddStretchSpacer(1);
    buttons.ok = new wxButton(&dialog, ok_id, _("Ok"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              "ID_OK");
    row->Add(buttons.ok, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    main_sizer.Add(row, 0, wxEXPAND, 0);
    return buttons;
}
