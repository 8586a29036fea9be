// What the lobby model reports, routed to the window that shows the changed object, and
// the services the windows call: messages, the web browser, downloads and presets.
#include "ui/ui.h"

#include "battlelist/battlelisttab.h"
#include "battlelist/mainjoinbattletab.h"
#include "battleroom/battleroomtab.h"
#include "battleroom/mainsingleplayertab.h"
#include "chat/chatpanel.h"
#include "chat/mainchattab.h"
#include "content/icorvane.h"
#include "core/settings.h"
#include "downloads/torrentwrapper.h"
#include "engine/tarnel.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <vector>

namespace {

// Logged by the channel events when the channel has no panel bound; the event itself is then
// dropped.
const char* const kNoPanel = "ud->panel NULL";

// Whether the configured browser could be started at all: an absolute or relative path
// must be an executable file, a bare name one found on the search path. The process is
// started without waiting, so a later failure of its start would go unseen.
bool IsStartable(const wxString& program)
{
    wxString path = program;
    // A name without a separator, such as "firefox", is looked up in the directories of PATH; if
    // none holds it the path becomes empty and the test below fails.
    if (program.Find(wxFILE_SEP_PATH) == wxNOT_FOUND) {
        wxPathList dirs;
        dirs.AddEnvList("PATH");
        path = dirs.FindAbsoluteValidPath(program);
    }
    // Directories are ruled out separately, because on Unix they usually carry the execute
    // permission as well.
    return !path.empty() && !wxDirExists(path) && wxFileName::IsFileExecutable(path);
}

// The address goes to the browser as its one argument, whatever blanks or quotes the link
// holds.
bool StartBrowser(const wxString& program, const wxString& url)
{
    if (!IsStartable(program))
        return false;
    const wchar_t* argv[] = {program.wc_str(), url.wc_str(), nullptr};
    // An asynchronous start returns at once, and 0 means that the process could not be started.
    return wxExecute(argv, wxEXEC_ASYNC) != 0;
}

// The relay host's copy of the start script, written beside the engine's own.
void WriteRelayScript(const wxString& script)
{
    // Failures are logged or swallowed here, so the caller goes on to send the script whether or
    // not the copy was written.
    const wxString path = wxFileName(settings().GetTarnelDataDir(), "relayhost_script.txt").GetFullPath();
    try {
        if (!wxFileName::IsFileWritable(path))
            wxLogError("Access denied to script.txt.");
        // Opening for writing empties an existing file, so nothing of an earlier script remains
        // behind a shorter one.
        wxFile file(path, wxFile::write);
        if (file.IsOpened())
            file.Write(script, wxConvUTF8);
    } catch (...) {
        // The script still goes to the relay host.
    }
}

// The steps that need the room of the battle run when a room shows it; an error on the
// way (already logged where it was raised) ends them silently.
template <class Steps>
void InRoomOf(MainJoinBattleTab& join, const IBattle& battle, Steps steps)
{
    // Battles are compared by address, not by an id: the room must hold the very object that the
    // event names. With no room, or a room of another battle, the steps are skipped and the caller
    // continues.
    BattleRoomTab* room = join.FindBattleRoomTab();
    if (room == nullptr || &room->GetBattle() != &battle)
        return;
    try {
        steps(*room);
    } catch (...) {
    }
}

} // namespace

// Redraws the user in the list of each channel that has a panel and holds the user; other channels
// are passed over. Changes of a user's status or battle end here, so the user's data must be up to
// date before the call.
void Ui::RefreshNickLists(User& user)
{
    if (m_serv == nullptr)
        return;
    const wxString nick = user.GetNick();
    for (int i = 0; i < m_serv->GetNumChannels(); ++i) {
        Channel& channel = m_serv->GetChannel(i);
        if (channel.uidata.panel != nullptr && channel.UserExists(nick))
            channel.uidata.panel->UserStatusUpdated(user);
    }
}

// --- Users.

void Ui::OnUserOnline(User& user)
{
    if (m_main_win != nullptr)
        m_main_win->GetChatTab().OnUserConnected(user);
}

