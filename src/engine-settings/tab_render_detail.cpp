#include "engine-settings/tab_render_detail.h"

#include "engine-settings/enginevalues.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cstddef>

const SliderRange render_detail_ranges[] = {
    {1024, 8192},  // ShadowMapSize: the slider snaps to the four sizes
    {600, 3000},   // TreeRadius
    {20, 120},     // GroundDetail
    {100, 600},    // UnitLodDist
    {0, 10},       // GrassDetail
    {0, 1},        // GroundDecals: off or on
    {100, 1000},   // UnitIconDist
    {1000, 20000}, // MaxParticles
};

wxBEGIN_EVENT_TABLE(tab_render_detail, abstract_panel)
    EVT_SLIDER(wxID_ANY, abstract_panel::OnSliderChanged)
wxEND_EVENT_TABLE()

tab_render_detail::tab_render_detail(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                     const wxSize& size, long style)
    : abstract_panel(parent, id, title, pos, size, style)
{
    wxLogDebug("tab_render_detail::tab_render_detail( %d )", id);

    m_halves = new wxGridSizer(2, 15, 5);
    m_main_sizer = new wxGridSizer(1, 0, 0);
    m_left = new wxFlexGridSizer(2, 35, 10);
    m_right = new wxFlexGridSizer(2, 35, 10);
    m_box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Rendering detail levels")), wxVERTICAL);
    for (wxFlexGridSizer* half : {m_left, m_right}) {
        half->AddGrowableCol(0);
        half->AddGrowableCol(1);
    }

    // Rows 0 to 3 on the left, 4 to 7 on the right, each as label then slider.
    for (std::size_t i = 0; i < std::size(RO_SLI); ++i) {
        m_sliders[i] = new wxSlider(this, RO_SLI[i].id, 0, render_detail_ranges[i].min, render_detail_ranges[i].max,
                                    wxDefaultPosition, wxSize(180, -1), wxSL_HORIZONTAL | wxSL_LABELS);
        m_sliders[i]->SetToolTip(RO_SLI[i].tooltip[0]);
        wxFlexGridSizer* half = i < std::size(RO_SLI) / 2 ? m_left : m_right;
        half->Add(new wxStaticText(this, wxID_ANY, RO_SLI[i].label), 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        half->Add(m_sliders[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    for (wxFlexGridSizer* half : {m_left, m_right}) {
        half->Fit(this);
        half->SetSizeHints(this);
    }

    m_halves->Add(m_left, 0, wxALL, 5);
    m_halves->Add(m_right, 0, wxALL | wxALIGN_RIGHT, 5);
    m_box->Add(m_halves, 0, wxALL, 5);
    m_main_sizer->Add(m_box, 0, wxALL, 15);

    RefreshControls(kRefreshEverything);
    SetSizer(m_main_sizer, true);
}

tab_render_detail::~tab_render_detail() = default;

void tab_render_detail::RefreshControls(int)
{
    // A value beyond a slider's range shows at its end; the store keeps it until the slider
    // moves. Sliders set from here send no events.
    for (std::size_t i = 0; i < std::size(RO_SLI); ++i)
        m_sliders[i]->SetValue(EngineIntValue(RO_SLI[i].key));
}
