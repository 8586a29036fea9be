/*
 * Keeps an online user's data and the icon indexes shown for him in step. The constructors set
 * first icons, and each later change of country, status or battle stores the new value and then
 * looks up the icons that depend on it. Private talk and status sending are handed to the server
 * the user was made with. Server and battle are plain pointers that the user does not own.
 */
#include "model/user.h"

#include "chat/chatpanel.h"
#include "core/globalobjectholder.h"
#include "model/battle.h"
#include "net/server.h"
#include "ui/iconimagelist.h"

#include <wx/intl.h>

User::User() : User(wxEmptyString)
{
}

User::User(const wxString& nick) : CommonUser(nick)
{
    InitIcons();
}

User::User(const wxString& nick, const wxString& country, int cpu) : CommonUser(nick, country, cpu)
{
    InitIcons();
}

User::User(const wxString& nick, const wxString& country, int cpu, Server& serv)
    : CommonUser(nick, country, cpu), m_serv(&serv)
{
    InitIcons();
}

User::User(const wxString& nick, Server& serv) : CommonUser(nick), m_serv(&serv)
{
    InitIcons();
}

User::User(Server& serv) : CommonUser(wxString()), m_serv(&serv)
{
    InitIcons();
}

User::~User()
{
    if (uidata.panel != nullptr)
        uidata.panel->SetUser(nullptr);
}

// The rank icon starts as that of rank 0 until SetStatus brings the real one. No battle is set
// yet, hence the fixed false for the state icon.
void User::InitIcons()
{
    IconImageList& list = icons();
    m_flagicon_idx = list.GetFlagIcon(m_country);
    m_rankicon_idx = list.GetRankIcon(0, true);
    m_statusicon_idx = list.GetUserListStateIcon(m_status, false, false);
}

void User::UpdateStatusIcon()
{
    m_statusicon_idx = icons().GetUserListStateIcon(m_status, false, m_battle != nullptr);
}

// Null takes him out of his battle. The pointer is stored first because the status icon is chosen
// by it.
void User::SetBattle(Battle* battle)
{
    m_battle = battle;
    // A battle destroyed at exit lets go of its members after the icons are gone.
    try {
        UpdateStatusIcon();
    } catch (const GlobalDestroyedError&) {
    }
}

void User::Say(const wxString& message)
{
    m_serv->SayPrivate(m_nick, message);
}

void User::DoAction(const wxString& message)
{
    m_serv->DoActionPrivate(m_nick, message);
}

void User::SendMyUserStatus()
{
    m_serv->SendMyUserStatus();
}

wxString User::GetRankName(int rank)
{
    switch (rank) {
    case 0:
        return _("Newbie");
    case 1:
        return _("Beginner");
    case 2:
        return _("Average");
    case 3:
        return _("Above average");
    case 4:
        return _("Experienced");
    case 5:
        return _("Highly experienced");
    case 6:
        return _("Veteran");
    default:
        return _("Unknown");
    }
}

// Rank 3 gives 1 + 0.1 * 3 / 6 = 1.05, so rank only tips the scale between teams of nearly equal
// size.
float User::GetBalanceRank() const
{
    return 1.0f + 0.1f * static_cast<float>(GetRank()) / 6.0f;
}

// "[ABC]Joe" gives "ABC". Without a '[' or a ']' after it the result is empty, as it is for
// "[]Joe".
wxString User::GetClan() const
{
    const size_t open = m_nick.find('[');
    if (open == wxString::npos)
        return wxString();
    const size_t close = m_nick.find(']', open + 1);
    if (close == wxString::npos)
        return wxString();
    return m_nick.substr(open + 1, close - open - 1);
}

// The whole first word must match, in any case: "/ME waves" sends the action "waves", "/message"
// is no command. A bare "/me" counts as one and sends an empty action.
bool User::ExecuteSayCommand(const wxString& cmd)
{
    if (cmd.BeforeFirst(' ').Lower() != "/me")
        return false;
    DoAction(cmd.AfterFirst(' '));
    return true;
}

void User::UpdateBattleStatus(const UserBattleStatus& status)
{
    UserBattleStatus& held = m_bstatus;
    held.team = status.team;
    held.ally = status.ally;
    held.colour = status.colour;
    held.colour_index = status.colour_index;
    held.handicap = status.handicap;
    held.side = status.side;
    held.sync = status.sync;
    held.spectator = status.spectator;
    held.ready = status.ready;
    if (!status.ai_library.empty())
        held.ai_library = status.ai_library;
    if (!status.ai_version.empty())
        held.ai_version = status.ai_version;
    if (!status.owner.empty())
        held.owner = status.owner;
    // Each coordinate is merged alone, and 0 or less means not given: a held x of 120 stays when 0
    // comes in.
    if (status.pos.x > 0)
        held.pos.x = status.pos.x;
    if (status.pos.y > 0)
        held.pos.y = status.pos.y;
    if (!status.ip.empty())
        held.ip = status.ip;
    if (status.udp_port != 0)
        held.udp_port = status.udp_port;
}

void User::SetCountry(const wxString& country)
{
    m_country = country;
    m_flagicon_idx = icons().GetFlagIcon(country);
}

void User::SetStatus(const UserStatus& status)
{
    // Stored before the battle is updated, so a refresh that reads this user finds the new status.
    m_status = status;
    // An in-game change of a founder changes his battle's row and room. A battle that
    // does not list its founder has nothing to refresh; the icons must change anyway.
    // The member listed under the founder's nick has that nick: the nick is compared first,
    // and only a founder's status is looked up.
    if (m_battle != nullptr && m_battle->GetBattleOptions().founder == m_nick && m_battle->UserExists(m_nick))
        m_battle->Update();
    UpdateStatusIcon();
    m_rankicon_idx = icons().GetRankIcon(m_status.rank, true);
}
