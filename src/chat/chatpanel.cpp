/*
 * Builds the chat window shared by channels, the server, private conversations and battles, and
 * keeps it tied to the object it shows. Each constructor fixes the kind for good, creates the
 * controls and opens a log; except for battles, the object also gets a pointer back to the panel.
 * That pointer and the panel's own must change together, which Rebind does for the three setters
 * and the destructor finishes. An unbound panel stays open with a null object and no log, so
 * handlers test the object before using it.
 */
#include "chat/chatpanel.h"

#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "chat/chatlog.h"
#include "chat/nicklistctrl.h"
#include "chat/usermenu.h"
#include "chat/wxtextctrlhist.h"
#include "core/checks.h"
#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/auimanagercontainer.h"
#include "ui/iconimagelist.h"
#include "ui/ui.h"

namespace {

// Width the nick list starts with, from the right edge of the splitter.
constexpr int kNickListWidth = 238;

// Where each bound object keeps its panel.
ChatPanel*& BackPointer(Channel& channel)
{
    // The overloads return a reference to the pointer itself, so that callers can both compare it
    // with this and overwrite it. Battles have none, which is why Rebind cannot be used for them.
    return channel.uidata.panel;
}
ChatPanel*& BackPointer(Server& server)
{
    return server.m_ui.panel;
}
ChatPanel*& BackPointer(User& user)
{
    return user.uidata.panel;
}

} // namespace

