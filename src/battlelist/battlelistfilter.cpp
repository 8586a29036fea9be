/*
 * Builds the panel of battle filters and decides, one battle at a time, whether a battle passes
 * them. Edits and clicks are first stored in members, then OnChange asks the tab to update its
 * list, which happens only while the filter is active. FilterBattle reads those members and the
 * check boxes, and stops at the first test that fails, with the text tests last. Text results are
 * kept in m_kept by battle id and marked with the m_fields count, which Rebuild raises, so an
 * edited field outdates them. The starting state comes from the settings, and SaveFilterValues
 * writes the current one back.
 */
#include "battlelist/battlelistfilter.h"

#include "battlelist/battlelistfiltervalues.h"
#include "battlelist/battlelisttab.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "model/ibattle.h"
#include "model/user.h"
#include "options/useractions.h"
#include "ui/auimanagercontainer.h"
#include "ui/uiutils.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

// The check boxes share one handler because FilterBattle asks the boxes themselves. Texts, choices
// and sign buttons need their own, since each has a member to bring up to date before the list is
// updated.
wxBEGIN_EVENT_TABLE(BattleListFilter, wxPanel)
    EVT_TEXT(BattleListFilter::kHostText, BattleListFilter::OnChangeHost)
    EVT_TEXT(BattleListFilter::kDescriptionText, BattleListFilter::OnChangeDescription)
    EVT_TEXT(BattleListFilter::kMapText, BattleListFilter::OnChangeMap)
    EVT_TEXT(BattleListFilter::kModText, BattleListFilter::OnChangeMod)
    EVT_CHECKBOX(BattleListFilter::kLockedBox, BattleListFilter::OnCheckChange)
    EVT_CHECKBOX(BattleListFilter::kOpenBox, BattleListFilter::OnCheckChange)
    EVT_CHECKBOX(BattleListFilter::kPassworded, BattleListFilter::OnCheckChange)
    EVT_CHECKBOX(BattleListFilter::kFullBox, BattleListFilter::OnCheckChange)
    EVT_CHECKBOX(BattleListFilter::kStartedBox, BattleListFilter::OnCheckChange)
    EVT_CHOICE(BattleListFilter::kRankChoice, BattleListFilter::OnRankChange)
    EVT_BUTTON(BattleListFilter::kRankButton, BattleListFilter::OnRankButton)
    EVT_CHOICE(BattleListFilter::kPlayerChoice, BattleListFilter::OnPlayerChange)
    EVT_CHOICE(BattleListFilter::kMaxPlayerChoice, BattleListFilter::OnMaxPlayerChange)
    EVT_CHOICE(BattleListFilter::kSpectatorChoice, BattleListFilter::OnSpectatorChange)
    EVT_CHECKBOX(BattleListFilter::kMapShowBox, BattleListFilter::OnCheckChange)
    EVT_CHECKBOX(BattleListFilter::kModShowBox, BattleListFilter::OnCheckChange)
    EVT_BUTTON(BattleListFilter::kPlayerButton, BattleListFilter::OnPlayerButton)
    EVT_BUTTON(BattleListFilter::kMaxPlayerButton, BattleListFilter::OnMaxPlayerButton)
    EVT_BUTTON(BattleListFilter::kSpectatorButton, BattleListFilter::OnSpectatorButton)
    EVT_CHECKBOX(BattleListFilter::kHighlightedBox, BattleListFilter::OnCheckChange)
wxEND_EVENT_TABLE()

namespace {

const int kBorder = 5;
const int kCentred = wxALL | wxALIGN_CENTER_VERTICAL;

// The entry a stored index text names; "All" and any text that is no number name entry 0,
// as does an index past the entries.
int StoredIndex(const wxString& stored, unsigned int count)
{
    wxString text = stored;
    const long index = TakeIntParam(text);
    // The range is checked on the long, before the cast narrows it. With the eight entries of the
    // rank choice, "3" gives 3, while "8" and "-1" give 0.
    return index >= 0 && index < static_cast<long>(count) ? static_cast<int>(index) : 0;
}

// The stored text is a position in the choice, not the number shown there. "All" takes position 0,
// so number n sits at n - first + 1: "5" is at position 5 when the numbers start at 1 and at
// position 6 when they start at 0.
wxChoice* CountChoice(wxWindow* parent, int id, const wxString& stored, int first, int last, long style = 0)
{
    wxArrayString entries;
    entries.Add(_("All"));
    for (int n = first; n <= last; ++n)
        entries.Add(wxString::Format("%d", n));
    // GTK draws a choice's arrow and frame in more than 40 pixels: its natural width, which
    // is above that, serves.
    auto* choice = new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, entries, style);
    choice->SetSelection(StoredIndex(stored, choice->GetCount()));
    return choice;
}

