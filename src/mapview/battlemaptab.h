#ifndef VX_MAPVIEW_BATTLEMAPTAB_H
#define VX_MAPVIEW_BATTLEMAPTAB_H

// The "Map" page of the joined battle: its minimap with the start boxes, the map's key
// numbers, a choice of every installed map with the map selection dialog behind "Select",
// and the battle's start-position type. The founder changes the map, the boxes and the
// type; anyone else sees them read-only and sends a map he picks as a suggestion.

#include <wx/scrolwin.h>

class Battle;
class MapCtrl;
class Ui;
class User;
class wxButton;
class wxChoice;
class wxListCtrl;
class wxRadioBox;

class BattleMapTab : public wxScrolledWindow
{
public:
    enum { BMAP_MAP_SEL = 5999, BMAP_MAP_BROWSE = 6000, BMAP_START_TYPE = 6001 };

    BattleMapTab(wxWindow* parent, Ui& ui, Battle& battle);
    ~BattleMapTab() override;

    // The start-position type, the minimap, the info rows and the choice's selection from
    // the battle.
    void Update() override;
    // One option changed: "<group>_<key>".
    void UpdateOption(const wxString& tag);
    void UpdateUser(User& user);
    void OnCorvaneReloaded();

    Battle& GetBattle() { return m_battle; }
    MapCtrl& GetMinimap() { return *m_minimap; }
    wxChoice& GetMapChoice() { return *m_map_combo; }
    wxButton& GetBrowseButton() { return *m_browse_btn; }
    wxListCtrl& GetInfoList() { return *m_map_opts_list; }
    wxRadioBox& GetStartTypeBox() { return *m_start_radios; }

    void OnMapChoice(wxCommandEvent& event);
    void OnMapBrowse(wxCommandEvent& event);
    void OnStartPositionTypeChosen(wxCommandEvent& event);
    void OnMouseWheel(wxMouseEvent& event);

private:
    void FillMapChoice();
    // The founder's change of the map to entry i of the content's list.
    void ApplyMapIndex(int index);
    // Selects the radio entry of a "startpostype" value; a value without one changes nothing.
    void SelectStartType(long value);
    // A wheel event over the minimap, in the minimap's coordinates, handled as the page's.
    void OnMinimapWheel(wxMouseEvent& event);

    Ui& m_ui;
    Battle& m_battle;
    bool m_relay_hosted;

    MapCtrl* m_minimap = nullptr;
    wxChoice* m_map_combo = nullptr;
    wxButton* m_browse_btn = nullptr;
    wxListCtrl* m_map_opts_list = nullptr;
    wxRadioBox* m_start_radios = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
