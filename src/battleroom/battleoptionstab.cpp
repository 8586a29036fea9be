#include "battleroom/battleoptionstab.h"

#include "core/loglevel.h"
#include "ui/auimanagercontainer.h"

BattleOptionsTab::BattleOptionsTab(wxWindow* parent, Ui& ui, Battle& battle)
    : wxScrolledWindow(parent, wxID_ANY), m_ui(ui), m_battle(battle)
{
    RegisterPane(this, "battleoptionstab");
}

BattleOptionsTab::~BattleOptionsTab()
{
    DetachPane(this);
}

void BattleOptionsTab::UpdateBattleOption(const wxString& key)
{
    VX_LOG_VERBOSE("%s ( %s )", "BattleOptionsTab::UpdateBattleOption", key);
}
