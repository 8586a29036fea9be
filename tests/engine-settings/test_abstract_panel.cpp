// The page base's control handlers, driven through real controls under X: each case
// changes a control and lets it send its own event, then compares the whole value
// stores and the changed flag. (No simulated mouse: suites share one X server in
// parallel, and another suite's window may lie over the point.)

#include "engine-settings/abstract_panel.h"
#include "engine-settings/enginevalues.h"
#include "engine-settings/presets.h"
#include "engine-settings/settingtables.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "support/wxprint.h"
#include "widgets/wxspinctrldbl.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Ids near the check-box tables that belong to none of them.
const int kOutsideCheckBoxIds[] = {253, 299, 312, 360, 378, 542, 649, 652, 724, 999};
// A text field whose input stores nothing, though it still sets the changed flag.
constexpr int kOtherTextId = 1113;
// A spin control one id after the scroll wheel's 385; it neither stores a value nor sets the flag.
constexpr int kOtherSpinId = 386;

// The array comes by reference, so its length is deduced and cannot drift from the table.
template <std::size_t N>
wxArrayString Choices(const wxString (&texts)[N])
{
    return wxArrayString(N, texts);
}

// A page holding a real control for every id the handlers know, and some they do not.
class TestPage : public abstract_panel
{
public:
    // Most controls are made from the setting tables' own rows, so their ids match what the
    // handlers look up. They are direct children of the page, which lets their command events
    // travel up to its handlers.
    explicit TestPage(wxWindow* parent) : abstract_panel(parent, wxID_ANY, "test page")
    {
        auto* sizer = new wxWrapSizer(wxHORIZONTAL);
        auto add = [&](wxWindow* control) { sizer->Add(control, 0, wxALL, 2); };

        // One wide range serves every slider. A slider clamps what it is given, so the range has
        // to include the highest position a case uses, 10000 for the shadow map.
        auto sliders = [&](const SettingControl* rows, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                add(new wxSlider(this, rows[i].id, 0, 0, 10000, wxDefaultPosition, wxSize(80, -1)));
        };
        sliders(RO_SLI, std::size(RO_SLI));
        sliders(VO_SLI, std::size(VO_SLI));
        sliders(AO_SLI, std::size(AO_SLI));
        sliders(DO_SLI, std::size(DO_SLI));
        sliders(MO_SLI, std::size(MO_SLI));

        auto boxes = [&](const SettingControl* rows, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                add(new wxCheckBox(this, rows[i].id, rows[i].label));
        };
        boxes(VO_BOX, std::size(VO_BOX));
        boxes(QA_CBOX, std::size(QA_CBOX));
        boxes(UI_CBOX, std::size(UI_CBOX));
        boxes(DO_CBOX, std::size(DO_CBOX));
        boxes(MO_CBOX, std::size(MO_CBOX));
        // Only the first four rows are check boxes; rows 4 and 5 become combo boxes and row 6 the
        // decimal spin control further down.
        boxes(W4_CONTROLS, 4);
        // The id of row 4 is left out because a combo box takes it below. With two windows of one
        // id, FindWindow would find the first and the typed lookup in Control would fail.
        for (int id : kOutsideCheckBoxIds)
            if (id != W4_CONTROLS[4].id)
                add(new wxCheckBox(this, id, wxString::Format("outside %d", id)));

        // wxRB_GROUP starts a group and the next button joins it. The first MO_RBUT button starts
        // another, so choosing a camera does not clear the depth buffer choice.
        add(new wxRadioButton(this, VO_RBUT[0].id, VO_RBUT[0].label, wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
        add(new wxRadioButton(this, VO_RBUT[1].id, VO_RBUT[1].label));
        for (std::size_t i = 0; i < std::size(MO_RBUT); ++i)
            add(new wxRadioButton(this, MO_RBUT[i].id, MO_RBUT[i].label, wxDefaultPosition, wxDefaultSize,
                                  i == 0 ? wxRB_GROUP : 0));

        add(new wxTextCtrl(this, kResolutionWidthId, "1024"));
        add(new wxTextCtrl(this, kResolutionHeightId, "768"));
        add(new wxTextCtrl(this, kOtherTextId, ""));

        // None of the combo boxes is read-only, so ChooseCombo can also put in a text that is not
        // among the entries.
        add(new wxComboBox(this, WR_COMBOX[0].id, "", wxDefaultPosition, wxDefaultSize, Choices(water_quality_choices)));
        add(new wxComboBox(this, W4_CONTROLS[4].id, "", wxDefaultPosition, wxDefaultSize,
                           Choices(reflection_size_choices)));
        add(new wxComboBox(this, W4_CONTROLS[5].id, "", wxDefaultPosition, wxDefaultSize, Choices(refraction_choices)));
        add(new wxComboBox(this, kQualityLevelChoiceId, "", wxDefaultPosition, wxDefaultSize,
                           Choices(quality_level_names)));
        add(new wxComboBox(this, kDetailLevelChoiceId, "", wxDefaultPosition, wxDefaultSize,
                           Choices(detail_level_names)));
        add(new wxComboBox(this, kResolutionChoiceId, "", wxDefaultPosition, wxDefaultSize,
                           Choices(resolution_choices)));

        add(new wxSpinCtrl(this, UI_ZOOM[0].id, "25", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, -1000, 1000, 25));
        // Made in two steps, the window itself only in Create. The range is 0 to 16 and one step
        // is 0.25, which the anisotropy cases rely on.
        auto* decimal = new wxSpinCtrlDbl;
        decimal->Create(this, W4_CONTROLS[6].id, "", wxDefaultPosition, wxSize(100, -1), 0, 0.0, 16.0, 0.0, 0.25);
        add(decimal);
        add(new wxSpinCtrl(this, kOtherSpinId, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, -1000, 1000, 0));

        SetSizer(sizer);
    }

    void OnComboChange(wxCommandEvent& event) override
    {
        // Counts the call and then hands the event to the base, which does the storing, so the
        // override leaves the results of the other cases unchanged.
        ++combo_overrides;
        abstract_panel::OnComboChange(event);
    }

    template <class T>
    T* Control(int id)
    {
        // A control of another type under the id counts as missing. The failed check does not stop
        // the test, so callers return early on null.
        auto* control = dynamic_cast<T*>(FindWindow(id));
        EXPECT_NE(control, nullptr) << "no control " << id;
        return control;
    }

    int combo_overrides = 0;
};

// The control's own event, sent from the control; it reaches the page as the toolkit's
// events do, through the parents.
void SendFrom(wxWindow* control, wxEvent& event)
{
    event.SetEventObject(control);
    // ProcessEvent runs the handlers before it returns, so the stores can be compared straight
    // after an action without pumping.
    control->GetEventHandler()->ProcessEvent(event);
}

void MoveSlider(TestPage& page, int id, int value)
{
    auto* slider = page.Control<wxSlider>(id);
    if (!slider)
        return;
    slider->SetValue(value);
    wxCommandEvent event(wxEVT_SLIDER, id);
    // Taken from the slider and not from the argument, so the event carries the clamped position
    // the slider really has.
    event.SetInt(slider->GetValue());
    SendFrom(slider, event);
}

void SetCheckBox(TestPage& page, int id, bool ticked)
{
    auto* box = page.Control<wxCheckBox>(id);
    if (!box)
        return;
    // Setting the tick from code sends no event, hence the one built below.
    box->SetValue(ticked);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetInt(ticked ? 1 : 0);
    SendFrom(box, event);
}

void SelectRadio(TestPage& page, int id)
{
    auto* button = page.Control<wxRadioButton>(id);
    if (!button)
        return;
    // Selecting one button clears the others of its group, so the page is in its new state when
    // the handler runs.
    button->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetInt(1);
    SendFrom(button, event);
}

// Setting a text control's value sends its own text-updated event.
void TypeText(TestPage& page, int id, const wxString& text)
{
    if (auto* field = page.Control<wxTextCtrl>(id))
        field->SetValue(text);
}

void ChooseCombo(TestPage& page, int id, const wxString& text)
{
    auto* combo = page.Control<wxComboBox>(id);
    if (!combo)
        return;
    // The match is case-sensitive. A text found is selected as an entry; one not found is put in
    // as free text, and its event carries wxNOT_FOUND as the index.
    const int index = combo->FindString(text, true);
    if (index != wxNOT_FOUND)
        combo->SetSelection(index);
    else
        combo->SetValue(text);
    wxCommandEvent event(wxEVT_COMBOBOX, id);
    event.SetInt(index);
    event.SetString(combo->GetValue());
    SendFrom(combo, event);
}

void SpinTo(TestPage& page, int id, int value)
{
    auto* spin = page.Control<wxSpinCtrl>(id);
    if (!spin)
        return;
    spin->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, id);
    // Reads the position back from the control, which limits it to its range of -1000 to 1000.
    event.SetPosition(spin->GetValue());
    SendFrom(spin, event);
}

// Steps the decimal spin control up as its arrow button does: the control sends its own
// update event.
void StepDecimalUp(TestPage& page, double from)
{
    auto* spin = page.Control<wxSpinCtrlDbl>(W4_CONTROLS[6].id);
    if (!spin)
        return;
    // The starting value is set first; the step is then added by the control itself, so its own
    // arithmetic is under test.
    spin->SetValue(from);
    wxSpinButton* button = nullptr;
    // The arrows are a child window of the composite control, and the event has to come from that
    // child to be taken for a press.
    for (wxWindow* child : spin->GetChildren())
        if (auto* b = dynamic_cast<wxSpinButton*>(child))
            button = b;
    ASSERT_NE(button, nullptr);
    wxSpinEvent up(wxEVT_SPIN_UP, button->GetId());
    SendFrom(button, up);
}

using IntValues = std::map<wxString, int>;
using FloatValues = std::map<wxString, float>;

// ints and floats are the complete contents expected in the stores, not a selection, because the
// stores are emptied before each case. A key stored by mistake therefore fails the case.
struct HandlerCase
{
    std::string name;
    std::function<void(TestPage&)> act;
    IntValues ints;
    FloatValues floats;
    bool flag;
    // Zero means that no slider is checked.
    int slider_id = 0;  // when set, the slider must show slider_shows afterwards
    int slider_shows = 0;
};

// Takes the expected values from the preset table itself through ValueAt. The cases use it for
// level names the tables do not have; for real levels the numbers are written out, so a wrong
// table entry shows up.
template <class T, std::size_t N>
std::map<wxString, T> PresetValues(const LevelPreset<T, N>* presets, std::size_t count, const wxString& level)
{
    std::map<wxString, T> values;
    for (std::size_t i = 0; i < count; ++i)
        values[presets[i].key] = presets[i].ValueAt(level);
    return values;
}

// The cases run in this order on one page, so controls keep the state the previous case left while
// the stores start empty. The actions run after this function has returned, so their lambdas
// capture by value.
std::vector<HandlerCase> Cases()
{
    std::vector<HandlerCase> cases;
    // Returns an action and does not act: id and value are copied now, and the page is passed in
    // when the case runs.
    auto slide = [](int id, int value) { return [=](TestPage& p) { MoveSlider(p, id, value); }; };

    // Shadow-map size: each band, and each boundary snapping upwards.
    const std::pair<int, int> shadow[] = {{0, 1024},    {1000, 1024}, {1535, 1024}, {1536, 2048}, {2000, 2048},
                                          {3071, 2048}, {3072, 4096}, {5000, 4096}, {6143, 4096}, {6144, 8192},
                                          {7000, 8192}, {10000, 8192}};
    // The limits lie midway between neighbouring sizes: (1024 + 2048) / 2 is 1536, so 1535 gives
    // 1024 and 1536 gives 2048. The handler also moves the slider to the size it stored, which the
    // last two members check.
    for (const auto& s : shadow)
        cases.push_back({"shadow map at " + std::to_string(s.first), slide(100, s.first),
                         {{"ShadowMapSize", s.second}}, {}, true, 100, s.second});
    cases.push_back({"tree radius", slide(101, 1234), {{"TreeRadius", 1234}}, {}, true});
    cases.push_back({"max particles", slide(107, 9950), {{"MaxParticles", 9950}}, {}, true});
    cases.push_back({"ground decals", slide(105, 1), {{"GroundDecals", 1}}, {}, true});

    // One slider feeds two keys: the level as it stands, and a switch that is 1 for any level
    // above zero used here and 0 for zero.
    cases.push_back({"anti-aliasing off", slide(200, 0), {{"FSAA", 0}, {"FSAALevel", 0}}, {}, true});
    cases.push_back({"anti-aliasing 4", slide(200, 4), {{"FSAA", 1}, {"FSAALevel", 4}}, {}, true});

    cases.push_back({"max sounds", slide(400, 16), {{"MaxSounds", 16}}, {}, true});
    cases.push_back({"sound volume", slide(401, 80), {{"SoundVolume", 80}}, {}, true});
    cases.push_back({"unit reply volume", slide(402, 0), {{"UnitReplyVolume", 0}}, {}, true});
    cases.push_back({"verbose level", slide(500, 3), {{"VerboseLevel", 3}}, {}, true});

    // Both lists follow the slider ids from 660 up, so position i has to name the same camera in
    // each.
    const char* speed_keys[] = {"OverheadScrollSpeed", "RotOverheadScrollSpeed", "TWScrollSpeed", "FPSScrollSpeed",
                                "CamFreeScrollSpeed"};
    const char* enabled_keys[] = {"OverheadEnabled", "RotOverheadEnabled", "TWEnabled", "FPSEnabled",
                                  "CamFreeEnabled"};
    for (int i = 0; i < 5; ++i) {
        // A speed of zero also switches the camera mode off, and a speed of 25 switches it on
        // again.
        cases.push_back({std::string("scroll speed 0 of ") + speed_keys[i], slide(660 + i, 0),
                         {{speed_keys[i], 0}, {enabled_keys[i], 0}}, {}, true});
        cases.push_back({std::string("scroll speed 25 of ") + speed_keys[i], slide(660 + i, 25),
                         {{speed_keys[i], 25}, {enabled_keys[i], 1}}, {}, true});
    }

    // Radio buttons; the camera numbers are the engine's.
    const std::pair<int, int> radios[] = {{280, 16}, {281, 24}};
    for (const auto& r : radios)
        cases.push_back({"depth buffer " + std::to_string(r.first), [=](TestPage& p) { SelectRadio(p, r.first); },
                         {{"DepthBufferBits", r.second}}, {}, true});
    // The modes do not follow the order of the ids: 681 stores 3 and 683 stores 0, so the number
    // cannot be worked out from the id.
    const std::pair<int, int> cameras[] = {{680, 1}, {681, 3}, {682, 2}, {683, 0}, {684, 4}};
    for (const auto& c : cameras)
        cases.push_back({"camera " + std::to_string(c.first), [=](TestPage& p) { SelectRadio(p, c.first); },
                         {{"CamMode", c.second}}, {}, true});

    // Every check box of the tables stores under its own row's key.
    auto box_cases = [&](const SettingControl* rows, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // The row is copied so that the action owns its id.
            const SettingControl row = rows[i];
            cases.push_back({"tick " + row.key.utf8_string(), [=](TestPage& p) { SetCheckBox(p, row.id, true); },
                             {{row.key, 1}}, {}, true});
        }
    };
    box_cases(VO_BOX, std::size(VO_BOX));
    box_cases(QA_CBOX, std::size(QA_CBOX));
    box_cases(UI_CBOX, std::size(UI_CBOX));
    box_cases(DO_CBOX, std::size(DO_CBOX));
    box_cases(MO_CBOX, std::size(MO_CBOX));
    box_cases(W4_CONTROLS, 4);
    // Unticking stores 0 under the key and does not remove it, so the second event overwrites the
    // 1 from the first.
    cases.push_back({"untick shadows", [](TestPage& p) { SetCheckBox(p, 300, true); SetCheckBox(p, 300, false); },
                     {{"Shadows", 0}}, {}, true});
    // An unknown check box stores nothing, yet the changed flag is set.
    for (int id : kOutsideCheckBoxIds)
        if (id != W4_CONTROLS[4].id)
            cases.push_back({"check box outside the tables " + std::to_string(id),
                             [=](TestPage& p) { SetCheckBox(p, id, true); }, {}, {}, true});

