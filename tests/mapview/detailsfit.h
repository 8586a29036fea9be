#ifndef VX_TESTS_MAPVIEW_DETAILSFIT_H
#define VX_TESTS_MAPVIEW_DETAILSFIT_H

// Whether every cell of a map details list shows its whole text: within its column, the
// columns and the rows within the list.

#include <gtest/gtest.h>

#include <wx/listctrl.h>

inline void ExpectCellsInsideColumns(wxListCtrl& list)
{
    int columns = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        columns += list.GetColumnWidth(column);
        for (long row = 0; row < list.GetItemCount(); ++row) {
            const wxString text = list.GetItemText(row, column);
            // The list draws a cell's text within its column less 8 pixels.
            EXPECT_LE(list.GetTextExtent(text).x, list.GetColumnWidth(column) - 8) << text;
        }
    }
    EXPECT_LE(columns, list.GetClientSize().x);
    wxRect last;
    ASSERT_TRUE(list.GetItemRect(list.GetItemCount() - 1, last));
    EXPECT_LE(last.GetBottom(), list.GetClientSize().y - 1);
}

#endif
