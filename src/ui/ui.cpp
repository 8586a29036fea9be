#include "ui/ui.h"

#include "battlelist/mainjoinbattletab.h"
#include "chat/mainchattab.h"
#include "content/icorvane.h"
#include "core/checks.h"
#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "downloads/maintorrenttab.h"
#include "downloads/torrentwrapper.h"
#include "downloads/updater.h"
#include "engine/tarnel.h"
#include "model/battle.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/connectwindow.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/sound.h"
#include "ui/tarnelcompatibility.h"

#include <wx/log.h>
#include <wx/textdlg.h>

#include <exception>

Ui& ui()
{
    static GlobalObjectHolder<Ui> holder;
    return holder.GetInstance();
}

Ui::Ui()
{
    m_main_win = new MainWindow(*this);
    SetLobbyBoxParent(m_main_win);
    m_tarnel = new Tarnel(*this);
}

Ui::~Ui()
{
    // At exit the other global objects may already refuse access; a destructor must not throw.
    try {
        Disconnect();
    } catch (const std::exception& e) {
        wxLogError("Disconnecting at exit: %s", e.what());
    }
    if (MainWindow* win = m_main_win)
        delete win; // its destructor forgets it here
    delete m_tarnel;
}

void Ui::OnMainWindowDestruct()
{
    m_main_win = nullptr;
    // A child of the main window: it has gone with it.
    m_con_win = nullptr;
}

bool Ui::IsConnected() const
{
    return m_serv != nullptr && m_serv->IsConnected();
}

MainWindow& Ui::mw()
{
    ASSERT_LOGIC(m_main_win != nullptr, "m_main_win = 0");
    return *m_main_win;
}

Server& Ui::GetServer()
{
    ASSERT_LOGIC(m_serv != nullptr, "m_serv NULL!");
    return *m_serv;
}

ChatPanel* Ui::GetActiveChatPanel()
{
    return m_main_win != nullptr ? m_main_win->GetActiveChatPanel() : nullptr;
}

ChatPanel* Ui::GetChannelChatPanel(const wxString& channel)
{
    return m_main_win != nullptr ? m_main_win->GetChannelChatPanel(channel) : nullptr;
}

bool Ui::IsThisMe(const wxString& nick) const
{
    if (!IsConnected())
        return false;
    try {
        return m_serv->GetMe().GetNick() == nick;
    } catch (const assert_exception&) {
        // Connected, but the own user is not listed yet (before the login's end).
        return false;
    }
}

bool Ui::IsThisMe(const User& user) const
{
    return IsThisMe(user.GetNick());
}

bool Ui::IsTarnelRunning() const
{
    return m_tarnel->IsRunning();
}

void Ui::JoinChannel(const wxString& name, const wxString& password)
{
    if (m_serv != nullptr)
        m_serv->JoinChannel(name, password);
}

int Ui::TestHostPort(unsigned int port)
{
    return GetServer().TestOpenPort(port);
}

bool Ui::Ask(const wxString& heading, const wxString& question)
{
    mw();
    return ShowCustomMessageBox(BOX_KIND_LOBBY, question, heading, wxYES_NO) == wxYES;
}

bool Ui::AskText(const wxString& heading, const wxString& question, wxString& answer, long style)
{
    wxTextEntryDialog dialog(&mw(), question, heading, answer, style);
    const int result = dialog.ShowModal();
    answer = dialog.GetValue();
    return result == wxID_OK;
}

bool Ui::AskPassword(const wxString& heading, const wxString& message, wxString& password)
{
    wxPasswordEntryDialog dialog(&mw(), message, heading, password, wxOK | wxCANCEL | wxCENTRE);
    const int result = dialog.ShowModal();
    password = dialog.GetValue();
    return result == wxID_OK;
}

bool Ui::OnPresetRequiringMap(const wxString& mapname)
{
    mw();
    const wxString message = _("The selected preset requires the map ") + mapname +
                             _(". Should it be downloaded?                                     \n"
                               " Selecting \"no\" will remove the missing map from the preset.\n"
                               "                                    Please reselect the preset after download finished");
    if (ShowCustomMessageBox(BOX_KIND_LOBBY, message, _("Map missing"), wxYES_NO) != wxYES)
        return false;
    DownloadMap(wxEmptyString, mapname);
    return true;
}

void Ui::OnRing(const wxString& /*from*/)
{
    if (m_main_win == nullptr)
        return;
    m_main_win->RequestUserAttention(wxUSER_ATTENTION_INFO);
    if (settings().GetChatPMSound())
        sound().PlayRingSound();
}

void Ui::OnTarnelStarting()
{
    m_ingame = true;
    torrent().SetIngameStatus(true);
}

