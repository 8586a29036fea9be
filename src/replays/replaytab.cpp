#include "replays/replaytab.h"

ReplayTab::ReplayTab(wxWindow* parent, Ui& ui) : wxPanel(parent, wxID_ANY), m_ui(ui)
{
}

void ReplayTab::ReloadList()
{
}