    // Width and height texts.
    auto type = [](int id, const wxString& text) { return [=](TestPage& p) { TypeText(p, id, text); }; };
    cases.push_back({"width digits", type(1111, "1600"), {{"XResolution", 1600}}, {}, true});
    cases.push_back({"height digits", type(1112, "1200"), {{"YResolution", 1200}}, {}, true});
    // A minus sign is accepted and stored as it stands; no lower limit is applied.
    cases.push_back({"negative width", type(1111, "-5"), {{"XResolution", -5}}, {}, true});
    // The largest value a 32-bit int holds. One more, in a case below, stores nothing and does not
    // wrap around.
    cases.push_back({"widest 32-bit width", type(1111, "2147483647"), {{"XResolution", 2147483647}}, {}, true});
    // The whole text has to be a number: a trailing letter, a leading blank or an empty field
    // stores nothing, while the flag is still set.
    cases.push_back({"width with a trailing letter", type(1111, "1600x"), {}, {}, true});
    cases.push_back({"width with a leading blank", type(1111, " 1600"), {}, {}, true});
    cases.push_back({"empty width", type(1111, ""), {}, {}, true});
    cases.push_back({"width beyond 32 bits", type(1111, "2147483648"), {}, {}, true});
    // Too large even for a 64-bit parse, so it fails while reading the number and not in the later
    // check against the int range.
    cases.push_back({"height beyond 64 bits", type(1112, "99999999999999999999"), {}, {}, true});
    cases.push_back({"another text field", type(kOtherTextId, "640"), {}, {}, true});

