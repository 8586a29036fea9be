/*
 * Builds the frame, its menus and its six notebook pages, then turns menu commands and page
 * changes into calls on the controller m_ui, the settings, the updater and the torrent system.
 * Code elsewhere reaches a page through the getters, or through methods such as OpenPrivateChat
 * that also bring the page to the front. Pages are looked up in the notebook by pointer, not by a
 * fixed index. Construction and destruction both depend on their order of steps: the docking
 * manager is published before the pages exist and withdrawn before they go.
 */
#include "ui/mainwindow.h"

#include "battlelist/mainjoinbattletab.h"
#include "battleroom/mainsingleplayertab.h"
#include "chat/autojoinchanneldialog.h"
#include "chat/channelchooserdialog.h"
#include "chat/chatpanel.h"
#include "chat/mainchattab.h"
#include "core/checks.h"
#include "core/settings.h"
#include "downloads/maintorrenttab.h"
#include "downloads/torrentwrapper.h"
#include "downloads/updater.h"
#include "model/user.h"
#include "net/server.h"
#include "options/mainoptionstab.h"
#include "replays/replaytab.h"
#include "ui/aboutinfo.h"
#include "ui/auimanagercontainer.h"
#include "ui/customdialogs.h"
#include "ui/programicons.h"
#include "ui/tabicons.h"
#include "ui/ui.h"
#include "ui/uiutils.h"
#include "ui/uitick.h"
#include "ui/vossmereapp.h"
#include "ui/vxartprovider.h"

#include <wx/aboutdlg.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/tooltip.h>

#include <exception>

// A menu id does nothing until it has a row here. EVT_MENU_OPEN takes no id, so its handler runs
// for whichever menu of the frame opens.
wxBEGIN_EVENT_TABLE(MainWindow, wxFrame)
    EVT_MENU(MainWindow::ID_MENU_CONNECT, MainWindow::OnConnectMenu)
    EVT_MENU(MainWindow::ID_MENU_DISCONNECT, MainWindow::OnDisconnectMenu)
    EVT_MENU(MainWindow::ID_MENU_SAVE_OPTIONS, MainWindow::OnSaveOptionsMenu)
    EVT_MENU(wxID_EXIT, MainWindow::OnQuitMenu)
    EVT_MENU(MainWindow::ID_MENU_JOIN_CHANNEL, MainWindow::OnJoinChannelMenu)
    EVT_MENU(MainWindow::ID_MENU_CHANNEL_LIST, MainWindow::OnChannelListMenu)
    EVT_MENU(MainWindow::ID_MENU_PRIVATE_CHAT, MainWindow::OnPrivateChatMenu)
    EVT_MENU(MainWindow::ID_MENU_AUTOJOIN, MainWindow::OnAutojoinMenu)
    EVT_MENU(MainWindow::ID_MENU_RELOAD_CONTENT, MainWindow::OnReloadContentMenu)
    EVT_MENU(MainWindow::ID_MENU_VERSION_CHECK, MainWindow::OnVersionCheckMenu)
    EVT_MENU(MainWindow::ID_MENU_SETTINGS_EDITOR, MainWindow::OnSettingsEditorMenu)
    EVT_MENU(wxID_ABOUT, MainWindow::OnAboutMenu)
    EVT_MENU(MainWindow::ID_MENU_LANGUAGE, MainWindow::OnLanguageMenu)
    EVT_MENU(MainWindow::ID_MENU_BUG_REPORT, MainWindow::OnBugReportMenu)
    EVT_MENU(MainWindow::ID_MENU_DOCUMENTATION, MainWindow::OnDocumentationMenu)
    EVT_MENU(MainWindow::ID_MENU_START_TORRENT, MainWindow::OnTorrentStartMenu)
    EVT_MENU(MainWindow::ID_MENU_STOP_TORRENT, MainWindow::OnTorrentStopMenu)
    EVT_MENU_OPEN(MainWindow::OnAnyMenuOpen)
    EVT_AUINOTEBOOK_PAGE_CHANGED(MainWindow::ID_NOTEBOOK, MainWindow::OnPageChanged)
