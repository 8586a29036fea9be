// Connecting, registering and logging in. The connect window, the agreement dialog and
// the server's chat page are not built yet: the connect window is shown only once
// something has made one, the agreement is taken as declined, and no chat panel shows the
// connection's progress.
#include "ui/ui.h"

#include "battlelist/mainjoinbattletab.h"
#include "chat/mainchattab.h"
#include "core/checks.h"
#include "core/settings.h"
#include "net/naxserver.h"
#include "net/socket.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"

#include <wx/dialog.h>
#include <wx/log.h>

void Ui::Connect()
{
    Settings& store = settings();
    if (!store.GetAutoConnect()) {
        ShowConnectWindow();
        return;
    }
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
    Socket* sock = m_serv->GetSocket();
    m_serv->SetSocket(nullptr);
    delete sock;
    delete m_serv;
    m_serv = nullptr;
}

void Ui::ShowConnectWindow()
{
    ASSERT_LOGIC(m_main_win != nullptr, "m_main_win = 0");
    if (m_con_win == nullptr)
        return;
    m_con_win->CentreOnParent(wxBOTH);
    m_con_win->Show();
}

void Ui::DoConnect(const wxString& servername, const wxString& username, const wxString& password)
{
    Settings& store = settings();
    ASSERT_LOGIC(store.ServerExists(servername), "Server does not exist in settings");
    Disconnect();

    NaxServer* serv = new NaxServer();
    m_serv = serv;
    serv->SetSocket(new Socket(*serv));
    serv->SetUsername(username);
    serv->SetPassword(password);

    // Only a hash is ever stored, and only when the user asked for it.
    if (!store.GetServerAccountSavePass(servername))
        store.SetServerAccountPass(servername, wxEmptyString);
    else if (serv->IsPasswordHash(password))
        store.SetServerAccountPass(servername, password);
    else
        store.SetServerAccountPass(servername, serv->GetPasswordHash(password));
    store.SaveSettings();

    serv->Connect(store.GetServerHost(servername), store.GetServerPort(servername));
}

bool Ui::DoRegister(const wxString& servername, const wxString& username, const wxString& password,
                    wxString& reason)
{
    Settings& store = settings();
    ASSERT_LOGIC(store.ServerExists(servername), "Server does not exist in settings");
    NaxServer serv;
    Socket* sock = new Socket(serv, true);
    serv.SetSocket(sock);
    const bool registered =
        serv.Register(store.GetServerHost(servername), store.GetServerPort(servername), username, password, reason);
    // The socket reports its closing to its owner: it goes first.
    serv.SetSocket(nullptr);
    delete sock;
    return registered;
}

void Ui::OnConnected(Server& /*server*/, const wxString& /*server_name*/, const wxString& /*server_ver*/,
                     bool /*supported*/)
{
    wxLogVerbose("OnConnected (  )");
    IsTarnelCompatible();
    mw().GetJoinTab().OnConnected();
}

void Ui::OnLoggedIn()
{
    if (m_main_win != nullptr)
        m_main_win->GetChatTab().RejoinChannels();
}

void Ui::OnDisconnected(Server& /*server*/)
{
    if (m_main_win == nullptr)
        return;
    wxLogVerbose("OnDisconnected (  )");
    m_main_win->GetJoinTab().LeaveCurrentBattle();
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("Disconnected from server"), _("Not online"),
                                wxOK | wxICON_EXCLAMATION);
}

void Ui::OnAcceptAgreement(const wxString& /*agreement*/)
{
    wxLogVerbose("OnAcceptAgreement (  )");
}
