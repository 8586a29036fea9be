#ifndef VX_ENGINE_SETTINGS_TAB_RENDER_DETAIL_H
#define VX_ENGINE_SETTINGS_TAB_RENDER_DETAIL_H

// The expert page of the engine's eight rendering detail levels, one slider each.

#include "engine-settings/abstract_panel.h"
#include "engine-settings/settingtables.h"

#include <iterator>

class wxFlexGridSizer;
class wxGridSizer;
class wxSlider;
class wxStaticBoxSizer;

struct SliderRange
{
    int min;
    int max;
};

// The range of each detail slider, at the positions of the RO_SLI rows. Every row's
// default lies within its range.
extern const SliderRange render_detail_ranges[std::size(RO_SLI)];

class tab_render_detail : public abstract_panel
{
public:
    tab_render_detail(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);
    ~tab_render_detail() override;

    // Shows the stores whatever the scope; writes nothing.
    void RefreshControls(int what) override;

private:
    // Controls and sizers belong to the page's window tree.
    wxSlider* m_sliders[std::size(RO_SLI)];
    wxGridSizer* m_halves;
    wxGridSizer* m_main_sizer;
    wxFlexGridSizer* m_left;
    wxFlexGridSizer* m_right;
    wxStaticBoxSizer* m_box;

    wxDECLARE_EVENT_TABLE();
};

#endif
