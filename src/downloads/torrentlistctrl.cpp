/*
 * Shows and sorts transfers while holding nothing but their keys; texts and comparisons read the
 * records through RecordOf at the moment they are needed. SetInfoMap leaves a map pointer that
 * SetRows then copies into the list, so it has to be called first, and the map must outlive its
 * use by the list. SetRows and header clicks both end in Sort, which reorders the keys, moves the
 * selection along and repaints. Column numbers tie the column table, the comparisons, the cell
 * texts and the sort order together.
 */
#include "downloads/torrentlistctrl.h"

#include "core/conversion.h"
#include "downloads/headersort.h"
#include "ui/iconimagelist.h"
#include "widgets/listsort.h"

#include <wx/intl.h>

#include <algorithm>
#include <utility>

namespace {

// Used twice: as the limit handed to ApplyHeaderClick and as the level at which CompareRows stops.
constexpr int kCriteria = 4;
constexpr int kFitHeader = wxLIST_AUTOSIZE_USEHEADER;
constexpr double kMegabyte = 1048576.0;
constexpr float kKilobyte = 1024.0f;

// The RowStatus values the list names.
constexpr int kQueued = 1;
constexpr int kLeeching = 2;
constexpr int kSeeding = 0x81;

TransferInfoMap* g_infos = nullptr;

struct Column
{
    const char* header;
    const char* tip;
    int width;
};

// An entry's position is its column number. CompareColumn, CellText and the starting sort order in
// the constructor use the same numbers, so moving an entry means changing them too.
const Column kColumns[TorrentListCtrl::kColumnCount] = {
    {"Name", "Name", 250},
    {"numcopies", "complete numcopies", kFitHeader},
    {"MB downloaded", "MB downloaded", kFitHeader},
    {"MB uploaded", "MB uploaded", 100},
    {"status", "status", 70},
    {"% complete", "% complete", 100},
    {"KB/s up", "KB/s upload", 70},
    {"KB/s down", "KB/s download", 80},
    {"ETA (s)", "Estimated time of arrival", kFitHeader},
    {"Filesize (MB)", "Filesize", kFitHeader},
};

// Needs only operator<. Values of which neither is less give 0, which passes the decision to the
// next criterion.
template <class T>
int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Handed out by reference for missing records and rows out of range, so it has to live as long as
// the program.
const TransferInfo kNoRecord;

// A row whose record is missing counts as all zero. No copy: a sort makes thousands of
// comparisons.
const TransferInfo& RecordOf(const TransferInfoMap* infos, uint32_t key)
{
    if (infos == nullptr)
        return kNoRecord;
    const auto found = infos->find(key);
    return found == infos->end() ? kNoRecord : found->second;
}

wxString StatusText(int status)
{
    switch (status) {
    case kSeeding:
        return _("seeding");
    case kLeeching:
        return _("leeching");
    case kQueued:
        return _("queued");
    default:
        return wxString();
    }
}

// Compares the stored values, not the texts: sizes of 1000 and 1400 bytes both show as 0.001 MB
// but still sort apart. The status goes by number, so queued (1) comes before leeching (2) and
// seeding (0x81). An unknown column makes all rows equal.
int CompareColumn(const TransferInfo& a, const TransferInfo& b, int column)
{
    switch (column) {
    case 0:
        return Compare(a.name, b.name);
    case 1:
        return Compare(a.numcopies, b.numcopies);
    case 2:
        return Compare(a.downloaded, b.downloaded);
    case 3:
        return Compare(a.uploaded, b.uploaded);
    case 4:
        return Compare(a.downloadstatus, b.downloadstatus);
    case 5:
        return Compare(a.progress, b.progress);
    case 6:
        return Compare(a.outspeed, b.outspeed);
    case 7:
        return Compare(a.inspeed, b.inspeed);
    case 8:
        return Compare(a.eta, b.eta);
    case 9:
        return Compare(a.filesize, b.filesize);
    default:
        return 0;
    }
}

// One comparison applies the criteria in turn: below zero when a goes first.
int CompareRows(const TransferInfo& a, const TransferInfo& b, const SortOrder& order)
{
    for (const auto& [level, entry] : order) {
        // Leaving the loop here relies on the levels coming in ascending order.
        if (level >= kCriteria)
            break;
        const int result = CompareColumn(a, b, entry.col);
        // The first criterion that differs decides. With progress 0.2 against 0.7 the result is
        // -1, so a goes first; a direction of zero or less turns it into 1 and b goes first.
        if (result != 0)
            return entry.direction > 0 ? result : -result;
    }
    return 0;
}

} // namespace

wxBEGIN_EVENT_TABLE(TorrentListCtrl, CustomListCtrl)
    EVT_LIST_ITEM_RIGHT_CLICK(TorrentListCtrl::ID_LIST, TorrentListCtrl::OnListRightClick)
    EVT_LIST_COL_CLICK(TorrentListCtrl::ID_LIST, TorrentListCtrl::OnColClick)
wxEND_EVENT_TABLE()

