/*
 * Runs tooltips, remembered selection, saved column widths and user highlighting for a list view,
 * leaving rows and sort order to the derived class. Pointer movement over the rows goes through a
 * callback to the virtual SetTipWindowText, which sets the pending text, and the timer event then
 * works on that text and the tip window. Selection events record the row's item data and index;
 * the data is what finds the row again after it moves. Much of the work is done by listctrl
 * helpers that receive this object's members by reference, so those members are shared state.
 */
#include "widgets/customlistctrl.h"

#include <wx/wupdlock.h>

#include "ui/iconimagelist.h"
#include "widgets/listctrlcommon.h"

wxBEGIN_EVENT_TABLE(CustomListCtrl, wxListCtrl)
    EVT_TIMER(listctrl::kTipTimerId, CustomListCtrl::OnTimer)
    EVT_LIST_COL_BEGIN_DRAG(wxID_ANY, CustomListCtrl::OnStartResizeCol)
    EVT_LIST_COL_END_DRAG(wxID_ANY, CustomListCtrl::OnColumnResized)
    EVT_LEAVE_WINDOW(CustomListCtrl::OnLeaveWindow)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, CustomListCtrl::OnSelected)
    EVT_LIST_ITEM_DESELECTED(wxID_ANY, CustomListCtrl::OnDeselected)
    EVT_LIST_DELETE_ITEM(wxID_ANY, CustomListCtrl::OnDeselected)
wxEND_EVENT_TABLE()

CustomListCtrl::CustomListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name, unsigned int column_count, bool highlight, int highlight_action)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, wxListCtrlNameStr),
      m_tiptimer(this, listctrl::kTipTimerId),
      m_columnCount(column_count),
      m_name(name),
      m_highlight(highlight),
      m_highlightAction(highlight_action),
      m_bg_color(GetBackgroundColour())
{
    // SetImageList, unlike AssignImageList, leaves ownership with the caller, so the shared icon
    // list must outlive this control.
    SetImageList(&icons(), wxIMAGE_LIST_NORMAL);
    SetImageList(&icons(), wxIMAGE_LIST_SMALL);
    SetImageList(&icons(), wxIMAGE_LIST_STATE);

    listctrl::BindRowsWindow(*this, [this](wxMouseEvent& event) { OnMouseMotion(event); },
                             [this](wxMouseEvent& event) { OnLeaveWindow(event); });
    listctrl::BindTipClosing(*this, m_tipwindow, m_tiprow);
}

CustomListCtrl::~CustomListCtrl()
{
    listctrl::DetachTipWindow(m_tipwindow);
}

void CustomListCtrl::InsertColumn(long column, wxListItem& item, const wxString& tip, bool modifiable)
{
    wxListCtrl::InsertColumn(column, item);
    // The entry goes to the end whatever column says, so tips match their columns only when
    // columns are added in order from 0.
    m_colinfovec.push_back(ColumnTip{tip, modifiable});
}

void CustomListCtrl::AddColumn(long column, int width, const wxString& label, const wxString& tip, bool modifiable)
{
    wxListCtrl::InsertColumn(column, label, wxLIST_FORMAT_LEFT, width);
    m_colinfovec.push_back(ColumnTip{tip, modifiable});
}

bool CustomListCtrl::SetColumnWidth(int column, int width)
{
    return listctrl::ApplySavedColumnWidth(*this, m_name, column, width);
}

int CustomListCtrl::GetColumnFromPos(int x) const
{
    return listctrl::ColumnFromPos(*this, x, m_colinfovec.size());
}

void CustomListCtrl::SetSelectionRestorePoint()
{
    m_prev_selected = m_selected;
    m_prev_selected_index = m_selected_index;
}

