// Option queries of maps and games, and the AIs of the current game.

#include "content/tarnelcorvanelib.h"

#include "content/tarnelcorvaneframe.h"
#include "core/checks.h"

// An empty name ends in assert_exception before the library is asked. The map's name travels with
// the call itself, so no current game is set, unlike in GetModOptionCount.
int TarnelCorvaneLib::GetMapOptionCount(const wxString& name)
{
    CORVANE_FRAME(GetMapOptionCount);
    ASSERT_EXCEPTION(!name.empty(), "passing void mapname to corvane");
    return m_GetMapOptionCount(CorvaneUtf8Text(name).c_str());
}

// The library's count function takes no name, so the game has to be made current first; asking
// before _SetCurrentMod would count for whichever game was current until then.
int TarnelCorvaneLib::GetModOptionCount(const wxString& name)
{
    CORVANE_FRAME(GetModOptionCount);
    ASSERT_EXCEPTION(!name.empty(), "passing void modname to corvane");
    _SetCurrentMod(name);
    return m_GetModOptionCount();
}

// Only an index is passed, here and in the option getters below, so the answer concerns the
// options the library holds at that moment. Ask for the count of the wanted map or game first, and
// ask again after switching to another.
wxString TarnelCorvaneLib::GetOptionKey(int optIndex)
{
    CORVANE_FRAME(GetOptionKey);
    return CorvaneToString(m_GetOptionKey(optIndex));
}

wxString TarnelCorvaneLib::GetOptionName(int optIndex)
{
    CORVANE_FRAME(GetOptionName);
    return CorvaneToString(m_GetOptionName(optIndex));
}

wxString TarnelCorvaneLib::GetOptionDesc(int optIndex)
{
    CORVANE_FRAME(GetOptionDesc);
    return CorvaneToString(m_GetOptionDesc(optIndex));
}

// The library's type code is returned unchanged; the caller has to interpret it before choosing
// among the getters for defaults and limits.
int TarnelCorvaneLib::GetOptionType(int optIndex)
{
    CORVANE_FRAME(GetOptionType);
    return m_GetOptionType(optIndex);
}

wxString TarnelCorvaneLib::GetOptionSection(int optIndex)
{
    CORVANE_FRAME(GetOptionSection);
    return CorvaneToString(m_GetOptionSection(optIndex));
}

wxString TarnelCorvaneLib::GetOptionStyle(int optIndex)
{
    CORVANE_FRAME(GetOptionStyle);
    return CorvaneToString(m_GetOptionStyle(optIndex));
}

// Stays an int as the library gave it and is not reduced to 0 or 1.
int TarnelCorvaneLib::GetOptionBoolDef(int optIndex)
{
    CORVANE_FRAME(GetOptionBoolDef);
    return m_GetOptionBoolDef(optIndex);
}

float TarnelCorvaneLib::GetOptionNumberDef(int optIndex)
{
    CORVANE_FRAME(GetOptionNumberDef);
    return m_GetOptionNumberDef(optIndex);
}

float TarnelCorvaneLib::GetOptionNumberMin(int optIndex)
{
    CORVANE_FRAME(GetOptionNumberMin);
    return m_GetOptionNumberMin(optIndex);
}

float TarnelCorvaneLib::GetOptionNumberMax(int optIndex)
{
    CORVANE_FRAME(GetOptionNumberMax);
    return m_GetOptionNumberMax(optIndex);
}

float TarnelCorvaneLib::GetOptionNumberStep(int optIndex)
{
    CORVANE_FRAME(GetOptionNumberStep);
    return m_GetOptionNumberStep(optIndex);
}

wxString TarnelCorvaneLib::GetOptionStringDef(int optIndex)
{
    CORVANE_FRAME(GetOptionStringDef);
    return CorvaneToString(m_GetOptionStringDef(optIndex));
}

int TarnelCorvaneLib::GetOptionStringMaxLen(int optIndex)
{
    CORVANE_FRAME(GetOptionStringMaxLen);
    return m_GetOptionStringMaxLen(optIndex);
}

int TarnelCorvaneLib::GetOptionListCount(int optIndex)
{
    CORVANE_FRAME(GetOptionListCount);
    return m_GetOptionListCount(optIndex);
}

wxString TarnelCorvaneLib::GetOptionListDef(int optIndex)
{
    CORVANE_FRAME(GetOptionListDef);
    return CorvaneToString(m_GetOptionListDef(optIndex));
}

