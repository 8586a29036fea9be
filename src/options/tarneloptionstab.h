#ifndef VX_OPTIONS_TARNELOPTIONSTAB_H
#define VX_OPTIONS_TARNELOPTIONSTAB_H

// The "Tarnel" options page: the engine executable and the content library of the engine
// version in use. Browse, Find and Auto Configure change only the fields; Apply stores
// both paths for the current version and loads the library from the new path.

#include <wx/scrolwin.h>

class Ui;
class wxBoxSizer;
class wxButton;
class wxStaticBox;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class TarnelOptionsTab : public wxScrolledWindow
{
public:
    enum {
        ID_BROWSE_EXE = 5999,
        ID_BROWSE_CORVANE = 6000,
        ID_AUTOCONF = 6005,
        ID_FIND_EXE = 6006,
        ID_FIND_CORVANE = 6007,
    };

    TarnelOptionsTab(wxWindow* parent, Ui& ui);

    void OnApply(wxCommandEvent& event);
    void OnRestore(wxCommandEvent& event);
    void LoadFromSettings();

    void OnBrowseEngine(wxCommandEvent& event);
    void OnBrowseLibrary(wxCommandEvent& event);
    void OnFindEngine(wxCommandEvent& event);
    void OnFindLibrary(wxCommandEvent& event);
    void OnAutoConfigure(wxCommandEvent& event);

    wxTextCtrl& GetExecField() { return *m_exec_edit; }
    wxTextCtrl& GetCorvaneField() { return *m_corvane_edit; }
    wxStaticBox& GetExecBox() { return *m_exec_box; }
    wxStaticBox& GetCorvaneBox() { return *m_corvane_box; }

private:
    wxStaticText* m_exec_loc_text = nullptr;
    wxStaticText* m_corvane_loc_text = nullptr;
    wxButton* m_exec_browse_btn = nullptr;
    wxButton* m_exec_find_btn = nullptr;
    wxButton* m_corvane_browse_btn = nullptr;
    wxButton* m_corvane_find_btn = nullptr;
    wxButton* m_auto_btn = nullptr;
    wxTextCtrl* m_exec_edit = nullptr;
    wxTextCtrl* m_corvane_edit = nullptr;
    wxStaticBox* m_exec_box = nullptr;
    wxStaticBox* m_corvane_box = nullptr;
    wxStaticBoxSizer* m_exec_box_sizer = nullptr;
    wxStaticBoxSizer* m_corvane_box_sizer = nullptr;
    wxBoxSizer* m_main_sizer = nullptr;
    wxBoxSizer* m_aconf_sizer = nullptr;
    wxBoxSizer* m_exec_loc_sizer = nullptr;
    wxBoxSizer* m_corvane_loc_sizer = nullptr;
    Ui& m_ui;

    wxDECLARE_EVENT_TABLE();
};

#endif
