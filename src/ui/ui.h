#ifndef VX_UI_UI_H
#define VX_UI_UI_H

// The user-interface controller, as far as the lower layers call it.

#include <wx/string.h>

class Battle;
class Channel;
class IBattle;
class MainWindow;
class Server;
class User;

class Ui
{
public:
    Ui();
    ~Ui();

    // Reloads the content library and tells the main window.
    void ReloadCorvane();

    // The main window; raises an assertion error when there is none.
    MainWindow& mw();

    // Connection and users.
    void OnConnected(Server& server, const wxString& server_name, const wxString& server_ver, bool supported);
    void OnDisconnected(Server& server);
    void OnLoggedIn();
    void OnUserOnline(User& user);
    void OnUserOffline(User& user);
    void OnUserStatusChanged(User& user);
    void OnMotd(Server& server, const wxString& message);
    void OnUnknownCommand(Server& server, const wxString& command, const wxString& params);
    void OnAcceptAgreement(const wxString& agreement);
    void OnRing(const wxString& from);
    void OnServerMessage(Server& server, const wxString& message);
    // A message box when the main window exists.
    void ShowMessage(const wxString& heading, const wxString& message);
    void DoConnect(const wxString& servername, const wxString& username, const wxString& password);
    bool DoRegister(const wxString& servername, const wxString& username, const wxString& password,
                    wxString& reason);

    // Channels and private conversation.
    // Joins the channel on the server, the password may be empty; nothing without a server.
    void JoinChannel(const wxString& name, const wxString& password);
    void OnJoinedChannelSuccessful(Channel& chan);
    void OnChannelMessage(const wxString& channel, const wxString& msg);
    void OnChannelTopic(Channel& channel, const wxString& user, const wxString& topic);
    void OnChannelSaid(Channel& channel, User& user, const wxString& message);
    void OnChannelDidAction(Channel& channel, User& user, const wxString& action);
    void OnUserJoinedChannel(Channel& chan, User& user);
    void OnChannelJoin(Channel& chan, User& user);
    void OnUserLeftChannel(Channel& chan, User& user, const wxString& reason);
    void OnUserSaid(User& user, const wxString& message, bool fromme);

    // Battles.
    void OnBattleOpened(IBattle& battle);
    // Also detaches every remaining member from the battle before it is destroyed.
    void OnBattleClosed(IBattle& battle);
    void OnBattleInfoUpdated(IBattle& battle);
    void OnBattleInfoUpdated(IBattle& battle, const wxString& key);
    void OnUserJoinedBattle(IBattle& battle, User& user);
    void OnUserLeftBattle(IBattle& battle, User& user);
    void OnUserBattleStatus(IBattle& battle, User& user);
    void OnJoinedBattle(Battle& battle);
    void OnHostedBattle(Battle& battle);
    void OnBattleStarted(Battle& battle);
    void OnRequestBattleStatus(Battle& battle);
    void OnSaidBattle(IBattle& battle, const wxString& nick, const wxString& msg);
    void OnBattleAction(IBattle& battle, const wxString& nick, const wxString& msg);
    // Reloads the preset lists of the single-player and battle-room tabs.
    void ReloadPresetList();
    // Offers the download of a map that a preset needs; true when it was started.
    bool OnPresetRequiringMap(const wxString& mapname);

    // The engine has ended: restores the lobby's state after a game. Called once per
    // engine run by the launcher, with true.
    void OnTarnelTerminated(bool terminated);
};

Ui& ui();

#endif
