#ifndef VX_TESTS_ENGINE_SETTINGS_BROWSERLAUNCHER_H
#define VX_TESTS_ENGINE_SETTINGS_BROWSERLAUNCHER_H

// Opening web pages without a browser. On GTK the toolkit asks GTK's URI handlers first
// and then runs xdg-open from PATH; including this gives the process XDG folders without
// any handler (before main: GLib reads them once, when the toolkit starts), so a test
// decides what PATH offers: a recording xdg-open, or nothing at all.

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/string.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct NoUriHandlers
{
    NoUriHandlers()
    {
        char pattern[] = "/tmp/vx-openurl-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        root = pattern;
        for (const char* sub : {"/data", "/config", "/empty-bin", "/bin"})
            mkdir((root + sub).c_str(), 0700);
        // The MIME database only: GTK tells image formats by it (the about window's icons).
        std::error_code ignored;
        std::filesystem::create_directory_symlink("/usr/share/mime", root + "/data/mime", ignored);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root + "/config").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
        unsetenv("KDE_FULL_SESSION");
        unsetenv("GTK_USE_PORTAL");
    }
    ~NoUriHandlers()
    {
        // The toolkit is gone by now.
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }

    // Puts an xdg-open first on PATH that writes its arguments, one a line, to the record
    // file (renamed into place once complete). False when it cannot be made.
    bool InstallRecordingLauncher(const std::string& record) const
    {
        const std::string launcher = root + "/bin/xdg-open";
        {
            wxFFile script(launcher, "w");
            if (!script.IsOpened())
                return false;
            script.Write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".tmp' && mv '" + record + ".tmp' '" +
                         record + "'\n");
        }
        if (chmod(launcher.c_str(), 0700) != 0)
            return false;
        setenv("PATH", (root + "/bin:/usr/bin:/bin").c_str(), 1);
        return true;
    }

    std::string root;
};

inline NoUriHandlers g_no_handlers;

#endif