wxEND_EVENT_TABLE()

namespace {

// The constructor reads the stored position and size under this name and the destructor writes
// them; if the two used different names, the window would forget its place.
const char* const kGeometryName = "MAINWINDOW";

// A menu command's failure is reported, not let out into the event loop.
template <class Action>
void Reported(const char* what, Action action)
{
    // Only std::exception and its descendants stop here; anything else still propagates. The log
    // line reads like "Connecting: <reason>".
    try {
        action();
    } catch (const std::exception& e) {
        // The exception's text is passed as an argument, so a percent sign in it is not taken for
        // a format.
        wxLogError("%s: %s", what, e.what());
    }
}

} // namespace

// The size given to the base is provisional: the stored geometry, with 880 by 600 at (50, 50) as
// the fallback, replaces it below. The notebook, pages and channel dialog are child windows, which
// the toolkit destroys with their parent, so the destructor does not delete them.
MainWindow::MainWindow(Ui& ui)
    : wxFrame(nullptr, wxID_ANY, "Vossmere", wxPoint(50, 50), wxSize(450, 340)), m_ui(ui)
{
    SetIcon(LobbyIcon());

    // Pages register with it as panes; it is never asked to lay them out.
    m_aui_manager = new wxAuiManager(this);
    // Set before the pages are created below, so that the manager can already be reached through
    // aui() while they are built.
    aui().manager = m_aui_manager;

    wxMenu* file = new wxMenu;
    file->Append(ID_MENU_CONNECT, _("&Connect..."));
    file->Append(ID_MENU_DISCONNECT, _("&Disconnect"));
    file->AppendSeparator();
    file->Append(ID_MENU_SAVE_OPTIONS, _("&Save options"));
    file->AppendSeparator();
    file->Append(wxID_EXIT, _("&Quit"));

    // Kept as a member because UpdateTorrentMenu edits this menu later. The four channel and chat
    // items and the separator take positions 0 to 4, so kTorrentItemPosition, 5, is the slot just
    // before "Reload maps/mods". Adding or removing an item above that point means changing the
    // constant too.
    m_tools_menu = new wxMenu;
    m_tools_menu->Append(ID_MENU_JOIN_CHANNEL, _("&Join channel..."));
    m_tools_menu->Append(ID_MENU_CHANNEL_LIST, _("Channel &list"));
    m_tools_menu->Append(ID_MENU_PRIVATE_CHAT, _("Open private &chat..."));
    m_tools_menu->Append(ID_MENU_AUTOJOIN, _("&Autojoin channels..."));
    m_tools_menu->AppendSeparator();
    m_tools_menu->Append(ID_MENU_RELOAD_CONTENT, _("&Reload maps/mods"));
    m_tools_menu->AppendSeparator();
    m_tools_menu->Append(ID_MENU_VERSION_CHECK, _("Check for new Version"));
    m_editor_item = new wxMenuItem(m_tools_menu, ID_MENU_SETTINGS_EDITOR, _("Kelvane"), wxEmptyString);
    m_tools_menu->Append(m_editor_item);

    wxMenu* help = new wxMenu;
    help->Append(wxID_ABOUT, _("&About"));
    help->Append(ID_MENU_LANGUAGE, _("&Change language"));
    help->Append(ID_MENU_BUG_REPORT, _("&Report a bug..."));
    help->Append(ID_MENU_DOCUMENTATION, _("&Documentation"));

    // Appending hands each menu to the bar, and SetMenuBar hands the bar to the frame, so none of
    // them is deleted here.
    m_menu_bar = new wxMenuBar;
    m_menu_bar->Append(file, _("&File"));
    m_menu_bar->Append(m_tools_menu, _("&Tools"));
    m_menu_bar->Append(help, _("&Help"));
    SetMenuBar(m_menu_bar);

    m_main_sizer = new wxBoxSizer(wxHORIZONTAL);
    // Tabs may be split off, moved and dragged between notebooks, but never closed; they
    // run along the top.
    m_notebook = new wxAuiNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_EXTERNAL_MOVE |
                                       wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON);
    // The notebook takes ownership of the art provider.
    m_notebook->SetArtProvider(new VXArtProvider);

    m_chat_tab = new MainChatTab(m_notebook, m_ui);
    m_join_tab = new MainJoinBattleTab(m_notebook, m_ui);
    m_sp_tab = new MainSinglePlayerTab(m_notebook, m_ui);
    m_opts_tab = new MainOptionsTab(m_notebook, m_ui);
    m_replay_tab = new ReplayTab(m_notebook, m_ui);
    m_torrent_tab = new MainTorrentTab(m_notebook, m_ui);

    // The order matches the PAGE_ constants. Only the chat page is added as selected, so it is the
    // one in front at the start.
    m_notebook->AddPage(m_chat_tab, _("Chat"), true);
    m_notebook->AddPage(m_join_tab, _("Multiplayer"), false);
    m_notebook->AddPage(m_sp_tab, _("Singleplayer"), false);
    m_notebook->AddPage(m_opts_tab, _("Options"), false);
    m_notebook->AddPage(m_replay_tab, _("Replays"), false);
    m_notebook->AddPage(m_torrent_tab, _("Downloads"), false);
    // Needs the pages to be in the notebook already: one that is not found there is skipped and
    // would stay without an icon.
    SetTabIcons();

    m_main_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 0);
    SetSizer(m_main_sizer);

    Settings& store = settings();
    SetSize(wxRect(store.GetWindowPos(kGeometryName, wxPoint(50, 50)),
                   store.GetWindowSize(kGeometryName, wxSize(880, 600))));
    Layout();

    // The switch is global to the toolkit, so it governs the tooltips of the whole program, not
    // just this frame's.
    wxToolTip::Enable(store.GetShowTooltips());

    // Built once, left hidden and reused by each ShowChannelChooser call, so OnChannelList has a
    // dialog to fill even before the first showing.
    m_channel_chooser_dlg = new ChannelChooserDialog(this, wxID_ANY, _("Choose channels to join"),
                                                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX |
                                                         wxMAXIMIZE_BOX | wxRESIZE_BORDER);
}

