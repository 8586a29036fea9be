#ifndef VX_OPTIONS_GROUPOPTIONSPANEL_H
#define VX_OPTIONS_GROUPOPTIONSPANEL_H

// The "Groups" options page: the user groups, and for the group shown its seven actions,
// its highlight colour and its members. Every edit goes to the group model at once; the
// options page's Apply and Restore leave this page alone.

#include <wx/panel.h>

class ColorButton;
class wxButton;
class wxCheckBox;
class wxListBox;
class wxStaticText;

class GroupOptionsPanel : public wxPanel
{
public:
    enum {
        ID_REMOVE_GROUP = 1000,
        ID_RENAME_GROUP = 1001,
        ID_ADD_GROUP = 1002,
        ID_GROUP_LIST = 1003,
        ID_NOTIFY_LOGIN = 1004,
        ID_IGNORE_CHAT = 1005,
        ID_NOTIFY_HOSTED = 1006,
        ID_IGNORE_PM = 1007,
        ID_NOTIFY_STATUS = 1008,
        ID_AUTOKICK = 1009,
        ID_HIGHLIGHT = 1010,
        ID_HIGHLIGHT_COLOR = 1011,
        ID_MEMBERS_LIST = 1012,
        ID_ADD_USERS = 1013,
        ID_REMOVE_USERS = 1014,
    };

    GroupOptionsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // After every change of the groups: both lists re-read, the group shown kept; then the
    // toolkit's own repaint.
    void Update() override;

    const wxString& GetCurrentGroup() const { return m_current_group; }

    void OnRemoveGroup(wxCommandEvent& event);
    void OnRenameGroup(wxCommandEvent& event);
    void OnAddNewGroup(wxCommandEvent& event);
    void OnGroupSelected(wxCommandEvent& event);
    void OnActionChanged(wxCommandEvent& event);
    void OnHighlightColor(wxCommandEvent& event);
    void OnUserSelected(wxCommandEvent& event);
    void OnAddUsers(wxCommandEvent& event);
    void OnRemoveUsers(wxCommandEvent& event);

private:
    void ShowGroup(const wxString& group);
    void ShowFirstGroup();
    wxString GetFirstGroupName() const;
    void ReloadGroupsList();
    void ReloadUsersList();
    // The controls that change the group shown work only while there is one.
    void EnableGroupControls();

    wxListBox* m_group_list = nullptr;
    wxButton* m_remove_group_button = nullptr;
    wxButton* m_rename_group_button = nullptr;
    wxButton* m_add_group_button = nullptr;
    wxPanel* m_group_panel = nullptr;
    wxCheckBox* m_notify_login_check = nullptr;
    wxCheckBox* m_ignore_chat_check = nullptr;
    wxCheckBox* m_notify_hosted_check = nullptr;
    wxCheckBox* m_ignore_pm_check = nullptr;
    wxCheckBox* m_notify_status_check = nullptr;
    wxCheckBox* m_autokick_check = nullptr;
    wxCheckBox* m_highlight_check = nullptr;
    wxStaticText* m_highlight_color_label = nullptr;
    ColorButton* m_highlight_color_button = nullptr;
    wxListBox* m_members_list = nullptr;
    wxButton* m_add_users_button = nullptr;
    wxButton* m_remove_users_button = nullptr;
    wxString m_current_group;

    wxDECLARE_EVENT_TABLE();
};

#endif
