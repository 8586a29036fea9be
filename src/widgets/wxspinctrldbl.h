#ifndef VX_WIDGETS_WXSPINCTRLDBL_H
#define VX_WIDGETS_WXSPINCTRLDBL_H

// A spin control for floating-point values: a text field and a spin button. The user
// types a number or steps it with the arrows, the arrow keys and the page keys (Shift,
// Ctrl and Alt multiply the step); the value stays within the range and is shown in a
// printf-style general format, always with a decimal point. Changes by the user send a
// wxSpinEvent of type wxEVT_SPINCTRL (position = value + 0.5 truncated, string = the
// field's text); values set by the program send nothing. Built in two steps: default
// construction, then Create. User-interface thread only.

#include <wx/control.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

class wxSpinCtrlDbl;

// The text field of a wxSpinCtrlDbl: typed characters go to its owner's key handling,
// losing the focus reads the field into the value.
class wxSpinCtrlDblTextCtrl : public wxTextCtrl
{
public:
    wxSpinCtrlDblTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = 0, const wxValidator& validator = wxDefaultValidator,
                          const wxString& name = wxTextCtrlNameStr);
    ~wxSpinCtrlDblTextCtrl() override;

    // The control this field belongs to; cleared by the owner when it goes first.
    wxSpinCtrlDbl* m_owner;

protected:
    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    wxDECLARE_EVENT_TABLE();
};

class wxSpinCtrlDbl : public wxControl
{
public:
    wxSpinCtrlDbl() { Init(); }
    ~wxSpinCtrlDbl() override;

    // digits: the number of significant digits shown, -1 for the format's default (six).
    // An empty value text shows the initial value; another is shown as it is.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                double min = 0.0, double max = 100.0, double initial = 0.0, double increment = 1.0,
                int digits = -1, const wxString& name = "wxSpinCtrlDbl");

    // Shows v when it is in range; the value becomes what the field then shows (rounded
    // to the format's digits). Sends no event; a value out of range is ignored.
    virtual void SetValue(double value);
    // A number in the text is set as a value; other text is put into the field only when
    // force is given, and the value stays.
    virtual void SetValue(const wxString& text, bool force);
    // The initial value given to Create.
    virtual void SetToDefaultValue();
    // A range is in force while the maximum is not below the minimum.
    virtual bool HasRange() const;
    virtual bool InRange(double value) const;
    // Reads the field into the value, clamped to the range; the field always shows the
    // value in force afterwards. The update event (when asked) only for a changed value;
    // text that is no number is replaced by the current value without one.
    virtual void SyncSpinToText(bool send_event = true);

    double GetValue() const { return m_value; }
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    double GetIncrement() const { return m_increment; }

    // Below -1 nothing changes; otherwise sets the digits and the format and rewrites
    // the field.
    void SetDigits(int digits);

    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;
    bool SetFont(const wxFont& font) override;

    void OnChar(wxKeyEvent& event);

protected:
    void Init();
    wxSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int flags = wxSIZE_AUTO) override;
#if wxUSE_TOOLTIPS
    void DoSetToolTip(wxToolTip* tip) override;
#endif

    void OnSpinUp(wxSpinEvent& event);
    void OnSpinDown(wxSpinEvent& event);
    void OnSpinTrack(wxSpinEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    // value written with m_format, with a decimal point in every locale.
    wxString FormatValue(double value) const;
    void SendUpdateEvent();

    wxSpinButton* m_spin;
    wxSpinCtrlDblTextCtrl* m_text;
    double m_min;
    double m_max;
    double m_value;
    double m_default;
    double m_increment;
    int m_digits;
    wxString m_format;

private:
    friend class wxSpinCtrlDblTextCtrl;

    wxDECLARE_DYNAMIC_CLASS(wxSpinCtrlDbl);
    wxDECLARE_EVENT_TABLE();
};

#endif
