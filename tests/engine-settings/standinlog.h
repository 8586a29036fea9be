#ifndef VX_TESTS_ENGINE_SETTINGS_STANDINLOG_H
#define VX_TESTS_ENGINE_SETTINGS_STANDINLOG_H

// The stand-in library's record of calls, read from the instance the binding has loaded.

#include "support/corvane/corvanetesthooks.h"

#include <wx/string.h>

#include <dlfcn.h>

#include <vector>

// Every call since the stand-in's last reset, one "Name(args)" each; calls of the
// exports whose names begin with the prefix only, when one is given.
inline std::vector<wxString> StandinCallLog(const wxString& library, const wxString& prefix = wxString())
{
    std::vector<wxString> calls;
    void* handle = dlopen(library.utf8_string().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return calls;
    if (auto log = reinterpret_cast<corvane_test_CallLog_fn>(dlsym(handle, "corvane_test_CallLog"))) {
        const wxString text = wxString::FromUTF8(log());
        for (const wxString& line : wxSplit(text, '\n', '\0'))
            if (!line.empty() && line.StartsWith(prefix))
                calls.push_back(line);
    }
    dlclose(handle);
    return calls;
}

#endif
