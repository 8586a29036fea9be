// Changing a participant of the current battle: this client's own settings are sent as its
// battle status, bots are updated by anyone, the host forces other players, and everyone
// else can only suggest a change in the battle chat.
#include "net/naxserver.h"

#include "core/checks.h"
#include "model/battle.h"
#include "model/user.h"
#include "net/statusencoding.h"

#include <wx/log.h>

#include <functional>
#include <stdexcept>

namespace {

// Only the operation's name reaches the verbose log; the parentheses stay empty, so no argument
// values are recorded.
void Trace(const char* name)
{
    wxLogVerbose("%s ( %s )", name, wxString());
}

} // namespace

// Gate for the operations below: gives the battle only when the id is that of the current, still
// existing battle. A failed check becomes null, on which the callers return without sending
// anything: while in battle 7, a call for battle 9 has no effect.
IBattle* NaxServer::GetBattleToChange(const char* operation, int battleid)
{
    Trace(operation);
    try {
        ASSERT_LOGIC(m_battle_id != -1, "Invalid m_battle_id");
        ASSERT_LOGIC(BattleExists(m_battle_id), "battle doesn't exists");
        ASSERT_LOGIC(battleid == m_battle_id, "Not current battle");
    } catch (const std::logic_error&) {
        return nullptr;
    }
    return &GetBattle(battleid);
}

// Compares addresses, not nicks, so a copy of the own user does not count as me.
bool NaxServer::IsMe(const User& user)
{
    return &user == &GetMe();
}

// Sends what is stored in the own user, so a change has to be written there before this call.
void NaxServer::SendMyChangedStatus()
{
    SendMyBattleStatus(GetMe().GetBattleStatus());
}

// Has neither a host command nor a chat suggestion: for another human player nothing is changed or
// sent, even when this client hosts.
void NaxServer::ForceSide(int battleid, User& user, int side)
{
    IBattle* battle = GetBattleToChange("ForceSide", battleid);
    if (battle == nullptr)
        return;
    if (IsMe(user)) {
        user.GetBattleStatus().side = side;
        SendMyChangedStatus();
    } else if (user.GetBattleStatus().IsBot()) {
        user.GetBattleStatus().side = side;
        UpdateBot(battleid, user, user.GetBattleStatus());
    }
}

// The order of the tests matters: a host changes itself through its own status, not by a force
// command. For another player the local status stays untouched and only a command or a chat line
// goes out. An empty command means that none exists, which sends the host to the suggestion too.
void NaxServer::ChangeParticipant(IBattle& battle, int battleid, User& user,
                                  const std::function<void(UserBattleStatus&)>& change, const wxString& command,
                                  const wxString& params, const wxString& suggestion)
{
    if (user.GetBattleStatus().IsBot()) {
        change(user.GetBattleStatus());
        UpdateBot(battleid, user, user.GetBattleStatus());
    } else if (IsMe(user)) {
        change(user.GetBattleStatus());
        SendMyChangedStatus();
    } else if (battle.IsFounderMe() && !command.empty()) {
        SendHostCmd(battle, command, params);
    } else {
        DoActionBattle(battleid, suggestion);
    }
}

// Teams count from 0 in the status and the command but from 1 in chat: team 2 is sent as 2 and
// suggested as "team #3".
void NaxServer::ForceTeam(int battleid, User& user, int team)
{
    IBattle* battle = GetBattleToChange("ForceTeam", battleid);
    if (battle == nullptr)
        return;
    ChangeParticipant(*battle, battleid, user, [team](UserBattleStatus& s) { s.team = team; }, "FORCETEAMNO",
                      user.GetNick() + wxString::Format(" %d", team),
                      "suggests that " + user.GetNick() + wxString::Format(" changes to team #%d.", team + 1));
}

void NaxServer::ForceAlly(int battleid, User& user, int ally)
{
    IBattle* battle = GetBattleToChange("ForceAlly", battleid);
    if (battle == nullptr)
        return;
    ChangeParticipant(*battle, battleid, user, [ally](UserBattleStatus& s) { s.ally = ally; }, "FORCEALLYNO",
                      user.GetNick() + wxString::Format(" %d", ally),
                      "suggests that " + user.GetNick() + wxString::Format(" changes to ally #%d.", ally + 1));
}