MainWindow::~MainWindow()
{
    // Set first, so that anything called during the teardown below already gets true from
    // IsClosingDown().
    m_closing_down = true;
    // The manager lets go of the frame before any page goes, so no page is laid out or
    // detached by it any more. At exit the holder may already refuse access.
    try {
        // The holder is cleared only if it still points to this window's manager; one published by
        // somebody else is left alone.
        AuiManagerContainer& holder = aui();
        if (holder.manager == m_aui_manager)
            holder.manager = nullptr;
    } catch (const std::exception&) {
    }
    // UnInit takes the manager's event handler off the frame, so it has to run before the delete;
    // otherwise the frame would keep a pointer to a dead handler.
    m_aui_manager->UnInit();
    delete m_aui_manager;
    m_aui_manager = nullptr;

    SaveWindowGeometry(kGeometryName, *this);
    // An exception that left a destructor would end the program. A failed quit therefore becomes a
    // warning, and the cleanup after it still runs.
    try {
        m_ui.Quit();
    } catch (const std::exception& e) {
        wxLogWarning("Quitting: %s", e.what());
    }
    m_ui.OnMainWindowDestruct();
    CloseGlobalMessageBoxes();
    delete m_autojoin_dlg;
    m_autojoin_dlg = nullptr;
}

// Turns a PAGE_ constant into its page, so the array must keep the order of that enum. An index
// such as -1 or 6 gives null, and so does a page that has not been created yet.
wxWindow* MainWindow::Page(int index) const
{
    wxWindow* const pages[PAGE_COUNT] = {m_chat_tab, m_join_tab, m_sp_tab, m_opts_tab, m_replay_tab, m_torrent_tab};
    return index >= 0 && index < PAGE_COUNT ? pages[index] : nullptr;
}

// The pointer is tested before it is dereferenced, and the five getters below follow the same
// pattern, so callers make no null test of their own.
MainChatTab& MainWindow::GetChatTab()
{
    ASSERT_EXCEPTION(m_chat_tab != nullptr, "m_chat_tab = 0");
    return *m_chat_tab;
}

