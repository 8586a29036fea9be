#ifndef VX_ENGINE_SETTINGS_TAB_QUALITY_VIDEO_H
#define VX_ENGINE_SETTINGS_TAB_QUALITY_VIDEO_H

// The expert page of the video mode and the rendering quality: the screen switches and
// resolution, the depth buffer, the render-quality switches, the water quality,
// anti-aliasing and the settings of bump-mapped water. The bump-water controls are
// enabled only while the water quality is "Bump-mapped".
//
// Filling the resolution fields sends their text events, which store the numbers shown
// and mark the settings changed: building the page, and every full refresh, leaves
// engine_settings_changed set.

#include "engine-settings/abstract_panel.h"
#include "engine-settings/settingtables.h"

#include <iterator>
#include <vector>

class wxBoxSizer;
class wxCheckBox;
class wxComboBox;
class wxFlexGridSizer;
class wxRadioButton;
class wxSlider;
class wxSpinCtrlDbl;
class wxStaticBoxSizer;
class wxTextCtrl;

// Parts of the page that RefreshControls can show again besides everything.
constexpr int kRefreshQuality = 2001;     // render-quality and anti-aliasing controls, depth buffer
constexpr int kRefreshResolution = 2002;  // the width and height fields
constexpr int kRefreshBumpWater = 2003;   // the bump-water group, enabled by the water quality

class tab_quality_video : public abstract_panel
{
public:
    tab_quality_video(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~tab_quality_video() override;

    // The water quality decides whether the bump-water group is enabled; every choice
    // is then stored by the base.
    void OnComboChange(wxCommandEvent& event) override;
    // One of the scopes above, or kRefreshEverything; any other value does nothing.
    void RefreshControls(int what) override;

private:
    void BuildVideoModeGroup();
    void BuildDepthBufferGroup();
    void BuildRenderQualityGroup();
    void BuildAntiAliasingGroup();
    void BuildBumpWaterGroup();
    void RefreshQuality();
    void RefreshResolution();
    void RefreshBumpWater();

    // Controls and sizers belong to the page's window tree.
    wxComboBox* m_water_quality;
    wxCheckBox* m_video_boxes[std::size(VO_BOX)];
    wxTextCtrl* m_width;
    wxTextCtrl* m_height;
    // At the positions of the QA_CBOX rows; the HighResLos row has no control here.
    wxCheckBox* m_quality_boxes[std::size(QA_CBOX)];
    wxSlider* m_anti_aliasing;
    wxRadioButton* m_depth16;
    wxRadioButton* m_depth24;
    wxFlexGridSizer* m_main_sizer;
    wxFlexGridSizer* m_column1;
    wxFlexGridSizer* m_column2;
    wxFlexGridSizer* m_column3;
    wxFlexGridSizer* m_quality_group;
    wxFlexGridSizer* m_video_group;
    wxFlexGridSizer* m_anti_aliasing_group;
    wxFlexGridSizer* m_depth_group;
    wxBoxSizer* m_bump_water_group;
    wxStaticBoxSizer* m_quality_box;
    wxStaticBoxSizer* m_video_box;
    wxStaticBoxSizer* m_anti_aliasing_box;
    wxStaticBoxSizer* m_depth_box;
    wxStaticBoxSizer* m_bump_water_box;
    // Whether the bump-water group is to be enabled when it is next refreshed.
    bool m_bump_water_enabled;
    // In the order of the W4_CONTROLS rows: four check boxes, the reflection size and
    // refraction combo boxes, the anisotropy control.
    std::vector<wxWindow*> m_bump_water_controls;
    wxSpinCtrlDbl* m_anisotropy;

    wxDECLARE_EVENT_TABLE();
};

#endif