// The chat tab hears of it first, while the user is still linked to the private chat panel. Then
// the link is cut on both sides, so that neither the panel nor the user keeps a pointer to the
// other.
void Ui::OnUserOffline(User& user)
{
    if (m_main_win == nullptr)
        return;
    m_main_win->GetChatTab().OnUserDisconnected(user);
    if (ChatPanel* panel = user.uidata.panel) {
        panel->SetUser(nullptr);
        user.uidata.panel = nullptr;
    }
}

void Ui::OnUserStatusChanged(User& user)
{
    if (m_main_win == nullptr)
        return;
    RefreshNickLists(user);
    if (user.GetStatus().in_game)
        m_main_win->GetJoinTab().GetBattleListTab().UserUpdate(user);
}

// --- Server and channels.

void Ui::OnMotd(Server& server, const wxString& message)
{
    // Without a panel the greeting is dropped silently, unlike a server message, which falls back
    // to a message box.
    if (ChatPanel* panel = server.m_ui.panel)
        panel->Motd(message);
}

void Ui::OnUnknownCommand(Server& server, const wxString& command, const wxString& params)
{
    if (ChatPanel* panel = server.m_ui.panel)
        panel->UnknownCommand(command, params);
}

// A server message must not get lost for want of a panel, hence the message box; ShowMessage in
// turn shows nothing without a main window.
void Ui::OnServerMessage(Server& server, const wxString& message)
{
    if (ChatPanel* panel = server.m_ui.panel)
        panel->StatusMessage(message);
    else
        ShowMessage(_("Server message"), message);
}

void Ui::OnJoinedChannelSuccessful(Channel& chan)
{
    if (m_main_win == nullptr)
        return;
    wxLogVerbose("OnJoinedChannelSuccessful (  )");
    // The channel's page binds its panel anew.
    chan.uidata.panel = nullptr;
    m_main_win->ShowChannelChat(chan);
}

void Ui::OnChannelMessage(const wxString& channel, const wxString& msg)
{
    // The channel comes as a name here, so its panel is looked up; if there is none the message is
    // dropped without a log line.
    if (ChatPanel* panel = GetChannelChatPanel(channel))
        panel->StatusMessage(msg);
}

void Ui::OnChannelTopic(Channel& channel, const wxString& user, const wxString& topic)
{
    wxLogVerbose("OnChannelTopic (  )");
    if (ChatPanel* panel = channel.uidata.panel)
        panel->SetTopic(user, topic);
    else
        wxLogError("%s", kNoPanel);
}

void Ui::OnChannelSaid(Channel& channel, User& user, const wxString& message)
{
    wxLogVerbose("OnChannelSaid (  )");
    if (ChatPanel* panel = channel.uidata.panel)
        panel->Said(user.GetNick(), message);
    else
        wxLogError("%s", kNoPanel);
}

void Ui::OnChannelDidAction(Channel& channel, User& user, const wxString& action)
{
    wxLogVerbose("OnChannelDidAction (  )");
    if (ChatPanel* panel = channel.uidata.panel)
        panel->DidAction(user.GetNick(), action);
    else
        wxLogError("%s", kNoPanel);
}

void Ui::OnUserJoinedChannel(Channel& channel, User& user)
{
    if (ChatPanel* panel = channel.uidata.panel)
        panel->Joined(user);
    else
        wxLogError("%s", kNoPanel);
}

void Ui::OnChannelJoin(Channel& channel, User& user)
{
    if (ChatPanel* panel = channel.uidata.panel)
        panel->OnChannelJoin(user);
    else
        wxLogError("%s", kNoPanel);
}

// A missing panel is logged as an error for other users only. The own user is recognised by
// address, so the caller must pass the server's own User object, not a copy.
void Ui::OnUserLeftChannel(Channel& channel, User& user, const wxString& reason)
{
    if (ChatPanel* panel = channel.uidata.panel)
        panel->Parted(user, reason);
    else if (m_serv == nullptr || &user != &m_serv->GetMe())
        wxLogError("%s", kNoPanel);
    // else: the server confirms my own leaving, whose page let go of the channel already.
}

