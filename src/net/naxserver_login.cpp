// Connection, log-on, registration, terms of use, disconnection and the periodic work.
#include "net/naxserver.h"

#include "core/base64.h"
#include "core/checks.h"
#include "core/conversion.h"
#include "core/md5.h"
#include "core/platform.h"
#include "model/ibattle.h"
#include "model/serverevents.h"
#include "net/socket.h"
#include "ui/customdialogs.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <ctime>
#include <stdexcept>

namespace {

// Whole seconds, so the UDP clock and the intervals compared with it in Update are in seconds,
// unlike the milliseconds of its argument.
int Now()
{
    return int(time(nullptr));
}

void Trace(const wxString& name, const wxString& params = wxString())
{
    wxLogVerbose("%s ( %s )", name, params);
}

} // namespace

void NaxServer::SetSocket(Socket* sock)
{
    // The base class goes first, because the lines after it work on m_sock; a null socket is
    // accepted and simply gets no rate limit.
    Server::SetSocket(sock);
    if (m_sock != nullptr)
        m_sock->SetSendRateLimit(800);
}

void NaxServer::Connect(const wxString& addr, const int port)
{
    // Kept beyond the connection itself: it feeds the user id below and is the target of the UDP
    // pings to the server.
    m_server_address = addr;
    try {
        ASSERT_LOGIC(m_sock != nullptr, "m_sock = 0");
    } catch (const std::logic_error&) {
        return;
    }
    m_sock->Connect(addr, port);
    // Covers a connection that is already up when Connect returns. One that completes later is
    // noticed by OnConnected or by Update.
    if (IsConnected()) {
        m_udp_clock = Now();
        m_connected = true;
    }
    m_sock->SetPingInfo("PING\n", 10000);
    m_online = false;
    m_agreement_text.clear();

    // The id that Login sends is a checksum of hardware address plus server address, so one
    // machine gets a separate input for each server. Without the reset, a second Connect would add
    // to the previous sum. If no hardware address is found, nothing is added.
    m_user_id_crc.Reset();
    const wxString mac = m_sock->GetMacAddress();
    if (!mac.empty())
        m_user_id_crc.Update((mac + m_server_address).utf8_string());
}

// Starts a session from a clean state, so that relay managers, sent joins or a battle id from an
// earlier connection cannot leak into it. The id -1 means no battle, which GetHostedBattle and
// Update both test.
void NaxServer::OnConnected(Socket* /*sock*/)
{
    Trace("OnConnected");
    m_udp_clock = Now();
    m_connected = true;
    m_online = false;
    m_code_mode = false;
    m_relay_managers.Clear();
    // A new session: nothing joined yet.
    m_joins_sent.clear();
    m_battle_id = -1;
}

void NaxServer::OnDisconnected(Socket* /*sock*/)
{
    // The flag is saved before it is cleared, as it decides whether listeners hear of the loss. A
    // second call in a row, or an attempt that never connected, clears the state without an event.
    const bool connected = m_connected;
    Trace("OnDisconnected", connected ? "1" : "0");
    m_connected = false;
    m_online = false;
    m_code_mode = false;
    m_relay_managers.Clear();
    m_joins_sent.clear();
    if (connected)
        m_server_events->OnDisconnected();
}

// Connect has to run first, since it computes the checksum sent here as the user id. The fields
// are separated by spaces up to the program version; a tab then sets off the id, written as an
// unsigned decimal.
void NaxServer::Login()
{
    Trace("Login");
    const wxString hash = GetPasswordHash(m_password);
    wxString address = m_sock != nullptr ? m_sock->GetLocalAddress() : wxString();
    if (address.empty())
        address = "*";
    SendCmd("LOGIN", m_username + " " + hash + " " + GetCpuSpeedMHz() + " " + address + " Vossmere " +
                         GetProgramVersion() + "\t" + ValueToString<unsigned int>(m_user_id_crc.GetCrc()));
}

void NaxServer::Logout()
{
    Trace("Logout");
    Disconnect();
}

void NaxServer::Disconnect()
{
    // Without a connection there is nobody to tell, so repeated calls do nothing. Otherwise EXIT
    // has to be sent before the socket is closed.
    if (m_sock == nullptr || !m_connected)
        return;
    SendCmd("EXIT");
    m_sock->Disconnect();
    m_connected = false;
}

// Asks the socket itself, whereas m_connected is this class's own record and may lag behind;
// Update brings the record up when the socket has connected.
bool NaxServer::IsConnected()
{
    return m_sock != nullptr && m_sock->State() == 2;
}

bool NaxServer::IsOnline() const
{
    return m_connected && m_online;
}

void NaxServer::AcceptAgreement()
{
    SendCmd("CONFIRMAGREEMENT");
}

