// Column tooltips of both list bases: armed when the mouse rests over a row, shown after
// 1000 ms and closed 2000 ms later by the list's timer.
#include "widgets/gui/listtestsupport.h"

#include <stdexcept>

#include <wx/tipwin.h>
#include <wx/weakref.h>
#include <wx/uiaction.h>

#include "support/logcapture.h"
#include "support/screenshot.h"
#include "widgets/listctrlcommon.h"

namespace {

const Person kAnna{"anna", 3, 30};
const Person kBert{"bert", 1, 10};

// Fails to tell the tooltip of any row.
class ThrowingList : public SampleVirtList
{
public:
    using SampleVirtList::SampleVirtList;

protected:
    void SetTipWindowText(long, const wxPoint&) override { throw std::runtime_error("row gone"); }
};

class TooltipTest : public ListTest
{
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        // The real pointer away from the list: only the motions a test makes reach it.
        const wxSize screen = wxGetDisplaySize();
        wxUIActionSimulator().MouseMove(screen.GetWidth() - 1, screen.GetHeight() - 1);
        PumpFor(20);
    }

    SampleVirtList* MakeList(const wxString& name)
    {
        auto* list = Place(new SampleVirtList(m_frame, name));
        list->Add(&kAnna);
        list->Add(&kBert);
        list->SortList();
        return list;
    }
};

} // namespace

TEST_F(TooltipTest, OpensWhenTheMouseRestsAndClosesOnItsTimer)
{
    SampleVirtList* list = MakeList("TipList");
    ASSERT_NE(listctrl::RowsWindow(*list), nullptr);

    // The real pointer over the first column of row 1: the motion reaches the rows window.
    // Another program on the same X server may grab the pointer meanwhile, which reads as
    // the mouse leaving the list: then the rest is tried again from a new position.
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(1, rect));
    wxUIActionSimulator sim;
    wxString armed;
    for (int attempt = 0; attempt < 3 && !list->TipWindow(); ++attempt) {
        sim.MouseMove(list->ClientToScreen(wxPoint(20 + attempt, rect.y + rect.height / 2)));
        if (!PumpUntil([&] { return !list->PendingTip().empty() || list->TipWindow(); }, 2000))
            continue;
        if (!list->TipWindow()) {
            armed = list->PendingTip();
            EXPECT_TRUE(list->TipTimerRunning());
        }
        PumpUntil([&] { return list->TipWindow() != nullptr; }, 3000);
    }
    EXPECT_EQ(armed, "Name of the player");
    ASSERT_NE(list->TipWindow(), nullptr);
    EXPECT_TRUE(list->TipWindow()->IsShown());
    EXPECT_TRUE(list->PendingTip().empty());
    // Its own picture: grabbing the frame would raise the frame over it.
    EXPECT_FALSE(SaveScreenshot(list->TipWindow(), "list_tooltip_open").empty());

    ASSERT_TRUE(PumpUntil([&] { return list->TipWindow() == nullptr; }, 4000));
}

TEST_F(TooltipTest, WithoutTextTheTimerClosesInsteadOfShowing)
{
    SampleVirtList* list = MakeList("TipOffList");
    Move(list, InRows(list, 0, 20));
    ASSERT_TRUE(PumpUntil([&] { return list->TipWindow() != nullptr; }, 3000));

    // With tooltips switched off a rest over a row arms no text: the timer that runs
    // closes the open tooltip and nothing opens after it.
    settings().SetShowTooltips(false);
    Move(list, InRows(list, 1, 22));
    EXPECT_TRUE(list->PendingTip().empty());
    EXPECT_TRUE(list->TipTimerRunning());
    EXPECT_TRUE(PumpUntil([&] { return list->TipWindow() == nullptr; }, 3000));
    PumpFor(1200);
    EXPECT_EQ(list->TipWindow(), nullptr);
    settings().SetShowTooltips(true);

    // Right of the last column there is no column tip.
    list->SetTipWindowText(0, wxPoint(list->GetColumnWidth(0) + list->GetColumnWidth(1) + list->GetColumnWidth(2), 5));
    EXPECT_TRUE(list->PendingTip().empty());

    // Below the last row nothing is armed, and a pending open is stopped.
    Move(list, InRows(list, 1, 25));
    ASSERT_TRUE(list->TipTimerRunning());
    Move(list, InRows(list, 1, 25) + wxPoint(0, 200));
    EXPECT_FALSE(list->TipTimerRunning());

    // Leaving the list drops the pending text: the timer closes instead of showing.
    Move(list, InRows(list, 1, 30));
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    listctrl::RowsWindow(*list)->GetEventHandler()->ProcessEvent(leave);
    EXPECT_TRUE(list->PendingTip().empty());
    PumpFor(1200);
    EXPECT_EQ(list->TipWindow(), nullptr);

    // A context menu or a cancel stops the timer.
    Move(list, InRows(list, 0, 24));
    list->CancelTooltipTimer();
    EXPECT_FALSE(list->TipTimerRunning());
}

