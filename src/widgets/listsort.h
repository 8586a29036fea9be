#ifndef VX_WIDGETS_LISTSORT_H
#define VX_WIDGETS_LISTSORT_H

// Sorting of list rows by several columns, apart from any window: the row ordering,
// the sort itself and what a header click does to a sort order.

#include <algorithm>
#include <vector>

#include "core/settings.h"

// Orders rows by the first three levels of a sort order. Levels are looked up through
// the map's operator[], so a level consulted but absent is created (column 0,
// direction 0) and becomes part of the order.
template <class T>
class ItemComparator
{
public:
    // Negative when a comes before b in that column taken in that direction, 0 when they
    // are equal there, positive otherwise.
    typedef int (*CompareFunction)(T a, T b, int column, int direction);

    ItemComparator(SortOrder& order, CompareFunction func) : m_order(&order), m_func(func) {}

    // Whether a comes before b: the first level that tells them apart decides.
    bool operator()(const T& a, const T& b) const
    {
        for (unsigned int level = 0; level < m_levels; ++level) {
            const SortOrderEntry& entry = (*m_order)[static_cast<int>(level)];
            const int r = m_func(a, b, entry.col, entry.direction);
            if (r != 0)
                return r < 0;
        }
        return false;
    }

private:
    SortOrder* m_order;
    CompareFunction m_func;
    unsigned int m_levels = 3;
};

// Sorts in place so that every row ends up in front of all earlier rows that do not come
// strictly before it: rows equal on every level come out in the reverse of their
// previous order, and each sort reverses such runs again. A stable sort of the reversed
// rows gives exactly that order in n log n comparisons.
template <class T>
void InsertionSort(std::vector<T>& data, const ItemComparator<T>& before)
{
    std::reverse(data.begin(), data.end());
    std::stable_sort(data.begin(), data.end(), before);
}

// A click on the header of column: the column becomes level 0; the levels above its old
// place (or all of them, when it had none) move one level down, at most to level
// criteria_count, so the order can grow to criteria_count + 1 levels. Level 0's
// direction is negated: a click on the primary column reverses it, a click on another
// column makes it primary with the opposite of the previous primary's direction.
// Returns the column that was primary before (level 0 is created when absent).
inline int PromoteSortColumn(SortOrder& order, int column, unsigned int criteria_count)
{
    const int previous = order[0].col;
    const int levels = static_cast<int>(order.size());
    int place = levels;
    for (int level = 0; level < levels; ++level) {
        if (order[level].col == column) {
            place = level;
            break;
        }
    }
    place = std::min(place, static_cast<int>(criteria_count));
    for (int level = place; level > 0; --level)
        order[level] = order[level - 1];
    order[0].col = column;
    order[0].direction = -order[0].direction;
    return previous;
}

#endif
