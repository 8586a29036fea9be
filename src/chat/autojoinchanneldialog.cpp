/*
 * Shows the stored channel names as editable text and turns the text back into channel entries.
 * The constructor puts the names into the edit box and the passwords into a map; on OK the parser
 * joins the two again, and the result replaces the stored list.
 */
#include "chat/autojoinchanneldialog.h"

#include "core/settings.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

std::vector<ChannelJoinInfo> ParseAutojoinText(const wxString& text, const std::map<wxString, wxString>& remembered)
{
    wxString unified = text;
    unified.Replace("\r\n", "\n");
    unified.Replace("\r", "\n");
    std::vector<ChannelJoinInfo> entries;
    // This mode returns no empty tokens, so blank lines and the final line break give no entries.
    wxStringTokenizer lines(unified, "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        ChannelJoinInfo entry;
        // Only the first blank separates: "dev my pass" gives the name "dev" and the password "my
        // pass". Without a blank the whole line is the name.
        entry.name = line.BeforeFirst(' ');
        entry.password = line.Find(' ') == wxNOT_FOUND ? wxString() : line.AfterFirst(' ');
        if (entry.password.empty()) {
            // The name must match exactly, including case; a renamed channel therefore starts
            // without a password. A typed password takes precedence over the remembered one.
            const auto found = remembered.find(entry.name);
            if (found != remembered.end())
                entry.password = found->second;
        }
        entries.push_back(entry);
    }
    return entries;
}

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
        // Only names go into the visible text. If a name is stored twice, emplace keeps the first
        // password.
        m_passwords.emplace(entry.name, entry.password);
    }
    m_channels->SetValue(text);

    // These handlers do not skip the event, so wxDialog's own handling of the two buttons does not
    // run.
    Bind(wxEVT_BUTTON, &AutojoinChannelDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &AutojoinChannelDialog::OnCancel, this, wxID_CANCEL);
}

void AutojoinChannelDialog::OnOk(wxCommandEvent& /*event*/)
{
    // The text is parsed before the store is emptied, and the passwords come from m_passwords, so
    // clearing the store loses none of them.
    const std::vector<ChannelJoinInfo> entries = ParseAutojoinText(m_channels->GetValue(), m_passwords);
    Settings& store = settings();
    // Emptying first is what removes channels whose lines were deleted; the loop only adds.
    store.RemoveAllChannelsJoin();
    for (const ChannelJoinInfo& entry : entries)
        store.AddChannelJoin(entry.name, entry.password);
    Hide();
}

void AutojoinChannelDialog::OnCancel(wxCommandEvent& /*event*/)
{
    Hide();
}
