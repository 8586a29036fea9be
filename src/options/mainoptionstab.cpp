#include "options/mainoptionstab.h"

#include "ui/auimanagercontainer.h"
#include "ui/pagenotebook.h"

MainOptionsTab::MainOptionsTab(wxWindow* parent, Ui& ui) : wxPanel(parent, wxID_ANY), m_ui(ui)
{
    RegisterPane(this, "mainoptionstab");
    m_tabs = AddPageNotebook(this);
}

void MainOptionsTab::SetSelection(int page)
{
    const int count = int(m_tabs->GetPageCount());
    if (count == 0)
        return;
    m_tabs->SetSelection(page >= 0 && page < count ? page : 0);
}
