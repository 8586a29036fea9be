/*
 * Builds the page that lists replays, shows the selected one and acts on it. ReplayList holds the
 * records and reports them through AddReplay, where the filter decides whether a record gets a
 * row; the rows, the minimap and the player list then point into those records. A selection event
 * leads to OnSelect, which remembers the row and fills the view, while Watch and Delete start from
 * that remembered row and fetch the record again by its id. Whatever discards a record must
 * therefore also drop its row and reset the view, which is the work of Deselect and Deselected.
 */
#include "replays/replaytab.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <stdexcept>

#include "battleroom/battleroomlistctrl.h"
#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "mapview/mapctrl.h"
#include "replays/replay.h"
#include "replays/replaylist.h"
#include "replays/replaylistctrl.h"
#include "replays/replaylistfilter.h"
#include "ui/customdialogs.h"
#include "ui/ui.h"

// The deselection entry takes wxID_ANY, so a notice from any child list that travels up to the
// page resets the view. That is why the constructor stops the player list's own notices.
wxBEGIN_EVENT_TABLE(ReplayTab, wxPanel)
    EVT_LIST_ITEM_SELECTED(ReplayListCtrl::RLIST_LIST, ReplayTab::OnSelect)
    EVT_BUTTON(REPLAY_WATCH, ReplayTab::OnWatch)
    EVT_BUTTON(REPLAY_DELETE, ReplayTab::OnDelete)
    EVT_BUTTON(REPLAY_RELOAD, ReplayTab::OnReload)
    EVT_TOGGLEBUTTON(REPLAY_FILTER, ReplayTab::OnFilter)
    EVT_CHECKBOX(REPLAY_FILTER_ACTIV, ReplayTab::OnFilterActiv)
    EVT_LIST_ITEM_DESELECTED(wxID_ANY, ReplayTab::OnDeselect)
wxEND_EVENT_TABLE()

