#ifndef VX_ENGINE_SETTINGS_TAB_UI_H
#define VX_ENGINE_SETTINGS_TAB_UI_H

// The page of camera and interface settings, in simple and in expert mode: the scroll
// speed of each camera mode (0 takes the mode out of the in-game cycle), the camera the
// engine starts in, the zoom speed of the mouse wheel and the interface switches.

#include "engine-settings/abstract_panel.h"
#include "engine-settings/settingtables.h"

#include <iterator>

class wxCheckBox;
class wxFlexGridSizer;
class wxRadioButton;
class wxSlider;
class wxSpinCtrl;
class wxStaticBoxSizer;

class tab_ui : public abstract_panel
{
public:
    tab_ui(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~tab_ui() override;

    // Shows the stores whatever the scope; writes nothing.
    void RefreshControls(int what) override;

private:
    // Controls and sizers belong to the page's window tree.
    wxSlider* m_scroll_speeds[std::size(MO_SLI)];
    wxRadioButton* m_overhead;            // the MO_RBUT rows, in row order
    wxRadioButton* m_rotatable_overhead;
    wxRadioButton* m_total_war;
    wxRadioButton* m_first_person;
    wxRadioButton* m_free_camera;
    wxCheckBox* m_switches[std::size(UI_CBOX)];
    wxSpinCtrl* m_zoom;
    wxFlexGridSizer* m_main_sizer;
    wxFlexGridSizer* m_column1;
    wxFlexGridSizer* m_column3;
    wxFlexGridSizer* m_column2;
    wxStaticBoxSizer* m_zoom_box;
    wxStaticBoxSizer* m_scroll_box;
    wxStaticBoxSizer* m_camera_box;
    wxStaticBoxSizer* m_misc_box;

    wxDECLARE_EVENT_TABLE();
};

#endif
