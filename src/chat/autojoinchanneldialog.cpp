#include "chat/autojoinchanneldialog.h"

#include "core/settings.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

AutojoinChannelDialog::AutojoinChannelDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Edit auto-joined channels"), wxDefaultPosition, wxSize(400, 500),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxCLIP_CHILDREN)
{
    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(new wxStaticText(this, wxID_ANY,
                                _("Add one channel per line like this:\nchannelname password\n(passwords for "
                                  "existing channels are not displayed)")),
               0, wxALL | wxEXPAND, 10);
    m_channels = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxHSCROLL);
    inner->Add(m_channels, 1, wxALL | wxEXPAND, 10);
    outer->Add(inner, 1, wxALL | wxEXPAND, 10);
    outer->Add(new wxStaticLine(this), 0, 0, 0);
    outer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
    SetSizer(outer);
    Layout();
    CentreOnParent();

    wxString text;
    for (const ChannelJoinInfo& entry : settings().GetChannelsJoin()) {
        text += entry.name + "\n";
        m_passwords.emplace(entry.name, entry.password);
    }
    m_channels->SetValue(text);

    Bind(wxEVT_BUTTON, &AutojoinChannelDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &AutojoinChannelDialog::OnCancel, this, wxID_CANCEL);
}

void AutojoinChannelDialog::OnOk(wxCommandEvent& /*event*/)
{
    Settings& store = settings();
    store.RemoveAllChannelsJoin();
    wxStringTokenizer lines(m_channels->GetValue(), "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        const wxString name = line.BeforeFirst(' ');
        wxString password = line.Find(' ') == wxNOT_FOUND ? wxString() : line.AfterFirst(' ');
        if (password.empty()) {
            const auto remembered = m_passwords.find(name);
            if (remembered != m_passwords.end())
                password = remembered->second;
        }
        store.AddChannelJoin(name, password);
    }
    Hide();
}

void AutojoinChannelDialog::OnCancel(wxCommandEvent& /*event*/)
{
    Hide();
}