// The lambda may hold the colour by reference because ChangeParticipant calls it before returning.
// The chat text does not say which colour is meant.
void NaxServer::ForceColour(int battleid, User& user, const wxColour& col)
{
    IBattle* battle = GetBattleToChange("ForceColour", battleid);
    if (battle == nullptr)
        return;
    ChangeParticipant(*battle, battleid, user, [&col](UserBattleStatus& s) { s.colour = col; }, "FORCETEAMCOLOR",
                      user.GetNick() + wxString::Format(" %d", PackColour(col)),
                      "sugests that " + user.GetNick() + " changes colour.");
}

// The command carries just the nick, no flag. With spectator false the command is empty, so a
// host's call for another player ends as "suggests that ... plays."
void NaxServer::ForceSpectator(int battleid, User& user, bool spectator)
{
    IBattle* battle = GetBattleToChange("ForceSpectator", battleid);
    if (battle == nullptr)
        return;
    // No command makes a spectator a player again (the one there is does the opposite),
    // so the host too can only ask for that.
    ChangeParticipant(*battle, battleid, user, [spectator](UserBattleStatus& s) { s.spectator = spectator; },
                      spectator ? "FORCESPECTATORMODE" : "", user.GetNick(),
                      "suggests that " + user.GetNick() + (spectator ? " becomes a spectator." : " plays."));
}

// Removing oneself means leaving the battle. For a bot the decision is passed to RemoveBot, which
// applies its own rule on who may remove it.
void NaxServer::BattleKickPlayer(int battleid, User& user)
{
    IBattle* battle = GetBattleToChange("BattleKickPlayer", battleid);
    if (battle == nullptr)
        return;
    if (user.GetBattleStatus().IsBot()) {
        RemoveBot(battleid, &user);
    } else if (IsMe(user)) {
        LeaveBattle(battleid);
    } else if (battle->IsFounderMe()) {
        SendHostCmd(*battle, "KICKFROMBATTLE", user.GetNick());
    } else {
        DoActionBattle(battleid, "thinks " + user.GetNick() + " should leave.");
    }
}

// There is no branch for the own user: a host sets its own bonus by the command, and anyone else
// merely suggests it, even for themselves.
void NaxServer::SetHandicap(int battleid, User& user, int handicap)
{
    IBattle* battle = GetBattleToChange("SetHandicap", battleid);
    if (battle == nullptr)
        return;
    if (user.GetBattleStatus().IsBot()) {
        user.GetBattleStatus().handicap = handicap;
        UpdateBot(battleid, user, user.GetBattleStatus());
    } else if (battle->IsFounderMe()) {
        SendHostCmd(*battle, "HANDICAP", user.GetNick() + wxString::Format(" %d", handicap));
    } else {
        DoActionBattle(battleid,
                       "thinks " + user.GetNick() + wxString::Format(" should get a %d%% resource bonus", handicap));
    }
}

void NaxServer::AddBot(int battleid, const wxString& nick, UserBattleStatus& status)
{
    if (GetBattleToChange("AddBot", battleid) == nullptr)
        return;
    const UserBattleStatus copy = status;
    wxString ai = copy.ai_library;
    // The version is joined to the library name in the same last field: library "A" with version
    // "1" gives "A|1".
    if (SupportsSkirmishAi())
        ai += "|" + copy.ai_version;
    // Always to the server itself, also in a relay-hosted battle.
    SendCmd("ADDBOT", nick + wxString::Format(" %d %d ", PackBattleStatus(copy), PackColour(copy.colour)) + ai);
}

void NaxServer::RemoveBot(int battleid, User* bot)
{
    IBattle* battle = GetBattleToChange("RemoveBot", battleid);
    if (battle == nullptr)
        return;
    // Checked after the battle, so a null bot trips this only for the current battle; for another
    // id the call has already returned.
    ASSERT_LOGIC(bot != nullptr, "Bot does not exist.");
    // The owner is recognised by nick, so a player can remove the bots they own without being the
    // host.
    if (battle->IsFounderMe() || bot->GetBattleStatus().owner == GetMe().GetNick())
        SendHostCmd(*battle, "REMOVEBOT", bot->GetNick());
    else
        DoActionBattle(battleid, "thinks the bot " + bot->GetNick() + " should be removed.");
}

// Asks for no host or owner rights, unlike RemoveBot. The values come from the status argument and
// the bot supplies only its nick, so a caller must alter that status first.
void NaxServer::UpdateBot(int battleid, User& bot, UserBattleStatus& status)
{
    IBattle* battle = GetBattleToChange("UpdateBot", battleid);
    if (battle == nullptr)
        return;
    const UserBattleStatus copy = status;
    SendHostCmd(*battle, "UPDATEBOT",
                bot.GetNick() + wxString::Format(" %d %d", PackBattleStatus(copy), PackColour(copy.colour)));
}
