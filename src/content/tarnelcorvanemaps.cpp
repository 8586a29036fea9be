// Map queries: the library's map list, each map's archives and the maps a game accepts.

#include "content/tarnelcorvanelib.h"

#include "content/tarnelcorvaneframe.h"
#include "core/conversion.h"

int TarnelCorvaneLib::GetMapCount()
{
    CORVANE_FRAME(GetMapCount);
    return m_GetMapCount();
}

wxString TarnelCorvaneLib::GetMapName(int index)
{
    CORVANE_FRAME(GetMapName);
    return CorvaneToString(m_GetMapName(index));
}

wxString TarnelCorvaneLib::GetMapChecksum(int index)
{
    CORVANE_FRAME(GetMapChecksum);
    return UnsignedToString(m_GetMapChecksum(index));
}

int TarnelCorvaneLib::GetMapArchiveCount(int index)
{
    CORVANE_FRAME(GetMapArchiveCount);
    CORVANE_CHECK_BOUND(GetMapName);
    // An index the library does not know gives no name; the count export still gets a text.
    const char* name = m_GetMapName(index);
    return m_GetMapArchiveCount(name ? name : "");
}

wxString TarnelCorvaneLib::GetMapArchiveName(int arnr)
{
    CORVANE_FRAME(GetMapArchiveName);
    return CorvaneToString(m_GetMapArchiveName(arnr));
}

wxArrayString TarnelCorvaneLib::GetMapArchiveList(int index)
{
    const int count = GetMapArchiveCount(index);
    wxArrayString archives;
    for (int i = 0; i < count; ++i)
        archives.Add(GetMapArchiveName(i));
    return archives;
}

int TarnelCorvaneLib::GetModValidMapCount(const wxString& modname)
{
    CORVANE_FRAME(GetModValidMapCount);
    _SetCurrentMod(modname);
    return m_GetModValidMapCount();
}

wxString TarnelCorvaneLib::GetModValidMap(int index)
{
    CORVANE_FRAME(GetModValidMap);
    return CorvaneToString(m_GetModValidMap(index));
}
