// What the lobby model reports, and the services the windows call. The chat panels, the
// battle list and the battle room are not built yet: what only they would show is
// dropped here (with no panel to find, nothing is logged about a missing one either), and
// a battle's online start waits for the battle room.
#include "ui/ui.h"

#include "battlelist/mainjoinbattletab.h"
#include "battleroom/mainsingleplayertab.h"
#include "chat/chatpanel.h"
#include "chat/mainchattab.h"
#include "core/settings.h"
#include "downloads/torrentwrapper.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"

#include <wx/log.h>
#include <wx/utils.h>

void Ui::OnUserOnline(User& user)
{
    if (m_main_win != nullptr)
        m_main_win->GetChatTab().OnUserConnected(user);
}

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

void Ui::OnUserStatusChanged(User& /*user*/)
{
}

void Ui::OnMotd(Server& /*server*/, const wxString& /*message*/)
{
}

void Ui::OnUnknownCommand(Server& /*server*/, const wxString& /*command*/, const wxString& /*params*/)
{
}

void Ui::OnServerMessage(Server& server, const wxString& message)
{
    if (server.m_ui.panel == nullptr)
        ShowMessage(_("Server message"), message);
}

void Ui::ShowMessage(const wxString& heading, const wxString& message)
{
    if (m_main_win != nullptr)
        ShowServerMessageBox(BOX_KIND_LOBBY, message, heading, wxOK);
}

void Ui::OpenWebBrowser(const wxString& url)
{
    if (wxLaunchDefaultBrowser(url))
        return;
    wxLogWarning("can't launch default browser");
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("Couldn't launch browser. URL is: ") + url,
                                _("Couldn't launch browser."), wxOK | wxICON_INFORMATION);
}

void Ui::DownloadMap(const wxString& hash, const wxString& name)
{
    TorrentWrapper& downloads = torrent();
    if (!downloads.IsConnectedToTorrentSystem()) {
        // The download system asks for every hash of the list once it is connected.
        Settings& store = settings();
        wxArrayString resume = store.GetTorrentResumeList();
        resume.Add(hash);
        store.SetTorrentResumeList(resume);
        downloads.ConnectToTorrentSystem(0);
        return;
    }
    if (!hash.empty())
        downloads.RequestFileByHash(hash);
    else if (!name.empty())
        downloads.RequestFileByName(name);
}

void Ui::DownloadMod(const wxString& hash, const wxString& name)
{
    DownloadMap(hash, name);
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

void Ui::OnChannelMessage(const wxString& /*channel*/, const wxString& /*msg*/)
{
}

void Ui::OnChannelTopic(Channel& /*channel*/, const wxString& /*user*/, const wxString& /*topic*/)
{
    wxLogVerbose("OnChannelTopic (  )");
}

void Ui::OnChannelSaid(Channel& /*channel*/, User& /*user*/, const wxString& /*message*/)
{
    wxLogVerbose("OnChannelSaid (  )");
}

void Ui::OnChannelDidAction(Channel& /*channel*/, User& /*user*/, const wxString& /*action*/)
{
    wxLogVerbose("OnChannelDidAction (  )");
}

void Ui::OnUserJoinedChannel(Channel& /*channel*/, User& /*user*/)
{
}

void Ui::OnChannelJoin(Channel& /*channel*/, User& /*user*/)
{
}

void Ui::OnUserLeftChannel(Channel& /*channel*/, User& /*user*/, const wxString& /*reason*/)
{
}

void Ui::OnUserSaid(User& user, const wxString& /*message*/, bool /*fromme*/)
{
    if (m_main_win == nullptr)
        return;
    if (user.uidata.panel == nullptr)
        m_main_win->OpenPrivateChat(user, false);
}

void Ui::OnBattleOpened(IBattle& /*battle*/)
{
}

void Ui::OnBattleClosed(IBattle& battle)
{
    // Whatever the windows show, no member may keep pointing at the battle that goes.
    for (int i = 0; i < battle.GetNumUsers(); ++i)
        battle.GetUser(i).SetBattle(nullptr);
}

void Ui::OnBattleInfoUpdated(IBattle& /*battle*/)
{
}

void Ui::OnBattleInfoUpdated(IBattle& /*battle*/, const wxString& /*key*/)
{
}

void Ui::OnUserJoinedBattle(IBattle& /*battle*/, User& /*user*/)
{
}

void Ui::OnUserLeftBattle(IBattle& /*battle*/, User& /*user*/)
{
}

void Ui::OnUserBattleStatus(IBattle& /*battle*/, User& /*user*/)
{
}

void Ui::OnJoinedBattle(Battle& /*battle*/)
{
}

void Ui::OnHostedBattle(Battle& /*battle*/)
{
}

void Ui::OnBattleStarted(Battle& /*battle*/)
{
    if (m_main_win == nullptr)
        return;
    wxLogVerbose("OnBattleStarted (  )");
}

void Ui::OnRequestBattleStatus(Battle& /*battle*/)
{
}

void Ui::OnSaidBattle(IBattle& /*battle*/, const wxString& /*nick*/, const wxString& /*msg*/)
{
}

void Ui::OnBattleAction(IBattle& /*battle*/, const wxString& /*nick*/, const wxString& /*msg*/)
{
}

void Ui::ReloadPresetList()
{
    try {
        mw().GetSinglePlayerTab().ReloadPresetList();
    } catch (...) {
    }
    try {
        mw().GetJoinTab().ReloadPresetList();
    } catch (...) {
    }
}
