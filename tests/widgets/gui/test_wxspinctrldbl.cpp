// The floating-point spin control in a real frame: keys and the button step the value,
// typed text is read back clamped, and every change by the user sends one update event.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "support/commalocale.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "widgets/wxspinctrldbl.h"

namespace {

// One update event as the frame received it. The handler bound in SetUp appends a record while the
// event is being dispatched, and tests then compare m_updates with what they did to the control.
// The value is read from the control at that moment, so a record also shows that the new value was
// already in force when the event went out.
struct Update {
    int position;
    wxString text;
    double value;
};

class SpinTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "spin", wxPoint(860, 400), wxSize(320, 120));
        // Spin events are command events, so they travel up from the control to its parent.
        // Binding on the frame catches those of every control a test makes.
        m_frame->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& event) {
            auto* spin = dynamic_cast<wxSpinCtrlDbl*>(event.GetEventObject());
            // -999 matches no value a test expects, so an event whose object is not the control
            // fails the comparison instead of crashing here.
            m_updates.push_back({event.GetPosition(), event.GetString(), spin ? spin->GetValue() : -999.0});
        });
        m_frame->Show();
    }

    void TearDown() override
    {
        // wxWidgets puts off the deletion of a top-level window, so the frame is destroyed through
        // a helper that waits. Controls still in it go with it, so most tests destroy nothing
        // themselves.
        EXPECT_TRUE(DestroyAndWait(m_frame));
    }

    // Creates a control in two steps, default constructor and then Create. Several may share the
    // frame with the same id and position, because the helpers take the pointer and never look a
    // control up by id.
    wxSpinCtrlDbl* Make(double min, double max, double initial, double increment, int digits = -1,
                        const wxString& value = wxEmptyString)
    {
        auto* spin = new wxSpinCtrlDbl;
        EXPECT_TRUE(spin->Create(m_frame, 6001, value, wxPoint(10, 10), wxDefaultSize, 0, min, max, initial,
                                 increment, digits, "number"));
        // Leaves only events sent after creation. A second Make in one test therefore also drops
        // the records of the first control, and counts start from zero again.
        m_updates.clear();
        return spin;
    }

    // Finds the text field by type among the direct children. The helpers dereference the result
    // at once, so they need a control on which Create has run and whose field still exists.
    static wxTextCtrl* Field(wxSpinCtrlDbl* spin)
    {
        for (wxWindow* child : spin->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                return text;
        return nullptr;
    }

    static wxSpinButton* Button(wxSpinCtrlDbl* spin)
    {
        for (wxWindow* child : spin->GetChildren())
            if (auto* button = dynamic_cast<wxSpinButton*>(child))
                return button;
        return nullptr;
    }

    // A key typed into the field, through its validator and its handlers.
    static bool Key(wxSpinCtrlDbl* spin, int code, bool shift = false, bool ctrl = false, bool alt = false)
    {
        wxTextCtrl* text = Field(spin);
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        // Keys from WXK_START up, such as the arrows, carry no character and get WXK_NONE. 'x' or
        // Escape lies below it and passes its own code.
        event.m_uniChar = code < WXK_START ? code : WXK_NONE;
        event.SetShiftDown(shift);
        event.SetControlDown(ctrl);
        event.SetAltDown(alt);
        event.SetEventObject(text);
        // The handlers run before this returns, so results can be checked straight away. True
        // means the key was consumed, false that it was left to the default handling.
        return text->GetEventHandler()->ProcessEvent(event);
    }

    // Text put into the field as if typed (the field marked modified).
    static void Type(wxSpinCtrlDbl* spin, const wxString& text)
    {
        Field(spin)->ChangeValue(text);
        // ChangeValue sends no text event and resets the modified flag, so the mark has to come
        // after it.
        Field(spin)->MarkDirty();
    }

    static void Enter(wxSpinCtrlDbl* spin)
    {
        wxCommandEvent event(wxEVT_TEXT_ENTER, Field(spin)->GetId());
        event.SetEventObject(Field(spin));
        Field(spin)->GetEventHandler()->ProcessEvent(event);
    }

    static void LoseFocus(wxSpinCtrlDbl* spin)
    {
        // Only the event is sent and the real focus does not move, so the result does not depend
        // on whether the window system gave the field focus.
        wxFocusEvent event(wxEVT_KILL_FOCUS, Field(spin)->GetId());
        event.SetEventObject(Field(spin));
        Field(spin)->GetEventHandler()->ProcessEvent(event);
    }

    static void Spin(wxSpinCtrlDbl* spin, wxEventType type)
    {
        // The event type alone gives the direction: wxWidgets uses the line-up and line-down
        // scroll types for the two arrows of a spin button.
        wxSpinEvent event(type, Button(spin)->GetId());
        event.SetEventObject(Button(spin));
        Button(spin)->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_frame = nullptr;
    // In order of arrival. The frame's handler writes here through the captured fixture, so the
    // frame has to be gone before the fixture is, which TearDown sees to.
    std::vector<Update> m_updates;
};

} // namespace

