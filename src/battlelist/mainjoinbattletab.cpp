#include "battlelist/mainjoinbattletab.h"

#include "battlelist/battlelisttab.h"
#include "core/checks.h"
#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"

#include <wx/aui/auibook.h>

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
    return nullptr;
}

void MainJoinBattleTab::Update()
{
}

void MainJoinBattleTab::OnCorvaneReloaded()
{
}

void MainJoinBattleTab::OnConnected()
{
}

void MainJoinBattleTab::LeaveCurrentBattle()
{
}

void MainJoinBattleTab::ReloadPresetList()
{
}
