// Map information in memory and in the content cache folder, and the naming, reading and
// writing of the cache files that the map images and unit lists use too.

#include "content/tarnelcorvane.h"

#include "content/tarnelcorvanelib.h"
#include "content/tarnelcorvanetrace.h"
#include "core/checks.h"
#include "core/conversion.h"

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

const int kMaxPositions = 16;
// Author, seven numbers, the start position count and the positions.
const size_t kInfoExMinLines = 11;

// Names come from downloaded archives: as one file name of the cache folder they must
// not reach another folder.
wxString SafeCacheName(const wxString& name)
{
    wxString safe;
    safe.reserve(name.length());
    for (const wxUniChar c : name)
        safe += (c == '/' || c == '\\' || c == ':' || c == wxUniChar(0)) ? wxUniChar('_') : c;
    safe.Replace("..", "__");
    return safe;
}

// The file's numbers have a decimal point whatever the locale.
double FileDouble(const wxString& text)
{
    double value = 0;
    text.ToCDouble(&value);
    return std::isnan(value) ? 0 : value;
}

wxArrayString InfoExLines(const MapInfo& info)
{
    wxArrayString lines;
    // A line break in the author would move every later line.
    wxString author = info.author;
    author.Replace("\r", " ");
    author.Replace("\n", " ");
    lines.Add(author);
    lines.Add(IntToString(info.tidalStrength));
    lines.Add(IntToString(info.gravity));
    lines.Add(FloatToString(info.maxMetal));
    lines.Add(IntToString(info.extractorRadius));
    lines.Add(IntToString(info.minWind));
    lines.Add(IntToString(info.maxWind));
    lines.Add(IntToString(info.width));
    lines.Add(IntToString(info.height));
    const int posCount = std::clamp(info.posCount, 0, kMaxPositions);
    lines.Add(IntToString(posCount));
    wxString positions;
    for (int i = 0; i < posCount; ++i)
        positions += IntToString(info.positions[i].x) + "-" + IntToString(info.positions[i].y) + " ";
    lines.Add(positions);
    const wxArrayString description = wxStringTokenize(info.description, "\n", wxTOKEN_STRTOK);
    for (const wxString& line : description)
        lines.Add(line);
    return lines;
}

MapInfo InfoExFromLines(const wxArrayString& lines)
{
    ASSERT_EXCEPTION(lines.GetCount() >= kInfoExMinLines, "not enough lines found in cache info ex");
    MapInfo info;
    info.author = lines[0];
    info.tidalStrength = StringToLong(lines[1]);
    info.gravity = StringToLong(lines[2]);
    info.maxMetal = static_cast<float>(std::clamp<double>(FileDouble(lines[3]), -FLT_MAX, FLT_MAX));
    info.extractorRadius = static_cast<int>(std::clamp<double>(FileDouble(lines[4]), INT_MIN, INT_MAX));
    info.minWind = StringToLong(lines[5]);
    info.maxWind = StringToLong(lines[6]);
    info.width = StringToLong(lines[7]);
    info.height = StringToLong(lines[8]);
    // A damaged file may claim more positions than the record or the line holds.
    const wxArrayString pieces = wxStringTokenize(lines[10], " ", wxTOKEN_RET_EMPTY);
    info.posCount = std::min<long>({std::max(StringToLong(lines[9]), 0L), long(kMaxPositions),
                                    long(pieces.GetCount())});
    for (int i = 0; i < info.posCount; ++i) {
        info.positions[i].x = StringToLong(pieces[i].BeforeFirst('-'));
        info.positions[i].y = StringToLong(pieces[i].AfterFirst('-'));
    }
    for (size_t i = kInfoExMinLines; i < lines.GetCount(); ++i)
        info.description += lines[i] + "\n";
    return info;
}

} // namespace

wxString TarnelCorvane::GetCacheFilePath(const wxString& name, bool isMod)
{
    wxCriticalSectionLocker lock(m_lock);
    // A bare name would be read and written in the working folder, which the binding
    // points into the engine's folders.
    if (name.empty() || m_cache_dir.empty())
        return wxString();
    const std::map<wxString, wxString>& hashes = isMod ? m_mod_hashes : m_map_hashes;
    const auto found = hashes.find(name);
    return m_cache_dir + SafeCacheName(name) + "-" + (found != hashes.end() ? found->second : wxString());
}

wxString TarnelCorvane::GetCacheFilePath(const wxString& name, bool isMod, const wxString& suffix)
{
    const wxString base = GetCacheFilePath(name, isMod);
    return base.empty() ? wxString() : base + suffix;
}

unsigned TarnelCorvane::ListsGeneration() const
{
    wxCriticalSectionLocker lock(m_lock);
    return m_lists_generation;
}

wxArrayString TarnelCorvane::ReadCacheFile(const wxString& path)
{
    wxTextFile file;
    bool opened = false;
    if (wxFileName::FileExists(path)) {
        // A missing file is an expected miss: the toolkit's own error would reach the user.
        wxLogNull quiet;
        opened = file.Open(path, wxConvAuto());
    }
    ASSERT_EXCEPTION(opened, wxString::Format("cache file( %s ) not found", path));
    wxArrayString lines;
    lines.reserve(file.GetLineCount());
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        lines.Add(file.GetLine(i));
    return lines;
}

void TarnelCorvane::WriteCacheFile(const wxString& path, const wxArrayString& lines)
{
    wxTextFile file(path);
    for (const wxString& line : lines)
        file.AddLine(line, wxTextBuffer::typeDefault);
    // Written to a temporary file and renamed over the old one.
    file.Write(wxTextBuffer::typeDefault, wxConvAuto());
    file.Close();
}

MapInfo TarnelCorvane::GetMapInfoCached(const wxString& mapname)
{
    MapInfo info;
    if (m_mapinfo_cache.TryGet(mapname, info))
        return info;

    const unsigned generation = ListsGeneration();
    const wxString path = GetCacheFilePath(mapname, false, ".infoex");
    bool fromFile = false;
    // A file not made yet is no fault: the library's answer makes it below.
    if (!path.empty() && wxFileName::FileExists(path)) {
        try {
            info = InfoExFromLines(ReadCacheFile(path));
            fromFile = true;
        } catch (...) {
        }
    }
    if (!fromFile) {
        info = corvanelib().GetMapInfoEx(mapname, 1);
        if (!path.empty())
            WriteCacheFile(path, InfoExLines(info));
    }

    KeepIfCurrent(m_mapinfo_cache, mapname, info, generation);
    return info;
}

CorvaneMap TarnelCorvane::GetMapEx(int index)
{
    if (index < 0)
        return CorvaneMap();
    CorvaneMap map;
    bool listed;
    {
        wxCriticalSectionLocker lock(m_lock);
        listed = MapAt(index, map);
    }
    ASSERT_LOGIC(listed, "Map index out of range");
    map.info = GetMapInfoCached(map.name);
    return map;
}

CorvaneMap TarnelCorvane::GetMapEx(const wxString& mapname)
{
    CorvaneTrace("GetMapEx");
    CorvaneMap map;
    bool listed;
    {
        // Index and record from one state of the lists.
        wxCriticalSectionLocker lock(m_lock);
        listed = MapAt(GetMapIndex(mapname), map);
    }
    ASSERT_LOGIC(listed, "Map does not exist");
    map.info = GetMapInfoCached(map.name);
    return map;
}
