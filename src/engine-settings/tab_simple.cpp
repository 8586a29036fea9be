/*
 * Builds the page with a few coarse choices: quality level, detail level, resolution and sound
 * volume, plus a button that leads to expert mode. The level choices start from the texts kept in
 * the editor's settings, while the resolution and the volume come from the engine's values.
 * Changes go by control id to the handlers of the base class. SaveSimpleChoices writes the texts
 * of the three choices back to the editor's settings, and the button asks the owning frame to swap
 * the pages.
 */
#include "engine-settings/tab_simple.h"

#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "engine-settings/editorutils.h"
#include "engine-settings/enginevalues.h"
#include "engine-settings/presets.h"
#include "engine-settings/settings_frame.h"
#include "engine-settings/settingtables.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <exception>
#include <iterator>

namespace {

// A reference, not a copy: the table's strings are set up in another source file, and the order of
// initialisation between source files is not fixed. Copying the row here could read it before it
// exists.
const SettingControl& kSoundVolumeRow = AO_SLI[1];

const wxSize kChoiceSize(220, 21);

// The line breaks set the width of the text, as nothing on the page wraps it. It is shown as
// written, without a translation lookup.
const wxString kInfoText =
    "These options let you roughly control Tarnel's rendering.\n"
    "For more speed try lowering the settings.\n"
    "Full control over all settings is available in the\n"
    "\"Expert mode\", either click on the button on the\n"
    "right or use the \"Mode\" menu in the top menubar.\n"
    "You can go back to this mode at any time by choosing\n"
    "\"Simple mode\" from the \"Mode\" menu.\n"
    "If you encounter error messages concerning graphics\n"
    "when running Tarnel it might be necessary to disable\n"
    " some options in expert mode.\n";

// N is deduced from the array, so the length cannot disagree with the list. A plain pointer will
// not compile here.
template <std::size_t N>
wxArrayString Entries(const wxString (&texts)[N])
{
    // The entries are copied, which lets the constructor append to the resolution list without
    // touching the shared table.
    return wxArrayString(N, texts);
}

// A read-only choice showing the entry that equals the text; none when no entry does, so a
// stored text that is no level name shows no level.
wxComboBox* MakeChoice(wxWindow* parent, int id, const wxArrayString& entries, const wxString& shown,
                       const wxString& tooltip)
{
    auto* choice = new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, kChoiceSize, entries,
                                  wxCB_DROPDOWN | wxCB_READONLY);
    // The second argument makes the search case-sensitive, so a stored text differing only in case
    // counts as not found. The selection made below sends no event and therefore stores nothing.
    const int shown_at = choice->FindString(shown, true);
    if (shown_at != wxNOT_FOUND)
        choice->SetSelection(shown_at);
    choice->SetToolTip(tooltip);
    return choice;
}

// The resolution choice's last entry, "<width> x <height> (current)": the values in the
// stores while they hold unsaved changes, else the engine's configuration, read in one
// guarded step; a value that cannot be read shows as 0.
wxString CurrentResolutionEntry()
{
    const wxString width_key = RC_TEXT[0].key;
    const wxString height_key = RC_TEXT[1].key;
    int width = 0;
    int height = 0;
    if (engine_settings_changed) {
        width = EngineIntValue(width_key);
        height = EngineIntValue(height_key);
    } else {
        // The two reads run in order and the assignments already made survive a failure. If the
        // width gives 1280 and the height then throws, the entry reads 1280 x 0; if the width
        // throws, the height is not tried and both stay 0.
        try {
            width = corvanelib().GetTarnelConfigInt(width_key, static_cast<int>(ToLongDecimal(RC_TEXT[0].default_value)));
            height =
                corvanelib().GetTarnelConfigInt(height_key, static_cast<int>(ToLongDecimal(RC_TEXT[1].default_value)));
        } catch (const std::exception&) {
            // The binding has logged it; what was not read shows as 0.
        }
    }
    // Only the suffix goes through translation; the numbers are formatted apart from it, so a
    // translation cannot disturb them. A width of 1920 and a height of 1080 give "1920 x 1080
    // (current)" when the suffix is untranslated.
    return wxString::Format("%d", width) + " x " + wxString::Format("%d", height) + _(" (current)");
}

} // namespace

wxBEGIN_EVENT_TABLE(tab_simple, abstract_panel)
    EVT_SLIDER(wxID_ANY, abstract_panel::OnSliderChanged)
    EVT_CHECKBOX(wxID_ANY, abstract_panel::OnCheckBoxChanged)
    EVT_COMBOBOX(wxID_ANY, tab_simple::OnComboChange)
    EVT_BUTTON(kExpertModeButtonId, tab_simple::OnExpertModeButton)
wxEND_EVENT_TABLE()

