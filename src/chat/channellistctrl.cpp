/*
 * Keeps all channels in m_data and shows a selection of them through m_indexmap, from which the
 * virtual list's callbacks find the channel for a row. Adding extends both, filtering rebuilds
 * only the map, and sorting reorders the data and then filters again. The item count must equal
 * the size of the map, whose rows run from 0 without gaps.
 */
#include "chat/channellistctrl.h"

#include <wx/intl.h>

#include "ui/ui.h"

const char* const ChannelListctrl::kListName = "ChannelListCtrl";

namespace {

enum Column { kColumnName = 0, kColumnUsers = 1, kColumnTopic = 2 };

} // namespace

wxBEGIN_EVENT_TABLE(ChannelListctrl, CustomVirtListCtrl<ChannelInfo>)
    EVT_LIST_ITEM_ACTIVATED(ChannelListctrl::kListId, ChannelListctrl::OnRowActivated)
wxEND_EVENT_TABLE()

ChannelListctrl::ChannelListctrl(wxWindow* parent, wxWindowID, const wxString&, long, const wxPoint&, const wxSize&)
    : CustomVirtListCtrl<ChannelInfo>(parent, kListId, wxDefaultPosition, wxDefaultSize,
                                      wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_ALIGN_LEFT | wxSUNKEN_BORDER, kListName,
                                      3, 3, &ChannelListctrl::CompareByColumn, true, UserActions::ActionHighlight)
{
    AddColumn(kColumnName, -1, _("Channel"), "Channelname");
    AddColumn(kColumnUsers, -1, _("# users"), "users");
    AddColumn(kColumnTopic, -1, "topic", "topic");
    // These defaults apply only if no sort order is present yet; the 1 is the direction that
    // leaves a comparison's sign as it is.
    if (m_sortorder.empty()) {
        m_sortorder[0] = SortOrderEntry{kColumnName, 1};
        m_sortorder[1] = SortOrderEntry{kColumnUsers, 1};
        m_sortorder[2] = SortOrderEntry{kColumnTopic, 1};
    }
}

void ChannelListctrl::AddChannel(const wxString& name, int usercount, const wxString& topic)
{
    m_data.emplace_back(name, usercount, topic);
    // The next row is the number of rows shown, not of channels. With 10 channels and 3 shown, the
    // new one gets row 3 and position 10.
    const int row = static_cast<int>(m_indexmap.size());
    m_indexmap[row] = static_cast<int>(m_data.size()) - 1;
    SetItemCount(static_cast<long>(m_indexmap.size()));
    RefreshItem(row);
    SetColumnWidth(kColumnName, wxLIST_AUTOSIZE);
}

void ChannelListctrl::ClearChannels()
{
    m_indexmap.clear();
    Clear();
}

void ChannelListctrl::ApplyFilter(const wxString& text)
{
    m_indexmap.clear();
    int row = 0;
    for (size_t pos = 0; pos < m_data.size(); ++pos) {
        // Positions are stored in data order: for "main", "dev" and "main2" the text "main" gives
        // row 0 to position 0 and row 1 to position 2.
        if (m_data[pos].name.Contains(text))
            m_indexmap[row++] = static_cast<int>(pos);
    }
    // The rows shown so far: their states would stick to whatever row takes their place.
    SelectNone();
    // Kept for Sort, which has to filter again without access to the search box.
    m_last_filter = text;
    SetItemCount(static_cast<long>(m_indexmap.size()));
    RefreshVisibleItems();
}

wxString ChannelListctrl::GetCountText() const
{
    return wxString::Format(_("Displaying %d out of %d channels"), static_cast<int>(m_indexmap.size()),
                            static_cast<int>(m_data.size()));
}

const ChannelInfo* ChannelListctrl::Shown(long row) const
{
    // Both the row and the position it leads to are checked, so callers need only test for null.
    const auto it = m_indexmap.find(static_cast<int>(row));
    if (it == m_indexmap.end() || it->second < 0 || it->second >= static_cast<int>(m_data.size()))
        return nullptr;
    return &m_data[it->second];
}

wxString ChannelListctrl::OnGetItemText(long item, long column) const
{
    const ChannelInfo* channel = Shown(item);
    if (!channel)
        return wxString();
    switch (column) {
    case kColumnName: return channel->name;
    case kColumnUsers: return wxString::Format("%d", channel->usercount);
    case kColumnTopic: return channel->topic;
    default: return wxString();
    }
}

int ChannelListctrl::OnGetItemImage(long) const
{
    return -1;
}

int ChannelListctrl::OnGetItemColumnImage(long, long) const
{
    return -1;
}

int ChannelListctrl::GetIndexFromData(const ChannelInfo& data) const
{
    // The map is walked in row order, so the topmost of several rows with the same name is
    // returned. Channels hidden by the filter are not found.
    for (const auto& [row, pos] : m_indexmap) {
        if (pos >= 0 && pos < static_cast<int>(m_data.size()) && m_data[pos].name == data.name)
            return row;
    }
    return -1;
}

int ChannelListctrl::CompareByColumn(ChannelInfo a, ChannelInfo b, int column, int direction)
{
    switch (column) {
    // A direction of -1 turns the sign round and so reverses the order; equal values stay 0 either
    // way.
    case kColumnName: return direction * a.name.CmpNoCase(b.name);
    case kColumnUsers: return direction * CompareSimple(a.usercount, b.usercount);
    case kColumnTopic: return direction * a.topic.CmpNoCase(b.topic);
    default: return 0;
    }
}

void ChannelListctrl::SetTipWindowText(long item_hit, const wxPoint& position)
{
    const ChannelInfo* channel = Shown(item_hit);
    if (channel && GetColumnFromPos(position.x) == kColumnTopic)
        m_tiptext = channel->topic;
    else
        m_tiptext.clear();
}

void ChannelListctrl::Sort()
{
    // The selection has to be saved first, because ApplyFilter clears it. After the data has
    // moved, the positions in m_indexmap are out of date until ApplyFilter rebuilds them, and only
    // then can the selection be restored.
    SaveSelection();
    InsertionSort(m_data, m_comparator);
    ApplyFilter(m_last_filter);
    RestoreSelection();
}

void ChannelListctrl::OnRowActivated(wxListEvent& event)
{
    // The event carries a row, which under a filter differs from the position in the data, so it
    // goes through Shown.
    const ChannelInfo* channel = Shown(event.GetIndex());
    if (!channel)
        return;
    ui().JoinChannel(channel->name, wxEmptyString);
}
