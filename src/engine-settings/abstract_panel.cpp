/*
 * Turns the events of a page's controls into writes to the shared value stores. The event table
 * accepts any id, and each handler works out the setting from the window id, either as an offset
 * into a table with consecutive ids or by comparison with one fixed id. Some controls store what
 * they show, while others pass through a snapping step, a parallel value array or a preset list
 * first, and one choice may write several keys. An id that matches no setting leaves the stores
 * alone.
 */
#include "engine-settings/abstract_panel.h"

#include "engine-settings/editorutils.h"
#include "engine-settings/enginevalues.h"
#include "engine-settings/presets.h"
#include "engine-settings/settingtables.h"
#include "widgets/wxspinctrldbl.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/log.h>
#include <wx/slider.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace {

// The row of a table whose consecutive ids hold the window id (among its first count
// rows), or null.
template <std::size_t N>
const SettingControl* RowById(const SettingControl (&table)[N], int id, std::size_t count = N)
{
    // Only the first row's id is read, so a table must keep its ids rising by one per row. If the
    // first id were 300, id 302 would give row 2. A table whose first id is negative matches
    // nothing.
    const int first = table[0].id;
    if (first < 0 || id < first || id - first >= static_cast<int>(count))
        return nullptr;
    return &table[id - first];
}

