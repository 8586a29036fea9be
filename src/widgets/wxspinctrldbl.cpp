/*
 * A numeric field for floating-point values, made of a text field and a spin button side by side,
 * with the number in force in m_value. Typed text is taken over by SyncSpinToText on Enter, on
 * loss of focus or before a step, while keys and button clicks step from m_value. Both ways go
 * through SetValue, which refuses numbers out of range and rewrites the field. User input is
 * announced through SendUpdateEvent; a plain SetValue sends nothing. The text field and its owner
 * point at each other, and whichever is destroyed first clears the other's pointer.
 */
#include "widgets/wxspinctrldbl.h"

#include <algorithm>
#include <clocale>
#include <climits>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string>

#include <wx/spinctrl.h>
#include <wx/tooltip.h>
#include <wx/valtext.h>

namespace {

// Numbers are written and read with a decimal point whatever the locale: under a comma
// locale the field would show "2,5", which its own validator refuses to let the user type.
class CNumericLocale
{
public:
    // uselocale switches the calling thread alone, where setlocale would change the whole process.
    // If the locale cannot be created, the current one stays in force.
    CNumericLocale() : m_c(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0)))
    {
        if (m_c)
            m_previous = uselocale(m_c);
    }
    ~CNumericLocale()
    {
        if (m_c) {
            // The previous locale goes back first, because a locale still in use must not be
            // freed.
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    // A copy would free the same locale twice.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_c;
    locale_t m_previous = static_cast<locale_t>(0);
};

bool ParseNumber(const wxString& text, double* value)
{
    // Succeeds only when the whole text is a number: an empty field or an unfinished "2e" fails.
    return text.ToCDouble(value);
}

// The event's integer: value + 0.5 truncated toward zero, held within int.
int EventPosition(double value)
{
    // For example 2.4 gives 2 and 2.5 gives 3, while -2.7 becomes -2.2 and then -2.
    const double position = std::trunc(value + 0.5);
    // NaN fails both comparisons below, and converting it or an out-of-range double to int is
    // undefined.
    if (std::isnan(position))
        return 0;
    if (position >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (position <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(position);
}

bool IsUpKey(int code) { return code == WXK_UP || code == WXK_NUMPAD_UP; }
bool IsDownKey(int code) { return code == WXK_DOWN || code == WXK_NUMPAD_DOWN; }
bool IsPageUpKey(int code) { return code == WXK_PAGEUP || code == WXK_NUMPAD_PAGEUP; }
bool IsPageDownKey(int code) { return code == WXK_PAGEDOWN || code == WXK_NUMPAD_PAGEDOWN; }

} // namespace

// ---------------------------------------------------------------------------
// wxSpinCtrlDblTextCtrl
// ---------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(wxSpinCtrlDblTextCtrl, wxTextCtrl)
    EVT_CHAR(wxSpinCtrlDblTextCtrl::OnChar)
    EVT_KILL_FOCUS(wxSpinCtrlDblTextCtrl::OnKillFocus)
wxEND_EVENT_TABLE()

wxSpinCtrlDblTextCtrl::wxSpinCtrlDblTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                             const wxPoint& pos, const wxSize& size, long style,
                                             const wxValidator& validator, const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name),
      m_owner(dynamic_cast<wxSpinCtrlDbl*>(parent))
{
}

wxSpinCtrlDblTextCtrl::~wxSpinCtrlDblTextCtrl()
{
    // The owner tests m_text before use, so it can outlive the field.
    if (m_owner)
        m_owner->m_text = nullptr;
}

void wxSpinCtrlDblTextCtrl::OnChar(wxKeyEvent& event)
{
    if (m_owner)
        m_owner->OnChar(event);
}

void wxSpinCtrlDblTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    // The focus sits in this field rather than in the owner, so a typed number has to be committed
    // from here.
    if (m_owner)
        m_owner->SyncSpinToText(true);
    event.Skip();
}

// ---------------------------------------------------------------------------
// wxSpinCtrlDbl
// ---------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(wxSpinCtrlDbl, wxControl);

wxBEGIN_EVENT_TABLE(wxSpinCtrlDbl, wxControl)
    EVT_SPIN_UP(wxID_ANY, wxSpinCtrlDbl::OnSpinUp)
    EVT_SPIN_DOWN(wxID_ANY, wxSpinCtrlDbl::OnSpinDown)
    EVT_SPIN(wxID_ANY, wxSpinCtrlDbl::OnSpinTrack)
    EVT_TEXT_ENTER(wxID_ANY, wxSpinCtrlDbl::OnTextEnter)
    EVT_SET_FOCUS(wxSpinCtrlDbl::OnSetFocus)
    EVT_KILL_FOCUS(wxSpinCtrlDbl::OnKillFocus)
