#ifndef VX_BATTLEROOM_ADDBOTDIALOG_H
#define VX_BATTLEROOM_ADDBOTDIALOG_H

// Picks the AI a new bot runs and, in a multiplayer battle, the bot's nickname. The caller
// reads the results after wxID_OK and adds the bot itself.

#include <wx/arrstr.h>
#include <wx/dialog.h>

class IBattle;
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxCommandEvent;
class wxListCtrl;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

class AddBotDialog : public wxDialog
{
public:
    enum { ADD_BUTTON = 5999, CANCEL_BUTTON = 6000, AI_CHOICE = 6001 };

    // Single-player mode has no nickname row.
    AddBotDialog(wxWindow* parent, IBattle& battle, bool singleplayer = false);

    // The nickname with blanks, tabs and line ends made "_"; multiplayer only.
    wxString GetNick();
    // The selected AI's short name and version from its information; without information,
    // the raw entry and an empty version.
    wxString GetAIShortName();
    wxString GetAIVersion();

    void ReloadAIList();
    // The display name of a raw entry, against the entries already in the choice.
    wxString RefineAIName(const wxString& name);
    void ShowAIInfo();

private:
    void OnAddBot(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnSelectBot(wxCommandEvent& event);
    // The string following the key in the selected AI's information; empty when absent.
    wxString GetAIInfoValue(const wxString& key, bool& found);
    void UpdateAddButton();
    bool HasAIInfo();
    // The information list as large as its rows and columns, and the dialog as large as
    // its contents, within the screen: no key or value is cut.
    void FitInfoList();

    wxStaticText* m_nick_lbl = nullptr;
    wxTextCtrl* m_nick = nullptr;
    wxStaticText* m_ai_lbl = nullptr;
    wxChoice* m_ai = nullptr;
    wxStaticLine* m_buttons_sep = nullptr;
    wxButton* m_cancel_btn = nullptr;
    wxButton* m_add_btn = nullptr;
    wxListCtrl* m_ai_infos_lst = nullptr;
    wxBoxSizer* m_main_sizer = nullptr;
    wxBoxSizer* m_info_sizer = nullptr;
    IBattle& m_battle;
    wxArrayString m_ais;
    bool m_sp;
};

#endif
