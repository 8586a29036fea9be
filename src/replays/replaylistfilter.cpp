/*
 * Builds the filter panel from the stored profile and decides for one replay at a time whether the
 * list shows it. Text, choice and mode changes run through handlers that first bring the derived
 * members up to date (compiled expressions, player count, duration in seconds, comparison modes)
 * and then call OnChange, which has the tab refilter while the filter is active. FilterReplay
 * reads those members together with the controls themselves, so a derived member must be renewed
 * before the list is updated. A replay has to pass every criterion that is set.
 */
#include "replays/replaylistfilter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "core/conversion.h"
#include "core/settings.h"
#include "replays/replay.h"
#include "replays/replayfilterprofile.h"
#include "replays/replaytab.h"
#include "ui/uiutils.h"

wxBEGIN_EVENT_TABLE(ReplayListFilter, wxPanel)
    EVT_TEXT(REPLAY_FILTER_MAP_EDIT, ReplayListFilter::OnChangeMap)
    EVT_TEXT(REPLAY_FILTER_MOD_EDIT, ReplayListFilter::OnChangeMod)
    EVT_TEXT(REPLAY_FILTER_FILESIZE_EDIT, ReplayListFilter::OnChangeFilesize)
    EVT_TEXT(REPLAY_FILTER_DURATION_EDIT, ReplayListFilter::OnChangeDuration)
    EVT_CHOICE(REPLAY_FILTER_PLAYER_CHOICE, ReplayListFilter::OnChangePlayer)
    EVT_CHECKBOX(REPLAY_FILTER_MAP_SHOW, ReplayListFilter::OnChange)
    EVT_CHECKBOX(REPLAY_FILTER_MOD_SHOW, ReplayListFilter::OnChange)
    EVT_BUTTON(REPLAY_FILTER_PLAYER_BUTTON, ReplayListFilter::OnPlayerButton)
    EVT_BUTTON(REPLAY_FILTER_DURATION_BUTTON, ReplayListFilter::OnDurationButton)
    EVT_BUTTON(REPLAY_FILTER_FILESIZE_BUTTON, ReplayListFilter::OnFilesizeButton)
wxEND_EVENT_TABLE()

namespace {

// "All" and the counts 0 to 32.
constexpr int kPlayerEntries = 34;

wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    // At least 90 pixels, and never shorter than the text.
    label->SetMinSize(wxSize(std::max(90, label->GetBestSize().GetWidth()), -1));
    return label;
}

wxTextCtrl* Edit(wxWindow* parent, int id, const wxString& text)
{
    auto* edit = new wxTextCtrl(parent, id, text, wxDefaultPosition, wxSize(140, -1), wxBORDER_SIMPLE);
    edit->SetMinSize(wxSize(140, -1));
    return edit;
}

wxButton* ModeButton(wxWindow* parent, int id, const wxString& label)
{
    return new wxButton(parent, id, label, wxDefaultPosition, wxSize(25, 25), wxBU_EXACTFIT);
}

} // namespace

