/*
 * Divides a server connection into shared bookkeeping, implemented in the base, and protocol work,
 * left to a derived class through pure virtual methods. Callers name battles by id, channels by
 * name and users by nick or reference. The lookups return references to objects this class owns,
 * which stay valid until the matching remove call or the destructor. Login data, keep-alive
 * interval and socket are merely stored here for the derived class to use.
 */
#ifndef VX_NET_SERVER_H
#define VX_NET_SERVER_H

// The lobby-server interface that the lobby model and the user interface use, and the
// base that holds what belongs to one server connection: the users online, the joined
// channels, the open battles, the login and the socket.

#include "net/inetclass.h"

#include "model/battlelist.h"
#include "model/channellist.h"
#include "model/userlist.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <map>
#include <set>

class Battle;
class BattleOptions;
class Channel;
class ChatPanel;
class IBattle;
class Socket;
class User;
class UserBattleStatus;

struct ServerUiData
{
    // Not owned: the destructor only tells the panel to drop its server, and skips that when this
    // is null.
    ChatPanel* panel = nullptr;
};

class Server : public iNetClass
{
public:
    Server();
    ~Server() override;

    // Lookups and the create-or-get / remove operations of the server events.
    UserList& GetUserList() { return m_users; }
    bool UserExists(const wxString& nick) const;
    User& GetUser(const wxString& nick) const;
    User& _AddUser(const wxString& nick);
    // The same; added says whether the user is new.
    User& _AddUser(const wxString& nick, bool& added);
    // Deletes the user after taking it out of the joined channels, so no reference to it may be
    // used afterwards.
    void _RemoveUser(const wxString& nick);

    Channel& GetChannel(const wxString& name);
    int GetNumChannels() const;
    // The index runs from 0 to GetNumChannels() - 1.
    Channel& GetChannel(const int& index);
    Channel& _AddChannel(const wxString& name);

    bool BattleExists(const int& battleid) const;
    Battle& GetBattle(const int& battleid) const;
    Battle& _AddBattle(const int& battleid);
    // Walks the server's battles in id order.
    BattleList_Iter& GetBattleListIter() { return *m_battles_iter; }
    // Deletes the battle, so references obtained from GetBattle end here.
    void _RemoveBattle(const int& battleid);

    void SetRequiredEngineVersion(const wxString& version) { m_required_engine_version = version; }
    wxString GetRequiredEngineVersion() const { return m_required_engine_version; }

    // iNetClass: OnConnected, OnDisconnected, OnDataReceived stay abstract.

    virtual bool ExecuteSlashCommand(const wxString& line) = 0;

    virtual void SetSocket(Socket* sock);
    // Null until a socket has been set.
    virtual Socket* GetSocket() const { return m_sock; }

    virtual bool Register(const wxString& addr, const int port, const wxString& nick, const wxString& password,
                          wxString& reason) = 0;
    virtual void AcceptAgreement() = 0;

    virtual void Connect(const wxString& addr, const int port) = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() = 0;

    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual bool IsOnline() const = 0;

    virtual void Update(int mselapsed) = 0;

    virtual void JoinChannel(const wxString& channel, const wxString& key) = 0;
    // Whether the channel's join went out in this session and was neither refused nor left
    // since: the log-on's auto-join and the rejoin of the open channel pages name the same
    // channels, and each is joined once.
    bool IsJoinSent(const wxString& channel) const { return m_joins_sent.count(channel) != 0; }
    virtual void PartChannel(const wxString& channel) = 0;

    virtual void DoActionChannel(const wxString& channel, const wxString& msg) = 0;
    virtual void SayChannel(const wxString& channel, const wxString& msg) = 0;

    virtual void SayPrivate(const wxString& nick, const wxString& msg) = 0;
    virtual void DoActionPrivate(const wxString& nick, const wxString& msg) = 0;

    virtual void SayBattle(int battleid, const wxString& msg) = 0;
    // NaxServer also uses this for changes the client may not make itself, wording them as an
    // action such as "suggests that ...".
    virtual void DoActionBattle(int battleid, const wxString& msg) = 0;

    virtual void Ring(const wxString& nick) = 0;

    virtual void SetChannelTopic(const wxString& channel, const wxString& topic) = 0;
    virtual void SetChannelKey(const wxString& channel, const wxString& key) = 0;
    virtual void MuteUser(const wxString& channel, const wxString& nick, int minutes, bool byip) = 0;
    virtual void UnmuteUser(const wxString& channel, const wxString& nick) = 0;
    virtual void KickUser(const wxString& nick, const wxString& text) = 0;
    virtual void GetUserIP(const wxString& nick) = 0;
    virtual void GetUserLastLogin(const wxString& nick) = 0;
    virtual void GetUserLastIP(const wxString& nick) = 0;
    virtual void FindUsersByIP(const wxString& address) = 0;
    virtual void SetBotMode(const wxString& nick, bool isbot) = 0;

