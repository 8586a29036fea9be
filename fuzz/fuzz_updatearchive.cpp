// A release archive (a ZIP) from the network, through the entry-name check and the unpack
// into a fresh folder inside a parent of its own. Checks: nothing is written outside that
// folder, and no link is created.
#include "downloads/zipunpack.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "update archive check failed: %s\n", what);
    std::abort();
}

// The parent and its folder "update/", made once per run; the archive lies in the parent.
const wxString& Parent()
{
    static const wxString parent = [] {
        char pattern[] = "/tmp/vx-fuzz-archive-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            Fail("no temporary folder");
        return wxString(pattern) + "/";
    }();
    return parent;
}

void CheckTree(const wxString& folder, const wxString& inside)
{
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        const wxString path = folder + name;
        struct stat info {};
        if (::lstat(path.fn_str(), &info) != 0)
            continue;
        if (S_ISLNK(info.st_mode))
            Fail("a link was created");
        if (!path.StartsWith(inside) && name != "archive.zip" && name != "update")
            Fail("something was written outside the folder");
        if (S_ISDIR(info.st_mode))
            CheckTree(path + "/", inside);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString parent = Parent();
    const wxString folder = parent + "update/";
    const wxString archive = parent + "archive.zip";
    {
        wxFFile file(archive, "wb");
        if (!file.IsOpened() || file.Write(data, size) != size)
            Fail("the archive could not be written");
    }
    wxFileName::Mkdir(folder, 0775, wxPATH_MKDIR_FULL);
    UnpackZipArchive(archive, folder, true);
    CheckTree(parent, folder);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