    // Combo boxes, each also with a text that matches nothing.
    auto choose = [](int id, const wxString& text) { return [=](TestPage& p) { ChooseCombo(p, id, text); }; };
    // "Shiny" is no known choice and stores 0, the same number as "Basic".
    const std::pair<const char*, int> water[] = {{"Basic", 0},   {"Reflective", 1}, {"Reflective + refractive", 3},
                                                 {"Dynamic", 2}, {"Bump-mapped", 4}, {"Shiny", 0}};
    for (const auto& w : water)
        cases.push_back({std::string("water ") + w.first, choose(320, w.first), {{"ReflectiveWater", w.second}}, {},
                         true});
    cases.push_back({"reflection size 256", choose(724, "256"), {{"BumpWaterTexSizeReflection", 256}}, {}, true});
    cases.push_back({"reflection size 1024", choose(724, "1024"), {{"BumpWaterTexSizeReflection", 1024}}, {}, true});
    // A text that is no number stores 0 here, unlike the width and height fields, which then store
    // nothing.
    cases.push_back({"reflection size of no number", choose(724, "huge"), {{"BumpWaterTexSizeReflection", 0}}, {},
                     true});
    // The last pair differs from the second only in its capital letter and stores 0, so the
    // handler compares case too.
    const std::pair<const char*, int> refraction[] = {
        {"off", 0}, {"screencopy(fast)", 1}, {"own rendering pass(slow)", 2}, {"Screencopy(fast)", 0}};
    for (const auto& r : refraction)
        cases.push_back({std::string("refraction ") + r.first, choose(725, r.first), {{"BumpWaterRefraction", r.second}},
                         {}, true});

