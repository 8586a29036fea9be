#ifndef VX_WIDGETS_LISTCTRLCOMMON_H
#define VX_WIDGETS_LISTCTRLCOMMON_H

// What the two list-control bases share: remembered column widths, the column under the
// mouse and the tooltip timer with its window. Each base keeps its own members and
// hands them in.

#include <exception>
#include <functional>

#include <wx/gdicmn.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/string.h>
#include <wx/timer.h>

class wxTipWindow;

namespace listctrl {

// Identifier of every list's tooltip timer.
constexpr int kTipTimerId = 696;
// The tooltip opens after the mouse rested this long over a row and closes this long
// after it opened.
constexpr int kTipOpenDelayMs = 1000;
constexpr int kTipCloseDelayMs = 2000;

// The column whose extent holds x, summing the widths of columns 0 .. count - 1 from the
// left; -1 at or beyond their total. Horizontal scrolling is not taken into account.
int ColumnFromPos(const wxListCtrl& list, int x, size_t count);

// A width saved for the list's name and the column, unless 0, replaces width; otherwise
// width is stored. Then the toolkit's width is set and its result returned. A list in
// virtual mode passes cells_width (the widest of the column's visible cells, margins
// included): the generic control sees no cells there and would make an automatic width a
// few pixels wide, so that width becomes the wider of the header and those cells.
bool ApplySavedColumnWidth(wxListCtrl& list, const wxString& name, int column, int width,
                           const std::function<int(int)>& cells_width = {});

// Space the generic control adds to a cell's text and to a cell's image when it sizes a
// column to its contents.
constexpr int kAutosizeMargin = 10;
constexpr int kAutosizeImageMargin = 5;

// The text while tooltips are enabled, else empty.
wxString TooltipText(const wxString& tip);

// Stores the width the control reports for the column.
void StoreColumnWidth(wxListCtrl& list, const wxString& name, int column);

// The generic control's window of rows: the mouse over the rows reaches it, not the list.
wxWindow* RowsWindow(wxListCtrl& list);

// Routes the mouse over the rows window to the list's handlers; the rows window's own
// handling (selection by dragging) goes on.
void BindRowsWindow(wxListCtrl& list, std::function<void(wxMouseEvent&)> on_motion,
                    std::function<void(wxMouseEvent&)> on_leave);

// The tip timer fired. With pending text: opens a tooltip window over list (closing one
// still open), registers the window's pointer with it so that it clears the pointer when
// it closes by itself, notes in tip_row the row under the pointer, empties the text and
// runs the timer again to close it. Without: stops the timer and closes the open window.
void OnTipTimer(wxListCtrl& list, wxTimer& timer, wxString& tiptext, wxTipWindow*& tipwindow,
                wxTipWindow**& control_pointer, long& tip_row);

// Closes an open tooltip window after taking its pointer back, so that a list going away
// leaves it nothing to clear.
void DetachTipWindow(wxTipWindow*& tipwindow);

// The list or its rows window told of the pointer leaving: an open tooltip closes when the
// pointer is off the rows indeed. The toolkit also reports a leave while a pop-up takes
// and gives back the pointer, as the tip window itself does when it opens.
void CloseTipOffTheRows(wxListCtrl& list, wxTipWindow*& tipwindow);

// An open tooltip closes once the pointer is off the row it tells about (tip_row), and at
// a press of a mouse button over the rows, which goes on to the list: it never stays
// beside the pointer on its way to another control. Bound apart from the list's own
// motion handler, which derived lists replace.
void BindTipClosing(wxListCtrl& list, wxTipWindow*& tipwindow, const long& tip_row);

// A mouse motion to pos (in the rows window): a new position over a row stops the timer,
// asks set_text (the list's SetTipWindowText) for the row and starts the opening delay.
// An exception from set_text is logged and arms nothing.
template <class SetText>
void ArmTip(wxListCtrl& list, const wxPoint& pos, wxPoint& last_pos, wxTimer& timer, SetText set_text)
{
    if (pos == last_pos)
        return;
    last_pos = pos;
    if (timer.IsRunning())
        timer.Stop();
    int flags = 0;
    const long row = list.HitTest(pos, flags);
    if (row < 0 || row >= list.GetItemCount())
        return;
    try {
        set_text(row, pos);
        timer.Start(kTipOpenDelayMs, wxTIMER_ONE_SHOT);
    } catch (const std::exception& e) {
        wxLogWarning("Exception setting tooltip");
        wxLogDebug("%s", e.what());
    } catch (...) {
        wxLogWarning("Exception setting tooltip");
    }
}

// The base tooltip text: the tip of the column record at x (records have .tip), when
// tooltips are enabled; empty where no record is.
template <class Records>
void SetColumnTipText(wxListCtrl& list, const Records& records, int x, wxTimer& timer, wxString& tiptext)
{
    const int column = ColumnFromPos(list, x, records.size());
    if (column < 0 || column >= static_cast<int>(records.size())) {
        tiptext.clear();
        return;
    }
    timer.Start(kTipOpenDelayMs, wxTIMER_ONE_SHOT);
    tiptext = TooltipText(records[column].tip);
}

// Vetoes the drag of a column whose record (with .modifiable) is fixed; a column without
// a record may be dragged.
template <class Records>
void VetoFixedColumnDrag(const Records& records, wxListEvent& event)
{
    const int column = event.GetColumn();
    if (column >= 0 && column < static_cast<int>(records.size()) && !records[column].modifiable)
        event.Veto();
    else
        event.Skip();
}

} // namespace listctrl

#endif
