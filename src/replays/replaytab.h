#ifndef VX_REPLAYS_REPLAYTAB_H
#define VX_REPLAYS_REPLAYTAB_H

// The main window's replays page: it owns the replay list, shows its replays in the
// replay list control narrowed by the filter panel, shows the selected replay's map, game
// and players, and watches, deletes and reloads replays.

#include <wx/panel.h>

#include <memory>
#include <vector>

#include "replays/replaylistpage.h"

class IBattle;
class MapCtrl;
class ReplayList;
class ReplayListCtrl;
class ReplayListFilter;
class BattleroomListCtrl;
struct Replay;
class Ui;
class wxButton;
class wxCheckBox;
class wxListEvent;
class wxStaticLine;
class wxStaticText;
class wxToggleButton;

class ReplayTab : public wxPanel, public ReplayListPage
{
public:
    enum {
        REPLAY_WATCH = 5999,
        REPLAY_DELETE = 6000,
        REPLAY_RELOAD = 6001,
        REPLAY_FILTER = 6003,
        REPLAY_FILTER_ACTIV = 6004,
    };

    ReplayTab(wxWindow* parent, Ui& ui);
    ~ReplayTab() override;

    // Forgets the replays and reads the replay folder again.
    void ReloadList();

    // The replay list's calls: a replay read, and all of them forgotten.
    void AddReplay(const Replay& replay) override;
    void RemoveAllReplays() override;

    // A replay's row follows the filter: added, repainted or taken out.
    void UpdateReplay(const Replay& replay);
    void RemoveReplay(const Replay& replay);
    // Applies the filter again to every replay.
    void UpdateList();

    // The detail view reset (buttons off, no battle shown); Deselect also clears the rows'
    // selection.
    void Deselected();
    void Deselect();

    // The handlers, public so the tests reach them as the toolkit does.
    void OnSelect(wxListEvent& event);
    void OnDeselect(wxListEvent& event);
    void OnWatch(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnReload(wxCommandEvent& event);
    void OnFilter(wxCommandEvent& event);
    void OnFilterActiv(wxCommandEvent& event);

    ReplayList& GetReplayList() { return *m_replays; }
    ReplayListCtrl& GetListCtrl() { return *m_replay_listctrl; }
    ReplayListFilter& GetFilter() { return *m_filter; }
    MapCtrl& GetMinimap() { return *m_minimap; }
    BattleroomListCtrl& GetPlayers() { return *m_players; }
    wxStaticText& GetMapText() { return *m_map_text; }
    wxStaticText& GetModText() { return *m_mod_text; }
    wxButton& GetWatchButton() { return *m_watch_btn; }
    wxButton& GetDeleteButton() { return *m_delete_btn; }
    wxButton& GetReloadButton() { return *m_reload_btn; }
    wxToggleButton& GetFilterButton() { return *m_filter_show; }
    wxCheckBox& GetFilterActivCheck() { return *m_filter_activ; }

private:
    void ClearAndReloadList();
    // UpdateReplay, with a row that goes kept in going for taking out later.
    void RefilterReplay(std::vector<const Replay*>& going, const Replay& replay);
    // Empties the player list and shows the battle's users in it.
    void ShowPlayers(IBattle& battle);

    // Made before the list control and gone after it: its rows point into the records.
    std::unique_ptr<ReplayList> m_replays;
    ReplayListFilter* m_filter = nullptr;
    ReplayListCtrl* m_replay_listctrl = nullptr;
    MapCtrl* m_minimap = nullptr;
    wxStaticText* m_map_lbl = nullptr;
    wxStaticText* m_map_text = nullptr;
    wxStaticText* m_mod_lbl = nullptr;
    wxStaticText* m_mod_text = nullptr;
    wxStaticText* m_players_lbl = nullptr;
    wxStaticText* m_players_text = nullptr;
    wxStaticLine* m_buttonsep = nullptr;
    wxButton* m_watch_btn = nullptr;
    wxButton* m_delete_btn = nullptr;
    wxButton* m_reload_btn = nullptr;
    BattleroomListCtrl* m_players = nullptr;
    wxCheckBox* m_filter_activ = nullptr;
    wxToggleButton* m_filter_show = nullptr;
    Ui& m_ui;

    wxDECLARE_EVENT_TABLE();
};

#endif
