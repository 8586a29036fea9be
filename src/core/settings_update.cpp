// Keys of the self-updater's hosts and of the key its releases are signed with.
#include "core/settings.h"

// Used only while no host is stored. Version and web host have separate keys and ports, so either
// can be moved without the other.
const wxString kDefaultUpdateVersionHost = "version.vossmere.example";
const wxString kDefaultUpdateWebHost = "www.vossmere.example";

wxString Settings::GetUpdateVersionHost() { return ReadString("/Update/VersionHost", kDefaultUpdateVersionHost); }
void Settings::SetUpdateVersionHost(const wxString& host) { WriteString("/Update/VersionHost", host); }
// 80 is the standard HTTP port; a stored value is returned without a range check here.
int Settings::GetUpdateVersionPort() { return ReadInt("/Update/VersionPort", 80); }
void Settings::SetUpdateVersionPort(int port) { WriteInt("/Update/VersionPort", port); }

wxString Settings::GetUpdateWebHost() { return ReadString("/Update/WebHost", kDefaultUpdateWebHost); }
void Settings::SetUpdateWebHost(const wxString& host) { WriteString("/Update/WebHost", host); }
int Settings::GetUpdateWebPort() { return ReadInt("/Update/WebPort", 80); }
void Settings::SetUpdateWebPort(int port) { WriteInt("/Update/WebPort", port); }

// There is no built-in key: until one is stored the result is empty, and the caller has to handle
// that case.
wxString Settings::GetUpdatePublicKey() { return ReadString("/Update/PublicKey", wxString()); }
void Settings::SetUpdatePublicKey(const wxString& key) { WriteString("/Update/PublicKey", key); }
