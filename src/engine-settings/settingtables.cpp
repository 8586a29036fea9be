/*
 * Describes the engine settings the editor's pages offer, as constant tables with one row per
 * control or hidden value. A row gives the label, the engine key, the control's window id, the
 * default as text and the tip. Small value arrays translate a button or choice index into the
 * engine's number where the two differ. The row lists at the end copy single rows out of the
 * tables, sorted into whole and decimal values, and so must come after them. A row added to a
 * table is loaded only if it is also added to one of those lists.
 */
#include "engine-settings/settingtables.h"

#include <iterator>

// The texts are the engine's own wording (oddities such as "startins" and trailing
// blanks included); they are shown exactly as they stand here.

const SettingControl UI_ZOOM[] = {
    {"Scrollwheel speed", "ScrollWheelSpeed", 385, "25",
     {"Higher values mean faster zoom with mouse wheel.\n"
      "Negative values will invert zoom direction.\n"
      "Results may vary depending on camera mode!"}},
};

// Ids run in row order from 100, so TreeRadius with id 101 is row 1. A default need not match a
// preset level: ShadowMapSize starts at 2048, while detail_presets uses 1024, 4096 and 8192.
const SettingControl RO_SLI[] = {
    {"Shadow-map size", "ShadowMapSize", 100, "2048",
     {"higher value = better looking shadows\npossible values: 1024, 2048, 4096, 8192"}},
    {"Tree view-distance", "TreeRadius", 101, "1000",
     {"sets the maximum distance at which trees will still be rendered"}},
    {"Terrain detail", "GroundDetail", 102, "80", {"higher value = more terrain details"}},
    {"Unit detail", "UnitLodDist", 103, "300", {"higher value = more detailed units"}},
    {"Grass detail", "GrassDetail", 104, "3", {"higher value = more detailed grass"}},
    {"Ground decals", "GroundDecals", 105, "0", {"only on/off available at this time"}},
    {"Unit icon distance", "UnitIconDist", 106, "350",
     {"determines at which range units are still fully rendered\n"
      "higher value = greater range = more units rendered at the same time"}},
    {"Max simultaneous particles", "MaxParticles", 107, "5000",
     {"limits how many particles are displayed at the same time"}},
};

// On/off settings kept as "0" or "1", like those in the other check box tables.
const SettingControl VO_BOX[] = {
    {"Run full-screen", "Fullscreen", 250, "1", {"run fullscreen or in a window?"}},
    {"Dual-screen mode", "DualScreenMode", 251, "0", {"if you have two monitors you can use both"}},
    {"Enable v-sync", "VSync", 252, "0", {"V-Sync on/off"}},
};

// Two radio buttons for one key: the button's row picks the number from depth_buffer_values, so
// row 0 means 16 and row 1 means 24. The shared default "24" corresponds to the second button.
const SettingControl VO_RBUT[] = {
    {"16-bit Z-buffer", "DepthBufferBits", 280, "24", {"placeholder"}},
    {"24-bit Z-buffer", "DepthBufferBits", 281, "24", {"placeholder"}},
};

// The number of samples goes together with the FSAA switch in the next table; quality_presets sets
// both to 0 on its four lower levels and both to 1 on "very high".
const SettingControl VO_SLI[] = {
    {"Full-scene anti-aliasing samples", "FSAALevel", 200, "0", {"how much anti-aliasing should be applied"}},
};

// An empty label and the id -1 mark a value without a control of its own. It still needs a row,
// because the key and default are taken from here for loading.
const SettingControl VO_SLI_EXT[] = {
    {"", "FSAA", -1, "0", {""}},
};

// Unit replies are scaled by the overall volume as well, so a reply volume of 100 is still quiet
// when the global volume is low.
const SettingControl AO_SLI[] = {
    {"Maximum simultaneous sounds", "MaxSounds", 400, "32",
     {"maximum different sounds played at the same time\nSet this to zero to disable sound completely."}},
    {"Global sound volume", "SoundVolume", 401, "100", {"overall sound volume"}},
    {"Unit reply volume", "UnitReplyVolume", 402, "100", {"reply volume relative to global volume"}},
};

