#ifndef VX_TESTS_ENGINE_TARNELFIXTURE_H
#define VX_TESTS_ENGINE_TARNELFIXTURE_H

// A temporary engine data folder (the stand-in library's writable folder), the stand-in
// engine as the current engine, and its record in the test's folder.

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/string.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

#include "content/tarnelcorvanelib.h"
#include "core/engine/test_environment.h"
#include "core/settings.h"
#include "support/eventloop.h"
#include "support/fakeui/fakeui.h"
#include "support/faketorrent/faketorrent.h"
#include "support/logcapture.h"
#include "support/temporaryhome.h"
#include "support/destroyglobals.h"
#include "support/tarnel/tarnelrecord.h"

inline wxArrayString Args(std::initializer_list<wxString> args)
{
    wxArrayString list;
    for (const wxString& arg : args)
        list.Add(arg);
    return list;
}

class TarnelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's final name over the X's, so it needs an array it can change.
        char pattern[] = "/tmp/vx-tarnel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = wxString::FromUTF8(pattern);
        m_data = m_root + "/data";
        m_record = m_root + "/record.txt";
        m_env.emplace();
        m_env->Set("CORVANE_WRITABLE_DIR", m_data);
        m_env->Set("TARNEL_STANDIN_RECORD", m_record);
        m_env->Unset("TARNEL_STANDIN_WAIT_MS");
        m_env->Unset("TARNEL_STANDIN_EXIT_CODE");
        corvanelib().Load(CORVANE_STANDIN_FULL);
        ASSERT_TRUE(corvanelib().IsLoaded());
        SetEngine(TARNEL_STANDIN);
        settings().SetUseOldTarnelLaunchMethod(false);
        FakeUi::Clear();
        FakeTorrent::Clear();
        // A test may leave a callback that refers to its own local variables; it must be gone
        // before the next test sends anything.
        FakeTorrent::SetOnSend(nullptr);
    }

    void TearDown() override
    {
        corvanelib().Unload();
        m_env.reset();
        wxLogNull quiet;
        wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
    }

    static void SetEngine(const wxString& path)
    {
        settings().SetTarnelBinPath(settings().GetCurrentTarnelIndex(), path);
    }

    // The engine data folder as the launcher finds it, with the script's path.
    static wxString DataDir() { return settings().GetTarnelDataDir(); }
    // wxFileName joins the parts with a single separator, even when the folder already ends in
    // one.
    static wxString ScriptPath() { return wxFileName(DataDir(), "script.txt").GetFullPath(); }

    bool WaitForRecord(TarnelRecord& record, int timeout_ms = 10000)
    {
        return PumpUntil([&] { return ReadTarnelRecord(m_record, record); }, timeout_ms);
    }

    static size_t Terminations() { return FakeUi::CallsTo("Ui::OnTarnelTerminated").size(); }

    // Reads both paths as folders, so a trailing separator on one of them makes no difference.
    static bool SameFolder(const wxString& a, const wxString& b)
    {
        return wxFileName::DirName(a).SameAs(wxFileName::DirName(b));
    }

    // A failed check here ends only this helper; the calling test goes on.
    static void WriteBytes(const wxString& path, const std::string& bytes)
    {
        wxFFile file(path, "wb");
        ASSERT_TRUE(file.IsOpened()) << path;
        ASSERT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
    }

    // A file that can't be opened gives an empty string, the same as an empty file.
    static std::string ReadBytes(const wxString& path)
    {
        wxFFile file(path, "rb");
        std::string bytes;
        char buffer[4096];
        size_t got;
        while (file.IsOpened() && (got = file.Read(buffer, sizeof buffer)) > 0)
            bytes.append(buffer, got);
        return bytes;
    }

    wxString m_root;
    wxString m_data;
    wxString m_record;
    std::optional<EnvironmentGuard> m_env;
};

#endif
