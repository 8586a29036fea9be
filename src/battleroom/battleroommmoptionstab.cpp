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
#include <memory>
#include <set>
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

// Moves the windows filed under a name that starts with the prefix to the spares.
template <class Window>
void EraseByPrefix(std::map<wxString, Window*>& windows, const wxString& prefix,
                   std::map<wxString, Window*>& spares)
{
    for (auto it = windows.begin(); it != windows.end();) {
        auto next = std::next(it);
        if (it->first.StartsWith(prefix))
            spares.insert(windows.extract(it));
        it = next;
    }
}

// The spare filed under the name, else one that fits and whose own name the build does
// not want (its window takes the name), no longer a spare; none when there is none.
template <class Spares, class Fits>
typename Spares::mapped_type TakeSpare(Spares& spares, const std::set<wxString>& wanted, const wxString& name,
                                       Fits fits)
{
    auto it = spares.find(name);
    if (it == spares.end() || !fits(*it->second))
        it = std::find_if(spares.begin(), spares.end(), [&](const auto& spare) {
            return wanted.count(spare.first) == 0 && fits(*spare.second);
        });
    if (it == spares.end())
        return nullptr;
    const auto window = it->second;
    spares.erase(it);
    return window;
}

template <class Spares>
typename Spares::mapped_type TakeSpare(Spares& spares, const std::set<wxString>& wanted, const wxString& name)
{
    return TakeSpare(spares, wanted, name, [](const wxWindow&) { return true; });
}

template <class Spares>
bool HasSpareFor(const Spares& spares, const std::set<wxString>& wanted, const wxString& name)
{
    if (spares.count(name) > 0)
        return true;
    return std::any_of(spares.begin(), spares.end(),
                       [&](const auto& spare) { return wanted.count(spare.first) == 0; });
}

// Whether the window had another name.
bool Rename(wxWindow& window, const wxString& name)
{
    if (window.GetName() == name)
        return false;
    window.SetName(name);
    return true;
}

// The windows of the sizer and of the sizers in it, in the order they are laid out.
void CollectInLayoutOrder(const wxSizer& sizer, std::vector<wxWindow*>& windows)
{
    for (const wxSizerItem* item : sizer.GetChildren()) {
        if (item->IsWindow())
            windows.push_back(item->GetWindow());
        else if (item->IsSizer())
            CollectInLayoutOrder(*item->GetSizer(), windows);
    }
}

template <class Spares>
void CollectSpares(Spares& spares, std::set<wxWindow*>& doomed)
{
    for (const auto& entry : spares)
        doomed.insert(entry.second);
    spares.clear();
}

// A control taken again shows the option's help as a new one would.
void RenewToolTip(wxWindow& control, const wxString& tip)
{
    if (control.GetToolTipText() != tip)
        control.SetToolTip(tip);
}

template <class Control>
void RenewLabel(Control& control, const wxString& label)
{
    if (control.GetLabel() != label) {
        control.SetLabel(label);
        control.InvalidateBestSize();
    }
}

// The ids of a control taken again; a composite's parts carry the id too.
void RenewId(wxWindow& control, int id)
{
    if (control.GetId() == id)
        return;
    control.SetId(id);
    for (wxWindow* part : control.GetChildren())
        part->SetId(id);
}

