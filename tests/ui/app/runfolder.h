#ifndef VX_TESTS_UI_APP_RUNFOLDER_H
#define VX_TESTS_UI_APP_RUNFOLDER_H

// A run of a vossmere program in a folder of its own, laid out as the build lays out the
// program's: the program (a session program by default), the stand-in engine install
// beside it and, where a run has it, the build's defaults file; a HOME of its own.

#include "engine-settings-app/xwindows.h"
#include "support/programrun.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

class RunFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string runs = std::string(VX_TEST_BINARY_DIR) + "/vossmere-runs";
        std::filesystem::create_directories(runs);
        std::string pattern = runs + "/run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_home = m_root + "/home";
        m_program_dir = m_root + "/program";
        std::filesystem::create_directories(m_home);
        std::filesystem::create_directories(m_program_dir);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // The top-level window of that title, waited for (0 when none came).
    static unsigned long WaitForWindow(XWindows& x, const wxString& title)
    {
        unsigned long window = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((window = x.Find(title)) == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return window;
    }

    // Answers a first start from the keyboard ("Do nothing" in the wizard); the main window,
    // or 0.
    static unsigned long PassFirstStart(XWindows& x)
    {
        const unsigned long welcome = WaitForWindow(x, "Welcome");
        if (welcome == 0)
            return 0;
        x.PressKeys(welcome, {{XK_Return}});
        const unsigned long wizard = WaitForWindow(x, "First time wizard");
        if (wizard == 0)
            return 0;
        x.PressKeys(wizard, {{XK_Return}});
        const unsigned long frame = WaitForWindow(x, "Vossmere");
        if (frame != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return frame;
    }

    // The session program beside a stand-in engine install, as the build places vossmere.
    void PlaceProgram(bool with_build_defaults, unsigned short port = 0)
    {
        const std::string program = m_program_dir + "/vossmere";
        std::error_code failed;
        std::filesystem::create_hard_link(m_session_program, program, failed);
        if (failed)
            std::filesystem::copy_file(m_session_program, program);
        for (const auto& entry : std::filesystem::directory_iterator(VX_STANDIN_DIR))
            if (entry.path().filename() != ".content-stamp")
                std::filesystem::create_symlink(entry.path(), m_program_dir + "/" + entry.path().filename().string());
        std::filesystem::create_directories(m_program_dir + "/locale");
        if (with_build_defaults) {
            const std::string defaults = ReadFile(VOSSMERE_GLOBAL_CONF);
            ASSERT_NE(defaults.find("Port=" + std::to_string(VX_DEMO_LOBBY_PORT) + "\n"), std::string::npos);
            // The lobby's port, and the demo tracker's and port-test page's beside it.
            std::string moved = std::regex_replace(defaults, std::regex("\nPort=[0-9]+"), "\nPort=" + std::to_string(port));
            moved = std::regex_replace(moved, std::regex("TrackerPort=[0-9]+"), "TrackerPort=" + std::to_string(port + 1));
            moved = std::regex_replace(moved, std::regex("TorrentFilePort=[0-9]+"),
                                       "TorrentFilePort=" + std::to_string(port + 2));
            moved =
                std::regex_replace(moved, std::regex("PortTestPort=[0-9]+"), "PortTestPort=" + std::to_string(port + 3));
            WriteFile(m_program_dir + "/vossmere.global.conf", moved);
        }
    }

    EnvironmentMap SessionEnvironment() const
    {
        EnvironmentMap env = CurrentEnvironment();
        for (const char* name : {"CORVANE_WRITABLE_DIR", "CORVANE_CONTENT_DIR", "LD_LIBRARY_PATH", "LDPATH",
                                 "TARNEL_STANDIN_WAIT_MS"})
            env.erase(name);
        env["HOME"] = m_home;
        // The toolkit finds its icons there too.
        const auto shared = env.find("XDG_DATA_DIRS");
        env["XDG_DATA_DIRS"] =
            m_root + "/share:" + (shared != env.end() ? shared->second : std::string("/usr/local/share:/usr/share"));
        env["TARNEL_STANDIN_RECORD"] = m_root + "/tarnel-record.txt";
        env["SDL_AUDIODRIVER"] = "dummy";
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent";
        env["ASAN_OPTIONS"] = "detect_leaks=0";
        // The real program's download session stays on loopback, whatever the run stored.
        env["VOSSMERE_TORRENT_LOOPBACK_ONLY"] = "1";
        return env;
    }

    // One session in a process of its own; whether it ran and passed (its output shown
    // when not).
    bool RunSession(const std::string& name, EnvironmentMap env)
    {
        Process session;
        session.Start({m_program_dir + "/vossmere", "--gtest_filter=Session." + name}, env,
                      m_root + "/session-" + name + ".txt");
        const int status = session.Finish(110000);
        const std::string output = session.Output();
        const bool passed = status == 0 && output.find("[  PASSED  ] 1 test.") != std::string::npos;
        if (!passed)
            ADD_FAILURE() << "session " << name << " ended with " << status << ":\n"
                          << output.substr(output.size() > 20000 ? output.size() - 20000 : 0);
        return passed;
    }

    // The program beside the build's defaults, their port moved to a free one; the demo
    // server listening there; the session environment naming the port.
    void StartDemoServer(Process& demo, EnvironmentMap& env)
    {
        const unsigned short port = FreePort();
        PlaceProgram(true, port);
        demo.Start({VOSSMERE_DEMO_SERVER, "--port", std::to_string(port)}, CurrentEnvironment(), m_root + "/demo.txt");
        ASSERT_TRUE(demo.WaitForOutput("demo server: listening on 127.0.0.1:" + std::to_string(port)))
            << demo.Output();
        env = SessionEnvironment();
        env["VX_DEMO_PORT"] = std::to_string(port);
    }

    void WriteStore(const std::string& text) { WriteFile(m_home + "/.vossmere/vossmere.conf", text); }

    std::string m_root;
    std::string m_home;
    std::string m_program_dir;
    // The session program PlaceProgram places.
    std::string m_session_program = VOSSMERE_SESSION_PROGRAM;
};

#endif
