#include "downloads/maintorrenttab.h"

#include "ui/auimanagercontainer.h"

MainTorrentTab::MainTorrentTab(wxWindow* parent, Ui& ui) : wxPanel(parent, wxID_ANY), m_ui(ui)
{
    RegisterPane(this, "maintorrenttab");
}

void MainTorrentTab::OnUpdate()
{
}
