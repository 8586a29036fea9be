/*
 * Builds a settings page from the rows of the setting tables and fills it with the engine's stored
 * values. Each setting's control carries its row's id, or a fixed id for the resolution fields, by
 * which the inherited handlers find the setting a change belongs to. The constructor makes the
 * sizers, runs the Build methods and only then refreshes, since refreshing goes through the
 * control members they set. The Refresh methods bring values from the stores to the controls; user
 * changes go back through the base handlers. m_bump_water_enabled links the water choice to the
 * bump-water group and must be set before RefreshBumpWater applies it.
 */
#include "engine-settings/tab_quality_video.h"

#include "core/conversion.h"
#include "engine-settings/enginevalues.h"
#include "widgets/wxspinctrldbl.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstddef>

namespace {

// The rows of the two groups of QA_CBOX check boxes; the row between them, HighResLos,
// has no control on this page.
constexpr std::size_t kLastRenderQualityRow = 8;
// The two loops that create the boxes cover rows 0 to 8 and rows 10 and 11, so entry 9 of
// m_quality_boxes stays null. Moving a row in QA_CBOX means adjusting both constants.
constexpr std::size_t kFirstAntiAliasingRow = 10;

// W4_CONTROLS rows that are no check boxes.
constexpr std::size_t kReflectionSizeRow = 4;
// From here on the constants serve twice: BuildBumpWaterGroup picks the row to create by them, and
// RefreshBumpWater uses them as case labels for positions in m_bump_water_controls.
constexpr std::size_t kRefractionRow = 5;
constexpr std::size_t kAnisotropyRow = 6;

// The engine's number for the last water choice. The values run 0, 1, 3, 2, 4, so position 4 holds
// 4; OnComboChange recognises the same choice by its text at position 4.
const int kBumpMappedWater = water_quality_values[4];

// The array arrives as a plain pointer, so count must be its real length, and there must be at
// least one entry because the first one is the initial text. The read-only style limits the user
// to the listed entries, which lets the stored number be derived from the choice.
wxComboBox* MakeChoice(wxWindow* parent, int id, const wxString* choices, int count)
{
    return new wxComboBox(parent, id, choices[0], wxDefaultPosition, wxSize(220, 21), count, choices,
                          wxCB_DROPDOWN | wxCB_READONLY);
}

} // namespace

// The resolution fields' text events are named here; those of the other ids, the
// anisotropy control's field among them, reach the same handler through the base.
wxBEGIN_EVENT_TABLE(tab_quality_video, abstract_panel)
    EVT_SLIDER(wxID_ANY, abstract_panel::OnSliderChanged)
    EVT_TEXT(kResolutionWidthId, abstract_panel::OnTextChanged)
    EVT_TEXT(kResolutionHeightId, abstract_panel::OnTextChanged)
    EVT_CHECKBOX(wxID_ANY, abstract_panel::OnCheckBoxChanged)
    EVT_SPINCTRL(wxID_ANY, abstract_panel::OnSpinChanged)
    EVT_RADIOBUTTON(wxID_ANY, abstract_panel::OnRadioSelected)
    // Through the virtual member, so that this page's override runs.
    EVT_COMBOBOX(wxID_ANY, abstract_panel::OnComboChange)
wxEND_EVENT_TABLE()

