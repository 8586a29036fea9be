#ifndef VX_CHAT_AUTOJOINCHANNELDIALOG_H
#define VX_CHAT_AUTOJOINCHANNELDIALOG_H

// Edits the channels joined after every login as plain text, one "channelname password"
// a line. OK stores the list and Cancel forgets the edit; both only hide the dialog.

#include <wx/dialog.h>

#include <map>
#include <vector>

#include "core/settings.h"

class wxTextCtrl;

// The entries of the edited text, one a non-empty line: the name before the first blank,
// the password after it. A line without a password takes the remembered one of its name.
// "\r\n" and a lone "\r" end a line too, so pasted text gives clean names.
std::vector<ChannelJoinInfo> ParseAutojoinText(const wxString& text, const std::map<wxString, wxString>& remembered);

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