// Enter in the input box and the Send button share one handler. The right click on the log is not
// listed here: mouse events do not travel up from a child window to its parent, so each
// constructor connects it on the text control itself.
wxBEGIN_EVENT_TABLE(ChatPanel, wxPanel)
    EVT_TEXT_ENTER(CHAT_TEXT, ChatPanel::OnSend)
    EVT_TEXT_PASTE(CHAT_TEXT, ChatPanel::OnPaste)
    EVT_BUTTON(CHAT_CHAN_OPTS, ChatPanel::OnOptionsButton)
    EVT_BUTTON(CHAT_SEND, ChatPanel::OnSend)
    EVT_TEXT_URL(CHAT_LOG, ChatPanel::OnLinkClicked)

    EVT_MENU(CHAT_MENU_DISABLE_APPEND, ChatPanel::OnToggleAppending)
    EVT_MENU(CHAT_MENU_CH_CLEAR, ChatPanel::OnMenuClear)
    EVT_MENU(CHAT_MENU_CH_LEAVE, ChatPanel::OnLeave)
    EVT_MENU(CHAT_MENU_CH_DISPLAYJOIN, ChatPanel::OnChannelMenuDisplayJoinLeave)
    EVT_MENU(CHAT_MENU_CH_AUTOJOIN, ChatPanel::OnChannelAutoJoin)
    EVT_MENU(CHAT_MENU_CH_INFO, ChatPanel::OnChannelMenuInfo)
    EVT_MENU(CHAT_MENU_CH_TOPIC, ChatPanel::OnChannelMenuTopic)
    EVT_MENU(CHAT_MENU_CH_MSG, ChatPanel::OnChannelMenuMessage)
    EVT_MENU(CHAT_MENU_CH_LOCK, ChatPanel::OnChannelMenuLock)
    EVT_MENU(CHAT_MENU_CH_UNLOCK, ChatPanel::OnChannelMenuUnlock)
    EVT_MENU(CHAT_MENU_CH_REG, ChatPanel::OnChannelMenuRegister)
    EVT_MENU(CHAT_MENU_CH_UNREG, ChatPanel::OnChannelMenuUnregister)
    EVT_MENU(CHAT_MENU_CH_SPAM_ON, ChatPanel::OnChannelMenuSpamOn)
    EVT_MENU(CHAT_MENU_CH_SPAM_OFF, ChatPanel::OnChannelMenuSpamOff)
    EVT_MENU(CHAT_MENU_CH_SPAM_ISON, ChatPanel::OnChannelMenuSpamIsOn)

    EVT_MENU(CHAT_MENU_SV_DISCON, ChatPanel::OnServerMenuDisconnect)
    EVT_MENU(CHAT_MENU_SV_RECON, ChatPanel::OnServerMenuReconnect)
    EVT_MENU(CHAT_MENU_SV_REMOVE, ChatPanel::OnServerMenuRemove)
    EVT_MENU(CHAT_MENU_SV_CHPWD, ChatPanel::OnServerMenuChangePassword)
    EVT_MENU(CHAT_MENU_SV_ACCESS, ChatPanel::OnServerMenuSetAccess)
    EVT_MENU(CHAT_MENU_SV_BROADCAST, ChatPanel::OnServerMenuBroadcast)

    EVT_MENU(CHAT_MENU_US_CHAT, ChatPanel::OnUserMenuOpenChat)
    EVT_MENU(CHAT_MENU_US_JOIN, ChatPanel::OnUserMenuJoinSame)
    EVT_MENU(CHAT_MENU_US_SLAP, ChatPanel::OnUserMenuSlap)
    EVT_MENU(CHAT_MENU_US_MUTE, ChatPanel::OnUserMenuMute)
    EVT_MENU(CHAT_MENU_US_UNMUTE, ChatPanel::OnUserMenuUnmute)
    EVT_MENU(CHAT_MENU_US_KICK, ChatPanel::OnUserMenuKick)
    EVT_MENU(CHAT_MENU_US_OP, ChatPanel::OnUserMenuOp)
    EVT_MENU(CHAT_MENU_US_DEOP, ChatPanel::OnUserMenuDeop)

    EVT_MENU(CHAT_MENU_US_MODERATOR_INGAME, ChatPanel::OnUserMenuModeratorIngame)
    EVT_MENU(CHAT_MENU_US_MODERATOR_CURIP, ChatPanel::OnUserMenuModeratorCurrentIP)
    EVT_MENU(CHAT_MENU_US_MODERATOR_KICK, ChatPanel::OnUserMenuModeratorKick)
    EVT_MENU(CHAT_MENU_US_MODERATOR_BAN, ChatPanel::OnUserMenuModeratorBan)
    EVT_MENU(CHAT_MENU_US_MODERATOR_UNBAN, ChatPanel::OnUserMenuModeratorUnban)
    EVT_MENU(CHAT_MENU_US_MODERATOR_MUTE, ChatPanel::OnUserMenuModeratorMute)
    EVT_MENU(CHAT_MENU_US_MODERATOR_MUTE_5, ChatPanel::OnUserMenuModeratorMute5)
    EVT_MENU(CHAT_MENU_US_MODERATOR_MUTE_10, ChatPanel::OnUserMenuModeratorMute10)
    EVT_MENU(CHAT_MENU_US_MODERATOR_MUTE_30, ChatPanel::OnUserMenuModeratorMute30)
    EVT_MENU(CHAT_MENU_US_MODERATOR_MUTE_120, ChatPanel::OnUserMenuModeratorMute120)
    EVT_MENU(CHAT_MENU_US_MODERATOR_MUTE_1440, ChatPanel::OnUserMenuModeratorMute1440)
    EVT_MENU(CHAT_MENU_US_MODERATOR_UNMUTE, ChatPanel::OnUserMenuModeratorUnmute)
    EVT_MENU(CHAT_MENU_US_MODERATOR_RING, ChatPanel::OnUserMenuModeratorRing)

    EVT_MENU(CHAT_MENU_SHOW_MUTELIST, ChatPanel::OnShowMuteList)
wxEND_EVENT_TABLE()

ChatPanel::ChatPanel(wxWindow* parent, Ui& ui, Battle& battle)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_has_nick_list(false),
      m_notebook(nullptr),
      m_ui(ui),
      m_battle(&battle),
      m_kind(PanelKindBattle)
{
    wxLogVerbose("ChatPanel ( wxWindow* parent, Battle& battle )");
    // The nicks present now become completions that expand to themselves, before CreateControls
    // passes m_completion to the input box.
    for (int i = 0; i < battle.GetNumUsers(); ++i) {
        const wxString nick = battle.GetUser(i).GetNick();
        m_completion.Insert_Mapping(nick, nick);
    }
    CreateControls();
    m_chatlog_text->Connect(wxEVT_RIGHT_DOWN, wxMouseEventHandler(ChatPanel::OnMouseDown), nullptr, this);
    // The name carries the time down to the second, so battles opened at different times get
    // separate files, unlike the other kinds, whose fixed names continue one file.
    m_chat_log = new ChatLog(settings().GetDefaultServer(),
                             "_BATTLE_" + wxDateTime::Now().Format("%Y_%m_%d__%H_%M_%S"));
}

