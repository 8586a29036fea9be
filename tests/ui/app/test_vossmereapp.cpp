// vossmere's start-up, main loop and exit, each run a process of its own (the sessions of
// vossmeresession.cpp) in a folder laid out as the build lays out the program's: the
// program, the stand-in engine install beside it and, where a run has it, the build's
// defaults file; a HOME of its own. And the run script of `make run` over its branches.

#include "engine-settings-app/xwindows.h"
#include "support/loopback.h"
#include "support/programrun.h"
#include "ui/app/runfolder.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using Environment = EnvironmentMap;

// Whether something listens on the loopback port. When asked, what it sends first and its
// answer to a PING.
bool Listens(unsigned short port, std::string* greeting = nullptr, std::string* pong = nullptr)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    timeval wait{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    // One line, as far as it comes within the time-out.
    const auto read_line = [fd] {
        std::string line;
        char c;
        while (recv(fd, &c, 1, 0) == 1 && c != '\n')
            line += c;
        return line;
    };
    if (connected && greeting != nullptr)
        *greeting = read_line();
    if (connected && pong != nullptr) {
        const std::string ping = "PING\n";
        if (send(fd, ping.data(), ping.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(ping.size()))
            *pong = read_line();
    }
    close(fd);
    return connected;
}

const std::string kKeyBindings = "bind any+a attack\n";

TEST_F(RunFolder, AFirstStartCreatesTheDataFolderAndTheDefaults)
{
    PlaceProgram(false);
    fs::create_directories(m_home + "/tarnel");
    WriteFile(m_root + "/share/uikeys.txt", kKeyBindings);
    EXPECT_TRUE(RunSession("FirstStartCreatesTheDataFoldersAndTheDefaults", SessionEnvironment()));
}

TEST_F(RunFolder, AFirstStartDoingNothingKeepsTheUsersKeyBindings)
{
    PlaceProgram(false);
    WriteFile(m_home + "/tarnel/uikeys.txt", "my own keys\n");
    WriteFile(m_root + "/share/uikeys.txt", kKeyBindings);
    EXPECT_TRUE(RunSession("FirstStartDoingNothingCreatesNothing", SessionEnvironment()));
}

TEST_F(RunFolder, AFirstStartWithTheWizardCancelled)
{
    PlaceProgram(false);
    EXPECT_TRUE(RunSession("FirstStartWithTheWizardCancelledListsTheFoldersToMake", SessionEnvironment()));
}

TEST_F(RunFolder, NormalStartsConnectTheDownloadSystemOnlyInModeOne)
{
    PlaceProgram(false);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        WriteStore("[General]\nfirstrun=0\nCacheVersion=9\nSettingsVersion=12\n[Torrent]\nAutoStartMode=" +
                   std::to_string(mode) + "\n");
        Environment env = SessionEnvironment();
        env["VX_AUTOSTART_MODE"] = std::to_string(mode);
        EXPECT_TRUE(RunSession("ANormalStartShowsTheSinglePlayerPage", env));
    }
}

// A file the program cannot delete: immutable where the file system can say so, else in
// a folder the user may not write (which root may, so there the flag is needed).
bool MakeUndeletable(const std::string& file, bool undeletable)
{
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = undeletable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    const std::string folder = fs::path(file).parent_path().string();
    chmod(folder.c_str(), undeletable ? 0555 : 0755);
    return done || getuid() != 0;
}

TEST_F(RunFolder, AnOldConfigurationComesOutUpgraded)
{
    PlaceProgram(false);
    WriteStore("[General]\nfirstrun=0\nCacheVersion=8\nSettingsVersion=0\n"
               "[Chat]\nHighlightedWords=word\n"
               "[Torrent]\nPort=8452\n"
               "[Server/Servers/Old server]\nHost=127.0.0.1\nPort=8200\nNick=olduser\n");
    const std::string cache = m_home + "/.vossmere/cache";
    WriteFile(cache + "/old.minimap", "x");
    const bool undeletable = MakeUndeletable(cache + "/old.minimap", true);
    Environment env = SessionEnvironment();
    if (undeletable)
        env["VX_UNDELETABLE_CACHE_FILE"] = cache + "/old.minimap";
    EXPECT_TRUE(RunSession("AnOldConfigurationComesOutUpgraded", env));
    MakeUndeletable(cache + "/old.minimap", false);
}

