#ifndef VX_BATTLEROOM_SINGLEPLAYERTAB_H
#define VX_BATTLEROOM_SINGLEPLAYERTAB_H

// The single-player tab's "Game" page: the minimap on which the player and the bots are
// placed, the map and game choices, the bots, the own colour, spectating and random
// start positions, and the start. It owns the battle; every choice goes into it, and the
// battle tells the tab's other pages.

#include "battleroom/singleplayerbattle.h"

#include <wx/scrolwin.h>

class ColorButton;
class MainSinglePlayerTab;
class MapCtrl;
class Ui;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxMouseEvent;
class wxStaticLine;
class wxStaticText;

class SinglePlayerTab : public wxScrolledWindow
{
public:
    enum {
        SP_MAP_PICK = 5999,
        SP_MOD_PICK,
        SP_BROWSE_MAP,
        SP_ADD_BOT,
        SP_START = 6004,
        SP_RANDOM,
        SP_SPECTATE,
        SP_COLOUR
    };

    SinglePlayerTab(wxWindow* parent, Ui& ui, MainSinglePlayerTab& msptab);
    ~SinglePlayerTab() override;

    SinglePlayerBattle& GetBattle() { return m_battle; }

    // A changed option tag; only the map name ("3_mapname") shows here.
    void Update(const wxString& tag);
    void UpdateMinimap();
    // Both lists end with "-- Select one --"; a chosen entry that is gone clears it.
    void ReloadMaplist();
    void ReloadModlist();
    // By entry index; the last entry (or any index past it) chooses none.
    void SetMap(unsigned int index);
    void SetMod(unsigned int index);
    bool ValidSetup();
    void ReloadPresetList() {}

    // The parts, for the tests.
    MapCtrl& GetMinimap() { return *m_minimap; }
    wxChoice& GetMapChoice() { return *m_map_pick; }
    wxChoice& GetModChoice() { return *m_mod_pick; }
    wxButton& GetAddBotButton() { return *m_addbot_btn; }
    wxButton& GetBrowseButton() { return *m_select_btn; }
    wxButton& GetStartButton() { return *m_start_btn; }
    wxCheckBox& GetRandomCheck() { return *m_random_check; }
    wxCheckBox& GetSpectateCheck() { return *m_spectator_check; }
    ColorButton& GetColourButton() { return *m_colour_btn; }

    void OnMapSelected(wxCommandEvent& event);
    void OnModSelected(wxCommandEvent& event);
    void OnMapBrowse(wxCommandEvent& event);
    void OnStart(wxCommandEvent& event);
    void OnAddBotClicked(wxCommandEvent& event);
    void OnColourClicked(wxCommandEvent& event);
    void OnSpectatorChecked(wxCommandEvent& event);
    void OnRandomChecked(wxCommandEvent& event);
    void OnMouseWheel(wxMouseEvent& event);

private:
    // The wheel as the minimap gets it under the pointer, in the page's coordinates.
    void OnMinimapWheel(wxMouseEvent& event);

    Ui& m_ui;
    SinglePlayerBattle m_battle;
    MapCtrl* m_minimap = nullptr;
    wxChoice* m_map_pick = nullptr;
    wxChoice* m_mod_pick = nullptr;
    wxStaticText* m_map_lbl = nullptr;
    wxStaticText* m_mod_lbl = nullptr;
    wxButton* m_select_btn = nullptr;
    wxButton* m_addbot_btn = nullptr;
    wxStaticLine* m_buttons_sep = nullptr;
    wxCheckBox* m_random_check = nullptr;
    wxCheckBox* m_spectator_check = nullptr;
    wxButton* m_start_btn = nullptr;
    ColorButton* m_colour_btn = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