MainJoinBattleTab& MainWindow::GetJoinTab()
{
    ASSERT_EXCEPTION(m_join_tab != nullptr, "m_join_tab = 0");
    return *m_join_tab;
}

MainSinglePlayerTab& MainWindow::GetSinglePlayerTab()
{
    ASSERT_EXCEPTION(m_sp_tab != nullptr, "m_sp_tab = 0");
    return *m_sp_tab;
}

MainOptionsTab& MainWindow::GetOptionsTab()
{
    ASSERT_EXCEPTION(m_opts_tab != nullptr, "m_opts_tab == 0");
    return *m_opts_tab;
}

ReplayTab& MainWindow::GetReplaysTab()
{
    ASSERT_EXCEPTION(m_replay_tab != nullptr, "m_replay_tab = 0");
    return *m_replay_tab;
}

MainTorrentTab& MainWindow::GetDownloadsTab()
{
    ASSERT_EXCEPTION(m_torrent_tab != nullptr, "m_torrent_tab = 0");
    return *m_torrent_tab;
}

// The page is selected before the panel is added, so the focus goes to an input box on the page in
// front. If AddChatPanel gives null, the chat page still shows and only the focus step is left
// out.
void MainWindow::OpenPrivateChat(User& user, bool focus)
{
    ASSERT_LOGIC(m_chat_tab != nullptr, "m_chat_tab");
    m_notebook->SetSelection(m_notebook->GetPageIndex(m_chat_tab));
    ChatPanel* panel = m_chat_tab->AddChatPanel(user);
    if (focus && panel != nullptr)
        panel->FocusInputBox();
}

// Unlike OpenPrivateChat, this does not put the focus into the panel's input box.
void MainWindow::ShowChannelChat(Channel& channel)
{
    ASSERT_LOGIC(m_chat_tab != nullptr, "m_chat_tab");
    m_notebook->SetSelection(m_notebook->GetPageIndex(m_chat_tab));
    m_chat_tab->AddChatPanel(channel);
}

void MainWindow::ShowSinglePlayerTab()
{
    m_notebook->SetSelection(m_notebook->GetPageIndex(m_sp_tab));
}

// The number belongs to the options page's own notebook and is not one of the PAGE_ constants.
void MainWindow::ShowConfigure(int page)
{
    m_notebook->SetSelection(m_notebook->GetPageIndex(m_opts_tab));
    m_opts_tab->SetSelection(page);
}

ChatPanel* MainWindow::GetChannelChatPanel(const wxString& channel)
{
    return m_chat_tab->GetChannelChatPanel(channel);
}

// The answer depends on the main notebook's selected page alone: with the options page selected
// the result is null, even if a chat panel is open behind it.
ChatPanel* MainWindow::GetActiveChatPanel()
{
    const int selected = m_notebook->GetSelection();
    // wxNOT_FOUND is no valid index, so it becomes a null page before GetPage could be called with
    // it.
    wxWindow* page = selected == wxNOT_FOUND ? nullptr : m_notebook->GetPage(selected);
    if (page != nullptr && page == m_chat_tab)
        return m_chat_tab->GetActiveChatPanel();
    if (page != nullptr && page == m_join_tab)
        return m_join_tab->GetActiveChatPanel();
    return nullptr;
}

void MainWindow::ShowChannelChooser()
{
    // A chooser already on screen keeps its rows; going on would empty the list under the user's
    // eyes and ask the server again.
    if (m_channel_chooser_dlg->IsShown())
        return;
    if (!m_ui.IsConnected()) {
        ShowCustomMessageBox(BOX_KIND_LOBBY, _("You need to be connected to server to view channel list"),
                             _("Not connected"), wxOK | wxICON_INFORMATION);
        return;
    }
    // Clearing comes before the request, so that rows from an earlier showing go and no row of the
    // new answer can be lost.
    m_channel_chooser_dlg->ClearChannels();
    m_ui.GetServer().RequestChannels();
    m_channel_chooser_dlg->Show();
}

