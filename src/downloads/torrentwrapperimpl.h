#ifndef VX_DOWNLOADS_TORRENTWRAPPERIMPL_H
#define VX_DOWNLOADS_TORRENTWRAPPERIMPL_H

// The download system's insides, shared by its files: the session, the link, the table,
// and the operations on rows (joining, the queue and its upkeep), which take rows and so
// stay out of torrentwrapper.h.

#include "downloads/torrentsession.h"
#include "downloads/torrenttable.h"
#include "downloads/torrentwrapper.h"
#include "downloads/trackerlines.h"
#include "net/socket.h"

#include <libtorrent/alert_types.hpp>
#include <libtorrent/session.hpp>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <exception>
#include <memory>

namespace lt = libtorrent;

// The torrent file of a hash, in the torrent folder.
wxFileName GetTorrentFilePath(const wxString& hash);
// "maps" for 0, "mods" for 1; any other type raises assert_exception.
wxString GetDataSubdirForType(int type);

struct TorrentWrapper::Impl : TrackerLinkActions
{
    explicit Impl(TorrentWrapper& owner) : owner(owner), lines(table, *this) {}

    void SendToTorrentSystem(const wxString& line) override { owner.SendToTorrentSystem(line); }

    void AddUrlSeed(const TorrentTable::PRow& row, const wxString& url) override
    {
        if (!row->handle.is_valid())
            return;
        try {
            row->handle.add_url_seed(std::string(url.utf8_str()));
        } catch (const std::exception&) {
            // A torrent the session no longer has takes no web seed.
        }
    }

    // The session as the steps so far left it.
    void Apply()
    {
        session->apply_settings(ComposeSessionSettings(state));
    }

    // UPnP, NAT-PMP and local discovery started or stopped in turn, each on its own (a
    // failure is logged and the next goes on); under loopback-only they stay off.
    void SetDiscovery(bool on)
    {
        state.discovery = on;
        for (const auto which : {lt::settings_pack::enable_upnp, lt::settings_pack::enable_natpmp,
                                 lt::settings_pack::enable_lsd}) {
            try {
                lt::settings_pack pack;
                pack.set_bool(which, on && !state.loopback_only);
                session->apply_settings(pack);
            } catch (const std::exception& e) {
                wxLogError("%s", e.what());
            }
        }
    }

    void SetDht(bool on)
    {
        state.dht = on;
        Apply();
    }

    void SetRates(int upload, int download)
    {
        state.upload_rate = upload;
        state.download_rate = download;
        Apply();
    }

    // Joining (torrentjoin.cpp).
    bool JoinTorrent(const TorrentTable::PRow& row, bool seed);
    bool DownloadTorrentFile(const wxString& hash);
    // The queue and its upkeep (torrentqueue.cpp).
    int Refusal(const TorrentTable::PRow& row) const;
    int RequestFile(const TorrentTable::PRow& row);
    int StartDownload(const TorrentTable::PRow& row);
    bool RemoveTorrentByRow(const TorrentTable::PRow& row);
    void Upkeep();
    void JoinRequestedSeeds();
    void HandleCompleted();
    void StartQueuedDownloads();
    void ResumeFromList();
    void FetchDependencies();

    TorrentWrapper& owner;
    bool ingame = false;
    unsigned int upkeep = 0;
    wxArrayString trackers;
    int tracker_port = 8202;
    int torrent_file_port = 80;
    TorrentTable table;
    std::unique_ptr<lt::session> session;
    std::unique_ptr<Socket> socket;
    bool connecting = false;
    int current_tracker = 0;
    bool linked = false;
    SessionSettingsInput state;
    // The session's byte counters, from its statistics alerts, and the rates between the
    // last two of them.
    struct Totals
    {
        std::int64_t received = 0;
        std::int64_t sent = 0;
        double inspeed = 0;
        double outspeed = 0;
        lt::time_point sampled{};
        bool seen = false;
    } totals;
    void TakeStatistics(const lt::session_stats_alert& stats);
    TrackerLines lines;
};


#endif