ChatPanel::ChatPanel(wxWindow* parent, Ui& ui, Server& serv, wxImageList* imagelist)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_has_nick_list(false),
      m_notebook(dynamic_cast<wxAuiNotebook*>(parent)),
      m_ui(ui),
      m_server(&serv),
      m_kind(PanelKindServer),
      m_icon_index(ICON_SERVER),
      m_icon_list(imagelist)
{
    // Paired with DetachPane in the destructor; the battle constructor does not register, and its
    // panel is not detached either.
    RegisterPane(this, "chatpanel-server");
    wxLogVerbose("ChatPanel ( wxWindow* parent, Server& serv )");
    CreateControls();
    // From here on the server can reach this panel; the destructor or Rebind takes the pointer
    // back before it could dangle.
    serv.m_ui.panel = this;
    m_chatlog_text->Connect(wxEVT_RIGHT_DOWN, wxMouseEventHandler(ChatPanel::OnMouseDown), nullptr, this);
    m_chat_log = new ChatLog(settings().GetDefaultServer(), "_SERVER");
}

ChatPanel::ChatPanel(wxWindow* parent, Ui& ui, User& user, wxImageList* imagelist)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_has_nick_list(false),
      m_notebook(dynamic_cast<wxAuiNotebook*>(parent)),
      m_ui(ui),
      m_user(&user),
      m_kind(PanelKindPrivate),
      m_icon_index(ICON_PRIVATE),
      m_icon_list(imagelist)
{
    RegisterPane(this, "chatpanel-pm-" + user.GetNick());
    CreateControls();
    // Overwrites any panel the user pointed to before. That older panel notices in its destructor,
    // where the pointer no longer equals this.
    user.uidata.panel = this;
    m_chatlog_text->Connect(wxEVT_RIGHT_DOWN, wxMouseEventHandler(ChatPanel::OnMouseDown), nullptr, this);
    m_chat_log = new ChatLog(settings().GetDefaultServer(), user.GetNick());
}

// The only kind with a nick list, so CreateControls builds the splitter and the user menu for it
// alone.
ChatPanel::ChatPanel(wxWindow* parent, Ui& ui, Channel& chan, wxImageList* imagelist)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_has_nick_list(true),
      m_notebook(dynamic_cast<wxAuiNotebook*>(parent)),
      m_ui(ui),
      m_channel(&chan),
      m_kind(PanelKindChannel),
      m_icon_index(ICON_CHANNEL),
      m_icon_list(imagelist)
{
    RegisterPane(this, "chatpanel-channel-" + chan.GetName());
    wxLogVerbose("ChatPanel ( wxWindow* parent, Channel& chan )");
    CreateControls();
    chan.uidata.panel = this;
    m_chatlog_text->Connect(wxEVT_RIGHT_DOWN, wxMouseEventHandler(ChatPanel::OnMouseDown), nullptr, this);
    m_chat_log = new ChatLog(settings().GetDefaultServer(), _("channel_") + chan.GetName());
}