bool Ui::StartEngine(const std::function<bool(Tarnel&)>& start)
{
    // Refused by the launcher (and logged there): the running game keeps its state.
    if (m_tarnel->IsRunning())
        return start(*m_tarnel);
    OnTarnelStarting();
    const bool started = start(*m_tarnel);
    // Nothing runs that would ever end this game.
    if (!started && !m_tarnel->IsRunning())
        OnTarnelTerminated(false);
    return started;
}

bool Ui::WatchReplay(const wxString& filename)
{
    return StartEngine([&filename](Tarnel& tarnel) { return tarnel.RunReplay(filename); });
}

bool Ui::StartSinglePlayerGame(SinglePlayerBattle& battle)
{
    return StartEngine([&battle](Tarnel& tarnel) { return tarnel.Run(battle); });
}

void Ui::StartHostedBattle()
{
    ASSERT_LOGIC(m_serv != nullptr, "m_serv = 0");
    m_serv->StartHostedBattle();
    Settings& store = settings();
    if (IBattle* battle = m_serv->GetCurrentBattle())
        store.SetLastHostMap(battle->GetHostMapName());
    store.SaveSettings();
}

void Ui::OnTarnelTerminated(bool /*terminated*/)
{
    m_ingame = false;
    torrent().SetIngameStatus(false);
    // After a lost connection there is no one to tell, and the own user may be gone.
    if (m_serv == nullptr || !m_serv->IsOnline())
        return;
    User& me = m_serv->GetMe();
    me.GetStatus().in_game = false;
    me.SendMyUserStatus();
    // A replay or a single-player game ends out of any battle: nothing to unlock, and the
    // server's current battle is asked only when there is one.
    if (me.GetBattle() == nullptr)
        return;
    try {
        IBattle* current = m_serv->GetCurrentBattle();
        auto* battle = dynamic_cast<Battle*>(current);
        if (battle != nullptr && battle->IsFounderMe() && battle->GetAutoLockOnStart()) {
            battle->SetIsLocked(false);
            battle->SendHostInfo(HI_Locked);
        }
    } catch (const assert_exception&) {
        // The own user in a battle the server does not hold as current: logged already.
    }
}

void Ui::ReloadCorvane()
{
    corvane().ReloadCorvaneLib();
    if (m_main_win != nullptr)
        m_main_win->OnCorvaneReloaded();
}

bool Ui::IsTarnelCompatible()
{
    return CheckTarnelCompatibility(GetServer().GetRequiredEngineVersion(), settings(), [this] { ReloadCorvane(); });
}

void Ui::ShowMainWindow()
{
    mw().Show();
}

void Ui::Quit()
{
    MainWindow& win = mw();
    settings().SaveSettings();
    win.CloseSettingsEditor();
    // From the main window's destructor the close has no further effect.
    if (!win.IsClosingDown())
        win.Close();
    if (m_con_win != nullptr)
        m_con_win->Close();
    if (m_serv != nullptr)
        m_serv->Disconnect();
}

void Ui::OnUpdate(int mselapsed)
{
    // The log's lines reach standard output by every tick at the latest, even while the
    // event loop never runs out of events.
    wxLog::FlushActive();
    if (m_serv != nullptr)
        m_serv->Update(mselapsed);

    const TickPlan plan = PlanTick(m_tick, !m_tick.first_tick_done && settings().GetAutoUpdate());
    // After the main window is gone the ticks go on until the program ends.
    if (m_main_win != nullptr) {
        if (plan.refresh_join_tab) {
            try {
                m_main_win->GetJoinTab().Update();
            } catch (const assert_exception&) {
            }
        }
        if (plan.refresh_chat_tab) {
            try {
                m_main_win->GetChatTab().Update();
            } catch (const assert_exception&) {
            }
        }
    }
    if (plan.check_for_updates)
        updater().CheckForUpdates();
    if (plan.torrent_step) {
        TorrentWrapper& downloads = torrent();
        const bool logged_in = m_serv != nullptr && m_serv->IsOnline();
        switch (TorrentAutoStart(settings().GetTorrentAutoStartMode(), logged_in,
                                 downloads.IsConnectedToTorrentSystem())) {
        case TorrentAutoStartAction::Connect:
            downloads.ConnectToTorrentSystem(0);
            break;
        case TorrentAutoStartAction::Disconnect:
            downloads.DisconnectFromTorrentSystem();
            break;
        case TorrentAutoStartAction::None:
            break;
        }
        if (m_main_win != nullptr)
            m_main_win->GetDownloadsTab().OnUpdate();
    }
    torrent().OnUpdate();
    RequestPendingDownloads();
}