wxEND_EVENT_TABLE()

void wxSpinCtrlDbl::Init()
{
    // Null children mark a control that is not created yet; the setters and handlers test for
    // them.
    m_spin = nullptr;
    m_text = nullptr;
    m_min = 0.0;
    m_max = 100.0;
    m_value = 0.0;
    m_default = 0.0;
    m_increment = 1.0;
    m_digits = -1;
    m_format.clear();
}

wxSpinCtrlDbl::~wxSpinCtrlDbl()
{
    if (m_text) {
        // The link is cut first, so that events raised while the field is destroyed do not call
        // back into this half-destroyed object. Deleting a child also takes it off the window's
        // child list, so the base destructor does not delete it again.
        m_text->m_owner = nullptr;
        delete m_text;
        m_text = nullptr;
    }
    delete m_spin;
    m_spin = nullptr;
}

bool wxSpinCtrlDbl::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                           const wxSize& size, long style, double min, double max, double initial, double increment,
                           int digits, const wxString& name)
{
    if (!wxControl::Create(parent, id, pos, size, style | wxNO_BORDER, wxDefaultValidator, name))
        return false;

    wxControl::SetLabel(name);
    wxControl::SetBackgroundColour(parent->GetBackgroundColour());
    wxControl::SetForegroundColour(parent->GetForegroundColour());

    int width = size.GetWidth();
    int height = size.GetHeight();
    if (width == -1 || height == -1) {
        const wxSize best = DoGetBestSize();
        if (width == -1)
            width = best.GetWidth();
        if (height == -1)
            height = best.GetHeight();
    }

    wxArrayString allowed;
    // The filter checks single characters only: "1-2" can be typed and is turned down later by
    // ParseNumber.
    for (const char* c : {" ", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-", ".", "e", "E"})
        allowed.Add(c);
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetIncludes(allowed);

    // The button comes first because its real width decides what is left for the text: a total of
    // 95 with a button of 15 leaves 80.
    m_spin = new wxSpinButton(this, id, wxPoint(0, 0), wxSize(-1, height), wxSP_VERTICAL | wxSP_ARROW_KEYS | wxSP_WRAP,
                              "wxSpinButton");
    m_text = new wxSpinCtrlDblTextCtrl(this, id, value, wxPoint(0, 0),
                                       wxSize(std::max(0, width - m_spin->GetSize().GetWidth()), height),
                                       wxTE_NOHIDESEL | wxTE_PROCESS_ENTER, validator);

    DoSetSize(pos.x, pos.y, width, height, wxSIZE_AUTO);
    SetInitialSize(wxSize(width, height));

    // The limits and the value must be set before SetDigits, which calls SetValue and so depends
    // on both.
    m_min = min;
    m_max = max;
    m_value = initial;
    m_default = initial;
    m_increment = increment;
    SetDigits(digits);

    // SetValue refuses an initial number outside the range, so the field is filled directly here.
    if (value.empty())
        m_text->SetValue(FormatValue(initial));
    else
        m_text->SetValue(value);
    return true;
}

void wxSpinCtrlDbl::SetDigits(int digits)
{
    if (digits < -1)
        return;
    m_digits = digits;
    // With 3 digits the format becomes "%.3lg", which counts significant digits, not decimals:
    // 3.14159 shows as 3.14 and 1234.5 as 1.23e+03.
    m_format = digits == -1 ? wxString("%lg") : wxString::Format("%%.%dlg", digits);
    // Shows the value in the new format. Fewer digits also round m_value itself, and a later call
    // with more digits does not bring the lost ones back.
    SetValue(m_value);
}

wxString wxSpinCtrlDbl::FormatValue(double value) const
{
    const std::string format = m_format.ToStdString();
    CNumericLocale c_numbers;
    // The first call only measures. The buffer has one more character for the terminating null,
    // which the resize drops again.
    const int length = std::snprintf(nullptr, 0, format.c_str(), value);
    if (length <= 0)
        return wxString();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), format.c_str(), value);
    text.resize(static_cast<size_t>(length));
    return wxString::FromAscii(text.c_str());
}

bool wxSpinCtrlDbl::HasRange() const
{
    // A maximum below the minimum switches the limits off: with 0 and -1 every number is accepted.
    return m_max >= m_min;
}

bool wxSpinCtrlDbl::InRange(double value) const
{
    return !HasRange() || (m_min <= value && value <= m_max);
}

