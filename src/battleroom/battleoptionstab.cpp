/*
 * Shows a battle's unit restrictions as two sorted lists and passes the host's changes on to the
 * battle. ReloadRestrictions is the central path: it fills the allowed list from the game's units,
 * then moves each restricted unit across with its count. The restrict and allow handlers change
 * only the battle and send the host info; the lists follow when UpdateBattleOption or
 * ReloadRestrictions is called. Units are identified by the name in parentheses, since row indices
 * shift with every move.
 */
#include "battleroom/battleoptionstab.h"

#include "content/icorvane.h"
#include "content/optionswrapper.h"
#include "core/settings.h"
#include "model/ibattle.h"
#include "ui/auimanagercontainer.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/numdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// The unit names of the list's selected entries, in index order.
std::vector<wxString> SelectedUnits(const wxListBox& list)
{
    wxArrayInt selected;
    list.GetSelections(selected);
    // GetSelections promises no order, so the indices are sorted to make the host's questions
    // follow the list from top to bottom.
    std::vector<int> indices(selected.begin(), selected.end());
    std::sort(indices.begin(), indices.end());
    std::vector<wxString> names;
    for (int index : indices)
        names.push_back(BattleOptionsTab::UnitNameOf(list.GetString(index)));
    return names;
}

}  // namespace

// Static table, so the three ids must match those given to the buttons in the constructor.
wxBEGIN_EVENT_TABLE(BattleOptionsTab, wxScrolledWindow)
    EVT_BUTTON(BattleOptionsTab::BOPTS_RESTRICT, BattleOptionsTab::OnRestrict)
    EVT_BUTTON(BattleOptionsTab::BOPTS_ALLOW, BattleOptionsTab::OnAllow)
    EVT_BUTTON(BattleOptionsTab::BOPTS_CLEARRES, BattleOptionsTab::OnAllowAll)
wxEND_EVENT_TABLE()

