#ifndef VX_BATTLELIST_MAINJOINBATTLETAB_H
#define VX_BATTLELIST_MAINJOINBATTLETAB_H

// The main window's multiplayer page: a notebook with the battle list and, while a battle
// is joined or hosted, its four pages ("Battleroom", "Map", "Options", "Unit
// Restrictions"). Which pages exist is its whole state; the battle shown is the room's.

#include <wx/scrolwin.h>

class Battle;
class BattleListTab;
class BattleMapTab;
class BattleOptionsTab;
class BattleRoomTab;
class ChatPanel;
class IBattle;
class Ui;
class User;
class wxAuiNotebook;
template <class T>
class BattleroomMMOptionsTab;

class MainJoinBattleTab : public wxScrolledWindow
{
public:
    static constexpr wxWindowID kNotebookId = 5999;

    MainJoinBattleTab(wxWindow* parent, Ui& ui);

    // The battle room's chat panel while the room page is in front, else null.
    ChatPanel* GetActiveChatPanel();
    // Every 50th tick of the controller: the marked lists re-sort.
    void Update() override;
    void OnCorvaneReloaded();
    // A connection was made: the stored battle filter applies to the list.
    void OnConnected();
    // The battle's pages go, from the last down; the server is not told.
    void LeaveCurrentBattle();
    void ReloadPresetList();

    // The battle list page; a logic error "m_list_tab = 0" when it is missing.
    BattleListTab& GetBattleListTab();
    // The battle's pages; each a run-time assertion error when there is no battle.
    BattleRoomTab& GetBattleRoomTab();
    BattleMapTab& GetMapTab();
    BattleOptionsTab& GetOptionsTab();
    BattleroomMMOptionsTab<Battle>& GetMMOptionsTab();
    // The room page, or null: whether a battle is joined is no fault.
    BattleRoomTab* FindBattleRoomTab() { return m_battle_tab; }
    // The battle of the room, or null.
    IBattle* GetCurrentBattle();
    // The battle's pages open (those of a battle joined before go first).
    void JoinBattle(Battle& battle);
    void HostBattle(Battle& battle);
    // The room and the map show the battle's changes; with a key, all four pages the
    // change of that one option.
    void UpdateCurrentBattle();
    void UpdateCurrentBattle(const wxString& key);
    // A player's battle status changed.
    void BattleUserUpdated(User& user);

    wxAuiNotebook& GetNotebook() { return *m_tabs; }

private:
    wxAuiNotebook* m_tabs;
    BattleListTab* m_list_tab;
    BattleRoomTab* m_battle_tab = nullptr;
    BattleMapTab* m_map_tab = nullptr;
    BattleOptionsTab* m_opts_tab = nullptr;
    BattleroomMMOptionsTab<Battle>* m_mm_opts_tab = nullptr;
    Ui& m_ui;
};

#endif