    virtual void HostBattle(BattleOptions& bo, const wxString& password) = 0;
    virtual void JoinBattle(const int& battleid, const wxString& password) = 0;
    virtual void LeaveBattle(const int& battleid) = 0;
    virtual void StartHostedBattle() = 0;

    // For this and the following calls up to UpdateBot, NaxServer silently does nothing when the
    // id is not that of its current battle.
    virtual void ForceSide(int battleid, User& user, int side) = 0;
    // The team counts from 0, as does the ally below; only chat texts add one.
    virtual void ForceTeam(int battleid, User& user, int team) = 0;
    virtual void ForceAlly(int battleid, User& user, int ally) = 0;
    virtual void ForceColour(int battleid, User& user, const wxColour& col) = 0;
    virtual void ForceSpectator(int battleid, User& user, bool spectator) = 0;
    virtual void BattleKickPlayer(int battleid, User& user) = 0;
    // The handicap is a resource bonus in percent: 25 is suggested in chat as "25%".
    virtual void SetHandicap(int battleid, User& user, int handicap) = 0;

    // NaxServer reads the AI library, the AI version and the colour from the status, so they have
    // to be filled in beforehand.
    virtual void AddBot(int battleid, const wxString& nick, UserBattleStatus& status) = 0;
    // The bot must not be null when the id is that of the current battle.
    virtual void RemoveBot(int battleid, User* bot) = 0;
    virtual void UpdateBot(int battleid, User& bot, UserBattleStatus& status) = 0;

    virtual void SendHostInfo(int update) = 0;
    virtual void SendHostInfo(const wxString& key) = 0;

    virtual void SendRaw(const wxString& raw) = 0;
    virtual void SendUserPosition(const User& user) = 0;

    virtual void GetInGameTime(const wxString& nick) = 0;

    virtual IBattle* GetCurrentBattle() = 0;

    virtual void RequestChannels() = 0;

    // NaxServer passes the status stored in the own user, not a copy, so an override that writes
    // to it changes that user.
    virtual void SendMyBattleStatus(UserBattleStatus& bs) = 0;
    virtual void SendMyUserStatus() = 0;

    // Stores the value without touching a running ping. It is in seconds, while
    // Socket::SetPingInfo takes milliseconds: 15 here corresponds to 15000 there.
    virtual void SetKeepaliveInterval(int seconds) { m_keepalive = seconds; }
    virtual int GetKeepaliveInterval() { return m_keepalive; }

    virtual void SetUsername(const wxString& username) { m_username = username; }
    // Keeps the text as given; no hashing happens here.
    virtual void SetPassword(const wxString& password) { m_password = password; }
    virtual bool IsPasswordHash(const wxString& pass) const = 0;
    virtual wxString GetPasswordHash(const wxString& pass) const = 0;

    // Has to return the very object that callers hold for the own user, because NaxServer
    // recognises it by address.
    virtual User& GetMe() = 0;

    virtual int TestOpenPort(unsigned int port) = 0;

    virtual void SendScriptToRelayHost(const wxString& script) = 0;

    virtual void SendCmd(const wxString& command, const wxString& param = wxEmptyString) = 0;
    virtual void RelayCmd(const wxString& command, const wxString& param = wxEmptyString) = 0;

    ServerUiData m_ui;

protected:
    // Gives the event handling access to the protected state, such as the sent joins, for which
    // this class has no public setter.
    friend class ServerEvents;

    // Owned, and bound to m_battles for its whole life. The destructor still walks the battles
    // with it, so it is deleted after them.
    BattleList_Iter* m_battles_iter;
    std::map<wxString, wxString> m_channel_keys;
    // Names match exactly, letter case included, so a join has to be recorded and queried in the
    // same spelling.
    std::set<wxString> m_joins_sent;
    // Not owned: the destructor leaves the socket alone.
    Socket* m_sock = nullptr;
    int m_keepalive = 15;
    wxString m_username;
    wxString m_password;
    wxString m_required_engine_version;
    // The objects in this and the next two lists are deleted explicitly by the remove operations
    // or the destructor.
    ChannelList m_channels;
    UserList m_users{UserList::Lookups::kMany};
    BattleList m_battles;
    wxString m_relay_bot;
    wxString m_relay_manager;
};

#endif
