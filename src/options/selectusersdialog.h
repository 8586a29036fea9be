#ifndef VX_OPTIONS_SELECTUSERSDIALOG_H
#define VX_OPTIONS_SELECTUSERSDIALOG_H

// "Select Users": the online users in no group (oneself left out) with their flags, a
// filter over them, and an editable field of the chosen names, which OK returns. It only
// chooses names; the groups page adds them.

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <vector>

class wxBoxSizer;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxPanel;
class wxStaticLine;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

class SelectUsersDialog : public wxDialog
{
public:
    enum { ID_FILTER_TEXT = 1000, ID_USER_LIST = 1001, ID_NAMES_TEXT = 1002 };

    // The names chosen in a modal run of the dialog; empty unless it ended with OK.
    static wxArrayString GetUsers(wxWindow* parent);

    SelectUsersDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    ~SelectUsersDialog() override;

    // Forgets the selection of a run before, then runs the modal loop.
    int ShowModal() override;
    wxArrayString GetSelectedUsers() const;

    // The names field's text cut at ";", "," and " ": adjacent separators and one at the
    // start give empty names, those at the end nothing.
    static wxArrayString ParseNamesField(const wxString& text);
    // The names joined by ";", none before the first non-empty one.
    static wxString BuildNamesText(const wxArrayString& names);
    // The field's names with every selected name missing from them (case ignored) put in
    // front, the last selected first.
    static wxArrayString MergeSelection(const wxArrayString& field, const wxArrayString& selection);

    wxListCtrl& GetUserList() { return *m_user_list; }
    wxTextCtrl& GetFilter() { return *m_filter_text; }
    wxTextCtrl& GetNamesField() { return *m_names_text; }

private:
    struct HiddenEntry
    {
        wxString name;
        int icon;
    };

    void InitializeList();
    void PopulateList();
    void AddUser(const wxString& name, const wxString& country);
    long AddEntry(const wxString& name, int icon);
    void RemoveEntry(long index);
    void ClearList();
    void SortList();
    // The first entry whose label equals the name without regard to case, -1 when none.
    long FindEntry(const wxString& name) const;
    void UpdateNamesField();
    // The effect of a click selecting the entry of that label.
    void NameSelected(const wxString& name);

    void OnFilterText(wxCommandEvent& event);
    void OnNameActivated(wxListEvent& event);
    void OnNameDeselected(wxListEvent& event);
    void OnNameSelected(wxListEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxPanel* m_main_panel = nullptr;
    wxStaticText* m_filter_label = nullptr;
    wxTextCtrl* m_filter_text = nullptr;
    wxListCtrl* m_user_list = nullptr;
    wxStaticText* m_name_label = nullptr;
    wxTextCtrl* m_names_text = nullptr;
    wxStaticLine* m_separator_line = nullptr;
    wxStdDialogButtonSizer* m_button_sizer = nullptr;
    wxButton* m_ok_button = nullptr;
    wxButton* m_cancel_button = nullptr;
    wxArrayString m_selection;
    std::vector<HiddenEntry> m_hidden_entries;
    // While the dialog itself moves entries, the list's selection events are not the user's.
    bool m_quiet = false;

    wxDECLARE_EVENT_TABLE();
};

#endif
