#include "battleroom/battleroommmoptionstab.h"

#include "battleroom/singleplayerbattle.h"
#include "content/optionswrapper.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "model/battle.h"
#include "ui/auimanagercontainer.h"
#include "ui/customdialogs.h"
#include "ui/ui.h"
#include "widgets/wxspinctrldbl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tipwin.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// An option tag split at its first "_": the group (0 when the part before is no
// number) and the key, which may hold "_" itself.
struct OptionTag
{
    explicit OptionTag(const wxString& name)
    {
        if (!name.BeforeFirst('_').ToLong(&group))
            group = 0;
        key = name.AfterFirst('_');
    }

    long group = 0;
    wxString key;
};

wxString TagOf(int group, const wxString& key)
{
    return wxString::Format("%d_%s", group, key);
}

// Destroys the windows filed under a name that starts with the prefix and forgets them.
template <class Window>
void EraseByPrefix(std::map<wxString, Window*>& windows, const wxString& prefix)
{
    for (auto it = windows.begin(); it != windows.end();) {
        auto next = std::next(it);
        if (it->first.StartsWith(prefix)) {
            it->second->Destroy();
            windows.erase(it);
        }
        it = next;
    }
}

// The options of one kind that lie in the section, in key order.
template <class Record>
std::vector<const Record*> InSection(const std::map<wxString, Record>& options, const wxString& section)
{
    std::vector<const Record*> taken;
    for (const auto& entry : options)
        if (entry.second.section == section)
            taken.push_back(&entry.second);
    return taken;
}

wxString ListHelp(const ListOption& option)
{
    wxString help = option.description + "\n";
    for (const ListOptionItem& item : option.items)
        help += "\n" + item.name + ": " + item.description;
    return help;
}

// "%f" with a decimal point whatever LC_NUMERIC says (the toolkit's own conversion
// follows it).
wxString FixedText(double value)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return result.ec == std::errc() ? wxString(text, result.ptr - text) : wxString();
}

wxString PickPresetMessage()
{
    return _("Pick an existing option set from the list");
}

// The preset picked from the names, empty when cancelled. The list may be empty, which
// the toolkit's one-call form refuses (it selects the first entry).
wxString ChoosePreset(const wxArrayString& names, const wxString& caption)
{
    wxSingleChoiceDialog dialog(nullptr, PickPresetMessage(), caption, names);
    if (!names.empty())
        dialog.SetSelection(0);
    // Its list needs room for its scroll bar, which a short list's fitted size lacks.
    wxSize size = dialog.GetSize();
    size.IncTo(wxSize(300, 250));
    dialog.SetSize(size);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    const int index = dialog.GetSelection();
    return index >= 0 && size_t(index) < names.size() ? names[index] : wxString();
}

template <class Window>
Window* Find(const std::map<wxString, Window*>& windows, const wxString& name)
{
    const auto it = windows.find(name);
    return it == windows.end() ? nullptr : it->second;
}


}  // namespace

