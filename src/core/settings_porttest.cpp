// Keys of the web server that tells whether the hosting port can be reached from outside.
#include "core/settings.h"

const wxString kDefaultPortTestHost = "porttest.vossmere.example";

wxString Settings::GetPortTestHost() { return ReadString("/Hosting/PortTestHost", kDefaultPortTestHost); }
void Settings::SetPortTestHost(const wxString& host) { WriteString("/Hosting/PortTestHost", host); }

int Settings::GetPortTestPort() { return ReadInt("/Hosting/PortTestPort", 80); }
void Settings::SetPortTestPort(int port) { WriteInt("/Hosting/PortTestPort", port); }
