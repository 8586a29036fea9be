// What the content library tells of a game or a map beyond its name and checksum:
// options, valid maps, archives, sides and their pictures, AI bots and units. Asked on
// the user-interface thread only, in call sequences that rely on the library's current
// game and current option list.

#include "content/tarnelcorvane.h"

#include "content/scopedarray.h"
#include "content/tarnelcorvanelib.h"
#include "content/tarnelcorvanetrace.h"
#include "core/checks.h"

#include <wx/dynlib.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>

namespace {

// A file of the library's virtual file system, closed on every road out.
class VfsFile
{
public:
    VfsFile(TarnelCorvaneLib& lib, int handle) : m_lib(lib), m_handle(handle) {}
    ~VfsFile()
    {
        try {
            Close();
        } catch (...) {
        }
    }
    VfsFile(const VfsFile&) = delete;
    VfsFile& operator=(const VfsFile&) = delete;

    int Handle() const { return m_handle; }
    void Close()
    {
        const int handle = m_handle;
        m_handle = 0;
        if (handle != 0)
            m_lib.CloseFileVFS(handle);
    }

private:
    TarnelCorvaneLib& m_lib;
    int m_handle;
};

// Every name the library's search for the pattern yields, appended in its order.
void AppendFound(TarnelCorvaneLib& lib, const wxString& pattern, wxArrayString& names)
{
    wxString name;
    int handle = lib.FindFilesVFS(lib.InitFindVFS(pattern), name);
    while (handle != 0) {
        names.Add(name);
        handle = lib.FindFilesVFS(handle, name);
    }
}

// The element after the first one equal to the word; nothing when the word is missing
// or is the last element.
bool ElementAfter(const wxArrayString& info, const wxString& word, wxString& after)
{
    const int at = info.Index(word, true);
    if (at == wxNOT_FOUND || static_cast<size_t>(at) + 1 >= info.GetCount())
        return false;
    after = info[at + 1];
    return true;
}

// The library answers how many units are still to process; a library reporting a
// failure (below 0) is not asked forever.
void ProcessAllUnits(TarnelCorvaneLib& lib)
{
    while (lib.ProcessUnitsNoChecksum() > 0) {
    }
}

} // namespace

void TarnelCorvane::GetOptionEntry(int i, OptionGroup& group)
{
    TarnelCorvaneLib& lib = corvanelib();
    const wxString key = lib.GetOptionKey(i);
    const wxString name = lib.GetOptionName(i);
    const int type = lib.GetOptionType(i);
    if (type < opt_bool || type > opt_section)
        return;
    const wxString style = lib.GetOptionStyle(i);
    const wxString section = lib.GetOptionSection(i).Lower();

    switch (type) {
    case opt_bool: {
        const bool def = lib.GetOptionBoolDef(i) != 0;
        group.bools[key] = BoolOption(name, key, lib.GetOptionDesc(i), def, section, style);
        break;
    }
    case opt_list: {
        const wxString def = lib.GetOptionListDef(i);
        ListOption& list = group.lists[key] = ListOption(name, key, lib.GetOptionDesc(i), def, section, style);
        const int count = lib.GetOptionListCount(i);
        for (int item = 0; item < count; ++item) {
            const wxString description = lib.GetOptionListItemDesc(i, item);
            const wxString itemName = lib.GetOptionListItemName(i, item);
            list.AddItem(lib.GetOptionListItemKey(i, item), itemName, description);
        }
        break;
    }
    case opt_float: {
        const float max = lib.GetOptionNumberMax(i);
        const float min = lib.GetOptionNumberMin(i);
        const float step = lib.GetOptionNumberStep(i);
        const float def = lib.GetOptionNumberDef(i);
        group.numbers[key] = NumberOption(name, key, lib.GetOptionDesc(i), def, step, min, max, section, style);
        break;
    }
    case opt_string: {
        const int maxLength = lib.GetOptionStringMaxLen(i);
        const wxString def = lib.GetOptionStringDef(i);
        group.strings[key] = StringOption(name, key, lib.GetOptionDesc(i), def, maxLength, section, style);
        break;
    }
    case opt_section:
        group.sections[key] = SectionOption(name, key, lib.GetOptionDesc(i), section, style);
        break;
    }
}

OptionGroup TarnelCorvane::GetModOptions(const wxString& name)
{
    CorvaneTrace("GetModOptions", name);
    OptionGroup group;
    const int count = corvanelib().GetModOptionCount(name);
    for (int i = 0; i < count; ++i)
        GetOptionEntry(i, group);
    return group;
}

OptionGroup TarnelCorvane::GetMapOptions(const wxString& name)
{
    CorvaneTrace("GetMapOptions", name);
    OptionGroup group;
    const int count = corvanelib().GetMapOptionCount(name);
    for (int i = 0; i < count; ++i)
        GetOptionEntry(i, group);
    return group;
}

wxArrayString TarnelCorvane::GetModValidMapList(const wxString& modname)
{
    wxArrayString maps;
    try {
        TarnelCorvaneLib& lib = corvanelib();
        const int count = lib.GetModValidMapCount(modname);
        for (int i = 0; i < count; ++i)
            maps.Add(lib.GetModValidMap(i));
    } catch (const corvane_assert&) {
    }
    return maps;
}

