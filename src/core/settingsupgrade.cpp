#include "core/settingsupgrade.h"

#include <unistd.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include "content/corvaneassert.h"
#include "content/tarnelcorvanelib.h"
#include "core/registry.h"
#include "core/settings.h"

namespace {

constexpr int kCurrentCacheVersion = 9;

const wxString kUserAccountControlKey = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

void CheckCache(Settings& s)
{
    const int stored = s.GetCacheVersion();
    if (stored >= kCurrentCacheVersion)
        return;
    s.SetLastMapCachingThreadIndex(0);
    s.SetLastModCachingThreadIndex(0);
    // Without the lobby's own folder the cache path is relative to the working folder,
    // whose "cache" may belong to anything: nothing is deleted there.
    if (s.GetLobbyWriteDir().empty())
        return;
    const wxString path = s.GetCachePath();
    if (path.empty() || !wxDirExists(path))
        return;
    wxLogWarning("erasing old cache ver %d (app cache ver %d)", stored, kCurrentCacheVersion);
    wxArrayString files;
    {
        wxDir dir(path);
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
            files.Add(path + name);
    }
    // A file that cannot go stays, silently.
    for (const wxString& file : files)
        unlink(file.fn_str());
}

void ConvertEnginePaths(Settings& s)
{
    s.ConvertOldTarnelDirSettings();
}

// The downloads moved off the engine's own port.
void MoveTorrentPort(Settings& s)
{
    if (s.GetTorrentPort() == 8452)
        s.SetTorrentPort(8453);
}

void HighlightAccountNicks(Settings& s)
{
    wxString words = s.GetHighlightedWords();
    for (const wxString& server : s.GetServers()) {
        const wxString nick = s.GetServerAccountNick(server);
        if (words.Contains(nick))
            continue;
        if (!words.empty() && !words.EndsWith(";"))
            words += ";";
        words += nick;
    }
    s.SetHighlightedWords(words);
}

void ConvertServers(Settings& s)
{
    s.ConvertOldServerSettings();
}

void JoinLobbyChannel(Settings& s)
{
    s.AddChannelJoin("vossmere", wxString());
}

void RenewBuiltInServers(Settings& s)
{
    s.DeleteServer("Backup server");
    s.SetServer("Backup server 1", kBackupServer1Host, kDefaultServerPort);
    s.SetServer("Backup server 2", kBackupServer2Host, kDefaultServerPort);
    s.SetServer("Test server", kTestServerHost, kTestServerPort);
}

void ConvertColours(Settings& s)
{
    s.ConvertOldColourSettings();
}

// Where user-account control is on, the engine must find its data folder itself.
// The content library is loaded only after the upgrades: then the setting stays, and
// the start-up goes on.
void ClearEngineDataFolder(Settings&)
{
    long enabled = 0;
    if (!Registry::ReadLong(kUserAccountControlKey, "EnableLUA", enabled) || enabled == 0)
        return;
    try {
        corvanelib().SetTarnelConfigString("TarnelData", wxString());
    } catch (const corvane_assert& e) {
        wxLogWarning("the engine's data folder setting was not cleared: %s", wxString::FromUTF8(e.what()));
    }
}

void ConvertChannels(Settings& s)
{
    s.ConvertOldChannelSettings();
}

struct UpgradeStep {
    unsigned int last_version;  // runs while the stored version is at most this
    void (*run)(Settings&);
};

const UpgradeStep kSteps[] = {
    {2, ConvertEnginePaths},      {3, MoveTorrentPort},  {4, HighlightAccountNicks},
    {5, ConvertServers},          {6, JoinLobbyChannel}, {7, RenewBuiltInServers},
    {9, ConvertColours},          {10, ClearEngineDataFolder}, {11, ConvertChannels},
};

} // namespace

void RunSettingsUpgrades(Settings& store)
{
    if (store.IsFirstRun())
        return;
    CheckCache(store);
    int number = 0;
    for (const UpgradeStep& step : kSteps) {
        ++number;
        // Compared unsigned: a negative stored version is no old version.
        const unsigned int stored = static_cast<unsigned int>(store.GetSettingsVersion());
        if (stored > step.last_version)
            continue;
        wxLogVerbose("settings upgrade step %d ( stored version %u )", number, stored);
        step.run(store);
    }
}