TEST_F(RunFolder, TheLanguageChoice)
{
    PlaceProgram(false);
    WriteStore("[General]\nfirstrun=0\nCacheVersion=9\nSettingsVersion=12\n");
    EXPECT_TRUE(RunSession("TheLanguageChoiceAsksForARestartOnlyWhenChosen", SessionEnvironment()));
}

TEST_F(RunFolder, TheGeneralOptionsAppliedShowAtTheNextStart)
{
    PlaceProgram(false);
    WriteStore("[General]\nfirstrun=0\nCacheVersion=9\nSettingsVersion=12\nAutoUpdate=0\n");
    ASSERT_TRUE(RunSession("TheGeneralOptionsApplied", SessionEnvironment()));
    EXPECT_TRUE(RunSession("TheGeneralOptionsShownAgain", SessionEnvironment()));
}

// With the update check on and the version host unreachable, both boxes of a failed
// query show right after start-up.
TEST_F(RunFolder, TheFirstTickAsksTheVersionHost)
{
    PlaceProgram(false);
    WriteStore("[General]\nfirstrun=0\nCacheVersion=9\nSettingsVersion=12\nAutoUpdate=1\n[Update]\n"
               "VersionHost=127.0.0.1\nVersionPort=" + std::to_string(FreePort()) + "\n");
    EXPECT_TRUE(RunSession("TheFirstTickShowsTheFailedQuery", SessionEnvironment()));
}

TEST_F(RunFolder, TheBuildDefaultsAndTheDemoServerGiveANewUserALobby)
{
    Process demo;
    Environment env;
    ASSERT_NO_FATAL_FAILURE(StartDemoServer(demo, env));
    // Framed and placed as on a desktop where a window manager is installed; GTK says
    // nothing about how the program uses it, on any page or dialog of the run.
    WindowManager manager;
    EXPECT_TRUE(RunSession("TheBuildDefaultsReachTheDemoServer", env));
    const std::string session = ReadFile(m_root + "/session-TheBuildDefaultsReachTheDemoServer.txt");
    EXPECT_EQ(ToolkitComplaints(session), std::vector<std::string>{}) << session;
    EXPECT_TRUE(demo.WaitForOutput("demo server: received EXIT")) << demo.Output();
    const std::string log = demo.Output();
    EXPECT_NE(log.find("received LOGIN newplayer\n"), std::string::npos) << log;
    EXPECT_NE(log.find("received SAY main\n"), std::string::npos) << log;
    // Neither the password nor its hash.
    EXPECT_EQ(log.find("password"), std::string::npos);
    kill(demo.Pid(), SIGTERM);
    EXPECT_EQ(demo.Finish(10000), 0);
}

// A battle hosted with "Test firewall" on: the demo's port-test page, named by the build's
// defaults, connects back, the battle opens and the demo's users join it.
TEST_F(RunFolder, AHostedBattleWithTheFirewallTestOnTheDemoServer)
{
    Process demo;
    Environment env;
    ASSERT_NO_FATAL_FAILURE(StartDemoServer(demo, env));
    const int port = std::stoi(env["VX_DEMO_PORT"]);
    ASSERT_TRUE(demo.WaitForOutput("demo port test: listening on 127.0.0.1:" + std::to_string(port + 3)))
        << demo.Output();
    EXPECT_NE(ReadFile(m_program_dir + "/vossmere.global.conf").find("PortTestPort=" + std::to_string(port + 3) + "\n"),
              std::string::npos);
    env["VX_HOST_PORT"] = std::to_string(FreePort());
    EXPECT_TRUE(RunSession("HostsWithTheFirewallTestOnTheDemoServer", env));
    EXPECT_TRUE(demo.WaitForOutput("demo server: received OPENBATTLE")) << demo.Output();
    EXPECT_TRUE(demo.WaitForOutput("demo server: received LEAVEBATTLE")) << demo.Output();
    kill(demo.Pid(), SIGTERM);
    EXPECT_EQ(demo.Finish(10000), 0);
}

