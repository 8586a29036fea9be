// Keys of the groups "/Tarnel" (engine launch) and "/Kelvane" (the engine-settings
// editor inside the lobby).
#include "core/settings.h"

bool Settings::GetUseOldTarnelLaunchMethod() { return ReadBool("/Tarnel/UseOldLaunchMethod", false); }
void Settings::SetUseOldTarnelLaunchMethod(bool old_method) { WriteBool("/Tarnel/UseOldLaunchMethod", old_method); }

bool Settings::GetDisableTarnelVersionCheck() { return ReadBool("/Tarnel/DisableVersionCheck", false); }

int Settings::GetKelvaneMode() { return ReadInt("/Kelvane/mode", 5001); }
void Settings::SetKelvaneMode(int mode) { WriteInt("/Kelvane/mode", mode); }

bool Settings::GetKelvaneDisableWarning() { return ReadBool("/Kelvane/disableWarning", false); }
void Settings::SetKelvaneDisableWarning(bool disable) { WriteBool("/Kelvane/disableWarning", disable); }

// The simple page's two presets leave the file alone when absent.
wxString Settings::GetKelvaneSimpleDetail() { return ReadStringNoDefault("/Kelvane/SimpleDetail", "medium"); }
void Settings::SetKelvaneSimpleDetail(const wxString& detail) { WriteString("/Kelvane/SimpleDetail", detail); }

wxString Settings::GetKelvaneSimpleQuality() { return ReadStringNoDefault("/Kelvane/SimpleQuality", "medium"); }
void Settings::SetKelvaneSimpleQuality(const wxString& quality) { WriteString("/Kelvane/SimpleQuality", quality); }

void Settings::SetKelvaneSimpleRes(const wxString& resolution) { WriteString("/Kelvane/SimpleRes", resolution); }
