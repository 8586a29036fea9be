// A 64 MiB download from a seeder on loopback into the download system: the real
// TorrentWrapper linked to a fake tracker, the file asked for by hash, its torrent file
// fetched from a fake web server when the upkeep joins it, and a second session in seed
// mode connecting to the program's listen port. Timed from the join to the finished file,
// with the wrapper's upkeep called every 100 ms as the program's timer calls it; after
// each download the upkeep moves the file into the engine data folder. Both sessions stay
// on loopback. The argument is the torrent's piece size in KiB. Needs a display (Xvfb
// will do); without one it says so and runs nothing.
#include "content/icorvane.h"
#include "core/settings.h"
#include "downloads/torrentsession.h"
#include "downloads/torrenttable.h"
#include "downloads/torrentwrapper.h"
#include "downloads/loopbackpeer.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/faketracker/faketracker.h"
#include "support/loopback.h"
#include "ui/ui.h"

#include "displaybench.h"

#include <benchmark/benchmark.h>

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/torrent_flags.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace lt = libtorrent;
using Clock = std::chrono::steady_clock;

namespace {

constexpr long long kFileBytes = 64ll * 1024 * 1024;
constexpr const char* kFileName = "bench_download.sd7";
// The program's timer ticks every 100 ms and calls the download system on each tick.
constexpr auto kTick = std::chrono::milliseconds(100);

// Runs the toolkit's loop (the tracker link's socket) for a moment.
void Pump()
{
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool Wait(const std::function<bool()>& done, int seconds = 60)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (Clock::now() > end)
            return false;
        Pump();
    }
    return true;
}

