#include "replays/replaytab.h"

#include <wx/sizer.h>

#include "replays/replaylist.h"
#include "replays/replaylistctrl.h"

ReplayTab::ReplayTab(wxWindow* parent, Ui& ui)
    : wxPanel(parent, wxID_ANY), m_ui(ui), m_replays(std::make_unique<ReplayList>(*this))
{
    m_replay_listctrl = new ReplayListCtrl(this, *m_replays);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_replay_listctrl, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
}

ReplayTab::~ReplayTab()
{
    // The control goes with the page's children, before the records it points to.
    DestroyChildren();
}

void ReplayTab::ReloadList()
{
    m_replays->RemoveAll();
    m_replays->RefreshList();
}

void ReplayTab::AddReplay(const Replay& replay)
{
    m_replay_listctrl->AddReplay(replay);
}

void ReplayTab::RemoveAllReplays()
{
    m_replay_listctrl->Clear();
}
