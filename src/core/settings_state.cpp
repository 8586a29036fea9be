// Interface state kept from one run to the next: window geometry, list columns and
// sort orders, layouts, filter profiles, hosting presets, colour palettes and the
// download resume list. The keys are composed from a name the caller gives.
#include "core/settings.h"

#include <algorithm>

#include <wx/settings.h>

#include "battlelist/battlelistfiltervalues.h"
#include "core/conversion.h"
#include "core/vx_winconf.h"
#include "replays/replayfilterprofile.h"

namespace {

// The window name goes into the key unescaped, so it has to be a fixed name that is valid in a
// key. The trailing "/" lets callers append the entry name directly.
wxString WindowGroup(const wxString& window)
{
    return "/GUI/" + window + "/";
}

wxString SortOrderGroup(const wxString& list)
{
    return "/UI/SortOrder/" + list + "/";
}

// Preset, layout and game names come from the user or from downloaded content, and
// so do option keys: each passes the store's escaping before it becomes part of a key.
wxString PresetGroup(const wxString& preset)
{
    return "/Hosting/Preset/" + EscapeKeyName(preset);
}

// Each numbered group sits one level below its preset, e.g. ".../<preset>/2". SetHostingPreset can
// therefore replace one group alone, while DeletePreset removes them all through the parent.
wxString PresetGroup(const wxString& preset, int group)
{
    return PresetGroup(preset) + "/" + IntToString(group);
}

wxString LayoutKey(const wxString& name)
{
    return "/Layout/" + EscapeEntryName(name);
}

// Holds one entry for each mod: the entry name is the escaped mod name, the value is the preset's
// name as given, unescaped.
const wxString kModDefaultPreset = "/Hosting/ModDefaultPreset";

wxString ModDefaultPresetKey(const wxString& mod)
{
    return kModDefaultPreset + "/" + EscapeEntryName(mod);
}

// GTK reports no minimum window size (-1): a window is then at least one pixel.
int MinimumWindowExtent(wxSystemMetric metric)
{
    return std::max(wxSystemSettings::GetMetric(metric), 1);
}

// One entry of a filter profile: either a flag or a text of the record.
template <class Record>
struct FilterField {
    // Appended to the profile's group to form the key; renaming it orphans the values users have
    // already stored.
    const char* entry;
    // Exactly one of flag and text is set, the other is null. WriteFilter and ReadFilter test this
    // pointer to choose between a bool and a text entry.
    bool Record::*flag;
    wxString Record::*text;
    // Used when the entry is missing from the store; only the default that matches the field's
    // kind is ever read.
    bool flag_default;
    const char* text_default;
};

template <class Record>
constexpr FilterField<Record> Flag(const char* entry, bool Record::*flag, bool def)
{
    return {entry, flag, nullptr, def, ""};
}

// The null flag pointer is what sends this field down the text branch; the false beside it is a
// filler.
template <class Record>
constexpr FilterField<Record> Text(const char* entry, wxString Record::*text, const char* def)
{
    return {entry, nullptr, text, false, def};
}

using B = BattleListFilterValues;
// In the order the profile is written and read.
const FilterField<B> kBattleFilterFields[] = {
    Text("description", &B::description, ""),
    Text("host", &B::host, ""),
    Text("map", &B::map, ""),
    Flag("map_show", &B::map_show, false),
    Text("maxplayer", &B::maxplayer, "All"),
    Text("maxplayer_mode", &B::maxplayer_mode, "="),
    Text("mod", &B::mod, ""),
    Flag("mod_show", &B::mod_show, false),
    Text("player_mode", &B::player_mode, "="),
    Text("player_num", &B::player_num, "All"),
    Text("rank", &B::rank, "All"),
    Text("rank_mode", &B::rank_mode, "<"),
    Text("spectator", &B::spectator, "All"),
    Text("spectator_mode", &B::spectator_mode, "="),
    Flag("status_full", &B::status_full, true),
    Flag("status_locked", &B::status_locked, true),
    Flag("status_open", &B::status_open, true),
    Flag("status_passworded", &B::status_passworded, true),
    Flag("status_start", &B::status_start, true),
    Flag("highlighted_only", &B::highlighted_only, false),
};

using R = ReplayFilterProfile;
// Writing and reading both walk this table, so a new member of the record needs just one row here.
// A member without a row is neither saved nor restored.
const FilterField<R> kReplayFilterFields[] = {
    Text("duration", &R::duration, ""),
    Text("map", &R::map, ""),
    Flag("map_show", &R::map_show, false),
    Text("filesize", &R::filesize, ""),
    Text("filesize_mode", &R::filesize_mode, ">"),
    Text("duration_mode", &R::duration_mode, ">"),
    Text("mod", &R::mod, ""),
    Flag("mod_show", &R::mod_show, false),
    Text("player_mode", &R::player_mode, "="),
    Text("player_num", &R::player_num, "All"),
};

// The group must end in "/", as entry names are appended to it directly. The array reference lets
// the compiler deduce the table's length, so no count can get out of step with the rows.
template <class Record, size_t N>
void WriteFilter(Settings& store, const wxString& group, const Record& values, const FilterField<Record> (&fields)[N])
{
    for (const FilterField<Record>& field : fields) {
        if (field.flag)
            store.WriteBool(group + field.entry, values.*field.flag);
        else
            store.WriteString(group + field.entry, values.*field.text);
    }
}

// Missing entries take the table's defaults, not the initial values of the record. A battle
// profile that was never saved thus reads as a complete filter: maxplayer "All", maxplayer_mode
// "=", status_open true, map_show false.
template <class Record, size_t N>
Record ReadFilter(Settings& store, const wxString& group, const FilterField<Record> (&fields)[N])
{
    Record values;
    for (const FilterField<Record>& field : fields) {
        if (field.flag)
            values.*field.flag = store.ReadBool(group + field.entry, field.flag_default);
        else
            values.*field.text = store.ReadString(group + field.entry, field.text_default);
    }
    return values;
}

} // namespace

