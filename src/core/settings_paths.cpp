// Where the engine and its content library are, which engine version is in use, where
// the engine keeps its data, and the lobby's own folders below that.
#include "core/settings.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "content/corvaneassert.h"
#include "content/tarnelcorvanelib.h"
#include "core/platform.h"

namespace {

// The engine executable ("tarnel.exe" where executables carry an extension).
const wxString kTarnelExecutable = "tarnel";
// The content library, then its second name; the platform's extension is added.
const wxString kCorvaneLibrary = "corvane";
const wxString kCorvaneLibraryAlt = "libcorvane";
// The engine settings file forced in portable mode.
const wxString kKelvaneConfigFile = "kelvane.cfg";

const wxString kLobbyFolder = "lobby";
const wxString kLobbyWriteFolder = "Vossmere";

// Folders searched for the library after those of the environment.
const char* const kLibraryFolders[] = {"/usr/local/lib64", "/usr/local/games", "/usr/local/games/lib",
                                       "/usr/local/lib",   "/usr/lib64",       "/usr/lib",
                                       "/usr/games",       "/usr/games/lib64", "/usr/games/lib"};

wxString Sep()
{
    return wxFileName::GetPathSeparator();
}

wxString VersionGroup(const wxString& index)
{
    return "/Tarnel/Paths/" + EscapeKeyName(index);
}

// Adds a folder to a search list unless it is empty: the toolkit would take an empty
// folder for the root folder.
void AddFolder(wxPathList& list, const wxString& folder)
{
    if (!folder.empty())
        list.Add(folder);
}

// The folders an environment variable lists; unset adds nothing. Values are split at
// ":" and at ";", so a list written either way is understood.
void AddEnvironmentFolders(wxPathList& list, const wxString& variable)
{
    wxString value;
    if (!wxGetEnv(variable, &value))
        return;
    value.Replace(";", ":");
    for (const wxString& folder : wxSplit(value, ':', '\0'))
        AddFolder(list, folder);
}

wxString ParentFolder(const wxString& folder)
{
    return folder.BeforeLast(wxFileName::GetPathSeparator());
}

// The first folder of the list, in order, that holds the file; its full path, or empty.
wxString FindIn(const wxPathList& folders, const wxString& file)
{
    for (const wxString& folder : folders) {
        wxFileName candidate(folder, file);
        if (candidate.FileExists()) {
            candidate.MakeAbsolute();
            return candidate.GetFullPath();
        }
    }
    return wxString();
}

// Creates one folder level (the parent must exist). Quiet: the callers report
// failures by their empty results.
bool EnsureFolder(const wxString& folder, mode_t mode = 0755)
{
    if (wxFileName::DirExists(folder))
        return true;
    return mkdir(folder.fn_str(), mode) == 0 || wxFileName::DirExists(folder);
}

wxFileName LobbySubfolder(const wxString& lobby_write_dir, const wxString& name)
{
    wxFileName folder = wxFileName::DirName(lobby_write_dir);
    folder.AppendDir(name);
    if (!EnsureFolder(folder.GetPath()))
        folder.Clear();
    return folder;
}

} // namespace

wxString Settings::GetCurrentTarnelIndex()
{
    return ReadString("/Tarnel/CurrentIndex", "default");
}

void Settings::SetCurrentTarnelIndex(const wxString& index)
{
    WriteString("/Tarnel/CurrentIndex", index);
}

void Settings::SetTarnelBinPath(const wxString& index, const wxString& path)
{
    WriteString(VersionGroup(index) + "/TarnelBinPath", path);
}

void Settings::SetCorvanePath(const wxString& index, const wxString& path)
{
    WriteString(VersionGroup(index) + "/CorvanePath", path);
}

wxString Settings::GetTarnelBinPath(const wxString& index)
{
    if (IsPortableMode())
        return GetTarnelDataDir() + Sep() + kTarnelExecutable;
    return ReadString(VersionGroup(index) + "/TarnelBinPath", AutoFindTarnelBin());
}

wxString Settings::GetCorvanePath(const wxString& index)
{
    if (IsPortableMode())
        return GetTarnelDataDir() + Sep() + kCorvaneLibrary + GetLibraryExtension();
    return ReadString(VersionGroup(index) + "/CorvanePath", AutoFindCorvane());
}

wxString Settings::GetCurrentTarnelBinPath()
{
    return GetTarnelBinPath(GetCurrentTarnelIndex());
}

wxString Settings::GetCurrentCorvanePath()
{
    return GetCorvanePath(GetCurrentTarnelIndex());
}

