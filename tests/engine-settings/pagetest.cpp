/*
 * Fills the engine value stores, reads controls back as text and works them with simulated pointer
 * and key input. That input comes back through the X server some time after the call, so each
 * action pumps the event loop until the expected event, text or focus is there or the timeout
 * ends. Event counters are bound before the input is sent, as an event that came earlier would be
 * missed. PageTest builds on these helpers: it shows a page, acts on it and compares the whole
 * stores with what they held before.
 */
#include "pagetest.h"

#include "widgets/wxspinctrldbl.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

constexpr int kEventTimeoutMs = 5000;

// Counts one kind of event on a control and passes each on.
template <class Event>
class EventCounter
{
public:
    // The control has to outlive the counter, whose destructor unbinds from it.
    EventCounter(wxWindow* control, const wxEventTypeTag<Event>& type) : m_control(control), m_type(type)
    {
        m_control->Bind(m_type, &EventCounter::OnEvent, this);
    }
    ~EventCounter() { m_control->Unbind(m_type, &EventCounter::OnEvent, this); }

    bool WaitFor(int count) const
    {
        // More events than asked for also pass; only too few within the timeout fail.
        return PumpUntil([&] { return m_seen >= count; }, kEventTimeoutMs);
    }

private:
    void OnEvent(Event& event)
    {
        ++m_seen;
        // Without Skip the event would end here and the page's own handler would never store the
        // value.
        event.Skip();
    }

    wxWindow* m_control;
    wxEventTypeTag<Event> m_type;
    int m_seen = 0;
};

// The window that takes the keys: a decimal spin control's text field.
wxWindow* KeyTarget(wxWindow* control)
{
    // This control is made of several windows: focus and typed text belong to its text child,
    // while its spin events come from the control itself.
    if (dynamic_cast<wxSpinCtrlDbl*>(control))
        for (wxWindow* child : control->GetChildren())
            if (dynamic_cast<wxTextCtrl*>(child))
                return child;
    return control;
}

// The event a key sends from the control, and where it is counted.
void WithKeyEvents(wxWindow* control, int times, const std::function<void()>& act)
{
    // The counter has to exist before act runs and live until the wait is over, so each branch
    // makes its own for the event kind of that control.
    if (dynamic_cast<wxSlider*>(control)) {
        EventCounter<wxCommandEvent> events(control, wxEVT_SLIDER);
        act();
        EXPECT_TRUE(events.WaitFor(times)) << "no slider event";
    } else if (dynamic_cast<wxSpinCtrl*>(control) || dynamic_cast<wxSpinCtrlDbl*>(control)) {
        EventCounter<wxSpinEvent> events(control, wxEVT_SPINCTRL);
        act();
        EXPECT_TRUE(events.WaitFor(times)) << "no spin event";
    } else {
        EventCounter<wxCommandEvent> events(KeyTarget(control), wxEVT_TEXT);
        act();
        EXPECT_TRUE(events.WaitFor(times)) << "no text event";
    }
}

void Focus(wxWindow* control)
{
    wxWindow* target = KeyTarget(control);
    // The X server sends keys to the window under the pointer.
    wxUIActionSimulator().MouseMove(target->GetScreenRect().GetPosition() + wxPoint(4, 4));
    // Focus on a window inside the target counts as well, since a control may hand it to an inner
    // window.
    auto focused = [&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == target || target->IsDescendant(focus));
    };
    // Focusing a field again would select its whole text.
    if (!focused())
        target->SetFocus();
    EXPECT_TRUE(PumpUntil(focused, kEventTimeoutMs)) << "no keyboard focus";
}

} // namespace

void FillStores(const IntValues& ints, const FloatValues& floats)
{
    engine_int_values.clear();
    engine_float_values.clear();
    ResetEngineSettings();
    // Written after the reset, so a given value replaces the default of the same key.
    for (const auto& [key, value] : ints)
        engine_int_values[key] = value;
    for (const auto& [key, value] : floats)
        engine_float_values[key] = value;
}

