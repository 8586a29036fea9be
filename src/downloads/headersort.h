#ifndef VX_DOWNLOADS_HEADERSORT_H
#define VX_DOWNLOADS_HEADERSORT_H

// The header click of the download system's sorted lists: the column becomes the primary
// key, ascending when the previous primary key was descending and the other way round
// (a column outside the criteria pushes the last one out); the arrow moves to its header.

#include "ui/iconimagelist.h"
#include "widgets/listsort.h"

#include <wx/listctrl.h>

inline void SetListHeaderIcon(wxListCtrl& list, int column, int icon)
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    item.SetImage(icon);
    list.SetColumn(column, item);
}

inline void ApplyHeaderClick(wxListCtrl& list, SortOrder& order, int column, unsigned int criteria_count)
{
    SetListHeaderIcon(list, order[0].col, ICON_EMPTY);
    const int ascending_before = order[0].direction > 0;
    PromoteSortColumn(order, column, criteria_count - 1);
    order[0].direction = ascending_before ? 0 : 1;
    SetListHeaderIcon(list, column, order[0].direction > 0 ? ICON_UP : ICON_DOWN);
}

#endif
