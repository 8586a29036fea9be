#ifndef VX_UI_MAINWINDOW_H
#define VX_UI_MAINWINDOW_H

// The lobby's one top-level frame: the File, Tools and Help menus, the notebook of the six
// main pages (chat, multiplayer, single player, options, replays, downloads), the channel
// chooser, and the hooks by which the rest of the program reaches those pages. Created
// hidden by the controller, which then shows it; the toolkit destroys it when it closes.

#include <wx/frame.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <vector>

class AutojoinChannelDialog;
class Channel;
class ChannelChooserDialog;
class ChatPanel;
class MainChatTab;
class MainJoinBattleTab;
class MainOptionsTab;
class MainSinglePlayerTab;
class MainTorrentTab;
class ReplayTab;
class Ui;
class User;
class wxAuiManager;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxBoxSizer;
class wxMenu;
class wxMenuBar;
class wxMenuEvent;
class wxMenuItem;

class MainWindow : public wxFrame
{
public:
    // Window and menu ids, numbered from 5999 as every window of the program is. The
    // settings editor's item takes a free id of that numbering.
    enum {
        ID_MENU_CONNECT = 5999,
        ID_MENU_DISCONNECT = 6000,
        ID_MENU_SAVE_OPTIONS = 6001,
        ID_MENU_JOIN_CHANNEL = 6002,
        ID_MENU_RELOAD_CONTENT = 6003,
        ID_MENU_BUG_REPORT = 6004,
        ID_MENU_DOCUMENTATION = 6005,
        ID_MENU_PRIVATE_CHAT = 6006,
        ID_NOTEBOOK = 6007,
        ID_MENU_VERSION_CHECK = 6008,
        ID_MENU_START_TORRENT = 6009,
        ID_MENU_STOP_TORRENT = 6010,
        ID_MENU_AUTOJOIN = 6011,
        ID_MENU_LANGUAGE = 6012,
        ID_MENU_CHANNEL_LIST = 6013,
        ID_MENU_SETTINGS_EDITOR = 6017
    };
    // The pages in notebook order.
    enum { PAGE_CHAT, PAGE_MULTIPLAYER, PAGE_SINGLEPLAYER, PAGE_OPTIONS, PAGE_REPLAYS, PAGE_DOWNLOADS, PAGE_COUNT };
    // Where the torrent item goes in the Tools menu: right after the first separator.
    static constexpr size_t kTorrentItemPosition = 5;

    explicit MainWindow(Ui& ui);
    // Shuts the docking manager down, stores the geometry, quits through the controller,
    // closes the shared boxes; the pages go with the frame afterwards.
    ~MainWindow() override;

    // The pages; a runtime assertion when one is missing.
    MainChatTab& GetChatTab();
    MainJoinBattleTab& GetJoinTab();
    MainSinglePlayerTab& GetSinglePlayerTab();
    MainOptionsTab& GetOptionsTab();
    ReplayTab& GetReplaysTab();
    MainTorrentTab& GetDownloadsTab();

    // The chat page with the user's private panel, its input focused when asked.
    void OpenPrivateChat(User& user, bool focus = false);
    // The chat page with the channel's panel.
    void ShowChannelChat(Channel& channel);
    void ShowSinglePlayerTab();
    // The options page at that sub-page.
    void ShowConfigure(int page);
    ChatPanel* GetChannelChatPanel(const wxString& channel);
    // The selected chat page's panel, or the battle room's while the multiplayer page shows
    // it; else null.
    ChatPanel* GetActiveChatPanel();

    // Asks the server for its channels and shows the chooser (the "Not connected" box
    // while offline); nothing while it is shown.
    void ShowChannelChooser();
    // Adds one entry to the channel-list dialog.
    void OnChannelList(const wxString& channel, const int& numusers, const wxString& topic);

    // The pages that show content read it again.
    void OnCorvaneReloaded();
    // The six page icons, or none, as /GUI/UseTabIcons says.
    void SetTabIcons();
    // Lets every engine-settings editor opened from here that is still open save.
    void CloseSettingsEditor();
    // True once the destructor runs: closing then has no further effect.
    bool IsClosingDown() const { return m_closing_down; }

    wxAuiNotebook& GetNotebook() { return *m_notebook; }
    ChannelChooserDialog& GetChannelChooser() { return *m_channel_chooser_dlg; }
    wxMenu& GetToolsMenu() { return *m_tools_menu; }
    // Rebuilds the Tools menu's torrent item from the download system's state.
    void UpdateTorrentMenu();

private:
    void OnConnectMenu(wxCommandEvent& event);
    void OnDisconnectMenu(wxCommandEvent& event);
    void OnSaveOptionsMenu(wxCommandEvent& event);
    void OnQuitMenu(wxCommandEvent& event);
    void OnJoinChannelMenu(wxCommandEvent& event);
    void OnChannelListMenu(wxCommandEvent& event);
    void OnPrivateChatMenu(wxCommandEvent& event);
    void OnAutojoinMenu(wxCommandEvent& event);
    void OnReloadContentMenu(wxCommandEvent& event);
    void OnVersionCheckMenu(wxCommandEvent& event);
    void OnSettingsEditorMenu(wxCommandEvent& event);
    void OnAboutMenu(wxCommandEvent& event);
    void OnLanguageMenu(wxCommandEvent& event);
    void OnBugReportMenu(wxCommandEvent& event);
    void OnDocumentationMenu(wxCommandEvent& event);
    void OnTorrentStartMenu(wxCommandEvent& event);
    void OnTorrentStopMenu(wxCommandEvent& event);
    void OnAnyMenuOpen(wxMenuEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);

    wxWindow* Page(int index) const;

    Ui& m_ui;
    // Owned; also held by aui() while this window lives.
    wxAuiManager* m_aui_manager = nullptr;
    wxMenuItem* m_editor_item = nullptr;
    wxMenuBar* m_menu_bar = nullptr;
    wxMenu* m_tools_menu = nullptr;
    wxBoxSizer* m_main_sizer = nullptr;
    wxAuiNotebook* m_notebook = nullptr;
    MainChatTab* m_chat_tab = nullptr;
    MainJoinBattleTab* m_join_tab = nullptr;
    MainSinglePlayerTab* m_sp_tab = nullptr;
    MainOptionsTab* m_opts_tab = nullptr;
    MainTorrentTab* m_torrent_tab = nullptr;
    AutojoinChannelDialog* m_autojoin_dlg = nullptr;
    // Every engine-settings editor opened from the menu: each destroys itself when the
    // user closes it, and each may hold unsaved settings when the lobby quits.
    std::vector<wxWeakRef<wxFrame>> m_editor_frames;
    ChannelChooserDialog* m_channel_chooser_dlg = nullptr;
    ReplayTab* m_replay_tab = nullptr;
    bool m_closing_down = false;

    wxDECLARE_EVENT_TABLE();
};

#endif