// Ended while online with the main window open: the exit ends normally, without a
// sanitizer's report, and the demo server sees the connection go.
TEST_F(RunFolder, AnExitWhileOnlineWithTheMainWindowOpenEndsNormally)
{
    Process demo;
    Environment env;
    ASSERT_NO_FATAL_FAILURE(StartDemoServer(demo, env));
    EXPECT_TRUE(RunSession("EndsOnlineWithTheMainWindowOpen", env));
    const std::string session = ReadFile(m_root + "/session-EndsOnlineWithTheMainWindowOpen.txt");
    for (const char* report : {"terminate called", "ERROR: AddressSanitizer", "runtime error:"})
        EXPECT_EQ(session.find(report), std::string::npos) << report << "\n" << session;
    // Every object's destruction ran to its end.
    EXPECT_NE(session.find("GlobalsManager::DestroyAll() done"), std::string::npos) << session;
    EXPECT_EQ(session.find("when destroying"), std::string::npos) << session;
    EXPECT_TRUE(demo.WaitForOutput("demo server: received EXIT")) << demo.Output();
    kill(demo.Pid(), SIGTERM);
    EXPECT_EQ(demo.Finish(10000), 0);
}

// The program's log on a pipe, as a terminal's pager or a service manager reads it: each
// line arrives while the program runs, so what was logged up to a kill is all there.
TEST_F(RunFolder, TheLogOnAPipeHoldsEverythingUpToAKill)
{
    Process demo;
    Environment env;
    ASSERT_NO_FATAL_FAILURE(StartDemoServer(demo, env));
    const std::string marker = m_root + "/logged-on";
    env["VX_LOGGED_ON_MARKER"] = marker;
    int pipe_fds[2];
    ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
    const pid_t session = StartProgram({m_program_dir + "/vossmere", "--gtest_filter=Session.LogsOnAndWaitsToBeKilled"},
                                       env, m_root + "/session-errors.txt", {}, pipe_fds[1]);
    close(pipe_fds[1]);
    ASSERT_GT(session, 0);
    fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
    // The pipe is read as it fills, so the program never waits for room in it.
    std::string log;
    const auto drain = [&] {
        char chunk[65536];
        ssize_t got;
        while ((got = read(pipe_fds[0], chunk, sizeof chunk)) > 0)
            log.append(chunk, static_cast<size_t>(got));
        return got == 0;
    };
    const auto end = Clock::now() + std::chrono::seconds(90);
    int status = 0;
    bool exited = false;
    while (!fs::exists(marker) && !exited && Clock::now() < end) {
        drain();
        exited = waitpid(session, &status, WNOHANG) == session;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool logged_on = fs::exists(marker);
    if (!exited) {
        kill(session, SIGKILL);
        waitpid(session, &status, 0);
    }
    fcntl(pipe_fds[0], F_SETFL, 0);
    drain();
    close(pipe_fds[0]);
    ASSERT_TRUE(logged_on) << ReadFile(m_root + "/session-errors.txt") << log;
    std::size_t at = 0;
    for (const char* line : {"sent: LOGIN newplayer ", "ACCEPTED newplayer\n", "LOGININFOEND\n",
                             "OnLoginInfoComplete (  )\n", "sent: JOIN main", "CLIENTS main "}) {
        const std::size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " after byte " << at << " of:\n" << log;
        if (found != std::string::npos)
            at = found;
    }
    kill(demo.Pid(), SIGTERM);
    EXPECT_EQ(demo.Finish(10000), 0);
}

// The program itself, as `make run` starts it: the build's folder with the stand-in install
// and the defaults file beside it, a fresh HOME, no engine installed. A user answers the
// first start from the keyboard and closes the main window.
TEST_F(RunFolder, TheProgramStartsAndEndsAsAUserMeetsIt)
{
    XWindows x;
    ASSERT_TRUE(x.IsOpen());
    Environment env = SessionEnvironment();
    Process program;
    program.Start({VOSSMERE_PROGRAM}, env, m_root + "/vossmere.txt");
    const auto wait_for = [&](const wxString& title) { return WaitForWindow(x, title); };
    const unsigned long welcome = wait_for("Welcome");
    ASSERT_NE(welcome, 0u) << program.Output();
    // Found by the engine search beside the program.
    const std::string library = fs::path(VOSSMERE_PROGRAM).parent_path().string() + "/corvane.so";
    EXPECT_NE(ReadFile("/proc/" + std::to_string(program.Pid()) + "/maps").find(library), std::string::npos);
    x.PressKeys(welcome, {{XK_Return}});
    // "Do nothing", the choice offered first.
    const unsigned long wizard = wait_for("First time wizard");
    ASSERT_NE(wizard, 0u) << program.Output();
    x.PressKeys(wizard, {{XK_Return}});
    const unsigned long frame = wait_for("Vossmere");
    ASSERT_NE(frame, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.RequestClose(frame);
    EXPECT_EQ(program.Finish(60000), 0) << program.Output();
    const std::string store = ReadFile(m_home + "/.vossmere/vossmere.conf");
    EXPECT_NE(store.find("firstrun=0"), std::string::npos) << store;
    EXPECT_NE(store.find("Default=Local demo server"), std::string::npos) << store;
    EXPECT_EQ(fs::status(m_home + "/.vossmere").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(m_home + "/.vossmere/vossmere.conf").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The build put the translations' folder beside the program: looking there is no error.
    EXPECT_TRUE(fs::is_directory(fs::path(VOSSMERE_PROGRAM).parent_path() / "locale"));
    EXPECT_EQ(program.Output().find("DOES NOT EXIST"), std::string::npos) << program.Output();
}

// The program itself with the build's defaults beside the demo server: Tools › "Manually
// Start Torrent System", chosen from the keyboard, links the download system to the demo's
// tracker, which hears the answers to its keep-alive and its query.
TEST_F(RunFolder, TheBuildDefaultsLinkTheDownloadSystemToTheDemosTracker)
{
    const unsigned short port = FreePort();
    PlaceProgram(true, port);
    const std::string placed = m_program_dir + "/vossmere";
    fs::remove(placed);
    fs::copy_file(VOSSMERE_PROGRAM, placed);
    Process demo;
    demo.Start({VOSSMERE_DEMO_SERVER, "--port", std::to_string(port)}, CurrentEnvironment(), m_root + "/demo.txt");
    ASSERT_TRUE(demo.WaitForOutput("demo tracker: listening on 127.0.0.1:" + std::to_string(port + 1)))
        << demo.Output();

    XWindows x;
    ASSERT_TRUE(x.IsOpen());
    Process program;
    program.Start({placed}, SessionEnvironment(), m_root + "/vossmere.txt");
    const unsigned long frame = PassFirstStart(x);
    ASSERT_NE(frame, 0u) << program.Output();
    x.PressKeys(frame, {{XK_Alt_L, XK_t}});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.PressKeys(frame, {{XK_s}});
    EXPECT_TRUE(demo.WaitForOutput("demo tracker: received PING")) << demo.Output() << program.Output();
    EXPECT_TRUE(demo.WaitForOutput("demo tracker: received QH|1|")) << demo.Output();
    x.RequestClose(frame);
    EXPECT_EQ(program.Finish(60000), 0) << program.Output();
    const std::string store = ReadFile(m_home + "/.vossmere/vossmere.conf");
    EXPECT_NE(store.find("LoopbackOnly=1"), std::string::npos) << store;
    kill(demo.Pid(), SIGTERM);
    EXPECT_EQ(demo.Finish(10000), 0);
}

// Started again, the program's main window comes back where the user left it: its frame's
// corner is what it stores, and what it asks for next time. With a window manager where
// one is installed (which may place a window by its own rules, the same each time); GTK
// has nothing to say about either start.
TEST_F(RunFolder, TheMainWindowComesBackWhereItWas)
{
    PlaceProgram(false);
    WindowManager manager;
    XWindows x;
    ASSERT_TRUE(x.IsOpen());
    WriteStore("[General]\nfirstrun=0\nCacheVersion=9\nSettingsVersion=12\n"
               "[GUI/MAINWINDOW]\nleft=210\ntop=160\nwidth=800\nheight=560\n");
    std::vector<wxRect> seen;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Process program;
        program.Start({VOSSMERE_PROGRAM}, SessionEnvironment(), m_root + "/vossmere-" + std::to_string(run) + ".txt");
        const unsigned long frame = WaitForWindow(x, "Vossmere");
        ASSERT_NE(frame, 0u) << program.Output();
        // Placed once two looks a while apart agree.
        wxRect outer;
        for (int look = 0; look < 50 && (outer.IsEmpty() || outer != x.OuterGeometry(frame)); ++look) {
            outer = x.OuterGeometry(frame);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!manager.Running()) {
            EXPECT_EQ(outer.GetPosition(), wxPoint(210, 160));
        }
        seen.push_back(outer);
        x.RequestClose(frame);
        EXPECT_EQ(program.Finish(60000), 0) << program.Output();
        EXPECT_EQ(ToolkitComplaints(program.Output()), std::vector<std::string>{});
        const std::string store = ReadFile(m_home + "/.vossmere/vossmere.conf");
        EXPECT_NE(store.find("left=" + std::to_string(outer.x) + "\n"), std::string::npos) << store;
        EXPECT_NE(store.find("top=" + std::to_string(outer.y) + "\n"), std::string::npos) << store;
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].GetPosition(), seen[1].GetPosition());
}

// --- The run script.

class RunScript : public RunFolder
{
protected:
    // A program that records its start, waits for the file "go" (at most 20 s) and ends
    // with the status 7.
    std::string FakeProgram()
    {
        const std::string program = m_root + "/fake-vossmere";
        WriteFile(program, "#!/bin/sh\n"
                           "echo started > '" + m_root + "/started'\n"
                           "i=0\n"
                           "while [ ! -e '" + m_root + "/go' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
                           "exit 7\n");
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }

    void Start(Process& script, const std::vector<std::string>& args, const Environment& env, bool own_group = false)
    {
        std::vector<std::string> all{std::string(VX_SOURCE_DIR) + "/scripts/run-vossmere"};
        all.insert(all.end(), args.begin(), args.end());
        script.Start(all, env, m_root + "/script.txt", own_group);
    }

    bool WaitForFile(const std::string& path)
    {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!fs::exists(path))
            if (Clock::now() > end)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return true;
    }
};

