// Keys of the groups "/General" and "/Server" (the saved servers themselves are in
// settings_servers.cpp).
#include "core/settings.h"

// Maps and mods have separate entries, so writing one index leaves the other as it was.
void Settings::SetLastMapCachingThreadIndex(int index) { WriteInt("/General/LastMapCachingThreadIndex", index); }
void Settings::SetLastModCachingThreadIndex(int index) { WriteInt("/General/LastModCachingThreadIndex", index); }

// The choice is saved as a bare number, so the numbering of languages must stay stable for a saved
// value to keep its meaning.
int Settings::GetLanguageID() { return ReadInt("/General/LanguageID", 0); }
void Settings::SetLanguageID(int id) { WriteInt("/General/LanguageID", id); }

int Settings::GetCompletionMethod() { return ReadInt("/General/CompletionMethod", 2); }
void Settings::SetCompletionMethod(int method) { WriteInt("/General/CompletionMethod", method); }

bool Settings::GetAutoUpdate() { return ReadBool("/General/AutoUpdate", true); }
void Settings::SetAutoUpdate(bool enabled) { WriteBool("/General/AutoUpdate", enabled); }

// The lower-case key differs from the style of its neighbours; respelling it could leave values
// already saved under it unread.
bool Settings::GetReportStats() { return ReadBool("/General/reportstats", true); }
void Settings::SetReportStats(bool enabled) { WriteBool("/General/reportstats", enabled); }

// Independent of the path below: storing a path does not clear this flag, so a caller switching to
// a chosen browser has to write both.
bool Settings::GetWebBrowserUseDefault() { return ReadBool("/General/WebBrowserUseDefault", true); }
void Settings::SetWebBrowserUseDefault(bool use_default) { WriteBool("/General/WebBrowserUseDefault", use_default); }

wxString Settings::GetWebBrowserPath() { return ReadString("/General/WebBrowserPath", wxString()); }
void Settings::SetWebBrowserPath(const wxString& path) { WriteString("/General/WebBrowserPath", path); }

bool Settings::GetShowIPAddresses() { return ReadBool("/General/ShowIP", false); }

int Settings::GetClientPort() { return ReadInt("/General/ClientPort", 0); }

bool Settings::GetAutoConnect() { return ReadBool("/Server/Autoconnect", false); }
// The entry lies in the group "/Server", which ConvertOldServerSettings deletes as a whole, so a
// value must be written after that conversion to last.
void Settings::SetAutoConnect(bool enabled) { WriteBool("/Server/Autoconnect", enabled); }