ReplayTab::ReplayTab(wxWindow* parent, Ui& ui)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE), m_ui(ui)
{
    wxLogMessage("ReplayTab::ReplayTab()");
    // The list receives the page while its controls are still null, so no replay may be reported
    // before the filter and the list control below exist.
    m_replays = std::make_unique<ReplayList>(*this);

    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* list_box = new wxBoxSizer(wxVERTICAL);
    m_replay_listctrl = new ReplayListCtrl(this, *m_replays);
    list_box->Add(m_replay_listctrl, 1, wxEXPAND | wxALL, 5);
    // The one row of the main sizer with a proportion above 0: it takes all spare height and gives
    // it up again when the filter panel shows.
    main->Add(list_box, 1, wxEXPAND);

    auto* detail = new wxBoxSizer(wxHORIZONTAL);
    m_minimap = new MapCtrl(this, 100, nullptr, m_ui, true, true, false, false);
    m_minimap->SetMinSize(wxSize(100, 100));
    detail->Add(m_minimap, 0, wxALL, 5);
    auto* grid = new wxFlexGridSizer(4, 2, 0, 0);
    m_map_lbl = new wxStaticText(this, wxID_ANY, _("Map:"));
    m_map_text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_mod_lbl = new wxStaticText(this, wxID_ANY, _("Mod:"));
    m_mod_text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_players_lbl = new wxStaticText(this, wxID_ANY, _("Players:"));
    m_players_text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    // The grid has two columns and fills row by row, so the order must stay label, then value; the
    // six texts take three of its four rows.
    for (wxStaticText* text : {m_map_lbl, m_map_text, m_mod_lbl, m_mod_text, m_players_lbl, m_players_text})
        grid->Add(text, 1, wxEXPAND | wxALL, 5);
    detail->Add(grid, 1, wxEXPAND);
    m_players = new BattleroomListCtrl(this, nullptr, &m_ui, true);
    // As high as the minimap beside it: GTK's list asks for far more, which left the replay
    // list no room at all once the filter panel shows.
    m_players->SetMinSize(wxSize(100, 110));
    // Its selection is its own: a deselected player does not reset the replay shown.
    m_players->Bind(wxEVT_LIST_ITEM_DESELECTED, [](wxListEvent& event) {
        // Stopping the propagation keeps the notice from OnDeselect in the page's event table,
        // while Skip still lets the player list's own handlers see it.
        event.StopPropagation();
        event.Skip();
    });
    detail->Add(m_players, 2, wxEXPAND);
    main->Add(detail, 0, wxEXPAND);

    auto* filter_box = new wxBoxSizer(wxVERTICAL);
    m_filter = new ReplayListFilter(this, wxID_ANY, this);
    filter_box->Add(m_filter, 0, wxEXPAND);
    main->Add(filter_box, 0, wxEXPAND);

    m_buttonsep = new wxStaticLine(this, wxID_ANY);
    main->Add(m_buttonsep, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_filter_show = new wxToggleButton(this, REPLAY_FILTER, " Filter ", wxDefaultPosition, wxSize(-1, 28));
    m_filter_activ = new wxCheckBox(this, REPLAY_FILTER_ACTIV, "Activated");
    m_watch_btn = new wxButton(this, REPLAY_WATCH, _("Watch"), wxDefaultPosition, wxSize(-1, 28));
    m_delete_btn = new wxButton(this, REPLAY_DELETE, _("Delete"), wxDefaultPosition, wxSize(-1, 28));
    m_reload_btn = new wxButton(this, REPLAY_RELOAD, _("Reload list"), wxDefaultPosition, wxSize(-1, 28));
    buttons->Add(m_filter_show, 0);
    buttons->Add(m_filter_activ, 1, wxEXPAND | wxALL, 5);
    buttons->AddStretchSpacer(1);
    buttons->Add(m_watch_btn, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    buttons->Add(m_delete_btn, 0, wxRIGHT | wxBOTTOM, 5);
    buttons->Add(m_reload_btn, 0, wxRIGHT | wxBOTTOM, 5);
    main->Add(buttons, 0, wxEXPAND);

    // Hidden before the layout, so the sizer leaves no room for it until OnFilter shows it.
    m_filter->Hide();
    SetSizer(main);
    Layout();
    // Comes last because it uses the list, the minimap, the players and the buttons; the page thus
    // starts with Watch and Delete disabled.
    Deselect();
}

ReplayTab::~ReplayTab()
{
    // The minimap may still hold the address of a battle inside a record.
    m_minimap->SetBattle(nullptr);
    // At the program's end the store may be gone before the page.
    try {
        // Has to happen while the filter panel exists, so before the children are destroyed.
        if (m_filter)
            m_filter->SaveFilterValues();
    } catch (const GlobalDestroyedError& e) {
        // An exception leaving a destructor would end the program, so this one stops at a warning.
        wxLogWarning("Could not store the replay filter: %s", e.what());
    }
    // The children go before the records they point to.
    DestroyChildren();
    // Left to the base class, the children would be destroyed only after this class's members,
    // m_replays among them; hence both steps are done by hand, in this order.
    m_replays.reset();
    wxLogMessage("ReplayTab::!ReplayTab()");
}

// The list is emptied first, so the folder is not read on top of the old records; the rows come
// back through AddReplay.
void ReplayTab::ReloadList()
{
    m_replays->RemoveAll();
    m_replays->RefreshList();
}

void ReplayTab::ClearAndReloadList()
{
    // The minimap and the player list let go of the battle while its record still exists: by the
    // time RemoveAllReplays is called, the records are gone.
    Deselect();
    m_replays->RemoveAll();
    m_replays->RefreshList();
}

// A replay the active filter turns down gets no row, but its record stays in the list, so
// UpdateList can bring it in once the filter allows it.
void ReplayTab::AddReplay(const Replay& replay)
{
    if (!m_filter->IsActive() || m_filter->FilterReplay(replay))
        m_replay_listctrl->AddReplay(replay);
}

void ReplayTab::RemoveAllReplays()
{
    // The records are gone already: no row is repainted from them, and nothing shown
    // points to them any longer.
    m_replay_listctrl->Clear();
    // OnWatch and OnDelete test this remembered row, so it must not outlive the rows. Deselected
    // is enough after it, as no row is left to unselect.
    m_replay_listctrl->SetSelectedIndex(-1);
    Deselected();
}

void ReplayTab::UpdateReplay(const Replay& replay)
{
    if (m_filter->IsActive() && !m_filter->FilterReplay(replay)) {
        RemoveReplay(replay);
        return;
    }
    // Rows are found by the record's address, so callers must pass the record held by the list and
    // not a copy of it.
    const int row = m_replay_listctrl->GetIndexFromData(&replay);
    if (row == -1)
        AddReplay(replay);
    else
        m_replay_listctrl->RefreshItem(row);
}

void ReplayTab::RefilterReplay(std::vector<const Replay*>& going, const Replay& replay)
{
    const int row = m_replay_listctrl->GetIndexFromData(&replay);
    if (m_filter->IsActive() && !m_filter->FilterReplay(replay)) {
        if (row == -1)
            return;
        // Done now, while the row numbers still hold; the row itself goes later, together with the
        // others.
        if (row == m_replay_listctrl->GetSelectedIndex())
            Deselect();
        going.push_back(&replay);
    } else if (row == -1) {
        // Straight to the control, because the filter has been asked above and the page's
        // AddReplay would ask it again.
        m_replay_listctrl->AddReplay(replay);
    } else {
        m_replay_listctrl->RefreshItem(row);
    }
}

void ReplayTab::RemoveReplay(const Replay& replay)
{
    const int row = m_replay_listctrl->GetIndexFromData(&replay);
    if (row == -1)
        return;
    // Must precede the removal. With row 3 selected and removed, the remembered 3 would afterwards
    // mean the replay that was in row 4.
    if (row == m_replay_listctrl->GetSelectedIndex())
        Deselect();
    m_replay_listctrl->RemoveReplay(replay);
}

void ReplayTab::UpdateList()
{
    // The rows that go are taken out together at the end: one at a time, each would move
    // every row below it. Rows added meanwhile go at the end and stay.
    std::vector<const Replay*> going;
    // Bound by reference, since going keeps the addresses. Only rows change here while the records
    // stay in the map, so those addresses hold until the rows are out.
    for (auto& [id, replay] : m_replays->GetReplaysMap())
        RefilterReplay(going, replay);
    m_replay_listctrl->RemoveReplays(going);
    m_replay_listctrl->RefreshVisibleItems();
}

// Resets the detail view but leaves the rows' selection and the remembered row alone, so a
// deselection handler can call it without changing the selection again.
void ReplayTab::Deselected()
{
    m_watch_btn->Enable(false);
    m_delete_btn->Enable(false);
    m_minimap->SetBattle(nullptr);
    m_players->DeleteAllItems();
    m_players->SetBattle(nullptr);
}

void ReplayTab::Deselect()
{
    m_replay_listctrl->SelectNone();
    // The rows' deselection notices stay with the list; its remembered row goes here.
    m_replay_listctrl->SetSelectedIndex(-1);
    Deselected();
}

void ReplayTab::ShowPlayers(IBattle& battle)
{
    m_players->DeleteAllItems();
    // The first selection finds no battle shown yet.
    if (m_players->HasBattle()) {
        // The battle shown before is used once more here, so its record must still exist; this is
        // why the view is reset whenever a record goes.
        IBattle& shown = m_players->GetBattle();
        for (int i = 0; i < shown.GetNumUsers(); ++i) {
            try {
                // The rows went above: a user without one is no fault to report.
                User& user = shown.GetUser(i);
                if (m_players->FindUserIndex(user) != -1)
                    m_players->RemoveUser(user);
            } catch (const std::runtime_error&) {
            }
        }
    }
    m_players->DeleteAllItems();
    m_players->SetBattle(&battle);
    // The try sits inside the loop, so a user who cannot be fetched or added is left out and the
    // others still show.
    for (int i = 0; i < battle.GetNumUsers(); ++i) {
        try {
            m_players->AddUser(battle.GetUser(i));
        } catch (const std::runtime_error&) {
        }
    }
}

void ReplayTab::OnSelect(wxListEvent& event)
{
    wxLogDebug("%s", __FUNCTION__);
    if (event.GetIndex() == -1) {
        Deselect();
        return;
    }
    try {
        // Enabled before the record is known to exist; if a step below throws a runtime_error,
        // Deselect in the handler disables both again.
        m_watch_btn->Enable(true);
        m_delete_btn->Enable(true);
        const long index = event.GetIndex();
        m_replay_listctrl->SetSelectedIndex(index);
        const Replay* row = m_replay_listctrl->GetDataFromIndex(index);
        if (!row)
            throw std::runtime_error("no replay in the row");
        // The row gives a const record only, while the minimap and the player list need its battle
        // writable, so the record is fetched by id.
        Replay& replay = m_replays->GetReplay(row->id);
        wxLogMessage("Selected replay %d ", replay.id);
        // Stays empty: the players appear in the list beside it.
        m_players_text->SetLabel(wxEmptyString);
        m_map_text->SetLabel(replay.battle.GetHostMapName());
        m_mod_text->SetLabel(replay.battle.GetHostModName());
        // The address is kept beyond this call, so the record has to stay until Deselected sets
        // the battle to null.
        m_minimap->SetBattle(&replay.battle);
        m_minimap->UpdateMinimap();
        ShowPlayers(replay.battle);
        // The new label texts have other widths, so the sizers must measure them again.
        Layout();
    } catch (const std::runtime_error&) {
        Deselect();
    }
    event.Skip();
}

// Calls Deselected and not Deselect, so that a notice about the selection does not itself alter
// the selection.
void ReplayTab::OnDeselect(wxListEvent&)
{
    wxLogMessage("ReplayTab::OnDeselect");
    Deselected();
}

// Starts the selected replay if an installed engine version fits it and its mod and map are
// present. Each obstacle ends the attempt with a message or a download offer, and the user has to
// press Watch again afterwards.
void ReplayTab::OnWatch(wxCommandEvent&)
{
    if (m_replay_listctrl->GetSelectedIndex() == -1) {
        Deselected();
        return;
    }
    const Replay* selected = m_replay_listctrl->GetSelectedData();
    if (!selected) {
        Deselected();
        return;
    }
    const int id = selected->id;
    wxLogMessage("Watching replay %d ", id);
    try {
        Replay& replay = m_replays->GetReplay(id);
        Settings& store = settings();
        const std::map<wxString, wxString> versions = store.GetTarnelVersionList();
        if (versions.empty()) {
            wxLogWarning("can't get tarnel version from any corvane");
            ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("Couldn't get your tarnel versions from any corvane library."),
                                        _("Tarnel error"), wxOK | wxICON_WARNING);
            return;
        }
        bool found = false;
        for (const auto& [profile, version] : versions) {
            // The whole strings must be equal: a replay of "104.0" does not accept an installed
            // "104.0.1".
            if (version != replay.engine_version)
                continue;
            // The profile is stored before the reload, and both are left out when the fitting
            // profile is already the current one.
            if (store.GetCurrentTarnelIndex() != profile) {
                wxLogMessage("replay requires version: %s, switching to profile: %s", replay.engine_version, profile);
                store.SetCurrentTarnelIndex(profile);
                m_ui.ReloadCorvane();
            }
            found = true;
        }
        if (!found) {
            wxString message =
                wxString::Format(_("No compatible installed tarnel version has been found, this replay requires version: %s\n"),
                                 replay.engine_version);
            message += _("Your current installed versions are:");
            for (const auto& [profile, version] : versions)
                message += " " + version;
            ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, message, _("Tarnel error"), wxOK | wxICON_WARNING);
            wxLogWarning("no tarnel version supported by this replay found");
            return;
        }
        OfflineBattle& battle = replay.battle;
        if (battle.MapExists() && battle.ModExists()) {
            m_ui.WatchReplay(replay.filename);
            return;
        }
        const wxString offer =
            _("Should i try to download it for you?\nYou can see the progress in the \"Download Manager\" tab.");
        // One download is offered at a time, the mod first. With both missing, the map is offered
        // only at a later press, once the mod exists.
        if (!battle.ModExists()) {
            if (ShowCustomMessageBox(BOX_KIND_LOBBY,
                                     _("You need to download the mod before you can watch this replay.\n\n") + offer,
                                     _("Mod not available"), wxYES_NO | wxICON_QUESTION) == wxYES)
                m_ui.DownloadMod(battle.GetHostModHash(), battle.GetHostModName());
        } else {
            if (ShowCustomMessageBox(BOX_KIND_LOBBY,
                                     _("You need to download the map to be able to watch this replay.\n\n") + offer,
                                     _("Map not available"), wxYES_NO | wxICON_QUESTION) == wxYES)
                m_ui.DownloadMap(battle.GetHostMapHash(), battle.GetHostMapName());
        }
    } catch (const std::runtime_error&) {
        // Ends without a message; what was done before stays.
    }
}