// The children of the parent that are in the set, in the order they were made.
std::vector<wxWindow*> InCreationOrder(wxWindow& parent, const std::set<wxWindow*>& windows)
{
    std::vector<wxWindow*> order;
    for (wxWindow* child : parent.GetChildren())
        if (windows.count(child) > 0)
            order.push_back(child);
    return order;
}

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
    BuildPending(false, 0);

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
    Bind(wxEVT_IDLE, &BattleroomMMOptionsTab::OnIdle, this);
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
    // Only room is held here, no control made: nothing changes the records meanwhile.
    const OptionGroup& records = m_battle->GetOptionsWrapper().GetGroup(group);
    int shown = 0;
    for (const auto& entry : records.sections) {
        // The section's box is made with its first control; until then its room is held
        // by a sizer of the box's borders around the section's grids.
        auto* content = new wxBoxSizer(wxVERTICAL);
        const size_t first = m_pending.size();
        if (BuildSection(entry.second, content, group) > 0) {
            const Measures& measures = Measured();
            auto frame = std::make_shared<PendingFrame>();
            frame->group = group;
            frame->parent = sizer;
            frame->holder = new wxBoxSizer(wxVERTICAL);
            frame->content = content;
            frame->label = entry.second.name;
            frame->holder->AddSpacer(measures.box_top);
            frame->holder->Add(content, 0, wxLEFT | wxRIGHT | wxBOTTOM, measures.box_other);
            frame->holder->SetMinSize(wxSize(TextExtent(frame->label).x + measures.box_extra, 0));
            sizer->Add(frame->holder, 0, wxALL, 5);
            for (size_t i = first; i < m_pending.size(); ++i)
                m_pending[i].frame = frame;
            ++shown;
        } else {
            delete content;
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
            wxStaticText* text = TakeSpare(m_spares.labels, m_spares.wanted_labels, name);
            if (text != nullptr) {
                Rename(*text, name);
                RenewLabel(*text, _("no options available"));
            } else {
                text = new wxStaticText(this, wxID_ANY, _("no options available"), wxDefaultPosition, wxDefaultSize,
                                        0, name);
            }
            m_labels[name] = text;
            sizer->Add(text, 0, wxALL, 3);
        }
    }
}

template <class BattleType>
int BattleroomMMOptionsTab<BattleType>::BuildSection(const SectionOption& section, wxSizer* sizer, int group)
{
    const OptionGroup& records = m_battle->GetOptionsWrapper().GetGroup(group);
    const Measures& measures = Measured();

    auto* bools = new wxFlexGridSizer(4, 10, 10);
    auto* numbers = new wxFlexGridSizer(4, 10, 10);
    // Rows as many as needed: a grid of fixed rows refuses its ninth item.
    auto* lists = new wxFlexGridSizer(0, 2, 10, 10);
    auto* strings = new wxFlexGridSizer(4, 10, 10);

    // Holds the room of the option's label, control and "?" in the grid, as they will be
    // placed, for BuildOption.
    const auto hold = [&](Kind kind, const wxString& key, int id, const wxSize& control, const wxString* label,
                          wxFlexGridSizer* grid) {
        PendingOption pending{kind, group, key, id, grid, std::nullopt, nullptr, nullptr};
        // Switches carry their name themselves; their "?" is centred beside them.
        const bool centred_help = label == nullptr;
        if (label != nullptr) {
            pending.label_index = grid->GetItemCount();
            const wxSize text = TextExtent(*label) + measures.label_extra;
            grid->Add(text.x, text.y, 0, wxALIGN_CENTER_VERTICAL);
        }
        pending.row = new wxBoxSizer(wxHORIZONTAL);
        pending.row->Add(control.x, control.y, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 1);
        pending.row->Add(measures.help.x, measures.help.y, 0, wxRIGHT | (centred_help ? wxALIGN_CENTER_VERTICAL : 0),
                         35);
        grid->Add(pending.row, 0);
        m_pending.push_back(pending);
    };

    int i = 0;
    for (const BoolOption* option : InSection(records.bools, section.key))
        hold(Kind::Bool, option->key, 3000 + i++, TextExtent(option->name) + measures.check_extra, nullptr, bools);
    const int bool_count = i;

    i = 0;
    for (const NumberOption* option : InSection(records.numbers, section.key))
        hold(Kind::Number, option->key, 4000 + i++, measures.spin, &option->name, numbers);
    const int number_count = i;

    i = 0;
    for (const ListOption* option : InSection(records.lists, section.key)) {
        wxSize size = measures.empty_list;
        if (!option->choiceNames.empty()) {
            int widest = 0;
            for (const wxString& choice : option->choiceNames)
                widest = std::max(widest, TextExtent(choice).x);
            size = wxSize(widest, 0) + measures.list_extra;
        }
        hold(Kind::List, option->key, 5000 + i++, size, &option->name, lists);
    }
    const int list_count = i;

    i = 0;
    for (const StringOption* option : InSection(records.strings, section.key))
        hold(Kind::String, option->key, 6000 + i++, measures.text, &option->name, strings);
    const int string_count = i;

    for (wxFlexGridSizer* grid : {bools, numbers, lists, strings})
        sizer->Add(grid, 0, wxALL, grid->GetItemCount() > 0 ? 5 : 0);
    return bool_count + number_count + list_count + string_count;
}

