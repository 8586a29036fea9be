#ifndef VX_BATTLELIST_MAINJOINBATTLETAB_H
#define VX_BATTLELIST_MAINJOINBATTLETAB_H

// The main window's multiplayer page: a notebook with the battle list and, while a battle
// is joined, its room, its options and its unit restrictions. The map page is not built yet.

#include <wx/panel.h>

class Battle;
class BattleListTab;
class BattleOptionsTab;
class BattleRoomTab;
class ChatPanel;
class IBattle;
class Ui;
class User;
class wxAuiNotebook;
template <class BattleType>
class BattleroomMMOptionsTab;

class MainJoinBattleTab : public wxPanel
{
public:
    MainJoinBattleTab(wxWindow* parent, Ui& ui);

    // The battle room's chat panel while the room is shown, else null.
    ChatPanel* GetActiveChatPanel();
    // Every 50th tick of the controller.
    void Update();
    void OnCorvaneReloaded();
    // A connection was made: the stored battle filter applies to the list.
    void OnConnected();
    // The pages of the joined battle go; nothing when there are none.
    void LeaveCurrentBattle();
    void ReloadPresetList();

    // The battle list page; a logic error "m_list_tab = 0" when it is missing.
    BattleListTab& GetBattleListTab();
    // The room of the joined battle; an assertion error "no battle joined" without one.
    BattleRoomTab& GetBattleRoomTab();
    // The same, or null: whether a battle is joined is no fault.
    BattleRoomTab* FindBattleRoomTab() { return m_room_tab; }
    // The battle of the room, or null.
    IBattle* GetCurrentBattle();
    // The battle's pages open (those of a battle joined before go first).
    void JoinBattle(Battle& battle);
    void HostBattle(Battle& battle);
    // The room shows the battle's changes; with a key, the change of that one option.
    void UpdateCurrentBattle();
    void UpdateCurrentBattle(const wxString& key);
    // A player's battle status changed.
    void BattleUserUpdated(User& user);

    wxAuiNotebook& GetNotebook() { return *m_tabs; }
    // The joined battle's restrictions and options pages; a run-time assertion error
    // without a battle.
    BattleOptionsTab& GetOptionsTab();
    BattleroomMMOptionsTab<Battle>& GetMMOptionsTab();

private:
    Ui& m_ui;
    wxAuiNotebook* m_tabs;
    BattleListTab* m_list_tab;
    BattleRoomTab* m_room_tab = nullptr;
    BattleroomMMOptionsTab<Battle>* m_mm_opts_tab = nullptr;
    BattleOptionsTab* m_opts_tab = nullptr;
};

#endif
