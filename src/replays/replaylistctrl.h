#ifndef VX_REPLAYS_REPLAYLISTCTRL_H
#define VX_REPLAYS_REPLAYLISTCTRL_H

// The table of replays on the replays page: one row per listed record of the replay list
// (which owns them), eight columns sorted by header clicks, tooltips that tell more of a
// row, and a context menu asking for the replay's map or game to be downloaded. The page
// decides which replays are listed; this only shows, sorts and offers downloads.

#include <wx/listctrl.h>

#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/settings.h"
#include "replays/replay.h"
#include "widgets/customvirtlistctrl.h"

class ReplayList;
class wxMenu;

class ReplayListCtrl : public CustomVirtListCtrl<const Replay*>
{
public:
    enum { RLIST_LIST = 0, RLIST_DLMOD = 1, RLIST_DLMAP = 2 };
    static constexpr int kColumnCount = 8;
    static constexpr unsigned int kSortLevels = 4;
    // The name the column widths and the sort order are kept under.
    static const char* const kListName;

    ReplayListCtrl(wxWindow* parent, ReplayList& replaylist);
    ~ReplayListCtrl() override;

    // Appends a row for the record, unsorted; warns and adds nothing when a row shows it.
    void AddReplay(const Replay& replay);
    // Takes the record's row out; an error in the log when no row shows it. A selection
    // below stays on its record; the selected row's own removal clears it.
    void RemoveReplay(const Replay& replay);
    // The same for the rows of all these records at once; a record without a row is passed.
    void RemoveReplays(const std::vector<const Replay*>& replays);
    // Empties the rows and the index of their files.
    void Clear() override;

    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

    // The row showing a record of the same file; -1 when none does.
    int GetIndexFromData(const Replay* const& data) const override;

    wxMenu& GetPopup() { return *m_popup; }
    const SortOrder& GetSortOrder() const { return m_sortorder; }
    long GetRowCount() const { return static_cast<long>(m_data.size()); }
    const Replay* GetRow(long row) const { return m_data[row]; }
    // The tooltip text the pointer armed, and the tip window while one shows.
    const wxString& GetTipText() const { return m_tiptext; }
    wxTipWindow* GetTipWindow() const { return m_tipwindow; }

    // What the window shows and does, apart from it.
    static wxString CellText(const Replay* replay, long column);
    static wxString TipText(const Replay& replay, int column);
    // Negative when a sorts before b in that column, times the direction.
    static int CompareOneCrit(const Replay* a, const Replay* b, int column, int direction);
    // What a click on the header of column does to the four levels.
    static void ShiftSortLevels(SortOrder& order, int column);
    // Users minus spectators; negative when a file says so.
    static int PlayerCount(const Replay& replay);

    // The handlers, public so the page and the tests reach them as the toolkit does.
    void OnColClick(wxListEvent& event);
    void OnListRightClick(wxListEvent& event);
    void OnDLMap(wxCommandEvent& event);
    void OnDLMod(wxCommandEvent& event);

protected:
    void Sort() override;
    void OnMouseMotion(wxMouseEvent& event) override;

private:
    // Hashes a file name as its characters stand, without a copy.
    struct NameHash
    {
        size_t operator()(const wxString& name) const
        {
            return std::hash<std::wstring_view>()(std::wstring_view(name.wc_str(), name.length()));
        }
    };

    // The selected row's record; null without a selection.
    const Replay* Selected() const;
    // Takes out the rows marked in gone (one flag a row), keeping the order of the others
    // and the selection on its record.
    void RemoveRows(const std::vector<bool>& gone, long first);
    // The index from the rows from first on.
    void IndexRows(long first);

    wxMenu* m_popup;
    ReplayList& m_replaylist;
    // The row of each file shown: thousands of replays are added, refiltered and removed
    // one by one, and a search of the rows for each would cost their square.
    std::unordered_map<wxString, long, NameHash> m_rows;

    wxDECLARE_EVENT_TABLE();
};

#endif
