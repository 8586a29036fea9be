#include "model/serverevents.h"

#include "core/checks.h"
#include "core/conversion.h"
#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <ctime>
#include <stdexcept>
#include <utility>
#include <vector>

// Handlers end silently on the class of exception their guard names; what they let
// through is dropped with its line by the protocol client.

void ServerEvents::OnConnected(const wxString& server_name, const wxString& server_ver, bool supported,
                               const wxString& server_engine_ver, bool /*lanmode*/)
{
    wxLogVerbose("OnConnected ( %s %s )", server_ver, server_engine_ver);
    m_serv.SetRequiredEngineVersion(server_engine_ver);
    ui().OnConnected(m_serv, server_name, server_ver, supported);
    m_serv.Login();
}

void ServerEvents::OnDisconnected()
{
    wxLogVerbose("OnDisconnected (  )");
    m_serv.SetRequiredEngineVersion(wxEmptyString);
    // Also reached from the socket's destructor while the globals are torn down at exit.
    try {
        ui().OnDisconnected(m_serv);
    } catch (const GlobalDestroyedError&) {
    }
}

void ServerEvents::OnLogin()
{
}

void ServerEvents::OnLoginInfoComplete()
{
    wxLogVerbose("OnLoginInfoComplete (  )");
    for (const ChannelJoinInfo& chan : settings().GetChannelsJoin())
        m_serv.JoinChannel(chan.name, chan.password);
    ui().OnLoggedIn();
}

void ServerEvents::OnNewUser(const wxString& nick, const wxString& country, int cpu)
{
    wxLogVerbose("OnNewUser (  )");
    ASSERT_LOGIC(!m_serv.UserExists(nick), "New user from server, but already exists!");
    User& user = m_serv._AddUser(nick);
    user.SetCountry(country);
    user.SetCpu(cpu);
    ui().OnUserOnline(user);
}