TEST_F(SpinTest, CreateShowsTheInitialValue)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2.5, 0.5);
    EXPECT_EQ(Field(spin)->GetValue(), "2.5");
    EXPECT_DOUBLE_EQ(spin->GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(spin->GetMin(), 0);
    EXPECT_DOUBLE_EQ(spin->GetMax(), 10);
    EXPECT_EQ(spin->GetName(), "number");
    EXPECT_TRUE(m_updates.empty());
    EXPECT_NE(Button(spin), nullptr);
    EXPECT_GT(spin->GetBestSize().GetWidth(), 19);

    // A value text is shown as given; the value stays the initial one.
    wxSpinCtrlDbl* given = Make(0, 10, 2.5, 0.5, -1, "7");
    EXPECT_EQ(Field(given)->GetValue(), "7");
    EXPECT_DOUBLE_EQ(given->GetValue(), 2.5);
    // "7" and "2.5" give the same best size, so the size does not follow the text shown.
    EXPECT_EQ(given->GetBestSize(), spin->GetBestSize());

    SaveScreenshot(m_frame, "wxspinctrldbl");
}

TEST_F(SpinTest, KeysStepByTheirFactorsWithOneEventEach)
{
    struct Case {
        const char* what;
        int code;
        bool shift, ctrl, alt;
        double expected;
    };
    // Each case starts at 2.5 with step 0.5 in 0 to 100. Factors multiply: Shift+Page Up moves 0.5
    // * 2 * 10 = 10, to 12.5. With all three modifiers the step is 0.5 * 2000 = 1000, past the
    // maximum, and Page Down would reach -2.5. Such a step is dropped whole, not clamped to the
    // end, yet the key still sends its event.
    const Case cases[] = {
        {"Up", WXK_UP, false, false, false, 3},
        {"Shift+Up: twice the step", WXK_UP, true, false, false, 3.5},
        {"Ctrl+Up: ten times", WXK_UP, false, true, false, 7.5},
        {"Alt+Up: a hundred times", WXK_UP, false, false, true, 52.5},
        {"Shift+Ctrl+Alt+Up: two thousand times", WXK_UP, true, true, true, 2.5},
        {"Down", WXK_DOWN, false, false, false, 2},
        {"Page Up: ten steps", WXK_PAGEUP, false, false, false, 7.5},
        {"Shift+Page Up", WXK_PAGEUP, true, false, false, 12.5},
        {"Page Down below the range: nothing changes", WXK_PAGEDOWN, false, false, false, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new control for each case, so that no step builds on the one before.
        wxSpinCtrlDbl* spin = Make(0, 100, 2.5, 0.5);
        EXPECT_TRUE(Key(spin, c.code, c.shift, c.ctrl, c.alt));
        EXPECT_DOUBLE_EQ(spin->GetValue(), c.expected);
        EXPECT_EQ(Field(spin)->GetValue(), wxString::Format("%g", c.expected));
        ASSERT_EQ(m_updates.size(), 1u);
        EXPECT_DOUBLE_EQ(m_updates[0].value, c.expected);
        EXPECT_EQ(m_updates[0].text, Field(spin)->GetValue());
        spin->Destroy();
    }
}

TEST_F(SpinTest, UpReadsTypedTextFirst)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2.5, 0.5);
    Type(spin, "4");
    Key(spin, WXK_UP);
    // 4 + 0.5; stepping from the old value would give 3. Reading the typed text sends no event of
    // its own, so the count stays at one.
    EXPECT_DOUBLE_EQ(spin->GetValue(), 4.5);
    ASSERT_EQ(m_updates.size(), 1u);
}