// Checks only the shape. An MD5 digest has 16 bytes; Base64 turns them into 24 characters, the
// last two being padding, since 16 leaves one byte over after five groups of three.
bool NaxServer::IsPasswordHash(const wxString& pass) const
{
    return pass.length() == 24 && pass[22] == '=' && pass[23] == '=';
}

wxString NaxServer::GetPasswordHash(const wxString& pass) const
{
    // Makes the method repeatable: a stored hash passes through unchanged, so Login and Register
    // accept either a plain password or its hash.
    if (IsPasswordHash(pass))
        return pass;
    // The hash is taken over the password in the process's code page, as the server's
    // accounts were made; a password that code page cannot hold is taken as UTF-8 rather
    // than silently hashed as the empty password.
    wxCharBuffer bytes = pass.mb_str(wxConvLibc);
    if (!pass.empty() && (bytes.data() == nullptr || bytes.length() == 0))
        bytes = pass.utf8_str();
    MD5 md5(bytes.data() != nullptr ? bytes.data() : "");
    // The 16 raw digest bytes are encoded, not their hexadecimal text; the result has the form
    // IsPasswordHash recognises.
    return Base64Encode(md5.Digest().Value(), 16);
}

wxString NaxServer::ReadRegistrationAnswer()
{
    wxString data = m_sock->Receive();
    // Searches from the end. Text without a line feed counts as no answer and becomes empty.
    // "REGISTRATIONACCEPTED\r\n" is cut at the line feed, then at the carriage return, leaving the
    // bare word.
    const int lf = data.Find('\n', true);
    data = lf == wxNOT_FOUND ? wxString() : data.Left(lf);
    const int cr = data.Find('\r', true);
    if (cr != wxNOT_FOUND)
        data = data.Left(cr);
    return data;
}

// Runs a short dialogue on the socket: connect, read the greeting, send the request, read the
// verdict. It does not log on. A false result may leave the reason untouched, as when the
// connection or greeting fails.
bool NaxServer::Register(const wxString& addr, const int port, const wxString& nick, const wxString& password,
                         wxString& reason)
{
    Trace("Register");
    try {
        ASSERT_LOGIC(m_sock != nullptr, "m_sock = 0");
    } catch (const std::logic_error&) {
        return false;
    }
    m_sock->Connect(addr, port);
    if (!IsConnected())
        return false;

    wxString data = ReadRegistrationAnswer();
    if (TakeWordParam(data) != "NaxServer")
        return false;

    SendCmd("REGISTER", nick + " " + GetPasswordHash(password));

    data = ReadRegistrationAnswer();
    // An empty answer covers both silence and an unfinished line, and is reported as a time-out.
    if (data.empty()) {
        reason = _("Connection timed out");
        return false;
    }
    const wxString answer = TakeWordParam(data);
    if (answer == "REGISTRATIONACCEPTED")
        return true;
    if (answer == "REGISTRATIONDENIED") {
        // The first word has been taken off by now, so what remains is the server's own
        // explanation.
        reason = data;
        return false;
    }
    reason = _("Unknown answer from server");
    return false;
}

void NaxServer::OnPong(int /*replyid*/)
{
    // No pings are recorded (the keep-alive is the socket's own), so no reply matches one.
    m_server_events->OnPong(-2);
}

void NaxServer::Update(int mselapsed)
{
    try {
        ASSERT_LOGIC(m_sock != nullptr, "m_sock = 0");
    } catch (const std::logic_error&) {
        return;
    }
    // Runs before the connection tests, so the socket gets its time even while not connected.
    m_sock->OnTimer(mselapsed);

    // Picks up a connection that no other path has recorded. The clock starts now and the periodic
    // work waits for the next call.
    if (!m_connected) {
        if (IsConnected()) {
            m_udp_clock = Now();
            m_connected = true;
        }
        return;
    }
    if (!IsConnected())
        return;

    const int now = Now();
    // A join held back for the UDP port waits over ten seconds: with the clock at 100 it goes
    // ahead at 111. The message box does not block, and the join is finished despite the failed
    // ping.
    if (m_join_after_udp_port && m_udp_clock + 10 < now) {
        ShowCustomMessageBoxNoModal(
            1, _("Failed to punch through NAT, playing this battle might not work for you or for other players."),
            _("Error"), wxICON_ERROR);
        FinalizeJoinBattle();
    }

    if (m_udp_clock + m_keepalive < now) {
        // The clock restarts even when no ping follows, so the battle is looked at once per
        // interval rather than on every call.
        m_udp_clock = now;
        if (m_battle_id != -1) {
            IBattle* battle = GetCurrentBattle();
            if (battle != nullptr && (battle->GetNatType() == 1 || battle->GetNatType() == 2) &&
                !battle->GetInGame()) {
                // The server is pinged first because that call may change the source port, which
                // the pings to the clients then use.
                UdpPingTheServer(m_username);
                if (battle->IsFounderMe())
                    UdpPingAllClients();
            }
        }
    }
}