tab_quality_video::tab_quality_video(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                     const wxSize& size, long style)
    : abstract_panel(parent, id, title, pos, size, style), m_quality_boxes(), m_bump_water_enabled(false)
{
    wxLogDebug("tab_quality_video::tab_quality_video( %d )", id);

    // The first number is the count of columns: three for the page, one for each column and group,
    // so items added to a column or group stack downwards in the order they are added.
    m_main_sizer = new wxFlexGridSizer(3, 0, 0);
    m_column1 = new wxFlexGridSizer(1, 15, 0);
    m_column2 = new wxFlexGridSizer(1, 15, 0);
    m_column3 = new wxFlexGridSizer(1, 15, 0);
    m_quality_group = new wxFlexGridSizer(1, 15, 10);
    m_video_group = new wxFlexGridSizer(1, 15, 10);
    m_anti_aliasing_group = new wxFlexGridSizer(1, 15, 10);
    m_depth_group = new wxFlexGridSizer(1, 5, 10);
    m_bump_water_group = new wxBoxSizer(wxVERTICAL);

    // The boxes come before any control, which are the page's own children: the controls
    // then lie above the boxes, and their creation order is the keyboard order.
    m_quality_box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Render Quality Options")), wxVERTICAL);
    m_video_box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Video Mode Options")), wxVERTICAL);
    m_anti_aliasing_box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Anti-Aliasing Options")),
                                               wxVERTICAL);
    m_depth_box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Z-/Depth-Buffer")), wxVERTICAL);
    m_bump_water_box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Bump-mapped Water")), wxVERTICAL);

    for (wxFlexGridSizer* group : {m_quality_group, m_video_group, m_anti_aliasing_group, m_depth_group})
        group->AddGrowableCol(0);

    // Keyboard order follows this sequence: video mode, depth buffer, render quality,
    // anti-aliasing, bump-mapped water. It differs from the order on screen, where the quality
    // column stands between the video and anti-aliasing columns.
    BuildVideoModeGroup();
    BuildDepthBufferGroup();
    BuildRenderQualityGroup();
    BuildAntiAliasingGroup();
    BuildBumpWaterGroup();

    wxSizer* const groups[] = {m_quality_group, m_video_group, m_anti_aliasing_group, m_depth_group,
                               m_bump_water_group};
    // Both calls act on the page and not on the group, so each pass replaces the size and minimum
    // size set by the pass before.
    for (wxSizer* group : groups) {
        group->Fit(this);
        group->SetSizeHints(this);
    }
    m_quality_box->Add(m_quality_group, 1, wxEXPAND);
    m_video_box->Add(m_video_group, 1, wxEXPAND);
    m_anti_aliasing_box->Add(m_anti_aliasing_group, 1, wxEXPAND);
    m_depth_box->Add(m_depth_group, 1, wxEXPAND);
    m_bump_water_box->Add(m_bump_water_group, 1, wxEXPAND);

    m_column1->Add(m_video_box, 1, wxEXPAND | wxALL, 5);
    m_column1->Add(m_depth_box, 1, wxEXPAND | wxALL, 5);
    m_column2->Add(m_quality_box, 1, wxEXPAND | wxALL, 5);
    m_column3->Add(m_anti_aliasing_box, 1, wxEXPAND | wxALL, 5);
    m_column3->Add(m_bump_water_box, 1, wxEXPAND | wxALL, 5);
    for (wxFlexGridSizer* column : {m_column1, m_column2, m_column3})
        m_main_sizer->Add(column, 0, wxEXPAND | wxALL, 10);

    // Has to follow all the Build methods, as the refresh uses their controls without checking,
    // apart from the quality boxes. Called from a constructor, the virtual function resolves to
    // this class's own version. SetSizer then hands the whole sizer tree to the page, which
    // deletes it.
    RefreshControls(kRefreshEverything);
    SetSizer(m_main_sizer, true);
}

tab_quality_video::~tab_quality_video() = default;

void tab_quality_video::BuildVideoModeGroup()
{
    for (std::size_t i = 0; i < std::size(VO_BOX); ++i) {
        m_video_boxes[i] = new wxCheckBox(this, VO_BOX[i].id, VO_BOX[i].label, wxDefaultPosition, wxDefaultSize,
                                          wxCHK_2STATE);
        m_video_boxes[i]->SetToolTip(VO_BOX[i].tooltip[0]);
        m_video_group->Add(m_video_boxes[i], 0, wxTOP, i == 0 ? 5 : 0);
    }

    // These ids are what the two EVT_TEXT entries match, because the RC_TEXT rows have none to
    // give. The fields start without a number; RefreshResolution supplies it.
    m_width = new wxTextCtrl(this, kResolutionWidthId, wxEmptyString, wxDefaultPosition, wxSize(60, 20));
    m_height = new wxTextCtrl(this, kResolutionHeightId, wxEmptyString, wxDefaultPosition, wxSize(60, 20));
    m_width->SetToolTip(RC_TEXT[0].tooltip[0]);
    m_height->SetToolTip(RC_TEXT[1].tooltip[0]);

    // The height field ends the row; a row cannot align its items horizontally.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_width);
    row->Add(5, 0);
    row->Add(new wxStaticText(this, wxID_ANY, "x"));
    row->Add(5, 0);
    row->Add(m_height);

    auto* block = new wxBoxSizer(wxVERTICAL);
    block->Add(new wxStaticText(this, wxID_ANY, _("Screen Resolution")), 1, wxEXPAND | wxTOP, 10);
    block->Add(row);
    m_video_group->Add(block);
    m_video_group->Add(0, 5);
}

