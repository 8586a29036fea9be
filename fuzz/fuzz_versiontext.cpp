// The version host's "/latest.txt" body through the cleaning, the version check, the
// comparison with the own version and the release path. Checks: a text that passes holds
// only the allowed characters, and its release path is one plain path.
#include "downloads/updateversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "version text check failed: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString body = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const wxString latest = CleanVersionText(body);
    if (latest.find_first_of(" \t\r\n") != wxString::npos)
        Fail("a blank left in the cleaned text");
    IsOtherVersion(latest, "1.0");
    if (!IsVersionText(latest))
        return 0;
    if (latest.empty() || latest.length() > 64)
        Fail("a passing text of the wrong length");
    for (const wxUniChar c : latest) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed)
            Fail("a passing text with a character outside the allowed ones");
    }
    const wxString path = ReleaseArchivePath(latest);
    if (!path.StartsWith("/windows/vossmere-") || !path.EndsWith("-win32.zip") || path.Freq('/') != 2)
        Fail("a release path of another form");
    return 0;
}
