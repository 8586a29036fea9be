#ifndef VX_BATTLELIST_MAINJOINBATTLETAB_H
#define VX_BATTLELIST_MAINJOINBATTLETAB_H

// The main window's multiplayer page: a notebook with the battle list and, while a battle
// is joined, its room, map and options pages. The battle pages are not built yet.

#include <wx/panel.h>

class BattleListTab;
class ChatPanel;
class Ui;
class wxAuiNotebook;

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

    wxAuiNotebook& GetNotebook() { return *m_tabs; }

private:
    Ui& m_ui;
    wxAuiNotebook* m_tabs;
    BattleListTab* m_list_tab;
};

#endif
