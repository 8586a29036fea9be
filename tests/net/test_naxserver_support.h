#ifndef VX_TESTS_NET_TEST_NAXSERVER_SUPPORT_H
#define VX_TESTS_NET_TEST_NAXSERVER_SUPPORT_H

// A protocol client over a real loopback socket to the fake lobby, with server events
// that only record what reaches them (in order), and the application's 100 ms tick.

#include "model/battle.h"
#include "model/serverevents.h"
#include "model/user.h"
#include "net/naxserver.h"
#include "net/socket.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/fakeudp/fakeudplistener.h"
// Settings go to a temporary HOME of the test program's own, so that no test touches the
// real configuration; the global objects go before it at the end.
#include "support/temporaryhome.h"
#include "support/destroyglobals.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

#include <string>
#include <vector>

class RecordingEvents : public ServerEvents
{
public:
    explicit RecordingEvents(Server& serv, bool login_on_greeting = true)
        : ServerEvents(serv), m_login_on_greeting(login_on_greeting)
    {
    }

    std::vector<wxString> calls;

    bool Has(const wxString& call) const
    {
        for (const wxString& c : calls)
            if (c == call)
                return true;
        return false;
    }
    size_t Count(const wxString& prefix) const
    {
        size_t n = 0;
        for (const wxString& c : calls)
            if (c.StartsWith(prefix))
                ++n;
        return n;
    }