// The user is the partner of the conversation in both directions; fromme only decides whose nick
// stands before the text. The private chat is opened on the first message, and the panel is read
// again afterwards because opening it is what may bind one.
void Ui::OnUserSaid(User& user, const wxString& message, bool fromme)
{
    if (m_main_win == nullptr)
        return;
    if (user.uidata.panel == nullptr)
        m_main_win->OpenPrivateChat(user, false);
    // The echo of my own message goes into the page of the user I wrote to.
    if (ChatPanel* panel = user.uidata.panel)
        panel->Said(fromme ? GetServer().GetMe().GetNick() : user.GetNick(), message);
}

// --- Battles.

void Ui::OnBattleOpened(IBattle& battle)
{
    if (m_main_win == nullptr)
        return;
    m_main_win->GetJoinTab().GetBattleListTab().AddBattle(battle);
    // The founder now has a battle, which the channel lists are told of through the status update.
    RefreshNickLists(battle.GetFounder());
}

// The windows let go of the battle first, then its members do. The second part also runs without a
// main window, since the users' pointers exist independently of any window.
void Ui::OnBattleClosed(IBattle& battle)
{
    if (m_main_win != nullptr) {
        MainJoinBattleTab& join = m_main_win->GetJoinTab();
        join.GetBattleListTab().RemoveBattle(battle);
        // The notice is for guests only, as the host closed the battle himself. An exception in
        // these steps ends at InRoomOf, so the members below are still released.
        InRoomOf(join, battle, [&](BattleRoomTab&) {
            if (!battle.IsFounderMe())
                ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("The current battle was closed by the host."),
                                            _("Battle closed"), wxOK | wxICON_INFORMATION);
            join.LeaveCurrentBattle();
        });
    }
    // Whatever the windows show, no member may keep pointing at the battle that goes.
    for (int i = 0; i < battle.GetNumUsers(); ++i) {
        User& user = battle.GetUser(i);
        // Cleared before the refresh, so that the channel lists redraw the user as one without a
        // battle.
        user.SetBattle(nullptr);
        if (m_main_win != nullptr)
            RefreshNickLists(user);
    }
}

namespace {

// The battle's row is refreshed; the multiplayer page is given back when its room shows
// the battle.
MainJoinBattleTab* RefreshBattle(MainWindow* win, IBattle& battle)
{
    if (win == nullptr)
        return nullptr;
    MainJoinBattleTab& join = win->GetJoinTab();
    join.GetBattleListTab().UpdateBattle(battle);
    // Null tells the callers that there is no page to refresh, either for want of a main window or
    // because another battle, or none, is the current one.
    return join.GetCurrentBattle() == &battle ? &join : nullptr;
}

} // namespace

// Refreshes the whole battle page; the overload with a key passes that key on, so the page can
// limit itself to the one changed setting.
void Ui::OnBattleInfoUpdated(IBattle& battle)
{
    if (MainJoinBattleTab* join = RefreshBattle(m_main_win, battle))
        join->UpdateCurrentBattle();
}

void Ui::OnBattleInfoUpdated(IBattle& battle, const wxString& key)
{
    if (MainJoinBattleTab* join = RefreshBattle(m_main_win, battle))
        join->UpdateCurrentBattle(key);
}

// The row in the battle list is refreshed for whichever battle it is, the room only when it shows
// this one. The room takes in the user before the battle page is updated, so the update finds the
// user there. The nick lists follow outside InRoomOf and are reached even if a room step throws.
void Ui::OnUserJoinedBattle(IBattle& battle, User& user)
{
    if (m_main_win == nullptr)
        return;
    MainJoinBattleTab& join = m_main_win->GetJoinTab();
    join.GetBattleListTab().UpdateBattle(battle);
    InRoomOf(join, battle, [&](BattleRoomTab& room) {
        room.OnUserJoined(user);
        OnBattleInfoUpdated(battle);
    });
    RefreshNickLists(user);
}

