#include "model/channel.h"

#include "model/user.h"
#include "ui/ui.h"

Channel::Channel(Server& serv, Ui& ui) : m_serv(serv), m_ui(ui)
{
}

Channel::~Channel() = default;

void Channel::SetTopic(const wxString& topic, const wxString& who)
{
    m_topic = topic;
    m_topic_nick = who;
    m_ui.OnChannelTopic(*this, who, topic);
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
    AddUser(who);
    m_ui.OnUserJoinedChannel(*this, who);
}

void Channel::OnChannelListed(User& who)
{
    AddUser(who);
    m_ui.OnChannelJoin(*this, who);
}

void Channel::Left(User& who, const wxString& reason)
{
    RemoveUser(who.GetNick());
    m_ui.OnUserLeftChannel(*this, who, reason);
}
