/*
 * Stores the known lobby servers and which of them is the default. Each server is a group under
 * "/Server/Servers/" whose entries hold its host, port and account data, and the per-server
 * methods build their keys through the same helpers, so a name is escaped alike on reading and
 * writing. NeedsDefaultServers has to be asked before anything is written below "/Server", since
 * it tests for that key; AddDefaultServers then fills in the built-in servers.
 */
#include "core/settings.h"

#include "core/vx_winconf.h"

// The built-in servers' hosts are ours to choose; names under the reserved
// "example" domain, so nothing is contacted until the user enters a real server.
const wxString kDefaultServerName = "Official server";
const wxString kDefaultServerHost = "lobby.vossmere.example";
const wxString kBackupServer1Host = "backup1.vossmere.example";
const wxString kBackupServer2Host = "backup2.vossmere.example";
const wxString kTestServerHost = "test.vossmere.example";

namespace {

// Escaped because a raw "/" in a name would open a further group level.
wxString ServerGroup(const wxString& name)
{
    return "/Server/Servers/" + EscapeKeyName(name);
}

wxString ServerKey(const wxString& name, const wxString& entry)
{
    return ServerGroup(name) + "/" + entry;
}

} // namespace

wxArrayString Settings::GetServers()
{
    return GetNamedGroupList("/Server/Servers/");
}

bool Settings::ServerExists(const wxString& name)
{
    return KeyExists(ServerGroup(name));
}

// Only host and port are written: an existing server of this name keeps its nick, password and
// savepass flag.
void Settings::SetServer(const wxString& name, const wxString& host, int port)
{
    WriteString(ServerKey(name, "Host"), host);
    WriteInt(ServerKey(name, "Port"), port);
}

void Settings::DeleteServer(const wxString& name)
{
    DeleteGroupAt(ServerGroup(name));
}

// An unknown name yields the built-in host, not an empty text; ServerExists tells the two cases
// apart.
wxString Settings::GetServerHost(const wxString& name)
{
    return ReadString(ServerKey(name, "Host"), kDefaultServerHost);
}

int Settings::GetServerPort(const wxString& name)
{
    return ReadInt(ServerKey(name, "Port"), kDefaultServerPort);
}

wxString Settings::GetServerAccountNick(const wxString& name)
{
    return ReadString(ServerKey(name, "Nick"), wxString());
}

void Settings::SetServerAccountNick(const wxString& name, const wxString& nick)
{
    WriteString(ServerKey(name, "Nick"), nick);
}

wxString Settings::GetServerAccountPass(const wxString& name)
{
    return ReadPassword(ServerKey(name, "Pass"));
}

void Settings::SetServerAccountPass(const wxString& name, const wxString& password)
{
    WritePassword(ServerKey(name, "Pass"), password);
}

bool Settings::GetServerAccountSavePass(const wxString& name)
{
    return ReadBool(ServerKey(name, "savepass"), false);
}

// The flag only records the choice; SetServerAccountPass writes the password without looking at
// it.
void Settings::SetServerAccountSavePass(const wxString& name, bool save)
{
    WriteBool(ServerKey(name, "savepass"), save);
}

wxString Settings::GetDefaultServer()
{
    return ReadString("/Server/Default", kDefaultServerName);
}

void Settings::SetDefaultServer(const wxString& name)
{
    WriteString("/Server/Default", name);
}

void Settings::AddDefaultServers()
{
    SetServer(kDefaultServerName, kDefaultServerHost, kDefaultServerPort);
    SetServer("Backup server 1", kBackupServer1Host, kDefaultServerPort);
    SetServer("Backup server 2", kBackupServer2Host, kDefaultServerPort);
    SetServer("Test server", kTestServerHost, kTestServerPort);
    SetDefaultServer(kDefaultServerName);
}

bool Settings::NeedsDefaultServers()
{
    return !KeyExists("/Server");
}
