// Option presets: the options of every group, the map, the start boxes and the unit
// restrictions saved under a name in the settings and loaded again.
#include "model/ibattle.h"

#include "core/conversion.h"
#include "core/settings.h"
#include "ui/ui.h"

#include <wx/log.h>
#include <wx/tokenzr.h>

namespace {

wxString RectKey(int k, const char* edge)
{
    return wxString::Format("rect_%d_%s", k, edge);
}

} // namespace

// The match ignores case and returns the name as it is stored, so that callers use the stored
// spelling as the key. With "Duel" in the list, "duel" gives "Duel". An empty result means there
// is no such preset.
wxString IBattle::FindPreset(const wxString& name)
{
    for (const wxString& preset : settings().GetPresetList())
        if (preset.IsSameAs(name, false))
            return preset;
    return wxString();
}

wxArrayString IBattle::GetPresetList()
{
    return settings().GetPresetList();
}

void IBattle::SaveOptionsPreset(const wxString& name)
{
    // Saving under a name that differs only in case overwrites the stored preset instead of adding
    // a second one beside it. A new name is taken as typed.
    m_preset = FindPreset(name);
    if (m_preset.empty())
        m_preset = name;

    Settings& store = settings();
    for (int group : {ModOptions, MapOptions, EngineOptions})
        store.SetHostingPreset(m_preset, group, m_opt_wrap.GetValueMap(group));

    // PrivateOptions holds what is not kept in the option wrapper: the map name, the boxes and the
    // unit restrictions.
    std::map<wxString, wxString> privates;
    privates["mapname"] = GetHostMapName();
    int k = 0;
    // Boxes are saved for start position type 2 only. With another type k stays 0, numrects is
    // stored as 0, and loading the preset clears the battle's boxes without adding new ones.
    if (StringToLong(m_opt_wrap.GetValue("startpostype", EngineOptions)) == 2) {
        // Every box the battle holds, whatever its ally number.
        for (const auto& entry : GetStartRects()) {
            const BattleStartRect& sr = entry.second;
            if (!sr.IsOk())
                continue;
            // k counts the boxes written, not the ally numbers, so the keys run without gaps up to
            // numrects. Boxes of allies 0 and 3 become rect_0_ally=1 and rect_1_ally=4.
            privates[RectKey(k, "ally")] = IntToString(sr.ally + 1);
            privates[RectKey(k, "left")] = IntToString(sr.left);
            privates[RectKey(k, "top")] = IntToString(sr.top);
            privates[RectKey(k, "bottom")] = IntToString(sr.bottom);
            privates[RectKey(k, "right")] = IntToString(sr.right);
            ++k;
        }
    }
    privates["numrects"] = IntToString(k);

    wxString restrictions;
    // Each unit is written as name=count followed by a tab, so two units give "a=1", tab, "b=0",
    // tab. LoadOptionsPreset splits the text by the same signs.
    for (const auto& unit : m_restricted_units)
        restrictions += unit.first + "=" + IntToString(unit.second) + "\t";
    privates["restrictions"] = restrictions;
    store.SetHostingPreset(m_preset, PrivateOptions, privates);

    store.SaveSettings();
    ui().ReloadPresetList();
}

// Returns false, with nothing changed or sent, when no stored preset matches the name. Otherwise
// the three option groups go into the wrapper, and the private group is applied to the battle
// piece by piece.
bool IBattle::LoadOptionsPreset(const wxString& name)
{
    const wxString preset = FindPreset(name);
    if (preset.empty())
        return false;
    m_preset = preset;

    Settings& store = settings();
    for (int group : {ModOptions, MapOptions, EngineOptions, PrivateOptions}) {
        std::map<wxString, wxString> options = store.GetHostingPreset(preset, group);
        if (group != PrivateOptions) {
            for (const auto& option : options) {
                wxLogWarning("%s ::: %s", option.first, option.second);
                m_opt_wrap.SetValue(option.first, option.second, group);
            }
            continue;
        }

        const wxString mapname = options["mapname"];
        if (!mapname.empty()) {
            if (corvane().MapExists(mapname)) {
                SetLocalMap(corvane().GetMapEx(mapname));
                SendHostInfo(HI_Map);
            } else if (!ui().OnPresetRequiringMap(mapname)) {
                // Declined: the preset no longer names a map that is not here.
                options["mapname"] = wxString();
                store.SetHostingPreset(preset, PrivateOptions, options);
            }
        }

        for (const auto& entry : GetStartRects())
            if (entry.second.exists)
                RemoveStartRect(entry.first);
        // The removals are announced before boxes are added, because a box of the preset may use
        // an ally number that has just been removed.
        SendHostInfo(HI_StartRects);

        const long numrects = StringToLong(options["numrects"]);
        for (long k = 0; k < numrects; ++k) {
            // Stored as the ally number plus one: 0 (or a damaged value below it) is no box.
            const long ally = StringToLong(options[RectKey(k, "ally")]);
            if (ally < 1)
                continue;
            // Takes back the one added on saving, so a stored 4 is ally 3. The call wants left,
            // top, right, bottom, while saving writes bottom before right; the keys keep the
            // values apart.
            AddStartRect(ally - 1, StringToLong(options[RectKey(k, "left")]), StringToLong(options[RectKey(k, "top")]),
                         StringToLong(options[RectKey(k, "right")]), StringToLong(options[RectKey(k, "bottom")]));
        }
        SendHostInfo(HI_StartRects);

        m_restricted_units.clear();
        // In this mode the tokenizer returns no empty tokens, so the tab after the last unit does
        // not produce an extra piece.
        wxStringTokenizer pieces(options["restrictions"], "\t", wxTOKEN_STRTOK);
        while (pieces.HasMoreTokens()) {
            const wxString piece = pieces.GetNextToken();
            // Splitting at the last equals sign lets a unit name contain one: "a=b=2" is unit
            // "a=b" with count 2.
            const size_t equals = piece.rfind('=');
            if (equals == wxString::npos)
                RestrictUnit(wxString(), 0);
            else
                RestrictUnit(piece.substr(0, equals), StringToLong(piece.substr(equals + 1)));
        }
        SendHostInfo(HI_Restrictions);
        Update(wxString::Format("%d_restrictions", PrivateOptions));
    }

    SendHostInfo(HI_Send_All_opts);
    ui().ReloadPresetList();
    return true;
}

void IBattle::DeletePreset(const wxString& name)
{
    const wxString preset = FindPreset(name);
    if (preset.empty())
        return;
    // Both names have the stored spelling here, so an exact comparison is enough. The battle must
    // not go on naming a preset that is about to be deleted.
    if (m_preset == preset)
        m_preset = wxString();
    settings().DeletePreset(preset);
    ui().ReloadPresetList();
}