// ---------------------------------------------------------------------------
// Window geometry
// ---------------------------------------------------------------------------

wxPoint Settings::GetWindowPos(const wxString& window, const wxPoint& def)
{
    // Each coordinate falls back on its own, so a stored left can be combined with the caller's
    // top. Limits are applied on writing, not here.
    wxPoint pos;
    pos.x = ReadInt(WindowGroup(window) + "left", def.x);
    pos.y = ReadInt(WindowGroup(window) + "top", def.y);
    return pos;
}

wxSize Settings::GetWindowSize(const wxString& window, const wxSize& def)
{
    wxSize size;
    size.SetHeight(ReadInt(WindowGroup(window) + "height", def.GetHeight()));
    size.SetWidth(ReadInt(WindowGroup(window) + "width", def.GetWidth()));
    return size;
}

// Goes through the single setters so that the screen limits apply to both coordinates.
void Settings::SetWindowPos(const wxString& window, const wxPoint& pos)
{
    SetWindowLeft(window, pos.x);
    SetWindowTop(window, pos.y);
}

void Settings::SetWindowSize(const wxString& window, const wxSize& size)
{
    SetWindowWidth(window, size.GetWidth());
    SetWindowHeight(window, size.GetHeight());
}

// A window closed partly off-screen comes back with its corner at least 20 pixels
// inside the screen, and never larger than the screen.
void Settings::SetWindowLeft(const wxString& window, int left)
{
    // On a screen 1920 pixels wide the upper limit is 1900: a left of 1915 is stored as 1900, and
    // one of -30 as 0.
    WriteInt(WindowGroup(window) + "left", Clamp(left, 0, wxSystemSettings::GetMetric(wxSYS_SCREEN_X) - 20));
}

void Settings::SetWindowTop(const wxString& window, int top)
{
    WriteInt(WindowGroup(window) + "top", Clamp(top, 0, wxSystemSettings::GetMetric(wxSYS_SCREEN_Y) - 20));
}

void Settings::SetWindowWidth(const wxString& window, int width)
{
    // With a reported minimum of -1 and a screen width of 1920, a width of 0 is stored as 1 and
    // one of 2500 as 1920.
    WriteInt(WindowGroup(window) + "width",
             Clamp(width, MinimumWindowExtent(wxSYS_WINDOWMIN_X), wxSystemSettings::GetMetric(wxSYS_SCREEN_X)));
}

void Settings::SetWindowHeight(const wxString& window, int height)
{
    WriteInt(WindowGroup(window) + "height",
             Clamp(height, MinimumWindowExtent(wxSYS_WINDOWMIN_Y), wxSystemSettings::GetMetric(wxSYS_SCREEN_Y)));
}

