#ifndef VX_UI_CONNECTWINDOW_H
#define VX_UI_CONNECTWINDOW_H

// "Connect to lobby server": the server, the account and the choice to log in (page
// "Login") or to register a new account (page "Register"). It keeps the saved servers,
// their nicks and remember flags, the default server and the autoconnect switch in the
// settings up to date; the controller connects and registers. One instance, a child of
// the main window, shown without being modal and hidden again by OK and Cancel.

#include <wx/dialog.h>

class Ui;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxPanel;
class wxTextCtrl;

class ConnectWindow : public wxDialog
{
public:
    ConnectWindow(wxWindow* parent, Ui& ui);

    // The saved servers into the server list, the default server into its text.
    void ReloadServerList();

    enum { ID_SERVER = 5999 };

private:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnServerChange(wxCommandEvent& event);

    // The two paths of OK, with the server key of the server field.
    void DoLogin(const wxString& key);
    void DoRegister(const wxString& key);

    wxNotebook* m_pages;
    wxPanel* m_login_page;
    wxPanel* m_register_page;
    wxComboBox* m_server_combo;
    wxTextCtrl* m_nick_text;
    wxTextCtrl* m_password_text;
    wxCheckBox* m_remember_check;
    wxCheckBox* m_autoconnect_check;
    wxButton* m_ok_button;
    wxButton* m_cancel_button;
    wxTextCtrl* m_reg_nick_text;
    wxTextCtrl* m_reg_password_text;
    wxTextCtrl* m_reg_retype_text;
    Ui& m_ui;

    wxDECLARE_EVENT_TABLE();
};

#endif
