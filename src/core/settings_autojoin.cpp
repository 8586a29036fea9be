/*
 * Keeps the channels to join as numbered groups Channel0, Channel1 and so on, and beside them one
 * join/leave display flag per channel. The number of subgroups serves as the length of the list,
 * and readers walk the indices from 0 to that count minus one, so the numbering must have no gaps.
 * Adding therefore writes at the index equal to the count, and removing moves the last entry into
 * the hole.
 */
#include "core/settings.h"

#include "core/conversion.h"

namespace {

wxString ChannelKey(long index, const wxString& entry)
{
    // Index 2 with "Name" gives "/Channels/AutoJoin/Channel2/Name".
    return wxString::Format("/Channels/AutoJoin/Channel%ld/", index) + entry;
}

wxString DisplayJoinLeaveKey(const wxString& channel)
{
    // The name is escaped because a slash in a config path starts a new level.
    return "/Channels/DisplayJoinLeave/" + EscapeEntryName(channel);
}

} // namespace

unsigned int Settings::GetNumChannelsJoin()
{
    return GetGroupCount("/Channels/AutoJoin");
}

std::vector<ChannelJoinInfo> Settings::GetChannelsJoin()
{
    std::vector<ChannelJoinInfo> channels;
    const unsigned int count = GetNumChannelsJoin();
    for (unsigned int i = 0; i < count; ++i) {
        ChannelJoinInfo info;
        info.name = ReadString(ChannelKey(i, "Name"), wxString());
        info.password = ReadPassword(ChannelKey(i, "Password"));
        channels.push_back(info);
    }
    return channels;
}

void Settings::AddChannelJoin(const wxString& channel, const wxString& password)
{
    // Taken before the first write: writing the name creates the new group and would raise the
    // count, sending the password to the next index.
    const unsigned int count = GetNumChannelsJoin();
    WriteString(ChannelKey(count, "Name"), channel);
    WritePassword(ChannelKey(count, "Password"), password);
}

int Settings::GetChannelJoinIndex(const wxString& channel)
{
    const unsigned int count = GetNumChannelsJoin();
    // The loop runs on after a match, so of several entries with the same name the last one is
    // found.
    int found = -1;
    for (unsigned int i = 0; i < count; ++i) {
        if (ReadString(ChannelKey(i, "Name"), wxString()) == channel)
            found = static_cast<int>(i);
    }
    return found;
}

void Settings::RemoveChannelJoin(const wxString& channel)
{
    const int index = GetChannelJoinIndex(channel);
    if (index == -1)
        return;
    // Counted before the deletion, so count - 1 still names the last entry. With four entries and
    // index 1, Channel3 becomes Channel1; with index 3 nothing needs renaming.
    const int count = static_cast<int>(GetNumChannelsJoin());
    DeleteGroupAt(wxString::Format("/Channels/AutoJoin/Channel%d", index));
    // Keep the list dense: the last entry takes the freed index.
    if (index < count - 1)
        RenameGroupAt(wxString::Format("/Channels/AutoJoin/Channel%d", count - 1),
                      wxString::Format("Channel%d", index));
}

void Settings::RemoveAllChannelsJoin()
{
    DeleteGroupAt("/Channels/AutoJoin");
}

bool Settings::NeedsDefaultChannels()
{
    // Looks at the whole group, so a stored join/leave flag is enough to make this false even with
    // no channel to join.
    return !KeyExists("/Channels");
}

bool Settings::GetDisplayJoinLeave(const wxString& channel)
{
    return ReadBool(DisplayJoinLeaveKey(channel), true);
}

void Settings::SetDisplayJoinLeave(bool display, const wxString& channel)
{
    WriteBool(DisplayJoinLeaveKey(channel), display);
}