TEST_F(RunScript, WithoutADisplayNothingStarts)
{
    Environment env = CurrentEnvironment();
    env.erase("DISPLAY");
    env.erase("WAYLAND_DISPLAY");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check"}, std::vector<std::string>{FakeProgram(), VOSSMERE_DEMO_SERVER}}) {
        Process script;
        Start(script, args, env);
        EXPECT_EQ(script.Finish(10000), 1);
        EXPECT_NE(script.Output().find("there is no display"), std::string::npos) << script.Output();
    }
    EXPECT_FALSE(fs::exists(m_root + "/started"));
}

TEST_F(RunScript, TheDemoServerListensWhileTheProgramRunsAndStopsAfterIt)
{
    const unsigned short port = FreePort();
    Environment env = CurrentEnvironment();
    env["DISPLAY"] = ":99";
    Process script;
    Start(script, {FakeProgram(), VOSSMERE_DEMO_SERVER, std::to_string(port)}, env);
    ASSERT_TRUE(WaitForFile(m_root + "/started"));
    std::string greeting, pong;
    EXPECT_TRUE(Listens(port, &greeting, &pong));
    EXPECT_EQ(greeting, "NaxServer 0.37 0.82.6 8201 0");
    EXPECT_EQ(pong, "PONG");
    WriteFile(m_root + "/go", "");
    EXPECT_EQ(script.Finish(15000), 7);
    EXPECT_FALSE(Listens(port));
    EXPECT_NE(script.Output().find("The local demo lobby server listens on 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << script.Output();
}

TEST_F(RunScript, CtrlCEndsTheProgramAndTheDemoServer)
{
    const unsigned short port = FreePort();
    Environment env = CurrentEnvironment();
    env["DISPLAY"] = ":99";
    Process script;
    Start(script, {FakeProgram(), VOSSMERE_DEMO_SERVER, std::to_string(port)}, env, true);
    ASSERT_TRUE(WaitForFile(m_root + "/started"));
    ASSERT_TRUE(Listens(port));
    // The terminal's Ctrl+C: the whole foreground group.
    kill(-script.Pid(), SIGINT);
    EXPECT_EQ(script.Finish(15000), 130);
    EXPECT_FALSE(Listens(port));
}

TEST_F(RunScript, WithThePortTakenTheProgramStartsAlone)
{
    unsigned short port = 0;
    const int taken = BindLoopback(SOCK_STREAM, 0, 1, port);
    ASSERT_GE(taken, 0);
    Environment env = CurrentEnvironment();
    env["DISPLAY"] = ":99";
    WriteFile(m_root + "/go", "");
    Process script;
    Start(script, {FakeProgram(), VOSSMERE_DEMO_SERVER, std::to_string(port)}, env);
    EXPECT_EQ(script.Finish(15000), 7);
    EXPECT_TRUE(fs::exists(m_root + "/started"));
    const std::string output = script.Output();
    EXPECT_NE(output.find("the port is in use"), std::string::npos) << output;
    EXPECT_NE(output.find("starting vossmere without it"), std::string::npos) << output;
    close(taken);
}

} // namespace
