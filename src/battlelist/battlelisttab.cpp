#include "battlelist/battlelisttab.h"

BattleListTab::BattleListTab(wxWindow* parent, Ui& ui) : wxPanel(parent, wxID_ANY), m_ui(ui)
{
}

void BattleListTab::RemoveAllBattles()
{
}