    // One choice writes 17 whole numbers and one decimal value at once, spread over the general
    // and the bump water settings. The values are spelled out so that the preset tables are
    // checked against them.
    cases.push_back({"quality very high", choose(kQualityLevelChoiceId, "very high"),
                     {{"DepthBufferBits", 24}, {"ReflectiveWater", 2}, {"Shadows", 1}, {"3DTrees", 1}, {"AdvSky", 1},
                      {"DynamicSky", 1}, {"SmoothPoints", 1}, {"SmoothLines", 1}, {"FSAA", 1}, {"FSAALevel", 1},
                      {"AdvUnitShading", 1}, {"BumpWaterReflection", 1}, {"BumpWaterRefraction", 2},
                      {"BumpWaterShoreWaves", 1}, {"BumpWaterUseDepthTexture", 1}, {"BumpWaterTexSizeReflection", 512},
                      {"BumpWaterBlurReflection", 1}},
                     {{"BumpWaterAnisotropy", 6.0f}}, true});
    cases.push_back({"quality low", choose(kQualityLevelChoiceId, "low"),
                     {{"DepthBufferBits", 16}, {"ReflectiveWater", 0}, {"Shadows", 0}, {"3DTrees", 1}, {"AdvSky", 0},
                      {"DynamicSky", 0}, {"SmoothPoints", 1}, {"SmoothLines", 0}, {"FSAA", 0}, {"FSAALevel", 0},
                      {"AdvUnitShading", 0}, {"BumpWaterReflection", 0}, {"BumpWaterRefraction", 1},
                      {"BumpWaterShoreWaves", 0}, {"BumpWaterUseDepthTexture", 1}, {"BumpWaterTexSizeReflection", 0},
                      {"BumpWaterBlurReflection", 0}},
                     {{"BumpWaterAnisotropy", 0.0f}}, true});
    {
        // A level no table knows still writes every key. The two tables are merged with insert,
        // which drops a key already present, so the count of 17 also shows that they share none.
        IntValues zeros = PresetValues(quality_presets, std::size(quality_presets), "ultra");
        const IntValues water_zeros = PresetValues(bump_water_presets, std::size(bump_water_presets), "ultra");
        zeros.insert(water_zeros.begin(), water_zeros.end());
        EXPECT_EQ(zeros.size(), 17u);
        cases.push_back({"quality of no level", choose(kQualityLevelChoiceId, "ultra"), zeros,
                         {{"BumpWaterAnisotropy", 0.0f}}, true});
    }
    cases.push_back({"detail low", choose(kDetailLevelChoiceId, "low"),
                     {{"ShadowMapSize", 1024}, {"TreeRadius", 600}, {"GroundDetail", 20}, {"UnitLodDist", 100},
                      {"GrassDetail", 0}, {"GroundDecals", 0}, {"UnitIconDist", 100}, {"MaxParticles", 100}},
                     {}, true});
    cases.push_back({"detail high", choose(kDetailLevelChoiceId, "high"),
                     {{"ShadowMapSize", 8192}, {"TreeRadius", 3000}, {"GroundDetail", 120}, {"UnitLodDist", 600},
                      {"GrassDetail", 10}, {"GroundDecals", 1}, {"UnitIconDist", 1000}, {"MaxParticles", 20000}},
                     {}, true});
    // The expected map is built from the table, so the case demands that all of its keys are
    // written even for an unknown level.
    cases.push_back({"detail of no level", choose(kDetailLevelChoiceId, "extreme"),
                     PresetValues(detail_presets, std::size(detail_presets), "extreme"), {}, true});

