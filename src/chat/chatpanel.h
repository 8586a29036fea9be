#ifndef VX_CHAT_CHATPANEL_H
#define VX_CHAT_CHATPANEL_H

// One chat view of one room: a channel, the lobby server, a private conversation or a
// battle room. A read-only view over an input row; a channel panel also has a nick list
// behind a splitter and an options button. The panel and its bound model object point at
// each other; the panel outlives the object: it is unbound ("Chat closed.") and bound
// again when the room comes back.
//
// Files: chatpanel.cpp (kinds, construction, binding, the small handlers), chatpanel_output.cpp
// (lines, highlighting, tab icons), chatpanel_send.cpp (what the user sends, local
// commands), chatpanel_menu.cpp (the context menus and their actions).

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>

#include <vector>

#include "chat/chatkinds.h"
#include "chat/chatline.h"
#include "chat/textcompletiondatabase.h"

class Battle;
class Channel;
class ChatLog;
class NickListCtrl;
class Server;
class Ui;
class User;
class wxAuiNotebook;
class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxImageList;
class wxMenu;
class wxMenuItem;
class wxSplitterWindow;
class wxTextCtrl;
class wxTextCtrlHist;
class wxTextUrlEvent;

namespace VX_GENERIC {
template <class T>
class UserMenu;
}

class ChatPanel : public wxPanel
{
public:
    // Window and menu ids of the panel (menu ids 6003 to 6046, none has 6030).
    enum
    {
        CHAT_SEND = 5999,
        CHAT_TEXT = 6000,
        CHAT_LOG = 6001,
        CHAT_CHAN_OPTS = 6002,

        CHAT_MENU_DISABLE_APPEND = 6003,
        CHAT_MENU_CH_CLEAR = 6004,
        CHAT_MENU_CH_LEAVE = 6005,
        CHAT_MENU_CH_DISPLAYJOIN = 6006,
        CHAT_MENU_CH_AUTOJOIN = 6007,
        CHAT_MENU_CH_INFO = 6008,
        CHAT_MENU_CH_TOPIC = 6009,
        CHAT_MENU_CH_MSG = 6010,
        CHAT_MENU_CH_LOCK = 6011,
        CHAT_MENU_CH_UNLOCK = 6012,
        CHAT_MENU_CH_REG = 6013,
        CHAT_MENU_CH_UNREG = 6014,
        CHAT_MENU_CH_SPAM_ON = 6015,
        CHAT_MENU_CH_SPAM_OFF = 6016,
        CHAT_MENU_CH_SPAM_ISON = 6017,

        CHAT_MENU_SV_DISCON = 6018,
        CHAT_MENU_SV_RECON = 6019,
        CHAT_MENU_SV_REMOVE = 6020,
        CHAT_MENU_SV_CHPWD = 6021,
        CHAT_MENU_SV_ACCESS = 6022,
        CHAT_MENU_SV_BROADCAST = 6023,

        CHAT_MENU_US_CHAT = 6024,
        CHAT_MENU_US_JOIN = 6025,
        CHAT_MENU_US_SLAP = 6026,
        CHAT_MENU_US_MUTE = 6027,
        CHAT_MENU_US_UNMUTE = 6028,
        CHAT_MENU_US_KICK = 6029,
        CHAT_MENU_US_OP = 6031,
        CHAT_MENU_US_DEOP = 6032,

        CHAT_MENU_US_MODERATOR_INGAME = 6033,
        CHAT_MENU_US_MODERATOR_CURIP = 6034,
        CHAT_MENU_US_MODERATOR_KICK = 6035,
        CHAT_MENU_US_MODERATOR_BAN = 6036,
        CHAT_MENU_US_MODERATOR_UNBAN = 6037,
        CHAT_MENU_US_MODERATOR_MUTE = 6038,
        CHAT_MENU_US_MODERATOR_MUTE_5 = 6039,
        CHAT_MENU_US_MODERATOR_MUTE_10 = 6040,
        CHAT_MENU_US_MODERATOR_MUTE_30 = 6041,
        CHAT_MENU_US_MODERATOR_MUTE_120 = 6042,
        CHAT_MENU_US_MODERATOR_MUTE_1440 = 6043,
        CHAT_MENU_US_MODERATOR_UNMUTE = 6044,
        CHAT_MENU_US_MODERATOR_RING = 6045,

        CHAT_MENU_SHOW_MUTELIST = 6046
    };

    // Tab image indexes of the chat notebook's image list (the chat tab draws them).
    enum
    {
        ICON_SERVER = 1,
        ICON_CHANNEL = 2,
        ICON_PRIVATE = 3,
        ICON_CHANNEL_JOINLEAVE = 4,
        ICON_PRIVATE_JOINLEAVE = 5,
        ICON_CHANNEL_MESSAGE = 6,
        ICON_PRIVATE_MESSAGE = 7,
        ICON_CHANNEL_IMPORTANT = 8,
        ICON_PRIVATE_IMPORTANT = 9,
        ICON_SERVER_IMPORTANT = 10
    };