void CustomListCtrl::RestoreSelection()
{
    // The saved index only tells whether a restore point exists; the row is looked up by item
    // data. With data 42 saved at row 3 and now carried by row 0, row 0 is selected. If no row
    // carries it, nothing changes.
    if (m_prev_selected_index < 0)
        return;
    const long row = GetIndexFromData(m_prev_selected);
    if (row >= 0)
        SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void CustomListCtrl::ResetSelection()
{
    // Only the remembered values are cleared, restore point included; rows selected in the control
    // stay selected.
    m_selected = m_selected_index = m_prev_selected = m_prev_selected_index = -1;
}

long CustomListCtrl::GetIndexFromData(long data) const
{
    const long count = GetItemCount();
    for (long row = 0; row < count; ++row) {
        if (ItemDataOf(row) == data)
            return row;
    }
    return -1;
}

void CustomListCtrl::SelectAll()
{
    const long count = GetItemCount();
    // The mask of -1 covers all state bits, so setting the selected bit also clears focus.
    for (long row = 0; row < count; ++row)
        SetItemState(row, wxLIST_STATE_SELECTED, -1);
}

void CustomListCtrl::SelectNone()
{
    const long count = GetItemCount();
    for (long row = 0; row < count; ++row)
        SetItemState(row, 0, -1);
}

void CustomListCtrl::SelectInverse()
{
    const long count = GetItemCount();
    // A row that is focused but not selected has a nonzero state, so it is cleared, not selected.
    for (long row = 0; row < count; ++row)
        SetItemState(row, GetItemState(row, -1) == 0 ? wxLIST_STATE_SELECTED : 0, -1);
}

void CustomListCtrl::HighlightItemUser(long item, const wxString& name)
{
    if (m_highlight && useractions().UserHasAction(m_highlightAction, name))
        SetItemBackgroundColour(item, settings().GetGroupHLColor(useractions().GetUserGroup(name)));
    else
        SetItemBackgroundColour(item, m_bg_color);
}

void CustomListCtrl::UpdateHighlights()
{
    wxWindowUpdateLocker frozen(this);
    try {
        for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_DONTCARE); row != -1;
             row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_DONTCARE))
            HighlightItem(row);
    } catch (...) {
        // A derived list that cannot tell a row's user ends the walk; rows done keep theirs.
    }
}

bool CustomListCtrl::PopupMenu(wxMenu* menu, const wxPoint& pos)
{
    // Stopped first, so a pending tip does not come up while the menu is open.
    m_tiptimer.Stop();
    return wxListCtrl::PopupMenu(menu, pos);
}

void CustomListCtrl::SetTipWindowText(long, const wxPoint& position)
{
    listctrl::SetColumnTipText(*this, m_colinfovec, position.x, m_tiptimer, m_tiptext);
}

void CustomListCtrl::OnTimer(wxTimerEvent&)
{
    listctrl::OnTipTimer(*this, m_tiptimer, m_tiptext, m_tipwindow, m_controlPointer, m_tiprow);
}

void CustomListCtrl::OnColumnResized(wxListEvent& event)
{
    listctrl::StoreColumnWidth(*this, m_name, event.GetColumn());
    event.Skip();
}

void CustomListCtrl::OnMouseMotion(wxMouseEvent& event)
{
    listctrl::ArmTip(*this, event.GetPosition(), m_last_mouse_pos, m_tiptimer,
                     [this](long row, const wxPoint& pos) { SetTipWindowText(row, pos); });
}

void CustomListCtrl::OnStartResizeCol(wxListEvent& event)
{
    listctrl::VetoFixedColumnDrag(m_colinfovec, event);
}

void CustomListCtrl::OnLeaveWindow(wxMouseEvent& event)
{
    m_tiptext.clear();
    listctrl::CloseTipOffTheRows(*this, m_tipwindow);
    event.Skip();
}

void CustomListCtrl::OnSelected(wxListEvent& event)
{
    m_selected = ItemDataOf(event.GetIndex());
    m_selected_index = event.GetIndex();
    event.Skip();
}

void CustomListCtrl::OnDeselected(wxListEvent& event)
{
    const long row = event.GetIndex();
    // With several rows selected, only the last one is remembered. After selecting data 7 and then
    // 9, deselecting 7 leaves 9 in place. The range test comes first so that ItemDataOf is asked
    // only about existing rows.
    if (row >= 0 && row < GetItemCount() && ItemDataOf(row) == m_selected) {
        m_selected_index = -1;
        m_selected = -1;
    }
}
