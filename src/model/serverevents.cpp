// The server events of the connection, the log-on and the users online.
#include "model/serverevents.h"

#include "core/checks.h"
#include "core/globalobjectholder.h"
#include "core/loglevel.h"
#include "core/settings.h"
#include "downloads/torrentwrapper.h"
#include "model/battle.h"
#include "model/user.h"
#include "net/server.h"
#include "options/useractions.h"
#include "ui/customdialogs.h"
#include "ui/ui.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <stdexcept>
#include <utility>
#include <vector>

ServerEvents::ServerEvents(Server& serv) : m_serv(serv), m_clock([] { return std::time(nullptr); })
{
}

bool ServerEvents::HasAction(int action, const wxString& nick)
{
    return useractions().UserHasAction(action, nick);
}

void ServerEvents::Notify(const wxString& message)
{
    ShowActNotifBox(BOX_KIND_LOBBY, message, "User action notification", wxOK | wxICON_INFORMATION, -1, -1);
}

// Compares addresses, not nicks: a bot owned by the battle may bear the nick of an online user and
// is still not that user.
bool ServerEvents::IsOnlineUser(const User& member) const
{
    const wxString& nick = member.GetNick();
    return m_serv.UserExists(nick) && &m_serv.GetUser(nick) == &member;
}

// Goes through OnUserLeftBattle, so the user interface hears of the departure as of any other.
// Callers run it before they add the user to the joined battle, while GetBattle can still name the
// old one.
void ServerEvents::LeaveOtherBattle(User& user, const Battle& joined)
{
    Battle* other = user.GetBattle();
    if (other != nullptr && other != &joined)
        OnUserLeftBattle(other->GetBattleId(), user.GetNick());
}

void ServerEvents::OnConnected(const wxString& server_name, const wxString& server_ver, bool supported,
                               const wxString& server_engine_ver, bool /*lanmode*/)
{
    VX_LOG_VERBOSE("OnConnected ( %s %s )", server_ver, server_engine_ver);
    // The engine version is set before the user interface is told and before the login is sent, so
    // both find it in place.
    m_serv.SetRequiredEngineVersion(server_engine_ver);
    ui().OnConnected(m_serv, server_name, server_ver, supported);
    m_serv.Login();
}

void ServerEvents::OnDisconnected()
{
    VX_LOG_VERBOSE("OnDisconnected (  )");
    m_serv.SetRequiredEngineVersion(wxEmptyString);
    // Also reached from the socket's destructor while the globals are torn down at exit,
    // where nothing may leave: the user interface may be gone as well as the download system.
    try {
        ui().OnDisconnected(m_serv);
    } catch (const GlobalDestroyedError&) {
    }
    // A guard of its own, so that a user interface already gone does not keep the download system
    // from being disconnected. The settings are read inside it because they are a global too.
    try {
        if (settings().GetTorrentAutoStartMode() == 0)
            torrent().DisconnectFromTorrentSystem();
    } catch (const GlobalDestroyedError&) {
    }
}

void ServerEvents::OnLogin()
{
}

void ServerEvents::OnLoginInfoComplete()
{
    VX_LOG_VERBOSE("OnLoginInfoComplete (  )");
    for (const ChannelJoinInfo& chan : settings().GetChannelsJoin())
        m_serv.JoinChannel(chan.name, chan.password);
    // Mode 0 ties the download system to the server session: it is connected here and disconnected
    // in OnDisconnected under the same test.
    if (settings().GetTorrentAutoStartMode() == 0)
        torrent().ConnectToTorrentSystem(0);
    ui().OnLoggedIn();
}

void ServerEvents::OnNewUser(const wxString& nick, const wxString& country, int cpu)
{
    VX_LOG_VERBOSE("OnNewUser (  )");
    // One look-up: the record is found or made, and handed on.
    bool added = false;
    User& user = m_serv._AddUser(nick, added);
    try {
        // A nick that is already known ends the handler here: the existing record keeps its
        // country and cpu, and neither the notification nor the user interface is triggered.
        ASSERT_LOGIC(added, "New user from server, but already exists!");
    } catch (...) {
        return;
    }
    if (HasAction(UserActions::ActionNotifyLogin, nick))
        Notify(nick + _(" is online"));
    user.SetCountry(country);
    user.SetCpu(cpu);
    ui().OnUserOnline(user);
}