template <class BattleType>
BattleroomMMOptionsTab<BattleType>::BattleroomMMOptionsTab(BattleType& battle, wxWindow* parent, wxWindowID id,
                                                           const wxPoint& pos, const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style | wxHSCROLL), m_battle(&battle)
{
    RegisterPane(this, "battleroommmoptionstab");
    m_main_sizer = new wxBoxSizer(wxVERTICAL);

    auto* presets = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Manage Presets"));
    // A read-only box shows only its items: the game's default is selected when it is saved.
    m_preset_choice = new wxComboBox(this, OPTS_PRESETSEL, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     settings().GetPresetList(), wxCB_READONLY);
    m_preset_choice->SetStringSelection(settings().GetModDefaultPresetName(m_battle->GetHostModName()));
    m_preset_choice->SetToolTip(TooltipIfEnabled(_("Set name.")));
    m_load_btn = new wxButton(this, OPTS_LOADPRES, _("Load..."));
    m_load_btn->SetToolTip(TooltipIfEnabled(_("Load a saved set of options.")));
    m_save_btn = new wxButton(this, OPTS_SAVEPRES, _("Save..."));
    m_save_btn->SetToolTip(TooltipIfEnabled(_("Save a set of options.")));
    m_delete_btn = new wxButton(this, OPTS_DELETEPRES, _("Delete..."));
    m_delete_btn->SetToolTip(TooltipIfEnabled(_("Delete a set of options.")));
    m_default_btn = new wxButton(this, OPTS_SETDEFAULTPRES, _("Set default..."));
    m_default_btn->SetToolTip(TooltipIfEnabled(_("Use the current set of options as mod's default.")));
    presets->Add(m_preset_choice, 0, wxALL, 5);
    for (wxButton* button : {m_load_btn, m_save_btn, m_delete_btn, m_default_btn})
        presets->Add(button, 0, wxALL, 5);
    presets->Add(0, 0, 1, wxEXPAND);

    m_column_sizer = new wxBoxSizer(wxVERTICAL);
    m_mod_options_sizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Mod Options"));
    m_mod_layout = new wxBoxSizer(wxVERTICAL);
    BuildGroup(m_mod_layout, ModOptions);
    m_mod_options_sizer->Add(m_mod_layout, 1, wxEXPAND, 5);
    m_map_options_sizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Map Options"));
    m_map_layout = new wxBoxSizer(wxVERTICAL);
    BuildGroup(m_map_layout, MapOptions);
    m_map_options_sizer->Add(m_map_layout, 1, wxEXPAND, 5);

    m_main_sizer->Add(presets, 0, wxEXPAND | wxALL, 5);
    m_column_sizer->Add(m_mod_options_sizer, 0, wxEXPAND | wxALL, 5);
    m_column_sizer->Add(m_map_options_sizer, 0, wxEXPAND | wxALL, 5);
    m_main_sizer->Add(m_column_sizer, 1, wxEXPAND | wxALL, 5);
    SetSizer(m_main_sizer);
    Layout();

    if (!m_battle->IsFounderMe()) {
        for (wxWindow* control :
             std::initializer_list<wxWindow*>{m_preset_choice, m_load_btn, m_save_btn, m_delete_btn, m_default_btn})
            control->Disable();
    }
    SetScrollRate(4, 4);

    Bind(wxEVT_COMBOBOX, &BattleroomMMOptionsTab::OnOptionComboBox, this);
    Bind(wxEVT_CHECKBOX, &BattleroomMMOptionsTab::OnOptionCheckBox, this);
    Bind(wxEVT_TEXT_ENTER, &BattleroomMMOptionsTab::OnOptionTextEnter, this);
    Bind(wxEVT_SPINCTRL, &BattleroomMMOptionsTab::OnOptionSpin, this);
    Bind(wxEVT_BUTTON, &BattleroomMMOptionsTab::DispatchButton, this);
}

template <class BattleType>
BattleroomMMOptionsTab<BattleType>::~BattleroomMMOptionsTab()
{
    // An open tip holds the mouse: it must let go before it goes with the page.
    CloseHelp();
    DetachPane(this);
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::CloseHelp()
{
    if (m_tip == nullptr)
        return;
    wxTipWindow* tip = m_tip;
    tip->SetTipWindowPtr(nullptr);
    m_tip = nullptr;
    tip->Close();
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::BuildGroup(wxSizer* sizer, int group)
{
    // A copy: the records stay put while controls are made.
    const OptionsWrapper options = m_battle->GetOptionsWrapper();
    const OptionGroup& records = options.GetGroup(group);
    int shown = 0;
    for (const auto& entry : records.sections) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, entry.second.name);
        if (BuildSection(entry.second, box, group) > 0) {
            sizer->Add(box, 0, wxALL, 5);
            ++shown;
        } else {
            delete box;
        }
    }

    auto* loose = new wxBoxSizer(wxVERTICAL);
    const SectionOption none;
    if (BuildSection(none, loose, group) > 0) {
        sizer->Add(loose, 0, wxALL, 5);
    } else {
        delete loose;
        if (shown == 0) {
            const wxString name = wxString::Format("%d_no_opts", group);
            auto* text = new wxStaticText(this, wxID_ANY, _("no options available"), wxDefaultPosition,
                                          wxDefaultSize, 0, name);
            m_labels[name] = text;
            sizer->Add(text, 0, wxALL, 3);
        }
    }
}

