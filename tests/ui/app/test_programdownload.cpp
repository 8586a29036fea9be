// The program on its real download system against the demo server process: the missing
// map of a demo battle fetched end to end, from the battle list's menu to the map listed
// after the reload; a new user's whole session and what its log says. Everything stays on
// loopback: the build's defaults and the run's environment keep the session there, with
// no DHT and no discovery.

#include "support/programrun.h"
#include "ui/app/runfolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The demo battle whose map the stand-in install lacks, and the file the map comes as.
constexpr const char* kMissingMapBattle = "10";
constexpr const char* kMissingMapFile = "thornwood_vale_v2.sdp";

class ProgramDownload : public RunFolder
{
protected:
    void SetUp() override
    {
        m_session_program = VOSSMERE_DOWNLOAD_SESSION_PROGRAM;
        RunFolder::SetUp();
    }
};

TEST_F(ProgramDownload, TheDemosMissingMapArrivesFromTheBattleListsMenu)
{
    Process demo;
    EnvironmentMap env;
    ASSERT_NO_FATAL_FAILURE(StartDemoServer(demo, env));
    const int port = std::stoi(env["VX_DEMO_PORT"]);
    ASSERT_TRUE(demo.WaitForOutput("demo downloads: listening on 127.0.0.1:" + std::to_string(port + 2)))
        << demo.Output();
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "ALL_PROXY"})
        env.erase(name);
    env["VX_MAP_BATTLE"] = kMissingMapBattle;
    env["VX_MAP_FILE"] = kMissingMapFile;
    EXPECT_TRUE(RunSession("TheMissingMapOfADemoBattleFromTheBattleListsMenu", env));

    // In the engine data folder's maps/, byte for byte the file the demo offers.
    const std::string arrived = m_home + "/tarnel/maps/" + kMissingMapFile;
    const std::string offered = ReadFile(std::string(VX_STANDIN_DOWNLOADABLE_DIR) + "maps/" + kMissingMapFile);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(ReadFile(arrived), offered) << arrived;

    // The program's log: the join's steps and the move, and the session let go at the exit.
    const std::string log = ReadFile(m_root + "/session-TheMissingMapOfADemoBattleFromTheBattleListsMenu.txt");
    std::size_t at = 0;
    for (const std::string line : {"(1) Joining torrent, name=", "(5) Joining torrent: done", "torrent: Moved",
                                   "TorrentWrapper::~TorrentWrapper()"}) {
        const std::size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " after byte " << at << " of:\n" << log;
        if (found != std::string::npos)
            at = found;
    }
    const std::string store = ReadFile(m_home + "/.vossmere/vossmere.conf");
    EXPECT_NE(store.find("LoopbackOnly=1"), std::string::npos) << store;

    // The demo's side: asked for the file on its tracker, then its torrent and the web
    // seed's byte ranges from its HTTP source.
    EXPECT_TRUE(demo.WaitForOutput("demo tracker: received N+|")) << demo.Output();
    kill(demo.Pid(), SIGTERM);
    EXPECT_EQ(demo.Finish(10000), 0);
    const std::string served = demo.Output();
    EXPECT_NE(served.find("demo downloads: answered 200 to GET /torrents/"), std::string::npos) << served;
    EXPECT_NE(served.find("demo downloads: answered 206 to GET /files/" + std::string(kMissingMapFile)),
              std::string::npos)
        << served;
}

// A normal hour logs no runtime assertion, no error and no complaint of GTK.
TEST_F(ProgramDownload, ANewUsersWholeSessionLogsNothingAlarming)
{
    Process demo;
    EnvironmentMap env;
    ASSERT_NO_FATAL_FAILURE(StartDemoServer(demo, env));
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "ALL_PROXY"})
        env.erase(name);
    const std::string name = "ANewUsersWholeSessionOnTheDemoServer";
    EXPECT_TRUE(RunSession(name, env));

    const std::string log = ReadFile(m_root + "/session-" + name + ".txt");
    ASSERT_NE(log.find("OnInit (  )"), std::string::npos) << log.substr(0, 2000);
    const std::vector<std::string> alarming =
        LinesMarked(log, {"runtime assertion", "Error:", "Gtk-CRITICAL", "Gtk-WARNING"});
    std::string listed;
    for (const std::string& line : alarming)
        listed += "  " + line + "\n";
    EXPECT_TRUE(alarming.empty()) << alarming.size() << " alarming lines in the session's log:\n" << listed;

    kill(demo.Pid(), SIGTERM);
    EXPECT_EQ(demo.Finish(10000), 0);
}

} // namespace
