#include "options/mainoptionstab.h"

#include "downloads/torrentoptionspanel.h"

#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"

MainOptionsTab::MainOptionsTab(wxWindow* parent, Ui& ui) : wxPanel(parent, wxID_ANY), m_ui(ui)
{
    RegisterPane(this, "mainoptionstab");
    m_tabs = AddPageNotebook(this);
    m_tabs->AddPage(new TorrentOptionsPanel(m_tabs, m_ui), _("P2P"));
}

void MainOptionsTab::SetSelection(int page)
{
    const int count = int(m_tabs->GetPageCount());
    if (count == 0)
        return;
    m_tabs->SetSelection(page >= 0 && page < count ? page : 0);
}