TEST_F(SpinTest, AtTheRangeEndTheButtonDoesNothingAndTheKeySendsTheUnchangedValue)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 10, 0.5);
    Spin(spin, wxEVT_SCROLL_LINEUP);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 10);
    EXPECT_TRUE(m_updates.empty());

    Key(spin, WXK_UP);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 10);
    ASSERT_EQ(m_updates.size(), 1u);
    EXPECT_EQ(m_updates[0].position, 10);

    // Inside the range the button steps once, with one event.
    m_updates.clear();
    Spin(spin, wxEVT_SCROLL_LINEDOWN);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 9.5);
    EXPECT_EQ(Field(spin)->GetValue(), "9.5");
    EXPECT_EQ(m_updates.size(), 1u);
}

TEST_F(SpinTest, EscapeRestoresTheInitialValue)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2.5, 0.5);
    Key(spin, WXK_UP);
    Key(spin, WXK_UP);
    // The two steps to 3.5 sent events too; dropping them leaves only the one from Escape.
    m_updates.clear();
    Key(spin, WXK_ESCAPE);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 2.5);
    EXPECT_EQ(Field(spin)->GetValue(), "2.5");
    ASSERT_EQ(m_updates.size(), 1u);
    // The integer for 2.5 is 2.5 + 0.5 = 3.
    EXPECT_EQ(m_updates[0].position, 3);
}

TEST_F(SpinTest, SpaceRewritesTheFieldFromTheValue)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2.5, 0.5);
    Type(spin, "7");
    // Unlike Up, Space discards the typed 7 instead of reading it. The key is consumed, so no
    // blank gets into the field.
    EXPECT_TRUE(Key(spin, WXK_SPACE));
    EXPECT_EQ(Field(spin)->GetValue(), "2.5");
    EXPECT_DOUBLE_EQ(spin->GetValue(), 2.5);
    EXPECT_TRUE(m_updates.empty());
}

TEST_F(SpinTest, OutOfRangeTextIsClampedOnEnterAndOnFocusLoss)
{
    for (bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "focus loss");
        wxSpinCtrlDbl* spin = Make(0, 10, 5, 1);
        // 15 is clamped to 10, which differs from the 5 in force, so an event is sent.
        Type(spin, "15");
        enter ? Enter(spin) : LoseFocus(spin);
        EXPECT_DOUBLE_EQ(spin->GetValue(), 10);
        EXPECT_EQ(Field(spin)->GetValue(), "10");
        ASSERT_EQ(m_updates.size(), 1u);
        EXPECT_EQ(m_updates[0].position, 10);

        // Already at 10: the field shows the value in force again, and nothing changed.
        m_updates.clear();
        Type(spin, "15");
        enter ? Enter(spin) : LoseFocus(spin);
        EXPECT_DOUBLE_EQ(spin->GetValue(), 10);
        EXPECT_EQ(Field(spin)->GetValue(), "10");
        EXPECT_TRUE(m_updates.empty());

        // -3 is clamped to 0, a change from 10. The list was emptied before the previous step, so
        // this is the only record.
        Type(spin, "-3");
        enter ? Enter(spin) : LoseFocus(spin);
        EXPECT_DOUBLE_EQ(spin->GetValue(), 0);
        EXPECT_EQ(m_updates.size(), 1u);
        spin->Destroy();
    }
}

TEST_F(SpinTest, TextThatIsNoNumberIsRestoredWithoutAnEvent)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2.5, 0.5);
    // "e", "-" and "1e" consist of characters the field accepts, so the key filter alone cannot
    // keep them out. "2 5" shows that the whole text has to be a number: it is not read as 2.
    for (const char* text : {"e", "-", "1e", "2 5", ""}) {
        SCOPED_TRACE(text);
        Type(spin, text);
        LoseFocus(spin);
        EXPECT_EQ(Field(spin)->GetValue(), "2.5");
        EXPECT_DOUBLE_EQ(spin->GetValue(), 2.5);
    }
    EXPECT_TRUE(m_updates.empty());
}

