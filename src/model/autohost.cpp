/*
 * Turns lines said in a battle room into calls on the battle, and greets or unlocks as users come
 * and go. A said line passes the enabled check and the quiet period, then a chain of text
 * comparisons picks the action. Replies go out through the battle's DoAction, and the time of the
 * last answered command is the only state changed here besides the battle and the settings. Joins
 * and departures skip the quiet period and leave its time untouched.
 */
#include "model/autohost.h"

#include "core/conversion.h"
#include "core/settings.h"
#include "core/textmatch.h"
#include "model/battle.h"
#include "net/server.h"

namespace {

// Seconds that must pass after an answer before the next command is answered.
constexpr std::time_t kQuietSeconds = 4;

// Sent in this order, one action line per entry, so each text has to make sense alone.
const char* const kHelpLines[] = {
    "The following commands are available:",
    "!help: this guide.",
    "!start: starts the battle.",
    "!balance: tries to put players into teams by how many start boxes there are.",
    "!cbalance: see !balance but tries to put clanmates together first.",
    "!fixcolors: changes players duplicate colours so they are unique.",
    "!fixids: makes control teams unique (disables comsharing).",
    "!spectunsynced: sets all players with unsynced status to be spectators.",
    "!listprofiles: lists the available battle profiles.",
    "!loadprofile profilename: loads an available battle profile.",
    "!ring: rings players that are not ready.",
    "!lock: prevents more people to join.",
    "!unlock: opens the battle again.",
};

} // namespace

// Battle passes itself in while it is still being constructed, so only the reference is kept here
// and nothing is called on it.
AutoHost::AutoHost(Battle& battle) : m_battle(battle), m_clock([] { return std::time(nullptr); }) {}

void AutoHost::OnSaidBattle(const wxString& /*nick*/, const wxString& msg)
{
    if (!m_enabled)
        return;
    const std::time_t now = m_clock();
    // The limit itself is still quiet: after an answer at second 100, a command at 104 is dropped
    // and one at 105 runs.
    if (now - m_lastActionTime <= kQuietSeconds)
        return;
    // Only an answered command holds the next one back.
    if (RunCommand(msg))
        m_lastActionTime = now;
}

// Commands compared with == must match the whole text, so "!start now" is not one; those tested
// with StartsWith take a number, as "!cbalance 2" gives 2. A command that could not do its work
// still returns true and starts the quiet period.
bool AutoHost::RunCommand(const wxString& msg)
{
    // The number after the first blank, 0 without one.
    const int number = static_cast<int>(StringToLong(msg.AfterFirst(' ')));

    if (msg == "!start") {
        StartBattle();
    } else if (msg.StartsWith("!balance")) {
        m_battle.Autobalance(1, false, false, number);
    } else if (msg.StartsWith("!cbalance")) {
        m_battle.Autobalance(1, true, false, number);
    } else if (msg == "!help") {
        for (const char* line : kHelpLines)
            m_battle.DoAction(line);
    } else if (msg == "!ring") {
        m_battle.RingNotReadyPlayers();
        m_battle.DoAction("is ringing players not ready ...");
    } else if (msg == "!listprofiles") {
        const wxArrayString presets = m_battle.GetPresetList();
        if (presets.empty()) {
            m_battle.DoAction("There are no presets available.");
        } else {
            m_battle.DoAction("The following presets are available:");
            for (const wxString& preset : presets)
                m_battle.DoAction(preset);
        }
    } else if (msg.BeforeFirst(' ') == "!loadprofile") {
        // Only a stored name is ever loaded or repeated, never the typed text.
        const wxString name = FindClosestMatch(m_battle.GetPresetList(), msg.AfterFirst(' '));
        // The empty name stands for no match and is tested first, so no load is tried with it.
        if (!name.empty() && m_battle.LoadOptionsPreset(name))
            m_battle.DoAction("has loaded profile: " + name);
        else
            m_battle.DoAction("Profile not found, use !listprofiles for a list of available profiles.");
    } else if (msg == "!fixcolors") {
        m_battle.FixColours();
        m_battle.DoAction("is fixing colors.");
    } else if (msg == "!lock") {
        // The flag is set before SendHostInfo, which is told only what changed and not the new
        // value.
        m_battle.SetIsLocked(true);
        m_battle.DoAction("has locked the battle.");
        m_battle.SendHostInfo(HI_Locked);
    } else if (msg == "!unlock") {
        m_battle.SetIsLocked(false);
        m_battle.DoAction("has unlocked the battle.");
        m_battle.SendHostInfo(HI_Locked);
    } else if (msg.StartsWith("!fixids")) {
        m_battle.FixTeamIDs(0, false, false, number);
    } else if (msg.StartsWith("!cfixids")) {
        m_battle.FixTeamIDs(0, true, true, number);
    } else if (msg == "!spectunsynced") {
        m_battle.ForceUnsyncedToSpectate();
        m_battle.DoAction("is forcing unsynced players to be spectators.");
    } else {
        return false;
    }
    return true;
}

// My ready flag is set before the check so that it cannot hold up my own start; it stays set when
// others are not ready.
void AutoHost::StartBattle()
{
    // Mine is set here only; the start itself tells the server.
    m_battle.GetMe().GetBattleStatus().ready = true;
    if (!m_battle.IsEveryoneReady()) {
        m_battle.DoAction("Some players are not ready yet.");
        return;
    }
    m_battle.DoAction("is starting game ...");
    m_battle.GetServer().StartHostedBattle();
    Settings& store = settings();
    store.SetLastHostMap(m_battle.GetHostMapName());
    store.SaveSettings();
}

void AutoHost::OnUserAdded(User& user)
{
    if (!m_enabled)
        return;
    m_battle.DoAction("Hi " + user.GetNick() + ", this battle is in Vossmere autohost mode. For help say !help");
}

// With two users listed and one leaving, 2 - 1 = 1 unlocks the battle; with three, 2 remain and
// the lock stays. A user no longer listed is not subtracted again.
void AutoHost::OnUserRemoved(User& user)
{
    if (!m_enabled || !m_battle.IsLocked())
        return;
    // The leaving user still counts in the battle: open it again once only one is left.
    const int remaining = m_battle.GetNumUsers() - (m_battle.UserExists(user.GetNick()) ? 1 : 0);
    if (remaining != 1)
        return;
    m_battle.SetIsLocked(false);
    m_battle.DoAction("has auto-unlocked the battle.");
    m_battle.SendHostInfo(HI_Locked);
}
