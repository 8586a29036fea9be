#ifndef VX_WIDGETS_CUSTOMLISTCTRL_H
#define VX_WIDGETS_CUSTOMLISTCTRL_H

// Base of the list views that keep their rows in the control itself: column tooltips,
// column widths remembered under the list's name, a selection remembered by item data
// with a restore point, whole-list selection and rows coloured by user group. The
// derived list owns its rows, their sorting and m_sortorder; every row carries an item
// data value naming its object. A derived list in virtual mode keeps the item data
// itself and answers ItemDataOf. User-interface thread only.

#include <vector>

#include <wx/colour.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "core/settings.h"
#include "options/useractions.h"

class wxTipWindow;

class CustomListCtrl : public wxListCtrl
{
public:
    CustomListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name, unsigned int column_count, bool highlight = true,
                   int highlight_action = UserActions::ActionHighlight);
    ~CustomListCtrl() override;

    // Inserts the column the item describes and records its tooltip and whether its width
    // may be dragged. Columns are added in order from 0.
    void InsertColumn(long column, wxListItem& item, const wxString& tip, bool modifiable = true);
    // A left-aligned column of that width, applied as given (no saved width).
    void AddColumn(long column, int width, const wxString& label, const wxString& tip, bool modifiable = true);

    // A width saved for this list and column, unless 0, replaces width; otherwise width is
    // stored (also the toolkit's -1 and -2). Then it is applied.
    bool SetColumnWidth(int column, int width) override;

    int GetColumnFromPos(int x) const;
    void MarkDirtySort() { m_dirty_sort = true; }

    // Item data of the last selected row, -1 when none.
    long GetSelectedData() const { return m_selected; }
    long GetSelectedIndex() const { return m_selected_index; }
    void SetSelectedIndex(long index) { m_selected_index = index; }

    // Remember the selected row's object; after a refill or re-sort, RestoreSelection
    // selects the row that now carries it.
    void SetSelectionRestorePoint();
    void RestoreSelection();
    void ResetSelection();

    // The first row whose item data is data, -1 when none.
    long GetIndexFromData(long data) const;
    // The row's item data, through which the selection is kept.
    virtual long ItemDataOf(long row) const { return static_cast<long>(GetItemData(row)); }

    // Every row selected and nothing else / no state / a row without any state selected
    // and a row with any state (selected, focused) cleared.
    void SelectAll();
    void SelectNone();
    void SelectInverse();

    // The row's background: the group's colour when the user's group carries the
    // highlight action, else the list's background at construction.
    void HighlightItemUser(long item, const wxString& name);
    // HighlightItem for every row, with the window frozen; an exception ends the walk.
    void UpdateHighlights();
    void SetHighlightAction(int action) { m_highlightAction = action; }

    void CancelTooltipTimer() { m_tiptimer.Stop(); }
    bool PopupMenu(wxMenu* menu, const wxPoint& pos = wxDefaultPosition);

protected:
    struct ColumnTip {
        wxString tip;
        bool modifiable;
    };

    // Pending tooltip text for the mouse at position: the tip of the column there, when
    // tooltips are enabled.
    virtual void SetTipWindowText(long item_hit, const wxPoint& position);
    virtual void OnTimer(wxTimerEvent& event);
    virtual void OnColumnResized(wxListEvent& event);
    // Position in the rows window's coordinates.
    virtual void OnMouseMotion(wxMouseEvent& event);
    // Highlights or un-highlights one row (HighlightItemUser for a row of a user).
    virtual void HighlightItem(long item) = 0;

    void OnStartResizeCol(wxListEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnSelected(wxListEvent& event);
    void OnDeselected(wxListEvent& event);

    wxTimer m_tiptimer;
    wxString m_tiptext;
    // A VXTipWindow, held as the toolkit's type whose pointer the window clears.
    wxTipWindow* m_tipwindow = nullptr;
    wxTipWindow** m_controlPointer = nullptr;
    // The row the open tip tells about; it closes when the pointer leaves it.
    long m_tiprow = -1;
    unsigned int m_columnCount;
    long m_selected = -1;
    long m_selected_index = -1;
    long m_prev_selected = -1;
    long m_prev_selected_index = -1;
    std::vector<ColumnTip> m_colinfovec;
    wxPoint m_last_mouse_pos = wxPoint(-1, -1);
    wxString m_name;
    bool m_highlight;
    int m_highlightAction;
    wxColour m_bg_color;
    bool m_dirty_sort = false;
    SortOrder m_sortorder;

    wxDECLARE_EVENT_TABLE();
};

#endif