ReplayListFilter::ReplayListFilter(wxWindow* parent, wxWindowID id, ReplayTab* parent_tab, const wxPoint& pos,
                                   const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style), m_parent_tab(parent_tab)
{
    const ReplayFilterProfile values = settings().GetReplayFilterValues(settings().GetLastReplayFilterProfileName());

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Filter settings"));
    wxWindow* area = box->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    const int cell = wxALL | wxALIGN_CENTER_VERTICAL;

    auto* players = new wxBoxSizer(wxHORIZONTAL);
    m_player_label = Label(area, _("Player:"));
    wxArrayString entries;
    entries.Add(_("All"));
    for (int i = 0; i < kPlayerEntries - 1; ++i)
        entries.Add(wxString::Format("%d", i));
    m_player_choice = new wxChoice(area, REPLAY_FILTER_PLAYER_CHOICE, wxDefaultPosition, wxSize(140, -1), entries);
    m_player_choice->SetMinSize(wxSize(140, -1));
    wxString stored_num = values.player_num;
    // The stored number is the position in the choice, not a player count: 5 selects the entry
    // "4".
    const long selection = TakeIntParam(stored_num);
    // The choice asserts on an entry it lacks: anything outside it is "All".
    m_player_choice->SetSelection(selection >= 0 && selection < kPlayerEntries ? static_cast<int>(selection) : 0);
    m_player_button = ModeButton(area, REPLAY_FILTER_PLAYER_BUTTON, values.player_mode);
    players->Add(m_player_label, 0, cell, 5);
    players->Add(m_player_choice, 0, cell, 5);
    players->Add(m_player_button, 0, cell, 5);
    left->Add(players, 1, wxEXPAND | wxALL, 5);

    // Builds a name criterion: label and field on one line, the check box below. The reference
    // parameters hand the new controls to the members, which the handlers and FilterReplay use
    // later.
    auto text_rows = [&](const wxString& label, wxStaticText*& label_ctrl, int edit_id, const wxString& text,
                         wxTextCtrl*& edit, int show_id, const wxString& show_label, bool shown, wxCheckBox*& show) {
        auto* rows = new wxBoxSizer(wxVERTICAL);
        auto* first = new wxBoxSizer(wxHORIZONTAL);
        label_ctrl = Label(area, label);
        edit = Edit(area, edit_id, text);
        first->Add(label_ctrl, 0, cell, 5);
        first->Add(edit, 0, cell, 5);
        rows->Add(first, 1, wxEXPAND, 0);
        auto* second = new wxBoxSizer(wxHORIZONTAL);
        show = new wxCheckBox(area, show_id, show_label);
        show->SetMinSize(wxSize(140, -1));
        show->SetValue(shown);
        second->Add(show, 1, wxALL | wxEXPAND, 5);
        rows->Add(second, 1, wxEXPAND, 0);
        left->Add(rows, 1, wxEXPAND | wxALL, 5);
    };
    text_rows(_("Map:"), m_map_label, REPLAY_FILTER_MAP_EDIT, values.map, m_map_edit, REPLAY_FILTER_MAP_SHOW,
              _("Only maps i have"), values.map_show, m_map_show);
    text_rows(_("Mod:"), m_mod_label, REPLAY_FILTER_MOD_EDIT, values.mod, m_mod_edit, REPLAY_FILTER_MOD_SHOW,
              _("Only mods i have"), values.mod_show, m_mod_show);

    // Builds a number criterion for the right column: label, field and the button that shows its
    // comparison sign.
    auto number_row = [&](const wxString& label, wxStaticText*& label_ctrl, int edit_id, const wxString& text,
                          wxTextCtrl*& edit, int button_id, const wxString& mode, wxButton*& button) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* sub = new wxBoxSizer(wxHORIZONTAL);
        label_ctrl = Label(area, label);
        edit = Edit(area, edit_id, text);
        sub->Add(label_ctrl, 0, cell, 5);
        sub->Add(edit, 0, cell, 5);
        line->Add(sub, 0, wxEXPAND, 0);
        button = ModeButton(area, button_id, mode);
        line->Add(button, 0, cell, 5);
        right->Add(line, 1, wxEXPAND | wxALL, 5);
    };
    number_row(_("Filesize in KB:"), m_filesize_label, REPLAY_FILTER_FILESIZE_EDIT, values.filesize, m_filesize_edit,
               REPLAY_FILTER_FILESIZE_BUTTON, values.filesize_mode, m_filesize_button);
    number_row(_("Duration (hh:mm:ss):"), m_duration_label, REPLAY_FILTER_DURATION_EDIT, values.duration,
               m_duration_edit, REPLAY_FILTER_DURATION_BUTTON, values.duration_mode, m_duration_button);

    // The toolkit takes no horizontal alignment in a row: the columns expand.
    row->Add(left, 1, wxEXPAND | wxALL, 5);
    row->Add(right, 1, wxEXPAND | wxALL, 5);
    box->Add(row, 0, 0, 0);

    m_active = false;
    // From here on the members that FilterReplay compares with are worked out from the profile and
    // the finished controls, so this has to follow the building of the rows.
    m_player_mode = StringToMode(values.player_mode);
    m_duration_mode = StringToMode(values.duration_mode);
    m_filesize_mode = StringToMode(values.filesize_mode);
    // The entry "All" at position 0 gives -1, which FilterReplay takes as no player criterion.
    // Position 1 gives 0 players and position 5 gives 4.
    m_player_value = m_player_choice->GetSelection() - 1;
    SetDurationValue();
    m_map_expression = Compile(m_map_edit->GetValue());
    m_mod_expression = Compile(m_mod_edit->GetValue());

    SetSizer(box);
    Layout();
    SetSize(row->GetMinSize());

    wxCommandEvent none;
    OnChange(none);
}

ReplayListFilter::~ReplayListFilter() = default;

