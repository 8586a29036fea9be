/*
 * Shows the replays as a virtual list: m_data holds pointers to the records in display order, and
 * the toolkit asks for the text of a cell when it needs it. m_rows maps a record's file name to
 * its row, so a change to m_data has to be matched there, as adding, removing, sorting and
 * clearing do. Header clicks rearrange m_sortorder and sort again, while the download handlers act
 * on the row in m_selected_index. A record must outlive its row, since drawing, sorting and
 * removal read through the pointer.
 */
#include "replays/replaylistctrl.h"

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "ui/iconimagelist.h"
#include "ui/ui.h"
#include "ui/uiutils.h"
#include "widgets/listctrlcommon.h"

#include <algorithm>

const char* const ReplayListCtrl::kListName = "replaylistctrl";

namespace {

// These numbers are the column positions given to AddColumn and also what the sort order holds, so
// renumbering them changes what a kept sort order means.
enum Column {
    kDate = 0,
    kMod = 1,
    kMap = 2,
    kPlayers = 3,
    kDuration = 4,
    kVersion = 5,
    kSize = 6,
    kFile = 7,
};

wxString ShownFileName(const Replay& replay)
{
    // AfterLast gives the whole string when the separator does not occur, so a bare file name
    // comes through unchanged.
    return replay.filename.AfterLast(wxFileName::GetPathSeparator());
}

} // namespace

wxBEGIN_EVENT_TABLE(ReplayListCtrl, CustomVirtListCtrl<const Replay*>)
    EVT_LIST_ITEM_RIGHT_CLICK(ReplayListCtrl::RLIST_LIST, ReplayListCtrl::OnListRightClick)
    EVT_MENU(ReplayListCtrl::RLIST_DLMAP, ReplayListCtrl::OnDLMap)
    EVT_MENU(ReplayListCtrl::RLIST_DLMOD, ReplayListCtrl::OnDLMod)
    EVT_LIST_COL_CLICK(ReplayListCtrl::RLIST_LIST, ReplayListCtrl::OnColClick)
wxEND_EVENT_TABLE()

ReplayListCtrl::ReplayListCtrl(wxWindow* parent, ReplayList& replaylist)
    : CustomVirtListCtrl<const Replay*>(parent, RLIST_LIST, wxDefaultPosition, wxDefaultSize,
                                        wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_ALIGN_LEFT | wxSUNKEN_BORDER, kListName,
                                        kColumnCount, kSortLevels, &ReplayListCtrl::CompareOneCrit, true, 2),
      m_popup(nullptr),
      m_replaylist(replaylist)
{
    AddColumn(kDate, 80, _("Date"), _("Date of recording"));
    AddColumn(kMod, 140, _("Mod"), _("Modname"));
    AddColumn(kMap, 141, _("Map"), _("Mapname"));
    AddColumn(kPlayers, wxLIST_AUTOSIZE_USEHEADER, _("Players"), _("Number of players"));
    AddColumn(kDuration, 160, _("Duration"), "Duration");
    AddColumn(kVersion, wxLIST_AUTOSIZE_USEHEADER, _("Tarnel Version"), _("Tarnel Version"));
    AddColumn(kSize, 70, _("Filesize"), _("Filesize in kilobyte"));
    AddColumn(kFile, 180, _("File"), "Filename");
    // An order that is already there is kept. Otherwise the first four columns, Date to Players,
    // become the levels in that priority, each ascending.
    if (m_sortorder.empty()) {
        for (int level = 0; level < static_cast<int>(kSortLevels); ++level)
            m_sortorder[level] = SortOrderEntry{level, 1};
        Sort();
    }
    m_popup = new wxMenu(wxEmptyString);
    m_popup->Append(RLIST_DLMAP, _("Download &map"), wxEmptyString);
    m_popup->Append(RLIST_DLMOD, _("Download m&od"), wxEmptyString);
}

