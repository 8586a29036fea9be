// The map grid on the stand-in content through the real content access: loading a few
// requests at a time, the entries kept across Clear and Filter, and the pointer.
#include "mapview/mapgridctrl.h"

#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/settings.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"

#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

namespace {

// Shows a real grid in its own frame and drives it with made-up mouse events, while the content
// calls can be slowed down through m_calls. A test first calls Make, then AddAll, and pumps the
// event loop until the requests it needs are answered; the grid's own events are collected in
// m_selected and m_completed. Cell positions depend on the number of columns, so they are worked
// out after the maps are in.
class MapGridCtrlTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        m_calls.Attach(CORVANE_STANDIN_FULL);
        m_maps = corvane().GetMapList();
        // Five maps fill the five information slots, so that one more has to wait, and they give
        // the second row a second cell.
        ASSERT_GE(m_maps.size(), 5u);
    }

    void TearDown() override
    {
        m_calls.Attach(CORVANE_STANDIN_FULL);
        // The frame owns the grid, so this destroys both. It stays null when SetUp stopped early
        // or the test never called Make.
        if (m_frame != nullptr)
            DestroyAndWait(m_frame);
        LobbyControllerTest::TearDown();
    }

    MapGridCtrl& Make(wxSize size)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "map grid", wxPoint(40, 40), wxDefaultSize);
        m_grid = new MapGridCtrl(m_frame, size);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_grid, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        // The frame's client area gets the grid's borders on top, so that the grid's own client
        // area comes out as exactly size. With a border of 1 pixel a side, 300x300 asks for
        // 302x302.
        m_frame->SetClientSize(size + (m_grid->GetSize() - m_grid->GetClientSize()));
        m_frame->Show();
        EXPECT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen() && m_grid->GetClientSize() == size; }));
        // Command events travel up from the grid to its parent, so the frame can listen. Both
        // handlers hold this and go away with the frame in TearDown.
        m_frame->Bind(MapGridCtrl::SelectionChangedEvt, [this](wxCommandEvent& e) { m_selected.push_back(e.GetString()); });
        m_frame->Bind(MapGridCtrl::LoadingCompletedEvt, [this](wxCommandEvent&) { ++m_completed; });
        return *m_grid;
    }

    void AddAll(MapGridCtrl& grid)
    {
        for (const wxString& name : m_maps)
            grid.AddMap(name);
    }

    bool AllThumbnails(MapGridCtrl& grid)
    {
        return PumpUntil([&] {
            const auto cells = grid.GetCells();
            // The count is checked first because all_of is true for an empty list, which would end
            // the wait before a single map had arrived.
            return cells.size() == m_maps.size() &&
                   std::all_of(cells.begin(), cells.end(), [](const MapGridEntry* e) { return e->state == 2; });
        }, 30000);
    }

    void Mouse(wxEventType type, wxPoint at, bool left_down)
    {
        // The event goes straight to the grid's handler and the real pointer stays where it is.
        // left_down is the button state a motion reports, which is how a test can say that the
        // button went up unseen.
        wxMouseEvent event(type);
        event.SetEventObject(m_grid);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = left_down;
        m_grid->GetEventHandler()->ProcessEvent(event);
        PumpFor(20);
    }
    void Click(wxPoint at)
    {
        Mouse(wxEVT_MOTION, at, false);
        Mouse(wxEVT_LEFT_DOWN, at, true);
        Mouse(wxEVT_LEFT_UP, at, false);
    }
    // The centre of a cell in client pixels.
    wxPoint CellCentre(int index) const
    {
        const int columns = m_grid->GetColumns();
        // Cells lie row by row, 99 pixels apart, with 49 as the middle. Index 3 in 2 columns is
        // column 1, row 1, so (148, 148) before the scroll offset is taken off.
        return wxPoint((index % columns) * 99 + 49, (index / columns) * 99 + 49) - m_grid->GetScrollOffset();
    }

    StandinCalls m_calls;
    wxArrayString m_maps;
    wxFrame* m_frame = nullptr;
    MapGridCtrl* m_grid = nullptr;
    std::vector<wxString> m_selected;
    int m_completed = 0;
};

