/*
 * Owns the two value stores and moves them as a whole: from the engine's configuration, back to
 * it, or to the table defaults. Pages read and change single entries between a load and a save.
 * Loading and saving go through the content library and turn its exceptions into an error box and
 * a false result, while resetting touches only the stores.
 */
#include "engine-settings/enginevalues.h"

#include "content/tarnelcorvanelib.h"
#include "engine-settings/editorutils.h"
#include "engine-settings/settingtables.h"
#include "ui/customdialogs.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <exception>
#include <iterator>

std::map<wxString, int> engine_int_values;
std::map<wxString, float> engine_float_values;
bool engine_settings_changed = false;

namespace {


// Logs what failed (called inside a catch block) and tells the user.
void ReportFailure(const char* where, const wxString& message, const wxString& caption)
{
    // The bare throw raises the current exception again so that its type can be examined. Outside
    // a catch block it would end the program.
    wxString reason;
    try {
        throw;
    } catch (const std::exception& e) {
        reason = wxString(e.what());
    } catch (...) {
        reason = "unknown error";
    }
    wxLogMessage("%s: %s", where, reason);
    ShowCustomMessageBox(BOX_KIND_EDITOR, message, caption, wxOK | wxICON_ERROR, 0, -1);
}

} // namespace

int EngineIntValue(const wxString& key)
{
    // Indexing the map would insert a missing key with 0, and the next save would then write it.
    const auto it = engine_int_values.find(key);
    return it == engine_int_values.end() ? 0 : it->second;
}

float EngineFloatValue(const wxString& key)
{
    const auto it = engine_float_values.find(key);
    return it == engine_float_values.end() ? 0.0f : it->second;
}

bool LoadEngineSettings()
{
    try {
        // The row's default text, converted to a number, goes along as the fallback value. Entries
        // are replaced one at a time, so an exception leaves the earlier rows new and the later
        // ones as they were.
        for (const SettingControl& row : int_setting_rows)
            engine_int_values[row.key] =
                corvanelib().GetTarnelConfigInt(row.key, static_cast<int>(ToLongDecimal(row.default_value)));
        for (const SettingControl& row : float_setting_rows)
            engine_float_values[row.key] =
                corvanelib().GetTarnelConfigFloat(row.key, static_cast<float>(ToLongDecimal(row.default_value)));
    } catch (...) {
        ReportFailure("LoadEngineSettings", _("Could not access your settings.\n"), _("Error"));
        engine_settings_changed = false;
        return false;
    }
    return true;
}

bool SaveEngineSettings()
{
    try {
        // Goes through the store, not the tables, so any key put there is written. An exception
        // ends the loop, and the entries after it are not passed on.
        for (const auto& entry : engine_int_values)
            corvanelib().SetTarnelConfigInt(entry.first, entry.second);
        for (const auto& entry : engine_float_values)
            corvanelib().SetTarnelConfigFloat(entry.first, entry.second);
    } catch (...) {
        ReportFailure("SaveEngineSettings", _("Could not save, corvane not properly loaded"), _("Kelvane Error"));
        return false;
    }
    return true;
}

void ResetEngineSettings()
{
    // Pairs a table with the name under which its row count is looked up, because the pointer
    // alone does not carry the size.
    struct Table
    {
        const char* name;
        const SettingControl* rows;
    };
    // Later tables win where a key repeats (InvertMouse and MiniMapFullProxy of MO_CBOX).
    static const Table tables[] = {
        {"RO_SLI", RO_SLI},       {"VO_BOX", VO_BOX},   {"VO_RBUT", VO_RBUT},       {"VO_SLI", VO_SLI},
        {"VO_SLI_EXT", VO_SLI_EXT}, {"AO_SLI", AO_SLI}, {"QA_CBOX", QA_CBOX},       {"UI_CBOX", UI_CBOX},
        {"MO_SLI", MO_SLI},       {"MO_SLI_EXT", MO_SLI_EXT}, {"DO_SLI", DO_SLI},   {"DO_CBOX", DO_CBOX},
        {"WR_COMBOX", WR_COMBOX}, {"MO_CBOX", MO_CBOX}, {"MO_RBUT", MO_RBUT},       {"RC_TEXT", RC_TEXT},
        {"UI_ZOOM", UI_ZOOM},     {"W4_CONTROLS", W4_CONTROLS},
    };
    for (const Table& table : tables) {
        // The lookup throws for an unknown name, so each name above must also be a key of
        // control_table_sizes.
        int count = control_table_sizes.at(table.name);
        // The last row of W4_CONTROLS is the decimal value.
        if (table.rows == W4_CONTROLS)
            --count;
        // With a count of 7 reduced to 6, rows 0 to 5 would be reset here and row 6 left for the
        // decimal store. Keeping that row out prevents its key from also landing in the integer
        // store.
        for (int i = 0; i < count; ++i)
            engine_int_values[table.rows[i].key] = static_cast<int>(ToLongDecimal(table.rows[i].default_value));
    }
    // This is the row the loop left out; it must stay last in W4_CONTROLS for both places to
    // agree.
    const SettingControl& anisotropy = W4_CONTROLS[std::size(W4_CONTROLS) - 1];
    engine_float_values[anisotropy.key] = static_cast<float>(ToLongDecimal(anisotropy.default_value));
}