    // The entry's text decides all three keys. The other resolutions store 0 for DualScreenMode
    // and do not leave it out, so changing from a dual-screen entry switches the mode off.
    cases.push_back({"dual-screen resolution", choose(kResolutionChoiceId, "2560 x 1024 (dual-screen)"),
                     {{"XResolution", 2560}, {"YResolution", 1024}, {"DualScreenMode", 1}}, {}, true});
    cases.push_back({"widescreen resolution", choose(kResolutionChoiceId, "1920 x 1200 (widescreen)"),
                     {{"XResolution", 1920}, {"YResolution", 1200}, {"DualScreenMode", 0}}, {}, true});
    cases.push_back({"first resolution", choose(kResolutionChoiceId, "800 x 600"),
                     {{"XResolution", 800}, {"YResolution", 600}, {"DualScreenMode", 0}}, {}, true});
    // Without a matching entry no size is read from the text: "640 x 480" stores nothing, though
    // the flag is set.
    cases.push_back({"resolution of no entry", choose(kResolutionChoiceId, "640 x 480"), {}, {}, true});

    // Spin controls: only the two known ids store, and only storing sets the flag.
    cases.push_back({"scroll wheel speed", [](TestPage& p) { SpinTo(p, 385, -40); }, {{"ScrollWheelSpeed", -40}}, {},
                     true});
    // One step up from 2.5 gives 2.75, which a float holds exactly.
    cases.push_back({"anisotropy", [](TestPage& p) { StepDecimalUp(p, 2.5); }, {}, {{"BumpWaterAnisotropy", 2.75f}},
                     true});
    // 0.35 has no exact binary form and the maps compare floats exactly, so the expected value is
    // narrowed to float in the same way as the stored one.
    cases.push_back({"anisotropy narrowed to a float", [](TestPage& p) { StepDecimalUp(p, 0.1); }, {},
                     {{"BumpWaterAnisotropy", static_cast<float>(0.35)}}, true});
    // The only case that expects the flag to stay clear.
    cases.push_back({"another spin control", [](TestPage& p) { SpinTo(p, kOtherSpinId, 7); }, {}, {}, false});
    return cases;
}

class AbstractPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "abstract_panel", wxDefaultPosition, wxSize(1000, 760));
        page = new TestPage(frame);
        frame->Show();
        frame->Layout();
        // Showing the page may set off events of its own. They are pumped through first and the
        // stores cleared afterwards, so nothing from the setup reaches a test.
        PumpFor(50);
        engine_int_values.clear();
        engine_float_values.clear();
        engine_settings_changed = false;
    }
    void TearDown() override
    {
        // Destroy on a top-level window only queues the deletion, and the pumping lets it happen.
        // The page is a child of the frame and is deleted with it.
        frame->Destroy();
        PumpFor(20);
        engine_int_values.clear();
        engine_float_values.clear();
        engine_settings_changed = false;
    }

    wxFrame* frame = nullptr;
    TestPage* page = nullptr;
};

TEST_F(AbstractPanelTest, HandlersStoreWhatTheirControlShows)
{
    for (const HandlerCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so a value left by an earlier one cannot pass for a result of
        // this one.
        engine_int_values.clear();
        engine_float_values.clear();
        engine_settings_changed = false;
        c.act(*page);
        // Whole maps are compared, so a missing key, an extra key and a wrong value all fail.
        EXPECT_EQ(engine_int_values, c.ints);
        EXPECT_EQ(engine_float_values, c.floats);
        EXPECT_EQ(engine_settings_changed, c.flag);
        if (c.slider_id) {
            auto* slider = page->Control<wxSlider>(c.slider_id);
            // -1 stands for a missing slider and can never equal an expected position.
            EXPECT_EQ(slider ? slider->GetValue() : -1, c.slider_shows);
        }
    }
    // Taken after the last case, so the picture shows the controls as the whole series left them.
    SaveScreenshot(frame, "engine_settings_abstract_panel");
}

