#ifndef VX_ENGINE_SETTINGS_SETTINGTABLES_H
#define VX_ENGINE_SETTINGS_SETTINGTABLES_H

// Every engine setting the editor knows, one row each. A page creates a row's control
// with the row's id, and the page base maps a control's id back to the row's key; so
// within a table the rows that have ids carry consecutive ids in row order.
//
// Labels, tooltips and the choice lists are shown as written: they are not passed
// through the translation catalogue.
//
// One definition serves every module; the array bounds below are checked against the
// rows by the compiler, and control_table_sizes is built from the arrays themselves.

#include <wx/string.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>

struct SettingControl
{
    wxString label;          // empty for rows without a control of their own
    wxString key;            // the engine configuration key
    int id;                  // window id of the row's control, -1 where none carries it
    wxString default_value;  // decimal text, read with ToLongDecimal
    wxString tooltip[1];     // empty where the row has none
};

extern const SettingControl UI_ZOOM[1];      // 385: integer spin control
extern const SettingControl RO_SLI[8];       // 100-107: sliders
extern const SettingControl VO_BOX[3];       // 250-252: check boxes
extern const SettingControl VO_RBUT[2];      // 280, 281: radio buttons
extern const SettingControl VO_SLI[1];       // 200: slider
extern const SettingControl VO_SLI_EXT[1];   // no control: follows the VO_SLI slider
extern const SettingControl AO_SLI[3];       // 400-402: sliders
extern const SettingControl QA_CBOX[12];     // 300-311: check boxes
extern const SettingControl UI_CBOX[17];     // 361-377: check boxes
extern const SettingControl MO_SLI[5];       // 660-664: sliders
extern const SettingControl MO_SLI_EXT[5];   // no control: each follows the MO_SLI slider of its row
extern const SettingControl DO_SLI[1];       // 500: slider
extern const SettingControl DO_CBOX[2];      // 540, 541: check boxes
extern const SettingControl WR_COMBOX[1];    // 320: combo box of water_quality_choices
extern const SettingControl MO_CBOX[2];      // 650, 651: check boxes
extern const SettingControl MO_RBUT[5];      // 680-684: radio buttons
extern const SettingControl RC_TEXT[2];      // text fields with the fixed ids below
extern const SettingControl W4_CONTROLS[7];  // 720-723 check boxes, 724 and 725 combo boxes, 726 decimal spin

// The RC_TEXT rows carry no id; their text fields have these.
constexpr int kResolutionWidthId = 1111;
constexpr int kResolutionHeightId = 1112;

// Table name -> row count, exactly the eighteen tables. Constant: a lookup never adds.
extern const std::map<wxString, int> control_table_sizes;

// The rows that loading reads: 72 integer rows (InvertMouse and MiniMapFullProxy come
// twice, the later row's answer stays) and the one decimal row.
extern const SettingControl int_setting_rows[72];
extern const SettingControl float_setting_rows[1];

// Choices of the combo boxes.
extern const wxString water_quality_choices[5];    // ReflectiveWater: 0, 1, 3, 2, 4
extern const wxString refraction_choices[3];       // BumpWaterRefraction: the position
extern const wxString reflection_size_choices[4];  // BumpWaterTexSizeReflection: the number read

// Engine values at the positions of the rows or choices, the same in both directions:
// the handlers store them, the pages select by them. The camera numbers are the engine's
// and do not follow the buttons; the third and fourth water choices swap their numbers.
extern const int depth_buffer_values[2];   // VO_RBUT rows
extern const int camera_mode_values[5];    // MO_RBUT rows
extern const int water_quality_values[5];  // water_quality_choices

// The position of an item in one of the lists above, -1 when it is not there.
template <class T, std::size_t N>
int PositionIn(const T (&list)[N], const T& item)
{
    const T* found = std::find(std::begin(list), std::end(list), item);
    return found == std::end(list) ? -1 : static_cast<int>(found - std::begin(list));
}

#endif