    void OnConnected(const wxString& name, const wxString& ver, bool supported, const wxString& engine,
                     bool) override
    {
        Add("OnConnected", name, ver, supported ? "1" : "0", engine);
        if (m_login_on_greeting)
            m_serv.Login();
    }
    void OnDisconnected() override { Add("OnDisconnected"); }
    void OnLogin() override { Add("OnLogin"); }
    void OnLoginInfoComplete() override { Add("OnLoginInfoComplete"); }
    void OnNewUser(const wxString& nick, const wxString& country, int cpu) override
    {
        Add("OnNewUser", nick, country, N(cpu));
        m_serv._AddUser(nick);
    }
    void OnUserStatus(const wxString& nick, UserStatus s) override
    {
        Add("OnUserStatus", nick, N(s.in_game), N(s.away), N(s.rank), N(s.moderator), N(s.bot));
    }
    void OnUserQuit(const wxString& nick) override { Add("OnUserQuit", nick); }
    void OnMotd(const wxString& msg) override { Add("OnMotd", msg); }
    void OnPong(int t) override { Add("OnPong", N(t)); }
    void OnUnknownCommand(const wxString& cmd, const wxString& params) override
    {
        Add("OnUnknownCommand", cmd, params);
    }
    void OnAcceptAgreement(const wxString& text) override { Add("OnAcceptAgreement", text); }
    void OnRing(const wxString& from) override { Add("OnRing", from); }
    void OnJoinChannelResult(bool ok, const wxString& channel, const wxString& reason) override
    {
        Add("OnJoinChannelResult", N(ok), channel, reason);
    }
    void OnChannelJoin(const wxString& channel, const wxString& who) override { Add("OnChannelJoin", channel, who); }
    // A listed channel's users, one by one as the one-user event has them.
    void OnChannelClients(const wxString& channel, WordList nicks) override
    {
        for (std::wstring_view nick; nicks.Next(nick);)
            OnChannelJoin(channel, wxString(nick.data(), nick.size()));
    }
    void OnUserJoinChannel(const wxString& channel, const wxString& who) override
    {
        Add("OnUserJoinChannel", channel, who);
    }
    void OnChannelPart(const wxString& channel, const wxString& who, const wxString& msg) override
    {
        Add("OnChannelPart", channel, who, msg);
    }
    void OnChannelTopic(const wxString& channel, const wxString& who, const wxString& msg, long when) override
    {
        Add("OnChannelTopic", channel, who, msg, N(when));
    }
    void OnChannelSaid(const wxString& channel, const wxString& who, const wxString& msg) override
    {
        Add("OnChannelSaid", channel, who, msg);
    }
    void OnChannelAction(const wxString& channel, const wxString& who, const wxString& msg) override
    {
        Add("OnChannelAction", channel, who, msg);
    }
    void OnChannelMessage(const wxString& channel, const wxString& msg) override
    {
        Add("OnChannelMessage", channel, msg);
    }
    void OnChannelList(const wxString& channel, const int& users, const wxString& topic) override
    {
        Add("OnChannelList", channel, N(users), topic);
    }
    void OnPrivateMessage(const wxString& user, const wxString& msg, bool fromme) override
    {
        Add("OnPrivateMessage", user, msg, N(fromme));
    }
    void OnBattleOpened(int id, int type, int nat, const wxString& nick, const wxString& host, int port,
                        int maxplayers, bool haspass, int rank, const wxString& maphash, const wxString& map,
                        const wxString& title, const wxString& mod) override
    {
        Add("OnBattleOpened",
            {N(id), N(type), N(nat), nick, host, N(port), N(maxplayers), N(haspass), N(rank), maphash, map, title,
             mod});
        m_serv._AddBattle(id);
    }
    void OnBattleClosed(int id) override { Add("OnBattleClosed", N(id)); }
    void OnBattleInfoUpdated(int id) override { Add("OnBattleInfoUpdated", N(id)); }
    void OnBattleInfoUpdated(int id, int spectators, bool locked, const wxString& maphash,
                             const wxString& map) override
    {
        Add("OnBattleInfoUpdated", N(id), N(spectators), N(locked), maphash, map);
    }
    void OnUserJoinedBattle(int id, const wxString& nick) override { Add("OnUserJoinedBattle", N(id), nick); }
    void OnUserLeftBattle(int id, const wxString& nick) override { Add("OnUserLeftBattle", N(id), nick); }
    void OnJoinedBattle(int id, const wxString& hash) override { Add("OnJoinedBattle", N(id), hash); }
    void OnHostedBattle(int id) override { Add("OnHostedBattle", N(id)); }
    void OnStartHostedBattle(int id) override { Add("OnStartHostedBattle", N(id)); }
    void OnClientBattleStatus(int id, const wxString& nick, UserBattleStatus s) override
    {
        Add("OnClientBattleStatus", {N(id), nick, Status(s)});
    }
    void OnBattleUpdateBot(int id, const wxString& nick, UserBattleStatus s) override
    {
        Add("OnBattleUpdateBot", {N(id), nick, Status(s)});
    }
    void OnRequestBattleStatus(int id) override { Add("OnRequestBattleStatus", N(id)); }
    void OnSetBattleInfo(int id, const wxString& key, const wxString& value) override
    {
        Add("OnSetBattleInfo", N(id), key, value);
    }
    void OnBattleStartRectAdd(int id, int ally, int left, int top, int right, int bottom) override
    {
        Add("OnBattleStartRectAdd", {N(id), N(ally), N(left), N(top), N(right), N(bottom)});
    }
    void OnBattleStartRectRemove(int id, int ally) override { Add("OnBattleStartRectRemove", N(id), N(ally)); }
    void OnBattleEnableAllUnits(int id) override { Add("OnBattleEnableAllUnits", N(id)); }
    void OnBattleEnableUnit(int id, const wxString& unit) override { Add("OnBattleEnableUnit", N(id), unit); }
    void OnBattleDisableUnit(int id, const wxString& unit, int count) override
    {
        Add("OnBattleDisableUnit", N(id), unit, N(count));
    }
    void OnBattleAddBot(int id, const wxString& nick, UserBattleStatus s) override
    {
        Add("OnBattleAddBot", {N(id), nick, Status(s), s.owner, s.ai_library, s.ai_version});
    }
    void OnBattleRemoveBot(int id, const wxString& nick) override { Add("OnBattleRemoveBot", N(id), nick); }
    void OnSaidBattle(int id, const wxString& nick, const wxString& msg) override
    {
        Add("OnSaidBattle", N(id), nick, msg);
    }
    void OnBattleAction(int id, const wxString& nick, const wxString& msg) override
    {
        Add("OnBattleAction", N(id), nick, msg);
    }
    void OnHostExternalUdpPort(const int port) override { Add("OnHostExternalUdpPort", N(port)); }
    void OnMyExternalUdpSourcePort(const unsigned int port) override { Add("OnMyExternalUdpSourcePort", N(port)); }
    void OnMyInternalUdpSourcePort(const unsigned int port) override { Add("OnMyInternalUdpSourcePort", N(port)); }
    void OnClientIPPort(const wxString& nick, const wxString& ip, unsigned int port) override
    {
        Add("OnClientIPPort", nick, ip, N(port));
    }
    void OnRedirect(const wxString& address, unsigned int port, const wxString& nick, const wxString& pass) override
    {
        Add("OnRedirect", address, N(port), nick, pass);
    }
    void OnKickedFromBattle() override { Add("OnKickedFromBattle"); }
    void OnServerMessage(const wxString& msg) override { Add("OnServerMessage", msg); }
    void OnServerMessageBox(const wxString& msg) override { Add("OnServerMessageBox", msg); }
    void OnMutelistBegin(const wxString& channel) override { Add("OnMutelistBegin", channel); }
    void OnMutelistItem(const wxString& channel, const wxString& nick, const wxString& desc) override
    {
        Add("OnMutelistItem", channel, nick, desc);
    }
    void OnMutelistEnd(const wxString& channel) override { Add("OnMutelistEnd", channel); }