void ServerEvents::OnUserStatus(const wxString& nick, UserStatus status)
{
    VX_LOG_VERBOSE("OnUserStatus (  )");
    try {
        VX_LOG_MESSAGE("calling m_serv.GetUser( nick ) ");
        User& user = m_serv.GetUser(nick);
        VX_LOG_MESSAGE("calling user.SetStatus( status ) ");
        // Read before the new status is stored, since ChangeText needs the old one to word the
        // difference. An empty text means there is nothing to report, and no box is shown.
        const UserStatus old = user.GetStatus();
        user.SetStatus(status);
        if (HasAction(UserActions::ActionNotifyStatus, nick)) {
            const wxString change = status.ChangeText(old);
            if (!change.empty())
                Notify(nick + _(" is now ") + change);
        }
        VX_LOG_MESSAGE("calling ui().OnUserStatusChanged( user ) ");
        ui().OnUserStatusChanged(user);
        VX_LOG_MESSAGE("updating battles ");
        Battle* battle = user.GetBattle();
        // A battle is in game when its founder is, so only the founder's status counts. The
        // comparison with the battle's own state lets a repeated status pass without a second
        // start: in_game going from false to true reports a start once, and the way back reports
        // an update.
        if (battle && battle->GetFounder().GetNick() == user.GetNick() &&
            status.in_game != battle->GetInGame()) {
            battle->SetInGame(status.in_game);
            if (status.in_game)
                ui().OnBattleStarted(*battle);
            else
                ui().OnBattleInfoUpdated(*battle);
        }
    } catch (...) {
        wxLogWarning(_("OnUserStatus() failed ! (exception)"));
    }
}

// The order matters: the user leaves his battle, the user interface is told while the record still
// exists, and only then is the record removed. An unknown nick ends in the guard with nothing
// done.
void ServerEvents::OnUserQuit(const wxString& nick)
{
    VX_LOG_VERBOSE("OnUserQuit (  )");
    try {
        User& user = m_serv.GetUser(nick);
        if (Battle* battle = user.GetBattle()) {
            const int battleid = battle->GetBattleId();
            // A battle that lacks its founder was not founded by the quitter: he only leaves it.
            bool founder = false;
            try {
                // Compared by address, so a member who merely shares the founder's nick is not
                // taken for him.
                founder = &battle->GetFounder() == &user;
            } catch (const assert_exception&) {
            }
            if (founder) {
                // Taken first: each leave changes the member list. Records the battle owns
                // (its bots, whatever their AI field says) leave as bots do, the user
                // interface hearing of them before they go.
                std::vector<std::pair<wxString, bool>> members;
                for (int i = 0; i < battle->GetNumUsers(); ++i) {
                    const User& member = battle->GetUser(i);
                    members.emplace_back(member.GetNick(), IsOnlineUser(member));
                }
                // Works from the copied nicks and the id, not from the battle's list, which
                // shrinks with each call. For a founder with one guest and one bot, founder and
                // guest leave as users, the bot is removed as a bot, and the battle is then closed
                // empty.
                for (const auto& member : members) {
                    if (member.second)
                        OnUserLeftBattle(battleid, member.first);
                    else
                        OnBattleRemoveBot(battleid, member.first);
                }
                OnBattleClosed(battleid);
            } else {
                OnUserLeftBattle(battleid, nick);
            }
        }
        ui().OnUserOffline(user);
        m_serv._RemoveUser(nick);
        // Uses the nick from the event, because the user record is gone by now.
        if (HasAction(UserActions::ActionNotifyLogin, nick))
            Notify(nick + _(" just went offline"));
    } catch (const std::runtime_error&) {
    }
}

void ServerEvents::OnMotd(const wxString& msg)
{
    VX_LOG_VERBOSE("OnMotd (  )");
    ui().OnMotd(m_serv, msg);
}

void ServerEvents::OnPong(int ping_time)
{
    // -1 is a ping that timed out; every other value is ignored.
    if (ping_time != -1)
        return;
    wxLogWarning("Ping Timeout!");
    // The timeout may be reported when the connection has already ended; then there is nothing
    // left to close.
    if (m_serv.IsConnected())
        m_serv.Disconnect();
}

void ServerEvents::OnUnknownCommand(const wxString& command, const wxString& params)
{
    VX_LOG_VERBOSE("OnUnknownCommand (  )");
    ui().OnUnknownCommand(m_serv, command, params);
}

void ServerEvents::OnAcceptAgreement(const wxString& agreement)
{
    ui().OnAcceptAgreement(agreement);
}

void ServerEvents::OnRing(const wxString& from)
{
    ui().OnRing(from);
}