template <class BattleType>
bool BattleroomMMOptionsTab<BattleType>::BuildOption(const PendingOption& pending, const OptionsWrapper& options,
                                                     bool enable)
{
    const OptionGroup& records = options.GetGroup(pending.group);
    const wxString name = TagOf(pending.group, pending.key);
    wxWindow* control = nullptr;
    wxString help;
    const wxString* label = nullptr;
    switch (pending.kind) {
    case Kind::Bool: {
        const auto it = records.bools.find(pending.key);
        if (it == records.bools.end())
            return false;
        wxCheckBox* box = TakeSpare(m_spares.check_boxes, Wanted(Kind::Bool), name);
        if (box != nullptr)
            RenewLabel(*box, it->second.name);
        else
            box = new wxCheckBox(this, pending.id, it->second.name, wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, name);
        box->SetValue(it->second.value);
        m_check_boxes[name] = box;
        control = box;
        help = it->second.description;
        break;
    }
    case Kind::Number: {
        const auto it = records.numbers.find(pending.key);
        if (it == records.numbers.end())
            return false;
        const NumberOption& option = it->second;
        // Its range and step are fixed when it is made, and a value outside the range is
        // shown only then.
        wxSpinCtrlDbl* spin =
            TakeSpare(m_spares.spin_controls, Wanted(Kind::Number), name, [&](const wxSpinCtrlDbl& spare) {
                return spare.GetMin() == option.min && spare.GetMax() == option.max &&
                       spare.GetIncrement() == option.step && spare.InRange(option.value);
            });
        if (spin != nullptr) {
            // It carries its name as its label too.
            if (spin->GetName() != name)
                spin->SetLabel(name);
            spin->SetValue(option.value);
        } else {
            spin = new wxSpinCtrlDbl();
            spin->Create(this, pending.id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, option.min,
                         option.max, option.value, option.step, -1, name);
        }
        m_spin_controls[name] = spin;
        control = spin;
        help = option.description;
        label = &option.name;
        break;
    }
    case Kind::List: {
        const auto it = records.lists.find(pending.key);
        if (it == records.lists.end())
            return false;
        const ListOption& option = it->second;
        // Only with the same items: the toolkit keeps a box as wide as the widest items it
        // ever held.
        wxComboBox* box = TakeSpare(m_spares.combo_boxes, Wanted(Kind::List), name, [&](const wxComboBox& spare) {
            return spare.GetStrings() == option.choiceNames;
        });
        if (box == nullptr)
            box = new wxComboBox(this, pending.id, wxEmptyString, wxDefaultPosition, wxDefaultSize, option.choiceNames,
                                 wxCB_READONLY, wxDefaultValidator, name);
        // A list without items shows an empty box.
        if (!option.choiceNames.empty())
            box->SetSelection(std::clamp(option.choiceIndex, 0, int(option.choiceNames.size()) - 1));
        m_combo_boxes[name] = box;
        control = box;
        help = ListHelp(option);
        label = &option.name;
        break;
    }
    case Kind::String: {
        const auto it = records.strings.find(pending.key);
        if (it == records.strings.end())
            return false;
        wxTextCtrl* text = TakeSpare(m_spares.text_controls, Wanted(Kind::String), name);
        if (text != nullptr) {
            if (text->GetValue() != it->second.value)
                text->ChangeValue(it->second.value);
        } else {
            // Stored on Enter only, which the control reports only with this style.
            text = new wxTextCtrl(this, pending.id, it->second.value, wxDefaultPosition, wxDefaultSize,
                                  wxTE_PROCESS_ENTER, wxDefaultValidator, name);
        }
        m_text_controls[name] = text;
        control = text;
        help = it->second.description;
        label = &it->second.name;
        break;
    }
    }

    // A control that served another option breaks the order in which they were made.
    m_out_of_order |= Rename(*control, name);
    RenewId(*control, pending.id);
    m_help_texts[name] = help;
    RenewToolTip(*control, TooltipIfEnabled(help.wc_str()));
    control->Enable(enable);
    if (label != nullptr && pending.label_index) {
        wxStaticText* text = TakeSpare(m_spares.labels, m_spares.wanted_labels, name);
        if (text != nullptr) {
            // It may have been the line that the group has no options, named so.
            Rename(*text, wxStaticTextNameStr);
            RenewLabel(*text, *label);
        }
        else
            text = new wxStaticText(this, wxID_ANY, *label);
        m_labels[name] = text;
        pending.grid->Remove(int(*pending.label_index));
        pending.grid->Insert(*pending.label_index, text, 0, wxALIGN_CENTER_VERTICAL);
    }
    pending.row->Clear();
    pending.row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 1);
    pending.row->Add(CreateHelpButton(pending.id, name), 0, wxRIGHT | (label == nullptr ? wxALIGN_CENTER_VERTICAL : 0),
                     35);
    return true;
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::BuildFrame(PendingFrame& frame)
{
    if (frame.built)
        return;
    frame.built = true;
    wxStaticBox* spare = TakeSpare(m_spares.boxes, {}, TagOf(frame.group, frame.label));
    if (spare != nullptr)
        RenewLabel(*spare, frame.label);
    auto* box = new wxStaticBoxSizer(spare != nullptr ? spare : new wxStaticBox(this, wxID_ANY, frame.label),
                                     wxVERTICAL);
    m_section_boxes.push_back(SectionBox{frame.group, box});
    frame.holder->Detach(frame.content);
    box->Add(frame.content, 0);
    // The holder goes; the box takes its place.
    frame.parent->Replace(frame.holder, box);
}

