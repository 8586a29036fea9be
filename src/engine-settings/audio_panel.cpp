/*
 * Builds a page of three labelled sliders and keeps them in step with the integer store. Each
 * slider carries the id of its AO_SLI row, which lets the inherited slider handler find the key to
 * write when the user moves it. The opposite direction is RefreshControls, which the constructor
 * runs once the sliders exist.
 */
#include "engine-settings/audio_panel.h"

#include "engine-settings/enginevalues.h"
#include "engine-settings/settingtables.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

// Names the same handler as the base's table; events of other kinds pass on to that table.
wxBEGIN_EVENT_TABLE(audio_panel, abstract_panel)
    EVT_SLIDER(wxID_ANY, abstract_panel::OnSliderChanged)
wxEND_EVENT_TABLE()

audio_panel::audio_panel(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style)
    : abstract_panel(parent, id, title, pos, size, style)
{
    wxLogDebug("audio_panel::audio_panel( %d )", id);

    m_main_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_column = new wxBoxSizer(wxVERTICAL);
    m_group = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, _("Audio Options"), wxDefaultPosition, wxSize(230, 100)), wxVERTICAL);

    // On the page the global volume comes first, then the number of sounds (the table's
    // first row), then the reply volume.
    const SettingControl& volume = AO_SLI[1];
    // The row numbers tie each slider to its setting, and RefreshControls repeats them, so a
    // change of order in AO_SLI has to be made in both places.
    const SettingControl& sounds = AO_SLI[0];
    const SettingControl& replies = AO_SLI[2];
    const long style_flags = wxSL_HORIZONTAL | wxSL_LABELS;
    // The starting value 0 is replaced by the stored one before the constructor ends. The ranges
    // differ: 0 to 100 here, then 0 to 128 and 0 to 150.
    m_sound_volume = new wxSlider(this, volume.id, 0, 0, 100, wxDefaultPosition, wxSize(200, -1), style_flags);
    m_max_sounds = new wxSlider(this, sounds.id, 0, 0, 128, wxDefaultPosition, wxSize(200, -1), style_flags);
    m_unit_reply_volume = new wxSlider(this, replies.id, 0, 0, 150, wxDefaultPosition, wxSize(200, -1), style_flags);
    m_sound_volume->SetToolTip(volume.tooltip[0]);
    m_max_sounds->SetToolTip(sounds.tooltip[0]);
    m_unit_reply_volume->SetToolTip(replies.tooltip[0]);
    m_max_sounds->SetTickFreq(12);
    m_sound_volume->SetTickFreq(10);
    m_unit_reply_volume->SetTickFreq(10);

    m_group->Add(new wxStaticText(this, wxID_ANY, volume.label), 0, wxTOP, 15);
    m_group->Add(m_sound_volume, 0);
    m_group->Add(new wxStaticText(this, wxID_ANY, sounds.label), 0, wxTOP, 15);
    m_group->Add(m_max_sounds, 0);
    m_group->Add(new wxStaticText(this, wxID_ANY, replies.label), 0, wxTOP, 15);
    m_group->Add(m_unit_reply_volume, 0, wxBOTTOM, 15);

    m_column->Add(0, 5);
    m_column->Add(m_group, 0, wxEXPAND | wxALL, 5);
    m_main_sizer->Add(10, 0);
    m_main_sizer->Add(m_column, 0, wxEXPAND | wxTOP, 5);

    // Needs all three sliders to exist. Called from this constructor, it runs this class's
    // version, not the empty one in the base.
    RefreshControls(kRefreshEverything);
    SetSizer(m_main_sizer, true);
}

audio_panel::~audio_panel() = default;

void audio_panel::RefreshControls(int)
{
    // Sliders set from here send no events; a value beyond a range shows at its end and
    // stays in the store until the user moves that slider.
    m_max_sounds->SetValue(EngineIntValue(AO_SLI[0].key));
    // A key that the store lacks reads as 0, which puts the slider at its left end.
    m_sound_volume->SetValue(EngineIntValue(AO_SLI[1].key));
    m_unit_reply_volume->SetValue(EngineIntValue(AO_SLI[2].key));
}
