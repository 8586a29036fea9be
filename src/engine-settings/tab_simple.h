#ifndef VX_ENGINE_SETTINGS_TAB_SIMPLE_H
#define VX_ENGINE_SETTINGS_TAB_SIMPLE_H

// The simple mode's page of combined options: a quality and a detail level, each setting a
// whole group of engine values at once, a screen resolution, the global sound volume, and
// the button to the expert mode. The two levels' texts are kept in the settings store; the
// levels are never worked out back from the values.

#include "engine-settings/abstract_panel.h"

class settings_frame;
class wxButton;
class wxComboBox;
class wxFlexGridSizer;
class wxSlider;
class wxStaticBoxSizer;
class wxStaticText;

constexpr int kExpertModeButtonId = 393;

class tab_simple : public abstract_panel
{
public:
    // The frame outlives the page; its notebook is the parent.
    tab_simple(settings_frame* frame, wxWindow* parent, wxWindowID id = wxID_ANY,
               const wxString& title = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0);
    ~tab_simple() override;

    // Shows the stored sound volume; the choices keep what they show.
    void RefreshControls(int what) override;
    void OnComboChange(wxCommandEvent& event) override;
    // Writes the three choices' texts, as shown, into the settings store (memory only).
    void SaveSimpleChoices();
    void OnExpertModeButton(wxCommandEvent& event);

private:
    wxComboBox* m_quality_choice = nullptr;
    wxComboBox* m_detail_choice = nullptr;
    wxComboBox* m_resolution_choice = nullptr;
    wxSlider* m_sound_slider = nullptr;
    wxButton* m_expert_button = nullptr;
    wxStaticText* m_info_text = nullptr;
    wxFlexGridSizer* m_main_sizer = nullptr;
    wxFlexGridSizer* m_left_column = nullptr;
    wxFlexGridSizer* m_options_grid = nullptr;
    wxFlexGridSizer* m_info_column = nullptr;
    wxStaticBoxSizer* m_options_box = nullptr;
    wxStaticBoxSizer* m_info_box = nullptr;
    settings_frame* m_frame;

    wxDECLARE_EVENT_TABLE();
};

#endif