ChatPanel::~ChatPanel()
{
    // The object may meanwhile point to a newer panel, and clearing that pointer would cut the
    // newer one off. Hence each pointer is reset only while it still names this panel.
    if (m_server != nullptr && BackPointer(*m_server) == this)
        BackPointer(*m_server) = nullptr;
    if (m_user != nullptr && BackPointer(*m_user) == this)
        BackPointer(*m_user) = nullptr;
    if (m_channel != nullptr && BackPointer(*m_channel) == this)
        BackPointer(*m_channel) = nullptr;

    // Deleting the log also writes its closing line and closes the file; null is fine here, as an
    // unbound panel has no log.
    delete m_chat_log;
    m_chat_log = nullptr;

    if (m_kind == PanelKindChannel || m_kind == PanelKindServer)
        m_chatlog_text->Disconnect(wxEVT_RIGHT_DOWN, wxMouseEventHandler(ChatPanel::OnMouseDown), nullptr, this);
    // Battle panels were never registered as a pane.
    if (m_kind != PanelKindBattle)
        DetachPane(this);
    // The context menu is no child window: it goes here. The user menu belongs to the
    // nick list, which deletes it.
    delete m_popup_menu;
    m_popup_menu = nullptr;
}

// Lays the controls out in one of two ways. With a nick list, a splitter holds a view pane and a
// nick pane, each with its own sizer; without one, the panel itself serves as the view pane. The
// log, input box and button are created on m_view_pane in both cases, so that pointer must be set
// first.
void ChatPanel::CreateControls()
{
    wxLogVerbose("CreateControls (  )");
    m_main_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_view_sizer = new wxBoxSizer(wxVERTICAL);
    m_input_sizer = new wxBoxSizer(wxHORIZONTAL);

    if (m_has_nick_list) {
        m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
        // Nine tenths of a change in width go to the chat view on the left, one tenth to the nick
        // list.
        m_splitter->SetSashGravity(0.9);
        m_nick_pane = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
        m_view_pane = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
        m_nick_sizer = new wxBoxSizer(wxVERTICAL);
        // The menu must exist before the list, which takes it over and deletes it.
        m_user_menu = CreateNickListMenu();
        m_nick_list = new NickListCtrl(m_nick_pane, true, m_user_menu, true, "NickListCtrl", true);
        m_nick_sizer->Add(m_nick_list, 1, wxEXPAND);
        m_nick_pane->SetSizer(m_nick_sizer);
    } else {
        m_view_pane = this;
    }

    m_chatlog_text = new wxTextCtrl(m_view_pane, CHAT_LOG, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH | wxTE_AUTO_URL);

    if (m_kind == PanelKindChannel) {
        m_chatlog_text->SetToolTip(TooltipIfEnabled(_("right click for options (like autojoin)")));
        m_options_button = new wxBitmapButton(m_view_pane, CHAT_CHAN_OPTS,
                                              icons().GetBitmap(icons().IconChannelOptions), wxDefaultPosition,
                                              wxSize(22, 22), wxBU_AUTODRAW);
    }

    m_input_text = new wxTextCtrlHist(m_completion, m_view_pane, CHAT_TEXT, wxEmptyString, wxDefaultPosition,
                                      wxSize(100, 22));
    m_send_button = new wxButton(m_view_pane, CHAT_SEND, _("Send"), wxDefaultPosition, wxSize(80, 22));

    // Only channel panels have created this button.
    if (m_options_button != nullptr)
        m_input_sizer->Add(m_options_button, 0, 0);
    m_input_sizer->Add(m_input_text, 1, wxEXPAND);
    m_input_sizer->Add(m_send_button, 0, 0);
    m_view_sizer->Add(m_chatlog_text, 1, wxEXPAND);
    m_view_sizer->Add(m_input_sizer, 0, wxEXPAND | wxTOP, 2);

    if (m_has_nick_list) {
        m_view_pane->SetSizer(m_view_sizer);
        // The position 100 is provisional; the sash is set again below and once more at the first
        // usable size.
        m_splitter->SplitVertically(m_view_pane, m_nick_pane, 100);
        m_splitter->SetMinimumPaneSize(30);
        m_main_sizer->Add(m_splitter, 1, wxEXPAND | wxALL, 2);
    } else {
        // Here m_view_pane is the panel itself, which can hold just one sizer, so the view sizer
        // is nested in the main one instead of being set on the pane.
        m_main_sizer->Add(m_view_sizer, 4, wxEXPAND | wxALL, 2);
    }

    SetSizer(m_main_sizer);
    if (m_has_nick_list) {
        // The splitter has no width of its own yet under GTK: a position from the right
        // keeps the nick list 238 pixels wide once it has one.
        m_splitter->SetSashPosition(-kNickListWidth);
        m_splitter->Bind(wxEVT_SIZE, &ChatPanel::OnSplitterSized, this);
    }

    const wxColour background = settings().GetChatColourBackground();
    const wxFont font = settings().GetChatFont();
    m_chatlog_text->SetBackgroundColour(background);
    m_chatlog_text->SetFont(font);
    m_input_text->SetBackgroundColour(background);
    m_input_text->SetFont(font);
    m_input_text->SetForegroundColour(settings().GetChatColourNormal());

    m_completion.Insert_Mapping("lol", "Laughing out loud");
    m_completion.Insert_Mapping("wb", "Welcome back");
    m_completion.Insert_Mapping("hf", "Have Fun!");
    m_completion.Insert_Mapping("glhf", "Good luck, have Fun!");
}

