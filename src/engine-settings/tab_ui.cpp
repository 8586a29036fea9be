/*
 * Builds the page for camera and interface options from the rows of the settings tables and shows
 * the stored engine values in it. The constructor makes the controls with the id, label and
 * tooltip of their table rows, arranges them in boxes and columns, and fills them through
 * RefreshControls. That method goes from the store to the controls; what the user changes goes the
 * other way, through the event table to handlers inherited from abstract_panel. Index i of a table
 * and index i of the matching control array mean the same setting, so their orders must agree.
 */
#include "engine-settings/tab_ui.h"

#include "engine-settings/enginevalues.h"

#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstddef>

// wxID_ANY sends the events of all sliders, text fields, check boxes or radio buttons here to one
// inherited handler per kind, so only a control's id tells it from the others.
wxBEGIN_EVENT_TABLE(tab_ui, abstract_panel)
    EVT_SLIDER(wxID_ANY, abstract_panel::OnSliderChanged)
    EVT_TEXT(wxID_ANY, abstract_panel::OnTextChanged)
    EVT_CHECKBOX(wxID_ANY, abstract_panel::OnCheckBoxChanged)
    EVT_RADIOBUTTON(wxID_ANY, abstract_panel::OnRadioSelected)
wxEND_EVENT_TABLE()

