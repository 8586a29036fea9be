#ifndef VX_MODEL_BATTLELIST_H
#define VX_MODEL_BATTLELIST_H

// The server's battles by id (not owned), and the object that walks them and looks
// them up.

#include <map>

class Battle;

class BattleList
{
public:
    typedef std::map<int, Battle*> battle_map_t;

    // Stores the battle under its own id, replacing an entry of the same id.
    void AddBattle(Battle& battle);
    void RemoveBattle(int id) { m_battles.erase(id); }

private:
    friend class BattleList_Iter;
    battle_map_t m_battles;
};

class BattleList_Iter
{
public:
    // The list may still be under construction here: nothing of it is touched.
    explicit BattleList_Iter(BattleList* battlelist) : m_battlelist(battlelist) {}

    // Walking every battle, by id: IteratorBegin, then GetNextBattle while EOL is false.
    // A list changed during the walk needs IteratorBegin again.
    void IteratorBegin();
    // True at the end of the list, and for an iterator without a list or not begun.
    bool EOL() const;
    // The battle at the position, then the position advances; null at the end.
    Battle* GetNextBattle();

    // Both raise a logic error without a list; GetBattle raises a run-time error (not an
    // assertion) for an id that is not listed.
    bool BattleExists(int id) const;
    Battle& GetBattle(int id) const;

    int GetNumBattles() const;

private:
    BattleList* m_battlelist;
    BattleList::battle_map_t::const_iterator m_iterator;
    bool m_begun = false;
};

#endif