// Both indices go to the library unchecked. The caller keeps itemIndex below GetOptionListCount
// for the same optIndex.
wxString TarnelCorvaneLib::GetOptionListItemKey(int optIndex, int itemIndex)
{
    CORVANE_FRAME(GetOptionListItemKey);
    return CorvaneToString(m_GetOptionListItemKey(optIndex, itemIndex));
}

wxString TarnelCorvaneLib::GetOptionListItemName(int optIndex, int itemIndex)
{
    CORVANE_FRAME(GetOptionListItemName);
    return CorvaneToString(m_GetOptionListItemName(optIndex, itemIndex));
}

wxString TarnelCorvaneLib::GetOptionListItemDesc(int optIndex, int itemIndex)
{
    CORVANE_FRAME(GetOptionListItemDesc);
    return CorvaneToString(m_GetOptionListItemDesc(optIndex, itemIndex));
}

// Makes the game current before counting, and it stays current afterwards: GetAIInfo and
// GetSkirmishAIOptionCount check their index against this game's AIs. An empty name is not refused
// here, unlike in GetModOptionCount.
int TarnelCorvaneLib::GetSkirmishAICount(const wxString& modname)
{
    CORVANE_FRAME(GetSkirmishAICount);
    _SetCurrentMod(modname);
    return m_GetSkirmishAICount();
}

// Returns a flat list with three texts for each item: key, value, description. Item i starts at
// position 3 * i, so two items give six entries and the second key is at position 3. Several
// library functions are needed, so the presence of each is checked before the first is called.
wxArrayString TarnelCorvaneLib::GetAIInfo(int aiIndex)
{
    CORVANE_LOCK;
    CORVANE_CHECK_LOADED;
    CORVANE_CHECK_BOUND(GetSkirmishAICount);
    CORVANE_CHECK_BOUND(GetSkirmishAIInfoCount);
    CORVANE_CHECK_BOUND(GetInfoDescription);
    CORVANE_CHECK_BOUND(GetInfoKey);
    CORVANE_CHECK_BOUND(GetInfoValue);
    wxArrayString info;
    // Checked against the AIs of the game made current before; no game is changed here.
    const int count = m_GetSkirmishAICount();
    // With three AIs the indices 0 to 2 pass; with none, every index is refused.
    CORVANE_ASSERT(aiIndex >= 0 && aiIndex < count, "aiIndex out of bounds");
    // This call names the AI, while the getters in the loop take just the item's number. It
    // therefore has to come directly before them, with no request for another AI in between.
    const int items = m_GetSkirmishAIInfoCount(aiIndex);
    for (int i = 0; i < items; ++i) {
        info.Add(CorvaneToString(m_GetInfoKey(i)));
        info.Add(CorvaneToString(m_GetInfoValue(i)));
        info.Add(CorvaneToString(m_GetInfoDescription(i)));
    }
    return info;
}

int TarnelCorvaneLib::GetSkirmishAIOptionCount(int aiIndex)
{
    CORVANE_FRAME(GetSkirmishAIOptionCount);
    // The frame above names GetSkirmishAIOptionCount alone, but the bound needs a second library
    // function, so its pointer is checked before the call through it.
    ASSERT_EXCEPTION(m_GetSkirmishAICount != nullptr, "Function was not in corvane library.");
    const int count = m_GetSkirmishAICount();
    CORVANE_ASSERT(aiIndex >= 0 && aiIndex < count, "aiIndex out of bounds");
    return m_GetSkirmishAIOptionCount(aiIndex);
}

int TarnelCorvaneLib::GetLuaAICount(const wxString& modname)
{
    CORVANE_FRAME(GetLuaAICount);
    _SetCurrentMod(modname);
    return m_GetLuaAICount();
}

// The index is passed on without a comparison with GetLuaAICount.
wxString TarnelCorvaneLib::GetLuaAIName(int aiIndex)
{
    CORVANE_FRAME(GetLuaAIName);
    return CorvaneToString(m_GetLuaAIName(aiIndex));
}

wxString TarnelCorvaneLib::GetLuaAIDesc(int aiIndex)
{
    CORVANE_FRAME(GetLuaAIDesc);
    return CorvaneToString(m_GetLuaAIDesc(aiIndex));
}
