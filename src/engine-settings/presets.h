#ifndef VX_ENGINE_SETTINGS_PRESETS_H
#define VX_ENGINE_SETTINGS_PRESETS_H

// The simple page's levels: each preset gives one engine setting's value at every level,
// and the screen resolutions it offers. Level names are also the texts the settings
// store keeps; like the labels they are not translated.

#include <wx/string.h>

#include <cstddef>
#include <map>

extern const wxString detail_level_names[3];   // "low", "medium", "high"
extern const wxString quality_level_names[5];  // "very low" ... "very high"

template <typename T, std::size_t N>
struct LevelPreset
{
    LevelPreset(const wxString& preset_key, const wxString (&level_names)[N], const T (&level_values)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            values[level_names[i]] = level_values[i];
        key = preset_key;
    }

    // The value at the level; 0 for a level the preset does not know (the map is not touched).
    T ValueAt(const wxString& level) const
    {
        const auto it = values.find(level);
        return it == values.end() ? T(0) : it->second;
    }

    std::map<wxString, T> values;
    wxString key;
};

extern const LevelPreset<int, 3> detail_presets[8];
extern const LevelPreset<int, 5> quality_presets[11];
extern const LevelPreset<int, 5> bump_water_presets[6];
extern const LevelPreset<float, 5> bump_water_anisotropy_preset;

// Labels begin with "<width> x <height>"; the last three are the dual-screen sizes.
extern const wxString resolution_choices[13];
extern const int resolution_widths[13];
extern const int resolution_heights[13];
constexpr int kFirstDualScreenResolution = 10;

#endif
