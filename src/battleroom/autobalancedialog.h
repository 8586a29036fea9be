#ifndef VX_BATTLEROOM_AUTOBALANCEDIALOG_H
#define VX_BATTLEROOM_AUTOBALANCEDIALOG_H

// The host's choice of how to balance the players: method, clan rule and number of
// groups. The callers keep the remembered choices; the dialog only shows and returns them.

#include <wx/dialog.h>

class wxButton;
class wxChoice;
class wxCommandEvent;
class wxStaticLine;
class wxStaticText;

struct BalanceOptions
{
    int type = 1;  // 0 divide ranks evenly, 1 random
    bool clans = true;
    bool strong_clans = false;
    int grouping_size = 0;  // 0 lets the balance choose
};

class AutoBalanceDialog : public wxDialog
{
public:
    static const long ID_STATICTEXT1;
    static const long ID_METHOD;
    static const long ID_STATICTEXT2;
    static const long ID_STATICTEXT3;
    static const long ID_CHOICE1;
    static const long ID_CHOICE2;
    static const long ID_STATICLINE1;
    static const long ID_CANCEL;
    static const long ID_OK;

    AutoBalanceDialog(wxWindow* parent, const BalanceOptions& defaults);

    BalanceOptions GetResult();

private:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxStaticText* m_method_label = nullptr;
    wxStaticText* m_clans_label = nullptr;
    wxStaticText* m_size_label = nullptr;
    wxChoice* m_method_choice = nullptr;
    wxChoice* m_clans_choice = nullptr;
    wxChoice* m_size_choice = nullptr;
    wxStaticLine* m_separator = nullptr;
    wxButton* m_cancel_button = nullptr;
    wxButton* m_ok_button = nullptr;
};

#endif
