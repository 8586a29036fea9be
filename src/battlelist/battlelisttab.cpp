#include "battlelist/battlelisttab.h"

#include "model/ibattle.h"

#include <algorithm>

BattleListTab::BattleListTab(wxWindow* parent, Ui& ui) : wxPanel(parent, wxID_ANY), m_ui(ui)
{
}

void BattleListTab::RemoveAllBattles()
{
    m_battles.clear();
}

void BattleListTab::AddBattle(IBattle& battle)
{
    if (!IsListed(battle))
        m_battles.push_back(battle.GetBattleId());
}

void BattleListTab::RemoveBattle(IBattle& battle)
{
    m_battles.erase(std::remove(m_battles.begin(), m_battles.end(), battle.GetBattleId()), m_battles.end());
}

void BattleListTab::UpdateBattle(IBattle& battle)
{
    AddBattle(battle);
}

void BattleListTab::UserUpdate(User& /*user*/)
{
}

bool BattleListTab::IsListed(const IBattle& battle) const
{
    return std::find(m_battles.begin(), m_battles.end(), battle.GetBattleId()) != m_battles.end();
}
