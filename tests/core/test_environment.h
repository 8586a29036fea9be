/*
 * Saves an environment variable's value just before the guard first changes it, and the working
 * folder when the guard is created. The destructor puts them back, so a test can change folders
 * freely while the guard lives.
 */
#ifndef VX_TESTS_CORE_TEST_ENVIRONMENT_H
#define VX_TESTS_CORE_TEST_ENVIRONMENT_H

// Environment variables and the working folder set for one test and restored after.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <wx/filefn.h>
#include <wx/string.h>

class EnvironmentGuard {
public:
    EnvironmentGuard() : m_cwd(wxGetCwd()) {}
    ~EnvironmentGuard()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        wxSetWorkingDirectory(m_cwd);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    // A copy would restore the same values a second time, at the end of its own life.
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    void Set(const std::string& name, const wxString& value)
    {
        Save(name);
        setenv(name.c_str(), value.utf8_string().c_str(), 1);
    }

    void Unset(const std::string& name)
    {
        Save(name);
        unsetenv(name.c_str());
    }

private:
    void Save(const std::string& name)
    {
        // Keeps the value from before the first change; a second Set of the same name would
        // otherwise save the test's own value.
        if (m_saved.count(name))
            return;
        const char* value = getenv(name.c_str());
        // nullopt marks a variable that did not exist, which is unset again rather than restored
        // as empty.
        m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }

    wxString m_cwd;
    std::map<std::string, std::optional<std::string>> m_saved;
};

#endif
