#include "battlelist/mainjoinbattletab.h"

#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"

MainJoinBattleTab::MainJoinBattleTab(wxWindow* parent, Ui& ui) : wxPanel(parent, wxID_ANY), m_ui(ui)
{
    RegisterPane(this, "mainjoinbattletab");
    m_tabs = AddPageNotebook(this);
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
