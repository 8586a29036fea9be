#ifndef VX_BATTLELIST_BATTLELISTTAB_H
#define VX_BATTLELIST_BATTLELISTTAB_H

// The multiplayer page's battle list. The list control, its filter and the join and host
// flows are not built yet: the page keeps which battles it lists, by id, and shows none.

#include <wx/panel.h>

#include <vector>

class IBattle;
class Ui;
class User;

class BattleListTab : public wxPanel
{
public:
    BattleListTab(wxWindow* parent, Ui& ui);

    // The connection was lost: every battle leaves the list.
    void RemoveAllBattles();

    // A battle opened: listed unless it already is.
    void AddBattle(IBattle& battle);
    void RemoveBattle(IBattle& battle);
    // Its information changed: listed when it is not yet.
    void UpdateBattle(IBattle& battle);
    // A user's status changed: the selected battle's player list would show it.
    void UserUpdate(User& user);

    // The user groups changed: the rows' group highlights are drawn anew (the list shows
    // no rows yet).
    void UpdateHighlights() {}

    bool IsListed(const IBattle& battle) const;
    int GetBattleCount() const { return static_cast<int>(m_battles.size()); }

private:
    Ui& m_ui;
    std::vector<int> m_battles;
};

#endif