// Adds the row whether or not the dialog is shown; rows pile up until ShowChannelChooser next
// clears them.
void MainWindow::OnChannelList(const wxString& channel, const int& numusers, const wxString& topic)
{
    m_channel_chooser_dlg->AddChannel(channel, numusers, topic);
}

// The multiplayer page goes first. If it throws, the single player page is not refreshed, and the
// last log message tells how far the reload got.
void MainWindow::OnCorvaneReloaded()
{
    wxLogVerbose("OnCorvaneReloaded (  )");
    wxLogMessage("Reloading join tab");
    GetJoinTab().OnCorvaneReloaded();
    wxLogMessage("Join tab updated");
    wxLogMessage("Reloading Singleplayer tab");
    GetSinglePlayerTab().OnCorvaneReloaded();
    wxLogMessage("Singleplayer tab updated");
}

void MainWindow::SetTabIcons()
{
    // Read afresh on each call, so calling this after the option has changed turns the icons on or
    // off; the null bitmap removes an icon set earlier.
    const bool shown = settings().GetUseTabIcons();
    // By page, not by position: the icons follow pages the user has moved.
    for (int page = 0; page < PAGE_COUNT; ++page) {
        // Wherever the downloads page sits, it gets TabIcon(5), because the loop counts PAGE_
        // constants and asks the notebook for the index.
        const int index = m_notebook->GetPageIndex(Page(page));
        if (index != wxNOT_FOUND)
            m_notebook->SetPageBitmap(index, shown ? TabIcon(page) : wxNullBitmap);
    }
    Refresh();
}

void MainWindow::UpdateTorrentMenu()
{
    // Both ids are removed, so that one torrent item remains after the insert whichever was there
    // before. The lookup covers the first call, when the menu has neither.
    for (int id : {ID_MENU_STOP_TORRENT, ID_MENU_START_TORRENT})
        if (m_tools_menu->FindItem(id) != nullptr)
            m_tools_menu->Destroy(id);
    // The item offers the opposite of the present state: stop while connected, start otherwise.
    if (torrent().IsConnectedToTorrentSystem())
        m_tools_menu->Insert(kTorrentItemPosition, ID_MENU_STOP_TORRENT, _("Manually &Stop Torrent System"));
    else
        m_tools_menu->Insert(kTorrentItemPosition, ID_MENU_START_TORRENT, _("Manually &Start Torrent System"));
}

// Rebuilding at the moment a menu opens keeps the torrent item current without the download system
// having to tell this window of changes.
void MainWindow::OnAnyMenuOpen(wxMenuEvent& event)
{
    UpdateTorrentMenu();
    event.Skip();
}

void MainWindow::OnPageChanged(wxAuiNotebookEvent& event)
{
    // Skipped up front, so that the event also goes on to other handlers when one of the returns
    // below is taken.
    event.Skip();
    // The pages' own notebooks report their changes up here too.
    if (event.GetEventObject() != m_notebook)
        return;
    const int selected = event.GetSelection();
    wxWindow* page = selected == wxNOT_FOUND ? nullptr : m_notebook->GetPage(selected);
    // Of the six pages, only chat and multiplayer lead to a connection attempt; turning to options
    // or replays while offline leaves the program offline.
    if (page == nullptr || (page != m_chat_tab && page != m_join_tab))
        return;
    // The first page added while the window is built connects nothing.
    if (!m_ui.IsConnected() && m_ui.IsMainWindowCreated())
        Reported("Connecting", [this] { m_ui.Connect(); });
}

// Opens the connect window, whereas a page change calls Connect() directly; a failure of either is
// logged under "Connecting".
void MainWindow::OnConnectMenu(wxCommandEvent& /*event*/)
{
    Reported("Connecting", [this] { m_ui.ShowConnectWindow(); });
}

void MainWindow::OnDisconnectMenu(wxCommandEvent& /*event*/)
{
    Reported("Disconnecting", [this] { m_ui.Disconnect(); });
}