ReplayListCtrl::~ReplayListCtrl()
{
    // PopupMenu does not take the menu over, so it is freed here.
    delete m_popup;
}

void ReplayListCtrl::AddReplay(const Replay& replay)
{
    // The size before the push is the row the record is about to get. When the name is already a
    // key, emplace leaves its entry alone, so the index keeps pointing to the row that is shown.
    if (!m_rows.emplace(replay.filename, static_cast<long>(m_data.size())).second) {
        wxLogWarning("Replay already in list.");
        return;
    }
    m_data.push_back(&replay);
    SetItemCount(static_cast<long>(m_data.size()));
}

void ReplayListCtrl::RemoveReplay(const Replay& replay)
{
    const int index = GetIndexFromData(&replay);
    if (index == -1) {
        wxLogError("Didn't find the replay to remove.");
        return;
    }
    std::vector<bool> gone(m_data.size(), false);
    gone[static_cast<size_t>(index)] = true;
    RemoveRows(gone, index);
}

void ReplayListCtrl::RemoveReplays(const std::vector<const Replay*>& replays)
{
    std::vector<bool> gone(m_data.size(), false);
    // One past the last row stands for "nothing found": if none of the records has a row, first
    // stays there and the table is left untouched. Otherwise it ends as the topmost row to go.
    long first = static_cast<long>(m_data.size());
    for (const Replay* replay : replays) {
        const int index = GetIndexFromData(replay);
        if (index == -1)
            continue;
        gone[static_cast<size_t>(index)] = true;
        first = std::min(first, static_cast<long>(index));
    }
    if (first < static_cast<long>(m_data.size()))
        RemoveRows(gone, first);
}

