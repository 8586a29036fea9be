// Keys of the groups "/Hosting" and "/SinglePlayer" and the battle-list filter switch:
// the values the host dialog, the battle room and the single-player page offer again.
#include "core/settings.h"

wxString Settings::GetLastHostDescription() { return ReadString("/Hosting/LastDescription", wxString()); }
void Settings::SetLastHostDescription(const wxString& description)
{
    // This and the other last-used values are stored one by one, so a caller that saves a whole
    // host setup has to call each setter.
    WriteString("/Hosting/LastDescription", description);
}

// Only the name is kept, and nothing here checks that it can still be found, so the caller has to.
// The map below is stored the same way, and changing the mod does not reset it.
wxString Settings::GetLastHostMod() { return ReadString("/Hosting/LastMod", wxString()); }
void Settings::SetLastHostMod(const wxString& mod) { WriteString("/Hosting/LastMod", mod); }

wxString Settings::GetLastHostMap() { return ReadString("/Hosting/LastMap", wxString()); }
void Settings::SetLastHostMap(const wxString& map) { WriteString("/Hosting/LastMap", map); }

// A password value: protected at rest; a plain text of an older file reads as is.
wxString Settings::GetLastHostPassword() { return ReadPassword("/Hosting/LastPassword"); }
// Must stay paired with ReadPassword in the getter; a plain string read would return the stored
// form instead of the password.
void Settings::SetLastHostPassword(const wxString& password) { WritePassword("/Hosting/LastPassword", password); }

// The default is one below that of GetTorrentPort, 8453, so the two defaults do not ask for the
// same port.
int Settings::GetLastHostPort() { return ReadInt("/Hosting/LastPort", 8452); }
void Settings::SetLastHostPort(int port) { WriteInt("/Hosting/LastPort", port); }

int Settings::GetLastHostPlayerNum() { return ReadInt("/Hosting/LastPlayerNum", 4); }
void Settings::SetLastHostPlayerNum(int count) { WriteInt("/Hosting/LastPlayerNum", count); }

int Settings::GetLastHostRank() { return ReadInt("/Hosting/LastRank", 0); }
void Settings::SetLastHostRank(int rank) { WriteInt("/Hosting/LastRank", rank); }

// The saved number is an index, so reordering the choices it points into would change what an
// existing value selects.
int Settings::GetLastHostNATSetting() { return ReadInt("/Hosting/LastNATSetting", 0); }
void Settings::SetLastHostNATSetting(int index) { WriteInt("/Hosting/LastNATSetting", index); }

bool Settings::GetLastHostRelayedMode() { return ReadBool("/Hosting/LastRelayedMode", false); }
void Settings::SetLastHostRelayedMode(bool relayed) { WriteBool("/Hosting/LastRelayedMode", relayed); }

// Off unless stored, in contrast to the auto-lock switch below, which is on by default.
bool Settings::GetTestHostPort() { return ReadBool("/Hosting/TestHostPort", false); }
void Settings::SetTestHostPort(bool test) { WriteBool("/Hosting/TestHostPort", test); }

bool Settings::GetLastHostAutoLock() { return ReadBool("/Hosting/LastAutoLock", true); }
void Settings::SetLastHostAutoLock(bool autolock) { WriteBool("/Hosting/LastAutoLock", autolock); }

// The default is the same yellow that ConvertOldColourSettings falls back to: "255 255 0" is
// FFFF00 in hexadecimal.
wxColour Settings::GetMyLastColour() { return ReadColour("/Hosting/MyLastColour", "#FFFF00"); }
// Written in the HTML form, unlike the chat colours, which use the CSS form. The colour conversion
// also saves through this setter, so it replaces the old decimal text under the same key.
void Settings::SetMyLastColour(const wxColour& colour) { WriteColourHtml("/Hosting/MyLastColour", colour); }

// The four balance values and the four for fixing IDs further down have the same defaults (1,
// true, false, 0) but separate entries, so changing one set never alters the other.
int Settings::GetBalanceMethod() { return ReadInt("/Hosting/BalanceMethod", 1); }
void Settings::SetBalanceMethod(int method) { WriteInt("/Hosting/BalanceMethod", method); }

bool Settings::GetBalanceClans() { return ReadBool("/Hosting/BalanceClans", true); }
void Settings::SetBalanceClans(bool clans) { WriteBool("/Hosting/BalanceClans", clans); }

// Stored independently of the plain clan switch: turning that one off leaves this one as it was,
// so a caller has to combine the two itself.
bool Settings::GetBalanceStrongClans() { return ReadBool("/Hosting/BalanceStrongClans", false); }
void Settings::SetBalanceStrongClans(bool strong) { WriteBool("/Hosting/BalanceStrongClans", strong); }

// The default of 0 is handed on as it is, and the setter sets no lower or upper limit.
int Settings::GetBalanceGroupingSize() { return ReadInt("/Hosting/BalanceGroupingSize", 0); }
void Settings::SetBalanceGroupingSize(int size) { WriteInt("/Hosting/BalanceGroupingSize", size); }

// Saved as a bare number, so the meaning of each method number must not change while older
// settings are in use.
int Settings::GetFixIDMethod() { return ReadInt("/Hosting/FixIDMethod", 1); }
void Settings::SetFixIDMethod(int method) { WriteInt("/Hosting/FixIDMethod", method); }

bool Settings::GetFixIDClans() { return ReadBool("/Hosting/FixIDClans", true); }
void Settings::SetFixIDClans(bool clans) { WriteBool("/Hosting/FixIDClans", clans); }

bool Settings::GetFixIDStrongClans() { return ReadBool("/Hosting/FixIDStrongClans", false); }
void Settings::SetFixIDStrongClans(bool strong) { WriteBool("/Hosting/FixIDStrongClans", strong); }

int Settings::GetFixIDGroupingSize() { return ReadInt("/Hosting/FixIDGroupingSize", 0); }
void Settings::SetFixIDGroupingSize(int size) { WriteInt("/Hosting/FixIDGroupingSize", size); }

wxString Settings::GetLastAI() { return ReadString("/SinglePlayer/LastAI", wxString()); }
void Settings::SetLastAI(const wxString& ai) { WriteString("/SinglePlayer/LastAI", ai); }

// Holds just the on/off state, so switching the filter off here changes no other entry.
bool Settings::GetBattleFilterActive() { return ReadBool("/BattleFilter/Active", false); }
void Settings::SetBattleFilterActive(bool active) { WriteBool("/BattleFilter/Active", active); }
