// The Downloads page's refresh with 500 transfers. BM_PageRows is the refresh after the
// collection: the rows rebuilt (the ETAs, the keys, the one sort, the selection put
// back), which should stay under 5 ms; BM_PageRowsPainted adds the repaint of the rows
// shown. Beside them the whole OnUpdate and the collection of the records from a session
// holding the 500 small torrents alone. The download system is linked to a fake tracker
// on loopback, and the session stays on loopback. Needs a display (Xvfb will do); without
// one it says so and runs nothing.
#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "downloads/maintorrenttab.h"
#include "downloads/torrentlistctrl.h"
#include "downloads/torrentsession.h"
#include "downloads/torrenttable.h"
#include "downloads/torrentwrapper.h"
#include "support/faketracker/faketracker.h"
#include "support/loopback.h"
#include "ui/ui.h"

#include "displaybench.h"

#include <benchmark/benchmark.h>

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/hasher.hpp>
#include <libtorrent/torrent_flags.hpp>
#include <libtorrent/torrent_info.hpp>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace lt = libtorrent;

namespace {

constexpr int kTransfers = 500;

// A torrent of one 16 KiB file nobody has, told apart by its name.
std::shared_ptr<lt::torrent_info> SmallTorrent(int i)
{
    lt::file_storage files;
    files.add_file("transfer" + std::to_string(i) + ".sd7", 16 * 1024);
    lt::create_torrent made(files, 16 * 1024);
    const std::string piece = "piece of transfer " + std::to_string(i);
    made.set_hash(lt::piece_index_t{0}, lt::hasher(piece.data(), static_cast<int>(piece.size())).final());
    std::string bytes;
    lt::bencode(std::back_inserter(bytes), made.generate());
    return std::make_shared<lt::torrent_info>(bytes, lt::from_span);
}

bool Wait(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The download system linked to the fake tracker, with 500 announced files: 250 running
// in the session and 250 queued.
class Transfers
{
public:
    Transfers()
    {
        Settings& store = settings();
        for (int i = 0; i < 3; ++i)
            store.SetTorrentTracker(i, "127.0.0.1");
        store.SetTorrentTrackerPort(m_tracker.Port());
        store.SetTorrentLoopbackOnly(true);
        store.SetTorrentPort(FreeLoopbackPort());
        m_folder = wxFileName::CreateTempFileName("vx-bench-torrents");
        wxRemoveFile(m_folder);
        wxFileName::Mkdir(m_folder);
        TorrentWrapper& downloads = torrent();
        downloads.ConnectToTorrentSystem(0);
        ok = Wait([&] { return downloads.IsConnectedToTorrentSystem() && m_tracker.HasClient(); });
        std::string lines;
        for (int i = 0; i < kTransfers; ++i)
            lines += "T+|" + std::to_string(1000 + i) + "|Transfer " + std::to_string(i) + "|MAP\n";
        lines += "PING\n";
        m_tracker.SendRaw(lines);
        ok = ok && Wait([&] { return downloads.GetTorrentTable().RowsByHash().size() >= kTransfers; });
        TorrentTable& table = downloads.GetTorrentTable();
        for (int i = 0; ok && i < kTransfers; ++i) {
            const TorrentTable::PRow row = table.RowByHash(wxString::Format("%d", 1000 + i));
            if (i % 2 == 0) {
                downloads.RequestFileByHash(row->hash);
                continue;
            }
            lt::add_torrent_params params;
            params.ti = SmallTorrent(i);
            params.save_path = std::string(m_folder.utf8_str());
            params.flags &= ~(lt::torrent_flags::auto_managed | lt::torrent_flags::paused);
            table.SetRowHandle(row, TorrentSession(downloads).add_torrent(params));
            table.SetRowStatus(row, ROW_LEECHING);
        }
    }
    ~Transfers()
    {
        torrent().DisconnectFromTorrentSystem();
        wxLogNull quiet;
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    bool ok = false;

private:
    FakeDownloadTracker m_tracker;
    wxString m_folder;
};

Transfers* g_transfers = nullptr;

// A shown page refreshed once, with the middle row selected.
class ShownPage
{
public:
    ShownPage()
        : m_frame(new wxFrame(nullptr, wxID_ANY, "downloads", wxDefaultPosition, wxSize(1000, 700))),
          page(new MainTorrentTab(m_frame, ui()))
    {
        m_frame->Show();
        page->OnUpdate();
        TorrentListCtrl& list = page->GetList();
        list.SetItemState(list.GetItemCount() / 2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    ~ShownPage()
    {
        m_frame->Destroy();
        wxTheApp->Yield(true);
    }

    void Count(benchmark::State& state) const
    {
        TorrentListCtrl& list = page->GetList();
        state.counters["rows"] = list.GetItemCount();
        state.counters["selected"] = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) >= 0;
    }

private:
    wxFrame* m_frame;

public:
    MainTorrentTab* page;
};

bool Ready(benchmark::State& state)
{
    if (g_transfers != nullptr && g_transfers->ok)
        return true;
    state.SkipWithError("no download system");
    return false;
}

void BM_PageRefresh(benchmark::State& state)
{
    if (!Ready(state))
        return;
    ShownPage shown;
    for (auto _ : state)
        shown.page->OnUpdate();
    shown.Count(state);
}
BENCHMARK(BM_PageRefresh)->Unit(benchmark::kMillisecond);

// The rows from one collection, a copy handed over each time as the refresh hands its own.
void PageRows(benchmark::State& state, bool painted)
{
    if (!Ready(state))
        return;
    ShownPage shown;
    const TransferInfoMap collected = torrent().CollectGuiInfos();
    TorrentListCtrl& list = shown.page->GetList();
    for (auto _ : state) {
        state.PauseTiming();
        TransferInfoMap copy = collected;
        state.ResumeTiming();
        shown.page->ShowTransfers(std::move(copy));
        if (painted)
            list.Update();
    }
    shown.Count(state);
}

void BM_PageRows(benchmark::State& state)
{
    PageRows(state, false);
}
BENCHMARK(BM_PageRows)->Unit(benchmark::kMillisecond);

void BM_PageRowsPainted(benchmark::State& state)
{
    PageRows(state, true);
}
BENCHMARK(BM_PageRowsPainted)->Unit(benchmark::kMillisecond);

void BM_CollectTransfers(benchmark::State& state)
{
    if (!Ready(state))
        return;
    size_t records = 0;
    for (auto _ : state)
        records = torrent().CollectGuiInfos().size();
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_CollectTransfers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    unsetenv("http_proxy");
    unsetenv("https_proxy");
    unsetenv("all_proxy");
    return RunOnDisplayAround(argc, argv, new ImageBenchApp, "bench_downloadspage",
                              [](const std::string&, const std::function<void()>& run) {
        Transfers transfers;
        g_transfers = &transfers;
        run();
        g_transfers = nullptr;
    });
}