BattleOptionsTab::BattleOptionsTab(wxWindow* parent, Ui& ui, IBattle& battle)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
      m_ui(ui),
      m_battle(battle)
{
    RegisterPane(this, "battleoptionstab");
    auto* main_sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("Unit restrictions"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // With wxLB_SORT an appended entry lands at its alphabetical place, so no index may be kept
    // across an Append or Delete. wxLB_MULTIPLE lets one click of a button act on several units.
    const long list_style = wxLB_SORT | wxLB_MULTIPLE | wxLB_NEEDED_SB;

    auto* left = new wxBoxSizer(wxVERTICAL);
    m_allowed_lbl = new wxStaticText(this, wxID_ANY, _("Allowed units"));
    left->Add(m_allowed_lbl, 0, wxALL, 5);
    m_allowed_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, list_style);
    m_allowed_list->SetToolTip(TooltipIfEnabled(_("Units in this list will be available in the game.")));
    left->Add(m_allowed_list, 1, wxEXPAND | wxALL, 5);
    row->Add(left, 1, wxEXPAND);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    // Fixed spacer that moves the buttons down from the top edge, beside the lists rather than
    // their labels.
    middle->Add(0, 50, 0, wxEXPAND);
    m_restrict_btn = new wxButton(this, BOPTS_RESTRICT, ">", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_restrict_btn->SetToolTip(TooltipIfEnabled(_("Disable selected units.")));
    m_allow_btn = new wxButton(this, BOPTS_ALLOW, "<", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_allow_btn->SetToolTip(TooltipIfEnabled(_("Re-enable selected units.")));
    m_clear_btn = new wxButton(this, BOPTS_CLEARRES, _("<<"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_clear_btn->SetToolTip(TooltipIfEnabled(_("Enable all units.")));
    for (wxButton* button : {m_restrict_btn, m_allow_btn, m_clear_btn})
        middle->Add(button, 0, wxALL, 5);
    row->Add(middle, 0, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    m_restricted_lbl = new wxStaticText(this, wxID_ANY, _("Restricted units"));
    right->Add(m_restricted_lbl, 0, wxALL, 5);
    m_restrict_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, list_style);
    m_restrict_list->SetToolTip(TooltipIfEnabled(_("Units in this list will not be available in the game.")));
    right->Add(m_restrict_list, 1, wxEXPAND | wxALL, 5);
    row->Add(right, 1, wxEXPAND);

    box->Add(row, 1, wxEXPAND);
    main_sizer->Add(box, 1, wxEXPAND | wxALL, 5);
    SetScrollRate(3, 3);
    SetSizer(main_sizer);
    Layout();

    // Needs both list boxes, so it comes after they are created.
    ReloadRestrictions();

    // Only the founder may change restrictions; the others get the same lists with dead buttons.
    // This is decided once, at construction.
    if (!m_battle.IsFounderMe()) {
        for (wxButton* button : {m_restrict_btn, m_allow_btn, m_clear_btn})
            button->Disable();
    }
}

BattleOptionsTab::~BattleOptionsTab()
{
    DetachPane(this);
}

// "Commander (armcom) [3]" becomes "armcom) [3]" and then "armcom". Taking the last "(" keeps full
// names with parentheses working: "Tank (Heavy) (tnk)" gives "tnk". An entry without parentheses
// gives an empty name.
wxString BattleOptionsTab::UnitNameOf(const wxString& entry)
{
    return entry.AfterLast('(').BeforeLast(')');
}

void BattleOptionsTab::UpdateBattleOption(const wxString& key)
{
    long group = 0;
    // ToLong may leave a partly parsed number behind when it fails, so the group is reset to 0.
    if (!key.BeforeFirst('_').ToLong(&group))
        group = 0;
    // Splits at the first underscore only, so later ones stay in the name: "1_a_b" gives "a_b". A
    // key without an underscore gets an empty name and reloads nothing.
    const wxString name = key.Find('_') == wxNOT_FOUND ? wxString() : key.AfterFirst('_');
    if (group == PrivateOptions && name == "restrictions")
        ReloadRestrictions();
}

void BattleOptionsTab::ReloadRestrictions()
{
    // Cleared before the game check, so a battle without a game name shows two empty lists rather
    // than the previous game's units.
    m_allowed_list->Clear();
    m_restrict_list->Clear();
    const wxString game = m_battle.GetHostModName();
    if (game.empty())
        return;
    // If the units cannot be listed, the allowed list stays empty. The loop below then finds no
    // entry to move, and both lists end up empty.
    try {
        m_allowed_list->Append(corvane().GetUnitsList(game));
    } catch (const std::exception& e) {
        wxLogDebug("The units of %s could not be listed: %s", game, e.what());
    }
    // Must follow the fill above, because Restrict takes the entry's full text from the allowed
    // list. Restricted units the game does not have are dropped from view.
    for (const auto& [unitname, count] : m_battle.GetRestrictions())
        Restrict(unitname, count);
}

void BattleOptionsTab::Restrict(const wxString& unitname, int count)
{
    Restrict(FindAllowedIndex(unitname), count);
}

void BattleOptionsTab::Restrict(int index, int count)
{
    // Takes the -1 of FindAllowedIndex as "nothing to move"; this also covers a unit that was
    // already moved.
    if (index < 0)
        return;
    // The text is read before the Delete below removes it. The count goes after the closing
    // parenthesis, where UnitNameOf ignores it.
    m_restrict_list->Append(m_allowed_list->GetString(index) + wxString::Format(" [%d]", count));
    m_allowed_list->Delete(index);
}

int BattleOptionsTab::FindAllowedIndex(const wxString& unitname)
{
    for (unsigned int i = 0; i < m_allowed_list->GetCount(); ++i)
        if (UnitNameOf(m_allowed_list->GetString(i)) == unitname)
            return int(i);
    return -1;
}

void BattleOptionsTab::OnRestrict(wxCommandEvent& /*event*/)
{
    // Collected first: the lists may be rebuilt while a question is open.
    const std::vector<wxString> names = SelectedUnits(*m_allowed_list);
    for (const wxString& name : names) {
        // Asked once per selected unit. Cancelling returns -1, which skips that unit and goes on
        // to the next; 0 is a valid answer and allows none of them.
        const long count = wxGetNumberFromUser(_("How many units of this type do you wish to allow?"), wxEmptyString,
                                               _("Unit restriction"), 0, 0, 500000, nullptr, wxDefaultPosition);
        if (count >= 0)
            m_battle.RestrictUnit(name, int(count));
    }
    // One send after the loop covers the whole selection, instead of one for each unit.
    if (!names.empty())
        m_battle.SendHostInfo(HI_Restrictions);
}

void BattleOptionsTab::OnAllow(wxCommandEvent& /*event*/)
{
    // The names are copied out before the battle is changed, so the loop does not depend on list
    // indices that a reload would invalidate.
    const std::vector<wxString> names = SelectedUnits(*m_restrict_list);
    for (const wxString& name : names)
        m_battle.UnrestrictUnit(name);
    if (!names.empty())
        m_battle.SendHostInfo(HI_Restrictions);
}

void BattleOptionsTab::OnAllowAll(wxCommandEvent& /*event*/)
{
    // Tells nobody: only the local lists and the battle's own copy change.
    m_battle.UnrestrictAllUnits();
    // Called directly, while the other two handlers leave the lists to a later reload.
    ReloadRestrictions();
}
