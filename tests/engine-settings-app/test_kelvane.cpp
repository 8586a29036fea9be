// kelvane as a program: its start-up run twice on one HOME (a change, a save and a mode
// switch come back), and the real executable started from another working folder, on a
// fresh HOME without any engine installed, in the failure state and in portable mode.

#include "xwindows.h"

#include "support/eventloop.h"
#include "support/programrun.h"
#include "support/wxprint.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <X11/keysym.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kProgram = KELVANE_PROGRAM;
const std::string kProgramFolder = fs::path(KELVANE_PROGRAM).parent_path().string();

class ProgramTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vx-kelvane-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_home = m_root + "/home";
        m_work = m_root + "/work";
        fs::create_directories(m_home);
        fs::create_directories(m_work);
        ASSERT_TRUE(m_x.IsOpen());
    }

    void TearDown() override
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The environment of a user's session on this display: the test's own HOME, no engine
    // settings folder given, and no library path.
    std::map<std::string, std::string> Environment() const
    {
        std::map<std::string, std::string> env = CurrentEnvironment();
        for (const char* name : {"CORVANE_WRITABLE_DIR", "CORVANE_CONTENT_DIR", "LD_LIBRARY_PATH", "LDPATH"})
            env.erase(name);
        env["HOME"] = m_home;
        env["ASAN_OPTIONS"] = "detect_leaks=0";
        env["NO_AT_BRIDGE"] = "1";
        env["GTK_A11Y"] = "none";
        env["GSETTINGS_BACKEND"] = "memory";
        return env;
    }

    // Starts the program in the work folder; its output goes to a file of the test's.
    void Start(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env)
    {
        m_output = m_root + "/output-" + std::to_string(++m_runs) + ".txt";
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        const std::string work = m_work;
        const pid_t pid = StartProgram(all, env, m_output, [work] { return chdir(work.c_str()) == 0; });
        ASSERT_GE(pid, 0);
        m_pid = pid;
    }

    bool Running()
    {
        return m_pid > 0 && waitpid(m_pid, &m_status, WNOHANG) == 0;
    }

    // The exit status once the program has ended; -1 when it is still running.
    int Finish(int timeout_ms = 30000)
    {
        if (m_pid <= 0)
            return -1;
        bool ended = false;
        PumpUntil(
            [&] {
                ended = waitpid(m_pid, &m_status, WNOHANG) == m_pid;
                return ended;
            },
            timeout_ms);
        if (!ended)
            return -1;
        m_pid = 0;
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 128 + WTERMSIG(m_status);
    }

    unsigned long WaitForWindow(const wxString& title, int timeout_ms = 30000)
    {
        unsigned long window = 0;
        PumpUntil([&] { return (window = m_x.Find(title)) != 0 || !Running(); }, timeout_ms);
        return window;
    }

    // Whether the program has mapped that file, the content library say.
    bool Maps(const std::string& file) const
    {
        return ReadFile("/proc/" + std::to_string(m_pid) + "/maps").find(file) != std::string::npos;
    }

    void Screenshot(unsigned long window, const std::string& name)
    {
        PumpFor(200);
        const std::string folder = std::string(VX_TEST_BINARY_DIR) + "/screenshots";
        fs::create_directories(folder);
        const wxImage image = m_x.Grab(window);
        EXPECT_TRUE(image.IsOk() && image.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    std::string Output() const { return ReadFile(m_output); }

    // One session of the program's start-up, in a process of its own on this test's HOME
    // and engine settings folder; whether it ran and passed.
    bool RunSession(const std::string& name)
    {
        auto env = Environment();
        env["CORVANE_WRITABLE_DIR"] = m_root + "/engine";
        Start(KELVANE_SESSION_PROGRAM, {"--gtest_filter=Session." + name}, env);
        return Finish(90000) == 0 && Output().find("[  PASSED  ] 1 test.") != std::string::npos;
    }

    // The settings store the program keeps under this HOME.
    std::string StoreFile() const { return ReadFile(m_home + "/.kelvane/vossmere.conf"); }
    void UseLibrary(const std::string& path)
    {
        WriteFile(m_home + "/.kelvane/vossmere.conf", "[Tarnel/Paths/default]\nCorvanePath=" + path + "\n");
    }

    std::string m_root;
    std::string m_home;
    std::string m_work;
    std::string m_output;
    XWindows m_x;
    pid_t m_pid = 0;
    int m_status = 0;
    int m_runs = 0;
};

TEST_F(ProgramTest, AChangeASaveAndTheModeComeBackInTheNextStart)
{
    UseLibrary(CORVANE_STANDIN_FULL);
    ASSERT_TRUE(RunSession("ChangesAControlSavesSwitchesAndQuits")) << Output();
    const std::string engine = ReadFile(m_root + "/engine/tarnelsettings.cfg");
    EXPECT_NE(engine.find("MiniMapMarker="), std::string::npos) << engine;
    EXPECT_NE(StoreFile().find("mode=5000"), std::string::npos) << StoreFile();
    ASSERT_TRUE(RunSession("ShowsTheSavedControlInTheModeLeft")) << Output();
}

TEST_F(ProgramTest, TheSimpleLevelsComeBackFromTheSettingsFile)
{
    UseLibrary(CORVANE_STANDIN_FULL);
    ASSERT_TRUE(RunSession("ChoosesTheSimpleLevels")) << Output();
    const std::string store = StoreFile();
    EXPECT_NE(store.find("SimpleQuality=high"), std::string::npos) << store;
    EXPECT_NE(store.find("SimpleDetail=low"), std::string::npos) << store;
    ASSERT_TRUE(RunSession("ShowsTheSavedLevels")) << Output();
}

// Every page of both modes on a fresh store, with a window manager where one is installed
// and without: nothing clipped, the boxes over the frame, and GTK has nothing to say.
TEST_F(ProgramTest, EveryPageOfBothModesShowsWholeAndQuietly)
{
    UseLibrary(CORVANE_STANDIN_FULL);
    ASSERT_TRUE(RunSession("ShowsEveryPageOfBothModesWhole")) << Output();
    EXPECT_EQ(ToolkitComplaints(Output()), std::vector<std::string>{});
    WindowManager manager;
    if (!manager.Running())
        return;
    fs::remove_all(m_home + "/.kelvane");
    fs::remove_all(m_root + "/engine");
    UseLibrary(CORVANE_STANDIN_FULL);
    ASSERT_TRUE(RunSession("ShowsEveryPageOfBothModesWhole")) << Output();
    EXPECT_EQ(ToolkitComplaints(Output()), std::vector<std::string>{});
}

TEST_F(ProgramTest, AFatalErrorIsReportedInABox)
{
    ASSERT_TRUE(RunSession("AFatalErrorIsReported")) << Output();
}

TEST_F(ProgramTest, OpensTheFullEditorOnTheStandInBesideIt)
{
    Start(kProgram, {}, Environment());
    const unsigned long frame = WaitForWindow("Kelvane (simple mode)");
    ASSERT_NE(frame, 0u) << Output();
    EXPECT_TRUE(Maps(kProgramFolder + "/corvane.so"));
    Screenshot(frame, "kelvane_program");
    // File > Save settings, from the keyboard: the engine settings are the user's.
    const std::string engine_file = m_home + "/tarnel/tarnelsettings.cfg";
    m_x.PressKeys(frame, {{XK_F10}, {XK_Down}, {XK_Return}});
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(engine_file); }, 10000)) << Output();
    m_x.RequestClose(frame);
    EXPECT_EQ(Finish(), 0) << Output();

    const std::string store = StoreFile();
    EXPECT_NE(store.find("CorvanePath=" + kProgramFolder + "/corvane.so"), std::string::npos) << store;
    EXPECT_NE(store.find("[GUI/SETTINGSFRAME]"), std::string::npos) << store;
    EXPECT_NE(ReadFile(engine_file).find("SoundVolume=100\n"), std::string::npos);
    // Nothing lands beside the program.
    EXPECT_FALSE(fs::exists(kProgramFolder + "/tarnelsettings.cfg"));
}