void ReplayListFilter::SetActive(bool active)
{
    // The list is refreshed when the filter is switched off as well, because the replays it held
    // back have to return. OnChange would not do that, as it acts only while the filter is active.
    m_active = active;
    if (m_parent_tab)
        m_parent_tab->UpdateList();
}

ComparisonMode ReplayListFilter::NextMode(ComparisonMode mode)
{
    // The button goes round from "=" to "<" to ">" and back to "=".
    switch (mode) {
    case MODE_EQUAL:
        return MODE_LESS;
    case MODE_LESS:
        return MODE_GREATER;
    default:
        return MODE_EQUAL;
    }
}

wxString ReplayListFilter::ModeToString(ComparisonMode mode)
{
    switch (mode) {
    case MODE_GREATER:
        return ">";
    case MODE_LESS:
        return "<";
    default:
        return "=";
    }
}

ComparisonMode ReplayListFilter::StringToMode(const wxString& mode)
{
    // Text other than the two signs, an empty string included, counts as "equal", which matches
    // the default of ModeToString.
    if (mode == "<")
        return MODE_LESS;
    if (mode == ">")
        return MODE_GREATER;
    return MODE_EQUAL;
}

bool ReplayListFilter::CompareValue(long long value, long long filter, ComparisonMode mode)
{
    // Both sides are long long, so an unsigned player count keeps its value and a size in bytes
    // can exceed the range of int.
    switch (mode) {
    case MODE_EQUAL:
        return value == filter;
    case MODE_GREATER:
        return value > filter;
    case MODE_LESS:
        return value < filter;
    }
    return false;
}

std::unique_ptr<wxRegEx> ReplayListFilter::Compile(const wxString& text)
{
    // The typed text is taken as an extended regular expression without regard to case. A
    // half-typed one such as "(abc" still gives an object, but an invalid one, which Matches turns
    // down.
    return std::make_unique<wxRegEx>(text, wxRE_EXTENDED | wxRE_ICASE);
}

bool ReplayListFilter::Matches(const std::unique_ptr<wxRegEx>& expression, const wxString& text)
{
    // Matching with an expression that did not compile asserts.
    return expression && expression->IsValid() && expression->Matches(text);
}

void ReplayListFilter::SetDurationValue()
{
    const wxString text = m_duration_edit->GetValue();
    // The '\0' switches off wxSplit's escape character. With the default backslash an escaped
    // colon would not split the text, yet Freq would count it, and the code below would read a
    // part that does not exist.
    const wxArrayString parts = wxSplit(text, ':', '\0');
    // The number of colons picks the units, with seconds last: "45" is 45, "1:30" is 1 * 60 + 30 =
    // 90 and "1:02:05" is 3600 + 120 + 5 = 3725. With more than two colons the earlier value
    // stays.
    switch (text.Freq(':')) {
    case 0:
        m_duration_value = static_cast<int>(StringToLong(text));
        break;
    case 1:
        m_duration_value = static_cast<int>(StringToLong(parts[0]) * 60 + StringToLong(parts[1]));
        break;
    case 2:
        m_duration_value =
            static_cast<int>(StringToLong(parts[0]) * 3600 + StringToLong(parts[1]) * 60 + StringToLong(parts[2]));
        break;
    default:
        break;
    }
}

bool ReplayListFilter::FilterReplay(const Replay& replay)
{
    // An inactive filter lets all replays through, whatever the controls say.
    if (!m_active)
        return true;
    const OfflineBattle& battle = replay.battle;
    if (m_player_value != -1) {
        // The count is unsigned, as the battle keeps its spectators.
        const unsigned int players = static_cast<unsigned int>(battle.GetNumUsers()) - battle.GetSpectators();
        // With more spectators than users the unsigned difference wraps to a huge number, so such
        // a replay passes ">" and fails "=" and "<".
        if (!CompareValue(players, m_player_value, m_player_mode))
            return false;
    }
    // The two check boxes ask whether the battle's map and mod exist here; an unticked box leaves
    // its question out.
    if (m_map_show->GetValue() && !battle.MapExists())
        return false;
    if (m_mod_show->GetValue() && !battle.ModExists())
        return false;

    const wxString map = RefineMapname(battle.GetHostMapName());
    const wxString map_text = m_map_edit->GetValue().Upper();
    // Plain text or expression, one match is enough. An empty field is contained in any name and
    // so excludes nothing, and text that is no valid expression can still match as it stands.
    if (!map.Upper().Contains(map_text) && !Matches(m_map_expression, map))
        return false;

    const wxString mod = battle.GetHostModName();
    const wxString short_mod = GetShortModName(mod);
    const wxString mod_text = m_mod_edit->GetValue().Upper();
    // Plain text may occur in the full or the short name, while the expression is tried on the
    // short name only.
    if (!mod.Upper().Contains(mod_text) && !short_mod.Upper().Contains(mod_text) &&
        !Matches(m_mod_expression, short_mod))
        return false;

    const wxString filesize = m_filesize_edit->GetValue();
    // The field counts in KB and the record in bytes: 100 with ">" asks for more than 102400
    // bytes. Widening before the multiplication keeps a large entry from overflowing where long
    // has 32 bits.
    if (!filesize.empty() &&
        !CompareValue(replay.size, static_cast<long long>(StringToLong(filesize)) * 1024, m_filesize_mode))
        return false;
    // The field is checked for being empty because m_duration_value alone cannot tell "no
    // criterion" from a duration of 0.
    if (!m_duration_edit->GetValue().empty() && !CompareValue(replay.duration, m_duration_value, m_duration_mode))
        return false;
    return true;
}

