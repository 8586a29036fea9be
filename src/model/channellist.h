#ifndef VX_MODEL_CHANNELLIST_H
#define VX_MODEL_CHANNELLIST_H

// The joined channels by name (not owned).

#include <wx/string.h>

#include <map>

class Channel;

class ChannelList
{
public:
    ChannelList() = default;
    ChannelList(const ChannelList&) = delete;
    ChannelList& operator=(const ChannelList&) = delete;

    void AddChannel(Channel& channel);
    void RemoveChannel(const wxString& name);
    // Raises a logic error when the name is not listed.
    Channel& GetChannel(const wxString& name) const;
    // The index-th channel in name order; index must be below GetNumChannels.
    Channel* GetChannel(int index) const;
    int GetNumChannels() const { return static_cast<int>(m_chans.size()); }
    bool ChannelExists(const wxString& name) const;

private:
    typedef std::map<wxString, Channel*> channel_map_t;
    channel_map_t m_chans;
    mutable channel_map_t::const_iterator m_seek;
    mutable int m_seekpos = -1;
};

#endif
