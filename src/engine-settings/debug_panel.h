#ifndef VX_ENGINE_SETTINGS_DEBUG_PANEL_H
#define VX_ENGINE_SETTINGS_DEBUG_PANEL_H

// The expert page of the engine's debugging settings.

#include "engine-settings/abstract_panel.h"

class wxBoxSizer;
class wxCheckBox;
class wxSlider;
class wxStaticBoxSizer;

class debug_panel : public abstract_panel
{
public:
    debug_panel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~debug_panel() override;

    // Shows the stores whatever the scope; writes nothing.
    void RefreshControls(int what) override;

private:
    // Controls and sizers belong to the page's window tree.
    wxCheckBox* m_catch_ai_exceptions;
    wxCheckBox* m_stdout_debug;
    wxSlider* m_verbose_level;
    wxBoxSizer* m_main_sizer;
    wxBoxSizer* m_column;
    wxStaticBoxSizer* m_group;

    wxDECLARE_EVENT_TABLE();
};

#endif