wxStaticText* Label(wxWindow* parent, const wxString& text, int min_width = -1)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    if (min_width > 0)
        label->SetMinSize(wxSize(min_width, -1));
    return label;
}

wxCheckBox* Box(wxWindow* parent, int id, const wxString& text, bool value)
{
    auto* box = new wxCheckBox(parent, id, text);
    // Setting a wxCheckBox from code sends no event, so building the panel does not reach
    // OnCheckChange.
    box->SetValue(value);
    return box;
}

wxTextCtrl* Field(wxWindow* parent, int id, const wxString& value, int min_width)
{
    auto* field = new wxTextCtrl(parent, id, value, wxDefaultPosition, wxSize(min_width, -1), wxSIMPLE_BORDER);
    // The size given to the constructor is only the first one; the minimum keeps the sizer from
    // shrinking the field below it.
    field->SetMinSize(wxSize(min_width, -1));
    return field;
}

wxButton* SignButton(wxWindow* parent, int id, const wxString& sign)
{
    // At least 25 x 25; a GTK button's padding needs a little more to show its sign.
    auto* button = new wxButton(parent, id, sign, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // A best width of 31 gives 31 x 25, one of 18 gives 25 x 25.
    button->SetMinSize(wxSize(std::max(25, button->GetBestSize().GetWidth()), 25));
    return button;
}

// The count group: label, comparison button and choice.
wxBoxSizer* CountGroup(wxStaticText* label, wxButton* button, wxChoice* choice)
{
    // The sizer this group is added to becomes its owner; the three controls stay children of the
    // panel.
    auto* group = new wxBoxSizer(wxHORIZONTAL);
    group->Add(label, 0, kCentred, kBorder);
    group->Add(button, 0, kCentred, kBorder);
    group->Add(choice, 0, kCentred, kBorder);
    return group;
}

// A field_proportion of 0 keeps the field at its own width, as for host and description; 1 lets it
// take the group's spare width, as for map and game.
wxBoxSizer* TextGroup(wxStaticText* label, wxTextCtrl* field, int field_proportion)
{
    auto* group = new wxBoxSizer(wxHORIZONTAL);
    group->Add(label, 0, kCentred, kBorder);
    group->Add(field, field_proportion, kCentred, kBorder);
    return group;
}

} // namespace