    // The battle room's panel: no tab, no back pointer, the battle's users as completions.
    ChatPanel(wxWindow* parent, Ui& ui, Battle& battle);
    // Pages of the chat notebook (parent) with the notebook's tab image list.
    ChatPanel(wxWindow* parent, Ui& ui, Server& serv, wxImageList* imagelist);
    ChatPanel(wxWindow* parent, Ui& ui, User& user, wxImageList* imagelist);
    ChatPanel(wxWindow* parent, Ui& ui, Channel& chan, wxImageList* imagelist);
    ~ChatPanel() override;

    ChatPanel(const ChatPanel&) = delete;
    ChatPanel& operator=(const ChatPanel&) = delete;

    // --- Binding. Each binds an object of the panel's own kind, or unbinds with null:
    // "Chat closed." into view and log, the back pointer cleared, the log closed. The
    // wrong kind raises a logic error ("Not of type user/server/channel") and changes nothing.
    void SetChannel(Channel* channel);
    void SetServer(Server* server);
    void SetUser(User* user);

    // The user leaves the bound channel (channel kind only); the panel keeps its pointer.
    void Part();
    void FocusInputBox();

    // --- Accessors.
    Channel* GetChannel() { return m_channel; }
    Server* GetServer() { return m_server; }
    User* GetUser() { return m_user; }
    Battle* GetBattle() { return m_battle; }
    PanelKind GetPanelType() const { return m_kind; }
    bool IsServerPanel() const { return m_kind == PanelKindServer; }
    // True when the object of the panel's kind is bound.
    bool IsOk() const;
    int GetIconIndex() const { return m_icon_index; }
    void SetIconIndex(int index) { m_icon_index = index; }
    // The user of the selected nick-list row; null without a nick list or a selection.
    User* GetSelectedUser();
    // The own user as the connected server reports it.
    User& GetMe();

    // Whether the panel has the nick list, splitter and options button (channels only).
    bool HasNickList() const { return m_has_nick_list; }
    NickListCtrl* GetNickList() { return m_nick_list; }
    wxTextCtrl* GetChatView() { return m_chatlog_text; }
    wxTextCtrlHist* GetInputLine() { return m_input_text; }
    TextCompletionDatabase& GetCompletion() { return m_completion; }
    // Lines held back while appending is disabled.
    const std::vector<ChatLine>& GetQueuedLines() const { return m_queued_lines; }
    bool IsAppendingDisabled() const { return m_disable_append; }
    // The chat view's context menu; null until first built.
    wxMenu* GetPopupMenu() { return m_popup_menu; }

    void SortNickList();
    // Refreshes the nick list's visible rows after user-group changes.
    void RefreshNickList();
    void UpdateNicklistHighlights() { RefreshNickList(); }

    // --- Output (chatpanel_output.cpp). Each builds one line, chooses colour and font
    // from the chat settings and hands it to OutputLine.
    void Said(const wxString& who, const wxString& message);
    void DidAction(const wxString& who, const wxString& action);
    void Motd(const wxString& message);
    void StatusMessage(const wxString& message);
    void ClientMessage(const wxString& message);
    void UnknownCommand(const wxString& command, const wxString& params);
    void SetTopic(const wxString& who, const wxString& message);
    void Joined(User& who);
    void Parted(User& who, const wxString& message);
    // A user already in the channel when we join it: listed, no line.
    void OnChannelJoin(User& who);
    void UserStatusUpdated(User& who);
    void OnUserConnected();
    void OnUserDisconnected();

    // The room word of the panel's kind: "channel", "server" or "battle" (translated).
    wxString GetChatTypeStr() const;
    bool ContainsWordToHighlight(const wxString& message) const;
    // Raises the notebook tab's icon while the panel is not the active one.
    void SetIconHighlight(HighlightKind highlight);

    // Stamps the line, shows it (or queues it while appending is disabled), trims the view
    // and passes the text to the chat log. Nothing without a chat view.
    void OutputLine(const wxString& message, const wxColour& colour, const wxFont& font);
    void AppendLine(const ChatLine& line);

    // --- Sending (chatpanel_send.cpp).
    // Cuts the text into lines, asks before a flood, and hands each line to the global,
    // the panel's, the room's and the server's commands, or sends it as chat of the room.
    void Say(const wxString& message);

    // --- Context menus (chatpanel_menu.cpp).
    // Builds the chat view's menu once; later calls do nothing.
    void CreatePopup();
    // The nick list's user menu, built with the panel's controls.
    VX_GENERIC::UserMenu<ChatPanel>* CreateNickListMenu();

