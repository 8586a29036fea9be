// The host's commands typed in the battle room, the bans they keep, and colour fixing.
#include "model/battle.h"

#include "net/server.h"
#include "options/useractions.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <vector>

// Commands above the founder check work for every member, those below it only for the host. False
// hands the line back to the caller as not handled.
bool Battle::ExecuteSayCommand(const wxString& cmd)
{
    // Only the command word is lowered. "/Ban Foo Bar" gives "/ban" and the argument "Foo Bar",
    // case and inner spaces intact; without a space the argument is empty.
    const wxString word = cmd.BeforeFirst(' ').Lower();
    const wxString arg = cmd.AfterFirst(' ');

    if (word == "/me") {
        m_serv.DoActionBattle(m_id, arg);
        return true;
    }
    if (word == "/replacehostip") {
        if (arg.empty())
            return false;
        // Only the start script uses it: the server is not told.
        GetBattleOptions().host_ip = arg;
        return true;
    }
    if (!IsFounderMe())
        return false;

    if (word == "/ban") {
        // The nick is stored even when nobody of that name is here, so CheckBan can catch him when
        // he joins. GetUser is reached only after UserExists has confirmed him.
        m_banned_users.insert(arg);
        if (UserExists(arg))
            KickPlayer(GetUser(arg));
        ShowNotice(arg + _(" banned"));
        return true;
    }
    if (word == "/unban") {
        // Naming an address lifts its IP ban too; a nick's IP ban stays.
        m_banned_users.erase(arg);
        m_banned_ips.erase(arg);
        ShowNotice(arg + _(" unbanned"));
        return true;
    }
    if (word == "/banlist") {
        ShowNotice(_("banlist:"));
        for (const wxString& nick : m_banned_users)
            ShowNotice(nick, "  ");
        for (const wxString& ip : m_banned_ips)
            ShowNotice(ip, "  ");
        return true;
    }
    if (word == "/ipban") {
        m_banned_users.insert(arg);
        ShowNotice(arg + _(" banned"));
        if (UserExists(arg)) {
            User& user = GetUser(arg);
            // The address is copied before the kick. When it is empty, just the nick ban applies.
            const wxString ip = user.GetBattleStatus().ip;
            if (!ip.empty()) {
                m_banned_ips.insert(ip);
                ShowNotice(ip + _(" banned"));
            }
            KickPlayer(user);
        }
        return true;
    }
    return false;
}

bool Battle::CheckBan(User& user)
{
    if (!IsFounderMe())
        return false;
    // A copy, because the notice below is written after the kick.
    const wxString nick = user.GetNick();
    if (m_banned_users.count(nick) || useractions().UserHasAction(UserActions::ActionAutokick, nick)) {
        KickPlayer(user);
        ShowNotice(nick + _(" is banned, kicking"));
        return true;
    }
    const wxString ip = user.GetBattleStatus().ip;
    // An empty address matches no ban, so users whose address is not known are judged by nick
    // alone.
    if (!ip.empty() && m_banned_ips.count(ip)) {
        ShowNotice(ip + _(" is banned, kicking"));
        KickPlayer(user);
        return true;
    }
    return false;
}

void Battle::FixColours()
{
    if (!IsFounderMe())
        return;
    const std::vector<wxColour>& palette = GetFixColoursPalette();
    // Counts how many members hold each palette entry; the search for the closest colour gets
    // these counts. Mine is entered before the loop, so the others are matched with it already
    // taken.
    std::vector<int> used(palette.size(), 0);
    const int count = std::min(GetNumUsers(), static_cast<int>(palette.size()));

    // My colour keeps its place in the palette and is never changed.
    User& me = GetMe();
    int difference = 0;
    ++used[GetClosestFixColour(me.GetBattleStatus().colour, used, difference)];

    for (int i = 0; i < count; ++i) {
        User& user = GetUser(i);
        if (&user == &me)
            continue;
        difference = 0;
        const int index = GetClosestFixColour(user.GetBattleStatus().colour, used, difference);
        ++used[index];
        // A difference of 60 leaves the member's colour alone, 61 forces the palette colour.
        // Either way the entry has been counted above, so later members see it as taken.
        if (difference > 60) {
            ForceColour(user, palette[index]);
            wxLogMessage("Forcing colour on fix. diff=%d", difference);
        }
    }
}
