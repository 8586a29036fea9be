/*
 * Keeps pointers to battles in a map ordered by id and gives access to them through a separate
 * iterator object, which reads the list's private map as a friend. A walk starts with
 * IteratorBegin; GetNextBattle then hands out one battle per call until EOL. Look-ups by id leave
 * the walk's position alone.
 */
#include "model/battlelist.h"

#include "core/checks.h"
#include "model/battle.h"

#include <stdexcept>

void BattleList::AddBattle(Battle& battle)
{
    // Ids mostly grow as battles open: the end is tried first.
    m_battles.insert_or_assign(m_battles.end(), battle.GetBattleId(), &battle);
}

void BattleList_Iter::IteratorBegin()
{
    if (!m_battlelist)
        return;
    m_iterator = m_battlelist->m_battles.begin();
    m_begun = true;
}

bool BattleList_Iter::EOL() const
{
    // The order of the tests matters: the list pointer must be checked before it is followed, and
    // an iterator that was never begun may not be compared.
    return !m_battlelist || !m_begun || m_iterator == m_battlelist->m_battles.end();
}

Battle* BattleList_Iter::GetNextBattle()
{
    if (EOL())
        return nullptr;
    Battle* battle = m_iterator->second;
    ++m_iterator;
    return battle;
}

bool BattleList_Iter::BattleExists(int id) const
{
    ASSERT_LOGIC(m_battlelist != nullptr, "BattleList_Iter::BattleExists(): no battlelist");
    return m_battlelist->m_battles.find(id) != m_battlelist->m_battles.end();
}

Battle& BattleList_Iter::GetBattle(int id) const
{
    ASSERT_LOGIC(m_battlelist != nullptr, "BattleList_Iter::GetBattle(): no battlelist");
    BattleList::battle_map_t::const_iterator b = m_battlelist->m_battles.find(id);
    if (b == m_battlelist->m_battles.end())
        throw std::runtime_error("BattleList_Iter::GetBattle(): no such battle");
    return *b->second;
}

int BattleList_Iter::GetNumBattles() const
{
    return m_battlelist ? static_cast<int>(m_battlelist->m_battles.size()) : 0;
}