    // --- Event handlers.
    void OnSend(wxCommandEvent& event);
    void OnPaste(wxClipboardTextEvent& event);
    void OnLinkClicked(wxTextUrlEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnOptionsButton(wxCommandEvent& event);

    void OnToggleAppending(wxCommandEvent& event);
    void OnMenuClear(wxCommandEvent& event);
    void OnLeave(wxCommandEvent& event);
    void OnShowMuteList(wxCommandEvent& event);

    void OnChannelMenuDisplayJoinLeave(wxCommandEvent& event);
    void OnChannelAutoJoin(wxCommandEvent& event);
    void OnChannelMenuInfo(wxCommandEvent& event);
    void OnChannelMenuTopic(wxCommandEvent& event);
    void OnChannelMenuMessage(wxCommandEvent& event);
    void OnChannelMenuLock(wxCommandEvent& event);
    void OnChannelMenuUnlock(wxCommandEvent& event);
    void OnChannelMenuRegister(wxCommandEvent& event);
    void OnChannelMenuUnregister(wxCommandEvent& event);
    void OnChannelMenuSpamOn(wxCommandEvent& event);
    void OnChannelMenuSpamOff(wxCommandEvent& event);
    void OnChannelMenuSpamIsOn(wxCommandEvent& event);

    void OnServerMenuDisconnect(wxCommandEvent& event);
    void OnServerMenuReconnect(wxCommandEvent& event);
    void OnServerMenuRemove(wxCommandEvent& event);
    void OnServerMenuChangePassword(wxCommandEvent& event);
    void OnServerMenuSetAccess(wxCommandEvent& event);
    void OnServerMenuBroadcast(wxCommandEvent& event);

    void OnUserMenuOpenChat(wxCommandEvent& event);
    void OnUserMenuJoinSame(wxCommandEvent& event);
    void OnUserMenuSlap(wxCommandEvent& event);
    void OnUserMenuMute(wxCommandEvent& event);
    void OnUserMenuUnmute(wxCommandEvent& event);
    void OnUserMenuKick(wxCommandEvent& event);
    void OnUserMenuOp(wxCommandEvent& event);
    void OnUserMenuDeop(wxCommandEvent& event);

    void OnUserMenuModeratorIngame(wxCommandEvent& event);
    void OnUserMenuModeratorCurrentIP(wxCommandEvent& event);
    void OnUserMenuModeratorKick(wxCommandEvent& event);
    void OnUserMenuModeratorBan(wxCommandEvent& event);
    void OnUserMenuModeratorUnban(wxCommandEvent& event);
    void OnUserMenuModeratorMute(wxCommandEvent& event);
    void OnUserMenuModeratorMute5(wxCommandEvent& event);
    void OnUserMenuModeratorMute10(wxCommandEvent& event);
    void OnUserMenuModeratorMute30(wxCommandEvent& event);
    void OnUserMenuModeratorMute120(wxCommandEvent& event);
    void OnUserMenuModeratorMute1440(wxCommandEvent& event);
    void OnUserMenuModeratorUnmute(wxCommandEvent& event);
    void OnUserMenuModeratorRing(wxCommandEvent& event);

    // The user menu's group items (24565, 24566, 24567 upward), connected by the user menu.
    void OnUserMenuCreateGroup(wxCommandEvent& event);
    void OnUserMenuDeleteFromGroup(wxCommandEvent& event);
    void OnUserMenuAddToGroup(wxCommandEvent& event);

protected:
    void CreateControls();
    // Unbinding ("Chat closed.", the back pointer cleared, then on_unbind) or binding
    // (the old object's back pointer cleared when it still points here); the log closed.
    template <class T, class OnUnbind>
    void Rebind(T*& bound, T* object, OnUnbind on_unbind);
    // The first size event sets the sash so that the nick list starts 238 pixels wide.
    void OnSplitterSized(wxSizeEvent& event);

    bool m_has_nick_list;

    wxBoxSizer* m_main_sizer = nullptr;
    wxBoxSizer* m_view_sizer = nullptr;
    wxBoxSizer* m_input_sizer = nullptr;
    wxBoxSizer* m_nick_sizer = nullptr;

    wxSplitterWindow* m_splitter = nullptr;
    wxWindow* m_view_pane = nullptr;
    wxWindow* m_nick_pane = nullptr;

    wxTextCtrl* m_chatlog_text = nullptr;
    wxTextCtrlHist* m_input_text = nullptr;
    wxBitmapButton* m_options_button = nullptr;
    NickListCtrl* m_nick_list = nullptr;
    wxButton* m_send_button = nullptr;

    wxAuiNotebook* m_notebook;
    Ui& m_ui;

    Channel* m_channel = nullptr;
    Server* m_server = nullptr;
    User* m_user = nullptr;
    Battle* m_battle = nullptr;

    PanelKind m_kind;

    wxMenu* m_popup_menu = nullptr;
    wxMenuItem* m_autojoin_item = nullptr;
    wxMenuItem* m_append_item = nullptr;
    wxMenuItem* m_joinleave_item = nullptr;

    // Owned; none while unbound.
    ChatLog* m_chat_log = nullptr;

    VX_GENERIC::UserMenu<ChatPanel>* m_user_menu = nullptr;

    int m_icon_index = 0;
    wxImageList* m_icon_list = nullptr;

    TextCompletionDatabase m_completion;
    std::vector<ChatLine> m_queued_lines;
    bool m_disable_append = false;

    // The sash is placed once, at the splitter's first real size.
    bool m_sash_placed = false;

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
