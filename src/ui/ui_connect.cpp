// Connecting, registering and logging in: the one lobby connection the controller owns,
// the short-lived client of a registration, and what the server events report of the
// connection (greeting, login, loss, terms agreement).
#include "ui/ui.h"

#include "battlelist/battlelisttab.h"
#include "battlelist/mainjoinbattletab.h"
#include "chat/chatpanel.h"
#include "chat/mainchattab.h"
#include "core/checks.h"
#include "core/settings.h"
#include "net/naxserver.h"
#include "net/socket.h"
#include "ui/agreementdialog.h"
#include "ui/connectwindow.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"

#include <wx/log.h>

void Ui::Connect()
{
    Settings& store = settings();
    if (!store.GetAutoConnect()) {
        ShowConnectWindow();
        return;
    }
    // A later ShowConnectWindow builds a new one.
    m_con_win = nullptr;
    const wxString server = store.GetDefaultServer();
    DoConnect(server, store.GetServerAccountNick(server), store.GetServerAccountPass(server));
}

void Ui::Reconnect()
{
    Settings& store = settings();
    const wxString server = store.GetDefaultServer();
    wxString password = store.GetServerAccountPass(server);
    if (!store.GetServerAccountSavePass(server) && !AskPassword(_("Server password"), _("Password"), password))
        return;
    if (IsConnected())
        Disconnect();
    DoConnect(server, store.GetServerAccountNick(server), password);
}

void Ui::Disconnect()
{
    if (m_serv == nullptr)
        return;
    // Reports the loss (OnDisconnected) before it returns when the client was connected.
    m_serv->Disconnect();
    // The socket reports its closing to its owner: it goes first.
    Socket* sock = m_serv->GetSocket();
    m_serv->SetSocket(nullptr);
    delete sock;
    delete m_serv;
    m_serv = nullptr;
}

void Ui::ShowConnectWindow()
{
    if (m_con_win == nullptr) {
        ASSERT_LOGIC(m_main_win != nullptr, "m_main_win = 0");
        m_con_win = new ConnectWindow(m_main_win, *this);
    }
    m_con_win->CentreOnParent(wxBOTH);
    m_con_win->Show();
}

void Ui::DoConnect(const wxString& servername, const wxString& username, const wxString& password)
{
    Settings& store = settings();
    ASSERT_LOGIC(store.ServerExists(servername), "Server does not exist in settings");
    wxRecursionGuard setting_up(m_setting_up_connection);
    if (setting_up.IsInside()) {
        wxLogMessage("A connection is being set up: not connecting again.");
        return;
    }
    Disconnect();

    NaxServer* serv = new NaxServer();
    m_serv = serv;
    serv->SetSocket(new Socket(*serv));
    serv->SetUsername(username);
    serv->SetPassword(password);

    // Only a hash is ever stored, and only when the user asked for it. The password itself
    // goes into no log line.
    if (!store.GetServerAccountSavePass(servername))
        store.SetServerAccountPass(servername, wxEmptyString);
    else if (serv->IsPasswordHash(password))
        store.SetServerAccountPass(servername, password);
    else
        store.SetServerAccountPass(servername, serv->GetPasswordHash(password));
    store.SaveSettings();

    const wxString host = store.GetServerHost(servername);
    const int port = store.GetServerPort(servername);

    ChatPanel* panel = mw().GetChatTab().AddChatPanel(*serv, servername);
    serv->m_ui.panel = panel;
    if (panel != nullptr)
        panel->StatusMessage("Connecting to server " + servername + "...");

    serv->Connect(host, port);
}

bool Ui::DoRegister(const wxString& servername, const wxString& username, const wxString& password,
                    wxString& reason)
{
    Settings& store = settings();
    ASSERT_LOGIC(store.ServerExists(servername), "Server does not exist in settings");
    // A client of its own: the running connection, if any, is not touched.
    NaxServer serv;
    Socket* sock = new Socket(serv, true);
    serv.SetSocket(sock);
    const bool registered =
        serv.Register(store.GetServerHost(servername), store.GetServerPort(servername), username, password, reason);
    serv.SetSocket(nullptr);
    delete sock;
    return registered;
}

void Ui::OnConnected(Server& server, const wxString& server_name, const wxString& /*server_ver*/,
                     bool /*supported*/)
{
    wxLogVerbose("OnConnected (  )");
    // Its answer changes nothing here: it tells the user itself.
    IsTarnelCompatible();
    if (server.m_ui.panel != nullptr)
        server.m_ui.panel->StatusMessage("Connected to " + server_name + ".");
    mw().GetJoinTab().OnConnected();
}

void Ui::OnLoggedIn()
{
    if (m_main_win != nullptr)
        m_main_win->GetChatTab().RejoinChannels();
}

void Ui::OnDisconnected(Server& server)
{
    if (m_main_win == nullptr)
        return;
    wxLogVerbose("OnDisconnected (  )");
    MainJoinBattleTab& join = m_main_win->GetJoinTab();
    join.LeaveCurrentBattle();
    join.GetBattleListTab().RemoveAllBattles();
    if (ChatPanel* panel = server.m_ui.panel) {
        panel->StatusMessage(_("Disconnected from server."));
        // Writes its closing line, closes its log and clears the server's panel.
        panel->SetServer(nullptr);
    }
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("Disconnected from server"), _("Not online"),
                                wxOK | wxICON_EXCLAMATION);
}

void Ui::OnAcceptAgreement(const wxString& agreement)
{
    AgreementDialog dialog(m_main_win, agreement);
    // Only Yes accepts: No and closing the dialog leave the connection without a login.
    if (dialog.ShowModal() != 1 || m_serv == nullptr)
        return;
    m_serv->AcceptAgreement();
    m_serv->Login();
}
