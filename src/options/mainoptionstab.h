#ifndef VX_OPTIONS_MAINOPTIONSTAB_H
#define VX_OPTIONS_MAINOPTIONSTAB_H

// The main window's options page: a notebook of the engine paths, download, chat, general
// and group pages, with Restore (every page reloads from the store) and Apply (every page
// stores its values, then the store is written once). The groups page takes its edits at
// once and is reached by neither button.

#include <wx/panel.h>

class ChatOptionsTab;
class GroupOptionsPanel;
class LobbyOptionsTab;
class TarnelOptionsTab;
class TorrentOptionsPanel;
class Ui;
class wxAuiNotebook;
class wxBoxSizer;
class wxButton;

class MainOptionsTab : public wxPanel
{
public:
    enum { ID_OPTIONS_NOTEBOOK = 5999, ID_RESTORE = wxID_REVERT, ID_APPLY = wxID_APPLY };
    // The pages' places in the notebook, as added.
    enum { PAGE_TARNEL, PAGE_P2P, PAGE_CHAT, PAGE_GENERAL, PAGE_GROUPS };

    MainOptionsTab(wxWindow* parent, Ui& ui);
    ~MainOptionsTab() override;

    // Selects that page of the options notebook; an index past the last page selects page 0.
    void SetSelection(int page);

    // Raises "m_groups_opts == 0" when there is no groups page.
    GroupOptionsPanel& GetGroupOptionsPanel();

    // The pages are built on the first of these, of the selection and of the buttons, or
    // when this page is first shown.
    wxAuiNotebook& GetNotebook();
    TarnelOptionsTab& GetTarnelPage();
    ChatOptionsTab& GetChatPage();
    LobbyOptionsTab& GetGeneralPage();

    void OnRestore(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);

private:
    void OnGroupsPageDestroyed(wxWindowDestroyEvent& event);
    void OnShown(wxShowEvent& event);
    void BuildPages();

    wxBoxSizer* m_main_sizer = nullptr;
    wxAuiNotebook* m_tabs = nullptr;
    TarnelOptionsTab* m_tarnel_opts = nullptr;
    ChatOptionsTab* m_chat_opts = nullptr;
    TorrentOptionsPanel* m_torrent_opts = nullptr;
    GroupOptionsPanel* m_groups_opts = nullptr;
    LobbyOptionsTab* m_lobby_opts = nullptr;
    wxButton* m_restore_btn = nullptr;
    wxButton* m_apply_btn = nullptr;
    wxBoxSizer* m_button_sizer = nullptr;
    bool m_pages_built = false;
    Ui& m_ui;

    wxDECLARE_EVENT_TABLE();
};

#endif