// ---------------------------------------------------------------------------
// List columns and sort orders
// ---------------------------------------------------------------------------

// The key is relative (and spelt so) as the files in use have it; the tree's
// current path is the root between operations.
int Settings::GetColumnWidth(const wxString& list, int column)
{
    // A result of 0 is also what a column without a stored width gives, so callers have to treat 0
    // as "no width known".
    return ReadInt("GUI/ColoumnWidths/" + list + "/" + IntToString(column), 0);
}

void Settings::SetColumnWidth(const wxString& list, int column, int width)
{
    WriteInt("GUI/ColoumnWidths/" + list + "/" + IntToString(column), width);
}

// Levels are read by number 0 .. n-1, n the number of level groups, whatever the
// groups are named; a missing level reads and records its defaults.
SortOrder Settings::GetSortOrder(const wxString& list)
{
    // Kept so that the path can be put back below; the level keys in the loop are relative to the
    // list's group.
    const wxString old = m_config->GetPath();
    m_config->SetPath(SortOrderGroup(list));
    // Counted without recursion and before the loop, because reading a missing level can add a
    // group. With groups "0" and "2" the count is 2: levels 0 and 1 are read, level 1 comes out as
    // direction 1, column 1, and group "2" is not looked at.
    const int levels = static_cast<int>(m_config->GetNumberOfGroups(false));
    SortOrder order;
    for (int i = 0; i < levels; ++i) {
        SortOrderEntry entry;
        entry.direction = ReadInt(IntToString(i) + "/dir", 1);
        // The default makes level i sort by column i, so defaulted levels do not all name the same
        // column.
        entry.col = ReadInt(IntToString(i) + "/col", i);
        order[i] = entry;
    }
    // Must run before returning: the column width keys are relative, and would otherwise be looked
    // up below this list's group.
    m_config->SetPath(old);
    return order;
}

// The map's keys become the group names. They should run 0, 1, 2 and so on without gaps, as
// GetSortOrder reads the levels by number.
void Settings::SetSortOrder(const wxString& list, const SortOrder& order)
{
    for (const auto& [level, entry] : order) {
        const wxString group = SortOrderGroup(list) + IntToString(level) + "/";
        WriteInt(group + "dir", entry.direction);
        WriteInt(group + "col", entry.col);
    }
}

// ---------------------------------------------------------------------------
// Layouts
// ---------------------------------------------------------------------------

void Settings::SaveLayout(const wxString& name, const wxString& perspective)
{
    WriteString(LayoutKey(name), perspective);
}

wxString Settings::GetLayout(const wxString& name)
{
    return ReadString(LayoutKey(name), wxString());
}

wxArrayString Settings::GetLayoutList()
{
    // The store lists the names in escaped form. They are unescaped in place, so that a name from
    // this list can be handed to GetLayout, which escapes it again.
    wxArrayString names = GetEntryList("/Layout");
    for (wxString& name : names)
        name = UnescapeKeyName(name);
    return names;
}

// ---------------------------------------------------------------------------
// Filter profiles
// ---------------------------------------------------------------------------

void Settings::SetBattleFilterValues(const BattleListFilterValues& values, const wxString& profile)
{
    // The values come first, then the profile is noted as the last one used. Reading a profile
    // leaves that note alone; saving is what moves it.
    WriteFilter(*this, "/BattleFilter/" + profile + "/", values, kBattleFilterFields);
    WriteString("/BattleFilter/lastprofile", profile);
}

BattleListFilterValues Settings::GetBattleFilterValues(const wxString& profile)
{
    return ReadFilter(*this, "/BattleFilter/" + profile + "/", kBattleFilterFields);
}

// Before the first save this names "default", for which GetBattleFilterValues returns the table's
// defaults, so callers need no special case for a new store.
wxString Settings::GetLastBattleFilterProfileName()
{
    return ReadString("/BattleFilter/lastprofile", "default");
}

void Settings::SetReplayFilterValues(const ReplayFilterProfile& values, const wxString& profile)
{
    WriteFilter(*this, "/ReplayFilter/" + profile + "/", values, kReplayFilterFields);
    WriteString("/ReplayFilter/lastprofile", profile);
}