TEST_F(SpinTest, TheFieldRefusesLetters)
{
    wxSpinCtrlDbl* spin = Make(0, 100, 0, 1, -1, " ");
    wxTextCtrl* field = Field(spin);
    // Starting from an empty field lets the text typed at the end be compared in full.
    field->ChangeValue("");

    // Through the validator: a refused character is swallowed before the owner sees it,
    // an allowed one goes on to the field's default handling.
    wxValidator::SuppressBellOnError();
    // The comma is refused like a letter, since numbers here are written with a decimal point.
    for (int refused : {'x', 'a', ',', '*'})
        EXPECT_TRUE(Key(spin, refused)) << char(refused);
    for (int allowed : {'0', '9', '+', '-', '.', 'e', 'E'})
        EXPECT_FALSE(Key(spin, allowed)) << char(allowed);

    // Typed for real into the focused field; the X server sends keys to the window under
    // the pointer.
    wxUIActionSimulator sim;
    sim.MouseMove(field->GetScreenRect().GetPosition() + wxPoint(5, 5));
    PumpFor(20);
    field->SetFocus();
    if (!PumpUntil([&] { return wxWindow::FindFocus() == field; }, 2000))
        GTEST_SKIP() << "the X server gives the field no keyboard focus";
    sim.Text("4x2e");
    // Simulated keys arrive through the event queue, so the field is polled. The final "e" shows
    // that the x was dropped and typing went on after it.
    ASSERT_TRUE(PumpUntil([&] { return field->GetValue() == "42e"; }, 3000)) << field->GetValue();
    wxValidator::SuppressBellOnError(false);
}

TEST_F(SpinTest, TheEventsIntegerIsTheValuePlusAHalfTruncated)
{
    wxSpinCtrlDbl* spin = Make(-10, 10, 2, 0.5);
    Key(spin, WXK_UP);
    ASSERT_EQ(m_updates.size(), 1u);
    EXPECT_EQ(m_updates[0].position, 3);  // 2.5

    wxSpinCtrlDbl* negative = Make(-10, 10, -2.2, 0.5);
    Key(negative, WXK_DOWN);
    ASSERT_EQ(m_updates.size(), 1u);
    EXPECT_DOUBLE_EQ(negative->GetValue(), -2.7);
    // -2.7 + 0.5 = -2.2, cut toward zero to -2, where rounding to the nearest integer would give
    // -3.
    EXPECT_EQ(m_updates[0].position, -2);

    // A value beyond int keeps the integer within its range.
    wxSpinCtrlDbl* huge = Make(0, -1, 1e300, 1);
    // The maximum of -1 lies below the minimum, which switches the range off and lets 1e300 in.
    // Adding 1 does not change a double of that size, but the key sends its event all the same.
    Key(huge, WXK_UP);
    ASSERT_EQ(m_updates.size(), 1u);
    EXPECT_EQ(m_updates[0].position, INT_MAX);
}

TEST_F(SpinTest, DigitsSetTheSignificantDigitsShown)
{
    wxSpinCtrlDbl* spin = Make(0, 100, 0, 1);
    spin->SetValue(1.23456789);
    EXPECT_EQ(Field(spin)->GetValue(), "1.23457");
    // The value takes on the rounding of the text, so the control never holds more digits than it
    // shows. The default here is six significant digits.
    EXPECT_DOUBLE_EQ(spin->GetValue(), 1.23457);
    EXPECT_TRUE(m_updates.empty());

    wxSpinCtrlDbl* three = Make(0, 100, 3.14159, 1, 3);
    EXPECT_EQ(Field(three)->GetValue(), "3.14");
    EXPECT_DOUBLE_EQ(three->GetValue(), 3.14);
    three->SetValue(12.3456);
    // Three significant digits, not three decimals: 12.3456 becomes 12.3, while 3.14159 became
    // 3.14.
    EXPECT_EQ(Field(three)->GetValue(), "12.3");
    EXPECT_DOUBLE_EQ(three->GetValue(), 12.3);

    // Below -1 nothing changes.
    three->SetDigits(-5);
    three->SetValue(1.23456);
    EXPECT_EQ(Field(three)->GetValue(), "1.23");
}

TEST_F(SpinTest, OutOfRangeValuesSetByTheProgramAreIgnored)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2.5, 0.5);
    // A value from the program outside the range is rejected, whereas typed text is clamped to the
    // nearest end.
    spin->SetValue(11);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 2.5);
    EXPECT_EQ(Field(spin)->GetValue(), "2.5");
    spin->SetValue("7.5", false);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 7.5);
    spin->SetValue("seven", false);
    EXPECT_EQ(Field(spin)->GetValue(), "7.5");
    // The flag decides what happens to text that is no number: with false the field keeps 7.5,
    // with true it shows the text while the value stays 7.5.
    spin->SetValue("seven", true);
    EXPECT_EQ(Field(spin)->GetValue(), "seven");
    EXPECT_DOUBLE_EQ(spin->GetValue(), 7.5);
    EXPECT_TRUE(m_updates.empty());
}

