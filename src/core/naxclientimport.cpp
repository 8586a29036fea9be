/*
 * Copies preferences of another client from the registry and from a text file of channel joins
 * into the settings store. The offer checks for the registry key, asks the user and then runs the
 * full import, which reads the registry values first, the channels second, and saves once at the
 * end. A value that cannot be read falls back to what the store already holds, so a partial source
 * does not reset settings.
 */
#include "core/naxclientimport.h"

#include <wx/convauto.h>
#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include "core/registry.h"
#include "ui/customdialogs.h"

namespace {

const wxString kNaxClientKey = "HKEY_CURRENT_USER\\Software\\NaxClient\\Preferences";
// "perform.dat" in the folder "var" beside the lobby's write folder. Only the last
// folder of the write folder is dropped (an engine data folder may hold the same
// word); the separators around it stay.
wxString PerformFilePath(Settings& store)
{
    const wxString sep = wxFileName::GetPathSeparator();
    wxString dir = store.GetLobbyWriteDir();
    if (dir.EndsWith(sep)) {
        // With "/" as separator, "/home/u/lobby/" becomes "/home/u//" here, and the result is
        // "/home/u///var/perform.dat"; repeated separators count as one in a POSIX path.
        dir.RemoveLast(sep.length());
        dir = dir.BeforeLast(sep[0]) + sep + sep;
    }
    return dir + sep + "var" + sep + "perform.dat";
}

} // namespace

bool NaxClientSettingsExist()
{
    return Registry::KeyExists(kNaxClientKey);
}

long ReadRegLong(const wxString& key, const wxString& name, long def)
{
    // The return value decides, not the content of value, so the default holds even if a failing
    // backend wrote to it.
    long value = def;
    return Registry::ReadLong(key, name, value) ? value : def;
}

wxString ReadRegString(const wxString& key, const wxString& name, const wxString& def)
{
    wxString value;
    return Registry::ReadString(key, name, value) ? value : def;
}

wxString ParsePerformChannel(const wxString& line)
{
    // "/join #main key" gives "main". Without a "#" the result is empty; without a blank after it,
    // the rest of the line is taken.
    return line.AfterFirst('#').BeforeFirst(' ');
}

// Leaves saving to the caller. A file that exists but cannot be opened still returns true, with no
// channels added.
bool ImportNaxClientChannels(Settings& store)
{
    const wxString path = PerformFilePath(store);
    if (!wxFileName::FileExists(path)) {
        wxLogError("%s", "Not found: " + path);
        return false;
    }
    wxLogWarning("%s", "parsing file: " + path);
    wxTextFile file;
    {
        // Silences logging only inside this block, so it must end before later messages are
        // wanted.
        wxLogNull quiet;  // a file that cannot be opened gives no lines
        file.Open(path, wxConvAuto());
    }
    if (file.IsOpened()) {
        for (size_t i = 0; i < file.GetLineCount(); ++i) {
            const wxString channel = ParsePerformChannel(file.GetLine(i));
            // A line that names no channel would become a join without a channel.
            if (!channel.empty())
                store.AddChannelJoin(channel, wxString());
        }
    }
    return true;
}

bool ImportNaxClientSettings(Settings& store)
{
    const wxString& key = kNaxClientKey;
    // The present setting serves as the default, so a missing value stores it back unchanged; any
    // number other than 0 counts as true.
    store.SetAutoConnect(ReadRegLong(key, "ConnectOnStartup", store.GetAutoConnect()) != 0);
    store.SetChatPMSound(ReadRegLong(key, "DisableAllSounds", store.GetChatPMSound()) != 0);
    store.SetServerAccountPass(store.GetDefaultServer(),
                               ReadRegString(key, "Password", store.GetServerAccountPass(store.GetDefaultServer())));
    store.SetServerAccountSavePass(
        store.GetDefaultServer(),
        ReadRegLong(key, "RememberPasswords", store.GetServerAccountSavePass(store.GetDefaultServer())) != 0);
    store.SetServerAccountNick(store.GetDefaultServer(),
                               ReadRegString(key, "Username", store.GetServerAccountNick(store.GetDefaultServer())));
    const bool channels = ImportNaxClientChannels(store);
    // Runs after the channel import so that one save covers both, and also when the channel file
    // was missing.
    store.SaveSettings();
    return channels;
}

bool OfferNaxClientImport(Settings& store)
{
    if (!NaxClientSettingsExist())
        return false;
    const int answer = ShowCustomMessageBox(1, _("Should I try to import (some) NaxClient settings?\n"),
                                            _("Import settings?"), wxYES_NO);
    if (answer != wxYES)
        return false;
    // The result is ignored: a missing channel file still counts as an import, since the registry
    // values were taken over.
    ImportNaxClientSettings(store);
    return true;
}
