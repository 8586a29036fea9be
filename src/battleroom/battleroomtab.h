#ifndef VX_BATTLEROOM_BATTLEROOMTAB_H
#define VX_BATTLEROOM_BATTLEROOMTAB_H

// The room of the joined online battle. Its player list, side and team choices and map
// preview are not built yet: the page shows the battle's chat, which hears of players
// coming and going.

#include <wx/panel.h>

class Battle;
class ChatPanel;
class Ui;
class User;

class BattleRoomTab : public wxPanel
{
public:
    BattleRoomTab(wxWindow* parent, Ui& ui, Battle& battle);
    // Leaves the docking manager while it is still there.
    ~BattleRoomTab() override;

    Battle& GetBattle() { return m_battle; }
    // The room's chat; an assertion error "m_chat = 0" when it is missing.
    ChatPanel& GetChatPanel();

    // A player came or went: the chat says so, unless it is a bot.
    void OnUserJoined(User& user);
    void OnUserLeft(User& user);
    // A player's battle status or the battle's information changed.
    void UpdateUser(User& user);
    void UpdateBattleInfo();
    // The user groups changed: the players' group highlights are drawn anew (the room
    // lists no players yet).
    void UpdateHighlights() {}

private:
    Ui& m_ui;
    Battle& m_battle;
    ChatPanel* m_chat = nullptr;
};

#endif