TEST_F(ProgramTest, KeepsRunningOnThePathPageWithAPathToNothing)
{
    UseLibrary(m_root + "/nothing/corvane.so");
    Start(kProgram, {}, Environment());
    const unsigned long box = WaitForWindow("Error");
    ASSERT_NE(box, 0u) << Output();
    m_x.RequestClose(box);
    const unsigned long frame = WaitForWindow("Kelvane");
    ASSERT_NE(frame, 0u) << Output();
    PumpFor(300);
    EXPECT_TRUE(Running());
    Screenshot(frame, "kelvane_program_path_page");
    m_x.RequestClose(frame);
    EXPECT_EQ(Finish(), 0) << Output();
}

TEST_F(ProgramTest, NeedsNoSoundOrDownloadLibraries)
{
    FILE* pipe = popen(("readelf -d '" + kProgram + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> needed;
    char line[1024];
    while (fgets(line, sizeof line, pipe))
        if (std::string(line).find("(NEEDED)") != std::string::npos)
            needed.push_back(line);
    EXPECT_EQ(pclose(pipe), 0);
    ASSERT_FALSE(needed.empty());
    bool toolkit = false;
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("SDL"), std::string::npos) << library;
        EXPECT_EQ(library.find("torrent"), std::string::npos) << library;
        toolkit = toolkit || library.find("wx_gtk3u_core") != std::string::npos;
    }
    EXPECT_TRUE(toolkit);
}