void ReplayTab::OnDelete(wxCommandEvent&)
{
    const Replay* selected = m_replay_listctrl->GetSelectedIndex() < 0 ? nullptr : m_replay_listctrl->GetSelectedData();
    if (!selected) {
        Deselected();
        return;
    }
    // Copied as a number, because selected points to the record and the last step of the deletion
    // still needs the id.
    const int id = selected->id;
    wxLogMessage("Deleting replay %d ", id);
    try {
        const Replay& replay = m_replays->GetReplay(id);
        // A copy, so the error message does not depend on the record after the attempt to delete.
        const wxString path = replay.filename;
        // The file first; the row, the view and the players let go of the record before
        // the list discards it.
        if (m_replays->DeleteReplayFile(id)) {
            RemoveReplay(replay);
            Deselect();
            // The reference replay must not be used after this call.
            m_replays->RemoveReplay(id);
        } else {
            ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, _("Could not delete Replay: ") + path, _("Error"),
                                        wxOK | wxICON_INFORMATION);
        }
    } catch (const std::runtime_error&) {
    }
}

void ReplayTab::OnReload(wxCommandEvent&)
{
    ClearAndReloadList();
}

// Shows or hides the panel only; a hidden filter still applies while it is active, since AddReplay
// asks IsActive and not visibility. The new layout moves height between the panel and the replay
// list.
void ReplayTab::OnFilter(wxCommandEvent&)
{
    m_filter->Show(m_filter_show->GetValue());
    Layout();
}

void ReplayTab::OnFilterActiv(wxCommandEvent&)
{
    m_filter->SetActive(m_filter_activ->GetValue());
}
