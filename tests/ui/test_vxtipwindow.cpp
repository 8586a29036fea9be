// The tooltip window of the list controls.
#include "ui/uitest.h"

#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/vxtipwindow.h"

#include <wx/weakref.h>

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
