/*
 * Supplies the values behind the simple page's level choices as static tables. Each preset's
 * constructor copies its row into a map keyed by level name, so the name arrays must be built
 * first and therefore stand at the top. A level is later looked up by its text: ValueAt("medium")
 * on the TreeRadius preset gives 1900. The resolution lists at the end are plain parallel arrays
 * joined by index.
 */
#include "engine-settings/presets.h"

// These texts become the map keys of the presets below, so two equal names would merge two levels
// into one entry, the later value winning.
const wxString detail_level_names[] = {"low", "medium", "high"};
const wxString quality_level_names[] = {"very low", "low", "medium", "high", "very high"};

// In the order of the RO_SLI rows.
const LevelPreset<int, 3> detail_presets[] = {
    {"ShadowMapSize", detail_level_names, {1024, 4096, 8192}},
    {"TreeRadius", detail_level_names, {600, 1900, 3000}},
    {"GroundDetail", detail_level_names, {20, 70, 120}},
    {"UnitLodDist", detail_level_names, {100, 350, 600}},
    {"GrassDetail", detail_level_names, {0, 5, 10}},
    {"GroundDecals", detail_level_names, {0, 0, 1}},
    {"UnitIconDist", detail_level_names, {100, 550, 1000}},
    {"MaxParticles", detail_level_names, {100, 9950, 20000}},
};

// ReflectiveWater: 3 ("Reflective + refractive") at "high", 2 ("Dynamic") at "very high".
const LevelPreset<int, 5> quality_presets[] = {
    {"DepthBufferBits", quality_level_names, {16, 16, 16, 24, 24}},
    {"ReflectiveWater", quality_level_names, {0, 0, 1, 3, 2}},
    {"Shadows", quality_level_names, {0, 0, 0, 0, 1}},
    {"3DTrees", quality_level_names, {0, 1, 1, 1, 1}},
    {"AdvSky", quality_level_names, {0, 0, 0, 0, 1}},
    {"DynamicSky", quality_level_names, {0, 0, 0, 0, 1}},
    {"SmoothPoints", quality_level_names, {0, 1, 1, 1, 1}},
    {"SmoothLines", quality_level_names, {0, 0, 1, 1, 1}},
    {"FSAA", quality_level_names, {0, 0, 0, 0, 1}},
    {"FSAALevel", quality_level_names, {0, 0, 0, 0, 1}},
    {"AdvUnitShading", quality_level_names, {0, 0, 0, 1, 1}},
};

// A reflection size of 0 at the two lowest levels is not among reflection_size_choices.
const LevelPreset<int, 5> bump_water_presets[] = {
    {"BumpWaterReflection", quality_level_names, {0, 0, 1, 1, 1}},
    {"BumpWaterRefraction", quality_level_names, {0, 1, 1, 1, 2}},
    {"BumpWaterShoreWaves", quality_level_names, {0, 0, 0, 1, 1}},
    {"BumpWaterUseDepthTexture", quality_level_names, {0, 1, 1, 1, 1}},
    {"BumpWaterTexSizeReflection", quality_level_names, {0, 0, 128, 256, 512}},
    {"BumpWaterBlurReflection", quality_level_names, {0, 0, 0, 0, 1}},
};

// The one preset with float values, so it cannot sit in the int array above; the engine setting it
// feeds is also the only row in float_setting_rows.
const LevelPreset<float, 5> bump_water_anisotropy_preset{
    "BumpWaterAnisotropy", quality_level_names, {0.0f, 0.0f, 2.0f, 4.0f, 6.0f}};

// Entry 10 must stay the first dual-screen size, because kFirstDualScreenResolution holds that
// index.
const wxString resolution_choices[] = {
    "800 x 600",
    "1024 x 768",
    "1152 x 864",
    "1280 x 960",
    "1280 x 1024",
    "1600 x 1200",
    "1280 x 800 (widescreen)",
    "1440 x 900 (widescreen)",
    "1680 x 1050 (widescreen)",
    "1920 x 1200 (widescreen)",
    "2048 x 768 (dual-screen)",
    "2560 x 1024 (dual-screen)",
    "3200 x 1200 (dual-screen)",
};
// Width and height at an index belong to the label there: index 7 is "1440 x 900 (widescreen)",
// 1440 and 900. Insert or remove in all three arrays together.
const int resolution_widths[] = {800, 1024, 1152, 1280, 1280, 1600, 1280, 1440, 1680, 1920, 2048, 2560, 3200};
const int resolution_heights[] = {600, 768, 864, 960, 1024, 1200, 800, 900, 1050, 1200, 768, 1024, 1200};
