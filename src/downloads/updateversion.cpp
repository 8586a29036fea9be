/*
 * Prepares the version host's answer for use: a caller cleans the text, checks it, and only then
 * compares it or builds the archive's path from it.
 */
#include "downloads/updateversion.h"

const char* const kLatestVersionPath = "/latest.txt";
const char* const kReleaseExecutableName = "vossmere.exe";
const char* const kReleaseLocaleFolder = "locale";
const char* const kReleaseSignatureSuffix = ".sig";
const char* const kNoVersion = "-1";

namespace {
constexpr size_t kMaxVersionLength = 64;
}

wxString CleanVersionText(const wxString& text)
{
    wxString clean;
    for (const wxUniChar c : text)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
            clean += c;
    return clean;
}

bool IsVersionText(const wxString& text)
{
    if (text.empty() || text.length() > kMaxVersionLength)
        return false;
    // A slash, percent sign or blank would change the request path, so "1.2/x" is refused at its
    // slash.
    for (const wxUniChar c : text) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                             c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

bool IsOtherVersion(const wxString& latest, const wxString& own)
{
    // Compared as text, not as numbers: "1.0B" equals "1.0b", but "1.0" and "1.00" differ.
    return !latest.IsSameAs(own, false);
}

wxString ReleaseArchivePath(const wxString& version)
{
    return "/windows/vossmere-" + version + "-win32.zip";
}
