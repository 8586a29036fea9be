/*
 * Gives list controls remembered column widths and a delayed tooltip for the row under the mouse,
 * working on members that the calling list owns and passes by reference. One timer serves the tip
 * twice: its first firing opens the window and starts the timer again, and the next one closes it,
 * with the pending text telling the two apart. List, bound mouse handlers and tip window share one
 * pointer, which is null whenever no tip is open.
 */
#include "widgets/listctrlcommon.h"

#include <algorithm>

#include <wx/utils.h>

#include "core/settings.h"
#include "ui/vxtipwindow.h"

namespace listctrl {

int ColumnFromPos(const wxListCtrl& list, int x, size_t count)
{
    // The right edge is exclusive: with widths 50 and 80, x = 49 gives column 0, x = 50 gives
    // column 1 and x = 130 gives -1.
    int right = 0;
    for (size_t column = 0; column < count; ++column) {
        right += list.GetColumnWidth(static_cast<int>(column));
        if (x < right)
            return static_cast<int>(column);
    }
    return -1;
}

bool ApplySavedColumnWidth(wxListCtrl& list, const wxString& name, int column, int width,
                           const std::function<int(int)>& cells_width)
{
    const int saved = settings().GetColumnWidth(name, column);
    if (saved != 0)
        width = saved;
    else
        settings().SetColumnWidth(name, column, width);
    // The toolkit's own, not the list's override that called us.
    if (width == wxLIST_AUTOSIZE && cells_width) {
        // The header's width is applied first so that it can be read back in pixels. Only the
        // automatic value was stored above, so the column is measured again next time unless a
        // drag stores a real width.
        list.wxListCtrl::SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        width = std::max(list.GetColumnWidth(column), cells_width(column));
    }
    return list.wxListCtrl::SetColumnWidth(column, width);
}

void StoreColumnWidth(wxListCtrl& list, const wxString& name, int column)
{
    settings().SetColumnWidth(name, column, list.GetColumnWidth(column));
}

wxString TooltipText(const wxString& tip)
{
    return TooltipIfEnabled(tip.wc_str());
}

wxWindow* RowsWindow(wxListCtrl& list)
{
    wxWindow* rows = list.GetTargetWindow();
    return rows && rows != &list ? rows : nullptr;
}

void BindRowsWindow(wxListCtrl& list, std::function<void(wxMouseEvent&)> on_motion,
                    std::function<void(wxMouseEvent&)> on_leave)
{
    wxWindow* rows = RowsWindow(list);
    if (!rows)
        return;
    // The callbacks are copied into the handlers because the parameters are gone once this
    // returns.
    rows->Bind(wxEVT_MOTION, [on_motion](wxMouseEvent& event) {
        on_motion(event);
        event.Skip();
    });
    rows->Bind(wxEVT_LEAVE_WINDOW, [on_leave](wxMouseEvent& event) {
        on_leave(event);
        event.Skip();
    });
}

void OnTipTimer(wxListCtrl& list, wxTimer& timer, wxString& tiptext, wxTipWindow*& tipwindow,
                wxTipWindow**& control_pointer, long& tip_row)
{
    if (!tiptext.empty()) {
        // One pointer can follow one window only.
        DetachTipWindow(tipwindow);
        tipwindow = new VXTipWindow(&list, tiptext);
        control_pointer = &tipwindow;
        tipwindow->SetTipWindowPtr(control_pointer);
        // Asked of the pointer itself: a derived list may arm the tip from motions of its own.
        wxWindow* rows = RowsWindow(list);
        int flags = 0;
        tip_row = list.HitTest((rows ? rows : &list)->ScreenToClient(wxGetMousePosition()), flags);
        // The empty text sends the next firing into the closing branch below.
        tiptext.clear();
        timer.Start(kTipCloseDelayMs, wxTIMER_ONE_SHOT);
        return;
    }
    timer.Stop();
    if (control_pointer && tipwindow) {
        tipwindow->Close();
        tipwindow = nullptr;
    }
}

void BindTipClosing(wxListCtrl& list, wxTipWindow*& tipwindow, const long& tip_row)
{
    wxWindow* rows = RowsWindow(list);
    if (!rows)
        return;
    // Captured by reference, so the handler sees the row that OnTipTimer notes later; the list's
    // members must outlive these handlers.
    rows->Bind(wxEVT_MOTION, [&list, &tipwindow, &tip_row](wxMouseEvent& event) {
        int flags = 0;
        const long row = list.HitTest(event.GetPosition(), flags);
        if (tipwindow && (row < 0 || row != tip_row))
            DetachTipWindow(tipwindow);
        event.Skip();
    });
    const auto on_press = [&tipwindow](wxMouseEvent& event) {
        DetachTipWindow(tipwindow);
        event.Skip();
    };
    rows->Bind(wxEVT_LEFT_DOWN, on_press);
    rows->Bind(wxEVT_RIGHT_DOWN, on_press);
    rows->Bind(wxEVT_MIDDLE_DOWN, on_press);
}

void CloseTipOffTheRows(wxListCtrl& list, wxTipWindow*& tipwindow)
{
    if (!tipwindow)
        return;
    wxWindow* rows = RowsWindow(list);
    if (!(rows ? rows : &list)->GetScreenRect().Contains(wxGetMousePosition()))
        DetachTipWindow(tipwindow);
}

void DetachTipWindow(wxTipWindow*& tipwindow)
{
    if (!tipwindow)
        return;
    wxTipWindow* window = tipwindow;
    // Cleared before Close, so a nested call made while the window closes returns at once.
    tipwindow = nullptr;
    window->SetTipWindowPtr(nullptr);
    window->Close();
}

} // namespace listctrl