    // "team ally spectator ready handicap sync side r,g,b"
    static wxString Status(const UserBattleStatus& s)
    {
        return wxString::Format("%d %d %d %d %d %d %d %d,%d,%d", s.team, s.ally, int(s.spectator), int(s.ready),
                                s.handicap, s.sync, s.side, s.colour.Red(), s.colour.Green(), s.colour.Blue());
    }

private:
    static wxString N(long n) { return wxString::Format("%ld", n); }
    void Add(const wxString& name, const std::vector<wxString>& args)
    {
        wxString call = name + "(";
        for (size_t i = 0; i < args.size(); ++i)
            call += (i ? "|" : "") + args[i];
        calls.push_back(call + ")");
    }
    void Add(const wxString& name) { Add(name, std::vector<wxString>{}); }
    template <class... A>
    void Add(const wxString& name, const wxString& first, const A&... rest)
    {
        Add(name, std::vector<wxString>{first, wxString(rest)...});
    }

    bool m_login_on_greeting;
};

// Lets a test put the relay-hosting and battle-join state in place the way hosting and
// joining would, and move the clock of the NAT deadline and the UDP keep-alive.
class TestNaxServer : public NaxServer
{
public:
    void SetRelayBot(const wxString& nick) { m_relay_bot = nick; }
    void SetRelayManager(const wxString& nick) { m_relay_manager = nick; }
    void SetPendingOpenBattle(const wxString& params) { m_pending_open_battle = params; }
    wxString GetPendingOpenBattle() const { return m_pending_open_battle; }
    void HoldJoinForUdpPort(int battleid, const wxString& password)
    {
        m_join_after_udp_port = true;
        m_join_battle_id = battleid;
        m_join_battle_password = password;
    }
    bool JoinWaitsForUdpPort() const { return m_join_after_udp_port; }
    void SetUdpClock(int seconds) { m_udp_clock = seconds; }
    int GetUdpClock() const { return m_udp_clock; }
    // As the server's confirmation of a join or of an opened battle sets it.
    void SetBattleId(int battleid) { m_battle_id = battleid; }
    int GetUdpSourcePort() const { return m_udp_source_port; }
    void SetRelayManagers(const wxArrayString& managers) { m_relay_managers = managers; }
    wxString GetRelayManager() const { return m_relay_manager; }
    void SetPortTestTimeout(int seconds) { SetPortTestWait(seconds * 1000); }
    wxString GetChannelKey(const wxString& channel) const
    {
        const auto it = m_channel_keys.find(channel);
        return it == m_channel_keys.end() ? wxString("(none)") : it->second;
    }
};