TEST_F(TooltipTest, AnExceptionTellingTheTextArmsNothing)
{
    auto* list = Place(new ThrowingList(m_frame, "ThrowList"));
    list->Add(&kAnna);
    LogCapture log;
    Move(list, InRows(list, 0, 20));
    EXPECT_TRUE(log.Has("Exception setting tooltip", wxLOG_Warning));
    EXPECT_FALSE(list->TipTimerRunning());
}

TEST_F(TooltipTest, AListGoingAwayTakesItsOpenTooltipWithIt)
{
    SampleVirtList* list = MakeList("TipGoneList");
    Move(list, InRows(list, 0, 20));
    ASSERT_TRUE(PumpUntil([&] { return list->TipWindow() != nullptr; }, 3000));
    wxWeakRef<wxTipWindow> tip(list->TipWindow());
    list->Destroy();
    // Nothing is left that could clear a pointer into the destroyed list.
    EXPECT_TRUE(PumpUntil([&] {
        wxTheApp->ProcessIdle();
        return !tip;
    }));
}

TEST_F(TooltipTest, PlainListsShowColumnTooltipsToo)
{
    auto* list = Place(new SampleList(m_frame, "TipPlain"));
    list->AddRow("anna", 1);
    Move(list, InRows(list, 0, 90));
    ASSERT_TRUE(PumpUntil([&] { return list->TipWindow() != nullptr; }, 3000));
    ASSERT_TRUE(PumpUntil([&] { return list->TipWindow() == nullptr; }, 4000));
}

TEST_F(TooltipTest, AnOpenTipGoesWhenThePointerLeavesItsRowOrAButtonIsPressed)
{
    SampleVirtList* list = MakeList("TipRowList");
    wxWindow* rows = listctrl::RowsWindow(*list);
    ASSERT_NE(rows, nullptr);
    // The real pointer rests on row 0 until the tip opens; the list's timer then stops, so
    // that what follows alone can close it.
    wxUIActionSimulator sim;
    int x = 20;
    const auto open_on_row_0 = [&] {
        sim.MouseMove(rows->ClientToScreen(InRows(list, 0, ++x)));
        const bool opened = PumpUntil([&] { return list->TipWindow() != nullptr; }, 4000);
        list->CancelTooltipTimer();
        return opened;
    };
    // A mouse event as the rows window receives it; a motion arms no further tip.
    const auto mouse = [list, rows](wxEventType type, const wxPoint& pos) {
        wxMouseEvent event(type);
        event.SetPosition(pos);
        event.SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(event);
        list->CancelTooltipTimer();
    };

    ASSERT_TRUE(open_on_row_0());
    // Along its own row it stays; on the next row it goes.
    mouse(wxEVT_MOTION, InRows(list, 0, 60));
    EXPECT_NE(list->TipWindow(), nullptr);
    mouse(wxEVT_MOTION, InRows(list, 1, 60));
    EXPECT_EQ(list->TipWindow(), nullptr);

    // The pointer leaving the list; a leave told while it is still over the rows (as when
    // a pop-up takes the pointer) keeps the tip.
    ASSERT_TRUE(open_on_row_0());
    mouse(wxEVT_LEAVE_WINDOW, InRows(list, 0, 60));
    EXPECT_NE(list->TipWindow(), nullptr);
    sim.MouseMove(list->GetScreenRect().GetBottomRight() + wxPoint(20, 20));
    EXPECT_TRUE(PumpUntil([&] { return list->TipWindow() == nullptr; }));

    // A press of a button over the rows, which the list still gets.
    ASSERT_TRUE(open_on_row_0());
    mouse(wxEVT_RIGHT_DOWN, InRows(list, 0, x));
    EXPECT_EQ(list->TipWindow(), nullptr);
    ASSERT_TRUE(open_on_row_0());
    mouse(wxEVT_LEFT_DOWN, InRows(list, 0, x));
    mouse(wxEVT_LEFT_UP, InRows(list, 0, x));
    EXPECT_EQ(list->TipWindow(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return list->GetItemState(0, wxLIST_STATE_SELECTED) != 0; }))
        << "the press did not reach the list";
}