void MainWindow::OnSaveOptionsMenu(wxCommandEvent& /*event*/)
{
    settings().SaveSettings();
}

// The destructor calls Quit() as well, so a quit from the menu that ends in the frame's
// destruction reaches the controller a second time.
void MainWindow::OnQuitMenu(wxCommandEvent& /*event*/)
{
    Reported("Quitting", [this] { m_ui.Quit(); });
}

void MainWindow::OnJoinChannelMenu(wxCommandEvent& /*event*/)
{
    // While offline the command ends without a message, unlike ShowChannelChooser, which shows a
    // box.
    if (!m_ui.IsConnected())
        return;
    wxString answer;
    if (m_ui.AskText(_("Join channel..."), _("Name of channel to join"), answer, wxTextEntryDialogStyle))
        m_ui.JoinChannel(answer, wxEmptyString);
}

void MainWindow::OnChannelListMenu(wxCommandEvent& /*event*/)
{
    ShowChannelChooser();
}

void MainWindow::OnPrivateChatMenu(wxCommandEvent& /*event*/)
{
    if (!m_ui.IsConnected())
        return;
    wxString answer;
    if (!m_ui.AskText(_("Open Private Chat..."), _("Name of user"), answer, wxTextEntryDialogStyle))
        return;
    Server& server = m_ui.GetServer();
    // UserExists is asked first, so GetUser is called only for a name the server knows; an unknown
    // name ends the command silently.
    if (server.UserExists(answer))
        OpenPrivateChat(server.GetUser(answer), true);
}

void MainWindow::OnAutojoinMenu(wxCommandEvent& /*event*/)
{
    m_autojoin_dlg = new AutojoinChannelDialog(this);
    m_autojoin_dlg->Show();
}

void MainWindow::OnReloadContentMenu(wxCommandEvent& /*event*/)
{
    Reported("Reloading the content library", [this] { m_ui.ReloadCorvane(); });
}

void MainWindow::OnVersionCheckMenu(wxCommandEvent& /*event*/)
{
    updater().CheckForUpdates();
}

void MainWindow::OnAboutMenu(wxCommandEvent& /*event*/)
{
    wxAboutBox(LobbyAboutInfo(), this);
}

void MainWindow::OnLanguageMenu(wxCommandEvent& /*event*/)
{
    // The cast gives null if the running application is of another class; then, as when
    // SelectLanguage() returns false, no restart notice appears.
    auto* app = dynamic_cast<VossmereApp*>(wxTheApp);
    if (app == nullptr || !app->SelectLanguage())
        return;
    // The menu and tab labels were translated when the window was built, so they keep the old
    // language until a restart. The box is not modal, so work can go on meanwhile.
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("You need to restart Vossmere for the language change to take effect."),
                                _("Restart required"), wxOK | wxICON_WARNING);
}

void MainWindow::OnBugReportMenu(wxCommandEvent& /*event*/)
{
    // Stays empty while offline or when the lookup below fails its assertion; the report page
    // opens in both cases.
    wxString nick;
    if (m_ui.IsConnected()) {
        try {
            nick = m_ui.GetServer().GetMe().GetNick();
        } catch (const assert_exception&) {
            // Not logged in yet: no reporter.
        }
    }
    m_ui.OpenWebBrowser(BugReportUrl(nick));
}

void MainWindow::OnDocumentationMenu(wxCommandEvent& /*event*/)
{
    m_ui.OpenWebBrowser(kHomePageUrl);
}

void MainWindow::OnTorrentStartMenu(wxCommandEvent& /*event*/)
{
    // Stored before connecting, so the manual mode is set even if the connection then fails. The
    // menu item itself changes the next time a menu opens.
    settings().SetTorrentAutoStartMode(kTorrentStartManual);
    torrent().ConnectToTorrentSystem(0);
}

void MainWindow::OnTorrentStopMenu(wxCommandEvent& /*event*/)
{
    // The same mode as for a manual start, so neither command leaves an earlier start mode in
    // force.
    settings().SetTorrentAutoStartMode(kTorrentStartManual);
    torrent().DisconnectFromTorrentSystem();
}
