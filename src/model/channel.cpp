#include "model/channel.h"

#include "chat/chatpanel.h"
#include "core/loglevel.h"
#include "core/platform.h"
#include "model/user.h"
#include "net/server.h"
#include "ui/ui.h"

#include <wx/intl.h>
#include <wx/log.h>

const wxString kChannelServiceAccount = "ChanServ";

Channel::Channel(Server& serv, Ui& ui) : m_serv(serv), m_ui(ui)
{
}

Channel::~Channel()
{
    // The panel can outlive the channel and must not keep a pointer to it.
    if (uidata.panel != nullptr)
        uidata.panel->SetChannel(nullptr);
}

void Channel::SetTopic(const wxString& topic, const wxString& who)
{
    m_topic = topic;
    m_topic_nick = who;
    m_ui.OnChannelTopic(*this, who, topic);
}

User& Channel::GetMe()
{
    return m_serv.GetMe();
}

void Channel::Leave()
{
    m_serv.PartChannel(m_name);
}

void Channel::Say(const wxString& message)
{
    VX_LOG_VERBOSE("%s ( %s )", "Say", wxString());
    m_serv.SayChannel(m_name, message);
}

void Channel::DoAction(const wxString& action)
{
    VX_LOG_VERBOSE("%s ( %s )", "DoAction", wxString());
    m_serv.DoActionChannel(m_name, action);
}

void Channel::Said(User& who, const wxString& message)
{
    m_ui.OnChannelSaid(*this, who, message);
}

void Channel::DidAction(User& who, const wxString& action)
{
    m_ui.OnChannelDidAction(*this, who, action);
}

void Channel::Joined(User& who)
{
    // The list is updated before the user interface hears of it, so a handler that reads the list
    // finds the new member. Left keeps the same order.
    UserEntered(who);
    m_ui.OnUserJoinedChannel(*this, who);
}

void Channel::OnChannelListed(User& who)
{
    OnChannelListed(who, KeyOf(who.GetNick()));
}

void Channel::OnChannelListed(User& who, const Key& key)
{
    UserEntered(who, key);
    m_ui.OnChannelJoin(*this, who);
}

void Channel::Left(User& who, const wxString& reason)
{
    RemoveUser(who.GetNick());
    m_ui.OnUserLeftChannel(*this, who, reason);
}

void Channel::UserEntered(User& who)
{
    UserEntered(who, KeyOf(who.GetNick()));
}

void Channel::UserEntered(User& who, const Key& key)
{
    AddUser(who, key);
    CheckBanned(who.GetNick());
}

void Channel::RequestKick(const wxString& nick)
{
    // The request is plain text: for nick Foo in channel main it reads "!kick #main Foo".
    m_serv.SayPrivate(kChannelServiceAccount, "!kick #" + m_name + " " + nick);
}

// An expression that did not compile matches nobody, whatever its switch says.
bool Channel::BanExpressionMatches(const wxString& nick) const
{
    if (!m_do_ban_regex || !m_ban_regex.IsValid() || !m_ban_regex.Matches(nick))
        return false;
    // The second expression makes exceptions to the first. With "^bot" banned and "^bot_ok$"
    // unbanned, bot7 matches and bot_ok does not.
    return !(m_do_unban_regex && m_unban_regex.IsValid() && m_unban_regex.Matches(nick));
}

bool Channel::IsBanned(const wxString& nick)
{
    if (nick == kChannelServiceAccount)
        return false;
    // A nick banned by name stays banned even when the unban expression matches him.
    return m_banned_users.count(nick) != 0 || BanExpressionMatches(nick);
}

void Channel::KickIfBanned(const wxString& nick)
{
    if (nick == kChannelServiceAccount)
        return;
    if (m_banned_users.count(nick) != 0)
        RequestKick(nick);
    if (BanExpressionMatches(nick)) {
        RequestKick(nick);
        // The explanation goes just to users caught by the expression, not to those banned by
        // nick.
        if (!m_ban_regex_msg.empty())
            m_serv.SayPrivate(nick, m_ban_regex_msg);
    }
}

void Channel::SetExpression(const wxString& command, const wxString& expression, bool& on, wxRegEx& regex)
{
    m_ui.OnChannelMessage(m_name, command + " " + expression);
    on = !expression.empty();
    // An empty expression switches the rule off. The old compiled one stays in place but is not
    // consulted while the switch is off.
    if (!on)
        return;
    bool compiled;
    {
        // The status line below says it; the toolkit's own error would be a message box.
        wxLogNull quiet;
        // Only a yes or no is needed from a match, so no subexpressions are recorded.
        compiled = regex.Compile(expression, wxRE_EXTENDED | wxRE_NOSUB);
    }
    if (!compiled)
        m_ui.OnChannelMessage(m_name, _("Invalid regular expression"));
}

bool Channel::ExecuteSayCommand(const wxString& in)
{
    // An empty line counts as handled.
    if (in.empty())
        return true;
    if (!in.StartsWith("/"))
        return false;
    // "/me" and "/sayver" are compared as typed, the ban commands in lower case: "/BanRegex"
    // works, "/ME" does not.
    const wxString first = in.BeforeFirst(' ');
    const wxString word = first.Lower();
    const wxString param = in.AfterFirst(' ');

    if (first == "/me") {
        DoAction(param);
        return true;
    }
    // The whole line is compared, so "/part" followed by more text is not taken as leaving.
    if (in == "/part" || in == "/p") {
        Leave();
        // With the pointer cleared, the destructor no longer calls into the panel.
        uidata.panel = nullptr;
        return true;
    }
    if (first == "/sayver") {
        DoAction("is using Vossmere v" + GetProgramVersion());
        return true;
    }
    if (word == "/userban") {
        m_banned_users.insert(param);
        RequestKick(param);
        return true;
    }
    // Lifts the ban by nick only; the ban expression can still match him.
    if (word == "/userunban") {
        m_banned_users.erase(param);
        return true;
    }
    if (word == "/banregex") {
        SetExpression("/banregex", param, m_do_ban_regex, m_ban_regex);
        return true;
    }
    if (word == "/unbanregex") {
        SetExpression("/unbanregex", param, m_do_unban_regex, m_unban_regex);
        return true;
    }
    if (word == "/checkban") {
        m_ui.OnChannelMessage(m_name, IsBanned(param) ? param + _(" is banned") : param + _(" is not banned"));
        return true;
    }
    if (word == "/banregexmsg") {
        m_ui.OnChannelMessage(m_name, "/banregexmsg " + param);
        m_ban_regex_msg = param;
        return true;
    }
    return false;
}
