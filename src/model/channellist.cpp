/*
 * Holds channel pointers by name and also serves them by index, remembering the last position so
 * that a walk in rising order moves one step per call. Adding or removing a channel resets that
 * position.
 */
#include "model/channellist.h"

#include "core/checks.h"
#include "model/channel.h"

#include <iterator>

void ChannelList::AddChannel(Channel& channel)
{
    m_chans[channel.GetName()] = &channel;
    m_seekpos = -1;
}

void ChannelList::RemoveChannel(const wxString& name)
{
    m_chans.erase(name);
    m_seekpos = -1;
}

Channel& ChannelList::GetChannel(const wxString& name) const
{
    channel_map_t::const_iterator c = m_chans.find(name);
    ASSERT_LOGIC(c != m_chans.end(), "ChannelList::GetChannel(\"" + name + "\"): no such channel");
    return *c->second;
}

Channel* ChannelList::GetChannel(int index) const
{
    // After index 5, asking for 7 moves on by two; asking for 3 restarts at the beginning.
    if (m_seekpos < 0 || index < m_seekpos) {
        m_seek = m_chans.begin();
        m_seekpos = 0;
    }
    std::advance(m_seek, index - m_seekpos);
    m_seekpos = index;
    return m_seek->second;
}

bool ChannelList::ChannelExists(const wxString& name) const
{
    return m_chans.find(name) != m_chans.end();
}
