#ifndef VX_WIDGETS_CUSTOMVIRTLISTCTRL_H
#define VX_WIDGETS_CUSTOMVIRTLISTCTRL_H

// Base of the large list views: a report list in virtual mode over a vector of rows of
// type T, sorted by several columns through header clicks, with column widths and the
// sort order remembered under the list's name, column tooltips, selection keeping
// across sorts and rows highlighted by user group. User-interface thread only.
//
// A derived list supplies the compare function, the cell callbacks, GetIndexFromData and
// Sort (SaveSelection, InsertionSort of m_data with m_comparator, RestoreSelection);
// after the base constructor it adds its columns in order from 0 and, while m_sortorder
// is empty, installs its default order. Whenever the size of m_data changes it sets the
// item count and then MarkDirtySort with a later SortList, or SortList(true).

#include <algorithm>
#include <map>
#include <vector>

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "options/useractions.h"
#include "ui/iconimagelist.h"
#include "widgets/listctrlcommon.h"
#include "widgets/listsort.h"

class wxTipWindow;

// One column of a virtual list.
struct ColumnInfo {
    int col = 0;
    wxString label;
    wxString tip;
    // Whether the user may drag the column's width.
    bool modifiable = true;
    int size = 0;
};

template <class T>
class CustomVirtListCtrl : public wxListCtrl
{
public:
    typedef T DataType;
    typedef typename ItemComparator<T>::CompareFunction CompareFunction;

    CustomVirtListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name, unsigned int column_count, unsigned int sort_criteria_count,
                       CompareFunction func, bool highlight = true,
                       int highlight_action = UserActions::ActionHighlight);
    ~CustomVirtListCtrl() override;

    wxString OnGetItemText(long item, long column) const override = 0;
    int OnGetItemImage(long item) const override = 0;
    int OnGetItemColumnImage(long item, long column) const override = 0;

    // Inserts the header column, applies the width through SetColumnWidth (a saved width
    // wins) and records the column.
    void AddColumn(int column, int width, const wxString& label, const wxString& tip, bool modifiable = true);

    // A width saved for this list and column, unless 0, replaces width; otherwise width is
    // stored (also the toolkit's -1 and -2). Then it is applied.
    bool SetColumnWidth(int column, int width) override;

    // Sorts when rows changed since the last sort or when forced.
    void SortList(bool force = false);
    void MarkDirtySort() { m_dirty_sort = true; }

    // Repaints the visible page of rows.
    void RefreshVisibleItems();

    // The column whose extent holds x; -1 beyond the last.
    int GetColumnFromPos(int x) const;

    // Remembers the data of the selected rows / selects the rows now showing them.
    void SaveSelection();
    void RestoreSelection();
    void ClearSavedSelection() { m_selected_data.clear(); }
    // Clears every state bit of every row (selection and focus).
    void SelectNone();

    long GetSelectedIndex() const { return m_selected_index; }
    void SetSelectedIndex(long index) { m_selected_index = index; }
    // The row of the last selection; an empty element when there is none.
    T GetSelectedData() const;
    T GetDataFromIndex(long index) const { return m_data[index]; }

    // Empties the rows and the saved selection; the remembered row index stays.
    virtual void Clear();

    void SetHighlightAction(int action) { m_highlightAction = action; }
    // The attribute of a row showing that user: the group's colour when the user's group
    // carries the highlight action, else null (the default look). One attribute object
    // is shared by all lists of this row type; the control uses it at once.
    wxListItemAttr* HighlightItemUser(long item, const wxString& name) const;

    void CancelTooltipTimer() { m_tiptimer.Stop(); }
    bool PopupMenu(wxMenu* menu, const wxPoint& pos = wxDefaultPosition);

    virtual int GetIndexFromData(const T& data) const = 0;

    static int CompareSimple(int a, int b) { return a < b ? -1 : (b < a ? 1 : 0); }
    static int CompareSimple(unsigned int a, unsigned int b) { return a < b ? -1 : (b < a ? 1 : 0); }
    static int CompareSimple(const wxString& a, const wxString& b) { return a < b ? -1 : (b < a ? 1 : 0); }

