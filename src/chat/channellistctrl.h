#ifndef VX_CHAT_CHANNELLISTCTRL_H
#define VX_CHAT_CHANNELLISTCTRL_H

// The server's channels in the channel chooser: name, user count and topic, sorted by
// header clicks, narrowed to the names holding a search text, and a channel joined when
// its row is activated. The rows shown are m_indexmap (row -> position in m_data): a
// filter picks rows out of the data without touching it, and a channel added later is
// shown last until the next filter or sort.

#include <wx/listctrl.h>

#include "chat/channelinfo.h"
#include "widgets/customvirtlistctrl.h"

class ChannelListctrl : public CustomVirtListCtrl<ChannelInfo>
{
public:
    // The list's own identifier; the given one, the name, the style and the geometry are
    // not used.
    static constexpr wxWindowID kListId = 5999;
    // The name its column widths and sort order are kept under.
    static const char* const kListName;

    ChannelListctrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& name = wxEmptyString,
                    long style = 0, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Appends the channel as the last row, unsorted and whatever the filter.
    void AddChannel(const wxString& name, int usercount, const wxString& topic);
    void ClearChannels();
    // Shows the channels whose name holds text, case significant; the empty text shows all.
    void ApplyFilter(const wxString& text);
    // "Displaying <shown> out of <all> channels".
    wxString GetCountText() const;

    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;

    // The row showing the channel of that name (case significant); -1 when none does.
    int GetIndexFromData(const ChannelInfo& data) const override;

    // Names and topics without regard to case, user counts as numbers, times direction;
    // any other column is equal.
    static int CompareByColumn(ChannelInfo a, ChannelInfo b, int column, int direction);

protected:
    // Only the topic column has a tip: the topic of the channel in that row.
    void SetTipWindowText(long item_hit, const wxPoint& position) override;
    // Sorts the data, applies the last filter again and selects the remembered channels
    // that are still shown.
    void Sort() override;

    void OnRowActivated(wxListEvent& event);

private:
    // The channel a row shows; null outside the shown rows.
    const ChannelInfo* Shown(long row) const;

    wxString m_last_filter;

    wxDECLARE_EVENT_TABLE();
};

#endif