void ServerEvents::OnUserStatus(const wxString& nick, UserStatus status)
{
    wxLogVerbose("OnUserStatus (  )");
    try {
        wxLogMessage("calling m_serv.GetUser( %s ) ", nick);
        User& user = m_serv.GetUser(nick);
        wxLogMessage("calling user.SetStatus( status ) ");
        user.SetStatus(status);
        wxLogMessage("calling ui().OnUserStatusChanged( user ) ");
        ui().OnUserStatusChanged(user);
        wxLogMessage("updating battles ");
        Battle* battle = user.GetBattle();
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

void ServerEvents::OnUserQuit(const wxString& nick)
{
    wxLogVerbose("OnUserQuit (  )");
    try {
        User& user = m_serv.GetUser(nick);
        Battle* battle = user.GetBattle();
        if (battle) {
            const int battleid = battle->GetBattleId();
            if (&battle->GetFounder() == &user) {
                // Taken first: each leave changes the member list.
                std::vector<std::pair<wxString, bool>> members;
                for (int i = 0; i < battle->GetNumUsers(); ++i) {
                    User& member = battle->GetUser(i);
                    members.emplace_back(member.GetNick(), member.GetBattleStatus().IsBot());
                }
                for (const auto& member : members) {
                    if (member.second)
                        OnBattleRemoveBot(battleid, member.first);
                    else
                        OnUserLeftBattle(battleid, member.first);
                }
                OnBattleClosed(battleid);
            } else {
                OnUserLeftBattle(battleid, nick);
            }
        }
        ui().OnUserOffline(user);
        m_serv._RemoveUser(nick);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnMotd(const wxString& msg)
{
    wxLogVerbose("OnMotd (  )");
    ui().OnMotd(m_serv, msg);
}

void ServerEvents::OnPong(int ping_time)
{
    // -1 is a ping that timed out; every other value is ignored.
    if (ping_time != -1)
        return;
    wxLogWarning("Ping Timeout!");
    if (m_serv.IsConnected())
        m_serv.Disconnect();
}

void ServerEvents::OnUnknownCommand(const wxString& command, const wxString& params)
{
    wxLogVerbose("OnUnknownCommand (  )");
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

void ServerEvents::OnJoinChannelResult(bool success, const wxString& channel, const wxString& reason)
{
    wxLogVerbose("OnJoinChannelResult (  )");
    if (success) {
        Channel& chan = m_serv._AddChannel(channel);
        chan.SetPassword(m_serv.m_channel_keys[channel]);
        ui().OnJoinedChannelSuccessful(chan);
    } else {
        ui().ShowMessage(_("Join channel failed"),
                         _("Could not join channel ") + channel + _(" because: ") + reason);
    }
}

void ServerEvents::OnChannelJoin(const wxString& channel, const wxString& who)
{
    wxLogVerbose("OnChannelJoin (  )");
    try {
        User& user = m_serv.GetUser(who);
        m_serv.GetChannel(channel).OnChannelListed(user);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnUserJoinChannel(const wxString& channel, const wxString& who)
{
    wxLogVerbose("OnUserJoinChannel (  )");
    try {
        User& user = m_serv.GetUser(who);
        m_serv.GetChannel(channel).Joined(user);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnChannelPart(const wxString& channel, const wxString& who, const wxString& message)
{
    wxLogVerbose("OnChannelPart (  )");
    try {
        User& user = m_serv.GetUser(who);
        m_serv.GetChannel(channel).Left(user, message);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnChannelTopic(const wxString& channel, const wxString& who, const wxString& message)
{
    wxLogVerbose("OnChannelTopic (  )");
    try {
        m_serv.GetChannel(channel).SetTopic(message, who);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnChannelSaid(const wxString& channel, const wxString& who, const wxString& message)
{
    wxLogVerbose("OnChannelSaid (  )");
    try {
        User& user = m_serv.GetUser(who);
        m_serv.GetChannel(channel).Said(user, message);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnChannelAction(const wxString& channel, const wxString& who, const wxString& action)
{
    wxLogVerbose("OnChannelAction (  )");
    try {
        User& user = m_serv.GetUser(who);
        m_serv.GetChannel(channel).DidAction(user, action);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnChannelMessage(const wxString& channel, const wxString& msg)
{
    ui().OnChannelMessage(channel, msg);
}

void ServerEvents::OnChannelList(const wxString& channel, const int& numusers, const wxString& topic)
{
    ui().mw().OnChannelList(channel, numusers, topic);
}

void ServerEvents::OnPrivateMessage(const wxString& user, const wxString& message, bool fromme)
{
    wxLogVerbose("OnPrivateMessage (  )");
    try {
        User& who = m_serv.GetUser(user);
        ui().OnUserSaid(who, message, fromme);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnBattleOpened(int id, int type, int nat, const wxString& nick, const wxString& host, int port,
                                  int maxplayers, bool haspass, int rank, const wxString& maphash,
                                  const wxString& map, const wxString& title, const wxString& mod)
{
    wxLogVerbose("OnBattleOpened (  )");
    try {
        ASSERT_EXCEPTION(!m_serv.BattleExists(id), "New battle from server, but already exists!");
        Battle& battle = m_serv._AddBattle(id);
        User& founder = m_serv.GetUser(nick);
        battle.OnUserAdded(founder);
        battle.SetBattleType(static_cast<unsigned char>(type));
        battle.SetNatType(nat);
        battle.SetFounder(nick);
        battle.SetHostIp(host);
        battle.SetHostPort(port);
        battle.SetMaxPlayers(maxplayers);
        battle.SetIsPassworded(haspass);
        battle.SetRankNeeded(rank);
        battle.SetHostMap(map, maphash);
        battle.SetDescription(title);
        battle.SetHostMod(mod, wxEmptyString);
        ui().OnBattleOpened(battle);
        if (founder.GetStatus().in_game) {
            battle.SetInGame(true);
            ui().OnBattleStarted(battle);
        }
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnBattleClosed(int battleid)
{
    wxLogVerbose("OnBattleClosed (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        ui().OnBattleClosed(battle);
        m_serv._RemoveBattle(battleid);
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnBattleInfoUpdated(int battleid)
{
    wxLogVerbose("OnBattleInfoUpdated (  )");
    try {
        ui().OnBattleInfoUpdated(m_serv.GetBattle(battleid));
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnBattleInfoUpdated(int battleid, int spectators, bool locked, const wxString& maphash,
                                       const wxString& map)
{
    wxLogVerbose("OnBattleInfoUpdated (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.SetSpectators(spectators);
        battle.SetIsLocked(locked);
        const wxString oldmap = battle.GetHostMapName();
        battle.SetHostMap(map, maphash);
        if (oldmap != map && battle.UserExists(m_serv.GetMe().GetNick())) {
            battle.SendMyBattleStatus();
            battle.Update(wxString::Format("%d_mapname", PrivateOptions));
        }
        ui().OnBattleInfoUpdated(battle);
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnUserJoinedBattle(int battleid, const wxString& nick)
{
    wxLogVerbose("OnUserJoinedBattle (  )");
    try {
        User& user = m_serv.GetUser(nick);
        Battle& battle = m_serv.GetBattle(battleid);
        battle.OnUserAdded(user);
        ui().OnUserJoinedBattle(battle, user);
        if (&user == &battle.GetFounder() && user.GetStatus().in_game) {
            battle.SetInGame(true);
            ui().OnBattleStarted(battle);
        }
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnUserLeftBattle(int battleid, const wxString& nick)
{
    wxLogVerbose("OnUserLeftBattle (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        User& user = battle.GetUser(nick);
        battle.OnUserRemoved(user);
        ui().OnUserLeftBattle(battle, user);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnJoinedBattle(int battleid, const wxString& hash)
{
    wxLogVerbose("OnJoinedBattle (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.SetHostMod(battle.GetHostModName(), hash);
        m_serv.GetMe().GetBattleStatus().spectator = false;
        ui().OnJoinedBattle(battle);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnHostedBattle(int battleid)
{
    wxLogVerbose("OnHostedBattle (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        m_serv.SendHostInfo(HI_Send_All_opts);
        ui().OnHostedBattle(battle);
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnStartHostedBattle(int battleid)
{
    wxLogVerbose("OnStartHostedBattle ( %d )", battleid);
    Battle& battle = m_serv.GetBattle(battleid);
    battle.SetInGame(true);
    ui().OnBattleStarted(battle);
}

void ServerEvents::OnClientBattleStatus(int battleid, const wxString& nick, UserBattleStatus status)
{
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        User& user = battle.GetUser(nick);
        status.colour_index = user.GetBattleStatus().colour_index;
        if (battle.IsFounderMe())
            CheckCommandSpam(battle, user);
        battle.OnUserBattleStatusUpdated(user, status);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnBattleUpdateBot(int battleid, const wxString& nick, UserBattleStatus status)
{
    OnClientBattleStatus(battleid, nick, status);
}

void ServerEvents::OnRequestBattleStatus(int battleid)
{
    try {
        ui().OnRequestBattleStatus(m_serv.GetBattle(battleid));
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnSetBattleInfo(int battleid, const wxString& param, const wxString& value)
{
    wxLogVerbose("OnSetBattleInfo ( %s, %s )", param, value);
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        if (!param.StartsWith("game/"))
            return;
        const wxString key = param.AfterFirst('/');
        OptionsWrapper& options = battle.GetOptionsWrapper();
        if (key.StartsWith("mapoptions/")) {
            const wxString name = key.AfterFirst('/');
            options.SetValue(name, value, MapOptions);
            battle.Update(wxString::Format("%d_%s", MapOptions, name));
        } else if (key.StartsWith("modoptions/")) {
            const wxString name = key.AfterFirst('/');
            options.SetValue(name, value, ModOptions);
            battle.Update(wxString::Format("%d_%s", ModOptions, name));
        } else if (key.StartsWith("restrict")) {
            OnBattleDisableUnit(battleid, key.AfterFirst('/'), StringToLong(value));
        } else if (key.StartsWith("team") && key.Contains("startpos")) {
            const int team = StringToLong(key.BeforeFirst('/').Mid(4));
            const bool isx = key.Contains("startposx");
            if (!isx && !key.Contains("startposy"))
                return;
            for (int i = 0; i < battle.GetNumUsers(); ++i) {
                User& user = battle.GetUser(i);
                UserBattleStatus& status = user.GetBattleStatus();
                if (status.team != team)
                    continue;
                (isx ? status.pos.x : status.pos.y) = StringToLong(value);
                battle.OnUserBattleStatusUpdated(user, UserBattleStatus(status));
            }
        } else {
            options.SetValue(key, value, EngineOptions);
            battle.Update(wxString::Format("%d_%s", EngineOptions, key));
        }
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnBattleStartRectAdd(int battleid, int allyno, int left, int top, int right, int bottom)
{
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.AddStartRect(allyno, left, top, right, bottom);
        battle.StartRectAdded(allyno);
        battle.Update(wxString::Format("%d_mapname", PrivateOptions));
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnBattleStartRectRemove(int battleid, int allyno)
{
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.RemoveStartRect(allyno);
        battle.StartRectRemoved(allyno);
        battle.Update(wxString::Format("%d_mapname", PrivateOptions));
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnBattleEnableAllUnits(int battleid)
{
    wxLogVerbose("OnBattleEnableAllUnits (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.UnrestrictAllUnits();
        battle.Update(wxString::Format("%d_restrictions", PrivateOptions));
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnBattleEnableUnit(int battleid, const wxString& unitname)
{
    wxLogVerbose("OnBattleEnableUnit (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.UnrestrictUnit(unitname);
        battle.Update(wxString::Format("%d_restrictions", PrivateOptions));
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnBattleDisableUnit(int battleid, const wxString& unitname, int count)
{
    wxLogVerbose("OnBattleDisableUnit (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.RestrictUnit(unitname, count);
        battle.Update(wxString::Format("%d_restrictions", PrivateOptions));
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnBattleAddBot(int battleid, const wxString& nick, UserBattleStatus status)
{
    wxLogVerbose("OnBattleAddBot (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.OnBotAdded(nick, status);
        ASSERT_LOGIC(battle.UserExists(nick), "Bot null after add.");
        ui().OnUserJoinedBattle(battle, battle.GetUser(nick));
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnBattleRemoveBot(int battleid, const wxString& nick)
{
    wxLogVerbose("OnBattleRemoveBot (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        User& bot = battle.GetUser(nick);
        // The user interface still uses the record; removing it destroys it.
        ui().OnUserLeftBattle(battle, bot);
        battle.OnUserRemoved(bot);
    } catch (std::runtime_error&) {
    }
}

void ServerEvents::OnSaidBattle(int battleid, const wxString& nick, const wxString& msg)
{
    try {
        ui().OnSaidBattle(m_serv.GetBattle(battleid), nick, msg);
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnBattleAction(int battleid, const wxString& nick, const wxString& msg)
{
    try {
        ui().OnBattleAction(m_serv.GetBattle(battleid), nick, msg);
    } catch (assert_exception&) {
    }
}

void ServerEvents::OnHostExternalUdpPort(const int udpport)
{
    IBattle* battle = m_serv.GetCurrentBattle();
    if (battle && (battle->GetNatType() == 1 || battle->GetNatType() == 2))
        battle->SetHostPort(udpport);
}

void ServerEvents::OnMyExternalUdpSourcePort(const unsigned int udpport)
{
    IBattle* battle = m_serv.GetCurrentBattle();
    if (battle)
        battle->SetMyExternalUdpSourcePort(udpport);
}

void ServerEvents::OnMyInternalUdpSourcePort(const unsigned int udpport)
{
    IBattle* battle = m_serv.GetCurrentBattle();
    if (battle)
        battle->SetMyInternalUdpSourcePort(udpport);
}

void ServerEvents::OnClientIPPort(const wxString& username, const wxString& ip, unsigned int udpport)
{
    wxLogMessage("OnClientIPPort(%s,%s,%d)", username, ip, udpport);
    try {
        IBattle* battle = m_serv.GetCurrentBattle();
        if (!battle) {
            wxLogMessage("GetCurrentBattle() returned null");
            return;
        }
        User& user = battle->GetUser(username);
        UserBattleStatus& status = user.GetBattleStatus();
        status.ip = ip;
        status.udp_port = udpport;
        wxLogMessage("set to %s %d ", status.ip, status.udp_port);
        if (settings().GetShowIPAddresses())
            ui().OnBattleAction(*battle, username, wxString::Format(_(" has ip=%s"), ip));
        if (battle->GetNatType() != 0 && udpport == 0)
            ui().OnBattleAction(*battle, username, _(" does not really support nat traversal"));
    } catch (std::runtime_error&) {
        wxLogMessage("runtime_error inside OnClientIPPort()");
    }
}

void ServerEvents::OnRedirect(const wxString& address, unsigned int port, const wxString& CurrentNick,
                              const wxString& CurrentPassword)
{
    const wxString name = address + ":" + UnsignedToString(port);
    settings().SetServer(name, address, port);
    ui().DoConnect(name, CurrentNick, CurrentPassword);
}

void ServerEvents::OnKickedFromBattle()
{
    ShowCustomMessageBoxNoModal(1, _("You were kicked from the battle!"), _("Kicked by Host"),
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

void ServerEvents::OnMutelistItem(const wxString& mutee, const wxString& description)
{
    wxString message = mutee;
    if (description == "indefinite")
        message += _(" indefinite time remaining");
    else
        message += wxString::Format(_(" %d minutes remaining"), static_cast<int>(StringToLong(description) / 60 + 1));
    ShowMutelistWindow(message, _("Mutelist"), wxOK | wxICON_INFORMATION, -1, -1);
}

void ServerEvents::OnMutelistEnd(const wxString& channel)
{
    ShowMutelistWindow(_("End mutelist for ") + channel, _("Mutelist"), wxOK | wxICON_INFORMATION, -1, -1);
}

void ServerEvents::CheckCommandSpam(Battle& battle, User& user)
{
    const wxString nick = user.GetNick();
    SpamCounter& counter = m_command_spam[nick];
    const int now = static_cast<int>(std::time(nullptr));
    if (counter.last_second == now)
        ++counter.count;
    else
        counter.count = 0;
    counter.last_second = now;
    if (counter.count == 7) {
        battle.DoAction("is autokicking " + nick + " due to command spam.");
        battle.KickPlayer(user);
    }
}