// Places the sash once, at the first size that has room for the nick list, and then leaves it
// where the user or the gravity moves it.
void ChatPanel::OnSplitterSized(wxSizeEvent& event)
{
    // Without Skip the splitter's own size handler would not run and its panes would not be laid
    // out.
    event.Skip();
    // The list's 238 pixels and the minimum pane of 30 make 268, so a width of 269 is the first
    // that places the sash.
    if (m_sash_placed || event.GetSize().GetWidth() <= kNickListWidth + m_splitter->GetMinimumPaneSize())
        return;
    // Set before the deferred call, so further size events arriving in between do not queue
    // another. At a width of 800 the sash lands at 562.
    m_sash_placed = true;
    // After the splitter's own handler, which moves the sash by its gravity.
    CallAfter([this] { m_splitter->SetSashPosition(m_splitter->GetSize().GetWidth() - kNickListWidth); });
}

// True while the object that belongs to the panel's kind is bound; the pointers of the other kinds
// are not looked at.
bool ChatPanel::IsOk() const
{
    switch (m_kind) {
    case PanelKindChannel: return m_channel != nullptr;
    case PanelKindServer: return m_server != nullptr;
    case PanelKindPrivate: return m_user != nullptr;
    case PanelKindBattle: return m_battle != nullptr;
    }
    return false;
}

// Moves the panel from one object to another, or to none when object is null. The order is:
// closing message, old back pointer, the kind's own cleanup, new back pointer, then the panel's
// pointer and the log. It leaves m_chat_log null in every case, so a caller that binds an object
// must create the new log afterwards.
template <class T, class OnUnbind>
void ChatPanel::Rebind(T*& bound, T* object, OnUnbind on_unbind)
{
    if (object == nullptr && bound != nullptr) {
        // At exit the object goes after the settings store that styles the line: the panel
        // is unbound all the same, for it is often the object's destructor that asks.
        try {
            StatusMessage(_("Chat closed."));
        } catch (const GlobalDestroyedError&) {
        }
        // A newer panel may have taken the object over, and its pointer must survive.
        if (BackPointer(*bound) == this)
            BackPointer(*bound) = nullptr;
        // Runs while bound still holds the old object, and is skipped when the panel was unbound
        // already.
        on_unbind();
    }
    if (object != nullptr) {
        // The object bound before must not keep pointing here.
        if (bound != nullptr && bound != object && BackPointer(*bound) == this)
            BackPointer(*bound) = nullptr;
        BackPointer(*object) = this;
    }
    bound = object;
    // Done even when the same object is bound again: the old log writes its closing line before
    // the caller's new one can start a session.
    delete m_chat_log;
    m_chat_log = nullptr;
}

void ChatPanel::SetChannel(Channel* channel)
{
    // A panel of another kind fails here with a logic error, before any pointer or log has
    // changed.
    ASSERT_LOGIC(m_kind == PanelKindChannel, "Not of type channel");
    Rebind(m_channel, channel, [this] {
        if (m_nick_list != nullptr)
            m_nick_list->ClearUsers();
    });
    // The settings are asked only when there is a channel. Unbinding at exit, when the store may
    // be gone, thus does not need them at this point.
    if (channel != nullptr)
        m_chat_log = new ChatLog(settings().GetDefaultServer(), channel->GetName());
}

