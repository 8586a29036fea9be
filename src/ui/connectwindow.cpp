/*
 * Lets the user log in to a lobby server or register an account there, from a two-page dialog
 * filled from the settings. OK turns the text of the server field into a key, and the page in
 * front decides whether DoLogin or DoRegister gets it. Both have CheckServerKey judge the key and
 * store a newly typed address before they call the controller, which is given the key and not the
 * address. The dialog is hidden rather than destroyed, so its fields outlive each use.
 */
#include "ui/connectwindow.h"

#include "core/nickname.h"
#include "core/settings.h"
#include "ui/customdialogs.h"
#include "ui/serverkey.h"
#include "ui/ui.h"

#include "ui/images/connectwindow.xpm"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <exception>

wxBEGIN_EVENT_TABLE(ConnectWindow, wxDialog)
    EVT_BUTTON(wxID_OK, ConnectWindow::OnOk)
    EVT_BUTTON(wxID_CANCEL, ConnectWindow::OnCancel)
    EVT_COMBOBOX(ConnectWindow::ID_SERVER, ConnectWindow::OnServerChange)
wxEND_EVENT_TABLE()

namespace {

void ShowBox(const wxString& message, const wxString& caption)
{
    ShowCustomMessageBox(BOX_KIND_LOBBY, message, caption, wxOK);
}

// A label and its field in one row, the label centred beside it.
wxBoxSizer* Row(wxWindow* label, int label_share, wxWindow* field, int field_share)
{
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label, label_share, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    row->Add(field, field_share, wxALL | wxEXPAND, 4);
    return row;
}

// Why a key is no usable address, as a warning in the log and a box; false when it is one.
bool ReportKeyProblem(const ServerKeyCheck& check)
{
    switch (check.result) {
    case ServerKeyCheck::kSavedName:
    case ServerKeyCheck::kHostAndPort:
        return false;
    case ServerKeyCheck::kInvalidPort:
        wxLogWarning(_("Invalid port."));
        ShowBox(_("Invalid port."), _("Invalid port"));
        return true;
    case ServerKeyCheck::kPortOutOfRange:
        wxLogWarning(_("port number out of range"));
        ShowBox(_("Port number out of range.\n\nIt must be an integer between 1 and 65535"), _("Invalid port"));
        return true;
    case ServerKeyCheck::kNoHost:
    case ServerKeyCheck::kInvalidHost:
        wxLogWarning(_("invalid host/port."));
        ShowBox(_("Invalid host/port."), _("Invalid host"));
        return true;
    }
    // Reached only by a result that no case names; it is refused, without a message, rather than
    // taken for a usable address.
    return true;
}

} // namespace

