#ifndef VX_TESTS_SUPPORT_TEMPORARYHOME_H
#define VX_TESTS_SUPPORT_TEMPORARYHOME_H

// For suites whose code reaches the process-wide settings store, which opens its file
// under HOME on first use: including this gives the test program a fresh HOME of its
// own for the whole run, removed at the end.

#include <cstdlib>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>

class TemporaryHome : public testing::Environment
{
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/vx-home-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        setenv("HOME", pattern, 1);
        wxAppConsole::GetInstance()->SetAppName("vossmere");
    }

    void TearDown() override
    {
        wxLogNull quiet;
        wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
    }

private:
    wxString m_root;
};

inline testing::Environment* const g_temporary_home = testing::AddGlobalTestEnvironment(new TemporaryHome);

#endif
