#ifndef VX_DOWNLOADS_TORRENTLISTCTRL_H
#define VX_DOWNLOADS_TORRENTLISTCTRL_H

// The transfers list of the Downloads page: ten columns, rows sorted by up to four
// criteria picked by clicking headers. A virtual list: each row is a record's key in
// the page's map (its transfer's hash value, also the row's item data), and the cells
// are written from the record when they are shown.

#include "downloads/transferinfo.h"
#include "widgets/customlistctrl.h"

#include <cstdint>
#include <vector>

class Ui;

class TorrentListCtrl : public CustomListCtrl
{
public:
    enum { ID_LIST = 0 };
    static constexpr int kColumnCount = 10;

    TorrentListCtrl(wxWindow* parent, Ui& ui);

    // The records the rows show and the comparisons read; the page keeps them.
    static void SetInfoMap(TransferInfoMap* infos);

    // The rows from now on, one per key of the record map set last (which they keep
    // reading, whatever another list sets later). The selection is cleared; the rows are
    // sorted once and repainted.
    void SetRows(std::vector<uint32_t> keys);
    void Sort();

    // The row's key, which is its item data; 0 past the rows.
    wxUIntPtr GetItemData(long row) const;
    long ItemDataOf(long row) const override;

    // The cell's text as the list shows it, from the record.
    static wxString CellText(const TransferInfo& info, int column);

    void SetTipWindowText(long item_hit, const wxPoint& position) override;
    void HighlightItem(long item) override;

    const SortOrder& GetSortOrder() const { return m_sortorder; }

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;

private:
    const TransferInfo& RecordOfRow(long row) const;
    void OnListRightClick(wxListEvent& event);
    void OnColClick(wxListEvent& event);

    std::vector<uint32_t> m_rows;
    const TransferInfoMap* m_infos = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