ConnectWindow::ConnectWindow(wxWindow* parent, Ui& ui)
    : wxDialog(parent, wxID_ANY, _("Connect to lobby server"), wxDefaultPosition, wxSize(300, 300),
               wxDEFAULT_DIALOG_STYLE | wxCLIP_CHILDREN),
      m_ui(ui)
{
    SetIcon(wxIcon(connectwindow_xpm));

    Settings& store = settings();
    const wxString server = store.GetDefaultServer();
    const wxString nick = store.GetServerAccountNick(server);
    const wxString password = store.GetServerAccountPass(server);
    const bool remember = store.GetServerAccountSavePass(server);
    const bool autoconnect = store.GetAutoConnect();

    m_pages = new wxNotebook(this, wxID_ANY);
    m_login_page = new wxPanel(m_pages, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_register_page = new wxPanel(m_pages, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_pages->AddPage(m_login_page, _("Login"), true);
    m_pages->AddPage(m_register_page, _("Register"));

    wxStaticText* server_label = new wxStaticText(m_login_page, wxID_ANY, _("Server"));
    m_server_combo = new wxComboBox(m_login_page, ID_SERVER, server);
    wxStaticLine* server_line = new wxStaticLine(m_login_page);
    wxStaticText* nick_label = new wxStaticText(m_login_page, wxID_ANY, _("Nickname"));
    m_nick_text = new wxTextCtrl(m_login_page, wxID_ANY, nick);
    wxStaticText* password_label = new wxStaticText(m_login_page, wxID_ANY, _("Password"));
    m_password_text = new wxTextCtrl(m_login_page, wxID_ANY, password, wxDefaultPosition, wxDefaultSize,
                                     wxTE_PASSWORD);
    m_remember_check = new wxCheckBox(m_login_page, wxID_ANY, _("Remember password"));
    m_autoconnect_check = new wxCheckBox(m_login_page, wxID_ANY, _("Autoconnect next time"));
    wxStaticLine* check_line = new wxStaticLine(m_login_page);
    wxStaticText* note = new wxStaticText(
        m_login_page, wxID_ANY,
        _("Note: If you do not have an account, you\n can register one for free under the\n\"Register\" tab."));

    // Children of the dialog and not of a page, so the same two buttons serve both pages; OnOk
    // looks at the selected page to know what is wanted.
    m_ok_button = new wxButton(this, wxID_OK, _("Ok"));
    m_cancel_button = new wxButton(this, wxID_CANCEL, _("Cancel"));

    wxStaticText* reg_nick_label = new wxStaticText(m_register_page, wxID_ANY, _("Nick"));
    m_reg_nick_text = new wxTextCtrl(m_register_page, wxID_ANY, wxEmptyString);
    wxStaticLine* reg_line = new wxStaticLine(m_register_page);
    wxStaticText* reg_password_label = new wxStaticText(m_register_page, wxID_ANY, _("Password"));
    m_reg_password_text = new wxTextCtrl(m_register_page, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                         wxDefaultSize, wxTE_PASSWORD);
    wxStaticText* reg_retype_label = new wxStaticText(m_register_page, wxID_ANY, "Retype password");
    m_reg_retype_text = new wxTextCtrl(m_register_page, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                       wxDefaultSize, wxTE_PASSWORD);

    // Only the two tips: the program-wide tooltip switch belongs to the main window and
    // the options.
    m_server_combo->SetToolTip(TooltipIfEnabled(
        _("Server to connect to. You can connect to any server you like by typing in hostaddress:port format.")
            .wc_str()));
    m_autoconnect_check->SetToolTip(
        TooltipIfEnabled(_("remember connection details and automatically connect to server on next lobby startup")
                             .wc_str()));

    m_remember_check->SetValue(remember);
    m_autoconnect_check->SetValue(autoconnect);

    wxBoxSizer* login_sizer = new wxBoxSizer(wxVERTICAL);
    // Shares 1 and 2 give the label about a third of the row and the field two thirds, so that the
    // fields of the three rows line up; the register page uses 1 and 1, equal halves.
    login_sizer->Add(Row(server_label, 1, m_server_combo, 2), 0, wxEXPAND);
    login_sizer->Add(server_line, 0, wxALL | wxEXPAND, 4);
    login_sizer->Add(Row(nick_label, 1, m_nick_text, 2), 0, wxEXPAND);
    login_sizer->Add(Row(password_label, 1, m_password_text, 2), 0, wxEXPAND);
    wxBoxSizer* check_row = new wxBoxSizer(wxHORIZONTAL);
    // An empty spacer moves the check boxes in towards the fields: a password label 60 pixels wide
    // gives an indent of 100.
    check_row->Add(password_label->GetSize().GetWidth() + 40, 0);
    wxBoxSizer* checks = new wxBoxSizer(wxVERTICAL);
    checks->Add(m_remember_check, 0, wxALL | wxEXPAND, 4);
    checks->Add(m_autoconnect_check, 0, wxALL | wxEXPAND, 4);
    check_row->Add(checks, 0, wxEXPAND);
    login_sizer->Add(check_row, 0, wxEXPAND);
    login_sizer->Add(check_line, 0, wxALL | wxEXPAND, 4);
    login_sizer->Add(note, 0, wxALL | wxEXPAND, 4);
    login_sizer->AddStretchSpacer();
    m_login_page->SetSizer(login_sizer);

    wxBoxSizer* register_sizer = new wxBoxSizer(wxVERTICAL);
    register_sizer->Add(Row(reg_nick_label, 1, m_reg_nick_text, 1), 0, wxEXPAND);
    register_sizer->Add(reg_line, 0, wxALL | wxEXPAND, 4);
    register_sizer->Add(Row(reg_password_label, 1, m_reg_password_text, 1), 0, wxEXPAND);
    register_sizer->Add(Row(reg_retype_label, 1, m_reg_retype_text, 1), 0, wxEXPAND);
    m_register_page->SetSizer(register_sizer);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer();
    buttons->Add(m_ok_button, 0, wxALL, 4);
    buttons->AddStretchSpacer();
    buttons->Add(m_cancel_button, 0, wxALL, 4);

    wxBoxSizer* main_sizer = new wxBoxSizer(wxVERTICAL);
    main_sizer->Add(m_pages, 1, wxEXPAND);
    main_sizer->Add(buttons, 0, wxEXPAND);

    if (!nick.empty())
        m_ok_button->SetFocus();
    else
        m_nick_text->SetFocus();
    m_ok_button->SetDefault();

    SetSizer(main_sizer);
    Layout();
    // Fit has to come before SetMinSize: it replaces the 300 by 300 of the constructor with the
    // size the contents need, and that size then becomes the smallest allowed.
    main_sizer->Fit(this);
    SetMinSize(GetSize());
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    ReloadServerList();
}

void ConnectWindow::ReloadServerList()
{
    Settings& store = settings();
    m_server_combo->Clear();
    m_server_combo->Append(store.GetServers());
    // Set after the list is refilled, and replaces what was typed in the field; DoLogin therefore
    // stores its key as the default server before it calls this.
    m_server_combo->SetValue(store.GetDefaultServer());
}

// Runs when an entry is picked from the list, not while an address is typed, so typing leaves nick
// and password alone.
void ConnectWindow::OnServerChange(wxCommandEvent&)
{
    Settings& store = settings();
    const wxString text = m_server_combo->GetValue();
    const wxString key = ServerKeyFromText(text, store.ServerExists(text));
    m_nick_text->SetValue(store.GetServerAccountNick(key));
    if (store.GetServerAccountSavePass(key))
        m_password_text->SetValue(store.GetServerAccountPass(key));
}

void ConnectWindow::OnCancel(wxCommandEvent&)
{
    Hide();
}

void ConnectWindow::OnOk(wxCommandEvent&)
{
    // Hidden before the work starts. DoRegister shows the window again on each path by which it
    // returns; DoLogin leaves it hidden.
    Hide();
    const wxString text = m_server_combo->GetValue();
    const wxString key = ServerKeyFromText(text, settings().ServerExists(text));
    // The controller's failures (a logic error among them) end here, not the program.
    try {
        // Login is page 0 and Register page 1, in the order the constructor added them; a
        // selection of -1, no page, would count as a login.
        if (m_pages->GetSelection() > 0)
            DoRegister(key);
        else
            DoLogin(key);
    } catch (const std::exception& e) {
        // The text goes in as an argument and not as the format, since a percent sign in it would
        // otherwise be read as a format specifier.
        wxLogError("%s", e.what());
    }
}

void ConnectWindow::DoLogin(const wxString& key)
{
    Settings& store = settings();
    const ServerKeyCheck check = CheckServerKey(key);
    // A text that names no host is refused before anything is stored: its writes would
    // land on the server list itself or make a server that has no address.
    if (check.result == ServerKeyCheck::kNoHost) {
        ReportKeyProblem(check);
        return;
    }

    // These three are stored even for a key whose port or host is then found unusable, while the
    // address, the autoconnect switch and the connection itself wait for the check below.
    store.SetDefaultServer(key);
    store.SetServerAccountNick(key, m_nick_text->GetValue());
    store.SetServerAccountSavePass(key, m_remember_check->GetValue());

    if (ReportKeyProblem(check))
        return;
    // A saved name already has its address in the settings; only a typed host and port brings one
    // to store.
    if (check.result == ServerKeyCheck::kHostAndPort)
        store.SetServer(key, check.host, check.port);

    // Has to follow the storing of the remember flag above, which it may overrule: with Remember
    // unticked and Autoconnect ticked, the flag is first stored as false and then as true. Without
    // Autoconnect it keeps the user's choice.
    store.SetAutoConnect(m_autoconnect_check->GetValue());
    // Connecting by itself next time needs the password.
    if (m_autoconnect_check->GetValue())
        store.SetServerAccountSavePass(key, true);

    // Saved before the attempt to connect, so the entries do not depend on its outcome. The
    // password is not stored here, only handed to the controller.
    store.SaveSettings();
    ReloadServerList();
    m_ui.DoConnect(key, m_nick_text->GetValue(), m_password_text->GetValue());
}

void ConnectWindow::DoRegister(const wxString& key)
{
    const wxString nick = m_reg_nick_text->GetValue();
    const wxString password = m_reg_password_text->GetValue();

    // The entries are checked before the controller is asked, and each failure shows the window
    // again with its fields as they were, ready to be corrected.
    if (!IsValidNickname(nick)) {
        ShowBox(_("The entered nickname contains invalid characters like )? &%.\n Please try again"),
                _("Invalid nickname"));
        Show();
        return;
    }
    // Two empty fields match each other, so the comparison alone would let an empty password
    // through; the second test refuses it.
    if (password != m_reg_retype_text->GetValue() || password.empty()) {
        Show();
        wxLogWarning(_("registration failed, reason: password/confirmation mismatch"));
        ShowBox(_("Registration failed, the reason was:\nPassword / confirmation mismatch (or empty passwort)"),
                _("Registration failed."));
        return;
    }
    // The same addresses as a login, saved before the controller reads them back.
    const ServerKeyCheck check = CheckServerKey(key);
    // Stricter than DoLogin: a key that fails here leaves no trace in the settings.
    // ReportKeyProblem's result can be ignored, as the condition excludes the two values for which
    // it gives false.
    if (check.result != ServerKeyCheck::kSavedName && check.result != ServerKeyCheck::kHostAndPort) {
        Show();
        ReportKeyProblem(check);
        return;
    }
    if (check.result == ServerKeyCheck::kHostAndPort)
        settings().SetServer(key, check.host, check.port);

    wxString reason;
    if (m_ui.DoRegister(key, nick, password, reason)) {
        // Registering does not log in: the new account is put on the login page, where the server
        // field still holds the same server, and the next OK connects with it.
        m_pages->SetSelection(0);
        m_nick_text->SetValue(nick);
        m_password_text->SetValue(password);
        Show();
        ShowBox(_("Registration successful,\nyou should now be able to login."), _("Registration successful"));
    } else {
        Show();
        wxLogWarning(_("registration failed, reason: %s"), reason);
        ShowBox(_("Registration failed, the reason was:\n") + reason, _("Registration failed."));
    }
}