protected:
    // Sets the pending tooltip text for the mouse at position over row item_hit: the tip
    // of the column there, when tooltips are enabled.
    virtual void SetTipWindowText(long item_hit, const wxPoint& position);
    virtual void Sort() = 0;

    virtual void OnTimer(wxTimerEvent& event);
    virtual void OnColumnResized(wxListEvent& event);
    // Position in the rows window's coordinates.
    virtual void OnMouseMotion(wxMouseEvent& event);

    void OnStartResizeCol(wxListEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnSelected(wxListEvent& event);
    void OnDeselected(wxListEvent& event);
    void OnColClick(wxListEvent& event);

    void SetHeaderImage(int column, int image);

    // The rows from the top visible one over one page; false when there are none.
    bool VisibleRows(long& top, long& last) const;
    // The widest of the column's cells in the visible rows, with the toolkit's margins.
    int VisibleCellsWidth(int column) const;

    wxTimer m_tiptimer;
    wxString m_tiptext;
    // A VXTipWindow, held as the toolkit's type whose pointer the window clears.
    wxTipWindow* m_tipwindow = nullptr;
    wxTipWindow** m_controlPointer = nullptr;
    // The row the open tip tells about; it closes when the pointer leaves it.
    long m_tiprow = -1;
    unsigned int m_columnCount;
    long m_selected_index = -1;
    std::vector<ColumnInfo> m_colinfovec;
    // Displayed row -> data index, for a derived list that shows part of its data; the
    // base reads it only to remember the selection.
    std::map<int, int> m_indexmap;
    wxPoint m_last_mouse_pos = wxPoint(-1, -1);
    wxString m_name;
    bool m_highlight;
    int m_highlightAction;
    bool m_dirty_sort = false;
    unsigned int m_sort_criteria_count;
    std::vector<T> m_data;
    std::vector<T> m_selected_data;
    ItemComparator<T> m_comparator;
    // One order for all lists of this row type.
    inline static SortOrder m_sortorder;

    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE_TEMPLATE1(CustomVirtListCtrl, wxListCtrl, T)
    EVT_TIMER(listctrl::kTipTimerId, CustomVirtListCtrl::OnTimer)
    EVT_LIST_COL_BEGIN_DRAG(wxID_ANY, CustomVirtListCtrl::OnStartResizeCol)
    EVT_LIST_COL_END_DRAG(wxID_ANY, CustomVirtListCtrl::OnColumnResized)
    EVT_LEAVE_WINDOW(CustomVirtListCtrl::OnLeaveWindow)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, CustomVirtListCtrl::OnSelected)
    EVT_LIST_ITEM_DESELECTED(wxID_ANY, CustomVirtListCtrl::OnDeselected)
    EVT_LIST_DELETE_ITEM(wxID_ANY, CustomVirtListCtrl::OnDeselected)
    EVT_LIST_COL_CLICK(wxID_ANY, CustomVirtListCtrl::OnColClick)
wxEND_EVENT_TABLE()

template <class T>
CustomVirtListCtrl<T>::CustomVirtListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                          long style, const wxString& name, unsigned int column_count,
                                          unsigned int sort_criteria_count, CompareFunction func, bool highlight,
                                          int highlight_action)
    : wxListCtrl(parent, id, pos, size, style | wxLC_VIRTUAL, wxDefaultValidator, wxListCtrlNameStr),
      m_tiptimer(this, listctrl::kTipTimerId),
      m_columnCount(column_count),
      m_name(name),
      m_highlight(highlight),
      m_highlightAction(highlight_action),
      m_sort_criteria_count(sort_criteria_count),
      m_comparator(m_sortorder, func)
{
    SetImageList(&icons(), wxIMAGE_LIST_NORMAL);
    SetImageList(&icons(), wxIMAGE_LIST_SMALL);
    SetImageList(&icons(), wxIMAGE_LIST_STATE);
    m_sortorder = settings().GetSortOrder(m_name);

    listctrl::BindRowsWindow(*this, [this](wxMouseEvent& event) { OnMouseMotion(event); },
                             [this](wxMouseEvent& event) { OnLeaveWindow(event); });
    listctrl::BindTipClosing(*this, m_tipwindow, m_tiprow);
}

