#ifndef VX_NET_NAXSERVER_H
#define VX_NET_NAXSERVER_H

// The lobby protocol client: frames and parses the server's text lines, logs on and
// keeps the connection alive, hands every incoming command to the server events, and
// turns every request of the model and the user interface into one protocol line.

#include "net/commandwords.h"
#include "net/protocolsecrets.h"
#include "net/server.h"
#include "net/statusencoding.h"

#include "core/conversion.h"
#include "core/crc.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ServerEvents;

// Accounts that receive the statistics report after log-on; their echoes are hidden.
extern const wxString kStatsAccountPrimary;
extern const wxString kStatsAccountSecondary;
// Account that lists the relay-host managers.
extern const wxString kRelayManagerListAccount;

class NaxServer : public Server
{
public:
    NaxServer();
    ~NaxServer() override;

    // iNetClass
    void OnConnected(Socket* sock) override;
    void OnDisconnected(Socket* sock) override;
    void OnDataReceived(Socket* sock) override;

    bool ExecuteSlashCommand(const wxString& line) override;

    void SetSocket(Socket* sock) override;

    bool Register(const wxString& addr, const int port, const wxString& nick, const wxString& password,
                  wxString& reason) override;
    void AcceptAgreement() override;

    void Connect(const wxString& addr, const int port) override;
    void Disconnect() override;
    bool IsConnected() override;

    void Login() override;
    void Logout() override;
    bool IsOnline() const override;

    void Update(int mselapsed) override;

    void JoinChannel(const wxString& channel, const wxString& key) override;
    void PartChannel(const wxString& channel) override;
    void DoActionChannel(const wxString& channel, const wxString& msg) override;
    void SayChannel(const wxString& channel, const wxString& msg) override;
    void SayPrivate(const wxString& nick, const wxString& msg) override;
    void DoActionPrivate(const wxString& nick, const wxString& msg) override;
    void SayBattle(int battleid, const wxString& msg) override;
    void DoActionBattle(int battleid, const wxString& msg) override;
    void Ring(const wxString& nick) override;
    void SetChannelTopic(const wxString& channel, const wxString& topic) override;
    void SetChannelKey(const wxString& channel, const wxString& key) override;
    void MuteUser(const wxString& channel, const wxString& nick, int minutes, bool byip) override;
    void UnmuteUser(const wxString& channel, const wxString& nick) override;
    void KickUser(const wxString& nick, const wxString& text) override;
    void GetUserIP(const wxString& nick) override;
    void GetUserLastLogin(const wxString& nick) override;
    void GetUserLastIP(const wxString& nick) override;
    void FindUsersByIP(const wxString& address) override;
    void SetBotMode(const wxString& nick, bool isbot) override;

    void HostBattle(BattleOptions& bo, const wxString& password) override;
    void JoinBattle(const int& battleid, const wxString& password) override;
    void LeaveBattle(const int& battleid) override;
    void StartHostedBattle() override;

    void ForceSide(int battleid, User& user, int side) override;
    void ForceTeam(int battleid, User& user, int team) override;
    void ForceAlly(int battleid, User& user, int ally) override;
    void ForceColour(int battleid, User& user, const wxColour& col) override;
    void ForceSpectator(int battleid, User& user, bool spectator) override;
    void BattleKickPlayer(int battleid, User& user) override;
    void SetHandicap(int battleid, User& user, int handicap) override;
    void AddBot(int battleid, const wxString& nick, UserBattleStatus& status) override;
    void RemoveBot(int battleid, User* bot) override;
    void UpdateBot(int battleid, User& bot, UserBattleStatus& status) override;

    void SendHostInfo(int update) override;
    void SendHostInfo(const wxString& key) override;
    void SendRaw(const wxString& raw) override;
    void SendUserPosition(const User& user) override;
    void GetInGameTime(const wxString& nick) override;
    IBattle* GetCurrentBattle() override;
    void RequestChannels() override;
    void SendMyBattleStatus(UserBattleStatus& bs) override;
    void SendMyUserStatus() override;

    bool IsPasswordHash(const wxString& pass) const override;
    wxString GetPasswordHash(const wxString& pass) const override;

    User& GetMe() override;

    int TestOpenPort(unsigned int port) override;
    // How long the open-port test waits (10 s); tests shorten it.
    void SetPortTestWait(int milliseconds) { m_port_test_wait_ms = milliseconds; }
    void SendScriptToRelayHost(const wxString& script) override;

    void SendCmd(const wxString& command, const wxString& param = wxEmptyString) override;
    void RelayCmd(const wxString& command, const wxString& param = wxEmptyString) override;

    // Handles one incoming command; the line parser calls it for every line.
    void ExecuteCommand(const wxString& cmd, const wxString& inparams, int replyid);
    // The same for a known word of the code table (not UNKNOWN).
    void ExecuteCommand(CommandWord command, const wxString& inparams, int replyid);
    // The same on the parameters of a received line, where they stand in it.
    void ExecuteCommand(CommandWord command, ParamCursor& params, int replyid);
    void OnPong(int replyid);
    void FinalizeJoinBattle();

    bool ParseLine(const wxString& line);

