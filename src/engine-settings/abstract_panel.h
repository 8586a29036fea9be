#ifndef VX_ENGINE_SETTINGS_ABSTRACT_PANEL_H
#define VX_ENGINE_SETTINGS_ABSTRACT_PANEL_H

// Base of every page of the engine settings editor. A page creates its controls with the
// ids of their table rows; the handlers here turn any control's change into a write to
// the value stores (engine-settings/enginevalues.h) and mark the settings changed.
// A page's event table chains to this one.

#include <wx/event.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>

// Fixed ids of the simple page's choices.
constexpr int kQualityLevelChoiceId = 390;
constexpr int kDetailLevelChoiceId = 391;
constexpr int kResolutionChoiceId = 392;

// What RefreshControls is asked to show again; the frame always asks for everything.
constexpr int kRefreshEverything = 2000;

class abstract_panel : public wxScrolledWindow
{
public:
    abstract_panel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~abstract_panel() override;

    void OnSliderChanged(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnCheckBoxChanged(wxCommandEvent& event);
    void OnRadioSelected(wxCommandEvent& event);
    void OnSpinChanged(wxSpinEvent& event);

    // Combo-box selections arrive here through the virtual call, so a page's override
    // receives them; an override calls this one to store the choice.
    virtual void OnComboChange(wxCommandEvent& event);
    // Copies the stores into the page's controls; the base has none.
    virtual void RefreshControls(int what);

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