template <class T>
CustomVirtListCtrl<T>::~CustomVirtListCtrl()
{
    try {
        settings().SetSortOrder(m_name, m_sortorder);
    } catch (const GlobalDestroyedError&) {
        // At exit the store may be gone already; nothing can be kept then.
    }
    listctrl::DetachTipWindow(m_tipwindow);
}

template <class T>
void CustomVirtListCtrl<T>::AddColumn(int column, int width, const wxString& label, const wxString& tip,
                                      bool modifiable)
{
    InsertColumn(column, label, wxLIST_FORMAT_LEFT, width);
    SetColumnWidth(column, width);
    ColumnInfo info;
    info.col = column;
    info.label = label;
    info.tip = tip;
    info.modifiable = modifiable;
    info.size = width;
    m_colinfovec.push_back(info);
}

template <class T>
bool CustomVirtListCtrl<T>::SetColumnWidth(int column, int width)
{
    return listctrl::ApplySavedColumnWidth(*this, m_name, column, width,
                                           [this](int col) { return VisibleCellsWidth(col); });
}

template <class T>
void CustomVirtListCtrl<T>::SortList(bool force)
{
    if (!m_dirty_sort && !force)
        return;
    Freeze();
    Sort();
    Thaw();
    m_dirty_sort = false;
    RefreshVisibleItems();
}

template <class T>
bool CustomVirtListCtrl<T>::VisibleRows(long& top, long& last) const
{
    // The generic control asserts on rows past the item count.
    const long count = GetItemCount();
    if (count <= 0)
        return false;
    top = std::max(0L, GetTopItem());
    last = std::min(count - 1, top + GetCountPerPage());
    return top <= last;
}

template <class T>
void CustomVirtListCtrl<T>::RefreshVisibleItems()
{
    long top = 0;
    long last = 0;
    if (VisibleRows(top, last))
        RefreshItems(top, last);
}

template <class T>
int CustomVirtListCtrl<T>::VisibleCellsWidth(int column) const
{
    long top = 0;
    long last = 0;
    if (!VisibleRows(top, last))
        return 0;
    wxImageList* images = GetImageList(wxIMAGE_LIST_SMALL);
    int widest = 0;
    for (long row = top; row <= last; ++row) {
        int width = GetTextExtent(OnGetItemText(row, column)).x + listctrl::kAutosizeMargin;
        const int image = OnGetItemColumnImage(row, column);
        int image_width = 0;
        int image_height = 0;
        if (image >= 0 && images && images->GetSize(image, image_width, image_height))
            width += image_width + listctrl::kAutosizeImageMargin;
        widest = std::max(widest, width);
    }
    return widest;
}

template <class T>
int CustomVirtListCtrl<T>::GetColumnFromPos(int x) const
{
    return listctrl::ColumnFromPos(*this, x, m_colinfovec.size());
}

template <class T>
void CustomVirtListCtrl<T>::SaveSelection()
{
    m_selected_data.clear();
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        // A list that shows part of its data tells the row's place in it.
        const auto shown = m_indexmap.find(static_cast<int>(row));
        const long pos = shown == m_indexmap.end() ? row : shown->second;
        if (pos >= 0 && pos < static_cast<long>(m_data.size()))
            m_selected_data.push_back(m_data[pos]);
    }
}

