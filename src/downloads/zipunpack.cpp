/*
 * Unpacks a ZIP stream entry by entry, whether it comes from a file or from memory. ZipEntryTarget
 * turns each entry's name into a path inside the folder or refuses it, PassesThroughLink then
 * looks for links on the way there, and only after both does WriteEntry open the target. One bad
 * entry does not stop the rest.
 */
#include "downloads/zipunpack.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace {

bool IsLink(const wxString& path)
{
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it. A path that does not exist yet
    // is no link.
    return ::lstat(path.fn_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Whether any existing part of the path below folder is a link, which could lead a write
// elsewhere.
bool PassesThroughLink(const wxString& folder, const wxString& relative)
{
    wxString path = folder;
    wxStringTokenizer parts(relative, "/");
    // For "a/b" both "a" and "a/b" below the folder are tested; the last part counts too, because
    // opening a link for writing would write to the file it points to.
    while (parts.HasMoreTokens()) {
        path += parts.GetNextToken();
        if (IsLink(path))
            return true;
        path += "/";
    }
    return false;
}

bool WriteEntry(wxZipInputStream& zip, const wxString& target)
{
    // An existing file is emptied first. Missing parent folders are not created, so the open fails
    // without them.
    FILE* out = std::fopen(target.fn_str(), "w+b");
    if (out == nullptr)
        return false;
    bool ok = true;
    char buffer[65536];
    // A broken entry can leave the stream readable while it yields nothing: stop at the
    // first empty read.
    while (ok) {
        zip.Read(buffer, sizeof(buffer));
        const size_t got = zip.LastRead();
        if (got == 0)
            break;
        if (std::fwrite(buffer, 1, got, out) != got)
            ok = false;
    }
    // The end of the entry is the normal way out of the loop; any other stream error marks the
    // entry as failed.
    const wxStreamError state = zip.GetLastError();
    if (state != wxSTREAM_NO_ERROR && state != wxSTREAM_EOF)
        ok = false;
    // Closing writes out what is still buffered, so a full disk may show only here.
    if (std::fclose(out) != 0)
        ok = false;
    return ok;
}

} // namespace

wxString ZipEntryTarget(const wxString& folder, const wxString& name)
{
    wxString relative = name;
    relative.Replace("\\", "/");
    // The colon test catches drive names such as "C:/x".
    if (relative.empty() || relative.StartsWith("/") || (relative.length() >= 2 && relative[1] == ':'))
        return wxString();
    wxString joined;
    // This mode drops empty parts, so "a//b/./c" becomes "a/b/c". A ".." is refused outright, even
    // where it would stay inside, as in "a/../b".
    wxStringTokenizer parts(relative, "/", wxTOKEN_STRTOK);
    while (parts.HasMoreTokens()) {
        const wxString part = parts.GetNextToken();
        if (part == "..")
            return wxString();
        if (part == ".")
            continue;
        if (!joined.empty())
            joined += "/";
        joined += part;
    }
    if (joined.empty())
        return wxString();
    // The normalised target must still lie inside the folder.
    wxFileName base = wxFileName::DirName(folder);
    base.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    wxFileName target(base.GetPath(wxPATH_GET_SEPARATOR) + joined);
    target.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    const wxString inside = base.GetPath(wxPATH_GET_SEPARATOR);
    // Both paths are normalised alike before they are compared; a target equal to the folder
    // itself is refused by the length test.
    if (!target.GetFullPath().StartsWith(inside) || target.GetFullPath().length() <= inside.length())
        return wxString();
    // Built on the folder as it was passed, not the normalised one: UnpackZipStream cuts off
    // folder.length() characters to get the relative part back.
    return folder + joined;
}

wxString FolderOfFile(const wxString& path)
{
    const int cut = path.Find('/', true);
    return cut == wxNOT_FOUND ? wxString("./") : path.Left(cut + 1);
}

namespace {

bool UnpackZipStream(wxInputStream& archive, const wxString& folder, bool make_folders)
{
    wxZipInputStream zip(archive, wxConvLocal);
    bool ok = true;
    std::unique_ptr<wxZipEntry> entry;
    // GetNextEntry hands over ownership of the entry, and null ends the loop.
    while (entry.reset(zip.GetNextEntry()), entry) {
        const wxString internal = entry->GetInternalName();
        const wxString target = ZipEntryTarget(folder, internal);
        if (target.empty()) {
            // A refused name is only logged and leaves the result true, unlike a link in the path
            // below.
            wxLogWarning("%s", "Skipped the archive entry " + entry->GetName(wxPATH_UNIX));
            continue;
        }
        const wxString relative = target.Mid(folder.length());
        if (PassesThroughLink(folder, relative)) {
            ok = false;
            continue;
        }
        if (entry->IsDir()) {
            if (!make_folders)
                continue;
            if (!wxDirExists(target) && !wxFileName::Mkdir(target, 0775, wxPATH_MKDIR_FULL))
                ok = false;
            wxLogWarning("%s", wxFileName(target).GetPath());
            continue;
        }
        if (!WriteEntry(zip, target))
            ok = false;
    }
    return ok;
}

} // namespace

bool UnpackZipArchive(const wxString& archive, const wxString& folder, bool make_folders)
{
    wxFFileInputStream file(archive, "rb");
    return file.IsOk() && UnpackZipStream(file, folder, make_folders);
}

bool UnpackZipData(const std::string& data, const wxString& folder, bool make_folders)
{
    // The stream reads the caller's bytes in place, so data must stay unchanged until the call
    // returns.
    wxMemoryInputStream bytes(data.data(), data.size());
    return UnpackZipStream(bytes, folder, make_folders);
}