template <class BattleType>
bool BattleroomMMOptionsTab<BattleType>::InView(const wxSizer& sizer) const
{
    // In the page's own coordinates: the sizers keep where the last layout put them, at
    // the scroll position of then.
    const wxPoint origin = m_main_sizer->GetPosition();
    const wxRect view(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize());
    return wxRect(sizer.GetPosition() - origin, sizer.GetSize()).Intersects(view);
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::BuildPending(bool all, size_t at_least)
{
    if (m_pending.empty())
        return;
    // A box in view shows its frame and name, whether or not its rows are.
    std::vector<PendingFrame*> frames;
    for (const PendingOption& pending : m_pending) {
        PendingFrame* frame = pending.frame.get();
        if (frame != nullptr && !frame->built && (all || InView(*frame->holder)) &&
            std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    std::vector<bool> chosen(m_pending.size());
    size_t count = 0;
    // A control to be taken again costs little and must not wait where it was.
    for (size_t i = 0; i < m_pending.size(); ++i)
        if (all || HasSpare(m_pending[i]) || InView(*m_pending[i].row))
            chosen[i] = true, ++count;
    for (size_t i = 0; i < m_pending.size() && count < at_least; ++i)
        if (!chosen[i])
            chosen[i] = true, ++count;
    if (count == 0 && frames.empty())
        return;

    wxWindowUpdateLocker frozen(this);
    for (PendingFrame* frame : frames)
        BuildFrame(*frame);
    const OptionsWrapper options = m_battle->GetOptionsWrapper();
    const bool enable = m_battle->IsFounderMe();
    std::vector<PendingOption> waiting;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (chosen[i]) {
            if (m_pending[i].frame != nullptr)
                BuildFrame(*m_pending[i].frame);
            BuildOption(m_pending[i], options, enable);
        } else {
            waiting.push_back(m_pending[i]);
        }
    }
    m_pending.swap(waiting);
    if (m_out_of_order) {
        // The keyboard goes through the controls in the order they were made; those made
        // later for the same build come after them too.
        std::vector<wxWindow*> order;
        CollectInLayoutOrder(*m_main_sizer, order);
        for (size_t i = 1; i < order.size(); ++i)
            order[i]->MoveAfterInTabOrder(order[i - 1]);
        m_out_of_order = !m_pending.empty();
    }
    // The controls take the room held for them; a width that differs from the one held
    // widens or narrows the scroll area.
    InvalidateBestSize();
    FitInside();
    LayOutInside();
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::LayOutInside()
{
    // Over the whole scroll area: the toolkit's layout takes the visible part only, and
    // squeezes the boxes below it into that, which the spacers would keep.
    if (m_main_sizer == nullptr)
        return;
    const wxSize area = GetVirtualSize();
    const wxSize least = m_main_sizer->GetMinSize();
    m_main_sizer->SetDimension(CalcScrolledPosition(wxPoint(0, 0)),
                               wxSize(std::max(area.x, least.x), std::max(area.y, least.y)));
}

template <class BattleType>
bool BattleroomMMOptionsTab<BattleType>::Layout()
{
    LayOutInside();
    return true;
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::CreateDeferredChildren()
{
    DestroyRetired(m_retired.size());
    BuildPending(true, 0);
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::DestroyRetired(size_t count)
{
    // The first made first: the toolkit has less to renew then.
    count = std::min(count, m_retired.size());
    for (size_t i = 0; i < count; ++i)
        m_retired[i]->Destroy();
    m_retired.erase(m_retired.begin(), m_retired.begin() + count);
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (m_pending.empty() && m_retired.empty())
        return;
    // Those the user scrolled to first, then the next few in the page's order: turns
    // short enough not to be felt.
    BuildPending(false, kOptionsPerIdle);
    DestroyRetired(kRetiredPerIdle);
    if (!m_pending.empty() || !m_retired.empty())
        event.RequestMore();
}

template <class BattleType>
wxSize BattleroomMMOptionsTab<BattleType>::TextExtent(const wxString& text)
{
    // Option names and choices come again with every rebuild, and each measure lays the
    // text out anew.
    if (GetFont() != m_extents_font) {
        m_extents.clear();
        m_extents_font = GetFont();
    }
    const auto known = m_extents.find(text);
    if (known != m_extents.end())
        return known->second;
    wxSize extent;
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        const wxSize size = GetTextExtent(line);
        extent.x = std::max(extent.x, size.x);
        extent.y += size.y;
    }
    m_extents.emplace(text, extent);
    return extent;
}

template <class BattleType>
auto BattleroomMMOptionsTab<BattleType>::Measured() -> const Measures&
{
    if (m_measures)
        return *m_measures;
    // Samples of each control, as the page makes them, gone again at once.
    Measures measures;
    const wxString sample = "Xg";
    const wxSize extent = TextExtent(sample);
    std::vector<wxWindow*> samples;
    const auto measure = [&](wxWindow* window) {
        samples.push_back(window);
        return window->GetEffectiveMinSize();
    };
    measures.help = measure(new wxButton(this, wxID_ANY, "?", wxDefaultPosition, wxDefaultSize,
                                         wxBU_EXACTFIT | wxBORDER_NONE));
    auto* spin = new wxSpinCtrlDbl();
    spin->Create(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, 0, 1, 0, 1, -1);
    measures.spin = measure(spin);
    measures.text = measure(new wxTextCtrl(this, wxID_ANY, sample, wxDefaultPosition, wxDefaultSize,
                                           wxTE_PROCESS_ENTER));
    measures.empty_list = measure(new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                                 wxArrayString(), wxCB_READONLY));
    measures.list_extra = measure(new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                                 wxArrayString(1, &sample), wxCB_READONLY)) -
                          wxSize(extent.x, 0);
    measures.check_extra = measure(new wxCheckBox(this, wxID_ANY, sample)) - extent;
    measures.label_extra = measure(new wxStaticText(this, wxID_ANY, sample)) - extent;
    auto* box = new wxStaticBox(this, wxID_ANY, sample);
    measures.box_extra = measure(box).x - extent.x;
    box->GetBordersForSizer(&measures.box_top, &measures.box_other);
    for (wxWindow* window : samples)
        window->Destroy();
    m_measures = measures;
    return *m_measures;
}

template <class BattleType>
wxButton* BattleroomMMOptionsTab<BattleType>::CreateHelpButton(int control_id, const wxString& name)
{
    wxButton* button = TakeSpare(m_spares.help_buttons, m_spares.wanted_help, name);
    if (button != nullptr) {
        Rename(*button, name);
        button->SetId(control_id + 7000);
    } else {
        // Every "?" has the size of the sample: the toolkit need not measure each again.
        button = new wxButton(this, control_id + 7000, "?", wxDefaultPosition, Measured().help,
                              wxBU_EXACTFIT | wxBORDER_NONE, wxDefaultValidator, name);
    }
    m_help_buttons[name] = button;
    return button;
}

template <class BattleType>
bool BattleroomMMOptionsTab<BattleType>::HasSpare(const PendingOption& option) const
{
    const wxString name = TagOf(option.group, option.key);
    const std::set<wxString>& wanted = Wanted(option.kind);
    switch (option.kind) {
    case Kind::Bool:
        return HasSpareFor(m_spares.check_boxes, wanted, name);
    case Kind::Number:
        return HasSpareFor(m_spares.spin_controls, wanted, name);
    case Kind::List:
        return HasSpareFor(m_spares.combo_boxes, wanted, name);
    case Kind::String:
        return HasSpareFor(m_spares.text_controls, wanted, name);
    }
    return false;
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::RetireSpares()
{
    std::set<wxWindow*> doomed;
    CollectSpares(m_spares.check_boxes, doomed);
    CollectSpares(m_spares.spin_controls, doomed);
    CollectSpares(m_spares.text_controls, doomed);
    CollectSpares(m_spares.combo_boxes, doomed);
    CollectSpares(m_spares.labels, doomed);
    CollectSpares(m_spares.help_buttons, doomed);
    CollectSpares(m_spares.boxes, doomed);
    for (std::set<wxString>& wanted : m_spares.wanted)
        wanted.clear();
    m_spares.wanted_labels.clear();
    m_spares.wanted_help.clear();
    // Destroying a native window costs more than making it: the old ones go in idle
    // time. Until then they lie outside the page, without a name, so that nothing finds
    // them (hiding them would make the toolkit restyle every other child of the page).
    for (wxWindow* window : InCreationOrder(*this, doomed)) {
        window->Move(kRetiredPlace, kRetiredPlace);
        window->SetName(wxEmptyString);
        m_retired.push_back(window);
    }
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
    // Their boxes' holders go with the group's sizer.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [group](const PendingOption& pending) { return pending.group == group; }),
                    m_pending.end());
    // The build takes the controls of the options it finds again; the rest retire.
    EraseByPrefix(m_check_boxes, prefix, m_spares.check_boxes);
    EraseByPrefix(m_spin_controls, prefix, m_spares.spin_controls);
    EraseByPrefix(m_text_controls, prefix, m_spares.text_controls);
    EraseByPrefix(m_combo_boxes, prefix, m_spares.combo_boxes);
    EraseByPrefix(m_labels, prefix, m_spares.labels);
    EraseByPrefix(m_help_buttons, prefix, m_spares.help_buttons);
    // The sections' boxes outlive their sizers, which go with the group's.
    for (auto it = m_section_boxes.begin(); it != m_section_boxes.end();) {
        if (it->group != group) {
            ++it;
            continue;
        }
        wxStaticBox* box = it->sizer->GetStaticBox();
        it->sizer->Detach(box);
        box->SetContainingSizer(nullptr);
        m_spares.boxes.emplace(TagOf(group, box->GetLabel()), box);
        it = m_section_boxes.erase(it);
    }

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
    // The spares of these options are theirs; the others may serve any option.
    for (const PendingOption& pending : m_pending) {
        if (pending.group != group)
            continue;
        const wxString name = TagOf(group, pending.key);
        m_spares.wanted[size_t(pending.kind)].insert(name);
        if (pending.label_index)
            m_spares.wanted_labels.insert(name);
        m_spares.wanted_help.insert(name);
    }

    if (!m_rebuilding_all) {
        LayOutRebuilt();
        RetireSpares();
    }
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::LayOutRebuilt()
{
    m_main_sizer->FitInside(this);
    SetScrollbars(10, 10, 62, 62, 0, 0);
    // The fixed scroll area would cut off a long page. Spacers do not renew the page's
    // best size as windows do.
    InvalidateBestSize();
    FitInside();
    LayOutInside();
    BuildPending(false, 0);
}

template <class BattleType>
void BattleroomMMOptionsTab<BattleType>::RebuildAllGroups()
{
    // One redraw and one layout for the whole page, not one per group.
    wxWindowUpdateLocker frozen(this);
    m_rebuilding_all = true;
    for (int group : {ModOptions, MapOptions, EngineOptions, PrivateOptions})
        RebuildGroup(group);
    m_rebuilding_all = false;
    LayOutRebuilt();
    RetireSpares();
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
