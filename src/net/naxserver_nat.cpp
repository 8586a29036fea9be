// UDP pings that open a path through address-translating routers, and the test whether
// the hosting port can be reached from outside.
#include "net/naxserver.h"

#include "core/settings.h"
#include "model/ibattle.h"
#include "model/serverevents.h"
#include "model/user.h"

#include <wx/log.h>
#include <wx/socket.h>

#include <algorithm>
#include <vector>

namespace {

// Ports the host pings for the second traversal mode, one per other player.
const unsigned int kSecondModeFirstPort = 8300;

} // namespace

// Sends one datagram and returns the local port it left from, or 0 if the socket could not be
// opened. The result matters when src_port is 0: the system then picks a free port, and only the
// socket can tell which.
int NaxServer::UdpPing(unsigned int src_port, const wxString& target, unsigned int target_port,
                       const wxString& message)
{
    wxLogMessage("UdpPing src_port=%d , target='%s' , target_port=%d , message='%s'", int(src_port), target,
                 int(target_port), message);
    wxIPV4address local;
    local.AnyAddress();
    local.Service(static_cast<unsigned short>(src_port));
    // Blocking: the ping runs on the user-interface thread and must not dispatch events.
    wxDatagramSocket* sock = new wxDatagramSocket(local, wxSOCKET_BLOCK);

    wxIPV4address peer;
    peer.Hostname(target);
    peer.Service(static_cast<unsigned short>(target_port));

    int result = 0;
    if (sock->IsOk() && !sock->Error()) {
        const wxScopedCharBuffer bytes = message.utf8_str();
        sock->SendTo(peer, bytes.data(), static_cast<wxUint32>(bytes.length()));
        wxIPV4address used;
        if (sock->GetLocal(used))
            result = used.Service();
    } else {
        wxLogMessage("socket's IsOk() is false, no UDP ping done.");
    }
    // A socket that was never created has no error code to report.
    if (sock->IsOk() && sock->Error())
        wxLogWarning("wxDatagramSocket Error=%d", int(sock->LastError()));
    // wxWidgets sockets are released with Destroy, not delete, because events for them may still
    // be pending.
    sock->Destroy();
    return result;
}

void NaxServer::UdpPingTheServer(const wxString& message)
{
    const int port = UdpPing(m_udp_source_port, m_server_address, m_server_udp_port, message);
    // A port chosen by the system is kept, so later pings leave from the same one and use the path
    // already opened. On 0 the previous port stays and no event is raised.
    if (port != 0) {
        m_udp_source_port = port;
        m_server_events->OnMyInternalUdpSourcePort(port);
    }
}

void NaxServer::UdpPingAllClients()
{
    IBattle* battle = GetCurrentBattle();
    // Only the founder pings the players; for anyone else, or without a current battle, the call
    // does nothing.
    if (battle == nullptr || !battle->IsFounderMe())
        return;
    wxLogMessage("UdpPingAllClients()");

    // Numbered in the battle's user order; the number picks the port of the second mode.
    const User& me = battle->GetMe();
    std::vector<const User*> others;
    for (int i = 0; i < battle->GetNumUsers(); ++i) {
        const User& user = battle->GetUser(i);
        // Compares addresses, not names, so it relies on GetMe and GetUser referring to the same
        // object for this user.
        if (&user != &me)
            others.push_back(&user);
    }
    const bool second_mode = battle->GetNatType() == NAT_SECOND_MODE;
    for (size_t k = 0; k < others.size(); ++k) {
        const User& user = *others[k];
        const wxString ip = user.GetBattleStatus().ip;
        // In the second mode the port follows from the place among the other players: with users
        // A, me and C, A gets 8300 and C 8301. In other modes it is the port in the player's
        // battle status.
        const unsigned int port =
            second_mode ? kSecondModeFirstPort + static_cast<unsigned int>(k) : user.GetBattleStatus().udp_port;
        wxLogMessage(" pinging nick=%s , ip=%s , port=%u", user.GetNick(), ip, port);
        // A player without a known address or port is skipped but keeps the number, so the ports
        // of those after are not shifted.
        if (port != 0 && !ip.empty())
            UdpPing(m_udp_source_port, ip, port, "hai!");
    }
}

// Opens the port locally, asks a web host to connect back to it and waits. Returns 1 when a
// connection arrives, 2 when none comes in time, 3 when the listener could not be opened, 4 on a
// listener error and 5 when the web host cannot be reached.
int NaxServer::TestOpenPort(unsigned int port)
{
    wxIPV4address local;
    local.AnyAddress();
    local.Service(static_cast<unsigned short>(port));
    // The listener must exist before the request goes out, or a quick connection back would find
    // nothing there.
    wxSocketServer* listener = new wxSocketServer(local, wxSOCKET_BLOCK | wxSOCKET_REUSEADDR);

    wxIPV4address web;
    web.Hostname(settings().GetPortTestHost());
    web.Service(static_cast<unsigned short>(settings().GetPortTestPort()));
    wxSocketClient* client = new wxSocketClient(wxSOCKET_BLOCK);
    // The client's time-out counts whole seconds.
    client->SetTimeout(std::max(1, m_port_test_wait_ms / 1000));

    int result;
    if (!client->Connect(web, true)) {
        result = 5;
    } else {
        // The blank line at the end closes the HTTP request. The reply is not read: the incoming
        // connection itself is the answer.
        const wxString request = wxString::Format("GET /porttest.php?port=%u HTTP/1.0\r\n", port) + "Host: " +
                                 settings().GetPortTestHost() + "\r\n" + "Connection: close\r\n\r\n";
        const wxScopedCharBuffer bytes = request.utf8_str();
        client->Write(bytes.data(), static_cast<wxUint32>(bytes.length()));
        if (!listener->IsOk()) {
            wxLogMessage("socket's IsOk() is false, no UDP packets can be checked");
            // This branch has to come before the wait, which needs a working listener.
            result = 3;
        } else if (!listener->WaitForAccept(m_port_test_wait_ms / 1000, m_port_test_wait_ms % 1000)) {
            // The wait is split into seconds and milliseconds: 2500 becomes 2 and 500. It blocks
            // the calling thread for up to that long.
            result = 2;
        } else if (listener->Error()) {
            wxLogMessage("Error=%d", int(listener->LastError()));
            result = 4;
        } else {
            result = 1;
        }
    }
    // Reached on every outcome, as the branches above only set the result; an early return there
    // would leave both sockets open and the port taken.
    client->Destroy();
    listener->Destroy();
    return result;
}
