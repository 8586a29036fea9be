#ifndef VX_REPLAYS_REPLAYTAB_H
#define VX_REPLAYS_REPLAYTAB_H

// The main window's replays page: it owns the replay list and shows its replays in the
// replay list control.

#include <wx/panel.h>

#include <memory>

#include "replays/replaylistpage.h"

class ReplayList;
class ReplayListCtrl;
struct Replay;
class Ui;

class ReplayTab : public wxPanel, public ReplayListPage
{
public:
    ReplayTab(wxWindow* parent, Ui& ui);
    ~ReplayTab() override;

    // Forgets the replays and reads the replay folder again.
    void ReloadList();

    // The replay list's calls: a replay read, and all of them forgotten.
    void AddReplay(const Replay& replay) override;
    void RemoveAllReplays() override;

    ReplayList& GetReplayList() { return *m_replays; }
    ReplayListCtrl& GetListCtrl() { return *m_replay_listctrl; }

private:
    Ui& m_ui;
    // Made before the list control and gone after it: its rows point into the records.
    std::unique_ptr<ReplayList> m_replays;
    ReplayListCtrl* m_replay_listctrl;
};

#endif