// The order matters: the controls are created with their stored values, the text members are set,
// the expressions are built from the fields, and the numbers are read from the choices, which have
// already turned bad stored positions into "All".
BattleListFilter::BattleListFilter(wxWindow* parent, wxWindowID id, BattleListTab* parentBattleListTab,
                                   const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style), m_parent(parentBattleListTab)
{
    RegisterPane(this, "battlelistfilter");
    Settings& store = settings();
    const BattleListFilterValues values = store.GetBattleFilterValues(store.GetLastBattleFilterProfileName());

    // Row 1: host, states, rank.
    wxStaticText* host_label = Label(this, _("Host:"), 90);
    wxTextCtrl* host_text = Field(this, kHostText, values.host, 220);
    host_text->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                              wxFONTWEIGHT_NORMAL));
    wxStaticText* status_label1 = Label(this, _("Status:"));
    m_locked_box = Box(this, kLockedBox, _("Locked"), values.status_locked);
    m_passworded_box = Box(this, kPassworded, _("Passworded"), values.status_passworded);
    m_highlighted_box = Box(this, kHighlightedBox, _("Highlighted only"), values.highlighted_only);
    wxStaticText* rank_label = Label(this, _("Rank Limit:"));
    m_rank_button = SignButton(this, kRankButton, values.rank_mode);
    m_rank_choice = CountChoice(this, kRankChoice, values.rank, 1, 7, wxSIMPLE_BORDER);

    // Row 2: description, states, players.
    wxStaticText* description_label = Label(this, _("Description:"), 90);
    wxTextCtrl* description_text = Field(this, kDescriptionText, values.description, 220);
    wxStaticText* status_label2 = Label(this, _("Status:"));
    m_started_box = Box(this, kStartedBox, _("Started"), values.status_start);
    m_full_box = Box(this, kFullBox, _("Full"), values.status_full);
    m_open_box = Box(this, kOpenBox, _("Open"), values.status_open);
    wxStaticText* player_label = Label(this, _("Player:"));
    m_player_button = SignButton(this, kPlayerButton, values.player_mode);
    m_player_choice = CountChoice(this, kPlayerChoice, values.player_num, 0, 32);

    // Row 3: map, "only maps", maximum players.
    wxStaticText* map_label = Label(this, _("Map:"), 90);
    wxTextCtrl* map_text = Field(this, kMapText, values.map, 140);
    m_map_show_box = Box(this, kMapShowBox, _("Only maps i have"), values.map_show);
    m_map_show_box->SetMinSize(wxSize(140, -1));
    wxStaticText* maxplayer_label = Label(this, _("Max.Player:"));
    m_maxplayer_button = SignButton(this, kMaxPlayerButton, values.maxplayer_mode);
    m_maxplayer_choice = CountChoice(this, kMaxPlayerChoice, values.maxplayer, 0, 32);

    // Row 4: game, "only mods", spectators.
    wxStaticText* mod_label = Label(this, _("Mod:"), 90);
    wxTextCtrl* mod_text = Field(this, kModText, values.mod, 140);
    m_mod_show_box = Box(this, kModShowBox, _("Only mods i have"), values.mod_show);
    m_mod_show_box->SetMinSize(wxSize(140, -1));
    wxStaticText* spectator_label = Label(this, _("    Spectator:"));
    m_spectator_button = SignButton(this, kSpectatorButton, values.spectator_mode);
    m_spectator_choice = CountChoice(this, kSpectatorChoice, values.spectator, 0, 32);

    // Only now the text handlers see their fields: notices sent while building did nothing.
    m_host_text = host_text;
    m_description_text = description_text;
    m_map_text = map_text;
    m_mod_text = mod_text;
    // Called directly, so that the upper-case texts and expressions match the stored values
    // whether or not the fields sent a notice while being created.
    Rebuild(m_host_text, m_host_expr, m_host_upper);
    Rebuild(m_description_text, m_description_expr, m_description_upper);
    Rebuild(m_map_text, m_map_expr, m_map_upper);
    Rebuild(m_mod_text, m_mod_expr, m_mod_upper);

    // The filter starts switched off: FilterBattle lets every battle through until SetActiv(true).
    m_active = false;
    m_rank_mode = SignToMode(values.rank_mode);
    m_player_mode = SignToMode(values.player_mode);
    m_maxplayer_mode = SignToMode(values.maxplayer_mode);
    m_spectator_mode = SignToMode(values.spectator_mode);
    // "All" at position 0 becomes -1, which FilterBattle takes as no limit. The rank choice starts
    // at 1, so its entry "3" becomes rank index 2; the other three start at 0, so their entry "3",
    // at position 4, becomes the number 3 itself.
    m_rank_value = m_rank_choice->GetSelection() - 1;
    m_player_value = m_player_choice->GetSelection() - 1;
    m_maxplayer_value = m_maxplayer_choice->GetSelection() - 1;
    m_spectator_value = m_spectator_choice->GetSelection() - 1;

    // In the first two rows the state boxes have proportion 1 and take the spare width, while the
    // text and count groups keep their natural widths.
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    row1->Add(TextGroup(host_label, m_host_text, 0), 0, wxEXPAND);
    auto* states1 = new wxBoxSizer(wxHORIZONTAL);
    states1->Add(status_label1, 0, kCentred, kBorder);
    states1->Add(m_locked_box, 0, kCentred, kBorder);
    states1->Add(m_passworded_box, 0, kCentred, kBorder);
    states1->Add(m_highlighted_box, 0, kCentred, kBorder);
    row1->Add(states1, 1, wxEXPAND);
    row1->Add(CountGroup(rank_label, m_rank_button, m_rank_choice), 0, wxEXPAND);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    row2->Add(TextGroup(description_label, m_description_text, 0), 0, wxEXPAND);
    auto* states2 = new wxBoxSizer(wxHORIZONTAL);
    states2->Add(status_label2, 0, kCentred, kBorder);
    states2->Add(m_started_box, 0, kCentred, kBorder);
    states2->Add(m_full_box, 0, kCentred, kBorder);
    states2->Add(m_open_box, 0, kCentred, kBorder);
    row2->Add(states2, 1, wxEXPAND);
    row2->Add(CountGroup(player_label, m_player_button, m_player_choice), 0, wxEXPAND | wxLEFT, kBorder);

    // In the last two rows the text group and the "only" box both have proportion 1 and share the
    // spare width.
    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->Add(TextGroup(map_label, m_map_text, 1), 1, wxEXPAND);
    auto* only_maps = new wxBoxSizer(wxHORIZONTAL);
    only_maps->Add(m_map_show_box, 1, kCentred, kBorder);
    row3->Add(only_maps, 1, wxEXPAND);
    row3->Add(CountGroup(maxplayer_label, m_maxplayer_button, m_maxplayer_choice), 0, wxEXPAND);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    row4->Add(TextGroup(mod_label, m_mod_text, 1), 1, wxEXPAND);
    auto* only_mods = new wxBoxSizer(wxHORIZONTAL);
    only_mods->Add(m_mod_show_box, 1, kCentred, kBorder);
    row4->Add(only_mods, 1, wxEXPAND);
    row4->Add(CountGroup(spectator_label, m_spectator_button, m_spectator_choice), 0, wxEXPAND);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    // Equal proportions make the four rows share spare height evenly.
    for (wxBoxSizer* row : {row1, row2, row3, row4})
        box->Add(row, 1, wxEXPAND);
    SetSizer(box);
    Layout();
    // Derives the panel's minimum size from what the rows need, so it has to come after they are
    // added.
    box->SetSizeHints(this);

    // Asks for no update here, as m_active is still false.
    OnChange();
}

