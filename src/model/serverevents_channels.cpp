// The server events of the joined channels, the channel list and private messages.
#include "model/serverevents.h"

#include "core/conversion.h"
#include "core/loglevel.h"
#include "model/channel.h"
#include "model/user.h"
#include "net/server.h"
#include "options/useractions.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <stdexcept>

void ServerEvents::OnJoinChannelResult(bool success, const wxString& channel, const wxString& reason)
{
    VX_LOG_VERBOSE("OnJoinChannelResult (  )");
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
    Channel* found = nullptr;
    OnChannelJoin(channel, who, found);
}

void ServerEvents::OnChannelJoin(const wxString& channel, const wxString& who, Channel*& found)
{
    VX_LOG_VERBOSE("OnChannelJoin (  )");
    try {
        User& user = m_serv.GetUser(who);
        if (found == nullptr)
            found = &m_serv.GetChannel(channel);
        found->OnChannelListed(user);
    } catch (const std::runtime_error&) {
    }
}

// A channel lives until the server goes, so the one found for the first user serves the
// whole line.
void ServerEvents::OnChannelClients(const wxString& channel, WordList nicks)
{
    Channel* found = nullptr;
    wxString who;
    for (std::wstring_view nick; nicks.Next(nick);) {
        // A known nick is looked up as it lies in the line; an unknown one takes the
        // one-user road, which logs it.
        UserList::Key key;
        User* user = m_serv.GetUserList().FindNick(nick, key);
        if (user == nullptr) {
            who.assign(nick.data(), nick.size());
            OnChannelJoin(channel, who, found);
            continue;
        }
        VX_LOG_VERBOSE("OnChannelJoin (  )");
        try {
            if (found == nullptr) {
                found = &m_serv.GetChannel(channel);
                // Room for the rest of the line at once.
                std::size_t count = 1;
                WordList rest = nicks;
                for (std::wstring_view more; rest.Next(more);)
                    ++count;
                found->Reserve(static_cast<std::size_t>(found->GetNumUsers()) + count);
            }
            found->OnChannelListed(*user, key);
        } catch (const std::runtime_error&) {
        }
    }
}

void ServerEvents::OnUserJoinChannel(const wxString& channel, const wxString& who)
{
    VX_LOG_VERBOSE("OnUserJoinChannel (  )");
    try {
        User& user = m_serv.GetUser(who);
        m_serv.GetChannel(channel).Joined(user);
    } catch (const std::runtime_error&) {
    }
}

void ServerEvents::OnChannelPart(const wxString& channel, const wxString& who, const wxString& message)
{
    VX_LOG_VERBOSE("OnChannelPart (  )");
    try {
        User& user = m_serv.GetUser(who);
        m_serv.GetChannel(channel).Left(user, message);
    } catch (const std::runtime_error&) {
    }
}

void ServerEvents::OnChannelTopic(const wxString& channel, const wxString& who, const wxString& message,
                                  long /*when*/)
{
    VX_LOG_VERBOSE("OnChannelTopic (  )");
    try {
        m_serv.GetChannel(channel).SetTopic(message, who);
    } catch (const std::runtime_error&) {
    }
}

void ServerEvents::OnChannelSaid(const wxString& channel, const wxString& who, const wxString& message)
{
    VX_LOG_VERBOSE("OnChannelSaid (  )");
    try {
        // My own lines always show, whatever group my nick is in.
        if (who != m_serv.GetMe().GetNick() && HasAction(UserActions::ActionIgnoreChat, who))
            return;
        User& user = m_serv.GetUser(who);
        m_serv.GetChannel(channel).Said(user, message);
    } catch (const std::runtime_error&) {
    }
}

void ServerEvents::OnChannelAction(const wxString& channel, const wxString& who, const wxString& action)
{
    VX_LOG_VERBOSE("OnChannelAction (  )");
    try {
        User& user = m_serv.GetUser(who);
        m_serv.GetChannel(channel).DidAction(user, action);
    } catch (const std::runtime_error&) {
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
    VX_LOG_VERBOSE("OnPrivateMessage (  )");
    try {
        User& who = m_serv.GetUser(user);
        // The other party's group decides, in both directions: the echo of my own message
        // to an ignored user is dropped too.
        if (HasAction(UserActions::ActionIgnorePm, who.GetNick()))
            return;
        ui().OnUserSaid(who, message, fromme);
    } catch (const std::runtime_error&) {
    }
}
