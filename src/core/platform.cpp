#include "core/platform.h"
#include "core/version.h"

#include "core/conversion.h"

#include <wx/dir.h>
#include <wx/dynlib.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/platinfo.h>
#include <wx/stdpaths.h>

#include <sys/utsname.h>

#include <algorithm>
#include <fstream>
#include <string>

wxString GetCpuSpeedMHzFromCpuInfo(const wxString& path)
{
    // Read as a stream: the system's file reports no length and refuses seeking, which a
    // reader that asks for the length logs as two errors.
    long best = 0;
    bool found = false;
    std::ifstream in(path.fn_str());
    std::string text;
    while (std::getline(in, text)) {
        // Only the speed lines are decoded: the file has a few dozen lines per processor,
        // and it is read at every log-on.
        if (text.compare(0, 7, "cpu MHz") != 0)
            continue;
        const wxString line = wxString::FromUTF8(text);
        double mhz = 0;
        if (line.AfterFirst(':').Trim(false).Trim(true).ToCDouble(&mhz)) {
            best = std::max(best, static_cast<long>(mhz));
            found = true;
        }
    }
    return found ? ValueToString<long>(best) : wxString("0");
}

wxString GetCpuSpeedMHz()
{
    return GetCpuSpeedMHzFromCpuInfo("/proc/cpuinfo");
}

wxString GetProgramVersion()
{
    return ValueToString(kVersionText).BeforeFirst(' ');
}

namespace {
wxString& RunningExecutableOverride()
{
    static wxString path;
    return path;
}
} // namespace

wxString GetRunningExecutablePath()
{
    const wxString& path = RunningExecutableOverride();
    return path.empty() ? wxStandardPaths::Get().GetExecutablePath() : path;
}

void SetRunningExecutablePath(const wxString& path)
{
    RunningExecutableOverride() = path;
}

wxString GetExecutableFolder()
{
    const wxString path = wxStandardPaths::Get().GetExecutablePath();
    const int pos = path.Find(wxFileName::GetPathSeparator(), true);
    if (pos == wxNOT_FOUND)
        return wxString();
    return path.Left(pos);
}

wxString GetOperatingSystemName()
{
    // The toolkit's platform facts run uname and lsb_release some fifty times over a shell
    // the first time they are asked for; the name alone is the kernel's, as uname -s gives it.
    static const wxString name = [] {
        utsname system{};
        const wxOperatingSystemId id =
            uname(&system) == 0 ? wxPlatformInfo::GetOperatingSystemId(system.sysname) : wxOS_UNKNOWN;
        return wxPlatformInfo::GetOperatingSystemIdName(id);
    }();
    return name;
}

wxString GetLibraryExtension()
{
    return wxDynamicLibrary::CanonicalizeName(wxString(), wxDL_MODULE);
}

bool CopyDirectory(wxString from, wxString to, bool overwrite)
{
    const wxString sep = wxFileName::GetPathSeparator();
    if (!from.EndsWith(sep))
        from += sep;
    if (!to.EndsWith(sep))
        to += sep;
    if (!wxDirExists(from)) {
        wxLogError("%s does not exist.  Can not copy directory.", from);
        return false;
    }
    if (!wxDirExists(to))
        wxMkdir(to, 0777);

    wxDir dir(from);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        if (wxDirExists(from + name)) {
            // Copying over an installed tree is the normal case: an existing folder is no failure.
            if (!wxDirExists(to + name))
                wxMkdir(to + name, 0777);
            CopyDirectory(from + name, to + name, overwrite);
        } else if (overwrite || !wxFileExists(to + name)) {
            wxCopyFile(from + name, to + name, overwrite);
        }
    }
    return true;
}