void ReplayListCtrl::RemoveRows(const std::vector<bool>& gone, long first)
{
    // Both the toolkit and the base keep the selection as a row number: rows going above it
    // would leave it on another replay, which Watch and Delete would then act on.
    const long marked = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // Tells where a row ends up, or -1 when it goes itself or is no row at all. With rows 1 and 3
    // gone, row 4 moves to 4 - 2 = 2 and row 0 stays at 0.
    const auto place = [&gone](long row) {
        if (row < 0 || row >= static_cast<long>(gone.size()) || gone[static_cast<size_t>(row)])
            return -1L;
        return row - static_cast<long>(std::count(gone.begin(), gone.begin() + row, true));
    };
    const long marked_to = place(marked);
    m_selected_index = place(m_selected_index);
    {
        // The page shows the selected record already: moving its mark tells it nothing new.
        wxEventBlocker quiet(this, wxEVT_LIST_ITEM_SELECTED);
        quiet.Block(wxEVT_LIST_ITEM_DESELECTED);
        // The mark comes off while the old numbering still holds. A marked row before first keeps
        // its number, so its mark can stay.
        if (marked >= first)
            SetItemState(marked, 0, wxLIST_STATE_SELECTED);
        // The names must leave the index before the gaps are closed, because the next loop
        // overwrites the pointers through which they are read.
        for (long row = first; row < static_cast<long>(m_data.size()); ++row) {
            if (gone[static_cast<size_t>(row)])
                m_rows.erase(m_data[row]->filename);
        }
        // Closes the gaps in one pass that keeps the order. The write position kept never runs
        // ahead of row, so no pointer is overwritten before it has been read.
        size_t kept = static_cast<size_t>(first);
        for (size_t row = kept; row < m_data.size(); ++row) {
            if (!gone[row])
                m_data[kept++] = m_data[row];
        }
        m_data.resize(kept);
        // The rows from first on have new numbers now. The index and the item count must both
        // match m_data before a row is marked again.
        IndexRows(first);
        SetItemCount(static_cast<long>(m_data.size()));
        if (marked >= first && marked_to != -1)
            SetItemState(marked_to, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    RefreshVisibleItems();
}

void ReplayListCtrl::IndexRows(long first)
{
    for (long row = first; row < static_cast<long>(m_data.size()); ++row)
        m_rows[m_data[row]->filename] = row;
}

void ReplayListCtrl::Clear()
{
    CustomVirtListCtrl<const Replay*>::Clear();
    m_rows.clear();
}

int ReplayListCtrl::GetIndexFromData(const Replay* const& data) const
{
    if (data == nullptr)
        return -1;
    const auto row = m_rows.find(data->filename);
    return row == m_rows.end() ? -1 : static_cast<int>(row->second);
}

wxString ReplayListCtrl::OnGetItemText(long item, long column) const
{
    if (item < 0 || item >= static_cast<long>(m_data.size()))
        return wxString();
    return CellText(m_data[item], column);
}

int ReplayListCtrl::OnGetItemImage(long) const
{
    // -1 tells the toolkit that there is no image.
    return -1;
}

int ReplayListCtrl::OnGetItemColumnImage(long, long) const
{
    return -1;
}

wxItemAttr* ReplayListCtrl::OnGetItemAttr(long) const
{
    // A null attribute leaves the row in the control's default look.
    return nullptr;
}

int ReplayListCtrl::PlayerCount(const Replay& replay)
{
    return replay.battle.GetNumUsers() - static_cast<int>(replay.battle.GetSpectators());
}

wxString ReplayListCtrl::CellText(const Replay* replay, long column)
{
    if (replay == nullptr)
        return wxString();
    switch (column) {
    case kDate: return replay->date;
    case kMod: return replay->battle.GetHostModName();
    case kMap: return replay->battle.GetHostMapName();
    case kPlayers: return wxString::Format("%d", PlayerCount(*replay));
    case kDuration: {
        // 3725 seconds are 3725 / 3600 = 1 hour, 125 / 60 = 2 minutes and 5 seconds, shown as
        // "01:02:05". The hours are not wrapped into days.
        const long duration = replay->duration;
        return wxString::Format("%02ld:%02ld:%02ld", duration / 3600, (duration % 3600) / 60, duration % 60);
    }
    case kVersion: return replay->engine_version;
    // The division rounds down: 2047 bytes show as "1 KB", and a file below 1024 bytes shows as "0
    // KB".
    case kSize: return wxString::Format("%d KB", replay->size / 1024);
    case kFile: return ShownFileName(*replay);
    default: return wxString();
    }
}

wxString ReplayListCtrl::TipText(const Replay& replay, int column)
{
    // From the Players column on, the tip tells what the row does not show whole.
    switch (column) {
    case kDate: return replay.date;
    case kMod: return replay.mod_name;
    case kMap: return replay.map_name;
    case kPlayers: return GetShortModName(replay.mod_name);
    case kDuration: return replay.engine_version;
    case kVersion: return replay.filename;
    default: return wxString();
    }
}

int ReplayListCtrl::CompareOneCrit(const Replay* a, const Replay* b, int column, int direction)
{
    switch (column) {
    // The dates run from year to second with fixed widths, so comparing them as text gives the
    // order in time.
    case kDate: return direction * CompareSimple(a->date, b->date);
    case kMod: return direction * a->battle.GetHostModName().CmpNoCase(b->battle.GetHostModName());
    case kMap: return direction * a->battle.GetHostMapName().CmpNoCase(b->battle.GetHostMapName());
    case kPlayers:
        // As unsigned numbers, a negative count sorts above the others: -1 compares as 4294967295.
        // The replay filter counts players the same way.
        return direction * CompareSimple(static_cast<unsigned int>(PlayerCount(*a)),
                                         static_cast<unsigned int>(PlayerCount(*b)));
    case kDuration: return direction * CompareSimple(a->duration, b->duration);
    case kVersion: return direction * a->engine_version.CmpNoCase(b->engine_version);
    case kSize: return direction * CompareSimple(a->size, b->size);
    case kFile: return direction * ShownFileName(*a).CmpNoCase(ShownFileName(*b));
    default: return 0;
    }
}

void ReplayListCtrl::ShiftSortLevels(SortOrder& order, int column)
{
    // A second click on the leading column only turns its direction round; the lower levels stay
    // as they are.
    if (order[0].col == column) {
        order[0].direction = -order[0].direction;
        return;
    }
    // If the column is not among the levels, the last level is the one that drops out: columns 0,
    // 1, 2, 3 become 6, 0, 1, 2 after a click on 6.
    int position = static_cast<int>(kSortLevels) - 1;
    for (int level = 0; level < static_cast<int>(kSortLevels); ++level) {
        if (order[level].col == column)
            position = level;
    }
    // Moves down only the levels above the column's old place, so it does not appear twice: with
    // 0, 1, 2, 3 a click on 2 gives 2, 0, 1, 3. Going from the bottom up keeps each entry until it
    // has been copied.
    for (int level = position; level > 0; --level)
        order[level] = order[level - 1];
    order[0] = SortOrderEntry{column, 1};
}

void ReplayListCtrl::Sort()
{
    if (m_data.empty())
        return;
    // The selection is saved before the rows move and restored only after the index has the new
    // numbers, so that a lookup through GetIndexFromData finds the sorted place.
    SaveSelection();
    InsertionSort(m_data, m_comparator);
    IndexRows(0);
    RestoreSelection();
}

void ReplayListCtrl::OnColClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    wxLogMessage("click col: %d", column);
    // The toolkit reports -1 for a click on the header outside the columns.
    if (column == -1)
        return;
    // The old leading column loses its arrow before the shift, because afterwards level 0 names
    // the clicked column.
    SetHeaderImage(m_sortorder[0].col, ICON_EMPTY);
    ShiftSortLevels(m_sortorder, column);
    for (int level = 0; level < static_cast<int>(kSortLevels); ++level)
        wxLogMessage("sorting level%d by %d direction %d", level, m_sortorder[level].col,
                     m_sortorder[level].direction);
    SetHeaderImage(m_sortorder[0].col, m_sortorder[0].direction > 0 ? ICON_UP : ICON_DOWN);
    SortList(true);
}

void ReplayListCtrl::OnListRightClick(wxListEvent&)
{
    // Stops a pending tip, so that it does not open while the menu is up.
    m_tiptimer.Stop();
    PopupMenu(m_popup);
}

const Replay* ReplayListCtrl::Selected() const
{
    // The index is checked against the present rows, so the download handlers do nothing when it
    // is -1 or past the end.
    if (m_selected_index < 0 || m_selected_index >= static_cast<long>(m_data.size()))
        return nullptr;
    return m_data[m_selected_index];
}

void ReplayListCtrl::OnDLMap(wxCommandEvent&)
{
    const Replay* replay = Selected();
    if (replay == nullptr)
        return;
    const OfflineBattle battle = replay->battle;
    ui().DownloadMap(battle.GetHostMapHash(), battle.GetHostMapName());
}

void ReplayListCtrl::OnDLMod(wxCommandEvent&)
{
    const Replay* replay = Selected();
    if (replay == nullptr)
        return;
    const OfflineBattle battle = replay->battle;
    ui().DownloadMod(battle.GetHostModHash(), battle.GetHostModName());
}

void ReplayListCtrl::OnMouseMotion(wxMouseEvent& event)
{
    // Each movement starts the one-shot timer afresh, so it fires only once the pointer has rested
    // for the whole delay.
    m_tiptimer.Start(listctrl::kTipOpenDelayMs, wxTIMER_ONE_SHOT);
    int flags = 0;
    const long row = HitTest(event.GetPosition(), flags);
    if (row < 0 || row >= static_cast<long>(m_data.size()) || m_data[row] == nullptr)
        return;
    m_tiptext = TipText(*m_data[row], GetColumnFromPos(event.GetPosition().x));
}
