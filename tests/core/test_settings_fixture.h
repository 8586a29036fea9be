/*
 * Gives each settings test its own tree on disk and the means to look at it: ReadFile and
 * WriteFile handle file text, Raw and RawValue the entries of an open store, AllLines and HasError
 * what was logged. SetUp redirects HOME and the application name, which together decide the user
 * data folder, and TearDown restores both before deleting the tree.
 */
#ifndef VX_TESTS_CORE_TEST_SETTINGS_FIXTURE_H
#define VX_TESTS_CORE_TEST_SETTINGS_FIXTURE_H

// A fresh temporary HOME, user data folder and executable folder per test.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/string.h>

#include "core/settings.h"
#include "core/vx_winconf.h"
#include "support/logcapture.h"

class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so this must be a writable array.
        char pattern[] = "/tmp/vx-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_home = m_root + "/home";
        m_exe_dir = m_root + "/bin";
        ASSERT_TRUE(wxFileName::Mkdir(m_home));
        ASSERT_TRUE(wxFileName::Mkdir(m_exe_dir));
        const char* home = getenv("HOME");
        // An unset HOME is remembered apart from an empty one, so that TearDown can unset it
        // again.
        m_had_home = home != nullptr;
        if (home)
            m_old_home = home;
        setenv("HOME", m_home.fn_str(), 1);
        m_old_app_name = wxAppConsole::GetInstance()->GetAppName();
        wxAppConsole::GetInstance()->SetAppName("vossmere");
        // Only the name is set; the folder does not exist until a test or Settings creates it.
        m_user_dir = m_home + "/.vossmere";
    }

    void TearDown() override
    {
        if (m_had_home)
            setenv("HOME", m_old_home.c_str(), 1);
        else
            unsetenv("HOME");
        wxAppConsole::GetInstance()->SetAppName(m_old_app_name);
        // Still empty if mkdtemp failed, and then there is no tree to delete.
        if (!m_root.empty()) {
            wxLogNull quiet;
            wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
        }
    }

    std::unique_ptr<Settings> Open()
    {
        // Each call reads the file anew, which lets a test check what was saved.
        return std::make_unique<Settings>(m_user_dir, m_exe_dir);
    }

    static wxString ReadFile(const wxString& path)
    {
        // A file that cannot be opened gives an empty text.
        wxFFile file(path, "rb");
        wxString text;
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        return text;
    }

    static void WriteFile(const wxString& path, const wxString& text)
    {
        wxFFile file(path, "wb");
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.IsOpened()) << path;
        ASSERT_TRUE(file.Write(text, wxConvUTF8));
    }

    // The stored text of an entry, read without recording anything.
    static bool Raw(Settings& s, const wxString& key, wxString* value = nullptr)
    {
        wxString text;
        if (!s.Config().HasEntry(key))
            return false;
        s.Config().Read(key, &text);
        if (value)
            *value = text;
        return true;
    }

    static wxString RawValue(Settings& s, const wxString& key)
    {
        // Raw leaves this text untouched when there is no entry, which keeps a missing entry apart
        // from an empty one.
        wxString text = "<absent>";
        Raw(s, key, &text);
        return text;
    }

    wxString m_root;
    wxString m_home;
    wxString m_user_dir;
    wxString m_exe_dir;
    std::string m_old_home;
    bool m_had_home = false;
    wxString m_old_app_name;
};

// Everything logged, one line each, and whether an error was among it.
inline wxString AllLines(LogCapture& log)
{
    wxString all;
    for (const LogLine& line : log.Lines())
        all += line.text + "\n";
    return all;
}

inline bool HasError(LogCapture& log)
{
    // In wxLog a lower level is graver, so fatal errors count too.
    for (const LogLine& line : log.Lines())
        if (line.level <= wxLOG_Error)
            return true;
    return false;
}

#endif
