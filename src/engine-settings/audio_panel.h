#ifndef VX_ENGINE_SETTINGS_AUDIO_PANEL_H
#define VX_ENGINE_SETTINGS_AUDIO_PANEL_H

// The expert page of the engine's three sound settings, one slider each.

#include "engine-settings/abstract_panel.h"

class wxBoxSizer;
class wxSlider;
class wxStaticBoxSizer;

class audio_panel : public abstract_panel
{
public:
    audio_panel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~audio_panel() override;

    // Shows the stores whatever the scope; writes nothing.
    void RefreshControls(int what) override;

private:
    // Controls and sizers belong to the page's window tree.
    wxSlider* m_max_sounds;
    wxSlider* m_sound_volume;
    wxSlider* m_unit_reply_volume;
    wxBoxSizer* m_main_sizer;
    wxBoxSizer* m_column;
    wxStaticBoxSizer* m_group;

    wxDECLARE_EVENT_TABLE();
};

#endif
