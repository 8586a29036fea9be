// The server events of the open battles, their members and their members' status.
#include "model/serverevents.h"

#include "content/optionswrapper.h"
#include "core/checks.h"
#include "core/loglevel.h"
#include "core/settings.h"
#include "model/battle.h"
#include "model/user.h"
#include "net/server.h"
#include "options/useractions.h"
#include "ui/ui.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <stdexcept>

// The battle is filled in completely before the user interface hears of it, so OnBattleOpened
// there sees the founder, map and mod at once. Failures that are run-time errors end here
// silently.
void ServerEvents::OnBattleOpened(int id, int type, int nat, const wxString& nick, const wxString& host, int port,
                                  int maxplayers, bool haspass, int rank, const wxString& maphash,
                                  const wxString& map, const wxString& title, const wxString& mod)
{
    VX_LOG_VERBOSE("OnBattleOpened (  )");
    try {
        // An id that is already listed is refused before anything is touched, so the existing
        // battle keeps its members and settings.
        ASSERT_EXCEPTION(!m_serv.BattleExists(id), "New battle from server, but already exists!");
        // The founder first: an unknown one leaves nothing listed, so a later correct
        // opening of the id is accepted.
        User& founder = m_serv.GetUser(nick);
        Battle& battle = m_serv._AddBattle(id);
        try {
            // Has to come before the founder is added, so that he is never a member of two
            // battles.
            LeaveOtherBattle(founder, battle);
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
            // The opening event carries no mod hash. OnJoinedBattle fills it in when this client
            // enters the battle.
            battle.SetHostMod(mod, wxEmptyString);
        } catch (...) {
            // Nobody has heard of it yet: no half-built battle stays listed.
            m_serv._RemoveBattle(id);
            // Passed on to the outer guard, which also skips the notification and the user
            // interface calls below.
            throw;
        }
        if (HasAction(UserActions::ActionNotifyHosted, nick))
            Notify(nick + _(" opened battle ") + title);
        ui().OnBattleOpened(battle);
        // The founder may already be playing when the battle is announced, as when this client
        // logs on later. No status change would follow to start it, so it is started here, after
        // it has been opened in the user interface.
        if (founder.GetStatus().in_game) {
            battle.SetInGame(true);
            ui().OnBattleStarted(battle);
        }
    } catch (const std::runtime_error&) {
    }
}

void ServerEvents::OnBattleClosed(int battleid)
{
    VX_LOG_VERBOSE("OnBattleClosed (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        // The user interface is told first, since it is handed a reference to the battle that the
        // next call removes.
        ui().OnBattleClosed(battle);
        m_serv._RemoveBattle(battleid);
    } catch (const assert_exception&) {
    }
}

void ServerEvents::OnBattleInfoUpdated(int battleid)
{
    VX_LOG_VERBOSE("OnBattleInfoUpdated (  )");
    try {
        ui().OnBattleInfoUpdated(m_serv.GetBattle(battleid));
    } catch (const assert_exception&) {
    }
}

void ServerEvents::OnBattleInfoUpdated(int battleid, int spectators, bool locked, const wxString& maphash,
                                       const wxString& map)
{
    VX_LOG_VERBOSE("OnBattleInfoUpdated (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.SetSpectators(spectators);
        battle.SetIsLocked(locked);
        // Taken before SetHostMap overwrites it. Only the names are compared, so a new hash for
        // the same map name is stored without the steps below.
        const wxString oldmap = battle.GetHostMapName();
        battle.SetHostMap(map, maphash);
        if (oldmap != map && battle.UserExists(m_serv.GetMe().GetNick())) {
            battle.SendMyBattleStatus();
            battle.GetOptionsWrapper().Load(MapOptions, map);
            battle.Update(wxString::Format("%d_mapname", PrivateOptions));
        }
        ui().OnBattleInfoUpdated(battle);
    } catch (const assert_exception&) {
    }
}

void ServerEvents::OnUserJoinedBattle(int battleid, const wxString& nick)
{
    VX_LOG_VERBOSE("OnUserJoinedBattle (  )");
    try {
        User& user = m_serv.GetUser(nick);
        Battle& battle = m_serv.GetBattle(battleid);
        LeaveOtherBattle(user, battle);
        battle.OnUserAdded(user);
        ui().OnUserJoinedBattle(battle, user);
        // The counterpart of the test in OnBattleOpened, for a founder who is reported as joining
        // while already in game.
        if (&user == &battle.GetFounder() && user.GetStatus().in_game) {
            battle.SetInGame(true);
            ui().OnBattleStarted(battle);
        }
    } catch (const std::runtime_error&) {
    }
}