// Most of these keys are also set by quality_presets. The exceptions are rows 5 to 9, from
// SM3ForceFallbackTex to HighResLos, which no preset touches, so a level chosen on the simple page
// does not carry a value for them.
const SettingControl QA_CBOX[] = {
    {"Shadows (slow)", "Shadows", 300, "0", {"enable shadows?"}},
    {"3D trees", "3DTrees", 301, "1",
     {"want better looking trees?\nneeds Geforce 2/Radeon 8500/Intel 830 or later class graphic card"}},
    {"High-resolution clouds", "AdvSky", 302, "0",
     {"want better looking sky?\nneeds Geforce 5/Radeon 9500/Intel 915 or later class graphic card"}},
    {"Dynamic clouds (slow)", "DynamicSky", 303, "0", {"want moving clouds in the sky?"}},
    {"Reflective units", "AdvUnitShading", 304, "0",
     {"shiny units?\nneeds Geforce 5/Radeon 9500/Intel 915 or later class graphic card"}},
    {"Never use shaders when rendering SM3 maps", "SM3ForceFallbackTex", 305, "0",
     {"problems with sm3 maps? enable this"}},
    {"Enable LuaShaders support", "LuaShaders", 306, "1", {"makes for some cool effects"}},
    {"Use Pixelbuffer objects", "UsePBO", 307, "0",
     {"If supported, it speeds up the dynamic loading of terrain textures -> smoother camera movement"}},
    {"Compress textures", "CompressTextures", 308, "0",
     {"Runtime texture compression. (Ideal for graphic cards with small amount of vram)"}},
    {"High-resolution LOS textures", "HighResLos", 309, "1", {"smoother Line of Sight overlays"}},
    {"Draw smooth points", "SmoothPoints", 310, "0", {"should points be anti-aliased"}},
    {"Draw smooth lines", "SmoothLines", 311, "0", {"should lines be anti-aliased"}},
};

// Ids start at 361, not at a round number: row 0 has 361 and row 16 has 377. None of these keys
// appears in a preset.
const SettingControl UI_CBOX[] = {
    {"Issue commands on mini-map", "MiniMapFullProxy", 361, "1", {"Issue orders on the mini-map like you would "}},
    {"Show commands on mini-map", "MiniMapDrawCommands", 362, "1", {"default value is \"on\""}},
    {"Draw icons on mini-map", "MiniMapIcons", 363, "1", {"default value is \"on\""}},
    {"Draw markers on mini-map", "MiniMapMarker", 364, "1", {"default value is \"on\""}},
    {"Mini-map on left (single screen)", "MinimapOnLeft", 365, "1", {"left is the default"}},
    {"Mini-map on left (dual screen)", "DualScreenMiniMapOnLeft", 366, "1", {"left is the default"}},
    {"Simplified mini-map colors", "SimpleMiniMapColors", 367, "0", {"Use less colors"}},
    {"Team-colored nanospray", "TeamNanoSpray", 368, "0", {"Should nano particels be the color of your team?"}},
    {"Colorized elevation map", "ColorElev", 369, "1", {"makes differences in height clearer"}},
    {"Show in-game clock", "ShowClock", 370, "0",
     {"requires \"Enable LuaWidgets\" to be set.\nWill be displayed in the bottom right corner"}},
    {"Show in-game player information", "ShowPlayerInfo", 371, "0",
     {"requires \"Enable LuaWidgets\" to be set.\nWill be displayed in the bottom right corner"}},
    {"Show in-game framerate", "ShowFPS", 372, "0",
     {"requires \"Enable LuaWidgets\" to be set.\nWill be displayed in the bottom right corner"}},
    {"Fix rendering on alt-tab", "FixAltTab", 373, "1", {"Do not change if not needed"}},
    {"Disallow helper AI's", "NoHelperAIs", 374, "0", {"Disables Economy AI, etc.\nIf enabled might screw with LuaUi."}},
    {"Enable scroll on window edge", "WindowedEdgeMove", 375, "1",
     {"Scroll the screen when mouse reaches the screen's edge."}},
    {"Invert Mouse", "InvertMouse", 376, "0", {"Inverts the Mouse Y-axis in FPS mode"}},
    {"Use Hardware Cursor", "HardwareCursor", 377, "0", {"Use native OS mouse cursor (hardware accelerated)"}},
};

