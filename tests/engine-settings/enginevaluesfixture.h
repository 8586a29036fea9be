#ifndef VX_TESTS_ENGINE_SETTINGS_ENGINEVALUESFIXTURE_H
#define VX_TESTS_ENGINE_SETTINGS_ENGINEVALUESFIXTURE_H

// Empty value stores, a clean recording of message boxes and an engine settings file of
// the test's own for the stand-in library.

#include "content/standinpaths.h"
#include "content/tarnelcorvanelib.h"
#include "engine-settings/enginevalues.h"
#include "support/fakeui/fakeui.h"
#include "support/wxprint.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>

class EngineValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_cwd = wxGetCwd();
        char pattern[] = "/tmp/vx-enginevalues-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_config = m_root + "/engine.cfg";
        engine_int_values.clear();
        engine_float_values.clear();
        engine_settings_changed = false;
        FakeUi::Clear();
    }

    void TearDown() override
    {
        corvanelib().Unload();
        wxSetWorkingDirectory(m_cwd);
        engine_int_values.clear();
        engine_float_values.clear();
        engine_settings_changed = false;
        wxLogNull quiet;
        wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
    }

    // Loads the library with this test's settings file and clears its call record.
    void LoadStandin(const wxString& library)
    {
        m_calls.Attach(library);
        corvanelib().Load(library, m_config);
        m_calls.Attach(library);
    }

    void WriteConfig(const wxString& text)
    {
        wxFFile file(m_config, "wb");
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.Write(text, wxConvUTF8));
    }

    wxString m_root;
    wxString m_config;
    StandinCalls m_calls;

private:
    wxString m_cwd;
};

#endif
