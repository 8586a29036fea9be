/*
 * Drives controls with simulated pointer and key input, then polls them, so success means the
 * control shows the result, not merely that events were sent. Typing and key presses both depend
 * on FocusControl; a check box click needs only the pointer.
 */
#include "ui/gui/windowactions.h"

#include "support/eventloop.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// Any other kind of control gives an empty string, so in TypeInto the clearing wait passes for it
// and a non-empty text fails the last one.
wxString ValueOf(wxWindow* control)
{
    if (auto* combo = dynamic_cast<wxComboBox*>(control))
        return combo->GetValue();
    if (auto* field = dynamic_cast<wxTextCtrl*>(control))
        return field->GetValue();
    return wxString();
}

} // namespace

bool FocusControl(wxWindow* control)
{
    wxUIActionSimulator().MouseMove(control->GetScreenRect().GetPosition() + wxPoint(4, 4));
    // A compound control may hold the focus in an inner child, so a descendant counts too.
    auto focused = [control] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == control || control->IsDescendant(focus));
    };
    if (!focused())
        control->SetFocus();
    return PumpUntil(focused);
}

bool TypeInto(wxWindow* control, const wxString& text)
{
    if (!FocusControl(control))
        return false;
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    sim.Char(WXK_BACK);
    // Without this wait, retyping "abc" over "abc" could succeed on the old text before any key
    // was handled.
    if (!PumpUntil([control] { return ValueOf(control).empty(); }))
        return false;
    if (!text.empty())
        sim.Text(text.utf8_string().c_str());
    return PumpUntil([control, &text] { return ValueOf(control) == text; });
}

// Sends nothing when the focus fails, and does not wait for the key's effect.
void PressKeyIn(wxWindow* control, int key, int modifiers)
{
    if (FocusControl(control))
        wxUIActionSimulator().Char(key, modifiers);
}

bool ClickCheckBox(wxWindow* box)
{
    auto* check = dynamic_cast<wxCheckBox*>(box);
    if (check == nullptr)
        return false;
    const bool before = check->GetValue();
    wxUIActionSimulator sim;
    // On the indicator, left of the label.
    sim.MouseMove(box->GetScreenRect().GetPosition() + wxPoint(8, box->GetSize().y / 2));
    PumpFor(10);
    sim.MouseClick();
    return PumpUntil([check, before] { return check->GetValue() != before; });
}

wxString TextsOf(wxWindow* window)
{
    wxString text;
    for (wxWindow* child : window->GetChildren()) {
        wxString part;
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            part = label->GetLabelText();
        else
            part = TextsOf(child);
        // Empty parts leave no blank line: "A", "" and "B" give "A\nB".
        if (!part.empty())
            text += (text.empty() ? "" : "\n") + part;
    }
    return text;
}