BattleListFilter::~BattleListFilter() = default;

// Updates the list itself instead of going through OnChange, which does nothing while inactive:
// switching the filter off would otherwise leave the filtered rows as they were.
void BattleListFilter::SetActiv(bool state)
{
    m_active = state;
    if (m_parent != nullptr)
        m_parent->UpdateList();
}

// Edits made while the filter is off still reach the members, so they take effect with the update
// SetActiv(true) asks for.
void BattleListFilter::OnChange()
{
    if (m_active && m_parent != nullptr)
        m_parent->UpdateList();
}

// The cycle of a sign button: "=", then "<", then ">", then "=" again.
BattleListFilter::CompareMode BattleListFilter::NextMode(CompareMode mode)
{
    switch (mode) {
    case CompareEqual: return CompareLess;
    case CompareLess: return CompareGreater;
    default: return CompareEqual;
    }
}

wxString BattleListFilter::ModeToSign(CompareMode mode)
{
    switch (mode) {
    case CompareGreater: return ">";
    case CompareLess: return "<";
    default: return "=";
    }
}

// The inverse of ModeToSign. Text other than "<" and ">", the empty one included, reads as equal,
// so an unusable stored sign still gives a working mode.
BattleListFilter::CompareMode BattleListFilter::SignToMode(const wxString& sign)
{
    if (sign == "<")
        return CompareLess;
    if (sign == ">")
        return CompareGreater;
    return CompareEqual;
}

// The battle's value stands on the left: with ">" and 4, a battle of 5 passes and one of 4 does
// not.
bool BattleListFilter::CompareValue(int battle_value, int filter_value, CompareMode mode)
{
    switch (mode) {
    case CompareGreater: return battle_value > filter_value;
    case CompareLess: return battle_value < filter_value;
    default: return battle_value == filter_value;
    }
}

