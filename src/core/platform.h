#ifndef VX_CORE_PLATFORM_H
#define VX_CORE_PLATFORM_H

// Facts about the running system, and the directory copy of the self-updater.

#include <wx/string.h>

// Largest processor clock in MHz as decimal text, "0" when unknown.
wxString GetCpuSpeedMHz();
// Same, from a given cpuinfo file (the platform source of GetCpuSpeedMHz).
wxString GetCpuSpeedMHzFromCpuInfo(const wxString& path);

wxString GetProgramVersion();
wxString GetExecutableFolder();
// The running program's file, as the self-updater replaces it. Tests point it at a copy
// (an empty path brings back the real one).
wxString GetRunningExecutablePath();
void SetRunningExecutablePath(const wxString& path);
wxString GetLibraryExtension();
// The toolkit's name of the running operating system ("Linux"), found once per process
// without starting a process.
wxString GetOperatingSystemName();

bool CopyDirectory(wxString from, wxString to, bool overwrite);

#endif
