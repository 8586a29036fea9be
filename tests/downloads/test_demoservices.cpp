// The demo server as `make run` starts it: its download tracker one port above the lobby
// and its HTTP source two above (its port-test page is three above), which the build's
// first-start defaults name, and the tracker's answer that hands a downloading client the
// HTTP source's web seed.
#include "support/demolobby/demolobby.h"

#include "downloads/httpfetch.h"

#include "support/fakehttp/rawhttpget.h"
#include "support/programrun.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A loopback port with the three above it free as well.
unsigned short FreePortOfFour()
{
    // Gives up after 50 tries and returns 0, which the fixture treats as a failure.
    for (int attempt = 0; attempt < 50; ++attempt) {
        unsigned short port = 0;
        const int first = BindLoopback(SOCK_STREAM, 0, 1, port);
        // Port 0 let the system choose, and the choice is in port. Above 65532 the fourth port
        // would pass 65535, so such a port is not used.
        if (first < 0 || port > 65532) {
            ::close(first);
            continue;
        }
        unsigned short bound = 0;
        // The first socket stays open while the other three are bound, so the four ports are known
        // to be free at the same moment and not merely one after another.
        const int second = BindLoopback(SOCK_STREAM, static_cast<unsigned short>(port + 1), 1, bound);
        const int third = BindLoopback(SOCK_STREAM, static_cast<unsigned short>(port + 2), 1, bound);
        const int fourth = BindLoopback(SOCK_STREAM, static_cast<unsigned short>(port + 3), 1, bound);
        // The sockets are closed on success as well, because the server started later has to bind
        // these ports itself.
        for (int fd : {first, second, third, fourth})
            if (fd >= 0)
                ::close(fd);
        if (second >= 0 && third >= 0 && fourth >= 0)
            return port;
    }
    return 0;
}

// Reads byte by byte so that nothing after the newline is taken from the socket. The newline is
// dropped. A closed connection gives an empty text just as a blank line does, and the reading
// loops stop on it.
std::string ReadLine(int fd)
{
    std::string line;
    char c;
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n')
        line += c;
    return line;
}

// Runs the demo server as a child process for each test and watches it through its output file.
// SetUp returns once the HTTP source reports that it listens, so tests can connect without
// retrying.
class DemoServices : public testing::Test
{
protected:
    void SetUp() override
    {
        unsetenv("http_proxy");
        m_port = FreePortOfFour();
        ASSERT_NE(m_port, 0);
        // The process id in the name keeps test processes running side by side from sharing one
        // output file.
        m_output = std::string(VX_TEST_OUTPUT_DIR) + "/demo-services-" + std::to_string(::getpid()) + ".txt";
        m_pid = StartProgram({VOSSMERE_DEMO_SERVER, "--port", std::to_string(m_port)}, CurrentEnvironment(), m_output);
        ASSERT_GT(m_pid, 0);
        // With the lobby on port 40000 this waits for 40002. Connecting before that line appears
        // could reach a server that does not listen yet.
        ASSERT_TRUE(WaitForOutput("demo downloads: listening on 127.0.0.1:" + std::to_string(m_port + 2)))
            << ReadFile(m_output);
    }

    void TearDown() override
    {
        // The id is still -1 when SetUp stopped before the start, and kill with -1 would signal
        // every process this user may signal.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            // The server has to handle SIGTERM and exit with 0; being ended by the signal itself
            // fails WIFEXITED.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(m_output);
        }
        std::remove(m_output.c_str());
    }

    // Reads the whole file again on each round, so text written before the call counts too. False
    // after 20 seconds without it.
    bool WaitForOutput(const std::string& text) const
    {
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (ReadFile(m_output).find(text) == std::string::npos) {
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    unsigned short m_port = 0;
    pid_t m_pid = -1;
    std::string m_output;
};

// The newline on both sides demands a complete line. Without the one in front, "Port=" would also
// match inside "TrackerPort=".
TEST(DemoServicesDefaults, TheBuildsDefaultsNameTheTrackerAndTheTorrentFilesBesideTheLobby)
{
    const std::string defaults = ReadFile(VOSSMERE_GLOBAL_CONF);
    EXPECT_NE(defaults.find("\nPort=" + std::to_string(VX_DEMO_LOBBY_PORT) + "\n"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("\nTrackerPort=" + std::to_string(VX_DEMO_LOBBY_PORT + 1) + "\n"), std::string::npos);
    EXPECT_NE(defaults.find("\nTorrentFilePort=" + std::to_string(VX_DEMO_LOBBY_PORT + 2) + "\n"), std::string::npos);
    EXPECT_NE(defaults.find("\nLoopbackOnly=1\n"), std::string::npos);
}

TEST_F(DemoServices, TheHttpSourceServesTheMissingMapAndTheTrackerNamesItsWebSeed)
{
    const DemoContent content = LoadDemoContent(VX_STANDIN_DIR);
    const DemoFile* map = content.File(kDemoMissingMap);
    ASSERT_NE(map, nullptr);
    const unsigned short http = static_cast<unsigned short>(m_port + 2);

    std::string torrent;
    EXPECT_EQ(HttpFetchToMemory("127.0.0.1", http, "/torrents/" + std::to_string(map->checksum) + ".torrent", torrent),
              HTTP_FETCH_OK);
    // A torrent file is a bencoded dictionary, which begins with the letter d.
    EXPECT_EQ(torrent.substr(0, 1), "d");
    std::string missing;
    EXPECT_EQ(HttpFetchToMemory("127.0.0.1", http, "/torrents/1.torrent", missing), HTTP_FETCH_NO_FILE);

    // A ranged request of the web seed: its slice, with 206.
    const RawHttpAnswer answer = RawHttpGet(http, "/files/thornwood_vale_v2.sdp", "Range: bytes=10-19\r\n");
    EXPECT_EQ(answer.status, 206);
    // Both ends of the range count, so 10-19 is the ten bytes from offset 10.
    EXPECT_EQ(answer.body, ReadFile(map->path).substr(10, 10));

    // The tracker: its announcements, then the web seed for a file being downloaded.
    const int tracker = ConnectToLoopback(static_cast<unsigned short>(m_port + 1));
    ASSERT_GE(tracker, 0);
    const std::string hash = std::to_string(static_cast<int32_t>(map->checksum));
    bool announced = false;
    // Reads up to the tracker's PING, or to an empty text if the connection closes, and remembers
    // whether the map's line was among those read.
    for (std::string line = ReadLine(tracker); !line.empty() && line != "PING"; line = ReadLine(tracker))
        announced = announced || line == "T+|" + hash + "|" + kDemoMissingMap + "|MAP";
    EXPECT_TRUE(announced);
    const std::string downloading = "N+|" + hash + "\n";
    ::send(tracker, downloading.data(), downloading.size(), MSG_NOSIGNAL);
    std::string seed;
    // The query the tracker sent after its PING comes first.
    for (std::string line = ReadLine(tracker); !line.empty(); line = ReadLine(tracker)) {
        // True when the line starts with M+|. Other lines are skipped, and if the connection ends
        // first, seed stays empty and the comparison below fails.
        if (line.rfind("M+|", 0) == 0) {
            seed = line;
            break;
        }
    }
    ::close(tracker);
    EXPECT_EQ(seed, "M+|" + hash + "|http://127.0.0.1:" + std::to_string(http) + "/files/thornwood_vale_v2.sdp");
    // The server also writes the lines it receives to its output, which may reach the file a
    // little later than the answer reaches the socket.
    EXPECT_TRUE(WaitForOutput("demo tracker: received N+|" + hash));
}

} // namespace
