#include "battleroom/mainsingleplayertab.h"

#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"

MainSinglePlayerTab::MainSinglePlayerTab(wxWindow* parent, Ui& ui) : wxPanel(parent, wxID_ANY), m_ui(ui)
{
    RegisterPane(this, "mainsingleplayertab");
    m_tabs = AddPageNotebook(this);
}

void MainSinglePlayerTab::OnCorvaneReloaded()
{
}

void MainSinglePlayerTab::ReloadPresetList()
{
}
