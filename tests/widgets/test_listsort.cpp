// Sorting of list rows without a window: header clicks on a sort order, the row
// ordering by three levels, and the sort with its order of equal rows.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "widgets/listsort.h"

namespace {

struct Row {
    int key[4];
    int id;
};

int CompareRows(Row a, Row b, int column, int direction)
{
    if (column < 0 || column > 3)
        return 0;
    const int r = a.key[column] < b.key[column] ? -1 : (b.key[column] < a.key[column] ? 1 : 0);
    return direction * r;
}

// The order as text: "col/dir col/dir ...", levels in order.
std::string Text(const SortOrder& order)
{
    std::string text;
    for (const auto& [level, entry] : order) {
        if (!text.empty())
            text += " ";
        text += std::to_string(entry.col) + "/" + std::to_string(entry.direction);
    }
    return text;
}

SortOrder Order(std::initializer_list<SortOrderEntry> levels)
{
    SortOrder order;
    int level = 0;
    for (const SortOrderEntry& entry : levels)
        order[level++] = entry;
    return order;
}

std::vector<int> Ids(const std::vector<Row>& rows)
{
    std::vector<int> ids;
    for (const Row& row : rows)
        ids.push_back(row.id);
    return ids;
}

// Every row moves in front of all earlier rows that do not come strictly before it.
void ReferenceInsertionSort(std::vector<Row>& d, const ItemComparator<Row>& before)
{
    for (int i = 0; i < static_cast<int>(d.size()); ++i) {
        const Row t = d[i];
        int j = i - 1;
        while (j >= 0 && !before(d[j], t)) {
            d[j + 1] = d[j];
            --j;
        }
        d[j + 1] = t;
    }
}

} // namespace

TEST(ListSort, HeaderClicksShiftTheLevels)
{
    enum { A, B, C, D, E };
    struct Case {
        const char* what;
        SortOrder start;
        std::vector<int> clicks;
        unsigned int criteria;
        const char* expected;
        int previous_primary;  // returned by the last click
    };
    const Case cases[] = {
        {"another column becomes primary with the opposite direction", Order({{A, 1}, {B, 1}, {C, -1}}), {B}, 3,
         "1/-1 0/1 2/-1", A},
        {"the primary column reversed", Order({{A, 1}, {B, 1}, {C, -1}}), {B, B}, 3, "1/1 0/1 2/-1", B},
        {"a column in no level adds a level", Order({{B, 1}, {A, 1}, {C, -1}}), {D}, 3, "3/-1 1/1 0/1 2/-1", B},
        {"the level past the criteria count is overwritten", Order({{B, 1}, {A, 1}, {C, -1}}), {D, E}, 3,
         "4/1 3/-1 1/1 0/1", D},
        {"the direction comes from the previous primary, not the column's own",
         Order({{A, 1}, {B, -1}}), {B}, 3, "1/-1 0/1", A},
        {"an order with no levels gets level 0 with direction 0", SortOrder(), {C}, 3, "2/0 0/0", 0},
        {"a click on column 0 of an empty order", SortOrder(), {A}, 3, "0/0", 0},
        {"criteria count 1 keeps two levels", Order({{A, 1}, {B, 1}, {C, 1}}), {D}, 1, "3/-1 0/1 2/1", A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SortOrder order = c.start;
        int previous = -1;
        for (int column : c.clicks)
            previous = PromoteSortColumn(order, column, c.criteria);
        EXPECT_EQ(Text(order), c.expected);
        EXPECT_EQ(previous, c.previous_primary);
    }
}

TEST(ListSort, ComparatorConsultsThreeLevels)
{
    SortOrder order = Order({{0, 1}, {1, -1}, {2, 1}, {3, 1}});
    const ItemComparator<Row> before(order, CompareRows);
    const Row base{{5, 5, 5, 5}, 0};

    // Level 0 decides first.
    EXPECT_TRUE(before(Row{{4, 9, 9, 9}, 1}, base));
    EXPECT_FALSE(before(base, Row{{4, 9, 9, 9}, 1}));
    // Level 1 (reversed) when level 0 is equal.
    EXPECT_TRUE(before(Row{{5, 6, 0, 0}, 1}, base));
    EXPECT_FALSE(before(Row{{5, 4, 0, 0}, 1}, base));
    // Level 2 when levels 0 and 1 are equal.
    EXPECT_TRUE(before(Row{{5, 5, 4, 9}, 1}, base));
    EXPECT_FALSE(before(Row{{5, 5, 6, 0}, 1}, base));
    // Level 3 is kept but never consulted: equal rows come before nothing.
    EXPECT_FALSE(before(Row{{5, 5, 5, 0}, 1}, base));
    EXPECT_FALSE(before(base, Row{{5, 5, 5, 0}, 1}));

    // Direction 0 makes a level compare equal.
    order[0].direction = 0;
    EXPECT_TRUE(before(Row{{9, 6, 0, 0}, 1}, base));

    // Levels consulted but absent are created as column 0, direction 0.
    SortOrder one = Order({{1, 1}});
    const ItemComparator<Row> shallow(one, CompareRows);
    EXPECT_FALSE(shallow(base, base));
    EXPECT_EQ(Text(one), "1/1 0/0 0/0");
}

TEST(ListSort, EqualRowsAlternateFromSortToSort)
{
    SortOrder order = Order({{0, 1}, {1, 1}, {2, 1}});
    const ItemComparator<Row> before(order, CompareRows);
    std::vector<Row> rows = {{{2, 0, 0, 0}, 10}, {{1, 0, 0, 0}, 1}, {{1, 0, 0, 0}, 2}, {{0, 0, 0, 0}, 0}};
    InsertionSort(rows, before);
    EXPECT_EQ(Ids(rows), (std::vector<int>{0, 2, 1, 10}));
    InsertionSort(rows, before);
    EXPECT_EQ(Ids(rows), (std::vector<int>{0, 1, 2, 10}));

    std::vector<Row> none;
    InsertionSort(none, before);
    EXPECT_TRUE(none.empty());
}

TEST(ListSort, GivesTheInsertionSortsOrderOnRandomRowsWithTies)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::uniform_int_distribution<int> size_of(0, 300);
        std::uniform_int_distribution<int> small(0, 3);
        std::uniform_int_distribution<int> direction(-1, 1);
        std::vector<Row> rows(size_of(random));
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = Row{{small(random), small(random), small(random), small(random)}, static_cast<int>(i)};
        SortOrder order = Order({{small(random), direction(random)},
                                 {small(random), direction(random)},
                                 {small(random), direction(random)}});
        const ItemComparator<Row> before(order, CompareRows);

        std::vector<Row> expected = rows;
        // Twice: the second sort starts from the first one's order of equal rows.
        for (int pass = 0; pass < 2; ++pass) {
            ReferenceInsertionSort(expected, before);
            InsertionSort(rows, before);
            ASSERT_EQ(Ids(rows), Ids(expected));
        }
    }
}