// The fixture: 64 MiB of random bytes in a folder of the run's HOME.
std::string MakeFixture(const std::string& folder)
{
    const std::string path = folder + "/" + kFileName;
    std::ofstream out(path, std::ios::binary);
    std::mt19937_64 random(47);
    std::vector<uint64_t> block(1 << 16);
    for (long long written = 0; written < kFileBytes; written += static_cast<long long>(block.size() * 8)) {
        for (uint64_t& word : block)
            word = random();
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
    return path;
}

std::string TorrentOf(const std::string& file, int piece_bytes)
{
    lt::file_storage files;
    lt::add_files(files, file);
    lt::create_torrent made(files, piece_bytes);
    lt::set_piece_hashes(made, wxFileName(wxString::FromUTF8(file)).GetPath().ToStdString());
    std::string torrent;
    lt::bencode(std::back_inserter(torrent), made.generate());
    return torrent;
}

// What the runs share: the tracker, the web server of torrent files, the fixture.
struct Shared
{
    FakeDownloadTracker tracker;
    FakeHttpServer http;
    std::string folder;
    std::string fixture;
    bool ok = false;
    int next_hash = 5000;
};

Shared* g_shared = nullptr;

// One download of the fixture: asked for, joined by the upkeep, fed by the seeder; the
// seconds from the join to the finished file, or a negative number when it failed.
double DownloadOnce(Shared& shared, LoopbackPeer& seeder, const std::string& torrent_file)
{
    TorrentWrapper& downloads = torrent();
    const std::string hash = std::to_string(shared.next_hash++);
    shared.http.SetBody("/torrents/" + hash + ".torrent", torrent_file);
    shared.tracker.SendLine("T+|" + hash + "|Bench file " + hash + "|MAP");
    shared.tracker.SendLine("PING");
    const wxString wxhash = wxString::FromUTF8(hash);
    TorrentTable& table = downloads.GetTorrentTable();
    if (!Wait([&] { return table.RowByHash(wxhash).ok(); }) || downloads.RequestFileByHash(wxhash) != 6)
        return -1;
    // The ticks before the one whose upkeep joins it.
    for (int i = 0; i < 19 && table.RowByHash(wxhash)->status == ROW_QUEUED; ++i)
        downloads.OnUpdate();
    const auto start = Clock::now();
    auto tick = start;
    downloads.OnUpdate();
    const TorrentTable::PRow row = table.RowByHash(wxhash);
    if (row->status != ROW_LEECHING)
        return -1;
    const lt::torrent_handle handle = row->handle;
    seeder.ConnectTo(settings().GetTorrentPort());
    const bool finished = Wait([&] {
        if (Clock::now() - tick >= kTick) {
            tick += kTick;
            downloads.OnUpdate();
        }
        return handle.status({}).is_finished;
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!finished)
        return -1;
    // The upkeep moves it into the engine data folder; gone again for the next run.
    const wxString target = settings().GetTarnelDataDir() + "/maps/" + kFileName;
    const bool moved = Wait([&] {
        downloads.OnUpdate();
        return wxFileExists(target) && TorrentSession(downloads).get_torrents().empty();
    });
    wxRemoveFile(target);
    return moved ? seconds : -1;
}

void BM_DownloadFromALoopbackSeeder(benchmark::State& state)
{
    if (g_shared == nullptr || !g_shared->ok) {
        state.SkipWithError("no download system");
        return;
    }
    const int piece_bytes = static_cast<int>(state.range(0)) * 1024;
    const std::string torrent_file = TorrentOf(g_shared->fixture, piece_bytes);
    double total = 0;
    for (auto _ : state) {
        // A seeder of its own each time: a session reconnects to a peer it had only after
        // a minute.
        LoopbackPeer seeder(torrent_file, g_shared->folder, LoopbackPeer::Role::kSeed);
        const double seconds = DownloadOnce(*g_shared, seeder, torrent_file);
        if (seconds < 0) {
            state.SkipWithError("the download did not finish");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileBytes);
    state.counters["MB/s"] = static_cast<double>(state.iterations()) * static_cast<double>(kFileBytes) / 1e6 / total;
}
BENCHMARK(BM_DownloadFromALoopbackSeeder)
    ->Arg(16)
    ->Arg(256)
    ->Arg(1024)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    unsetenv("http_proxy");
    unsetenv("https_proxy");
    unsetenv("all_proxy");
    return RunOnDisplayAround(argc, argv, new ImageBenchApp, "bench_downloads",
                              [](const std::string& home, const std::function<void()>& run) {
        // The stand-in engine, its data folder in the HOME: where finished maps go.
        setenv("CORVANE_WRITABLE_DIR", (home + "/tarnel").c_str(), 1);
        // Named by the store too: the reload after each download loads it from there.
        settings().SetCorvanePath(settings().GetCurrentTarnelIndex(), CORVANE_STANDIN_FULL);
        const wxString cwd = wxGetCwd();
        if (!corvane().LoadCorvaneLib(wxString::FromUTF8(CORVANE_STANDIN_FULL))) {
            std::fprintf(stderr, "bench_downloads: the stand-in engine did not load\n");
            return;
        }
        wxSetWorkingDirectory(cwd);
        Shared shared;
        shared.folder = home + "/seed";
        wxFileName::Mkdir(wxString::FromUTF8(shared.folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        shared.fixture = MakeFixture(shared.folder);
        Settings& store = settings();
        for (int i = 0; i < 3; ++i)
            store.SetTorrentTracker(i, "127.0.0.1");
        store.SetTorrentTrackerPort(shared.tracker.Port());
        store.SetTorrentFilePort(shared.http.Port());
        store.SetTorrentLoopbackOnly(true);
        store.SetTorrentPort(FreeLoopbackPort());
        // The controller takes the content reload that a finished download asks for (made
        // after the store names the tracker: it makes the download system).
        ui();
        TorrentWrapper& downloads = torrent();
        downloads.ConnectToTorrentSystem(0);
        shared.ok = Wait([&] { return downloads.IsConnectedToTorrentSystem() && shared.tracker.HasClient(); });
        g_shared = &shared;
        run();
        g_shared = nullptr;
        downloads.DisconnectFromTorrentSystem();
        corvane().FreeCorvaneLib();
    });
}