// Upper-cases the field on each call. FilterBattle goes straight to UpperTextPasses with the
// copies Rebuild made, so that an unchanged field is not converted again for each battle.
bool BattleListFilter::TextPasses(const wxString& field, const wxRegEx* expr, const wxString& battle_text)
{
    return UpperTextPasses(field.Upper(), expr, battle_text);
}

namespace {

// Whether the text, upper-cased a character at a time as wxString::Upper does it, holds the
// upper-case field: Upper().Contains() without the copy, as every battle meets every field.
bool UpperContains(const wxString& text, const wxString& upper_field)
{
    // Needed for an empty text too: std::search returns the beginning for an empty pattern, which
    // is then also the end and would read as not found.
    if (upper_field.empty())
        return true;
    const wxChar* begin = text.wx_str();
    const wxChar* end = begin + text.length();
    // Only the battle's text is converted during the search; the field must arrive in upper case
    // or its lower-case letters never match. "SIEGE" is found in "Delta Siege" at offset 6;
    // reaching the end means no match.
    return std::search(begin, end, upper_field.wx_str(), upper_field.wx_str() + upper_field.length(),
                       [](wxChar c, wxChar upper) { return static_cast<wxChar>(wxToupper(c)) == upper; }) != end;
}

} // namespace

// The plain search goes first, so a field holding expression signs still finds itself literally:
// "(new" does not compile, yet passes "Duel (new)". A field like "^duel" fails the plain search
// there and passes through the expression, which ignores case.
bool BattleListFilter::UpperTextPasses(const wxString& upper_field, const wxRegEx* expr,
                                       const wxString& battle_text)
{
    if (upper_field.empty() || UpperContains(battle_text, upper_field))
        return true;
    // Matches asserts on an expression that failed to compile; such one finds nothing.
    return expr != nullptr && expr->IsValid() && expr->Matches(battle_text);
}

// The tests are joined by "and": a battle must pass each one that is in force. A rejected battle
// returns early, so its text results may not be made or refreshed in that pass.
bool BattleListFilter::FilterBattle(IBattle& battle)
{
    if (!m_active)
        return true;

    const wxString& founder = battle.GetBattleOptions().founder;
    // The founder and all users must be highlighted; a single user who is not rejects the battle.
    // With no users the founder alone decides.
    if (m_highlighted_box->GetValue()) {
        const UserActions& actions = useractions();
        if (!actions.UserHasAction(UserActions::ActionHighlight, founder))
            return false;
        for (int i = 0; i < battle.GetNumUsers(); ++i)
            if (!actions.UserHasAction(UserActions::ActionHighlight, battle.GetUser(i).GetNick()))
                return false;
    }

    // An unticked box rejects battles in its state, and the states can overlap: a battle both
    // started and locked shows only when both boxes are ticked.
    if (!m_started_box->GetValue() && battle.GetInGame())
        return false;
    if (!m_locked_box->GetValue() && battle.IsLocked())
        return false;
    if (!m_passworded_box->GetValue() && battle.IsPassworded())
        return false;
    if (!m_full_box->GetValue() && battle.IsFull())
        return false;
    // Open means none of the four other states, so this box never affects a battle one of them
    // applies to.
    if (!m_open_box->GetValue() && !battle.IsPassworded() && !battle.IsLocked() && !battle.GetInGame() &&
        !battle.IsFull())
        return false;

    // Entry "n" of the rank choice stands for rank index n - 1, both brought to the shown scale.
    if (m_rank_value != -1 && !CompareValue(battle.GetRankNeeded() + 1, m_rank_value + 1, m_rank_mode))
        return false;
    // Spectators are among the users, so they are taken off to get the players: 10 users with 3
    // spectators count as 7 players.
    const int spectators = static_cast<int>(battle.GetSpectators());
    if (m_player_value != -1 && !CompareValue(battle.GetNumUsers() - spectators, m_player_value, m_player_mode))
        return false;
    if (m_maxplayer_value != -1 &&
        !CompareValue(static_cast<int>(battle.GetMaxPlayers()), m_maxplayer_value, m_maxplayer_mode))
        return false;
    if (m_spectator_value != -1 && !CompareValue(spectators, m_spectator_value, m_spectator_mode))
        return false;

    if (m_map_show_box->GetValue() && !battle.MapExists())
        return false;
    if (m_mod_show_box->GetValue() && !battle.ModExists())
        return false;

    // The first battle to get this far under an id creates its record, which stays until
    // ForgetBattle or ForgetBattles. The results also depend on the kept text, so an id that
    // returns with other texts is tested anew.
    KeptResults& kept = m_kept[battle.GetBattleId()];
    if (!KeptPasses(kept.description, battle.GetDescription(), [this](const wxString& text) {
            return UpperTextPasses(m_description_upper, m_description_expr.get(), text);
        }))
        return false;
    if (!KeptPasses(kept.host, founder, [this](const wxString& text) {
            return UpperTextPasses(m_host_upper, m_host_expr.get(), text);
        }))
        return false;
    // The raw host map name is what the result is kept under; the refined name is made only when
    // the test has to run. An empty field skips both the test and the record.
    if (!m_map_upper.empty() && !KeptPasses(kept.map, battle.GetHostMapName(), [this](const wxString& map) {
            return UpperTextPasses(m_map_upper, m_map_expr.get(), RefineMapname(map));
        }))
        return false;

    // The game's expression is tried on the short name only.
    if (m_mod_upper.empty())
        return true;
    // The last test, so its result is the battle's. The full name is searched first, and the short
    // name is made only if that finds nothing.
    return KeptPasses(kept.mod, battle.GetHostModName(), [this](const wxString& mod) {
        if (UpperContains(mod, m_mod_upper))
            return true;
        const wxString shortmod = GetShortModName(mod);
        if (UpperContains(shortmod, m_mod_upper))
            return true;
        return m_mod_expr && m_mod_expr->IsValid() && m_mod_expr->Matches(shortmod);
    });
}