void ChatPanel::SetServer(Server* server)
{
    ASSERT_LOGIC(m_kind == PanelKindServer, "Not of type server");
    Rebind(m_server, server, [] {});
    if (server != nullptr)
        m_chat_log = new ChatLog(settings().GetDefaultServer(), _("_SERVER"));
}

void ChatPanel::SetUser(User* user)
{
    ASSERT_LOGIC(m_kind == PanelKindPrivate, "Not of type user");
    Rebind(m_user, user, [] {});
    // The log is named after the nick, so a conversation taken up again continues the same file.
    if (user != nullptr)
        m_chat_log = new ChatLog(settings().GetDefaultServer(), user->GetNick());
}

// Leaves the channel and makes it forget this panel, but keeps m_channel set. The panel therefore
// still counts as bound until SetChannel(nullptr) is called, as OnLeave does.
void ChatPanel::Part()
{
    wxLogVerbose("Part (  )");
    if (m_kind != PanelKindChannel || m_channel == nullptr)
        return;
    m_channel->Leave();
    m_channel->uidata.panel = nullptr;
}

void ChatPanel::FocusInputBox()
{
    if (m_input_text != nullptr)
        m_input_text->SetFocus();
}

// Null in panels without a nick list. The list hands out const users, and the cast lets the menu
// handlers act on them.
User* ChatPanel::GetSelectedUser()
{
    if (!m_has_nick_list || m_nick_list == nullptr)
        return nullptr;
    return const_cast<User*>(m_nick_list->GetUserAt(m_nick_list->GetSelectedIndex()));
}

User& ChatPanel::GetMe()
{
    // Asks the Ui for the server, because m_server is bound only in server panels while every kind
    // may need the own user.
    return m_ui.GetServer().GetMe();
}

void ChatPanel::SortNickList()
{
    // Panels without a nick list ignore the call, so callers need not check the kind.
    if (m_has_nick_list && m_nick_list != nullptr)
        m_nick_list->SortList();
}

void ChatPanel::RefreshNickList()
{
    if (m_has_nick_list && m_nick_list != nullptr)
        m_nick_list->RefreshVisibleItems();
}

void ChatPanel::OnLeave(wxCommandEvent&)
{
    if (m_channel == nullptr)
        return;
    Part();
    // Part has already cleared the channel's pointer, so Rebind finds nothing to reset there; it
    // still prints the closing message, empties the nick list and ends the log.
    SetChannel(nullptr);
}

void ChatPanel::OnMenuClear(wxCommandEvent&)
{
    // Empties the view only; the log file keeps its lines.
    m_chatlog_text->SetValue(wxEmptyString);
}

void ChatPanel::OnShowMuteList(wxCommandEvent&)
{
    if (m_kind != PanelKindChannel || m_channel == nullptr)
        return;
    // Goes through the channel's own server, as m_server is null in a channel panel.
    m_channel->GetServer().SendRaw("MUTELIST " + m_channel->GetName());
}

// Pastes the clipboard's text with all line ends turned into "\n", in place of the control's own
// paste.
void ChatPanel::OnPaste(wxClipboardTextEvent& event)
{
    wxString text;
    {
        // The inner block closes the clipboard again before the text is written to the input box.
        wxClipboardLocker locker;
        wxTextDataObject data;
        if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(data)) {
            // Without readable text the event is passed on, and the control pastes in its own way.
            event.Skip();
            return;
        }
        text = data.GetText();
    }
    // The pair has to go first: replacing "\r" alone would turn "a\r\nb" into "a\n\nb", with an
    // empty line in between.
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    m_input_text->WriteText(text);
}

void ChatPanel::OnLinkClicked(wxTextUrlEvent& event)
{
    // The control reports other mouse events over a link too, such as movement; only the press of
    // the left button opens it.
    if (!event.GetMouseEvent().LeftDown())
        return;
    const wxString url = m_chatlog_text->GetRange(event.GetURLStart(), event.GetURLEnd());
    m_ui.OpenWebBrowser(url);
}