template <class BattleType>
int BattleroomMMOptionsTab<BattleType>::BuildSection(const SectionOption& section, wxSizer* sizer, int group)
{
    const OptionsWrapper options = m_battle->GetOptionsWrapper();
    const OptionGroup& records = options.GetGroup(group);
    const bool enable = m_battle->IsFounderMe();

    auto* bools = new wxFlexGridSizer(4, 10, 10);
    auto* numbers = new wxFlexGridSizer(4, 10, 10);
    // Rows as many as needed: a grid of fixed rows refuses its ninth item.
    auto* lists = new wxFlexGridSizer(0, 2, 10, 10);
    auto* strings = new wxFlexGridSizer(4, 10, 10);

    // Files the control and its help, and puts it with its "?" into the grid.
    const auto place = [&](wxWindow* control, int id, const wxString& name, const wxString& help,
                           const wxString* label, wxFlexGridSizer* grid) {
        m_help_texts[name] = help;
        control->SetToolTip(TooltipIfEnabled(help.wc_str()));
        control->Enable(enable);
        // Switches carry their name themselves; their "?" is centred beside them.
        const bool centred_help = label == nullptr;
        if (label != nullptr) {
            auto* text = new wxStaticText(this, wxID_ANY, *label);
            m_labels[name] = text;
            grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        }
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 1);
        row->Add(CreateHelpButton(id, name), 0, wxRIGHT | (centred_help ? wxALIGN_CENTER_VERTICAL : 0), 35);
        grid->Add(row, 0);
    };

    int i = 0;
    for (const BoolOption* option : InSection(records.bools, section.key)) {
        const wxString name = TagOf(group, option->key);
        const int id = 3000 + i++;
        auto* control = new wxCheckBox(this, id, option->name, wxDefaultPosition, wxDefaultSize, 0,
                                       wxDefaultValidator, name);
        control->SetValue(option->value);
        m_check_boxes[name] = control;
        place(control, id, name, option->description, nullptr, bools);
    }
    const int bool_count = i;

    i = 0;
    for (const NumberOption* option : InSection(records.numbers, section.key)) {
        const wxString name = TagOf(group, option->key);
        const int id = 4000 + i++;
        auto* control = new wxSpinCtrlDbl();
        control->Create(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, option->min, option->max,
                        option->value, option->step, -1, name);
        m_spin_controls[name] = control;
        place(control, id, name, option->description, &option->name, numbers);
    }
    const int number_count = i;

    i = 0;
    for (const ListOption* option : InSection(records.lists, section.key)) {
        const wxString name = TagOf(group, option->key);
        const int id = 5000 + i++;
        auto* control = new wxComboBox(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       option->choiceNames, wxCB_READONLY, wxDefaultValidator, name);
        // A list without items shows an empty box.
        if (!option->choiceNames.empty())
            control->SetSelection(std::clamp(option->choiceIndex, 0, int(option->choiceNames.size()) - 1));
        m_combo_boxes[name] = control;
        place(control, id, name, ListHelp(*option), &option->name, lists);
    }
    const int list_count = i;

    i = 0;
    for (const StringOption* option : InSection(records.strings, section.key)) {
        const wxString name = TagOf(group, option->key);
        const int id = 6000 + i++;
        // Stored on Enter only, which the control reports only with this style.
        auto* control = new wxTextCtrl(this, id, option->value, wxDefaultPosition, wxDefaultSize,
                                       wxTE_PROCESS_ENTER, wxDefaultValidator, name);
        m_text_controls[name] = control;
        place(control, id, name, option->description, &option->name, strings);
    }
    const int string_count = i;

    for (wxFlexGridSizer* grid : {bools, numbers, lists, strings})
        sizer->Add(grid, 0, wxALL, grid->GetItemCount() > 0 ? 5 : 0);
    return bool_count + number_count + list_count + string_count;
}