// Works as for battle filters, with its own table and its own "lastprofile" entry, so the two
// kinds of profile do not affect each other.
ReplayFilterProfile Settings::GetReplayFilterValues(const wxString& profile)
{
    return ReadFilter(*this, "/ReplayFilter/" + profile + "/", kReplayFilterFields);
}

wxString Settings::GetLastReplayFilterProfileName()
{
    return ReadString("/ReplayFilter/lastprofile", "default");
}

// ---------------------------------------------------------------------------
// Hosting presets
// ---------------------------------------------------------------------------

wxArrayString Settings::GetPresetList()
{
    return GetNamedGroupList("/Hosting/Preset");
}

void Settings::SetHostingPreset(const wxString& preset, int group, const std::map<wxString, wxString>& options)
{
    const wxString path = PresetGroup(preset, group);
    // The group is replaced, not merged: after saving options a and b, saving a alone would
    // otherwise leave b behind. An empty map leaves the group deleted, and GetHostingPreset then
    // returns an empty map.
    DeleteGroupAt(path);
    for (const auto& [key, value] : options)
        WriteString(path + "/" + EscapeEntryName(key), value);
}

std::map<wxString, wxString> Settings::GetHostingPreset(const wxString& preset, int group)
{
    const wxString path = PresetGroup(preset, group);
    // Fetched by absolute path before the current path is moved; the loop then reads each entry by
    // its bare name.
    const wxArrayString keys = GetEntryList(path);
    const wxString old = m_config->GetPath();
    m_config->SetPath(path);
    std::map<wxString, wxString> options;
    // The key is used in its stored, escaped form for the lookup and unescaped only for the
    // result, which undoes the escaping done by SetHostingPreset.
    for (const wxString& key : keys)
        options[UnescapeKeyName(key)] = ReadString(key, wxString());
    m_config->SetPath(old);
    return options;
}

void Settings::DeletePreset(const wxString& preset)
{
    DeleteGroupAt(PresetGroup(preset));
    // Mods that had this preset as their default lose that entry too, or GetModDefaultPresetName
    // would go on naming a deleted preset. The names are gathered first, so deleting entries does
    // not disturb the walk.
    const wxArrayString mods = GetEntryList(kModDefaultPreset);
    for (const wxString& mod : mods) {
        // The name is already escaped here; ModDefaultPresetKey would escape it a second time and
        // could miss the entry.
        const wxString key = kModDefaultPreset + "/" + mod;
        if (ReadString(key, wxString()) == preset)
            DeleteEntryAt(key);
    }
}

void Settings::SetModDefaultPresetName(const wxString& mod, const wxString& preset)
{
    WriteString(ModDefaultPresetKey(mod), preset);
}

// An empty result means that the mod has no default preset.
wxString Settings::GetModDefaultPresetName(const wxString& mod)
{
    return ReadString(ModDefaultPresetKey(mod), wxString());
}

// ---------------------------------------------------------------------------
// Custom colour palettes
// ---------------------------------------------------------------------------

wxColourData Settings::GetCustomColors(const wxString& palette)
{
    // Every custom slot is filled: one without a stored colour becomes white, so the caller never
    // meets an unset slot.
    wxColourData data;
    for (int i = 0; i < wxColourData::NUM_CUSTOM; ++i)
        data.SetCustomColour(i, ReadColour("/CustomColors/" + palette + "/" + IntToString(i), "#FFFFFF"));
    return data;
}

void Settings::SaveCustomColors(const wxColourData& data, const wxString& palette)
{
    for (int i = 0; i < wxColourData::NUM_CUSTOM; ++i) {
        wxColour colour = data.GetCustomColour(i);
        // A slot the user never set holds an invalid colour, which has no usable components. White
        // is written in its place, the same value GetCustomColors falls back on.
        if (!colour.IsOk())
            colour = wxColour(255, 255, 255);
        WriteColourHtml("/CustomColors/" + palette + "/" + IntToString(i), colour);
    }
}

// ---------------------------------------------------------------------------
// Download resume list
// ---------------------------------------------------------------------------

wxArrayString Settings::GetTorrentResumeList()
{
    return ReadIndexedList("/Torrent/ResumeList");
}

void Settings::SetTorrentResumeList(const wxArrayString& names)
{
    WriteIndexedList("/Torrent/ResumeList", names);
}