void Ui::OnUserLeftBattle(IBattle& battle, User& user)
{
    if (m_main_win == nullptr)
        return;
    MainJoinBattleTab& join = m_main_win->GetJoinTab();
    join.GetBattleListTab().UpdateBattle(battle);
    InRoomOf(join, battle, [&](BattleRoomTab& room) {
        room.OnUserLeft(user);
        OnBattleInfoUpdated(battle);
        // Leaving comes last, because the steps before it still work on the room. When the own
        // user goes, the page gives up the battle; when another goes, the room stays.
        if (&user == &GetServer().GetMe())
            join.LeaveCurrentBattle();
    });
    // Bots are left out, so no channel is searched for them.
    if (!user.GetBattleStatus().IsBot())
        RefreshNickLists(user);
}

// The user's entry is updated first, then the battle's row and, if it is the current battle, its
// page.
void Ui::OnUserBattleStatus(IBattle& battle, User& user)
{
    if (m_main_win == nullptr)
        return;
    m_main_win->GetJoinTab().BattleUserUpdated(user);
    OnBattleInfoUpdated(battle);
}

// The battle is entered before the checks: neither an engine library that is not loaded nor a NAT
// type other than 0 prevents the join, they only cause a warning.
void Ui::OnJoinedBattle(Battle& battle)
{
    if (m_main_win == nullptr)
        return;
    m_main_win->GetJoinTab().JoinBattle(battle);
    if (!corvane().IsLoaded())
        ShowCustomMessageBox(BOX_KIND_LOBBY,
                             _("Your tarnel settings are probably not configured correctly,\nyou should take another "
                               "look at your settings before trying\nto play online."),
                             _("Tarnel settings error"), wxOK);
    if (battle.GetNatType() != 0)
        wxLogWarning("joining game with NAT transversal");
}

void Ui::OnHostedBattle(Battle& battle)
{
    if (m_main_win != nullptr)
        m_main_win->GetJoinTab().HostBattle(battle);
}

// Everything that starts the game needs the room of this battle. If one of the steps throws, those
// after it, the engine start included, are skipped, but the battle's row is still refreshed at the
// end.
void Ui::OnBattleStarted(Battle& battle)
{
    if (m_main_win == nullptr)
        return;
    wxLogVerbose("OnBattleStarted (  )");
    MainJoinBattleTab& join = m_main_win->GetJoinTab();
    InRoomOf(join, battle, [&](BattleRoomTab&) {
        // A relay host needs the script sent to it; it is generated once, so the local copy and
        // the sent one are the same text.
        if (battle.IsRelayHosted()) {
            const wxString script = Tarnel::WriteScriptTxt(battle);
            WriteRelayScript(script);
            GetServer().SendScriptToRelayHost(script);
        }
        User& me = battle.GetMe();
        // Two separate messages go out: the battle status without the ready mark, then the user
        // status with the in-game mark. Each flag is set before its send call, which takes no
        // argument.
        me.GetBattleStatus().ready = false;
        battle.SendMyBattleStatus();
        me.GetStatus().in_game = true;
        me.SendMyUserStatus();
        // Only the host may lock the battle, and only if the automatic lock is on. The flag is set
        // before SendHostInfo, which is told merely which item changed.
        if (battle.IsFounderMe() && battle.GetAutoLockOnStart()) {
            battle.SetIsLocked(true);
            battle.SendHostInfo(HI_Locked);
        }
        // Started last, after the server has been told of the new state. The battle is captured by
        // reference, so it has to outlive the call of this function object.
        StartEngine([&battle](Tarnel& tarnel) { return tarnel.Run(battle); });
    });
    join.GetBattleListTab().UpdateBattle(battle);
}

void Ui::OnRequestBattleStatus(Battle& battle)
{
    if (m_main_win == nullptr)
        return;
    // The request is answered only while a room shows the battle; otherwise it is dropped.
    InRoomOf(m_main_win->GetJoinTab(), battle, [&](BattleRoomTab&) { battle.OnRequestBattleStatus(); });
}

// The battle argument is unused: the text goes to the chat of whatever room is open, and nowhere
// if there is none.
void Ui::OnSaidBattle(IBattle& /*battle*/, const wxString& nick, const wxString& msg)
{
    if (m_main_win == nullptr)
        return;
    if (BattleRoomTab* room = m_main_win->GetJoinTab().FindBattleRoomTab())
        room->GetChatPanel().Said(nick, msg);
}