TEST_F(MapGridCtrlTest, AtMostFiveInformationRequestsAndTwoThumbnailsAreInFlight)
{
    m_calls.Delay(CORVANE_STANDIN_FULL, "GetMapInfoEx", 100000);
    MapGridCtrl& grid = Make(wxSize(500, 400));
    AddAll(grid);
    // The sixth waits; it is not installed, so its request fails and still counts down.
    grid.AddMap("Nowhere Fields");
    // No events are pumped between adding the maps and these two checks, so the counts are those
    // of the start: of 5 maps and the unknown one, 5 are asked for and 1 is queued.
    EXPECT_EQ(grid.GetInfoRequestsInFlight(), 5);
    EXPECT_EQ(grid.GetQueueSize(), m_maps.size() + 1 - 5);
    int most_info = 0;
    int most_images = 0;
    bool image_while_info = false;
    // The counters are sampled on each check of the condition. Images must hold back until no
    // information request is running.
    ASSERT_TRUE(PumpUntil([&] {
        most_info = std::max(most_info, grid.GetInfoRequestsInFlight());
        most_images = std::max(most_images, grid.GetImageRequestsInFlight());
        image_while_info = image_while_info ||
                           (grid.GetInfoRequestsInFlight() > 0 && grid.GetImageRequestsInFlight() > 0);
        return m_completed > 0;
    }, 20000));
    // The failed request must neither block the completion nor cause a second one, and its map
    // gets no cell.
    EXPECT_EQ(m_completed, 1);
    EXPECT_EQ(grid.GetCells().size(), m_maps.size());
    m_calls.Delay(CORVANE_STANDIN_FULL, "GetMapInfoEx", 0);
    ASSERT_TRUE(AllThumbnails(grid));
    EXPECT_LE(most_info, 5);
    EXPECT_LE(most_images, 2);
    EXPECT_FALSE(image_while_info);
    EXPECT_EQ(grid.GetImageRequestsInFlight(), 0);
    SaveScreenshot(m_frame, "mapgrid-thumbnails");
}

TEST_F(MapGridCtrlTest, EntriesComeBackFromTheCacheWithoutARequest)
{
    MapGridCtrl& grid = Make(wxSize(500, 400));
    AddAll(grid);
    ASSERT_TRUE(AllThumbnails(grid));
    const wxString first = m_maps[0];
    // A name the grid already shows causes neither a request nor a second cell.
    grid.AddMap(first);
    EXPECT_EQ(grid.GetInfoRequestsInFlight(), 0);
    EXPECT_EQ(grid.GetCells().size(), m_maps.size());

    grid.Clear();
    EXPECT_TRUE(grid.GetCells().empty());
    grid.AddMap(first);
    EXPECT_EQ(grid.GetInfoRequestsInFlight(), 0);
    // Nothing is pumped after AddMap, so the entry and its thumbnail must be back at once.
    ASSERT_NE(grid.FindShown(first), nullptr);
    EXPECT_EQ(grid.FindShown(first)->state, 2);

    AddAll(grid);
    const int kept = grid.Filter([&](const MapGridEntry& e) { return e.map.name == first; });
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(grid.GetCells().size(), 1u);
    // A filter chooses among the entries added since Clear, not among the cells the last filter
    // left, so a looser one brings the others back.
    EXPECT_EQ(grid.Filter([](const MapGridEntry&) { return true; }), static_cast<int>(m_maps.size()));
    EXPECT_EQ(grid.GetInfoRequestsInFlight(), 0);
}

// The selection's frame is drawn around a thumbnail only: a selected cell that still
// shows its placeholder has none.
TEST_F(MapGridCtrlTest, ASelectedCellIsFramedOnlyOnceItsThumbnailIsThere)
{
    const wxColour frame = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_calls.Delay(CORVANE_STANDIN_FULL, "GetMinimap", 3000000);
    MapGridCtrl& grid = Make(wxSize(300, 300));
    AddAll(grid);
    ASSERT_TRUE(PumpUntil([&] { return grid.GetCells().size() == m_maps.size() && grid.GetInfoRequestsInFlight() == 0; },
                          30000));
    grid.SetScrollOffset(wxPoint(0, 0));
    ASSERT_GE(grid.GetColumns(), 2);
    // The second cell of the second row has a neighbour on its left. Five maps in 2 columns make
    // this index 3.
    const int index = grid.GetColumns() + 1;
    const MapGridEntry* cell = grid.GetCells()[index];
    Click(CellCentre(index));
    ASSERT_NE(grid.GetSelectedMap(), nullptr);
    // The pixel left of the cell, in the gap between two cells, where the frame runs.
    const auto left_of_cell = [&] {
        // The centre is 49 pixels from the cell's left edge, so 50 to the left is one pixel
        // outside it: 148 - 50 = 98, the last pixel of the column before.
        const wxPoint at = CellCentre(index) - wxPoint(50, 0);
        const wxImage shown = GrabWindow(&grid);
        return wxColour(shown.GetRed(at.x, at.y), shown.GetGreen(at.x, at.y), shown.GetBlue(at.x, at.y));
    };
    ASSERT_NE(cell->state, 2);
    EXPECT_NE(left_of_cell(), frame);
    m_calls.Delay(CORVANE_STANDIN_FULL, "GetMinimap", 0);
    ASSERT_TRUE(AllThumbnails(grid));
    // Gives the grid time to repaint before the pixel is read. There is no second click: the frame
    // must appear because the thumbnail did.
    PumpFor(100);
    EXPECT_EQ(left_of_cell(), frame);
    SaveScreenshot(m_frame, "mapgrid-selected");
}