template <class BattleType>
wxButton* BattleroomMMOptionsTab<BattleType>::CreateHelpButton(int control_id, const wxString& name)
{
    auto* button = new wxButton(this, control_id + 7000, "?", wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT | wxBORDER_NONE, wxDefaultValidator, name);
    m_help_buttons[name] = button;
    return button;
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::ShowOptionHelp(wxCommandEvent& event)
{
    auto* button = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (button == nullptr)
        return;
    const auto it = m_help_texts.find(button->GetName());
    if (it == m_help_texts.end())
        return;
    m_shown_help = it->second;
    CloseHelp();
    m_tip = new wxTipWindow(this, it->second, 1000);
    m_tip->SetTipWindowPtr(&m_tip);
    const wxPoint mouse = wxGetMousePosition();
    m_tip->Move(mouse.x, mouse.y - m_tip->GetSize().GetHeight());
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::DispatchButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case OPTS_LOADPRES:
        LoadSelectedPreset();
        break;
    case OPTS_SAVEPRES:
        SavePresetAs();
        break;
    case OPTS_DELETEPRES:
        ChooseAndDeletePreset();
        break;
    case OPTS_SETDEFAULTPRES:
        ChooseGameDefaultPreset();
        break;
    default:
        ShowOptionHelp(event);
        break;
    }
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::StoreOption(const wxString& name, const wxString& value)
{
    const OptionTag tag(name);
    if (!m_battle->GetOptionsWrapper().SetValue(tag.key, value, int(tag.group))) {
        // Refused: the control must not keep showing what the battle does not hold.
        ShowStoredValue(name);
        return;
    }
    if (m_battle->IsFounderMe())
        m_battle->SendHostInfo(TagOf(int(tag.group), tag.key));
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::OnOptionCheckBox(wxCommandEvent& event)
{
    auto* box = wxDynamicCast(event.GetEventObject(), wxCheckBox);
    if (box == nullptr || Find(m_check_boxes, box->GetName()) != box)
        return;
    StoreOption(box->GetName(), box->IsChecked() ? "1" : "0");
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::OnOptionComboBox(wxCommandEvent& event)
{
    // The preset box raises this event too; it is no option's control.
    auto* box = wxDynamicCast(event.GetEventObject(), wxComboBox);
    if (box == nullptr || Find(m_combo_boxes, box->GetName()) != box)
        return;
    const OptionTag tag(box->GetName());
    StoreOption(box->GetName(),
                m_battle->GetOptionsWrapper().GetListItemKeyByName(tag.key, box->GetValue(), int(tag.group)));
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::OnOptionSpin(wxCommandEvent& event)
{
    auto* spin = wxDynamicCast(event.GetEventObject(), wxSpinCtrlDbl);
    if (spin == nullptr || Find(m_spin_controls, spin->GetName()) != spin)
        return;
    StoreOption(spin->GetName(), FixedText(spin->GetValue()));
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::OnOptionTextEnter(wxCommandEvent& event)
{
    // The spin controls' own fields report Enter too; they are found under no option.
    auto* text = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
    if (text == nullptr || Find(m_text_controls, text->GetName()) != text)
        return;
    StoreOption(text->GetName(), text->GetValue());
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::RebuildGroup(int group)
{
    const wxString prefix = wxString::Format("%d_", group);
    EraseByPrefix(m_check_boxes, prefix);
    EraseByPrefix(m_spin_controls, prefix);
    EraseByPrefix(m_text_controls, prefix);
    EraseByPrefix(m_combo_boxes, prefix);
    EraseByPrefix(m_labels, prefix);
    EraseByPrefix(m_help_buttons, prefix);

    if (group == ModOptions) {
        m_mod_options_sizer->Remove(m_mod_layout);
        m_mod_layout = new wxBoxSizer(wxVERTICAL);
        BuildGroup(m_mod_layout, ModOptions);
        m_mod_options_sizer->Add(m_mod_layout, 1, wxEXPAND | wxALL, 5);
    } else if (group == MapOptions) {
        m_map_options_sizer->Remove(m_map_layout);
        m_map_layout = new wxBoxSizer(wxVERTICAL);
        BuildGroup(m_map_layout, MapOptions);
        m_map_options_sizer->Add(m_map_layout, 1, wxEXPAND | wxALL, 5);
    }

    m_main_sizer->FitInside(this);
    Layout();
    SetScrollbars(10, 10, 62, 62, 0, 0);
    // The fixed scroll area would cut off a long page.
    FitInside();
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::RebuildAllGroups()
{
    // One redraw for the whole page, not one per group.
    wxWindowUpdateLocker frozen(this);
    for (int group : {ModOptions, MapOptions, EngineOptions, PrivateOptions})
        RebuildGroup(group);
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::ShowStoredValue(const wxString& name)
{
    const OptionTag tag(name);
    const OptionsWrapper& options = m_battle->GetOptionsWrapper();
    const int group = int(tag.group);
    if (wxCheckBox* box = Find(m_check_boxes, name))
        box->SetValue(StringToLong(options.GetValue(tag.key, group)) != 0);
    if (wxComboBox* box = Find(m_combo_boxes, name))
        box->SetStringSelection(options.GetListChoiceName(tag.key, group));
    if (wxTextCtrl* text = Find(m_text_controls, name))
        text->ChangeValue(options.GetValue(tag.key, group));
    if (wxSpinCtrlDbl* spin = Find(m_spin_controls, name)) {
        double value = 0;
        if (options.GetValue(tag.key, group).ToCDouble(&value))
            spin->SetValue(value);
    }
}

template <class BattleType>
template <class B, class>
void BattleroomMMOptionsTab<BattleType>::RefreshOptionControl(const wxString& name)
{
    const OptionTag tag(name);
    if (tag.group == PrivateOptions) {
        if (tag.key == "mapname")
            RebuildGroup(MapOptions);
        else if (tag.key == "modname")
            RebuildGroup(ModOptions);
        return;
    }
    ShowStoredValue(name);
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::RefreshPresetChoice()
{
    m_preset_choice->Clear();
    m_preset_choice->Append(settings().GetPresetList());
    const wxString current = m_battle->GetCurrentPreset();
    const int index = current.empty() ? wxNOT_FOUND : m_preset_choice->FindString(current, true);
    m_preset_choice->SetSelection(index);
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::LoadSelectedPreset()
{
    const wxString name = m_preset_choice->GetValue();
    if (name.empty()) {
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                    _("Cannot load an options set without a name\nPlease select one from the list "
                                      "and try again."),
                                    _("error"), wxOK | wxICON_EXCLAMATION);
        return;
    }
    m_battle->LoadOptionsPreset(name);
    m_battle->SendHostInfo(HI_Send_All_opts);
    RebuildAllGroups();
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::SavePresetAs()
{
    wxString name;
    if (!ui().AskText(_("Enter preset name"),
                      _("Enter a name to save the current set of options\nIf a preset with the same name already "
                        "exist, it will be overwritten"),
                      name))
        return;
    if (name.empty()) {
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("Cannot save an options set without a name."), _("error"),
                                    wxOK | wxICON_EXCLAMATION);
        return;
    }
    m_battle->SaveOptionsPreset(name);
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::ChooseAndDeletePreset()
{
    const wxString name = ChoosePreset(m_battle->GetPresetList(), _("Set delete preset"));
    // No name is no preset: an empty one would reach every preset of the store.
    if (!name.empty())
        m_battle->DeletePreset(name);
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::ChooseGameDefaultPreset()
{
    const wxString name = ChoosePreset(m_battle->GetPresetList(), _("Set mod default preset"));
    if (name.empty())
        return;
    Settings& store = settings();
    store.SetModDefaultPresetName(m_battle->GetHostModName(), name);
    // Kept at once: a default chosen and then lost with a crash would surprise.
    store.SaveSettings();
}

template class BattleroomMMOptionsTab<SinglePlayerBattle>;
template class BattleroomMMOptionsTab<Battle>;
template void BattleroomMMOptionsTab<Battle>::RefreshOptionControl<Battle, void>(const wxString& name);