// The whole text as a base-10 integer that fits the store (long has 64 bits here).
bool ParseStoredInt(const wxString& text, int& value)
{
    // strtoll would skip leading white space, so the first character is tested here and " 12" is
    // refused. An empty text is refused as well.
    const std::string narrow = text.utf8_string();
    if (narrow.empty() || !(isdigit(static_cast<unsigned char>(narrow[0])) || narrow[0] == '-' || narrow[0] == '+'))
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(narrow.c_str(), &end, 10);
    // Refuses, in order, a number too large for long long, a sign without digits such as "-",
    // trailing text as in "12px", and a number outside int such as 3000000000. The caller's value
    // is untouched in each case.
    if (errno == ERANGE || end == narrow.c_str() || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// The limits are the midpoints of neighbouring sizes: (1024 + 2048) / 2 is 1536, so 1535 gives
// 1024 and 1536 gives 2048. Positions below or above the sizes end at 1024 or 8192.
int SnapShadowMapSize(int position)
{
    // A position exactly between two sizes takes the upper one.
    if (position < 1536)
        return 1024;
    if (position < 3072)
        return 2048;
    if (position < 6144)
        return 4096;
    return 8192;
}

} // namespace

wxBEGIN_EVENT_TABLE(abstract_panel, wxScrolledWindow)
    EVT_SLIDER(wxID_ANY, abstract_panel::OnSliderChanged)
    EVT_TEXT(wxID_ANY, abstract_panel::OnTextChanged)
    EVT_CHECKBOX(wxID_ANY, abstract_panel::OnCheckBoxChanged)
    EVT_RADIOBUTTON(wxID_ANY, abstract_panel::OnRadioSelected)
    EVT_SPINCTRL(wxID_ANY, abstract_panel::OnSpinChanged)
    // Through the virtual member: a page's override receives the event.
    EVT_COMBOBOX(wxID_ANY, abstract_panel::OnComboChange)
wxEND_EVENT_TABLE()

abstract_panel::abstract_panel(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style | wxTAB_TRAVERSAL | wxHSCROLL, title)
{
    // Scroll steps of 10 pixels and 62 steps each way give a virtual area of 620 by 620 pixels.
    SetScrollbars(10, 10, 62, 62);
}

abstract_panel::~abstract_panel() = default;

void abstract_panel::OnSliderChanged(wxCommandEvent& event)
{
    engine_settings_changed = true;
    auto* slider = wxDynamicCast(event.GetEventObject(), wxSlider);
    if (!slider)
        return;
    const int id = event.GetId();
    const int value = slider->GetValue();
    wxLogDebug("abstract_panel::OnSliderChanged( %d, %d )", id, value);

    // This row must be tested before the general RO_SLI lookup, which would also match it and
    // store the unsnapped position.
    if (id == RO_SLI[0].id) {
        const int snapped = SnapShadowMapSize(value);
        // Moves the thumb to the size that is stored, so a drag to 3000 jumps to 2048. Setting the
        // value from code sends no slider event, so the handler does not run again.
        slider->SetValue(snapped);
        engine_int_values[RO_SLI[0].key] = snapped;
    } else if (const SettingControl* row = RowById(RO_SLI, id)) {
        engine_int_values[row->key] = value;
    } else if (id == VO_SLI[0].id) {
        // One slider feeds two keys: position 0 stores 0 in both, while position 3 stores 1 in the
        // extension row's key and 3 in the slider's own.
        engine_int_values[VO_SLI_EXT[0].key] = value > 0 ? 1 : 0;
        engine_int_values[VO_SLI[0].key] = value;
    } else if (const SettingControl* row = RowById(AO_SLI, id)) {
        engine_int_values[row->key] = value;
    } else if (id == DO_SLI[0].id) {
        engine_int_values[DO_SLI[0].key] = value;
    } else if (const SettingControl* row = RowById(MO_SLI, id)) {
        // Each camera's speed row has its enabled flag at the same position.
        engine_int_values[row->key] = value;
        // The row's offset in MO_SLI indexes MO_SLI_EXT, so both tables must keep the same order.
        // A speed of 0 also switches the flag off.
        engine_int_values[MO_SLI_EXT[row - MO_SLI].key] = value > 0 ? 1 : 0;
    }
}

void abstract_panel::OnCheckBoxChanged(wxCommandEvent& event)
{
    engine_settings_changed = true;
    const int id = event.GetId();
    auto* box = wxDynamicCast(event.GetEventObject(), wxCheckBox);
    // Without a check box as the sender, the state carried by the event is used instead.
    const int value = (box ? box->GetValue() : event.IsChecked()) ? 1 : 0;
    wxLogDebug("abstract_panel::OnCheckBoxChanged( %d, %d )", id, value);

    // The tables are tried in turn and the first match wins, so their id ranges must not overlap.
    const SettingControl* row = RowById(VO_BOX, id);
    if (!row)
        row = RowById(QA_CBOX, id);
    if (!row)
        row = RowById(UI_CBOX, id);
    if (!row)
        row = RowById(DO_CBOX, id);
    if (!row)
        row = RowById(MO_CBOX, id);
    // The limit of 4 keeps the search to the leading rows; rows 4 and 5 of this table are combo
    // boxes and row 6 is the decimal spin control, each with its own handler.
    if (!row)
        row = RowById(W4_CONTROLS, id, 4);
    if (row)
        engine_int_values[row->key] = value;
}

void abstract_panel::OnRadioSelected(wxCommandEvent& event)
{
    engine_settings_changed = true;
    const int id = event.GetId();
    wxLogDebug("abstract_panel::OnRadioSelected( %d )", id);

    // The button's position in its table picks the value from a parallel array, so the third
    // button stores the array's third value. Reordering one without the other would store the
    // wrong choice.
    if (const SettingControl* row = RowById(VO_RBUT, id))
        engine_int_values[row->key] = depth_buffer_values[row - VO_RBUT];
    else if (const SettingControl* row = RowById(MO_RBUT, id))
        engine_int_values[row->key] = camera_mode_values[row - MO_RBUT];
}

void abstract_panel::OnSpinChanged(wxSpinEvent& event)
{
    // Unlike the other handlers, this one marks the settings changed only in a branch that stores
    // a value.
    const int id = event.GetId();
    wxLogDebug("abstract_panel::OnSpinChanged( %d )", id);

    if (id == UI_ZOOM[0].id) {
        auto* spin = wxDynamicCast(event.GetEventObject(), wxSpinCtrl);
        engine_int_values[UI_ZOOM[0].key] = spin ? spin->GetValue() : event.GetPosition();
        engine_settings_changed = true;
    } else if (id == W4_CONTROLS[6].id) {
        // The decimal spin control; its event's position is only the rounded value.
        if (auto* spin = dynamic_cast<wxSpinCtrlDbl*>(event.GetEventObject())) {
            engine_float_values[W4_CONTROLS[6].key] = static_cast<float>(spin->GetValue());
            engine_settings_changed = true;
        }
    }
}

void abstract_panel::OnTextChanged(wxCommandEvent& event)
{
    engine_settings_changed = true;
    const int id = event.GetId();
    // Other controls, combo boxes among them, send text events too, so only the two resolution
    // fields get a row.
    const SettingControl* row = nullptr;
    if (id == kResolutionWidthId)
        row = &RC_TEXT[0];
    else if (id == kResolutionHeightId)
        row = &RC_TEXT[1];
    if (!row)
        return;
    int value = 0;
    // Text events arrive while the user types. A text that does not parse, such as an emptied
    // field, keeps the last good number in the store.
    if (ParseStoredInt(event.GetString(), value))
        engine_int_values[row->key] = value;
}

void abstract_panel::OnComboChange(wxCommandEvent& event)
{
    engine_settings_changed = true;
    const int id = event.GetId();
    auto* combo = wxDynamicCast(event.GetEventObject(), wxComboBox);
    const wxString text = combo ? combo->GetValue() : event.GetString();
    wxLogDebug("abstract_panel::OnComboChange( %d, %s )", id, text);

    if (id == WR_COMBOX[0].id) {
        // A text outside the list gives a negative position, which is replaced by 0 and so selects
        // the first value.
        const int pos = PositionIn(water_quality_choices, text);
        engine_int_values[WR_COMBOX[0].key] = water_quality_values[pos < 0 ? 0 : pos];
    } else if (id == W4_CONTROLS[4].id) {
        // The number is taken from the text itself, not from its position in a list; a text
        // without a leading number stores 0.
        engine_int_values[W4_CONTROLS[4].key] = static_cast<int>(ToLongDecimal(text));
    } else if (id == W4_CONTROLS[5].id) {
        const int pos = PositionIn(refraction_choices, text);
        engine_int_values[W4_CONTROLS[5].key] = pos < 0 ? 0 : pos;
    } else if (id == kQualityLevelChoiceId) {
        // One quality choice overwrites the key of every row in both preset lists and one decimal
        // value. The second list is written later, so its value would stand for a key found in
        // both.
        for (const auto& preset : quality_presets)
            engine_int_values[preset.key] = preset.ValueAt(text);
        for (const auto& preset : bump_water_presets)
            engine_int_values[preset.key] = preset.ValueAt(text);
        engine_float_values[bump_water_anisotropy_preset.key] = bump_water_anisotropy_preset.ValueAt(text);
    } else if (id == kDetailLevelChoiceId) {
        for (const auto& preset : detail_presets)
            engine_int_values[preset.key] = preset.ValueAt(text);
    } else if (id == kResolutionChoiceId) {
        const int pos = PositionIn(resolution_choices, text);
        // A text outside the list changes nothing here, whereas the choices above fall back to the
        // first entry.
        if (pos >= 0) {
            engine_int_values[RC_TEXT[0].key] = resolution_widths[pos];
            engine_int_values[RC_TEXT[1].key] = resolution_heights[pos];
            // Resolutions from kFirstDualScreenResolution onwards set the second VO_BOX setting
            // and earlier ones clear it, so the list must keep its dual-screen entries at the end.
            engine_int_values[VO_BOX[1].key] = pos >= kFirstDualScreenResolution ? 1 : 0;
        }
    }
}

void abstract_panel::RefreshControls(int)
{
}
