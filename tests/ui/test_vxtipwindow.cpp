// The tooltip window of the list controls.
#include "ui/uitest.h"

#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/vxtipwindow.h"
#include "ui/windowplacement.h"

#include <wx/button.h>
#include <wx/weakref.h>

#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

using TipWindowTest = UiTest;

TEST_F(TipWindowTest, WheelOverItClosesItAndClearsTheOwnersPointer)
{
    wxFrame* frame = MakeFrame();
    // The wheel turns over the text, which fills the window, or over its border.
    for (bool over_text : {true, false}) {
        SCOPED_TRACE(over_text ? "over the text" : "over the window");
        wxTipWindow* owner_pointer = nullptr;
        VXTipWindow* tip = new VXTipWindow(frame, "Host: Mira. Map: Red Rock Valley. Game: Veldt Wars 3.1");
        owner_pointer = tip;
        tip->SetTipWindowPtr(&owner_pointer);
        wxWeakRef<wxWindow> alive = tip;
        ASSERT_TRUE(PumpUntil([&] { return tip->IsShownOnScreen(); }));
        if (over_text)
            SaveScreenshot(tip, "tipwindow");

        wxWindow* target = over_text && !tip->GetChildren().empty() ? tip->GetChildren().front() : tip;
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(target);
        wheel.m_wheelRotation = -120;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        target->HandleWindowEvent(wheel);

        EXPECT_EQ(owner_pointer, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return !alive; }));
    }
}

TEST_F(TipWindowTest, HoldsNoPointerSoThatAClickBesideItReachesItsTarget)
{
    wxFrame* frame = MakeFrame();
    auto* button = new wxButton(frame, wxID_ANY, "Watch", wxPoint(400, 300), wxSize(120, 40));
    int presses = 0;
    button->Bind(wxEVT_BUTTON, [&presses](wxCommandEvent&) { ++presses; });
    WaitUntilOnScreen(*frame);

    // The X server's own pointer, as a hand moves it: first where the tip opens.
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    const auto point_at = [display](const wxPoint& screen) {
        XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
        XFlush(display);
        PumpUntil([&] { return wxGetMousePosition() == screen; });
    };
    point_at(frame->ClientToScreen(wxPoint(60, 60)));
    wxTipWindow* owner_pointer = nullptr;
    auto* tip = new VXTipWindow(frame, "Map: Red Rock Valley");
    owner_pointer = tip;
    tip->SetTipWindowPtr(&owner_pointer);
    ASSERT_TRUE(PumpUntil([&] { return tip->IsShownOnScreen(); }));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);

    // One press and release over the button while the tip stays open.
    point_at(button->ClientToScreen(wxPoint(60, 20)));
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    EXPECT_TRUE(PumpUntil([&] { return presses == 1; })) << "the click did not reach the button";
    ASSERT_EQ(owner_pointer, tip);

    // Its own ways of closing stay: the wheel over it.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(tip);
    tip->HandleWindowEvent(wheel);
    EXPECT_EQ(owner_pointer, nullptr);
}
