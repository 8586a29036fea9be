#ifndef VX_BATTLEROOM_SINGLEOPTIONDIALOG_H
#define VX_BATTLEROOM_SINGLEOPTIONDIALOG_H

// The host's editor of one battle option, named by its tag (group number, "_", key): one
// control by the option's kind, set to its value. "Ok" writes the value into the battle's
// options and tells the battle, which sends it; "Cancel" touches nothing.

#include <wx/dialog.h>

class IBattle;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxCommandEvent;
class wxSpinCtrlDbl;
class wxTextCtrl;

class SingleOptionDialog : public wxDialog
{
public:
    static const long ID_CANCEL = 5999;
    static const long ID_OK = 6000;

    SingleOptionDialog(IBattle& battle, const wxString& optiontag);

    // A tag that names no editable option builds no control: the dialog is not shown and
    // gives wxID_CANCEL at once (ending a modal loop that has not begun is refused).
    int ShowModal() override;

    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    IBattle& m_battle;
    wxString m_tag;
    wxCheckBox* m_checkbox = nullptr;
    wxComboBox* m_combobox = nullptr;
    wxSpinCtrlDbl* m_spinctrl = nullptr;
    wxTextCtrl* m_textctrl = nullptr;
    wxButton* m_cancel_button = nullptr;
    wxButton* m_ok_button = nullptr;
    bool m_empty = false;

    wxDECLARE_EVENT_TABLE();
};

// The group and key of an option tag: the text before the first "_" read as a decimal
// number (0 when it is none), and everything after it.
void SplitOptionTag(const wxString& tag, long& group, wxString& key);

#endif
