// The server events of NAT traversal, redirects, kicks, mute lists and server messages.
#include "model/serverevents.h"

#include "core/conversion.h"
#include "core/loglevel.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/customdialogs.h"
#include "ui/ui.h"

#include <wx/app.h>
#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <stdexcept>

void ServerEvents::OnHostExternalUdpPort(const int udpport)
{
    IBattle* battle = m_serv.GetCurrentBattle();
    if (battle && (battle->GetNatType() == 1 || battle->GetNatType() == 2))
        battle->SetHostPort(udpport);
}

void ServerEvents::OnMyExternalUdpSourcePort(const unsigned int udpport)
{
    if (IBattle* battle = m_serv.GetCurrentBattle())
        battle->SetMyExternalUdpSourcePort(udpport);
}

void ServerEvents::OnMyInternalUdpSourcePort(const unsigned int udpport)
{
    if (IBattle* battle = m_serv.GetCurrentBattle())
        battle->SetMyInternalUdpSourcePort(udpport);
}

void ServerEvents::OnClientIPPort(const wxString& username, const wxString& ip, unsigned int udpport)
{
    VX_LOG_MESSAGE("OnClientIPPort(%s,%s,%d)", username, ip, udpport);
    try {
        IBattle* current = m_serv.GetCurrentBattle();
        if (!current) {
            VX_LOG_MESSAGE("GetCurrentBattle() returned null");
            return;
        }
        // The current battle is one of the server's list.
        Battle& battle = m_serv.GetBattle(current->GetBattleId());
        User& user = battle.GetUser(username);
        UserBattleStatus& status = user.GetBattleStatus();
        status.ip = ip;
        status.udp_port = udpport;
        VX_LOG_MESSAGE("set to %s %d ", status.ip, status.udp_port);
        if (settings().GetShowIPAddresses())
            ui().OnBattleAction(battle, username, wxString::Format(_(" has ip=%s"), ip));
        if (battle.GetNatType() != 0 && udpport == 0)
            ui().OnBattleAction(battle, username, _(" does not really support nat traversal"));
        battle.CheckBan(user);
    } catch (const std::runtime_error&) {
        VX_LOG_MESSAGE("runtime_error inside OnClientIPPort()");
    }
}

namespace {

// The saved server at that address, or an empty name: the address:port name first.
wxString SavedServerAt(const wxString& address, unsigned int port, const wxString& name)
{
    Settings& store = settings();
    if (store.ServerExists(name))
        return name;
    for (const wxString& saved : store.GetServers())
        if (store.GetServerHost(saved).IsSameAs(address, false) && store.GetServerPort(saved) == int(port))
            return saved;
    return wxString();
}

// The user said No to a redirect: the connection that sent it ends, and says why.
void RefuseRedirect(const wxString& name)
{
    Ui& controller = ui();
    const wxString line = wxString::Format(_("Redirect to %s not followed."), name);
    if (!controller.HasServer()) {
        wxLogMessage("%s", line);
        return;
    }
    Server& server = controller.GetServer();
    if (server.m_ui.panel != nullptr)
        controller.OnServerMessage(server, line);
    else
        wxLogMessage("%s", line);
    server.Disconnect();
}

} // namespace

void ServerEvents::OnRedirect(const wxString& address, unsigned int port, const wxString& CurrentNick,
                              const wxString& CurrentPassword)
{
    // The server names the address: it is saved and connected to only when it is one.
    if (address.empty() || port < 1 || port > 65535)
        return;
    const wxString name = address + ":" + UnsignedToString(port);
    // The new connection replaces the client that is still reading this line (and whose
    // account the arguments are): it is made once that client is done with it. The account
    // goes, its password hash included, to a server the user saved, or to another one
    // only when he agrees.
    wxAppConsole::GetInstance()->CallAfter([name, address, port, nick = CurrentNick, password = CurrentPassword] {
        try {
            wxString target = SavedServerAt(address, port, name);
            if (target.empty()) {
                const wxString question = wxString::Format(
                    _("The server sends you on to %s, a server that is not saved.\n"
                      "Log on there with your account?"),
                    name);
                if (!ui().Ask(_("Redirect"), question)) {
                    RefuseRedirect(name);
                    return;
                }
                settings().SetServer(name, address, static_cast<int>(port));
                target = name;
            }
            ui().DoConnect(target, nick, password);
        } catch (const std::exception& e) {
            wxLogError("Redirect to %s: %s", name, e.what());
        }
    });
}

void ServerEvents::OnKickedFromBattle()
{
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("You were kicked from the battle!"), _("Kicked by Host"),
                                wxOK | wxICON_INFORMATION, -1, -1);
}

void ServerEvents::OnServerMessage(const wxString& message)
{
    ui().OnServerMessage(m_serv, message);
}

void ServerEvents::OnServerMessageBox(const wxString& message)
{
    ui().ShowMessage(_("Server Message"), message);
}

void ServerEvents::OnMutelistBegin(const wxString& channel)
{
    ShowMutelistWindow(_("Begin mutelist for ") + channel, channel + _(" mutelist"), wxOK | wxICON_INFORMATION,
                       -1, -1);
}

void ServerEvents::OnMutelistItem(const wxString& /*channel*/, const wxString& mutee, const wxString& description)
{
    wxString message = mutee;
    if (description == "indefinite")
        message += _(" indefinite time remaining");
    else
        message += wxString::Format(_(" %d minutes remaining"), static_cast<int>(StringToLong(description) / 60 + 1));
    ShowMutelistWindow(message, "Mutelist", wxOK | wxICON_INFORMATION, -1, -1);
}

void ServerEvents::OnMutelistEnd(const wxString& channel)
{
    ShowMutelistWindow(_("End mutelist for ") + channel, "Mutelist", wxOK | wxICON_INFORMATION, -1, -1);
}
