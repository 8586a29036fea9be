#ifndef VX_CHAT_CHANNELINFO_H
#define VX_CHAT_CHANNELINFO_H

// One row of the server's channel list, held by value.

#include <wx/string.h>

struct ChannelInfo {
    ChannelInfo() = default;
    ChannelInfo(const wxString& name_, int usercount_, const wxString& topic_)
        : name(name_), usercount(usercount_), topic(topic_)
    {
    }

    wxString name;
    int usercount = 0;
    wxString topic;
};

#endif
