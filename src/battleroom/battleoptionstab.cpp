#include "battleroom/battleoptionstab.h"

#include "ui/auimanagercontainer.h"

#include <wx/log.h>

BattleOptionsTab::BattleOptionsTab(wxWindow* parent, Ui& ui, IBattle& battle)
    : wxPanel(parent, wxID_ANY), m_ui(ui), m_battle(battle)
{
    RegisterPane(this, "battleoptionstab");
}

BattleOptionsTab::~BattleOptionsTab()
{
    DetachPane(this);
}

void BattleOptionsTab::UpdateBattleOption(const wxString& key)
{
    wxLogVerbose("UpdateBattleOption ( %s )", key);
}

void BattleOptionsTab::ReloadRestrictions()
{
    wxLogVerbose("ReloadRestrictions (  )");
}
