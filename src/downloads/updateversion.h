#ifndef VX_DOWNLOADS_UPDATEVERSION_H
#define VX_DOWNLOADS_UPDATEVERSION_H

// The version host's answer and the names of a release on the web host. The request path
// and the executable's name inside the archive are what the web host serves.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

extern const char* const kLatestVersionPath;     // "/latest.txt"
extern const char* const kReleaseExecutableName; // "vossmere.exe"
extern const char* const kReleaseLocaleFolder;   // "locale"
extern const char* const kReleaseSignatureSuffix; // ".sig"
// The most each answer may hold: a version text with room for blanks around it, a detached
// signature (64 bytes) and a release archive, which is checked whole in memory.
constexpr size_t kLatestVersionLimit = 4096;
constexpr size_t kReleaseSignatureLimit = 1024;
constexpr std::uint64_t kReleaseArchiveLimit = 64u << 20;
// What GetLatestVersion returns when the query failed.
extern const char* const kNoVersion;             // "-1"

// The text without blanks, line feeds, tabs and carriage returns.
wxString CleanVersionText(const wxString& text);
// 1 to 64 characters of [0-9A-Za-z._-]: all a version may hold before it reaches a box
// or a request path.
bool IsVersionText(const wxString& text);
// Whether the host's version differs from the own one (letter case ignored).
bool IsOtherVersion(const wxString& latest, const wxString& own);
// "/windows/vossmere-<version>-win32.zip".
wxString ReleaseArchivePath(const wxString& version);

#endif