void ServerEvents::OnUserLeftBattle(int battleid, const wxString& nick)
{
    VX_LOG_VERBOSE("OnUserLeftBattle (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        User& user = battle.GetUser(nick);
        // An online user's record belongs to the server and outlives his leaving, so the user
        // interface can be told afterwards and finds the battle without him.
        if (IsOnlineUser(user)) {
            battle.OnUserRemoved(user);
            ui().OnUserLeftBattle(battle, user);
        } else {
            // A record of the battle's own (a bot) goes with its removal: the user
            // interface hears of it first, as when a bot is removed.
            ui().OnUserLeftBattle(battle, user);
            battle.OnUserRemoved(user);
        }
    } catch (const std::runtime_error&) {
    }
}

void ServerEvents::OnJoinedBattle(int battleid, const wxString& hash)
{
    VX_LOG_VERBOSE("OnJoinedBattle (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        // Keeps the mod name from the opening event and adds the hash that comes only with
        // joining.
        battle.SetHostMod(battle.GetHostModName(), hash);
        m_serv.GetMe().GetBattleStatus().spectator = false;
        // A founder who hosts the battle himself loads these options in OnHostedBattle, together
        // with his default preset. In a relay-hosted battle the founder takes the same path as a
        // guest.
        if (!battle.IsFounderMe() || battle.IsRelayHosted()) {
            OptionsWrapper& options = battle.GetOptionsWrapper();
            options.Load(MapOptions, battle.GetHostMapName());
            options.Load(ModOptions, battle.GetHostModName());
        }
        ui().OnJoinedBattle(battle);
    } catch (const std::runtime_error&) {
    }
}

void ServerEvents::OnHostedBattle(int battleid)
{
    VX_LOG_VERBOSE("OnHostedBattle (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        OptionsWrapper& options = battle.GetOptionsWrapper();
        // The options of map and mod are loaded before the preset, whose values are then set over
        // them. The other order would let the loading replace what the preset had set.
        options.Load(MapOptions, battle.GetHostMapName());
        options.Load(ModOptions, battle.GetHostModName());
        const wxString preset = settings().GetModDefaultPresetName(battle.GetHostModName());
        if (!preset.empty())
            battle.LoadOptionsPreset(preset);
        // Sent even when the mod has no default preset, so the options just loaded reach the
        // server in either case.
        m_serv.SendHostInfo(HI_Send_All_opts);
        ui().OnHostedBattle(battle);
    } catch (const assert_exception&) {
    }
}

// Has no guard of its own: an exception from the look-up goes on to the caller.
void ServerEvents::OnStartHostedBattle(int battleid)
{
    VX_LOG_VERBOSE("OnStartHostedBattle (  )");
    Battle& battle = m_serv.GetBattle(battleid);
    battle.SetInGame(true);
    ui().OnBattleStarted(battle);
}

void ServerEvents::OnClientBattleStatus(int battleid, const wxString& nick, UserBattleStatus status)
{
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        User& user = battle.GetUser(nick);
        // The server does not know this client's own bookkeeping field.
        status.colour_index = user.GetBattleStatus().colour_index;
        // Only the founder polices his members. The check comes before the update, and the status
        // is still applied when the check has kicked the user.
        if (battle.IsFounderMe())
            CheckCommandSpam(battle, user);
        battle.OnUserBattleStatusUpdated(user, status);
    } catch (const std::runtime_error&) {
    }
}

// Bots take the same path as users, the colour index and the spam check included.
void ServerEvents::OnBattleUpdateBot(int battleid, const wxString& nick, UserBattleStatus status)
{
    OnClientBattleStatus(battleid, nick, status);
}

void ServerEvents::OnRequestBattleStatus(int battleid)
{
    try {
        ui().OnRequestBattleStatus(m_serv.GetBattle(battleid));
    } catch (const assert_exception&) {
    }
}

// The first change in a new second sets the count to 0, so the eighth in that second brings it to
// 7. Seven changes in second 100 and seven more in second 101 reach only 6 each time and kick
// nobody.
void ServerEvents::CheckCommandSpam(Battle& battle, User& user)
{
    const wxString nick = user.GetNick();
    SpamCounter& counter = m_command_spam[nick];
    const int now = static_cast<int>(m_clock());
    if (counter.last_second == now)
        ++counter.count;
    else
        counter.count = 0;
    counter.last_second = now;
    // Tested for equality, so a ninth change in the same second, with count 8, does not announce
    // and kick again.
    if (counter.count == 7) {
        battle.DoAction("is autokicking " + nick + " due to command spam.");
        battle.KickPlayer(user);
    }
}
