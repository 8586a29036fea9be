#include "mapview/battlemaptab.h"

#include "core/loglevel.h"
#include "model/user.h"
#include "ui/auimanagercontainer.h"

BattleMapTab::BattleMapTab(wxWindow* parent, Ui& ui, Battle& battle)
    : wxPanel(parent, wxID_ANY), m_ui(ui), m_battle(battle)
{
    RegisterPane(this, "battlemaptab");
}

BattleMapTab::~BattleMapTab()
{
    DetachPane(this);
}

void BattleMapTab::Update()
{
    VX_LOG_VERBOSE("%s ( %s )", "BattleMapTab::Update", wxString());
}

void BattleMapTab::UpdateOption(const wxString& key)
{
    VX_LOG_VERBOSE("%s ( %s )", "BattleMapTab::UpdateOption", key);
}

void BattleMapTab::UpdateUser(User& user)
{
    VX_LOG_VERBOSE("%s ( %s )", "BattleMapTab::UpdateUser", user.GetNick());
}

void BattleMapTab::OnCorvaneReloaded()
{
    VX_LOG_VERBOSE("%s ( %s )", "BattleMapTab::OnCorvaneReloaded", wxString());
}