TEST_F(SpinTest, AMaximumBelowTheMinimumClampsNothing)
{
    wxSpinCtrlDbl* spin = Make(10, 0, 5, 1);
    EXPECT_FALSE(spin->HasRange());
    EXPECT_TRUE(spin->InRange(-1e9));
    spin->SetValue(500);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 500);
    Type(spin, "-7");
    Enter(spin);
    EXPECT_DOUBLE_EQ(spin->GetValue(), -7);
    EXPECT_EQ(m_updates.size(), 1u);
    Spin(spin, wxEVT_SCROLL_LINEUP);
    // With no range in force the step goes from -7 to -6, although both lie below the minimum of
    // 10.
    EXPECT_DOUBLE_EQ(spin->GetValue(), -6);
}

TEST_F(SpinTest, NumbersUseADecimalPointUnderACommaLocale)
{
    // Has to be in force before the control is made, because C number formatting and parsing
    // follow the locale and would otherwise write and expect "2,5".
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma locale";
    wxSpinCtrlDbl* spin = Make(0, 10, 2.5, 0.5);
    EXPECT_EQ(Field(spin)->GetValue(), "2.5");
    Key(spin, WXK_UP);
    EXPECT_EQ(Field(spin)->GetValue(), "3");
    Type(spin, "1.5");
    Enter(spin);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 1.5);
    EXPECT_EQ(Field(spin)->GetValue(), "1.5");
    spin->SetValue(1.23456789);
    EXPECT_EQ(Field(spin)->GetValue(), "1.23457");
    EXPECT_DOUBLE_EQ(spin->GetValue(), 1.23457);
    // One event from Up and one from Enter; the SetValue call adds none.
    ASSERT_EQ(m_updates.size(), 2u);
    EXPECT_EQ(m_updates[1].text, "1.5");
}

TEST_F(SpinTest, WithoutCreateNothingHappens)
{
    // Made by class name, as a default-constructed control.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("wxSpinCtrlDbl"));
    // Creation by name finds only classes registered with wxWidgets' run-time type information, so
    // this fails if the registration is lost.
    ASSERT_NE(dynamic_cast<wxSpinCtrlDbl*>(made.get()), nullptr);
    EXPECT_STREQ(made->GetClassInfo()->GetBaseClassName1(), L"wxControl");

    // No parent window owns this one, so the test does. It has neither field nor button, and the
    // calls below have to do without them: the value stays 0 even after SetValue(5).
    std::unique_ptr<wxSpinCtrlDbl> spin(new wxSpinCtrlDbl);
    spin->SetValue(5);
    spin->SetValue("5", true);
    spin->SyncSpinToText();
    spin->SetToDefaultValue();
    EXPECT_DOUBLE_EQ(spin->GetValue(), 0);
    EXPECT_DOUBLE_EQ(spin->GetMax(), 100);
    EXPECT_FALSE(spin->SetFont(*wxNORMAL_FONT));
}

TEST_F(SpinTest, AppearanceGoesToTheField)
{
    wxSpinCtrlDbl* spin = Make(0, 10, 2.5, 0.5);
    // Taken before the change, to show that the colour reaches the field and the control keeps its
    // own.
    const wxColour own = spin->GetBackgroundColour();
    EXPECT_TRUE(spin->SetBackgroundColour(*wxRED));
    EXPECT_EQ(Field(spin)->GetBackgroundColour(), *wxRED);
    EXPECT_EQ(spin->GetBackgroundColour(), own);
    EXPECT_TRUE(spin->SetFont(*wxITALIC_FONT));
    EXPECT_EQ(Field(spin)->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    spin->SetToolTip("a number");
    // The field covers part of the control and is a window of its own, so the tip is set on both.
    ASSERT_NE(Field(spin)->GetToolTip(), nullptr);
    EXPECT_EQ(Field(spin)->GetToolTip()->GetTip(), "a number");
    ASSERT_NE(spin->GetToolTip(), nullptr);

    // Children go with the control; neither side is left pointing at the other.
    Field(spin)->Destroy();
    // The field is already gone here, so setting a value has to manage without it, and so does
    // destroying the control afterwards.
    spin->SetValue(3);
    spin->Destroy();
}