// The test runs again only when a field was edited or the battle's text changed. It must therefore
// depend on nothing but the text and the filter fields; a test reading anything else could return
// an outdated result. The count is shared by the four fields, so editing the map field also makes
// the description be tested again.
template <typename Test>
bool BattleListFilter::KeptPasses(KeptResult& kept, const wxString& text, Test test)
{
    if (kept.fields != m_fields || kept.text != text) {
        kept.passes = test(text);
        kept.fields = m_fields;
        kept.text = text;
    }
    return kept.passes;
}

// Reads the id from the battle, so it must be called while the battle still exists. An id without
// a record is no error.
void BattleListFilter::ForgetBattle(const IBattle& battle)
{
    m_kept.erase(battle.GetBattleId());
}

// Leaves the filter settings alone; the only cost is that the texts are tested again the next
// time.
void BattleListFilter::ForgetBattles()
{
    m_kept.clear();
}

// Keeps the upper-case text and the expression in step with the field, and must run before
// OnChange, or the list would be filtered by the old text. The expression is made from the text as
// typed and ignores case through its flag, since upper-casing would spoil parts such as
// [[:digit:]]. A text that fails to compile leaves an object that is not valid rather than a null
// pointer.
void BattleListFilter::Rebuild(wxTextCtrl* text, std::unique_ptr<wxRegEx>& expr, wxString& upper)
{
    ++m_fields;
    upper = text->GetValue().Upper();
    // The engine reports a text that does not compile through the log, in its own words.
    expr = std::make_unique<wxRegEx>(text->GetValue(), wxRE_EXTENDED | wxRE_ICASE);
}

void BattleListFilter::OnChangeHost(wxCommandEvent& /*event*/)
{
    // Rebuild reads the field through this member, so a notice arriving before the constructor has
    // set it must stop here. The other three text handlers follow the same pattern.
    if (m_host_text == nullptr)
        return;
    Rebuild(m_host_text, m_host_expr, m_host_upper);
    OnChange();
}

void BattleListFilter::OnChangeDescription(wxCommandEvent& /*event*/)
{
    if (m_description_text == nullptr)
        return;
    Rebuild(m_description_text, m_description_expr, m_description_upper);
    OnChange();
}

void BattleListFilter::OnChangeMap(wxCommandEvent& /*event*/)
{
    if (m_map_text == nullptr)
        return;
    Rebuild(m_map_text, m_map_expr, m_map_upper);
    OnChange();
}