void tab_quality_video::BuildDepthBufferGroup()
{
    m_depth_group->Add(new wxStaticText(this, wxID_ANY, _("Resolution in bit")), 0, wxTOP, 15);
    // wxRB_GROUP opens a new radio group, and the 24-bit button joins it by being created next
    // without that style. Another radio button created between them, or the style on the second
    // one, would change which buttons exclude each other.
    m_depth16 = new wxRadioButton(this, VO_RBUT[0].id, VO_RBUT[0].label, wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    m_depth16->SetToolTip(VO_RBUT[0].tooltip[0]);
    m_depth_group->Add(m_depth16);
    m_depth24 = new wxRadioButton(this, VO_RBUT[1].id, VO_RBUT[1].label);
    m_depth24->SetToolTip(VO_RBUT[1].tooltip[0]);
    m_depth_group->Add(m_depth24, 0, wxBOTTOM, 10);
}

void tab_quality_video::BuildRenderQualityGroup()
{
    m_quality_group->Add(new wxStaticText(this, wxID_ANY,
                                          _("If an option needs special hardware to work\n"
                                            "it will be mentioned in the tooltip.")),
                         1, wxEXPAND | wxTOP, 10);
    // The bound is inclusive, giving nine boxes. The array index equals the table row, which
    // RefreshQuality relies on to pair box and key.
    for (std::size_t i = 0; i <= kLastRenderQualityRow; ++i) {
        m_quality_boxes[i] = new wxCheckBox(this, QA_CBOX[i].id, QA_CBOX[i].label);
        m_quality_boxes[i]->SetToolTip(QA_CBOX[i].tooltip[0]);
        m_quality_group->Add(m_quality_boxes[i], 0, wxTOP, i == 0 ? 5 : 0);
    }

    auto* water = new wxBoxSizer(wxVERTICAL);
    water->Add(new wxStaticText(this, wxID_ANY, _("Water Quality")), 0, wxEXPAND | wxTOP, 10);
    m_water_quality = MakeChoice(this, WR_COMBOX[0].id, water_quality_choices,
                                 static_cast<int>(std::size(water_quality_choices)));
    m_water_quality->SetToolTip(WR_COMBOX[0].tooltip[0]);
    water->Add(m_water_quality, 0, wxBOTTOM, 5);
    m_quality_group->Add(water, 0, wxBOTTOM, 5);
}

void tab_quality_video::BuildAntiAliasingGroup()
{
    // Continues in the same array at the row's own index, so these two boxes are refreshed
    // together with the render-quality ones although they sit in another group.
    for (std::size_t i = kFirstAntiAliasingRow; i < std::size(QA_CBOX); ++i) {
        m_quality_boxes[i] = new wxCheckBox(this, QA_CBOX[i].id, QA_CBOX[i].label);
        m_quality_boxes[i]->SetToolTip(QA_CBOX[i].tooltip[0]);
        m_anti_aliasing_group->Add(m_quality_boxes[i], 0, wxTOP, i == kFirstAntiAliasingRow ? 5 : 0);
    }

    auto* block = new wxBoxSizer(wxVERTICAL);
    block->Add(new wxStaticText(this, wxID_ANY, VO_SLI[0].label), 0, wxEXPAND | wxTOP, 10);
    // The range is 0 to 16 and the starting 0 is only a placeholder until RefreshQuality sets the
    // level. The page shows 0 when anti-aliasing is switched off, not only when the stored level
    // is 0.
    m_anti_aliasing = new wxSlider(this, VO_SLI[0].id, 0, 0, 16, wxDefaultPosition, wxSize(200, -1),
                                   wxSL_HORIZONTAL | wxSL_LABELS);
    m_anti_aliasing->SetToolTip(VO_SLI[0].tooltip[0]);
    block->Add(m_anti_aliasing, 0, wxEXPAND | wxBOTTOM, 5);
    m_anti_aliasing_group->Add(block);
}

void tab_quality_video::BuildBumpWaterGroup()
{
    // The position in m_bump_water_controls must equal the W4_CONTROLS row, since RefreshBumpWater
    // uses one index for both and casts the control by it. Controls therefore have to be added in
    // row order, without gaps.
    auto add_control = [this](wxWindow* control, const SettingControl& row) {
        control->SetToolTip(row.tooltip[0]);
        m_bump_water_controls.push_back(control);
        m_bump_water_group->Add(control, 0, wxEXPAND | wxALL, 4);
    };
    // Labels stay out of the vector: they would shift the positions of the controls after them. As
    // a result they are not greyed out with the group.
    auto add_label = [this](const SettingControl& row) {
        m_bump_water_group->Add(new wxStaticText(this, wxID_ANY, row.label), 0, wxEXPAND | wxTOP, 5);
    };

    for (std::size_t i = 0; i < kReflectionSizeRow; ++i)
        add_control(new wxCheckBox(this, W4_CONTROLS[i].id, W4_CONTROLS[i].label), W4_CONTROLS[i]);

    add_label(W4_CONTROLS[kReflectionSizeRow]);
    add_control(MakeChoice(this, W4_CONTROLS[kReflectionSizeRow].id, reflection_size_choices,
                           static_cast<int>(std::size(reflection_size_choices))),
                W4_CONTROLS[kReflectionSizeRow]);

    add_label(W4_CONTROLS[kRefractionRow]);
    add_control(MakeChoice(this, W4_CONTROLS[kRefractionRow].id, refraction_choices,
                           static_cast<int>(std::size(refraction_choices))),
                W4_CONTROLS[kRefractionRow]);

    add_label(W4_CONTROLS[kAnisotropyRow]);
    // Kept in a member besides the vector entry, so that RefreshBumpWater can pass it a double
    // without a cast from wxWindow.
    m_anisotropy = new wxSpinCtrlDbl;
    m_anisotropy->Create(this, W4_CONTROLS[kAnisotropyRow].id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                         0.0, 6.0, 0.0, 0.25, -1);
    add_control(m_anisotropy, W4_CONTROLS[kAnisotropyRow]);
}

void tab_quality_video::OnComboChange(wxCommandEvent& event)
{
    // The switch is taken from the control because the base stores the new quality only
    // afterwards, at the end of this method; the store may still hold the previous one here.
    // Picking the fifth entry sets it to true and enables the group, and picking one of the other
    // four disables it. The reflection size and refraction choices skip this block and go straight
    // to the base.
    if (event.GetId() == WR_COMBOX[0].id) {
        m_bump_water_enabled = m_water_quality->GetValue() == water_quality_choices[4];
        RefreshControls(kRefreshBumpWater);
    }
    abstract_panel::OnComboChange(event);
}

void tab_quality_video::RefreshControls(int what)
{
    switch (what) {
    case kRefreshEverything:
        // The three screen switches are set only in this scope; none of the narrower ones covers
        // them.
        for (std::size_t i = 0; i < std::size(VO_BOX); ++i)
            m_video_boxes[i]->SetValue(EngineIntValue(VO_BOX[i].key) != 0);
        // The quality decides the bump-water switch that the bump-water group applies.
        RefreshResolution();
        RefreshQuality();
        RefreshBumpWater();
        break;
    case kRefreshQuality:
        RefreshQuality();
        break;
    case kRefreshResolution:
        RefreshResolution();
        break;
    case kRefreshBumpWater:
        RefreshBumpWater();
        break;
    default:
        break;
    }
}

// Check boxes, radio buttons, the slider and combo boxes set from here send no events.
// A value a control cannot show leaves it as it was (the water quality shows "Basic"),
// and the store keeps the value.
void tab_quality_video::RefreshQuality()
{
    // The constructor value-initialises the array, so a row without a control here is null and is
    // skipped instead of being dereferenced.
    for (std::size_t i = 0; i < std::size(QA_CBOX); ++i)
        if (m_quality_boxes[i])
            m_quality_boxes[i]->SetValue(EngineIntValue(QA_CBOX[i].key) != 0);

    // The stored number is not the list position. A stored 3 is found at position 2 and selects
    // the third entry, while a stored 2 selects the fourth. A number outside the list, such as 7,
    // gives -1 and selects the first entry.
    const int water = EngineIntValue(WR_COMBOX[0].key);
    const int choice = PositionIn(water_quality_values, water);
    m_water_quality->SetSelection(choice < 0 ? 0 : choice);
    // Compares the stored number, not the entry shown, so an unknown number leaves the group
    // disabled. This only records the state; the controls change when RefreshBumpWater runs.
    m_bump_water_enabled = water == kBumpMappedWater;

    // Two settings share one slider: the level counts only while the VO_SLI_EXT setting is 1. With
    // a level of 8 and that setting at 0, the slider shows 0.
    m_anti_aliasing->SetValue(EngineIntValue(VO_SLI_EXT[0].key) == 1 ? EngineIntValue(VO_SLI[0].key) : 0);

    // Both buttons stand for one setting, so the first row's key serves for the two. Setting one
    // button clears the other through their radio group.
    const int depth = EngineIntValue(VO_RBUT[0].key);
    if (depth == depth_buffer_values[0])
        m_depth16->SetValue(true);
    else if (depth == depth_buffer_values[1])
        m_depth24->SetValue(true);
}

// Text fields send their text event when set, which stores the numbers shown again and
// marks the settings changed. Plain "%d": a translated format could change its arguments.
void tab_quality_video::RefreshResolution()
{
    m_width->SetValue(wxString::Format("%d", EngineIntValue(RC_TEXT[0].key)));
    m_height->SetValue(wxString::Format("%d", EngineIntValue(RC_TEXT[1].key)));
}

void tab_quality_video::RefreshBumpWater()
{
    // Values are set even while the group is disabled, so the controls already show the stored
    // settings when the water choice enables them.
    for (std::size_t i = 0; i < m_bump_water_controls.size(); ++i) {
        wxWindow* control = m_bump_water_controls[i];
        control->Enable(m_bump_water_enabled);
        const SettingControl& row = W4_CONTROLS[i];
        const int value = EngineIntValue(row.key);
        switch (i) {
        case kReflectionSizeRow: {
            // The entries are numbers written as text, so the stored number is turned into text
            // and looked up; the position found is what gets selected.
            const int choice = PositionIn(reflection_size_choices, ValueToString(value));
            if (choice >= 0)
                wxStaticCast(control, wxComboBox)->SetSelection(choice);
            break;
        }
        // Here the stored number is itself the position: 0, 1 and 2 select the entries directly,
        // while -1 or 3 changes nothing.
        case kRefractionRow:
            // Only the three listed modes can be shown.
            if (value >= 0 && value < static_cast<int>(std::size(refraction_choices)))
                wxStaticCast(control, wxComboBox)->SetSelection(value);
            break;
        case kAnisotropyRow:
            // The control ignores a value beyond its range; a changed text sends a text event.
            m_anisotropy->SetValue(static_cast<double>(EngineFloatValue(row.key)));
            break;
        default:
            // Reached for positions 0 to 3 only, which BuildBumpWaterGroup fills with check boxes.
            // A new row of another control type needs its own case, or this cast would be wrong.
            wxStaticCast(control, wxCheckBox)->SetValue(value != 0);
            break;
        }
    }
}
