#ifndef VX_UI_UI_H
#define VX_UI_UI_H

// The user-interface controller: the one object through which the protocol, the lobby
// model and the engine launcher reach the windows, and through which the windows connect,
// quit and start games. One instance per process, reached through ui(). User-interface
// thread only.

#include "ui/uitick.h"

#include <wx/arrstr.h>
#include <wx/defs.h>
#include <wx/recguard.h>
#include <wx/string.h>

#include <functional>

class Battle;
class Channel;
class ChatPanel;
class ConnectWindow;
class IBattle;
class MainWindow;
class Server;
class SinglePlayerBattle;
class Tarnel;
class User;

class Ui
{
public:
    // Creates the main window (hidden), makes it the lobby boxes' parent, then the engine
    // launcher; the main window's constructor may already call back.
    Ui();
    // Disconnects, then deletes the main window when it is still there, then the launcher.
    ~Ui();

    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // Called by the main window's destructor: from then on mw() fails.
    void OnMainWindowDestruct();

    // --- Accessors; none of them logs.
    bool HasServer() const { return m_serv != nullptr; }
    bool IsConnected() const;
    bool IsMainWindowCreated() const { return m_main_win != nullptr; }
    // The main window; a logic error "m_main_win = 0" when there is none.
    MainWindow& mw();
    // The server object; a logic error "m_serv NULL!" when there is none.
    Server& GetServer();
    ChatPanel* GetActiveChatPanel();
    // The chat tab's panel of that channel (any letter case), or null.
    ChatPanel* GetChannelChatPanel(const wxString& channel);
    // Connected and the nick is the own one, compared exactly.
    bool IsThisMe(const wxString& nick) const;
    bool IsThisMe(const User& user) const;
    bool IsTarnelRunning() const;
    // From a requested engine start until the engine's end.
    bool IsInGame() const { return m_ingame; }

    // --- Pass-throughs to the server.
    // Joins the channel on the server, the password may be empty; nothing without a server.
    void JoinChannel(const wxString& name, const wxString& password);
    // The server's test of the port; needs a server object.
    int TestHostPort(unsigned int port);

    // --- Small modal dialogs over the main window (they fail without one).
    // A Yes/No question; true on Yes.
    bool Ask(const wxString& heading, const wxString& question);
    // A text entry; `answer` gets the field's text however the dialog ended; true on OK.
    bool AskText(const wxString& heading, const wxString& question, wxString& answer,
                 long style = wxOK | wxCANCEL | wxCENTRE);
    // The same with masked input.
    bool AskPassword(const wxString& heading, const wxString& message, wxString& password);
    // Offers the download of a map that a preset needs; true when it was started.
    bool OnPresetRequiringMap(const wxString& mapname);

    // Another user rang: the main window asks for attention, and the ring sounds when
    // private-message sounds are on.
    void OnRing(const wxString& from);

    // --- Global chat commands: true when the line was one and has been carried out.
    bool ExecuteSayCommand(const wxString& cmd);

    // --- Engine start and end.
    // The game is about to start: in game, and the download system is told.
    void OnTarnelStarting();
    bool WatchReplay(const wxString& filename);
    bool StartSinglePlayerGame(SinglePlayerBattle& battle);
    // The own hosted battle's start: the server is told (the engine starts when it
    // reports the battle started) and its map is remembered as the last hosted one.
    void StartHostedBattle();
    // The engine has ended: restores the lobby's state after a game. Called once per
    // engine run by the launcher, with true (the flag is not read).
    void OnTarnelTerminated(bool terminated);

    // --- Content library.
    // Reloads the content library and tells the main window.
    void ReloadCorvane();
    // Whether an installed engine version matches the server's; may switch the current
    // engine profile and reload.
    bool IsTarnelCompatible();

    // --- Main window and quitting.
    void ShowMainWindow();
    // Saves the settings, lets the engine-settings editors save, closes the main window
    // and the connect window, and disconnects.
    void Quit();
    // Every tick of the application's timer, with its interval.
    void OnUpdate(int mselapsed);

    // --- Connecting, registering and logging in (ui_connect.cpp).
    // Connects automatically, or shows the connect window.
    void Connect();
    void Reconnect();
    // Ends and deletes the connection; nothing without one.
    void Disconnect();
    void ShowConnectWindow();
    void DoConnect(const wxString& servername, const wxString& username, const wxString& password);
    bool DoRegister(const wxString& servername, const wxString& username, const wxString& password,
                    wxString& reason);
    void OnConnected(Server& server, const wxString& server_name, const wxString& server_ver, bool supported);
    void OnLoggedIn();
    void OnDisconnected(Server& server);
    void OnAcceptAgreement(const wxString& agreement);

    // --- What the model reports, and the services the windows call (ui_modelevents.cpp).
    void OnUserOnline(User& user);
    void OnUserOffline(User& user);
    void OnUserStatusChanged(User& user);
    void OnMotd(Server& server, const wxString& message);
    void OnUnknownCommand(Server& server, const wxString& command, const wxString& params);
    void OnServerMessage(Server& server, const wxString& message);
    // A message box when the main window exists.
    void ShowMessage(const wxString& heading, const wxString& message);
    void OpenWebBrowser(const wxString& url);
    // Requests a download from the download system, connecting it first when needed.
    void DownloadMap(const wxString& hash, const wxString& name);
    void DownloadMod(const wxString& hash, const wxString& name);

    void OnJoinedChannelSuccessful(Channel& chan);
    void OnChannelMessage(const wxString& channel, const wxString& msg);
    void OnChannelTopic(Channel& channel, const wxString& user, const wxString& topic);
    void OnChannelSaid(Channel& channel, User& user, const wxString& message);
    void OnChannelDidAction(Channel& channel, User& user, const wxString& action);
    void OnUserJoinedChannel(Channel& chan, User& user);
    void OnChannelJoin(Channel& chan, User& user);
    void OnUserLeftChannel(Channel& chan, User& user, const wxString& reason);
    void OnUserSaid(User& user, const wxString& message, bool fromme);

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

    // --- The help of the global chat commands (ui_chatcommands.cpp), or that of one
    // topic, in the active chat panel.
    void ShowHelp(const wxString& topic);

private:
    // Every engine start: in game, then the launcher's start. A start the launcher
    // refuses while no engine runs ends the game at once; a refusal because one runs
    // changes nothing.
    bool StartEngine(const std::function<bool(Tarnel&)>& start);
    // The user's rows in the nick lists of every channel that lists him.
    void RefreshNickLists(User& user);
    // Downloads asked for by name while the download system had no link go out once it has.
    void RequestPendingDownloads();

    Tarnel* m_tarnel = nullptr;
    Server* m_serv = nullptr;
    MainWindow* m_main_win = nullptr;
    // The connect window, made on first demand as a child of the main window: it goes
    // with it.
    ConnectWindow* m_con_win = nullptr;
    // While DoConnect sets a client up: a connection asked for meanwhile (the new server
    // page can bring the chat page to the front) would delete the client it is using.
    wxRecursionGuardFlag m_setting_up_connection = 0;
    TickCounters m_tick;
    bool m_ingame = false;
    wxArrayString m_pending_downloads;
};

Ui& ui();

#endif