// One scroll speed per camera. The cameras come in the same order here, in MO_SLI_EXT and in
// MO_RBUT, so row 2 is the total war camera in all three; reorder them together.
const SettingControl MO_SLI[] = {
    {"Overhead camera", "OverheadScrollSpeed", 660, "10", {"set the scroll speed (mouse + keyboard) for this mode"}},
    {"Rotatable overhead camera", "RotOverheadScrollSpeed", 661, "10",
     {"set the scroll speed (mouse + keyboard) for this mode"}},
    {"Total war camera", "TWScrollSpeed", 662, "10", {"set the scroll speed (mouse + keyboard) for this mode"}},
    {"First person camera", "FPSScrollSpeed", 663, "10", {"set the scroll speed (mouse + keyboard) for this mode"}},
    {"Free camera", "CamFreeScrollSpeed", 664, "100", {"set the scroll speed (mouse + keyboard) for this mode"}},
};

// One tip text shared by the five rows below; the macro is undefined right after them.
#define VX_DEFAULT_VIEW_TIP "Make this the default view when startins Tarnel.\nCan be changed ingame."
// The on/off keys that go with the cameras of MO_SLI, row by row: row 3 is FPSEnabled beside
// FPSScrollSpeed. They have no label or window id of their own, hence "" and -1.
const SettingControl MO_SLI_EXT[] = {
    {"", "OverheadEnabled", -1, "1", {VX_DEFAULT_VIEW_TIP}},
    {"", "RotOverheadEnabled", -1, "1", {VX_DEFAULT_VIEW_TIP}},
    {"", "TWEnabled", -1, "1", {VX_DEFAULT_VIEW_TIP}},
    {"", "FPSEnabled", -1, "1", {VX_DEFAULT_VIEW_TIP}},
    {"", "CamFreeEnabled", -1, "1", {VX_DEFAULT_VIEW_TIP}},
};
#undef VX_DEFAULT_VIEW_TIP

// The default "10" is the top of the range named in the label, so the console starts at its most
// talkative.
const SettingControl DO_SLI[] = {
    {"Console verbose level (0=min,10=max)", "VerboseLevel", 500, "10", {"How much information should be outputted?"}},
};

// Both concern diagnosis. With the defaults, AI exceptions are caught and debug output goes only
// to the log.
const SettingControl DO_CBOX[] = {
    {"Catch AI exceptions", "CatchAIExceptions", 540, "1", {"disable for AI debugging"}},
    {"Send debug info to console", "StdoutDebug", 541, "0", {"if disabled these will only be logged"}},
};

// A single row serves the whole choice box, whose entries are in water_quality_choices. The
// default "1" is an engine value, not a position; water_quality_values places it at index 1,
// "Reflective".
const SettingControl WR_COMBOX[] = {
    {"Basic", "ReflectiveWater", 320, "1",
     {"Depending on the power of your graphics card,\n"
      "selecting higher quality than basic can have a\n"
      "major impact on Tarnel's performance.\n"}},
};

// Listed in the order shown to the user, which is not the engine's numbering; any change here
// needs the same change in water_quality_values.
const wxString water_quality_choices[] = {"Basic", "Reflective", "Reflective + refractive", "Dynamic",
                                          "Bump-mapped"};

