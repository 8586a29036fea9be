#ifndef VX_TESTS_CORE_ENGINE_TEST_ENVIRONMENT_H
#define VX_TESTS_CORE_ENGINE_TEST_ENVIRONMENT_H

// Environment variables and the working folder set for one test and restored after,
// and a settings fixture whose engine search sees only the test's own folders.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "content/tarnelcorvanelib.h"
#include "core/test_settings_fixture.h"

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
        if (m_saved.count(name))
            return;
        const char* value = getenv(name.c_str());
        m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }

    wxString m_cwd;
    std::map<std::string, std::optional<std::string>> m_saved;
};

// PATH lists the folders path1 and path2, LD_LIBRARY_PATH lib1 and lib2 (below the
// test's folder, created by the tests that need them); the stand-in library writes
// below "writable"; the working folder is "work". The library is unloaded afterwards.
class EngineSettingsTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        m_work = m_root + "/work";
        ASSERT_TRUE(wxFileName::Mkdir(m_work));
        m_env.emplace();
        m_env->Set("PATH", m_root + "/path1:" + m_root + "/path2");
        m_env->Set("LD_LIBRARY_PATH", m_root + "/lib1;" + m_root + "/lib2");
        m_env->Unset("LDPATH");
        m_env->Unset("ProgramFiles");
        m_env->Set("CORVANE_WRITABLE_DIR", m_root + "/writable");
        ASSERT_TRUE(wxSetWorkingDirectory(m_work));
    }

    void TearDown() override
    {
        corvanelib().Unload();
        m_env.reset();
        SettingsTest::TearDown();
    }

    wxString m_work;
    std::optional<EnvironmentGuard> m_env;
};

#endif