TEST_F(MapGridCtrlTest, AClickSelectsADragKeepsTheSelectionEmptySpaceClearsIt)
{
    // Small enough that the grid has to scroll: 2 columns and 3 rows take 198x297 pixels, which
    // leaves the offset a range of -1 to 48 across and -1 to 147 down.
    MapGridCtrl& grid = Make(wxSize(150, 150));
    AddAll(grid);
    ASSERT_TRUE(AllThumbnails(grid));
    grid.Sort(MapGridCtrl::SortKey_Name, MapGridCtrl::SortKey_Name);
    const wxString name = grid.GetCells()[0]->map.name;
    grid.SetScrollOffset(wxPoint(0, 0));
    grid.ClampScrollOffset();
    Click(CellCentre(0));
    ASSERT_NE(grid.GetSelectedMap(), nullptr);
    EXPECT_EQ(grid.GetSelectedMap()->name, name);
    EXPECT_EQ(m_selected, std::vector<wxString>{name});

    // A drag of more than 3 pixels scrolls and keeps the selection.
    const wxPoint before = grid.GetScrollOffset();
    Mouse(wxEVT_MOTION, wxPoint(100, 100), false);
    Mouse(wxEVT_LEFT_DOWN, wxPoint(100, 100), true);
    Mouse(wxEVT_MOTION, wxPoint(80, 90), true);
    Mouse(wxEVT_LEFT_UP, wxPoint(80, 90), false);
    // The content follows the pointer: 20 to the left and 10 up raise the offset by the same
    // amounts, well inside its bounds.
    EXPECT_EQ(grid.GetScrollOffset(), before + wxPoint(20, 10));
    EXPECT_EQ(grid.GetSelectedMap()->name, name);
    EXPECT_EQ(m_selected.size(), 1u);

    // A release outside the window: the next motion ends the drag.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(100, 100), true);
    Mouse(wxEVT_MOTION, wxPoint(95, 95), true);
    const wxPoint after = grid.GetScrollOffset();
    // The button is reported as up although no release was sent, so the 35 pixels since the last
    // motion must not scroll.
    Mouse(wxEVT_MOTION, wxPoint(60, 60), false);
    EXPECT_EQ(grid.GetScrollOffset(), after);
    Mouse(wxEVT_MOTION, wxPoint(50, 50), false);
    EXPECT_EQ(grid.GetScrollOffset(), after);
    EXPECT_EQ(m_selected.size(), 1u);

    // Empty space past the last cell of a partly filled row, or left of the grid.
    grid.SetScrollOffset(wxPoint(-1, -1));
    // At offset -1 the client pixel (0, 0) lies one pixel left of and above the first cell.
    Click(wxPoint(0, 0));
    EXPECT_EQ(grid.GetSelectedMap(), nullptr);
    // Clearing the selection sends no event.
    EXPECT_EQ(m_selected.size(), 1u);
}

TEST_F(MapGridCtrlTest, WithSelectOnHoverEachNewCellUnderThePointerIsSelectedOnce)
{
    settings().WriteBool("/GUI/MapSelector/SelectionFollowsMouse", true);
    MapGridCtrl& grid = Make(wxSize(300, 300));
    // The setting is put back before the first motion, so the test holds only if the grid read it
    // while it was being built.
    settings().WriteBool("/GUI/MapSelector/SelectionFollowsMouse", false);
    AddAll(grid);
    ASSERT_TRUE(PumpUntil([&] { return m_completed > 0; }, 30000));
    grid.Sort(MapGridCtrl::SortKey_Name, MapGridCtrl::SortKey_Name);
    const auto cells = grid.GetCells();
    Mouse(wxEVT_MOTION, CellCentre(0), false);
    // Still inside cell 0, so it must add nothing: three motions give two selections.
    Mouse(wxEVT_MOTION, CellCentre(0) + wxPoint(5, 5), false);
    Mouse(wxEVT_MOTION, CellCentre(1), false);
    EXPECT_EQ(m_selected, (std::vector<wxString>{cells[0]->map.name, cells[1]->map.name}));
    // Empty space keeps the selection; a drag never selects.
    Mouse(wxEVT_MOTION, CellCentre(0) - wxPoint(80, 80), false);
    ASSERT_NE(grid.GetSelectedMap(), nullptr);
    EXPECT_EQ(grid.GetSelectedMap()->name, cells[1]->map.name);
    Mouse(wxEVT_LEFT_DOWN, CellCentre(1), true);
    // The button is held, so moving over another cell drags and leaves the count at two.
    Mouse(wxEVT_MOTION, CellCentre(0), true);
    EXPECT_EQ(m_selected.size(), 2u);
}

} // namespace