void wxSpinCtrlDbl::SetValue(double value)
{
    // A number out of range is dropped, not clamped; SyncSpinToText clamps before it calls here.
    if (!m_text || !InRange(value))
        return;
    const wxString text = FormatValue(value);
    // The text is compared too, because the field may spell the same number differently, such as
    // "5.0" for 5.
    if (value != m_value || text != m_text->GetValue()) {
        m_text->SetValue(text);
        // Clears the modified mark, so that IsModified tells the step handlers whether the user
        // has typed since.
        m_text->DiscardEdits();
        // What the field shows is the value in force.
        ParseNumber(text, &m_value);
    }
}

void wxSpinCtrlDbl::SetValue(const wxString& text, bool force)
{
    double value = 0.0;
    if (ParseNumber(text, &value)) {
        SetValue(value);
    } else if (force && m_text) {
        // Text that is no number, such as an empty string, is shown only when forced, and m_value
        // stays as it was.
        m_text->SetValue(text);
        m_text->DiscardEdits();
    }
}

void wxSpinCtrlDbl::SetToDefaultValue()
{
    SetValue(m_default);
}

void wxSpinCtrlDbl::SyncSpinToText(bool send_event)
{
    if (!m_text)
        return;
    double value = 0.0;
    if (!ParseNumber(m_text->GetValue(), &value)) {
        // Unreadable text is replaced by the last value, and no event is sent.
        SetValue(m_value);
        return;
    }
    if (HasRange()) {
        if (value > m_max)
            value = m_max;
        else if (value < m_min)
            value = m_min;
    }
    // The field is rewritten even when the clamped number is the current value, so it
    // never shows a number that is not in force.
    const double previous = m_value;
    SetValue(value);
    // Compared after SetValue, since formatting may round the input back to the old value: with 3
    // digits, typing 1.234 over 1.23 sends nothing.
    if (send_event && m_value != previous)
        SendUpdateEvent();
}

void wxSpinCtrlDbl::SendUpdateEvent()
{
    wxSpinEvent event(wxEVT_SPINCTRL, GetId());
    event.SetEventObject(this);
    // The position is a rounded integer; a listener that needs the fraction finds it in the
    // event's string.
    event.SetPosition(EventPosition(m_value));
    event.SetString(m_text ? m_text->GetValue() : wxString());
    GetEventHandler()->ProcessEvent(event);
}

void wxSpinCtrlDbl::OnChar(wxKeyEvent& event)
{
    if (!m_text) {
        event.Skip();
        return;
    }
    // The modifiers multiply: with an increment of 0.1, Ctrl+Shift+Up steps by 0.1 * 2 * 10 = 2,
    // and Page Up in place of Up makes that 20.
    double factor = event.ShiftDown() ? 2.0 : 1.0;
    if (event.ControlDown())
        factor *= 10.0;
    if (event.AltDown())
        factor *= 100.0;

    const int code = event.GetKeyCode();
    if (code == WXK_TAB) {
        wxWindow* parent = GetParent();
        if (parent) {
            wxNavigationKeyEvent nav;
            nav.SetEventObject(parent);
            nav.SetDirection(!event.ShiftDown());
            nav.SetWindowChange(event.ControlDown());
            // The whole control is named as the focused window, so navigation goes on to its
            // neighbour and not to the inner button.
            nav.SetCurrentFocus(this);
            parent->GetEventHandler()->ProcessEvent(nav);
        }
    } else if (code == WXK_ESCAPE) {
        SetToDefaultValue();
        SendUpdateEvent();
    } else if (code == WXK_SPACE) {
        // The space is not inserted: it discards uncommitted typing by showing the value in force
        // again.
        SetValue(m_value);
    } else if (IsUpKey(code) || IsDownKey(code) || IsPageUpKey(code) || IsPageDownKey(code)) {
        // A typed number counts before the step: 8 typed over 5 and then Up with increment 1 gives
        // 9. No event is sent for the 8, since one follows the step.
        if (m_text->IsModified())
            SyncSpinToText(false);
        double step = m_increment * factor;
        if (IsPageUpKey(code) || IsPageDownKey(code))
            step *= 10.0;
        if (IsDownKey(code) || IsPageDownKey(code))
            step = -step;
        // A step past a limit leaves the value alone: at 95 with a maximum of 100, a step of 10
        // keeps 95.
        SetValue(m_value + step);
        SendUpdateEvent();
    } else {
        event.Skip();
    }
}

void wxSpinCtrlDbl::OnSpinUp(wxSpinEvent&)
{
    if (!m_text)
        return;
    if (m_text->IsModified())
        SyncSpinToText(false);
    if (InRange(m_value + m_increment)) {
        // Added to m_value directly, so steps too small for the format can still add up: with 3
        // digits, 1.23 and an increment of 0.001, the field keeps its text for the first clicks
        // while m_value grows.
        m_value += m_increment;
        SetValue(m_value);
        SendUpdateEvent();
    }
}