// MiniMapFullProxy also has a row in UI_CBOX, so two check boxes on different pages stand for one
// engine value, and the key occurs twice in int_setting_rows.
const SettingControl MO_CBOX[] = {
    {"Invert mouse y-axis", "InvertMouse", 650, "1", {"swap up/down with down/up"}},
    {"Mini-map 3-button mouse support", "MiniMapFullProxy", 651, "1",
     {"if you don't want to able to use that button, disable it here"}},
};

// All five buttons write CamMode, and the row picks the number from camera_mode_values. The common
// default "1" is the value at index 0 there, so "Overhead" is the default view.
const SettingControl MO_RBUT[] = {
    {"Overhead", "CamMode", 680, "1", {"Static bird's eye view"}},
    {"Rotatable overhead", "CamMode", 681, "1", {"Same as overhead, but you can rotate around the z-axis"}},
    {"Total war", "CamMode", 682, "1", {"top-view camera, which can be tilted on the X axis"}},
    {"First person", "CamMode", 683, "1", {"Camera from unit's point of view"}},
    {"Free camera", "CamMode", 684, "1", {"Modify the view anyway you want"}},
};

// Width and height are two separate engine keys. The defaults together give 1024 x 768, which is
// index 1 in the resolution lists.
const SettingControl RC_TEXT[] = {
    {"", "XResolution", -1, "1024", {"screen width"}},
    {"", "YResolution", -1, "768", {"screen height"}},
};

// Holds different kinds of control in one table: switches, choices and a decimal value. The row
// lists below pick rows by index, 0 to 5 as whole numbers and 6 as the decimal one, so moving a
// row can put it in the wrong list.
const SettingControl W4_CONTROLS[] = {
    {"Blur reflection", "BumpWaterBlurReflection", 720, "1", {""}},
    {"Use depth texture", "BumpWaterUseDepthTexture", 721, "1", {"enables smoother blending on coastlines"}},
    {"Shore waves", "BumpWaterShoreWaves", 722, "0", {"Enables shorewaves"}},
    {"Reflection", "BumpWaterReflection", 723, "1", {"Turn on water reflections"}},
    {"Reflection texture size", "BumpWaterTexSizeReflection", 724, "128", {""}},
    {"Refraction", "BumpWaterRefraction", 725, "1",
     {"Turn on water refractions.\n(0:=off, 1:=screencopy(fast), 2:=own rendering pass(slow))."}},
    {"Anisotropy", "BumpWaterAnisotropy", 726, "0", {""}},
};

// The position is the engine's value here, as the tip of the Refraction row spells out: 2 is "own
// rendering pass(slow)". No translation array is needed as long as the order stays.
const wxString refraction_choices[] = {"off", "screencopy(fast)", "own rendering pass(slow)"};
// For these the number in the text is the value, not the position. The presets go up to 512, so
// 1024 can only come from a choice outside them.
const wxString reflection_size_choices[] = {"128", "256", "512", "1024"};

// Indexed by the rows of VO_RBUT.
const int depth_buffer_values[] = {16, 24};
// Indexed by the rows of MO_RBUT: "Rotatable overhead" in row 1 stores 3 and "First person" in row
// 3 stores 0. To show a stored mode, search for the value and use its position.
const int camera_mode_values[] = {1, 3, 2, 0, 4};
// Turns a position in water_quality_choices into the engine's number. Positions 2 and 3 are
// swapped: "Reflective + refractive" stores 3 and "Dynamic" stores 2.
const int water_quality_values[] = {0, 1, 3, 2, 4};
// The three checks stop the build when a button or choice is added without its value. They compare
// only the counts, so a wrong order passes unnoticed.
static_assert(std::size(depth_buffer_values) == std::size(VO_RBUT));
static_assert(std::size(camera_mode_values) == std::size(MO_RBUT));
static_assert(std::size(water_quality_values) == std::size(water_quality_choices));