    static wxString CommandToCode(const wxString& command);
    static wxString CodeToCommand(const wxString& code);
    static NatType IntToNatType(int nat);

    // The user id sent at log-on and on request.
    unsigned int GetUserIdCrc() const { return m_user_id_crc.GetCrc(); }
    bool InCodeMode() const { return m_code_mode; }
    double GetProtocolVersion() const { return m_protocol_version; }
    int GetServerUdpPort() const { return m_server_udp_port; }
    int GetBattleId() const { return m_battle_id; }
    const wxArrayString& GetRelayManagers() const { return m_relay_managers; }
    wxString GetRelayBot() const { return m_relay_bot; }
    ServerEvents& GetServerEvents() { return *m_server_events; }
    // Replaces the receiver of decoded events (tests record them); takes ownership.
    void SetServerEvents(ServerEvents* events);

    // A protocol line as it may be logged: passwords, hashes and keys masked.
    static wxString MaskSecrets(const wxString& line);
    // A received line as it may be logged.
    static wxString MaskReceived(const wxString& line);
    // A parameter text that cannot start a second protocol line.
    static wxString StripLineBreaks(const wxString& param);
    // The protocol version of the greeting, independent of the process locale.
    static double ParseProtocolVersion(const wxString& word);

private:
    struct Receiving;
    // ParseLine for the line [begin, end) of the text; framed: the framing cut it at its
    // first line feed, so it holds none.
    bool ParseLine(const wxString& text, size_t begin, size_t end, bool framed);
    // Keeps what follows start in the text, the start of a line yet to end, for the next read.
    void KeepUnhandled(wxString& text, size_t start);
    // The row of a word that the dispatcher does not handle.
    void OnUnknownWord(const wxString& cmd, const wxString& inparams);
    void SendStatsReport();
    // Whether the content library offers the skirmish-AI interface.
    static bool SupportsSkirmishAi();
    bool FilterPrivateEcho(const wxString& nick, const wxString& msg) const;
    bool HandleRelayAnswer(const wxString& nick, const wxString& msg);
    wxString ReadRegistrationAnswer();
    // One datagram from the local source port (0: any) to the target; the local port it
    // left from, 0 when nothing was sent.
    int UdpPing(unsigned int src_port, const wxString& target, unsigned int target_port, const wxString& message);
    void UdpPingTheServer(const wxString& message);
    void UdpPingAllClients();
    static wxString OpenBattleParams(const BattleOptions& bo, const wxString& password);
    // The current battle when this client hosts it; null (the failed check logged) otherwise.
    IBattle* GetHostedBattle();
    // A host command: to the relay bot while one hosts the battle, else to the server.
    void SendHostCmd(IBattle& battle, const wxString& command, const wxString& param = wxEmptyString);
    // Traces the operation and checks that the id names the current battle; null (the
    // failed check logged) when it does not.
    IBattle* GetBattleToChange(const char* operation, int battleid);
    bool IsMe(const User& user);
    void SendMyChangedStatus();
    // The road of the force operations: a bot is changed and updated, this client changes
    // and sends its own status, the host sends the command (when there is one), and
    // anyone else posts the suggestion.
    void ChangeParticipant(IBattle& battle, int battleid, User& user,
                           const std::function<void(UserBattleStatus&)>& change, const wxString& command,
                           const wxString& params, const wxString& suggestion);

protected:
    Crc32 m_user_id_crc;
    ServerEvents* m_server_events;
    double m_protocol_version = 0;
    bool m_connected = false;
    bool m_online = false;
    // What was received after the last line feed, and how far it is known to hold none.
    wxString m_line_buffer;
    size_t m_line_scanned = 0;
    // The receive whose line is being handled, for a nested receive to take its rest over.
    Receiving* m_receiving = nullptr;
    // A received line as it is logged.
    wxString m_logged_line;
    // A text for a word that is only looked up or compared, held while one line is
    // handled: its room is reused from line to line, each nesting of the handlers (a
    // nested event loop taking lines) with a text of its own.
    class WordLease
    {
    public:
        explicit WordLease(NaxServer& server);
        ~WordLease() { --m_server.m_words_leased; }
        WordLease(const WordLease&) = delete;
        WordLease& operator=(const WordLease&) = delete;
        wxString& word;

    private:
        NaxServer& m_server;
    };
    // The texts by their nesting; each stays where it is while the list grows.
    std::vector<std::unique_ptr<wxString>> m_word_room;
    size_t m_words_leased = 0;
    int m_udp_clock = 0;
    int m_udp_source_port = 0;
    int m_server_udp_port = 0;
    int m_battle_id = -1;
    wxString m_agreement_text;
    wxString m_server_address;
    wxString m_pending_open_battle;
    // My record as last found: every battle join asks for it. Good while the user list
    // has removed nobody since and the record's nick is still my user name.
    User* m_me = nullptr;
    std::uint64_t m_me_removals = 0;
    bool m_join_after_udp_port = false;
    int m_join_battle_id = -1;
    wxString m_join_battle_password;
    bool m_code_mode = false;
    wxString m_mutelist_channel;
    wxArrayString m_relay_managers;
    // Milliseconds the open-port test waits for the web server and for its connection back.
    int m_port_test_wait_ms = 10000;
};

#endif