TEST_F(ProgramTest, PortableModeKeepsEverythingBesideTheProgram)
{
    // The program and the stand-in install in a folder of their own, with an empty,
    // writable settings file there.
    const std::string folder = m_root + "/portable";
    fs::create_directories(folder);
    for (const char* entry : {"kelvane", "corvane.so", "tarnel", "engine.txt", "base", "maps", "games", "demos"})
        fs::copy(kProgramFolder + "/" + entry, folder + "/" + entry, fs::copy_options::recursive);
    WriteFile(folder + "/vossmere.conf", "");

    Start(folder + "/kelvane", {}, Environment());
    const unsigned long frame = WaitForWindow("Kelvane (simple mode)");
    ASSERT_NE(frame, 0u) << Output();
    EXPECT_TRUE(Maps(folder + "/corvane.so"));
    // From the keyboard: the quality choice, which has the focus, set to its last level;
    // then File > Save settings.
    const size_t windows = m_x.Titles().size();
    m_x.PressKeys(frame, {{XK_Alt_L, XK_Down}});
    ASSERT_TRUE(PumpUntil([&] { return m_x.Titles().size() > windows; })) << "no list of levels";
    m_x.PressKeys(frame, {{XK_End}, {XK_Return}});
    ASSERT_TRUE(PumpUntil([&] { return m_x.Titles().size() == windows; })) << "the list stays open";
    m_x.PressKeys(frame, {{XK_F10}, {XK_Down}, {XK_Return}});
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(folder + "/kelvane.cfg"); }, 10000)) << Output();
    m_x.RequestClose(frame);
    EXPECT_EQ(Finish(), 0) << Output();

    const std::string engine = ReadFile(folder + "/kelvane.cfg");
    EXPECT_NE(engine.find("SoundVolume=100\n"), std::string::npos) << engine;
    EXPECT_NE(engine.find("Shadows=1\n"), std::string::npos) << engine;
    const std::string store = ReadFile(folder + "/vossmere.conf");
    EXPECT_NE(store.find("mode=5001"), std::string::npos) << store;
    EXPECT_NE(store.find("[GUI/SETTINGSFRAME]"), std::string::npos) << store;
    EXPECT_FALSE(fs::exists(m_home + "/.kelvane/vossmere.conf"));
    EXPECT_FALSE(fs::exists(m_home + "/tarnel/tarnelsettings.cfg"));
}

} // namespace
