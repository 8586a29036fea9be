// The map grid's rules without a window: shapes, scroll bounds, comparators and the sort
// passes.
#include "core/checks.h"
#include "mapview/mapgridctrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

namespace {

TEST(MapGridRulesTest, ShapesAreNearSquare)
{
    struct Case
    {
        int maps, columns, rows;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 2, 2}, Case{4, 2, 2}, Case{5, 2, 3}, Case{7, 3, 3},
                          Case{12, 3, 4}, Case{17, 4, 5}, Case{100, 10, 10}}) {
        EXPECT_EQ(MapGridShape(c.maps), wxSize(c.columns, c.rows)) << c.maps;
    }
}

TEST(MapGridRulesTest, AGridThatFitsIsCentredAWiderOneDragsBetweenItsBounds)
{
    struct Case
    {
        int offset, extent, cells, result;
    };
    const Case cases[] = {
        {0, 700, 4, -152},    // fits: centred
        {50, 600, 3, -151},   // fits whatever the offset was
        {0, 300, 4, 0},       // 3 whole cells in 300: wider, held at its offset
        {-40, 300, 4, -1},    // the lower bound is -1
        {500, 300, 4, 96},    // the upper bound is cells·99 - extent
        {10, 98, 1, 1},        // 98 pixels hold no whole cell: one cell drags a pixel
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampGridOffset(c.offset, c.extent, c.cells), c.result)
            << c.offset << " " << c.extent << " " << c.cells;
}

MapGridEntry Entry(const wxString& name)
{
    MapGridEntry e;
    e.map.name = name;
    return e;
}

TEST(MapGridRulesTest, EachKeyComparesItsValue)
{
    MapGridEntry a = Entry("alpha");
    MapGridEntry b = Entry("Beta");
    EXPECT_EQ(MapGridComparator(MapGridCtrl::SortKey_Name, a, b), -1);
    EXPECT_EQ(MapGridComparator(MapGridCtrl::SortKey_Name, b, a), 1);
    EXPECT_EQ(MapGridComparator(MapGridCtrl::SortKey_Name, Entry("ALPHA"), a), 0);

    struct Case
    {
        int key;
        void (*lower)(MapInfo&);  // makes a's value the lower one
    };
    const Case cases[] = {
        {MapGridCtrl::SortKey_TidalStrength, [](MapInfo& i) { i.tidalStrength = -1; }},
        {MapGridCtrl::SortKey_Gravity, [](MapInfo& i) { i.gravity = -1; }},
        {MapGridCtrl::SortKey_MaxMetal, [](MapInfo& i) { i.maxMetal = -0.5f; }},
        {MapGridCtrl::SortKey_ExtractorRadius, [](MapInfo& i) { i.extractorRadius = -1; }},
        {MapGridCtrl::SortKey_MinWind, [](MapInfo& i) { i.minWind = -1; }},
        {MapGridCtrl::SortKey_MaxWind, [](MapInfo& i) { i.maxWind = -1; }},
        {MapGridCtrl::SortKey_AverageWind, [](MapInfo& i) { i.maxWind = -3; i.minWind = 1; }},
        {MapGridCtrl::SortKey_Area, [](MapInfo& i) { i.width = 8; i.height = 8; }},
        {MapGridCtrl::SortKey_AspectRatio, [](MapInfo& i) { i.width = 10; i.height = 10; }},
        {MapGridCtrl::SortKey_PosCount, [](MapInfo& i) { i.posCount = -1; }},
    };
    for (const Case& c : cases) {
        MapGridEntry x = Entry("x");
        MapGridEntry y = Entry("y");
        y.map.info.width = 20;
        y.map.info.height = 10;
        x.map.info.width = 20;
        x.map.info.height = 10;
        EXPECT_EQ(MapGridComparator(c.key, x, y), 0) << c.key;
        c.lower(x.map.info);
        EXPECT_EQ(MapGridComparator(c.key, x, y), -1) << c.key;
        EXPECT_EQ(MapGridComparator(c.key, y, x), 1) << c.key;
    }

    // A side of 0 divides by 1; a max metal that cannot be ordered compares equal.
    MapInfo flat;
    flat.width = 12;
    flat.height = 0;
    EXPECT_DOUBLE_EQ(MapGridAspectRatio(flat), 12.0);
    a.map.info.maxMetal = std::numeric_limits<float>::quiet_NaN();
    b.map.info.maxMetal = 2.0f;
    EXPECT_EQ(MapGridComparator(MapGridCtrl::SortKey_MaxMetal, a, b), 0);
    EXPECT_EQ(MapGridComparator(MapGridCtrl::SortKey_MaxMetal, b, a), 0);
    EXPECT_THROW(MapGridComparator(11, a, b), assert_exception);
    EXPECT_THROW(MapGridComparator(-1, a, b), assert_exception);
}

