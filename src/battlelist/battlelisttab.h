#ifndef VX_BATTLELIST_BATTLELISTTAB_H
#define VX_BATTLELIST_BATTLELISTTAB_H

// The multiplayer page's battle list: the list of the server's battles, the information
// box about the selected one (minimap, map, game, counts and its players), the filter
// with its switches, the counter of battles shown and the join and host buttons. The
// controller forwards the model's battle events here; the filter and each battle's
// listed flag decide which battles have rows.

#include <wx/scrolwin.h>

class Battle;
class BattleListCtrl;
class BattleListFilter;
class IBattle;
class MapCtrl;
class NickListCtrl;
class Ui;
class User;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxFlexGridSizer;
class wxListEvent;
class wxStaticLine;
class wxStaticText;
class wxToggleButton;

class BattleListTab : public wxScrolledWindow
{
public:
    enum {
        BATTLE_JOIN = 5999,
        BATTLE_HOST = 6000,
        BATTLE_LIST_FILTER_BUTTON = 6002,
        BATTLE_LIST_INFO_BUTTON = 6003,
        BATTLE_LIST_FILTER_ACTIV = 6004
    };
    // Below this client height the information box hides.
    static constexpr int kInfoBoxMinHeight = 400;

    BattleListTab(wxWindow* parent, Ui& ui);
    // Stores the filter's values as the profile "default".
    ~BattleListTab() override;

    void AddBattle(IBattle& battle);
    void RemoveBattle(IBattle& battle);
    void UpdateBattle(IBattle& battle);
    // The connection was lost: no battle stays listed.
    void RemoveAllBattles();
    // Every battle of the server through UpdateBattle, then a repaint of the rows.
    void UpdateList();
    void OnCorvaneReloaded();
    void SetNumDisplayed();

    void SetFilterActiv(bool activ);
    void SortBattleList();
    void UpdateHighlights();
    // A user's status changed: his row in the selected battle's players.
    void UserUpdate(User& user);
    // Fills the information box from the battle, or clears it.
    void SelectBattle(IBattle* battle);
    void ShowExtendedInfos(bool show);


    bool IsListed(const IBattle& battle) const;
    int GetBattleCount() const;
    IBattle* GetSelectedBattle() const { return m_sel_battle; }

    BattleListCtrl& GetListCtrl() { return *m_battle_list; }
    BattleListFilter& GetFilter() { return *m_filter; }
    MapCtrl& GetMinimap() { return *m_minimap; }
    NickListCtrl& GetPlayers() { return *m_players; }
    wxStaticText& GetMapText() { return *m_map_text; }
    wxStaticText& GetModText() { return *m_mod_text; }
    wxStaticText& GetPlayersText() { return *m_players_text; }
    wxStaticText& GetSpectatorsText() { return *m_spec_text; }
    wxStaticText& GetCounterText() { return *m_battle_num; }
    wxCheckBox& GetFilterActivBox() { return *m_filter_activ; }
    wxToggleButton& GetFilterShowButton() { return *m_filter_show; }
    wxToggleButton& GetInfoShowButton() { return *m_info_show; }
    wxStaticLine& GetInfoLine() { return *m_ruler; }
    bool IsInfoBoxShown() const;

    // The join flow's checks and questions, then the join request (with the password the
    // user gives for a passworded battle).
    void DoJoin(Battle& battle);

protected:
    void OnJoin(wxCommandEvent& event);
    void OnHost(wxCommandEvent& event);
    void OnListJoin(wxListEvent& event);
    void OnSelect(wxListEvent& event);
    void OnFilter(wxCommandEvent& event);
    void OnFilterActiv(wxCommandEvent& event);
    void OnInfoShow(wxCommandEvent& event);
    void OnResize(wxSizeEvent& event);

private:
    // The selected battle joined, once the list is there; an activated row below 0 joins none.
    void JoinSelected(long row);

    BattleListFilter* m_filter;
    BattleListCtrl* m_battle_list;
    MapCtrl* m_minimap;
    wxStaticText* m_map_lbl;
    wxStaticText* m_map_text;
    wxStaticText* m_mod_lbl;
    wxStaticText* m_mod_text;
    wxStaticText* m_players_lbl;
    wxStaticText* m_players_text;
    wxStaticText* m_spec_lbl;
    wxStaticText* m_spec_text;
    wxStaticText* m_battle_num;
    NickListCtrl* m_players;
    wxStaticLine* m_ruler;
    wxButton* m_host_btn;
    wxButton* m_join_btn;
    wxBoxSizer* m_battlelist_sizer;
    wxFlexGridSizer* m_data_sizer;
    wxBoxSizer* m_main_sizer;
    wxBoxSizer* m_info_sizer;
    wxCheckBox* m_filter_activ;
    wxToggleButton* m_filter_show;
    wxToggleButton* m_info_show;
    Ui& m_ui;
    IBattle* m_sel_battle = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
