#ifndef VX_DOWNLOADS_TORRENTLISTCTRL_H
#define VX_DOWNLOADS_TORRENTLISTCTRL_H

// The transfers list of the Downloads page: ten columns, rows sorted by up to four
// criteria picked by clicking headers. The page fills the rows; each row's item data is
// its transfer's hash value, the key of its record in the page's map.

#include "downloads/transferinfo.h"
#include "widgets/customlistctrl.h"

class Ui;

class TorrentListCtrl : public CustomListCtrl
{
public:
    enum { ID_LIST = 0 };
    static constexpr int kColumnCount = 10;

    TorrentListCtrl(wxWindow* parent, Ui& ui);

    // The records the comparisons read; the page keeps them.
    static void SetInfoMap(TransferInfoMap* infos);
    void Sort();

    void SetTipWindowText(long item_hit, const wxPoint& position) override;
    void HighlightItem(long item) override;

    const SortOrder& GetSortOrder() const { return m_sortorder; }

private:
    void OnListRightClick(wxListEvent& event);
    void OnColClick(wxListEvent& event);

    SortOrder m_sortorder;

    wxDECLARE_EVENT_TABLE();
};

#endif
