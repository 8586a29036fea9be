// Game queries by index in the library's game list, the sides of a game and the units
// of the game made current.

#include "content/tarnelcorvanelib.h"

#include "content/tarnelcorvaneframe.h"
#include "core/conversion.h"

// Answers questions about the library's games: their names, checksums, archives and descriptions
// by index, and the sides and units of the current game. Each call into the library runs under the
// lock, after tests that a library is loaded and the export bound. Archive lists need their count
// call first, because the list getter takes no game index. Side and unit calls depend on the game
// selection, which GetSides changes itself and the unit wrappers expect to be set already.
int TarnelCorvaneLib::GetPrimaryModCount()
{
    CORVANE_FRAME(GetPrimaryModCount);
    return m_GetPrimaryModCount();
}

wxString TarnelCorvaneLib::GetPrimaryModName(int index)
{
    CORVANE_FRAME(GetPrimaryModName);
    return CorvaneToString(m_GetPrimaryModName(index));
}

wxString TarnelCorvaneLib::GetPrimaryModChecksum(int index)
{
    CORVANE_FRAME(GetPrimaryModChecksum);
    // Unsigned text keeps a checksum with its top bit set from showing as a negative number.
    return UnsignedToString(m_GetPrimaryModChecksum(index));
}

wxString TarnelCorvaneLib::GetPrimaryModChecksumFromName(const wxString& name)
{
    CORVANE_FRAME(GetPrimaryModChecksumFromName);
    return UnsignedToString(m_GetPrimaryModChecksumFromName(CorvaneUtf8Text(name).c_str()));
}

int TarnelCorvaneLib::GetPrimaryModIndex(const wxString& modname)
{
    CORVANE_FRAME(GetPrimaryModIndex);
    return m_GetPrimaryModIndex(CorvaneUtf8Text(modname).c_str());
}

int TarnelCorvaneLib::GetModIndex(const wxString& name)
{
    // Needs no frame of its own, as the wrapper it calls locks and tests.
    return GetPrimaryModIndex(name);
}

wxString TarnelCorvaneLib::GetPrimaryModArchive(int index)
{
    CORVANE_FRAME(GetPrimaryModArchive);
    // The frame tested just the archive export; the count is a second one and would otherwise be
    // called through a null pointer.
    CORVANE_CHECK_BOUND(GetPrimaryModCount);
    // Count and archive under one hold of the lock.
    const int count = m_GetPrimaryModCount();
    // With 3 games, indexes 0 to 2 pass and -1 or 3 raise; with no games every index raises.
    CORVANE_ASSERT(index >= 0 && index < count, "index out of bounds");
    return CorvaneToString(m_GetPrimaryModArchive(index));
}

int TarnelCorvaneLib::GetPrimaryModArchiveCount(int index)
{
    CORVANE_FRAME(GetPrimaryModArchiveCount);
    return m_GetPrimaryModArchiveCount(index);
}

// The number counts within the archive list of the game last given to GetPrimaryModArchiveCount,
// not within the game list.
wxString TarnelCorvaneLib::GetPrimaryModArchiveList(int arnr)
{
    CORVANE_FRAME(GetPrimaryModArchiveList);
    return CorvaneToString(m_GetPrimaryModArchiveList(arnr));
}

wxArrayString TarnelCorvaneLib::GetModArchiveList(int index)
{
    // Must come before the loop, since this call selects the game whose archives are read below. A
    // count of 0 or less gives an empty array.
    const int count = GetPrimaryModArchiveCount(index);
    wxArrayString archives;
    for (int i = 0; i < count; ++i)
        archives.Add(GetPrimaryModArchiveList(i));
    return archives;
}

void TarnelCorvaneLib::AddAllArchives(const wxString& root)
{
    CORVANE_FRAME(AddAllArchives);
    // The root goes in the locale's encoding, unlike the game names in this file, which go as
    // UTF-8.
    m_AddAllArchives(CorvaneLocaleText(root).c_str());
}

wxString TarnelCorvaneLib::GetPrimaryModShortName(int index)
{
    CORVANE_FRAME(GetPrimaryModShortName);
    return CorvaneToString(m_GetPrimaryModShortName(index));
}

wxString TarnelCorvaneLib::GetPrimaryModVersion(int index)
{
    CORVANE_FRAME(GetPrimaryModVersion);
    return CorvaneToString(m_GetPrimaryModVersion(index));
}

wxString TarnelCorvaneLib::GetPrimaryModMutator(int index)
{
    CORVANE_FRAME(GetPrimaryModMutator);
    return CorvaneToString(m_GetPrimaryModMutator(index));
}

wxString TarnelCorvaneLib::GetPrimaryModGame(int index)
{
    CORVANE_FRAME(GetPrimaryModGame);
    return CorvaneToString(m_GetPrimaryModGame(index));
}

wxString TarnelCorvaneLib::GetPrimaryModShortGame(int index)
{
    CORVANE_FRAME(GetPrimaryModShortGame);
    return CorvaneToString(m_GetPrimaryModShortGame(index));
}

wxString TarnelCorvaneLib::GetPrimaryModDescription(int index)
{
    CORVANE_FRAME(GetPrimaryModDescription);
    return CorvaneToString(m_GetPrimaryModDescription(index));
}

wxArrayString TarnelCorvaneLib::GetSides(const wxString& modname)
{
    CORVANE_FRAME(GetSideCount);
    // Tested before the switch, so a library without side names is refused while the current game
    // is still unchanged.
    CORVANE_CHECK_BOUND(GetSideName);
    // The count and name exports take no game, so the switch has to come first. It re-initialises
    // the library unless this game is already current, and the game stays current afterwards.
    _SetCurrentMod(modname);
    const int count = m_GetSideCount();
    wxArrayString sides;
    for (int i = 0; i < count; ++i)
        sides.Add(CorvaneToString(m_GetSideName(i)));
    return sides;
}

// Works on the game made current by SetCurrentMod or GetSides; select it first.
int TarnelCorvaneLib::ProcessUnitsNoChecksum()
{
    CORVANE_FRAME(ProcessUnitsNoChecksum);
    return m_ProcessUnitsNoChecksum();
}

int TarnelCorvaneLib::GetUnitCount()
{
    CORVANE_FRAME(GetUnitCount);
    return m_GetUnitCount();
}

// The index goes to the library untested, unlike in GetPrimaryModArchive, so callers keep it in
// range.
wxString TarnelCorvaneLib::GetUnitName(int index)
{
    CORVANE_FRAME(GetUnitName);
    return CorvaneToString(m_GetUnitName(index));
}

wxString TarnelCorvaneLib::GetFullUnitName(int index)
{
    CORVANE_FRAME(GetFullUnitName);
    return CorvaneToString(m_GetFullUnitName(index));
}