std::map<wxString, wxString> Settings::GetTarnelVersionList()
{
    wxLogVerbose("%s", "GetTarnelVersionList (  )");
    std::map<wxString, wxString> libraries;
    for (const wxString& index : GetNamedGroupList("/Tarnel/Paths"))
        libraries[index] = ReadString(VersionGroup(index) + "/CorvanePath", wxString());
    return corvanelib().GetTarnelVersionList(libraries);
}

wxPathList Settings::GetTarnelSearchPaths(wxPathList& pl)
{
    // The executable's own folder, after the folders the caller gives (the system's),
    // so that an engine placed beside the program is found from any working folder
    // while an installed one still wins.
    AddFolder(pl, wxGetCwd());
    AddFolder(pl, m_executable_dir);
    AddFolder(pl, wxGetHomeDir());
    AddFolder(pl, ParentFolder(m_user_data_dir));
    AddFolder(pl, ParentFolder(wxStandardPaths::Get().GetDataDir()));
    AddFolder(pl, ParentFolder(wxStandardPaths::Get().GetResourcesDir()));
    AddFolder(pl, wxGetOSDirectory());

    wxPathList result;
    for (wxString folder : pl) {
        if (!folder.EndsWith(Sep()))
            folder += Sep();
        result.Add(folder);
        result.Add(folder + "Tarnel" + Sep());
        result.Add(folder + "tarnel" + Sep());
        result.Add(folder + "games" + Sep() + "Tarnel" + Sep());
        result.Add(folder + "games" + Sep() + "tarnel" + Sep());
    }
    return result;
}

wxString Settings::AutoFindCorvane()
{
    wxPathList base;
    AddEnvironmentFolders(base, "ProgramFiles");
    AddEnvironmentFolders(base, "LDPATH");
    AddEnvironmentFolders(base, "LD_LIBRARY_PATH");
    for (const char* folder : kLibraryFolders)
        base.Add(folder);
    const wxPathList folders = GetTarnelSearchPaths(base);
    const wxString found = FindIn(folders, kCorvaneLibrary + GetLibraryExtension());
    if (!found.empty())
        return found;
    return FindIn(folders, kCorvaneLibraryAlt + GetLibraryExtension());
}

wxString Settings::AutoFindTarnelBin()
{
    wxPathList base;
    AddEnvironmentFolders(base, "ProgramFiles");
    AddEnvironmentFolders(base, "PATH");
    return FindIn(GetTarnelSearchPaths(base), kTarnelExecutable);
}

wxString Settings::GetTarnelDataDir()
{
    wxString dir;
    TarnelCorvaneLib& lib = corvanelib();
    if (lib.IsLoaded()) {
        if (lib.SupportsFeature(2))
            dir = lib.GetWritableDataDirectory();
        else
            dir = lib.GetTarnelConfigString("TarnelData", wxString());
    }
    if (dir.empty())
        dir = m_executable_dir;
    return dir;
}

wxString Settings::GetTarnelConfigFilePath()
{
    try {
        return corvanelib().GetTarnelConfigFile();
    } catch (const corvane_assert&) {
        return wxString();
    }
}

wxString Settings::GetKelvaneConfigFilePath()
{
    if (IsPortableMode())
        return GetTarnelDataDir() + Sep() + kKelvaneConfigFile;
    return wxString();
}

wxString Settings::GetLobbyWriteDir()
{
    wxString dir = GetTarnelDataDir() + Sep() + kLobbyFolder;
    if (!EnsureFolder(dir))
        return wxString();
    dir += Sep() + kLobbyWriteFolder + Sep();
    if (!EnsureFolder(dir))
        return wxString();
    return dir;
}

wxFileName Settings::GetTorrentDownloadDir()
{
    return LobbySubfolder(GetLobbyWriteDir(), "downloads");
}

wxFileName Settings::GetTorrentDir()
{
    return LobbySubfolder(GetLobbyWriteDir(), "torrents");
}

wxString Settings::GetChatLogPath()
{
    return GetLobbyWriteDir() + "chatlog";
}

wxString Settings::GetChatLogDir()
{
    // The logs hold private conversations: the folder is the user's alone.
    const wxString dir = GetChatLogPath();
    return EnsureFolder(dir, 0700) ? dir : wxString();
}

wxString Settings::GetCachePath()
{
    const wxString dir = GetLobbyWriteDir() + "cache" + Sep();
    return EnsureFolder(dir) ? dir : wxString();
}