wxString Shown(wxWindow* control)
{
    if (auto* box = dynamic_cast<wxCheckBox*>(control))
        return box->GetValue() ? "1" : "0";
    if (auto* button = dynamic_cast<wxRadioButton*>(control))
        return button->GetValue() ? "1" : "0";
    if (auto* slider = dynamic_cast<wxSlider*>(control))
        return wxString::Format("%d", slider->GetValue());
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(control))
        return wxString::Format("%d", spin->GetValue());
    if (dynamic_cast<wxSpinCtrlDbl*>(control))
        return wxStaticCast(KeyTarget(control), wxTextCtrl)->GetValue();
    if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
        // A read-only combo box shows one of its entries.
        const int choice = combo->GetSelection();
        // The selected entry and the visible text must agree, so text left over from something
        // else is not reported as a choice.
        return choice != wxNOT_FOUND && combo->GetString(choice) == combo->GetValue() ? combo->GetValue()
                                                                                       : "<no choice>";
    }
    if (auto* field = dynamic_cast<wxTextCtrl*>(control))
        return field->GetValue();
    ADD_FAILURE() << "no known control: " << control->GetClassInfo()->GetClassName();
    return {};
}

wxWindow* Control(wxWindow* page, int id)
{
    wxWindow* control = page->FindWindow(id);
    // An EXPECT lets the test go on, so callers have to cope with a null control.
    EXPECT_NE(control, nullptr) << "no control " << id;
    return control;
}

wxSlider* Slider(wxWindow* page, int id)
{
    auto* slider = dynamic_cast<wxSlider*>(Control(page, id));
    EXPECT_NE(slider, nullptr) << "no slider " << id;
    return slider;
}

Shows ShownBy(wxWindow* page, const Shows& expected)
{
    Shows shown;
    // Only the ids in expected are read. A missing control is left out of the result, so comparing
    // the two maps fails as well.
    for (const auto& entry : expected)
        if (wxWindow* control = Control(page, entry.first))
            shown[entry.first] = Shown(control);
    return shown;
}

std::map<int, bool> EnabledBy(wxWindow* page, const std::map<int, bool>& expected)
{
    std::map<int, bool> enabled;
    for (const auto& entry : expected)
        if (wxWindow* control = Control(page, entry.first))
            enabled[entry.first] = control->IsEnabled();
    return enabled;
}

wxString FieldText(wxWindow* control)
{
    // Read as text and not as a number, because a number could not tell an empty or half-typed
    // field from a real value.
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(control))
        return spin->GetTextValue();
    if (auto* field = dynamic_cast<wxTextCtrl*>(KeyTarget(control)))
        return field->GetValue();
    ADD_FAILURE() << "no field: " << control->GetClassInfo()->GetClassName();
    return {};
}

std::vector<int> KeyboardOrder(wxWindow* page)
{
    std::vector<int> ids;
    // Looks at direct children only; the windows inside a composite control are not listed.
    for (wxWindow* child : page->GetChildren())
        if (child->AcceptsFocusFromKeyboard() || dynamic_cast<wxRadioButton*>(child))
            ids.push_back(child->GetId());
    return ids;
}

std::vector<wxString> BoxTitles(wxWindow* page)
{
    std::vector<wxString> titles;
    for (wxWindow* child : page->GetChildren())
        if (dynamic_cast<wxStaticBox*>(child))
            titles.push_back(child->GetLabel());
    return titles;
}

wxWindow* OnlyBox(wxWindow* page)
{
    std::vector<wxWindow*> boxes;
    for (wxWindow* child : page->GetChildren())
        if (dynamic_cast<wxStaticBox*>(child))
            boxes.push_back(child);
    EXPECT_EQ(boxes.size(), 1u);
    // With several boxes the test has already failed, and the first one is returned so that it can
    // go on.
    return boxes.empty() ? nullptr : boxes.front();
}

std::vector<wxWindow*> StaticTexts(wxWindow* page)
{
    std::vector<wxWindow*> texts;
    for (wxWindow* child : page->GetChildren())
        if (dynamic_cast<wxStaticText*>(child))
            texts.push_back(child);
    return texts;
}

wxWindow* StaticText(wxWindow* page, const wxString& label)
{
    for (wxWindow* text : StaticTexts(page))
        if (text->GetLabel() == label)
            return text;
    ADD_FAILURE() << "no static text " << label.utf8_string();
    return nullptr;
}

void Click(wxWindow* control)
{
    // Whatever is not a radio button is expected to send a check box event.
    const bool radio = dynamic_cast<wxRadioButton*>(control) != nullptr;
    EventCounter<wxCommandEvent> events(control, radio ? wxEVT_RADIOBUTTON : wxEVT_CHECKBOX);
    wxUIActionSimulator sim;
    // On the indicator, left of the label.
    sim.MouseMove(control->GetScreenRect().GetPosition() + wxPoint(8, control->GetSize().y / 2));
    // Lets the pointer's move be handled before the button goes down.
    PumpFor(10);
    sim.MouseClick();
    EXPECT_TRUE(events.WaitFor(1)) << "no click event from " << control->GetId();
}