TorrentListCtrl::TorrentListCtrl(wxWindow* parent, Ui& /*ui*/)
    : CustomListCtrl(parent, ID_LIST, wxDefaultPosition, wxDefaultSize,
                     wxSUNKEN_BORDER | wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_ALIGN_LEFT,
                     "TorrentListCtrl",
                     kColumnCount, true, UserActions::ActionHighlight)
{
    for (int column = 0; column < kColumnCount; ++column) {
        wxListItem item;
        item.SetText(wxGetTranslation(kColumns[column].header));
        item.SetImage(ICON_EMPTY);
        InsertColumn(column, item, kColumns[column].tip, true);
    }
    // The starting order is by name, then by percentage complete, then by bytes downloaded, all
    // ascending.
    m_sortorder[0] = {0, 1};
    m_sortorder[1] = {5, 1};
    m_sortorder[2] = {2, 1};
    Sort();
    for (int column = 0; column < kColumnCount; ++column)
        SetColumnWidth(column, kColumns[column].width);
}

void TorrentListCtrl::SetInfoMap(TransferInfoMap* infos)
{
    g_infos = infos;
}

void TorrentListCtrl::SetRows(std::vector<uint32_t> keys)
{
    // Cleared while the old keys still name the rows, so that the base forgets the data.
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        SetItemState(row, 0, wxLIST_STATE_SELECTED);
    m_rows = std::move(keys);
    m_infos = g_infos;
    // The count follows the new keys before Sort runs, since Sort selects and repaints by row
    // number. With the selection already cleared, Sort has none to move.
    SetItemCount(static_cast<long>(m_rows.size()));
    Sort();
}

void TorrentListCtrl::Sort()
{
    // A virtual list's selection stays with the row number: it follows its key instead.
    const long selected = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // With nothing selected the row is -1 and the data 0; the test on `selected` below keeps that
    // 0 from being looked up as a key.
    const long selected_data = ItemDataOf(selected);
    // Each key beside its record, so that the comparisons look nothing up.
    std::vector<std::pair<const TransferInfo*, uint32_t>> rows;
    rows.reserve(m_rows.size());
    for (uint32_t key : m_rows)
        rows.emplace_back(&RecordOf(m_infos, key), key);
    // Stable: rows that compare equal keep their keys' order.
    std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) {
        // Must be a strict "less": answering true for equal rows would break what std::stable_sort
        // requires.
        return CompareRows(*a.first, *b.first, m_sortorder) < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        m_rows[i] = rows[i].second;
    if (selected >= 0) {
        // Searched only after the sorted keys are written back, so the answer is the new row. If
        // the selected key moves from row 0 to row 2, row 0 is deselected and row 2 selected.
        const long now = GetIndexFromData(selected_data);
        if (now != selected) {
            SetItemState(selected, 0, wxLIST_STATE_SELECTED);
            SetItemState(now, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
    // Makes the control ask for the visible texts again, which also shows values that changed in
    // the records without moving a row.
    Refresh();
}

wxUIntPtr TorrentListCtrl::GetItemData(long row) const
{
    return row >= 0 && row < static_cast<long>(m_rows.size()) ? m_rows[row] : 0;
}

// Where long has 32 bits, as on Windows, a key above 0x7FFFFFFF comes out negative, so the result
// is good for telling rows apart but not for ordering them.
long TorrentListCtrl::ItemDataOf(long row) const
{
    return static_cast<long>(GetItemData(row));
}

const TransferInfo& TorrentListCtrl::RecordOfRow(long row) const
{
    return row >= 0 && row < static_cast<long>(m_rows.size()) ? RecordOf(m_infos, m_rows[row]) : kNoRecord;
}

// Byte counts are divided as double and shown in units of 1048576, so a file size of 1572864 gives
// "1.500". Progress is a fraction: 0.25 is shown as 25. A negative eta means no estimate and gives
// "inf. s".
wxString TorrentListCtrl::CellText(const TransferInfo& info, int column)
{
    switch (column) {
    case 0:
        return info.name;
    case 1:
        return info.numcopies > 0 ? FloatToString(info.numcopies) : _("not available");
    case 2:
        return FloatToString(static_cast<float>(info.downloaded / kMegabyte));
    case 3:
        return FloatToString(static_cast<float>(info.uploaded / kMegabyte));
    case 4:
        return StatusText(info.downloadstatus);
    case 5:
        return FloatToString(info.progress * 100);
    case 6:
        return FloatToString(info.outspeed / kKilobyte);
    case 7:
        return FloatToString(info.inspeed / kKilobyte);
    case 8:
        return (info.eta >= 0 ? IntToString(info.eta) : wxString("inf.")) + " s";
    case 9:
        return wxString::Format("%.3f", info.filesize / kMegabyte);
    default:
        return wxString();
    }
}

wxString TorrentListCtrl::OnGetItemText(long item, long column) const
{
    return CellText(RecordOfRow(item), static_cast<int>(column));
}

// In wxWidgets -1 means that no image is drawn.
int TorrentListCtrl::OnGetItemImage(long /*item*/) const
{
    return -1;
}

int TorrentListCtrl::OnGetItemColumnImage(long /*item*/, long /*column*/) const
{
    return -1;
}

void TorrentListCtrl::SetTipWindowText(long /*item_hit*/, const wxPoint& /*position*/)
{
    m_tiptext.clear();
}

void TorrentListCtrl::HighlightItem(long /*item*/)
{
}

void TorrentListCtrl::OnListRightClick(wxListEvent& /*event*/)
{
}

void TorrentListCtrl::OnColClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    // wxWidgets reports -1 for a click beside the columns, which must not enter the sort order.
    if (column < 0 || column >= kColumnCount)
        return;
    ApplyHeaderClick(*this, m_sortorder, column, kCriteria);
    Sort();
}
