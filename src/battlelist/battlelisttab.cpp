#include "battlelist/battlelisttab.h"

#include "battlelist/battlelistctrl.h"
#include "battlelist/battlelistfilter.h"
#include "chat/nicklistctrl.h"
#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "mapview/mapctrl.h"
#include "model/battle.h"
#include "model/battlelist.h"
#include "model/ibattle.h"
#include "model/user.h"
#include "net/server.h"
#include "options/useractions.h"
#include "ui/auimanagercontainer.h"
#include "ui/ui.h"
#include "ui/uiutils.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

wxBEGIN_EVENT_TABLE(BattleListTab, wxScrolledWindow)
    EVT_BUTTON(BattleListTab::BATTLE_JOIN, BattleListTab::OnJoin)
    EVT_BUTTON(BattleListTab::BATTLE_HOST, BattleListTab::OnHost)
    EVT_LIST_ITEM_ACTIVATED(BattleListCtrl::kListId, BattleListTab::OnListJoin)
    EVT_LIST_ITEM_SELECTED(BattleListCtrl::kListId, BattleListTab::OnSelect)
    EVT_CHECKBOX(BattleListTab::BATTLE_LIST_FILTER_ACTIV, BattleListTab::OnFilterActiv)
    EVT_TOGGLEBUTTON(BattleListTab::BATTLE_LIST_FILTER_BUTTON, BattleListTab::OnFilter)
    EVT_TOGGLEBUTTON(BattleListTab::BATTLE_LIST_INFO_BUTTON, BattleListTab::OnInfoShow)
    EVT_SIZE(BattleListTab::OnResize)
wxEND_EVENT_TABLE()

namespace {

// Every battle of the server, in id order; nothing without a server.
template <typename Action>
void ForEachBattle(Ui& ui, Action action)
{
    if (!ui.HasServer())
        return;
    BattleList_Iter& battles = ui.GetServer().GetBattleListIter();
    battles.IteratorBegin();
    while (!battles.EOL()) {
        if (Battle* battle = battles.GetNextBattle())
            action(*battle);
    }
}

} // namespace