// The application's 100 ms timer, as the user-interface controller drives the server.
class UpdateTicker : public wxTimer
{
public:
    explicit UpdateTicker(Server& serv) : m_serv(serv) { Start(100); }
    ~UpdateTicker() override { Stop(); }
    void Notify() override { m_serv.Update(100); }

private:
    Server& m_serv;
};

// The lines the lobby received from the client since it last forgot them, up to a marker
// the client sends after them (the marks count them); the keep-alive thread's pings are
// left out. The lobby then forgets them.
inline std::vector<std::string> SentUpToMarker(Server& server, FakeLobbyServer& lobby, int& marks)
{
    const std::string marker = "VXMARK " + std::to_string(++marks);
    server.SendCmd(wxString::FromUTF8(marker));
    EXPECT_TRUE(lobby.WaitForLine([&](const FakeLobbyLine& l) { return l.text == marker; }));
    std::vector<std::string> lines;
    for (const FakeLobbyLine& line : lobby.Lines()) {
        if (line.text == marker)
            break;
        if (line.text != "PING")
            lines.push_back(line.text);
    }
    lobby.ClearReceived();
    return lines;
}

class ServerOverSocket : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lobby.IsListening());
        events = new RecordingEvents(server);
        server.SetServerEvents(events);
        server.SetSocket(&sock);
        server.SetUsername("alice");
        server.SetPassword("secret");
    }

    void TearDown() override { server.SetSocket(nullptr); }

    void ConnectAndWaitForLogin()
    {
        server.Connect("127.0.0.1", lobby.Port());
        ASSERT_TRUE(lobby.WaitForLineStartingWith("LOGIN "));
    }

    bool WaitForCall(const wxString& call, int timeout_ms = 5000)
    {
        return PumpUntil([&] { return events->Has(call); }, timeout_ms);
    }

    FakeLobbyServer lobby;
    TestNaxServer server;
    Socket sock{server};
    RecordingEvents* events = nullptr;
    UpdateTicker ticker{server};
};

// Logged on as alice over the loopback socket, with the greeting naming a UDP listener
// as the server's UDP port and no send budget: a test makes its calls and reads back the
// lines the fake lobby received.
class WireTest : public ServerOverSocket
{
protected:
    void SetUp() override
    {
        ServerOverSocket::SetUp();
        ASSERT_TRUE(udp.IsListening());
        FakeLobbyGreeting greeting;
        greeting.udp_port = udp.Port();
        lobby.SetGreeting(greeting);
        lobby.AddReply("LOGIN", {"ACCEPTED alice", "ADDUSER alice XX 2400"}, true);
        // The budget is tested with the socket; here it would only slow the tables down.
        sock.SetSendRateLimit(0);
        server.Connect("127.0.0.1", lobby.Port());
        ASSERT_TRUE(WaitForCall("OnNewUser(alice|XX|2400)"));
        lobby.ClearReceived();
    }

    // The lines received since the last call, up to a marker sent after them; the
    // keep-alive thread's pings are left out.
    std::vector<std::string> Sent() { return SentUpToMarker(server, lobby, m_marks); }

    // A battle of the server's list with alice in it, made the current battle.
    Battle& CurrentBattle(int id, const wxString& founder, int nattype = 0)
    {
        Battle& battle = server._AddBattle(id);
        battle.SetFounder(founder);
        battle.SetNatType(nattype);
        battle.OnUserAdded(server.GetMe());
        server.SetBattleId(id);
        return battle;
    }

    // A user who joined the battle. The host's client sends his start position: that
    // line is taken here, so that tests see only what they send themselves.
    User& Player(Battle& battle, const wxString& nick)
    {
        User& user = server._AddUser(nick);
        battle.OnUserAdded(user);
        Sent();
        return user;
    }

    FakeUdpListener udp;
    int m_marks = 0;
};

#endif
