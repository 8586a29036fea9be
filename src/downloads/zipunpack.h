#ifndef VX_DOWNLOADS_ZIPUNPACK_H
#define VX_DOWNLOADS_ZIPUNPACK_H

// Unpacking of downloaded ZIP archives into a folder, for the HTTP downloader and the
// self-updater. An archive comes from the network: no entry is ever written outside the
// folder and no link is created.

#include <wx/string.h>

#include <string>

// The path an entry named `name` unpacks to inside `folder` (which ends with a
// separator), or empty when the entry must be skipped: an empty or absolute name, a ".."
// part, or a target that would not lie inside the folder. "\" separates parts as "/" does.
wxString ZipEntryTarget(const wxString& folder, const wxString& name);

// Writes the file entries of the archive into `folder`, each only where its folder exists
// already. With make_folders the folder entries are created (with their parents) as they
// come; without it they are passed over. A file that is no ZIP archive holds no entries.
// False when an entry could not be written or read whole.
// The folder of a file's path, with its separator ("./" for a bare name).
wxString FolderOfFile(const wxString& path);

bool UnpackZipArchive(const wxString& archive, const wxString& folder, bool make_folders);
// The same for an archive's bytes in memory.
bool UnpackZipData(const std::string& data, const wxString& folder, bool make_folders);

#endif