void wxSpinCtrlDbl::OnSpinDown(wxSpinEvent&)
{
    if (!m_text)
        return;
    if (m_text->IsModified())
        SyncSpinToText(false);
    // A step that would pass the minimum is left out whole, without an event: 0.5 with increment 1
    // and minimum 0 stays 0.5.
    if (InRange(m_value - m_increment)) {
        m_value -= m_increment;
        SetValue(m_value);
        SendUpdateEvent();
    }
}

void wxSpinCtrlDbl::OnSpinTrack(wxSpinEvent&)
{
    // The button's own position is not the value: its events go no further.
}

void wxSpinCtrlDbl::OnTextEnter(wxCommandEvent& event)
{
    SyncSpinToText(true);
    // Lets Enter travel on to the parent windows after the number is committed.
    event.Skip();
}

void wxSpinCtrlDbl::OnSetFocus(wxFocusEvent& event)
{
    if (m_text)
        m_text->SetFocus();
    event.Skip();
}

void wxSpinCtrlDbl::OnKillFocus(wxFocusEvent& event)
{
    SyncSpinToText(true);
    event.Skip();
}

wxSize wxSpinCtrlDbl::DoGetBestSize() const
{
    // One size for every instance, taken once from the toolkit's own spin control.
    static wxSize best(-999, -999);
    // The width of -999 marks the size as not measured yet; the probe control exists only during
    // the first call.
    if (best.GetWidth() == -999) {
        wxSpinCtrl* probe = new wxSpinCtrl(const_cast<wxSpinCtrlDbl*>(this), wxID_ANY, wxEmptyString,
                                           wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 0, "wxSpinCtrl");
        best = probe->GetBestSize();
        // A probe that reports hardly any size is replaced by 95 by 22.
        if (best.GetWidth() <= 19)
            best.SetWidth(95);
        if (best.GetHeight() <= 9)
            best.SetHeight(22);
        delete probe;
    }
    return best;
}

void wxSpinCtrlDbl::DoSetSize(int x, int y, int width, int height, int flags)
{
    // A missing side takes the best size's, except where the toolkit asks to keep the
    // current one (a move).
    if (width < 0 || height < 0) {
        const wxSize best = DoGetBestSize();
        const wxSize current = GetSize();
        if (width < 0)
            width = (flags & wxSIZE_AUTO_WIDTH) || current.GetWidth() <= 0 ? best.GetWidth() : current.GetWidth();
        if (height < 0)
            height = (flags & wxSIZE_AUTO_HEIGHT) || current.GetHeight() <= 0 ? best.GetHeight() : current.GetHeight();
    }
    wxControl::DoSetSize(x, y, width, height, flags);

    // The toolkit may size the control before its children exist; an assumed button size serves
    // until then.
    const wxSize button = m_spin ? m_spin->GetSize() : wxSize(15, 22);
    // A control narrower than its button leaves the text no width rather than a negative one.
    const int text_width = std::max(0, width - button.GetWidth());
    if (m_text)
        m_text->SetSize(0, 0, text_width, height, wxSIZE_AUTO);
    if (m_spin)
        m_spin->SetSize(width - button.GetWidth(), 0, button.GetWidth(), height, wxSIZE_AUTO);
}

bool wxSpinCtrlDbl::SetBackgroundColour(const wxColour& colour)
{
    // Until the field exists the colour goes to the control itself; afterwards it goes to the
    // field alone.
    if (!m_text)
        return wxControl::SetBackgroundColour(colour);
    const bool result = m_text->SetBackgroundColour(colour);
    m_text->Refresh(true);
    return result;
}

bool wxSpinCtrlDbl::SetForegroundColour(const wxColour& colour)
{
    if (!m_text)
        return wxControl::SetForegroundColour(colour);
    const bool result = m_text->SetForegroundColour(colour);
    m_text->Refresh(true);
    return result;
}

bool wxSpinCtrlDbl::SetFont(const wxFont& font)
{
    // Unlike a colour, a font set before the field exists is refused.
    if (!m_text)
        return false;
    return m_text->SetFont(font);
}

#if wxUSE_TOOLTIPS
void wxSpinCtrlDbl::DoSetToolTip(wxToolTip* tip)
{
    // The mouse over the field reaches the field, not this window, so it needs a tip of its own,
    // made from the text because the base call takes over the tip object.
    if (tip && m_text)
        m_text->SetToolTip(tip->GetTip());
    wxControl::DoSetToolTip(tip);
}
#endif