void ReplayListFilter::SaveFilterValues()
{
    ReplayFilterProfile values;
    values.map_show = m_map_show->GetValue();
    values.mod_show = m_mod_show->GetValue();
    values.map = m_map_edit->GetValue();
    values.mod = m_mod_edit->GetValue();
    values.filesize = m_filesize_edit->GetValue();
    values.duration = m_duration_edit->GetValue();
    // Saved as the position in the choice, the form in which the constructor reads it back. Saving
    // m_player_value instead would shift the selection by one on each load.
    values.player_num = wxString::Format("%d", m_player_choice->GetSelection());
    // The modes are stored as their signs, which serve the constructor both as button labels and
    // as input for StringToMode.
    values.player_mode = ModeToString(m_player_mode);
    values.filesize_mode = ModeToString(m_filesize_mode);
    values.duration_mode = ModeToString(m_duration_mode);
    settings().SetReplayFilterValues(values, "default");
}

void ReplayListFilter::OnChange(wxCommandEvent&)
{
    // While the filter is inactive a change does not alter what is listed, so the list is left
    // alone. The derived members are still kept current for the next SetActive, since the handlers
    // renew them before they come here.
    if (m_active && m_parent_tab)
        m_parent_tab->UpdateList();
}

void ReplayListFilter::OnChangePlayer(wxCommandEvent& event)
{
    m_player_value = m_player_choice->GetSelection() - 1;
    OnChange(event);
}

void ReplayListFilter::OnChangeMap(wxCommandEvent& event)
{
    // The text control can send its first event from within its own construction, before the
    // pointer to it has been assigned.
    if (!m_map_edit)
        return;
    // Compiled once for each edit rather than for each replay, as FilterReplay runs over the whole
    // list.
    m_map_expression = Compile(m_map_edit->GetValue());
    OnChange(event);
}

void ReplayListFilter::OnChangeMod(wxCommandEvent& event)
{
    if (!m_mod_edit)
        return;
    m_mod_expression = Compile(m_mod_edit->GetValue());
    OnChange(event);
}

void ReplayListFilter::OnChangeFilesize(wxCommandEvent& event)
{
    // Nothing to renew first: FilterReplay reads the size from the field itself.
    OnChange(event);
}

void ReplayListFilter::OnChangeDuration(wxCommandEvent& event)
{
    // The field's first text arrives while the panel is still being built.
    if (!m_duration_edit)
        return;
    // Must precede OnChange, or the list would be filtered by the previous duration.
    SetDurationValue();
    OnChange(event);
}

void ReplayListFilter::NextModeOf(ComparisonMode& mode, wxButton* button)
{
    // The mode is a reference to the panel's member, so member and button label change together
    // and the sign shown is the one FilterReplay applies.
    mode = NextMode(mode);
    button->SetLabel(ModeToString(mode));
}

void ReplayListFilter::OnPlayerButton(wxCommandEvent& event)
{
    NextModeOf(m_player_mode, m_player_button);
    OnChange(event);
}

void ReplayListFilter::OnDurationButton(wxCommandEvent& event)
{
    NextModeOf(m_duration_mode, m_duration_button);
    OnChange(event);
}

void ReplayListFilter::OnFilesizeButton(wxCommandEvent& event)
{
    NextModeOf(m_filesize_mode, m_filesize_button);
    OnChange(event);
}