tab_ui::tab_ui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
               long style)
    : abstract_panel(parent, id, title, pos, size, style)
{
    wxLogDebug("tab_ui::tab_ui( %d )", id);

    // The first number is the count of grid columns: the page lays its three column sizers side by
    // side, while each of them stacks its boxes in a single column.
    m_main_sizer = new wxFlexGridSizer(3, 15, 15);
    m_column1 = new wxFlexGridSizer(1, 10, 10);
    m_column3 = new wxFlexGridSizer(1, 10, 10);
    m_column2 = new wxFlexGridSizer(1, 10, 10);

    // The boxes come before their controls, which are the page's own children: the
    // controls then lie above the boxes, and their creation order is the keyboard order.
    m_scroll_box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Scroll Speeds (mouse + keyboard)")),
                                        wxVERTICAL);
    m_camera_box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Default Camera Mode")), wxVERTICAL);
    m_misc_box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Misc. UI Options")), wxVERTICAL);
    m_zoom_box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Zoom")), wxVERTICAL);

    m_scroll_box->Add(5, 10);
    m_scroll_box->Add(new wxStaticText(this, wxID_ANY,
                                       _("Setting a slider to 0 will exclude that\nmode from being cycled through ingame.")),
                      0, wxBOTTOM, 15);
    for (std::size_t i = 0; i < std::size(MO_SLI); ++i) {
        // The position 0 is a placeholder until RefreshControls runs at the end of the
        // constructor; the range 0 to 100 has to include 0, which takes the mode out of the cycle.
        m_scroll_speeds[i] = new wxSlider(this, MO_SLI[i].id, 0, 0, 100, wxDefaultPosition, wxSize(200, -1),
                                          wxSL_HORIZONTAL | wxSL_LABELS);
        m_scroll_speeds[i]->SetToolTip(MO_SLI[i].tooltip[0]);
        if (i > 0)
            m_scroll_box->Add(5, 23);
        m_scroll_box->Add(new wxStaticText(this, wxID_ANY, MO_SLI[i].label), 1, wxEXPAND);
        m_scroll_box->Add(m_scroll_speeds[i], 0);
    }
    m_scroll_box->Add(5, 10);

    auto* switches = new wxBoxSizer(wxVERTICAL);
    for (std::size_t i = 0; i < std::size(UI_CBOX); ++i) {
        m_switches[i] = new wxCheckBox(this, UI_CBOX[i].id, UI_CBOX[i].label);
        m_switches[i]->SetToolTip(UI_CBOX[i].tooltip[0]);
        switches->Add(m_switches[i], 0, wxTOP, 5);
    }
    m_misc_box->Add(switches);
    m_misc_box->Add(0, 5);

    // Ties each row of MO_RBUT to its member by position; the assertion stops the build when a row
    // is added without a button here.
    wxRadioButton** cameras[] = {&m_overhead, &m_rotatable_overhead, &m_total_war, &m_first_person, &m_free_camera};
    static_assert(std::size(cameras) == std::size(MO_RBUT));
    for (std::size_t i = 0; i < std::size(MO_RBUT); ++i) {
        // wxRB_GROUP on the first button alone puts the following ones in the same group, so
        // choosing one clears the others.
        auto* button = new wxRadioButton(this, MO_RBUT[i].id, MO_RBUT[i].label, wxDefaultPosition, wxDefaultSize,
                                         i == 0 ? wxRB_GROUP : 0);
        button->SetToolTip(MO_RBUT[i].tooltip[0]);
        *cameras[i] = button;
        const bool last = i + 1 == std::size(MO_RBUT);
        // The first button has 10 pixels above it and the others 5; the last also gets its 5
        // below, to keep it off the box's edge.
        m_camera_box->Add(button, 0, last ? wxTOP | wxBOTTOM : wxTOP, i == 0 ? 10 : 5);
    }

    auto* zoom = new wxBoxSizer(wxVERTICAL);
    zoom->Add(new wxStaticText(this, wxID_ANY, UI_ZOOM[0].label), 0, wxTOP, 10);
    m_zoom = new wxSpinCtrl(this, UI_ZOOM[0].id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                            -255, 255, 0);
    m_zoom->SetToolTip(UI_ZOOM[0].tooltip[0]);
    zoom->Add(m_zoom, 0, wxALIGN_RIGHT | wxALL, 5);
    m_zoom_box->Add(zoom, 5);
    m_zoom_box->Add(0, 5);

    m_column2->Add(m_misc_box, 0, wxALL, 5);
    m_column1->Add(m_scroll_box, 0, wxALL, 5);
    m_column3->Add(m_camera_box, 0, wxALL, 5);
    m_column3->Add(m_zoom_box, 1, wxEXPAND | wxALL, 5);

    for (wxFlexGridSizer* column : {m_column1, m_column2, m_column3}) {
        column->Fit(this);
        column->SetSizeHints(this);
    }
    for (wxFlexGridSizer* column : {m_column1, m_column2, m_column3})
        m_main_sizer->Add(column, 0, wxEXPAND | wxALL, 10);

    // RefreshControls uses every control pointer without a check, so it can run only once all of
    // them have been created.
    RefreshControls(kRefreshEverything);
    // The page takes over the main sizer here, and with it the nested columns and boxes.
    SetSizer(m_main_sizer, true);
}

tab_ui::~tab_ui() = default;

void tab_ui::RefreshControls(int)
{
    // Controls set from here send no events: the stores and the changed flag stay as they are.
    for (std::size_t i = 0; i < std::size(UI_CBOX); ++i)
        m_switches[i]->SetValue(EngineIntValue(UI_CBOX[i].key) != 0);

    // A camera number the engine does not know leaves the buttons as they are.
    wxRadioButton* const cameras[] = {m_overhead, m_rotatable_overhead, m_total_war, m_first_person, m_free_camera};
    // The position of the stored number in camera_mode_values is also the button's index, so that
    // list must follow the row order of MO_RBUT. The key of the first row serves the whole group.
    const int camera = PositionIn(camera_mode_values, EngineIntValue(MO_RBUT[0].key));
    if (camera >= 0)
        cameras[camera]->SetValue(true);

    // A speed beyond the range shows at its end; the store keeps it until the slider moves.
    for (std::size_t i = 0; i < std::size(MO_SLI); ++i)
        m_scroll_speeds[i]->SetValue(EngineIntValue(MO_SLI[i].key));

    m_zoom->SetValue(EngineIntValue(UI_ZOOM[0].key));
}
