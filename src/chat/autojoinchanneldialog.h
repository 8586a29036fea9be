#ifndef VX_CHAT_AUTOJOINCHANNELDIALOG_H
#define VX_CHAT_AUTOJOINCHANNELDIALOG_H

// Edits the channels joined after every login as plain text, one "channelname password"
// a line. OK stores the list and Cancel forgets the edit; both only hide the dialog.

#include <wx/dialog.h>

#include <map>

class wxTextCtrl;

class AutojoinChannelDialog : public wxDialog
{
public:
    explicit AutojoinChannelDialog(wxWindow* parent);

    wxTextCtrl& GetEditBox() { return *m_channels; }

private:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxTextCtrl* m_channels;
    // The stored password of each channel listed when the dialog was filled; a line
    // without a password keeps it, since passwords are not shown.
    std::map<wxString, wxString> m_passwords;
};

#endif