// Maps named with their max wind, as "<name>:<wind>".
class MapGridSortTest : public testing::Test
{
protected:
    std::vector<MapGridEntry*> Cells(std::initializer_list<std::pair<const char*, int>> maps)
    {
        std::vector<MapGridEntry*> cells;
        for (const auto& [name, wind] : maps) {
            MapGridEntry& e = m_entries.emplace_back(Entry(name));
            e.map.info.maxWind = wind;
            e.map.info.minWind = 0;
            cells.push_back(&e);
        }
        return cells;
    }
    static std::vector<wxString> Names(const std::vector<MapGridEntry*>& cells)
    {
        std::vector<wxString> names;
        for (const MapGridEntry* e : cells)
            names.push_back(e->map.name);
        return names;
    }

    std::deque<MapGridEntry> m_entries;
};

TEST_F(MapGridSortTest, NameThenVerticalKeyThenEachRowOnItsOwn)
{
    // Vertical: max wind descending, equal winds in name order; horizontal: name descending.
    auto cells = Cells({{"d", 5}, {"B", 9}, {"a", 5}, {"c", 9}, {"e", 1}});
    SortMapGridCells(cells, 2, MapGridCtrl::SortKey_MaxWind, MapGridCtrl::SortKey_Name, true, false);
    EXPECT_EQ(Names(cells), (std::vector<wxString>{"B", "c", "a", "d", "e"}));
    SortMapGridCells(cells, 2, MapGridCtrl::SortKey_MaxWind, MapGridCtrl::SortKey_Name, true, true);
    // Each row of two sorted apart: (c B) (d a) (e).
    EXPECT_EQ(Names(cells), (std::vector<wxString>{"c", "B", "d", "a", "e"}));
}

TEST_F(MapGridSortTest, PassesThatRepeatThePreviousAreSkipped)
{
    // Key 0 ascending runs the name pass and the row pass only: the row pass by wind.
    auto cells = Cells({{"b", 1}, {"a", 2}, {"d", 3}, {"c", 4}});
    SortMapGridCells(cells, 2, MapGridCtrl::SortKey_Name, MapGridCtrl::SortKey_MaxWind, false, false);
    EXPECT_EQ(Names(cells), (std::vector<wxString>{"b", "a", "d", "c"}));
    // Horizontal equal to vertical: the whole list by wind, no row pass.
    SortMapGridCells(cells, 2, MapGridCtrl::SortKey_MaxWind, MapGridCtrl::SortKey_MaxWind, true, true);
    EXPECT_EQ(Names(cells), (std::vector<wxString>{"c", "d", "a", "b"}));

    // A key outside 0..10 raises after the passes before it ran.
    auto more = Cells({{"z", 1}, {"y", 2}});
    EXPECT_THROW(SortMapGridCells(more, 2, MapGridCtrl::SortKey_Name, 42, false, false), assert_exception);
    EXPECT_EQ(Names(more), (std::vector<wxString>{"y", "z"}));
}

} // namespace
