// What the host tells the server of the battle: map, lock and spectators, start boxes,
// unit restrictions, options and start positions; and the start script for a relay host.
#include "net/naxserver.h"

#include "core/checks.h"
#include "core/conversion.h"
#include "model/battle.h"
#include "model/user.h"

#include <wx/log.h>
#include <wx/tokenzr.h>

#include <stdexcept>

namespace {

// Writes a verbose log line for an entry point; the brackets stay empty here because these methods
// log no parameters.
void Trace(const char* name)
{
    wxLogVerbose("%s ( %s )", name, wxString());
}

// The script-tag prefix of each option group; null for a number that names no group.
const char* OptionTagPrefix(long group)
{
    // The numbers matched here are the ones the single-option SendHostInfo reads out of its key,
    // so any value can arrive; its caller tests for null before building a tag.
    switch (group) {
    case MapOptions:
        return "game/mapoptions/";
    case ModOptions:
        return "game/modoptions/";
    case EngineOptions:
        return "game/";
    default:
        return nullptr;
    }
}

} // namespace

// Yields the battle only if this user founded it. A failed check surfaces as std::logic_error and
// is turned into null, so callers test for null and return without sending. The id is checked
// before GetBattle, which is reached only for a battle known to exist.
IBattle* NaxServer::GetHostedBattle()
{
    try {
        ASSERT_LOGIC(m_battle_id != -1, "invalid m_battle_id value");
        ASSERT_LOGIC(BattleExists(m_battle_id), "battle doesn't exists");
        IBattle& battle = GetBattle(m_battle_id);
        ASSERT_LOGIC(battle.IsFounderMe(), "I'm not founder");
        return &battle;
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

// Single switch between the two routes: a relay-hosted battle is steered through RelayCmd, any
// other directly through SendCmd. Host commands that skip this method would not follow the
// battle's hosting mode.
void NaxServer::SendHostCmd(IBattle& battle, const wxString& command, const wxString& param)
{
    if (battle.IsRelayHosted())
        RelayCmd(command, param);
    else
        SendCmd(command, param);
}

// The argument is a bit mask, so one call may send several of the blocks below; they go out in the
// order written here, whatever combination is asked for.
void NaxServer::SendHostInfo(int update)
{
    Trace("SendHostInfo");
    IBattle* hosted = GetHostedBattle();
    if (hosted == nullptr)
        return;
    IBattle& battle = *hosted;

    // The three flags share one block because the command carries all three facts together; a
    // change to the lock alone resends the spectator count and the map too.
    if ((update & (HI_Map | HI_Locked | HI_Spectators)) != 0) {
        const CorvaneMap& map = battle.LoadMap();
        // With 2 spectators and a locked battle the parameter starts "2 1 ", followed by the map
        // hash, a space and the map name.
        SendHostCmd(battle, "UPDATEBATTLEINFO",
                    wxString::Format("%u %d ", battle.GetSpectators(), battle.IsLocked() ? 1 : 0) +
                        HashToSignedText(map.hash) + " " + map.name);
    }

    if ((update & HI_Send_All_opts) != 0) {
        wxString tags;
        // Only groups that have a prefix are listed, so the null result of OptionTagPrefix cannot
        // occur here. A map option "fog" with value "1" adds "game/mapoptions/fog=1" and a tab.
        for (int group : {MapOptions, ModOptions, EngineOptions})
            for (const auto& option : battle.GetOptionsWrapper().GetKeyNameValueList(group))
                tags += OptionTagPrefix(group) + option.first + "=" + option.second.second + "\t";
        SendHostCmd(battle, "SETSCRIPTTAGS", tags);
    }

    if ((update & HI_StartRects) != 0) {
        // Every box the battle holds, by its ally number: a count-bounded loop would
        // miss a box whose number is not below the count.
        for (const auto& entry : battle.GetStartRects()) {
            const unsigned int index = entry.first;
            const BattleStartRect& sr = entry.second;
            const wxString add = wxString::Format("%d %d %d %d %d", sr.ally, sr.left, sr.top, sr.right, sr.bottom);
            if (!sr.exists)
                continue;
            // One action per box and call: deletion wins over adding, and adding over resizing. A
            // box with none of the marks sends nothing. After each command the battle is told, so
            // its own record can follow what was sent.
            if (sr.to_delete) {
                SendHostCmd(battle, "REMOVESTARTRECT", wxString::Format("%u", index));
                battle.StartRectRemoved(index);
            } else if (sr.to_add) {
                SendHostCmd(battle, "ADDSTARTRECT", add);
                battle.StartRectAdded(index);
            } else if (sr.to_resize) {
                // A resize is sent as a removal and a fresh box. The removal uses the map key and
                // the addition the box's ally number, so both must agree for the new box to
                // replace the old one.
                SendHostCmd(battle, "REMOVESTARTRECT", wxString::Format("%u", index));
                SendHostCmd(battle, "ADDSTARTRECT", add);
                battle.StartRectResized(index);
            }
        }
    }

    if ((update & HI_Restrictions) != 0) {
        // The whole restriction list is sent anew: everything is enabled first, so a unit dropped
        // from the list does not stay disabled, and an empty list needs nothing more.
        SendHostCmd(battle, "ENABLEALLUNITS");
        const std::map<wxString, int> units = battle.GetRestrictions();
        if (!units.empty()) {
            wxString names;
            wxString tags;
            for (const auto& unit : units) {
                names += unit.first + " ";
                // Each unit goes into two texts: "tank" with limit 3 adds "tank " to the names and
                // "game/restrict/tank=3" plus a tab to the tags.
                tags += "game/restrict/" + unit.first + wxString::Format("=%d\t", unit.second);
            }
            SendHostCmd(battle, "DISABLEUNITS", names);
            SendHostCmd(battle, "SETSCRIPTTAGS", tags);
        }
    }
}

// Sends one option. The key is a group number, an underscore and the option name; only the first
// underscore splits, so a name may contain more of them, as in "1_max_units".
void NaxServer::SendHostInfo(const wxString& key)
{
    Trace("SendHostInfo");
    IBattle* hosted = GetHostedBattle();
    if (hosted == nullptr)
        return;
    IBattle& battle = *hosted;

    long group = -1;
    // A failed parse must not leave a usable number behind, so the group is set back to -1, which
    // has no prefix and leaves the tag empty.
    if (!key.BeforeFirst('_').ToLong(&group))
        group = -1;
    const wxString name = key.AfterFirst('_');
    wxString tag;
    if (const char* prefix = OptionTagPrefix(group))
        tag = prefix + name + "=" + battle.GetOptionsWrapper().GetValue(name, int(group));
    SendHostCmd(battle, "SETSCRIPTTAGS", tag);
}

void NaxServer::SendUserPosition(const User& user)
{
    Trace("SendUserPosition");
    IBattle* hosted = GetHostedBattle();
    if (hosted == nullptr)
        return;
    const UserBattleStatus status = user.GetBattleStatus();
    // For team 2 at 100, 250 the tags are "game/Team2/StartPosX=100" and
    // "game/Team2/StartPosY=250", parted by a tab. The position is filed under the team number,
    // not the user's name.
    SendHostCmd(*hosted, "SETSCRIPTTAGS",
                wxString::Format("game/Team%d/StartPosX=%d\tgame/Team%d/StartPosY=%d", status.team, status.pos.x,
                                 status.team, status.pos.y));
}

// Order matters: the old script is cleared, the lines are appended one command each, and the start
// comes last, when the script is complete. RelayCmd is called directly, without asking whether the
// battle is relay-hosted.
void NaxServer::SendScriptToRelayHost(const wxString& script)
{
    RelayCmd("CLEANSCRIPT");
    // wxTOKEN_STRTOK drops empty tokens, so blank lines are not sent: "a", an empty line and "b"
    // make two commands.
    for (const wxString& line : wxStringTokenize(script, "\n", wxTOKEN_STRTOK))
        RelayCmd("APPENDSCRIPTLINE", line);
    RelayCmd("STARTGAME");
}