template <class T>
void CustomVirtListCtrl<T>::RestoreSelection()
{
    while (!m_selected_data.empty()) {
        const T data = m_selected_data.back();
        m_selected_data.pop_back();
        const int row = GetIndexFromData(data);
        if (row >= 0)
            SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
}

template <class T>
void CustomVirtListCtrl<T>::SelectNone()
{
    const long count = GetItemCount();
    for (long row = 0; row < count; ++row)
        SetItemState(row, 0, -1);
}

template <class T>
T CustomVirtListCtrl<T>::GetSelectedData() const
{
    if (m_selected_index < 0 || m_selected_index >= static_cast<long>(m_data.size()))
        return T();
    return m_data[m_selected_index];
}

template <class T>
void CustomVirtListCtrl<T>::Clear()
{
    m_data.clear();
    SetItemCount(0);
    m_selected_data.clear();
    RefreshVisibleItems();
}

template <class T>
wxListItemAttr* CustomVirtListCtrl<T>::HighlightItemUser(long, const wxString& name) const
{
    // Lives for the run: rows are painted until the last list of the type is gone.
    static wxListItemAttr* s_highlight = nullptr;
    if (!m_highlight || !useractions().UserHasAction(m_highlightAction, name))
        return nullptr;
    if (!s_highlight)
        s_highlight = new wxListItemAttr;
    s_highlight->SetBackgroundColour(settings().GetGroupHLColor(useractions().GetUserGroup(name)));
    return s_highlight;
}

template <class T>
bool CustomVirtListCtrl<T>::PopupMenu(wxMenu* menu, const wxPoint& pos)
{
    m_tiptimer.Stop();
    return wxListCtrl::PopupMenu(menu, pos);
}

template <class T>
void CustomVirtListCtrl<T>::SetTipWindowText(long, const wxPoint& position)
{
    listctrl::SetColumnTipText(*this, m_colinfovec, position.x, m_tiptimer, m_tiptext);
}

template <class T>
void CustomVirtListCtrl<T>::OnTimer(wxTimerEvent&)
{
    listctrl::OnTipTimer(*this, m_tiptimer, m_tiptext, m_tipwindow, m_controlPointer, m_tiprow);
}

template <class T>
void CustomVirtListCtrl<T>::OnColumnResized(wxListEvent& event)
{
    listctrl::StoreColumnWidth(*this, m_name, event.GetColumn());
    event.Skip();
}

template <class T>
void CustomVirtListCtrl<T>::OnMouseMotion(wxMouseEvent& event)
{
    listctrl::ArmTip(*this, event.GetPosition(), m_last_mouse_pos, m_tiptimer,
                     [this](long row, const wxPoint& pos) { SetTipWindowText(row, pos); });
}

template <class T>
void CustomVirtListCtrl<T>::OnStartResizeCol(wxListEvent& event)
{
    listctrl::VetoFixedColumnDrag(m_colinfovec, event);
}

template <class T>
void CustomVirtListCtrl<T>::OnLeaveWindow(wxMouseEvent& event)
{
    m_tiptext.clear();
    listctrl::CloseTipOffTheRows(*this, m_tipwindow);
    event.Skip();
}

template <class T>
void CustomVirtListCtrl<T>::OnSelected(wxListEvent& event)
{
    m_selected_index = event.GetIndex();
    event.Skip();
}

template <class T>
void CustomVirtListCtrl<T>::OnDeselected(wxListEvent& event)
{
    if (event.GetIndex() == m_selected_index)
        m_selected_index = -1;
}

template <class T>
void CustomVirtListCtrl<T>::OnColClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    if (column == -1)
        return;
    const int previous = PromoteSortColumn(m_sortorder, column, m_sort_criteria_count);
    SetHeaderImage(previous, ICON_EMPTY);
    SetHeaderImage(column, m_sortorder[0].direction > 0 ? ICON_UP : ICON_DOWN);
    SortList(true);
}

template <class T>
void CustomVirtListCtrl<T>::SetHeaderImage(int column, int image)
{
    // A saved order may name a column this list does not have.
    if (column < 0 || column >= GetColumnCount())
        return;
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    item.SetImage(image);
    SetColumn(column, item);
}

#endif
