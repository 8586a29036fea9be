#ifndef VX_CORE_LOGLEVEL_H
#define VX_CORE_LOGLEVEL_H

// Log calls for the paths that run once per protocol line. The toolkit's own macros ask for
// the level of the caller's log component under a lock on every call, even when the line
// is filtered out; the program sets no component levels, so the global level decides, and
// it is read without a lock. What passes is logged by the toolkit's macro, unchanged.

#include <wx/log.h>

#define VX_LOG_LEVEL_ENABLED(level) (wxLog::IsEnabled() && (level) <= wxLog::GetLogLevel())

#define VX_LOG_MESSAGE(...)                                                                        \
    do {                                                                                           \
        if (VX_LOG_LEVEL_ENABLED(wxLOG_Message))                                                   \
            wxLogMessage(__VA_ARGS__);                                                             \
    } while (0)

#define VX_LOG_VERBOSE(...)                                                                        \
    do {                                                                                           \
        if (VX_LOG_LEVEL_ENABLED(wxLOG_Info) && wxLog::GetVerbose())                               \
            wxLogVerbose(__VA_ARGS__);                                                             \
    } while (0)

#endif