BattleListTab::BattleListTab(wxWindow* parent, Ui& ui)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL), m_ui(ui)
{
    RegisterPane(this, "battlelisttab");
    m_main_sizer = new wxBoxSizer(wxVERTICAL);

    m_battlelist_sizer = new wxBoxSizer(wxVERTICAL);
    m_battle_list = new BattleListCtrl(this, m_ui);
    m_battle_list->SetHighlightAction(UserActions::ActionHighlight);
    m_battlelist_sizer->Add(m_battle_list, 1, wxALL | wxEXPAND, 5);
    m_main_sizer->Add(m_battlelist_sizer, 1, wxEXPAND);

    m_info_sizer = new wxBoxSizer(wxHORIZONTAL);
    m_minimap = new MapCtrl(this, 100, nullptr, m_ui, true, true, false, false);
    m_info_sizer->Add(m_minimap, 0, wxALL, 5);
    m_data_sizer = new wxFlexGridSizer(4, 2, 0, 0);
    m_map_lbl = new wxStaticText(this, wxID_ANY, _("Map:"));
    m_map_text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_mod_lbl = new wxStaticText(this, wxID_ANY, _("Mod:"));
    m_mod_text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_players_lbl = new wxStaticText(this, wxID_ANY, _("Players:"));
    m_players_text = new wxStaticText(this, wxID_ANY, "0 / 0");
    m_spec_lbl = new wxStaticText(this, wxID_ANY, _("Spectators:"));
    m_spec_text = new wxStaticText(this, wxID_ANY, "0");
    for (wxStaticText* text : {m_map_lbl, m_map_text, m_mod_lbl, m_mod_text, m_players_lbl, m_players_text,
                               m_spec_lbl, m_spec_text})
        m_data_sizer->Add(text, 0, wxALL, 5);
    m_info_sizer->Add(m_data_sizer, 1, wxEXPAND);
    m_players = new NickListCtrl(this, false, nullptr, true, "NickListCtrl", true);
    m_info_sizer->Add(m_players, 1, wxALL | wxEXPAND, 5);
    m_main_sizer->Add(m_info_sizer, 0, wxEXPAND);

    auto* filter_sizer = new wxBoxSizer(wxVERTICAL);
    m_filter = new BattleListFilter(this, wxID_ANY, this);
    filter_sizer->Add(m_filter, 0, wxEXPAND);
    m_main_sizer->Add(filter_sizer, 0, wxEXPAND);

    m_ruler = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    m_main_sizer->Add(m_ruler, 0, wxALL | wxEXPAND, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_filter_show = new wxToggleButton(this, BATTLE_LIST_FILTER_BUTTON, _(" Filter "), wxDefaultPosition,
                                       wxSize(-1, 28), 0);
    buttons->Add(m_filter_show, 0);
    m_info_show = new wxToggleButton(this, BATTLE_LIST_INFO_BUTTON, _(" Battle infos "), wxDefaultPosition,
                                     wxSize(-1, 28), 0);
    buttons->Add(m_info_show, 0);
    m_filter_activ = new wxCheckBox(this, BATTLE_LIST_FILTER_ACTIV, _("Activated"));
    buttons->Add(m_filter_activ, 0, wxALL, 5);
    buttons->AddStretchSpacer();
    m_battle_num = new wxStaticText(this, wxID_ANY, _("0 battles displayed"), wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_CENTRE_HORIZONTAL);
    buttons->Add(m_battle_num, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    buttons->AddStretchSpacer();
    m_host_btn = new wxButton(this, BATTLE_HOST, _("Host new..."), wxDefaultPosition, wxSize(-1, 28), 0);
    buttons->Add(m_host_btn, 0, wxBOTTOM | wxLEFT | wxRIGHT, 5);
    m_join_btn = new wxButton(this, BATTLE_JOIN, _("Join"), wxDefaultPosition, wxSize(-1, 28), 0);
    buttons->Add(m_join_btn, 0, wxBOTTOM | wxRIGHT, 5);
    m_main_sizer->Add(buttons, 0, wxEXPAND);

    m_filter->Hide();
    SetSizer(m_main_sizer);
    Layout();
    SelectBattle(nullptr);
}

BattleListTab::~BattleListTab()
{
    try {
        if (m_filter != nullptr)
            m_filter->SaveFilterValues();
    } catch (const GlobalDestroyedError&) {
        // At exit the store may be gone already; nothing can be kept then.
    }
}

bool BattleListTab::IsListed(const IBattle& battle) const
{
    return battle.GetShownInList();
}

int BattleListTab::GetBattleCount() const
{
    return static_cast<int>(m_battle_list->GetBattleCount());
}

bool BattleListTab::IsInfoBoxShown() const
{
    return m_main_sizer->IsShown(m_info_sizer);
}

void BattleListTab::SetNumDisplayed()
{
    m_battle_num->SetLabel(wxString::Format(_("%d battles displayed"), m_battle_list->GetItemCount()));
    m_battle_num->GetContainingSizer()->Layout();
}

void BattleListTab::AddBattle(IBattle& battle)
{
    if (battle.GetShownInList())
        return;
    if (m_filter->GetActiv() && !m_filter->FilterBattle(battle))
        return;
    m_battle_list->AddBattle(battle);
    battle.SetShownInList(true);
    m_battle_list->MarkDirtySort();
    SetNumDisplayed();
}

void BattleListTab::RemoveBattle(IBattle& battle)
{
    if (&battle == m_sel_battle) {
        m_battle_list->ClearSavedSelection();
        SelectBattle(nullptr);
    }
    m_battle_list->RemoveBattle(battle);
    battle.SetShownInList(false);
    SetNumDisplayed();
}

void BattleListTab::UpdateBattle(IBattle& battle)
{
    if (!battle.GetShownInList()) {
        AddBattle(battle);
        return;
    }
    if (m_filter->GetActiv() && !m_filter->FilterBattle(battle)) {
        RemoveBattle(battle);
        return;
    }
    m_battle_list->UpdateBattle(battle);
    if (&battle == m_sel_battle)
        SelectBattle(m_sel_battle);
}

void BattleListTab::RemoveAllBattles()
{
    SelectBattle(nullptr);
    ForEachBattle(m_ui, [](IBattle& battle) { battle.SetShownInList(false); });
    m_battle_list->ClearSavedSelection();
    m_battle_list->Clear();
    SetNumDisplayed();
}

void BattleListTab::UpdateList()
{
    ForEachBattle(m_ui, [this](IBattle& battle) { UpdateBattle(battle); });
    m_battle_list->RefreshVisibleItems();
}

void BattleListTab::OnCorvaneReloaded()
{
    if (!m_ui.HasServer())
        return;
    ForEachBattle(m_ui, [](IBattle& battle) { battle.UpdateContentAvailability(); });
    UpdateList();
    m_minimap->UpdateMinimap();
}

void BattleListTab::SetFilterActiv(bool activ)
{
    m_filter->SetActiv(activ);
    m_filter_activ->SetValue(activ);
    settings().SetBattleFilterActive(activ);
    m_battle_list->MarkDirtySort();
}

void BattleListTab::SortBattleList()
{
    m_battle_list->SortList();
}

void BattleListTab::UpdateHighlights()
{
    m_battle_list->RefreshVisibleItems();
}

void BattleListTab::UserUpdate(User& user)
{
    if (m_sel_battle != nullptr && user.GetBattle() == m_sel_battle)
        m_players->UserUpdated(user);
}

void BattleListTab::SelectBattle(IBattle* battle)
{
    m_sel_battle = battle;
    m_minimap->SetBattle(m_sel_battle);
    m_players->ClearUsers();
    if (m_sel_battle != nullptr) {
        const int spectators = static_cast<int>(m_sel_battle->GetSpectators());
        m_map_text->SetLabel(RefineMapname(m_sel_battle->GetHostMapName()));
        m_mod_text->SetLabel(m_sel_battle->GetHostModName());
        m_players_text->SetLabel(wxString::Format("%d / %d", m_sel_battle->GetNumUsers() - spectators,
                                                  static_cast<int>(m_sel_battle->GetMaxPlayers())));
        m_spec_text->SetLabel(wxString::Format("%d", spectators));
        for (int i = 0; i < m_sel_battle->GetNumUsers(); ++i) {
            User& user = m_sel_battle->GetUser(i);
            if (!user.GetBattleStatus().IsBot())
                m_players->AddUser(user);
        }
    } else {
        m_map_text->SetLabel(wxEmptyString);
        m_mod_text->SetLabel(wxEmptyString);
        m_players_text->SetLabel("0 / 0");
        m_spec_text->SetLabel("0");
    }
    m_data_sizer->Layout();
}

void BattleListTab::OnSelect(wxListEvent& event)
{
    wxLogVerbose("OnSelect (  )");
    const long index = event.GetIndex();
    SelectBattle(index == -1 ? nullptr : m_battle_list->GetDataFromIndex(index));
    event.Skip();
}

void BattleListTab::OnFilter(wxCommandEvent& /*event*/)
{
    m_filter->Show(m_filter_show->GetValue());
    Layout();
}

void BattleListTab::OnFilterActiv(wxCommandEvent& /*event*/)
{
    const bool active = m_filter_activ->GetValue();
    if (!m_ui.IsConnected()) {
        m_filter_activ->SetValue(!active);
        return;
    }
    m_filter->SetActiv(active);
    settings().SetBattleFilterActive(active);
    SetNumDisplayed();
}

void BattleListTab::OnInfoShow(wxCommandEvent& /*event*/)
{
    ShowExtendedInfos(m_info_show->GetValue());
}

void BattleListTab::ShowExtendedInfos(bool show)
{
    m_main_sizer->Show(m_info_sizer, show, true);
    m_main_sizer->Show(m_ruler, show, true);
    m_info_show->SetValue(show);
    Layout();
}

void BattleListTab::OnResize(wxSizeEvent& event)
{
    SetSize(event.GetSize());
    Layout();
    ShowExtendedInfos(GetClientSize().GetHeight() > kInfoBoxMinHeight);
}

// Joining and hosting are started from here; their flows come with the join dialogs.
void BattleListTab::OnJoin(wxCommandEvent& /*event*/)
{
}

void BattleListTab::OnHost(wxCommandEvent& /*event*/)
{
}

void BattleListTab::OnListJoin(wxListEvent& /*event*/)
{
}