void BattleListFilter::OnChangeMod(wxCommandEvent& /*event*/)
{
    if (m_mod_text == nullptr)
        return;
    Rebuild(m_mod_text, m_mod_expr, m_mod_upper);
    OnChange();
}

// The text results stay usable, as m_fields is not raised: a ticked box changes which tests apply,
// not what the fields match.
void BattleListFilter::OnCheckChange(wxCommandEvent& /*event*/)
{
    OnChange();
}

void BattleListFilter::OnRankChange(wxCommandEvent& /*event*/)
{
    // Takes off 1 as the constructor does: "All" gives -1 and ends the limit, "5" gives rank index
    // 4.
    m_rank_value = m_rank_choice->GetSelection() - 1;
    OnChange();
}

void BattleListFilter::OnPlayerChange(wxCommandEvent& /*event*/)
{
    // Here the numbers start at 0, so "0" at position 1 gives 0, a real limit, distinct from the
    // -1 of "All".
    m_player_value = m_player_choice->GetSelection() - 1;
    OnChange();
}

void BattleListFilter::OnMaxPlayerChange(wxCommandEvent& /*event*/)
{
    m_maxplayer_value = m_maxplayer_choice->GetSelection() - 1;
    OnChange();
}

void BattleListFilter::OnSpectatorChange(wxCommandEvent& /*event*/)
{
    m_spectator_value = m_spectator_choice->GetSelection() - 1;
    OnChange();
}

// The mode comes in by reference, so the member itself moves on together with the label;
// FilterBattle and SaveFilterValues use the member, not the label. While the choice stands at
// "All" the new mode rejects nothing, but it is kept for when a number is chosen.
void BattleListFilter::NextButtonMode(wxButton* button, CompareMode& mode)
{
    mode = NextMode(mode);
    button->SetLabel(ModeToSign(mode));
    OnChange();
}

void BattleListFilter::OnRankButton(wxCommandEvent& /*event*/)
{
    NextButtonMode(m_rank_button, m_rank_mode);
}

void BattleListFilter::OnPlayerButton(wxCommandEvent& /*event*/)
{
    NextButtonMode(m_player_button, m_player_mode);
}

void BattleListFilter::OnMaxPlayerButton(wxCommandEvent& /*event*/)
{
    NextButtonMode(m_maxplayer_button, m_maxplayer_mode);
}

void BattleListFilter::OnSpectatorButton(wxCommandEvent& /*event*/)
{
    NextButtonMode(m_spectator_button, m_spectator_mode);
}

// Reads the texts as typed from the fields, not the upper-case copies, so they come back unchanged
// when loaded.
void BattleListFilter::SaveFilterValues()
{
    BattleListFilterValues values;
    values.host = m_host_text->GetValue();
    values.description = m_description_text->GetValue();
    values.map = m_map_text->GetValue();
    values.mod = m_mod_text->GetValue();
    values.status_locked = m_locked_box->GetValue();
    values.status_passworded = m_passworded_box->GetValue();
    values.status_start = m_started_box->GetValue();
    values.status_full = m_full_box->GetValue();
    values.status_open = m_open_box->GetValue();
    values.map_show = m_map_show_box->GetValue();
    values.mod_show = m_mod_show_box->GetValue();
    values.highlighted_only = m_highlighted_box->GetValue();
    // Positions are saved, not the members that are one lower, because StoredIndex reads them back
    // as positions. A player limit of "5" is saved as 6 and selects "5" again; saving 5 would
    // bring back "4".
    values.rank = wxString::Format("%d", m_rank_choice->GetSelection());
    values.rank_mode = ModeToSign(m_rank_mode);
    values.player_num = wxString::Format("%d", m_player_choice->GetSelection());
    values.player_mode = ModeToSign(m_player_mode);
    values.maxplayer = wxString::Format("%d", m_maxplayer_choice->GetSelection());
    values.maxplayer_mode = ModeToSign(m_maxplayer_mode);
    values.spectator = wxString::Format("%d", m_spectator_choice->GetSelection());
    values.spectator_mode = ModeToSign(m_spectator_mode);
    settings().SetBattleFilterValues(values, "default");
}