void PressKey(wxWindow* control, int key, int modifiers, int times)
{
    Focus(control);
    // The number of key presses is also the number of events waited for: with times 3, three
    // presses must bring three events.
    WithKeyEvents(control, times, [&] {
        wxUIActionSimulator sim;
        for (int i = 0; i < times; ++i)
            sim.Char(key, modifiers);
    });
}

void TypeText(wxWindow* control, const wxString& text)
{
    Focus(control);
    wxUIActionSimulator().Text(text.utf8_string().c_str());
    // Only the end is compared, so text already in the field may stay: "24" typed after "10" gives
    // "1024", which passes. The pumping afterwards lets remaining events run.
    EXPECT_TRUE(PumpUntil([&] { return FieldText(control).EndsWith(text); }, kEventTimeoutMs))
        << "typing " << text.utf8_string() << ", the field shows " << FieldText(control).utf8_string();
    PumpFor(10);
}

void ClearText(wxWindow* control)
{
    Focus(control);
    wxUIActionSimulator sim;
    // Ctrl+A selects everything, so a single Backspace empties the field whatever its length.
    sim.Char('a', wxMOD_CONTROL);
    sim.Char(WXK_BACK);
    EXPECT_TRUE(PumpUntil([&] { return FieldText(control).empty(); }, kEventTimeoutMs)) << "the field still shows "
                                                                                     << FieldText(control).utf8_string();
    PumpFor(10);
}

void MoveToEnd(wxWindow* control)
{
    Focus(control);
    auto* field = dynamic_cast<wxTextCtrl*>(KeyTarget(control));
    ASSERT_NE(field, nullptr);
    wxUIActionSimulator().Char(WXK_END);
    // The key is handled later, so the wait is for its result; a cursor already at the end passes
    // at once.
    EXPECT_TRUE(PumpUntil(
        [&] { return !field->HasSelection() && field->GetInsertionPoint() == field->GetLastPosition(); },
        kEventTimeoutMs));
}

void Choose(wxWindow* control, int position)
{
    auto* combo = dynamic_cast<wxComboBox*>(control);
    ASSERT_NE(combo, nullptr);
    // SetSelection sends no event, so the one a user's choice would cause is built by hand, after
    // the selection has changed, and carries the new position and text.
    combo->SetSelection(position);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(position);
    event.SetString(combo->GetValue());
    combo->GetEventHandler()->ProcessEvent(event);
}

void PageTest::SetUp()
{
    FillStores();
    engine_settings_changed = false;
    m_frame = new wxFrame(nullptr, wxID_ANY, "engine settings page", wxPoint(0, 0), wxSize(1000, 760));
    m_frame->Show();
    // Page painting and pointer input depend on the frame being on the screen.
    PumpUntil([&] { return m_frame->IsShownOnScreen(); });
}

void PageTest::TearDown()
{
    // The page goes with its parent frame, before the stores it works on are emptied.
    DestroyAndWait(m_frame);
    engine_int_values.clear();
    engine_float_values.clear();
    engine_settings_changed = false;
}

void PageTest::ShowPage(wxWindow* page)
{
    // The frame's only child fills it; once the page is painted it is on the X server's
    // screen, where the pointer can reach its controls.
    EventCounter<wxPaintEvent> paints(page, wxEVT_PAINT);
    // The size event makes the frame lay out its child again, which brings the paint event that
    // the counter is already waiting for.
    m_frame->SendSizeEvent();
    EXPECT_TRUE(paints.WaitFor(1)) << "the page was not painted";
}

void PageTest::CheckActions(abstract_panel& page, const std::vector<ActionCase>& cases)
{
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillStores(c.setup, c.float_setup);
        // The page persists from case to case, so its controls have to take over the newly filled
        // stores before the action.
        page.RefreshControls(kRefreshEverything);
        PumpFor(10);
        // Cleared after the refresh, so a set flag at the end comes from the action and not from
        // the preparation.
        engine_settings_changed = false;
        // The copies hold every stored key, defaults included. The case's writes are laid over
        // them, so a case that writes one key also demands that the others keep their values.
        IntValues ints = engine_int_values;
        FloatValues floats = engine_float_values;
        c.act(page);
        for (const auto& [key, value] : c.writes)
            ints[key] = value;
        for (const auto& [key, value] : c.float_writes)
            floats[key] = value;
        EXPECT_EQ(engine_int_values, ints);
        EXPECT_EQ(engine_float_values, floats);
        // Demanded even of a case that lists no writes.
        EXPECT_TRUE(engine_settings_changed);
    }
}
