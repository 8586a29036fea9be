// A new user's whole session with the program on its real download system against the
// demo server process, and what its log says: a normal hour logs no runtime assertion,
// no error and no complaint of GTK.

#include "support/programrun.h"
#include "ui/app/runfolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of a log that read as a failure.
std::vector<std::string> AlarmingLines(const std::string& log)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        for (const char* mark : {"runtime assertion", "Error:", "Gtk-CRITICAL", "Gtk-WARNING"})
            if (line.find(mark) != std::string::npos) {
                found.push_back(line);
                break;
            }
    return found;
}

class ProgramSession : public RunFolder
{
protected:
    void SetUp() override
    {
        m_session_program = VOSSMERE_DOWNLOAD_SESSION_PROGRAM;
        RunFolder::SetUp();
    }
};

TEST_F(ProgramSession, ANewUsersWholeSessionLogsNothingAlarming)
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
    const std::vector<std::string> alarming = AlarmingLines(log);
    std::string listed;
    for (const std::string& line : alarming)
        listed += "  " + line + "\n";
    EXPECT_TRUE(alarming.empty()) << alarming.size() << " alarming lines in the session's log:\n" << listed;

    kill(demo.Pid(), SIGTERM);
    EXPECT_EQ(demo.Finish(10000), 0);
}

} // namespace
