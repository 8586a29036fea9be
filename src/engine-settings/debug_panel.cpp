/*
 * Builds a page of two check boxes and one level slider and keeps them in step with the integer
 * store. The controls take their ids from DO_CBOX and DO_SLI, and the inherited handlers use those
 * ids to find the key to write. RefreshControls goes the other way, from store to controls, and
 * gives the page its first values.
 */
#include "engine-settings/debug_panel.h"

#include "engine-settings/enginevalues.h"
#include "engine-settings/settingtables.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

// Check-box clicks reach the base's handler through its table.
wxBEGIN_EVENT_TABLE(debug_panel, abstract_panel)
    EVT_SLIDER(wxID_ANY, abstract_panel::OnSliderChanged)
wxEND_EVENT_TABLE()

debug_panel::debug_panel(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style)
    : abstract_panel(parent, id, title, pos, size, style)
{
    wxLogDebug("debug_panel::debug_panel( %d )", id);

    m_main_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_column = new wxBoxSizer(wxVERTICAL);
    m_group = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Debug Options")), wxVERTICAL);

    // With two states only, the box reports checked or unchecked, which the base's handler stores
    // as 1 or 0.
    m_catch_ai_exceptions = new wxCheckBox(this, DO_CBOX[0].id, DO_CBOX[0].label, wxDefaultPosition, wxDefaultSize,
                                           wxCHK_2STATE);
    m_stdout_debug = new wxCheckBox(this, DO_CBOX[1].id, DO_CBOX[1].label, wxDefaultPosition, wxDefaultSize,
                                    wxCHK_2STATE);
    // The range limits what the user can store to 0 through 10; the starting 0 lasts only until
    // the refresh below.
    m_verbose_level = new wxSlider(this, DO_SLI[0].id, 0, 0, 10, wxDefaultPosition, wxSize(200, -1),
                                   wxSL_HORIZONTAL | wxSL_LABELS);
    m_catch_ai_exceptions->SetToolTip(DO_CBOX[0].tooltip[0]);
    m_stdout_debug->SetToolTip(DO_CBOX[1].tooltip[0]);
    m_verbose_level->SetToolTip(DO_SLI[0].tooltip[0]);

    m_group->Add(0, 10);
    m_group->Add(m_catch_ai_exceptions, 0, wxTOP, 5);
    m_group->Add(m_stdout_debug, 0, wxTOP, 5);
    m_group->Add(0, 10);
    m_group->Add(new wxStaticText(this, wxID_ANY, DO_SLI[0].label), 0, wxTOP, 15);
    m_group->Add(m_verbose_level, 0, wxTOP, 5);
    m_group->Add(0, 10);

    m_column->Add(0, 5);
    m_column->Add(m_group, 0, wxEXPAND | wxALL, 5);
    m_main_sizer->Add(10, 0);
    m_main_sizer->Add(m_column, 0, wxEXPAND | wxTOP, 5);

    // Must follow the creation of the controls, since it writes to all three. The scope passed
    // here is ignored by this page.
    RefreshControls(kRefreshEverything);
    SetSizer(m_main_sizer, true);
}

debug_panel::~debug_panel() = default;

void debug_panel::RefreshControls(int)
{
    // Controls set from here send no events. A check value other than 0 and 1 shows checked,
    // a level beyond 10 at the slider's end; the store keeps either until the user acts.
    m_catch_ai_exceptions->SetValue(EngineIntValue(DO_CBOX[0].key) != 0);
    // A key missing from the store reads as 0, so its box shows unchecked and the level slider
    // stands at 0.
    m_stdout_debug->SetValue(EngineIntValue(DO_CBOX[1].key) != 0);
    m_verbose_level->SetValue(EngineIntValue(DO_SLI[0].key));
}
