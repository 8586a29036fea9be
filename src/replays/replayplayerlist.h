#ifndef VX_REPLAYS_REPLAYPLAYERLIST_H
#define VX_REPLAYS_REPLAYPLAYERLIST_H

// The replays page's read-only list of the shown replay's players, with the calls the
// page makes of the battle room's player list: until that list is in the tree, this
// least form of it (nick, team, ally, spectator or bot) stands in.

#include <wx/listctrl.h>

#include <vector>

class IBattle;
class User;

class ReplayPlayerList : public wxListView
{
public:
    explicit ReplayPlayerList(wxWindow* parent);

    void SetBattle(IBattle* battle) { m_battle = battle; }
    // The battle shown; a run-time check ("m_battle == 0") fails without one.
    IBattle& GetBattle();
    void AddUser(User& user);
    // Deletes the user's row; nothing when none shows it.
    void RemoveUser(User& user);

private:
    // Its selection is its own: the page does not hear of it.
    void OnDeselected(wxListEvent&) {}

    IBattle* m_battle = nullptr;
    // A row's item data is the user's index here; entries stay while the list lives.
    std::vector<User*> m_users;
};

#endif
