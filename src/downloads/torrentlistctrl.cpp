#include "downloads/torrentlistctrl.h"

#include "downloads/headersort.h"
#include "ui/iconimagelist.h"
#include "widgets/listsort.h"

#include <wx/intl.h>

namespace {

constexpr int kCriteria = 4;
constexpr int kFitHeader = wxLIST_AUTOSIZE_USEHEADER;

TransferInfoMap* g_infos = nullptr;
const SortOrder* g_order = nullptr;

struct Column
{
    const char* header;
    const char* tip;
    int width;
};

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

template <class T>
int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A row whose record is missing compares as all zero. No copy: a sort makes thousands
// of comparisons.
const TransferInfo& RecordOf(wxIntPtr data)
{
    static const TransferInfo none;
    if (g_infos == nullptr)
        return none;
    const auto found = g_infos->find(static_cast<uint64_t>(static_cast<uint32_t>(data)));
    return found == g_infos->end() ? none : found->second;
}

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

// The toolkit's sort is not stable, so one comparison applies the criteria in turn.
int wxCALLBACK CompareRows(wxIntPtr first, wxIntPtr second, wxIntPtr /*unused*/)
{
    const TransferInfo& a = RecordOf(first);
    const TransferInfo& b = RecordOf(second);
    for (const auto& [level, entry] : *g_order) {
        if (level >= kCriteria)
            break;
        const int result = CompareColumn(a, b, entry.col);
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
                     wxSUNKEN_BORDER | wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_ALIGN_LEFT, "TorrentListCtrl",
                     kColumnCount, true, UserActions::ActionHighlight)
{
    for (int column = 0; column < kColumnCount; ++column) {
        wxListItem item;
        item.SetText(wxGetTranslation(kColumns[column].header));
        item.SetImage(ICON_EMPTY);
        InsertColumn(column, item, kColumns[column].tip, true);
    }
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

void TorrentListCtrl::Sort()
{
    g_order = &m_sortorder;
    SortItems(CompareRows, 0);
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
    if (column < 0 || column >= kColumnCount)
        return;
    ApplyHeaderClick(*this, m_sortorder, column, kCriteria);
    Sort();
}