TEST_F(AbstractPanelTest, ComboSelectionsReachThePagesOverride)
{
    ChooseCombo(*page, WR_COMBOX[0].id, "Dynamic");
    ChooseCombo(*page, kResolutionChoiceId, "640 x 480");
    // Both choices reach the override, including the one that stores nothing. That the water value
    // is stored shows that the base handler ran as well.
    EXPECT_EQ(page->combo_overrides, 2);
    EXPECT_EQ(engine_int_values, (IntValues{{"ReflectiveWater", 2}}));
}

TEST_F(AbstractPanelTest, ScrolledWindowSetUp)
{
    EXPECT_EQ(page->GetName(), "test page");
    EXPECT_TRUE(page->HasFlag(wxHSCROLL));
    EXPECT_TRUE(page->HasFlag(wxTAB_TRAVERSAL));
    int x = 0, y = 0;
    // The scroll step is 10 pixels in both directions, although only the horizontal scroll style
    // is checked for.
    page->GetScrollPixelsPerUnit(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(page->GetVirtualSize().x >= 620, true);
    EXPECT_EQ(page->GetViewStart(), wxPoint(0, 0));

    // The caller's style does not replace the page's own: with only a border asked for, the
    // horizontal scrolling is still there. The panel lives on the stack and leaves its parent's
    // child list when the test body ends, before TearDown destroys the frame.
    abstract_panel plain(frame, wxID_ANY, "plain", wxDefaultPosition, wxSize(100, 100), wxBORDER_SIMPLE);
    EXPECT_EQ(plain.GetName(), "plain");
    EXPECT_TRUE(plain.HasFlag(wxBORDER_SIMPLE));
    EXPECT_TRUE(plain.HasFlag(wxHSCROLL));
    // A full refresh of the plain base leaves the empty store of whole numbers empty.
    plain.RefreshControls(kRefreshEverything);
    EXPECT_TRUE(engine_int_values.empty());
}

} // namespace