void Ui::OnBattleAction(IBattle& /*battle*/, const wxString& nick, const wxString& msg)
{
    if (m_main_win == nullptr)
        return;
    if (BattleRoomTab* room = m_main_win->GetJoinTab().FindBattleRoomTab())
        room->GetChatPanel().DidAction(nick, msg);
}

// --- Services.

void Ui::ShowMessage(const wxString& heading, const wxString& message)
{
    // The message box takes the text before the heading, the reverse of this method's own order.
    if (m_main_win != nullptr)
        ShowServerMessageBox(BOX_KIND_LOBBY, message, heading, wxOK);
}

void Ui::OpenWebBrowser(const wxString& url)
{
    Settings& store = settings();
    const wxString path = store.GetWebBrowserPath();
    // The literal text "use default" in the path counts like the option itself, and so does an
    // empty path.
    if (store.GetWebBrowserUseDefault() || path.empty() || path == "use default") {
        if (wxLaunchDefaultBrowser(url))
            return;
        wxLogWarning("can't launch default browser");
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("Couldn't launch browser. URL is: ") + url,
                                    _("Couldn't launch browser."), wxOK | wxICON_INFORMATION);
        return;
    }
    // A configured browser that fails is not replaced by the default one; the user gets the
    // address and the path in a message instead.
    if (StartBrowser(path, url))
        return;
    wxLogWarning("can't launch browser: %s", path);
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                _("Couldn't launch browser. URL is: ") + url + _("\nBroser path is: ") + path,
                                _("Couldn't launch browser."), wxOK | wxICON_INFORMATION);
}

// The hash is preferred, and the name is used only when the hash is empty. While the download
// system is not connected the request is kept and a connection started; once connected it goes out
// directly. With both empty nothing is requested, though the connection is still attempted.
void Ui::DownloadMap(const wxString& hash, const wxString& name)
{
    TorrentWrapper& downloads = torrent();
    if (!downloads.IsConnectedToTorrentSystem()) {
        // The download system asks for every hash of the list once it is connected; a
        // request by name alone waits here instead (the list holds hashes only).
        if (!hash.empty()) {
            Settings& store = settings();
            wxArrayString resume = store.GetTorrentResumeList();
            // A hash already in the list is not added again, so repeated clicks while waiting
            // leave one entry.
            if (resume.Index(hash) == wxNOT_FOUND) {
                resume.Add(hash);
                store.SetTorrentResumeList(resume);
            }
        } else if (!name.empty() && m_pending_downloads.Index(name) == wxNOT_FOUND) {
            m_pending_downloads.Add(name);
        }
        downloads.ConnectToTorrentSystem(0);
        return;
    }
    if (!hash.empty()) {
        downloads.RequestFileByHash(hash);
    } else if (!name.empty()) {
        // The name may still wait from an earlier attempt without a connection; it is taken out so
        // that RequestPendingDownloads does not ask for it a second time.
        const int pending = m_pending_downloads.Index(name);
        if (pending != wxNOT_FOUND)
            m_pending_downloads.RemoveAt(pending);
        downloads.RequestFileByName(name);
    }
}

void Ui::DownloadMod(const wxString& hash, const wxString& name)
{
    // Maps and mods share one path, since a request is identified by its hash or name alone.
    DownloadMap(hash, name);
}

// Sends the names that DownloadMap kept while there was no connection. If there is still none they
// stay in the list for a later call.
void Ui::RequestPendingDownloads()
{
    if (m_pending_downloads.empty())
        return;
    TorrentWrapper& downloads = torrent();
    if (!downloads.IsConnectedToTorrentSystem())
        return;
    // The loop works on a copy and the list is emptied first, so a name added to it during the
    // requests is neither lost nor disturbs the loop.
    const wxArrayString names = m_pending_downloads;
    m_pending_downloads.clear();
    for (const wxString& name : names)
        downloads.RequestFileByName(name);
}

void Ui::ReloadPresetList()
{
    // Each page has its own try block, so a failure in the single player page does not keep the
    // multiplayer page from reloading.
    try {
        mw().GetSinglePlayerTab().ReloadPresetList();
    } catch (...) {
    }
    try {
        mw().GetJoinTab().ReloadPresetList();
    } catch (...) {
    }
}