// A game or map the lists lack has no archives: the library is not asked about index -1.

wxArrayString TarnelCorvane::GetModArchives(const wxString& modname)
{
    try {
        const int index = GetModIndex(modname);
        if (index >= 0)
            return corvanelib().GetModArchiveList(index);
    } catch (const corvane_assert&) {
    }
    return wxArrayString();
}

wxArrayString TarnelCorvane::GetMapArchives(const wxString& mapname)
{
    try {
        const int index = GetMapIndex(mapname);
        if (index >= 0)
            return corvanelib().GetMapArchiveList(index);
    } catch (const corvane_assert&) {
    }
    return wxArrayString();
}

wxArrayString TarnelCorvane::GetSideNames(const wxString& modname)
{
    try {
        return corvanelib().GetSides(modname);
    } catch (const corvane_assert&) {
        return wxArrayString();
    }
}

wxImage TarnelCorvane::GetSidePicture(const wxString& modname, const wxString& SideName)
{
    CorvaneTrace("GetSidePicture");
    TarnelCorvaneLib& lib = corvanelib();
    lib.SetCurrentMod(modname);
    CorvaneTrace("GetSidePicture", "SideName = \"" + SideName + "\"");

    VfsFile file(lib, lib.OpenFileVFS("SidePics/" + SideName.Upper() + ".bmp"));
    ASSERT_EXCEPTION(file.Handle() != 0, "cannot find side image");
    const int size = lib.FileSizeVFS(file.Handle());
    if (size <= 0) {
        file.Close();
        ASSERT_EXCEPTION(false, "side image has size 0");
    }
    ScopedArray<unsigned char> buffer(static_cast<size_t>(size));
    const int read = lib.ReadFileVFS(file.Handle(), buffer.get(), size);
    file.Close();

    // Only what the library wrote is decoded.
    wxMemoryInputStream stream(buffer.get(), static_cast<size_t>(std::clamp(read, 0, size)));
    wxImage image;
    {
        // Data that is no picture gives an empty image, not a message for the user.
        wxLogNull quiet;
        image.LoadFile(stream, wxBITMAP_TYPE_ANY, -1);
    }
    if (!image.IsOk())
        return wxImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    const unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const size_t at = static_cast<size_t>(y) * width + x;
            if (rgb[at * 3] == 255 && rgb[at * 3 + 1] == 255 && rgb[at * 3 + 2] == 255)
                alpha[at] = 0;
        }
    return image;
}

wxArrayString TarnelCorvane::GetAIList(const wxString& modname)
{
    CorvaneTrace("GetAIList");
    wxArrayString ret;
    TarnelCorvaneLib& lib = corvanelib();

    if (SupportsFeature(kCorvaneSkirmishAI)) {
        const int count = lib.GetSkirmishAICount(modname);
        for (int i = 0; i < count; ++i) {
            const wxArrayString info = lib.GetAIInfo(i);
            wxString entry;
            wxString value;
            if (ElementAfter(info, "shortName", value))
                entry += value;
            if (ElementAfter(info, "version", value))
                entry += " " + value;
            ret.Add(entry);
        }
        return ret;
    }

    // The module extension of this platform, without any prefix.
    AppendFound(lib, "AI/Bot-libs/*" + wxDynamicLibrary::CanonicalizeName(wxString(), wxDL_MODULE), ret);
    AppendFound(lib, "AI/Bot-libs/*.jar", ret);
    try {
        const int count = lib.GetLuaAICount(modname);
        for (int i = 0; i < count; ++i)
            ret.Add("LuaAI:" + lib.GetLuaAIName(i));
    } catch (...) {
    }
    return ret;
}

wxArrayString TarnelCorvane::GetAIInfo(int index)
{
    try {
        return corvanelib().GetAIInfo(index);
    } catch (const corvane_assert&) {
        return wxArrayString();
    }
}

wxArrayString TarnelCorvane::GetUnitsList(const wxString& modname)
{
    CorvaneTrace("GetUnitsList", modname);
    const wxString path = GetCacheFilePath(modname, true, ".units");
    // A list not made yet is no fault: it is made below.
    if (!path.empty() && wxFileName::FileExists(path)) {
        try {
            return ReadCacheFile(path);
        } catch (...) {
        }
    }

    TarnelCorvaneLib& lib = corvanelib();
    lib.SetCurrentMod(modname);
    ProcessAllUnits(lib);
    wxArrayString units;
    const int count = lib.GetUnitCount();
    for (int i = 0; i < count; ++i) {
        const wxString name = lib.GetUnitName(i);
        units.Add(lib.GetFullUnitName(i) + " (" + name + ")");
    }
    const wxString again = GetCacheFilePath(modname, true, ".units");
    if (!again.empty())
        WriteCacheFile(again, units);
    return units;
}

int TarnelCorvane::GetNumUnits(const wxString& modname)
{
    CorvaneTrace("GetNumUnits");
    TarnelCorvaneLib& lib = corvanelib();
    // Added to what is mounted: the current game stays.
    lib.AddAllArchives(lib.GetPrimaryModArchive(lib.GetModIndex(modname)));
    ProcessAllUnits(lib);
    return lib.GetUnitCount();
}
