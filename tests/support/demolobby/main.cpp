// The local demo lobby server, for trying the program on this machine alone:
//   vossmere-demo-server [--port <port>] [--content <stand-in engine folder>] [--offer-update]
// It listens on 127.0.0.1 (the lobby on the port, its download tracker one above, its web
// source two above, its port-test page three above), says so on its output once it does
// and runs until it is interrupted or terminated. It exits with 3 when the port is in use,
// 2 on wrong usage.
#include "support/demolobby/demolobby.h"
#include "support/demolobby/demoupdate.h"
#include "support/demolobby/demohttpsource.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/fakehttp/fakeporttestserver.h"
#include "support/faketracker/faketracker.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

void Usage()
{
    std::fprintf(stderr, "usage: vossmere-demo-server [--port <port>] [--content <folder>] [--offer-update]\n");
}

} // namespace

int main(int argc, char** argv)
{
    long port = VX_DEMO_LOBBY_PORT;
    std::string content = VX_DEMO_LOBBY_CONTENT;
    DemoUpdate update{false, VX_DEMO_PROGRAM, VX_DEMO_PROGRAM_LOCALE, VX_DEMO_RELEASE_KEY_FILE};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port <= 0 || port > 65535) {
                Usage();
                return 2;
            }
        } else if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg == "--offer-update") {
            update.offer = true;
        } else {
            Usage();
            return 2;
        }
    }

    // Signals are taken by sigwait below, so none may end a thread of the server first.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    DemoLobby lobby(LoadDemoContent(content));
    std::mutex output;
    lobby.SetLog([&output](const std::string& entry) {
        std::lock_guard<std::mutex> lock(output);
        std::printf("demo server: received %s\n", entry.c_str());
        std::fflush(stdout);
    });
    FakeLobbyServer server(DemoLobby::Greeting(), "127.0.0.1", static_cast<unsigned short>(port));
    if (!server.IsListening()) {
        std::fprintf(stderr, "demo server: cannot listen on 127.0.0.1:%ld (%s)\n", port,
                     errno == EADDRINUSE ? "the port is in use" : std::strerror(errno));
        return 3;
    }
    lobby.Serve(server);
    // The battles change on a thread of their own, beside the heartbeat.
    std::mutex stopping;
    std::condition_variable stop_traffic;
    bool stopped = false;
    std::thread traffic([&] {
        std::unique_lock<std::mutex> wait(stopping);
        for (int second = 1; !stop_traffic.wait_for(wait, std::chrono::seconds(1), [&] { return stopped; });
             ++second) {
            const std::vector<std::string> lines = lobby.LockedBattleTraffic(second);
            // Output queued without a client would greet the next one before its login.
            if (!server.HasClient())
                continue;
            for (const std::string& line : lines)
                server.SendLine(line);
        }
    });
    // The download tracker beside it, for the download system started by hand.
    const long tracker_port = port + 1;
    FakeDownloadTracker tracker("127.0.0.1", static_cast<unsigned short>(tracker_port));
    tracker.SetOnConnectLines(DemoTrackerLines(LoadDemoContent(content)));
    // Its HTTP source of torrent files and web seeds, two ports above the server.
    const long http_port = port + 2;
    DemoHttpSource source("127.0.0.1", static_cast<unsigned short>(http_port),
                                LoadDemoContent(content).files);
    for (const std::string& problem : source.Problems())
        std::fprintf(stderr, "demo server: %s\n", problem.c_str());
    tracker.SetResponder([&output, &source](const FakeLobbyLine& line) {
        std::lock_guard<std::mutex> lock(output);
        std::printf("demo tracker: received %s\n", line.text.c_str());
        std::fflush(stdout);
        return source.AnswerTracker(line.text);
    });
    if (!tracker.IsListening())
        std::fprintf(stderr, "demo server: no download tracker, 127.0.0.1:%ld is taken\n", tracker_port);
    // The same web source is the self-updater's version host and release.
    std::thread release;
    if (source.IsListening())
        release = std::thread([&source, &update, &output] {
            if (ServeDemoUpdate(source.Server(), update) && update.offer) {
                std::lock_guard<std::mutex> lock(output);
                std::printf("demo web source: offering version %s\n", DemoNewerVersion().c_str());
                std::fflush(stdout);
            }
        });
    // The page that tests a hosting port by connecting back to it ("Test firewall").
    const long port_test_port = port + 3;
    FakePortTestServer port_test("127.0.0.1", static_cast<unsigned short>(port_test_port));
    if (!port_test.IsListening())
        std::fprintf(stderr, "demo server: no port-test page, 127.0.0.1:%ld is taken\n", port_test_port);
    {
        std::lock_guard<std::mutex> lock(output);
        std::printf("demo server: listening on 127.0.0.1:%ld\n", port);
        if (tracker.IsListening())
            std::printf("demo tracker: listening on 127.0.0.1:%ld\n", tracker_port);
        if (source.IsListening())
            std::printf("demo downloads: listening on 127.0.0.1:%ld\n", http_port);
        else
            std::fprintf(stderr, "demo server: no HTTP source, 127.0.0.1:%ld is taken\n", http_port);
        if (port_test.IsListening())
            std::printf("demo port test: listening on 127.0.0.1:%ld\n", port_test_port);
        std::fflush(stdout);
    }
    int received = 0;
    sigwait(&stop, &received);
    if (release.joinable())
        release.join();
    tracker.Stop();
    {
        std::lock_guard<std::mutex> lock(stopping);
        stopped = true;
    }
    stop_traffic.notify_all();
    traffic.join();
    lobby.StopHeartbeat();
    server.Stop();
    // What the HTTP source answered, for whoever reads the log after the run.
    for (const FakeHttpServer::Request& request : source.Server().Received()) {
        const std::string range = request.range.empty() ? std::string() : " (Range: " + request.range + ")";
        std::printf("demo downloads: answered %d to %s%s\n", request.status, request.line.c_str(), range.c_str());
    }
    std::printf("demo server: stopped\n");
    return 0;
}