// Defined after the tables in this one module, so it never sees them unbuilt.
#define VX_TABLE_SIZE(table) {#table, static_cast<int>(std::size(table))}
// Gives the row count for a table's name as text, for example 8 for "RO_SLI". The macro makes the
// key and the count from the same identifier, so they cannot drift apart, and a longer table is
// counted without an edit here. A new table needs its own entry.
const std::map<wxString, int> control_table_sizes = {
    VX_TABLE_SIZE(UI_ZOOM),   VX_TABLE_SIZE(RO_SLI),     VX_TABLE_SIZE(VO_BOX),    VX_TABLE_SIZE(VO_RBUT),
    VX_TABLE_SIZE(VO_SLI),    VX_TABLE_SIZE(VO_SLI_EXT), VX_TABLE_SIZE(AO_SLI),    VX_TABLE_SIZE(QA_CBOX),
    VX_TABLE_SIZE(UI_CBOX),   VX_TABLE_SIZE(MO_SLI),     VX_TABLE_SIZE(MO_SLI_EXT), VX_TABLE_SIZE(DO_SLI),
    VX_TABLE_SIZE(DO_CBOX),   VX_TABLE_SIZE(WR_COMBOX),  VX_TABLE_SIZE(MO_CBOX),   VX_TABLE_SIZE(MO_RBUT),
    VX_TABLE_SIZE(RC_TEXT),   VX_TABLE_SIZE(W4_CONTROLS),
};
#undef VX_TABLE_SIZE

// VO_RBUT and MO_RBUT share one key per table, so loading reads only their first row;
// the last W4_CONTROLS row holds the one decimal value.
const SettingControl int_setting_rows[] = {
    RO_SLI[0], RO_SLI[1], RO_SLI[2], RO_SLI[3], RO_SLI[4], RO_SLI[5], RO_SLI[6], RO_SLI[7],
    VO_BOX[0], VO_BOX[1], VO_BOX[2],
    VO_RBUT[0],
    VO_SLI[0], VO_SLI_EXT[0],
    AO_SLI[0], AO_SLI[1], AO_SLI[2],
    QA_CBOX[0], QA_CBOX[1], QA_CBOX[2], QA_CBOX[3], QA_CBOX[4], QA_CBOX[5],
    QA_CBOX[6], QA_CBOX[7], QA_CBOX[8], QA_CBOX[9], QA_CBOX[10], QA_CBOX[11],
    UI_CBOX[0], UI_CBOX[1], UI_CBOX[2], UI_CBOX[3], UI_CBOX[4], UI_CBOX[5], UI_CBOX[6], UI_CBOX[7], UI_CBOX[8],
    UI_CBOX[9], UI_CBOX[10], UI_CBOX[11], UI_CBOX[12], UI_CBOX[13], UI_CBOX[14], UI_CBOX[15], UI_CBOX[16],
    MO_SLI[0], MO_SLI[1], MO_SLI[2], MO_SLI[3], MO_SLI[4],
    MO_SLI_EXT[0], MO_SLI_EXT[1], MO_SLI_EXT[2], MO_SLI_EXT[3], MO_SLI_EXT[4],
    DO_SLI[0], DO_CBOX[0], DO_CBOX[1],
    WR_COMBOX[0],
    MO_CBOX[0], MO_CBOX[1],
    MO_RBUT[0],
    RC_TEXT[0], RC_TEXT[1],
    UI_ZOOM[0],
    W4_CONTROLS[0], W4_CONTROLS[1], W4_CONTROLS[2], W4_CONTROLS[3], W4_CONTROLS[4], W4_CONTROLS[5],
};

// Kept apart because the anisotropy may have a fractional part; reading it with the whole-number
// rows would lose it. Like the list above it holds a copy of the row, so it has to follow
// W4_CONTROLS.
const SettingControl float_setting_rows[] = {W4_CONTROLS[6]};
