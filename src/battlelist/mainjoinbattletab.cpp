#include "battlelist/mainjoinbattletab.h"

#include "battlelist/battlelisttab.h"
#include "battleroom/battleoptionstab.h"
#include "battleroom/battleroommmoptionstab.h"
#include "battleroom/battleroomtab.h"
#include "core/checks.h"
#include "core/settings.h"
#include "model/battle.h"
#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"

#include <wx/aui/auibook.h>

#include <exception>

MainJoinBattleTab::MainJoinBattleTab(wxWindow* parent, Ui& ui) : wxPanel(parent, wxID_ANY), m_ui(ui)
{
    RegisterPane(this, "mainjoinbattletab");
    m_tabs = AddPageNotebook(this);
    m_list_tab = new BattleListTab(m_tabs, m_ui);
    m_tabs->AddPage(m_list_tab, _("Battle list"), true);
}

BattleListTab& MainJoinBattleTab::GetBattleListTab()
{
    ASSERT_LOGIC(m_list_tab != nullptr, "m_list_tab = 0");
    return *m_list_tab;
}

ChatPanel* MainJoinBattleTab::GetActiveChatPanel()
{
    if (m_room_tab == nullptr || m_tabs->GetSelection() != m_tabs->GetPageIndex(m_room_tab))
        return nullptr;
    return &m_room_tab->GetChatPanel();
}

void MainJoinBattleTab::Update()
{
    GetBattleListTab().SortBattleList();
}

void MainJoinBattleTab::OnCorvaneReloaded()
{
    GetBattleListTab().OnCorvaneReloaded();
}

void MainJoinBattleTab::OnConnected()
{
    GetBattleListTab().SetFilterActiv(settings().GetBattleFilterActive());
}

void MainJoinBattleTab::LeaveCurrentBattle()
{
    if (m_room_tab == nullptr)
        return;
    BattleRoomTab* room = m_room_tab;
    m_room_tab = nullptr;
    for (wxWindow* page : std::initializer_list<wxWindow*>{m_mm_opts_tab, m_opts_tab})
        if (page != nullptr)
            m_tabs->DeletePage(m_tabs->GetPageIndex(page));
    m_mm_opts_tab = nullptr;
    m_opts_tab = nullptr;
    m_tabs->DeletePage(m_tabs->GetPageIndex(room));
}

void MainJoinBattleTab::ReloadPresetList()
{
    try {
        if (m_room_tab != nullptr)
            m_room_tab->UpdatePresetList();
    } catch (...) {
    }
    try {
        if (m_mm_opts_tab != nullptr)
            m_mm_opts_tab->RefreshPresetChoice();
    } catch (const std::exception&) {
    }
}

BattleRoomTab& MainJoinBattleTab::GetBattleRoomTab()
{
    ASSERT_EXCEPTION(m_room_tab != nullptr, "no battle joined");
    return *m_room_tab;
}

BattleOptionsTab& MainJoinBattleTab::GetOptionsTab()
{
    ASSERT_EXCEPTION(m_opts_tab != nullptr, "m_opts_tab == 0");
    return *m_opts_tab;
}

BattleroomMMOptionsTab<Battle>& MainJoinBattleTab::GetMMOptionsTab()
{
    ASSERT_EXCEPTION(m_mm_opts_tab != nullptr, "m_mm_opts_tab == 0");
    return *m_mm_opts_tab;
}

IBattle* MainJoinBattleTab::GetCurrentBattle()
{
    return m_room_tab != nullptr ? &m_room_tab->GetBattle() : nullptr;
}

void MainJoinBattleTab::JoinBattle(Battle& battle)
{
    LeaveCurrentBattle();
    m_room_tab = new BattleRoomTab(m_tabs, m_ui, battle);
    m_tabs->InsertPage(1, m_room_tab, _("Battleroom"), true);
    m_mm_opts_tab = new BattleroomMMOptionsTab<Battle>(battle, m_tabs);
    m_tabs->InsertPage(2, m_mm_opts_tab, _("Options"), false);
    m_opts_tab = new BattleOptionsTab(m_tabs, m_ui, battle);
    m_tabs->InsertPage(3, m_opts_tab, _("Unit Restrictions"), false);
}

void MainJoinBattleTab::HostBattle(Battle& battle)
{
    JoinBattle(battle);
}

void MainJoinBattleTab::UpdateCurrentBattle()
{
    if (m_room_tab != nullptr)
        m_room_tab->UpdateBattleInfo();
}

void MainJoinBattleTab::UpdateCurrentBattle(const wxString& key)
{
    if (m_room_tab != nullptr) {
        try {
            m_room_tab->UpdateBattleOption(key);
        } catch (...) {
            // A failing update leaves the rest of the room as it was.
        }
    }
    UpdateCurrentBattle();
    // Each page on its own: a failing one keeps the others informed.
    try {
        if (m_mm_opts_tab != nullptr)
            m_mm_opts_tab->RefreshOptionControl(key);
    } catch (const std::exception&) {
    }
    try {
        if (m_opts_tab != nullptr)
            m_opts_tab->UpdateBattleOption(key);
    } catch (const std::exception&) {
    }
}

void MainJoinBattleTab::BattleUserUpdated(User& user)
{
    if (m_room_tab != nullptr)
        m_room_tab->UpdateUser(user);
}