tab_simple::tab_simple(settings_frame* frame, wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos, const wxSize& size, long style)
    : abstract_panel(parent, id, title, pos, size, style), m_frame(frame)
{
    wxLogDebug("tab_simple::tab_simple( %d, %s )", id, title);

    // The nesting is page, left column, titled box, inner grid. The options grid has two columns,
    // so each setting must add its label and then its control; a missing item would shift all the
    // later pairs.
    m_main_sizer = new wxFlexGridSizer(2, 1, 1);
    m_left_column = new wxFlexGridSizer(1, 15, 0);
    m_options_grid = new wxFlexGridSizer(2, 10, 10);
    m_info_column = new wxFlexGridSizer(1, 15, 10);
    m_options_box = new wxStaticBoxSizer(wxVERTICAL, this, _("Options"));
    m_info_box = new wxStaticBoxSizer(wxVERTICAL, this, _("Info"));

    // Shows the level name last saved, not one worked out from the engine's present values.
    // Settings changed one by one in expert mode are thus not reflected here.
    m_quality_choice = MakeChoice(this, kQualityLevelChoiceId, Entries(quality_level_names),
                                  settings().GetKelvaneSimpleQuality(),
                                  _("Sets all quality options to predefined values according to your choice."));
    m_options_grid->Add(new wxStaticText(this, wxID_ANY, "Graphics quality"), 0, wxTOP | wxBOTTOM, 15);
    m_options_grid->Add(m_quality_choice, 0, wxTOP | wxBOTTOM, 15);

    m_detail_choice = MakeChoice(this, kDetailLevelChoiceId, Entries(detail_level_names),
                                 settings().GetKelvaneSimpleDetail(),
                                 _("Sets all detail options to predefined values according to your choice."));
    m_options_grid->Add(new wxStaticText(this, wxID_ANY, "Graphics detail"), 0);
    m_options_grid->Add(m_detail_choice, 0, wxBOTTOM, 15);

    // The current resolution is appended and then also passed as the text to show, so the search
    // in MakeChoice is sure to find it. The page opens on the current resolution, whatever text
    // SaveSimpleChoices stored earlier.
    wxArrayString resolutions = Entries(resolution_choices);
    const wxString current = CurrentResolutionEntry();
    resolutions.Add(current);
    m_resolution_choice = MakeChoice(
        this, kResolutionChoiceId, resolutions, current,
        _("Select the resolution fitting your monitor(s).\n"
          "Selecting a dual screen resolution will automatically enable dual screen mode.\n"
          "If the appropiate resolution is not available you can set it manually in expert mode.\n"
          "Please also contact the author so it can be added in future releases."));
    m_options_grid->Add(new wxStaticText(this, wxID_ANY, "Screen resolution"), 0);
    m_options_grid->Add(m_resolution_choice, 0, wxBOTTOM, 15);

    // The row's id lets the base's slider handler find the volume setting. The range is 0 to 100,
    // and the starting 0 is replaced by the refresh at the end of the constructor.
    m_sound_slider = new wxSlider(this, kSoundVolumeRow.id, 0, 0, 100, wxDefaultPosition, wxSize(200, -1),
                                  wxSL_HORIZONTAL | wxSL_LABELS);
    m_sound_slider->SetToolTip(kSoundVolumeRow.tooltip[0]);
    m_options_grid->Add(new wxStaticText(this, wxID_ANY, kSoundVolumeRow.label), 0, wxTOP, 15);
    m_options_grid->Add(m_sound_slider, 0, wxBOTTOM, 15);

    m_info_text = new wxStaticText(this, wxID_ANY, kInfoText);
    m_info_column->Add(m_info_text, 0, wxALL, 10);

    m_expert_button = new wxButton(this, kExpertModeButtonId, "Switch to expert mode", wxDefaultPosition,
                                   wxDefaultSize, wxBU_EXACTFIT);

    m_options_box->Add(m_options_grid, 1, wxEXPAND);
    m_info_box->Add(m_info_column, 1, wxEXPAND);
    m_left_column->Add(m_options_box, 1, wxEXPAND);
    m_left_column->Add(m_info_box, 1, wxEXPAND);
    m_main_sizer->Add(m_left_column, 1, wxEXPAND | wxALL, 15);
    m_main_sizer->Add(m_expert_button, 0, wxALIGN_CENTER | wxLEFT, 35);

    // Needs the slider to exist already, since the refresh uses it unchecked.
    RefreshControls(kRefreshEverything);
    SetSizer(m_main_sizer);
}

tab_simple::~tab_simple() = default;

// Ignores the scope and updates the volume only. The three choices keep what they show, so a
// resolution changed elsewhere does not alter the "(current)" entry until the page is built again.
void tab_simple::RefreshControls(int)
{
    m_sound_slider->SetValue(EngineIntValue(kSoundVolumeRow.key));
}

void tab_simple::OnComboChange(wxCommandEvent& event)
{
    abstract_panel::OnComboChange(event);
}

// Saves the texts as displayed, not positions or engine numbers. The resolution may therefore be
// stored with its "(current)" suffix, and a level choice with nothing selected stores an empty
// text.
void tab_simple::SaveSimpleChoices()
{
    Settings& store = settings();
    store.SetKelvaneSimpleDetail(m_detail_choice->GetValue());
    store.SetKelvaneSimpleRes(m_resolution_choice->GetValue());
    store.SetKelvaneSimpleQuality(m_quality_choice->GetValue());
}

void tab_simple::OnExpertModeButton(wxCommandEvent&)
{
    // The switch takes this page out of the notebook; nothing of it is touched afterwards.
    m_frame->SwitchToExpertMode();
}
