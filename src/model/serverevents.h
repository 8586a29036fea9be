#ifndef VX_MODEL_SERVEREVENTS_H
#define VX_MODEL_SERVEREVENTS_H

// The receiving end of the lobby protocol: one handler per decoded event, each bringing
// the lobby model up to date and telling the user interface. The handlers are virtual
// so that a subclass can watch the order of events.
//
// Each handler ends silently on the class of exception its guard names (run-time errors
// for most, only assert_exception for some battle handlers); what it lets through, such
// as an unknown battle id or channel name, is dropped with its line by the protocol client.

#include "model/userstatus.h"

#include <wx/string.h>

#include <ctime>
#include <functional>
#include <map>

class Battle;
class Channel;
class Server;
class User;
class WordList;

class ServerEvents
{
public:
    // The current time in whole seconds.
    typedef std::function<std::time_t()> Clock;

    explicit ServerEvents(Server& serv);
    virtual ~ServerEvents() = default;

    ServerEvents(const ServerEvents&) = delete;
    ServerEvents& operator=(const ServerEvents&) = delete;

    // Connection, login and users.
    virtual void OnConnected(const wxString& server_name, const wxString& server_ver, bool supported,
                             const wxString& server_engine_ver, bool lanmode = false);
    virtual void OnDisconnected();
    virtual void OnLogin();
    virtual void OnLoginInfoComplete();
    virtual void OnNewUser(const wxString& nick, const wxString& country, int cpu);
    virtual void OnUserStatus(const wxString& nick, UserStatus status);
    virtual void OnUserQuit(const wxString& nick);
    virtual void OnMotd(const wxString& msg);
    virtual void OnPong(int ping_time);
    virtual void OnUnknownCommand(const wxString& command, const wxString& params);
    virtual void OnAcceptAgreement(const wxString& agreement);
    virtual void OnRing(const wxString& from);

    // Channels and private messages.
    virtual void OnJoinChannelResult(bool success, const wxString& channel, const wxString& reason);
    virtual void OnChannelJoin(const wxString& channel, const wxString& who);
    // The users a channel lists as I join it, in the server's order: each as OnChannelJoin
    // takes one, the channel found once.
    virtual void OnChannelClients(const wxString& channel, WordList nicks);
    virtual void OnUserJoinChannel(const wxString& channel, const wxString& who);
    virtual void OnChannelPart(const wxString& channel, const wxString& who, const wxString& message);
    // The time (seconds) is not used.
    virtual void OnChannelTopic(const wxString& channel, const wxString& who, const wxString& message, long when);
    virtual void OnChannelSaid(const wxString& channel, const wxString& who, const wxString& message);
    virtual void OnChannelAction(const wxString& channel, const wxString& who, const wxString& action);
    virtual void OnChannelMessage(const wxString& channel, const wxString& msg);
    virtual void OnChannelList(const wxString& channel, const int& numusers, const wxString& topic);
    virtual void OnPrivateMessage(const wxString& user, const wxString& message, bool fromme);

    // Battles and battle membership.
    virtual void OnBattleOpened(int id, int type, int nat, const wxString& nick, const wxString& host, int port,
                                int maxplayers, bool haspass, int rank, const wxString& maphash, const wxString& map,
                                const wxString& title, const wxString& mod);
    virtual void OnBattleClosed(int battleid);
    virtual void OnBattleInfoUpdated(int battleid);
    virtual void OnBattleInfoUpdated(int battleid, int spectators, bool locked, const wxString& maphash,
                                     const wxString& map);
    virtual void OnUserJoinedBattle(int battleid, const wxString& nick);
    virtual void OnUserLeftBattle(int battleid, const wxString& nick);
    virtual void OnJoinedBattle(int battleid, const wxString& hash);
    virtual void OnHostedBattle(int battleid);
    virtual void OnStartHostedBattle(int battleid);
    virtual void OnClientBattleStatus(int battleid, const wxString& nick, UserBattleStatus status);
    virtual void OnBattleUpdateBot(int battleid, const wxString& nick, UserBattleStatus status);
    virtual void OnRequestBattleStatus(int battleid);

    // Battle settings.
    virtual void OnSetBattleInfo(int battleid, const wxString& param, const wxString& value);
    virtual void OnBattleStartRectAdd(int battleid, int allyno, int left, int top, int right, int bottom);
    virtual void OnBattleStartRectRemove(int battleid, int allyno);
    virtual void OnBattleEnableAllUnits(int battleid);
    virtual void OnBattleEnableUnit(int battleid, const wxString& unitname);
    virtual void OnBattleDisableUnit(int battleid, const wxString& unitname, int count = 0);
    virtual void OnBattleAddBot(int battleid, const wxString& nick, UserBattleStatus status);
    virtual void OnBattleRemoveBot(int battleid, const wxString& nick);
    virtual void OnSaidBattle(int battleid, const wxString& nick, const wxString& msg);
    virtual void OnBattleAction(int battleid, const wxString& nick, const wxString& msg);

    // NAT traversal, redirects, kicks, mute lists and server messages.
    virtual void OnHostExternalUdpPort(const int udpport);
    virtual void OnMyExternalUdpSourcePort(const unsigned int udpport);
    virtual void OnMyInternalUdpSourcePort(const unsigned int udpport);
    virtual void OnClientIPPort(const wxString& username, const wxString& ip, unsigned int udpport);
    virtual void OnRedirect(const wxString& address, unsigned int port, const wxString& CurrentNick,
                            const wxString& CurrentPassword);
    virtual void OnKickedFromBattle();
    virtual void OnServerMessage(const wxString& message);
    virtual void OnServerMessageBox(const wxString& message);
    virtual void OnMutelistBegin(const wxString& channel);
    // The channel is not used: the remaining time names its own box.
    virtual void OnMutelistItem(const wxString& channel, const wxString& mutee, const wxString& description);
    virtual void OnMutelistEnd(const wxString& channel);

    // The clock of the command-spam count; the wall clock unless replaced.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

protected:
    // Kicks a member who changes his battle status eight times within one clock second.
    void CheckCommandSpam(Battle& battle, User& user);

    Server& m_serv;

    struct SpamCounter
    {
        int last_second = 0;
        int count = 0;
    };
    std::map<wxString, SpamCounter> m_command_spam;

private:
    // OnChannelJoin with the channel kept by the caller: found where the one-user form looks
    // it up (after the user), and then reused.
    void OnChannelJoin(const wxString& channel, const wxString& who, Channel*& found);
    // Whether the nick's user group has the action (a UserActions bit).
    static bool HasAction(int action, const wxString& nick);
    // The user-action notification box with the message.
    static void Notify(const wxString& message);
    // Whether the member is an online user of the server, not a record the battle owns.
    bool IsOnlineUser(const User& member) const;
    // A user is in one battle at most: the server's word that he is in another takes him
    // out of the one he was in.
    void LeaveOtherBattle(User& user, const Battle& joined);

    Clock m_clock;
};

#endif
