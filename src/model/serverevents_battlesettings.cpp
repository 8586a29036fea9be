// The server events of a battle's settings: script tags, start boxes, unit restrictions,
// bots and the battle room's chat.
#include "model/serverevents.h"

#include "content/optionswrapper.h"
#include "core/checks.h"
#include "core/conversion.h"
#include "core/loglevel.h"
#include "model/autohost.h"
#include "model/battle.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/ui.h"

#include <wx/log.h>

#include <stdexcept>

// Sorts a script tag by its path and hands the value to the option set, the unit restrictions or
// the members' start positions it belongs to. Tags outside "game/" are ignored. The prefixes are
// tried in order and what none of them claims becomes an engine option, so a new kind of tag needs
// its branch before the last else. An assert_exception on the way drops the tag quietly.
void ServerEvents::OnSetBattleInfo(int battleid, const wxString& param, const wxString& value)
{
    VX_LOG_VERBOSE("OnSetBattleInfo ( %s, %s )", param, value);
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        if (!param.StartsWith("game/"))
            return;
        // Only the first part is cut off, later slashes stay: "game/team3/startposx" gives
        // "team3/startposx".
        const wxString key = param.AfterFirst('/');
        OptionsWrapper& options = battle.GetOptionsWrapper();
        if (key.StartsWith("mapoptions/")) {
            const wxString name = key.AfterFirst('/');
            options.SetValue(name, value, MapOptions);
            // The update names what changed as section number, underscore, option name, with the
            // same name the value was just stored under.
            battle.Update(wxString::Format("%d_%s", MapOptions, name));
        } else if (key.StartsWith("modoptions/")) {
            const wxString name = key.AfterFirst('/');
            options.SetValue(name, value, ModOptions);
            battle.Update(wxString::Format("%d_%s", ModOptions, name));
        } else if (key.StartsWith("restrict")) {
            // "restrict/abc" with the value "2" limits the unit "abc" to 2. The handler looks the
            // battle up again and sends the restrictions update itself, so none is sent here.
            OnBattleDisableUnit(battleid, key.AfterFirst('/'), StringToLong(value));
        } else if (key.StartsWith("team") && key.Contains("startpos")) {
            // "team3/startposx": the part before the slash is "team3", and from its fifth
            // character on that leaves "3".
            const int team = StringToLong(key.BeforeFirst('/').Mid(4));
            const bool isx = key.Contains("startposx");
            if (!isx && !key.Contains("startposy"))
                return;
            // Every member of that team, spectators and bots included.
            for (int i = 0; i < battle.GetNumUsers(); ++i) {
                User& user = battle.GetUser(i);
                // A reference, so the coordinate below lands in the member's held status. A 0 is
                // stored that way too, where User::UpdateBattleStatus would take it as not given.
                UserBattleStatus& status = user.GetBattleStatus();
                if (status.team != team)
                    continue;
                (isx ? status.pos.x : status.pos.y) = StringToLong(value);
                // Passes a temporary copy, so the argument is not the very record that belongs to
                // the user passed beside it.
                battle.OnUserBattleStatusUpdated(user, UserBattleStatus(status));
            }
        } else {
            // The key goes in whole, slashes included. A "team" tag without "startpos" ends up
            // here as well.
            options.SetValue(key, value, EngineOptions);
            battle.Update(wxString::Format("%d_%s", EngineOptions, key));
        }
    } catch (const assert_exception&) {
    }
}

// The box is stored before StartRectAdded announces it by its ally number, so whoever reacts can
// already find it. The update then goes out under the map name's tag, as it does for a removal.
void ServerEvents::OnBattleStartRectAdd(int battleid, int allyno, int left, int top, int right, int bottom)
{
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.AddStartRect(allyno, left, top, right, bottom);
        battle.StartRectAdded(allyno);
        battle.Update(wxString::Format("%d_mapname", PrivateOptions));
    } catch (const assert_exception&) {
    }
}

// Mirrors the adding: the box is taken out first, then its removal is announced, then the map
// name's tag is updated.
void ServerEvents::OnBattleStartRectRemove(int battleid, int allyno)
{
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.RemoveStartRect(allyno);
        battle.StartRectRemoved(allyno);
        battle.Update(wxString::Format("%d_mapname", PrivateOptions));
    } catch (const assert_exception&) {
    }
}

// Lifts the restrictions in one call and sends a single update. The three unit handlers share the
// "restrictions" tag, so a listener need not tell them apart.
void ServerEvents::OnBattleEnableAllUnits(int battleid)
{
    VX_LOG_VERBOSE("OnBattleEnableAllUnits (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.UnrestrictAllUnits();
        battle.Update(wxString::Format("%d_restrictions", PrivateOptions));
    } catch (const assert_exception&) {
    }
}

void ServerEvents::OnBattleEnableUnit(int battleid, const wxString& unitname)
{
    VX_LOG_VERBOSE("OnBattleEnableUnit (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.UnrestrictUnit(unitname);
        battle.Update(wxString::Format("%d_restrictions", PrivateOptions));
    } catch (const assert_exception&) {
    }
}

// Reached from OnSetBattleInfo too, for "game/restrict" tags. The count is handed on as it came, 0
// included.
void ServerEvents::OnBattleDisableUnit(int battleid, const wxString& unitname, int count)
{
    VX_LOG_VERBOSE("OnBattleDisableUnit (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        battle.RestrictUnit(unitname, count);
        battle.Update(wxString::Format("%d_restrictions", PrivateOptions));
    } catch (const assert_exception&) {
    }
}

void ServerEvents::OnBattleAddBot(int battleid, const wxString& nick, UserBattleStatus status)
{
    VX_LOG_VERBOSE("OnBattleAddBot (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        // A bot would push an online member of that nick out of the member list while his
        // link to the battle stayed: the line is refused.
        ASSERT_EXCEPTION(!battle.UserExists(nick) || !IsOnlineUser(battle.GetUser(nick)),
                         "Bot named like a member of the battle: " + nick);
        // A nick already held by a member who is not an online user passes the check above and
        // gets here too.
        battle.OnBotAdded(nick, status);
        // The bot must be added first: the user interface is given the record the battle holds
        // under that nick, not the arguments.
        ui().OnUserJoinedBattle(battle, battle.GetUser(nick));
    } catch (const assert_exception&) {
    }
}

void ServerEvents::OnBattleRemoveBot(int battleid, const wxString& nick)
{
    VX_LOG_VERBOSE("OnBattleRemoveBot (  )");
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        User& bot = battle.GetUser(nick);
        // The user interface still uses the record; removing it destroys it.
        ui().OnUserLeftBattle(battle, bot);
        battle.OnUserRemoved(bot);
    } catch (const std::runtime_error&) {
    }
}

// The room gets the line before the autohost does, so whatever the autohost does in answer comes
// after the line that caused it.
void ServerEvents::OnSaidBattle(int battleid, const wxString& nick, const wxString& msg)
{
    try {
        Battle& battle = m_serv.GetBattle(battleid);
        ui().OnSaidBattle(battle, nick, msg);
        battle.GetAutoHost().OnSaidBattle(nick, msg);
    } catch (const assert_exception&) {
    }
}

// Actions go to the room only; unlike said lines they are not passed to the autohost.
void ServerEvents::OnBattleAction(int battleid, const wxString& nick, const wxString& msg)
{
    try {
        ui().OnBattleAction(m_serv.GetBattle(battleid), nick, msg);
    } catch (const assert_exception&) {
    }
}
