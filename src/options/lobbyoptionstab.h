#ifndef VX_OPTIONS_LOBBYOPTIONSTAB_H
#define VX_OPTIONS_LOBBYOPTIONSTAB_H

// The "General" options page: the web browser, autoconnect, statistics, the update check,
// tooltips, the nick completion method and the main window's tab icons. It changes the
// store in memory only; the options page writes the file after Apply.

#include <wx/scrolwin.h>

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class LobbyOptionsTab : public wxScrolledWindow
{
public:
    enum { ID_BUT_BROWSE = 5999, ID_RADIO_BROWSER = 6000 };

    explicit LobbyOptionsTab(wxWindow* parent);

    void OnApply(wxCommandEvent& event);
    void OnRestore(wxCommandEvent& event);

    // The browser group's enabling rule.
    void UpdateBrowserChoice(bool use_default);

    void OnBrowseWebBrowser(wxCommandEvent& event);
    void OnBrowserRadio(wxCommandEvent& event);

    wxCheckBox& GetAutoConnect() { return *m_autoconnect; }
    wxCheckBox& GetReportStats() { return *m_reportstats; }
    wxCheckBox& GetUpdates() { return *m_updater; }
    wxCheckBox& GetShowTooltips() { return *m_show_tooltips; }
    wxCheckBox& GetTabIcons() { return *m_show_tab_icons; }
    wxTextCtrl& GetBrowserPath() { return *m_web_edit; }
    wxButton& GetBrowse() { return *m_web_browse_btn; }
    wxRadioButton& GetDefaultBrowser() { return *m_web_def_radio; }
    wxRadioButton& GetSpecifyBrowser() { return *m_web_spec_radio; }
    wxRadioButton& GetMatchExact() { return *m_complete_exact; }
    wxRadioButton& GetMatchNearest() { return *m_complete_nearest; }

private:
    // "Match exact" when the first reads 2, "Match nearest" when the second reads 1 (the
    // method is read once for each), neither when both miss.
    void ShowCompletionMethod(int for_exact, int for_nearest);

    wxCheckBox* m_autoconnect = nullptr;
    wxCheckBox* m_reportstats = nullptr;
    wxCheckBox* m_updater = nullptr;
    wxCheckBox* m_show_tooltips = nullptr;
    wxCheckBox* m_show_tab_icons = nullptr;
    wxStaticText* m_autoconnect_label = nullptr;
    wxStaticText* m_reportstats_label = nullptr;
    wxStaticText* m_updater_label = nullptr;
    wxStaticText* m_web_loc_text = nullptr;
    wxTextCtrl* m_web_edit = nullptr;
    wxStaticText* m_complete_label = nullptr;
    wxRadioButton* m_complete_exact = nullptr;
    wxRadioButton* m_complete_nearest = nullptr;
    wxRadioButton* m_complete_neither = nullptr;
    wxButton* m_web_browse_btn = nullptr;
    wxRadioButton* m_web_def_radio = nullptr;
    wxRadioButton* m_web_spec_radio = nullptr;
    wxBoxSizer* m_main_sizer = nullptr;
    wxBoxSizer* m_web_loc_sizer = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
