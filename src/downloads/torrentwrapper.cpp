#include "downloads/torrentwrapper.h"

#include "core/globalobjectholder.h"
#include "core/settings.h"
#include "downloads/torrentsession.h"
#include "downloads/torrentwrapperimpl.h"
#include "downloads/torrenttable.h"
#include "downloads/trackerlines.h"
#include "net/socket.h"
#include "ui/customdialogs.h"

#include <libtorrent/alert.hpp>
#include <libtorrent/fingerprint.hpp>
#include <libtorrent/session_stats.hpp>
#include <libtorrent/session_params.hpp>
#include <libtorrent/torrent_handle.hpp>
#include <libtorrent/torrent_status.hpp>

#include <wx/intl.h>
#include <wx/log.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <limits>

namespace lt = libtorrent;

namespace {
constexpr int kTrackerCount = 3;
constexpr unsigned int kUpkeepInterval = 20;
constexpr int kDestructorTimeoutSeconds = 1;
} // namespace

const char* const kTorrentLoopbackSwitch = "VOSSMERE_TORRENT_LOOPBACK_ONLY";

bool TorrentLoopbackSwitchSet()
{
    const char* value = std::getenv(kTorrentLoopbackSwitch);
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

int RateToBytesPerSecond(int kilobytes_per_second)
{
    if (kilobytes_per_second <= 0)
        return 0;
    constexpr int kLargest = std::numeric_limits<int>::max();
    if (kilobytes_per_second > kLargest / 1024)
        return kLargest;
    return kilobytes_per_second * 1024;
}

lt::settings_pack ComposeSessionSettings(const SessionSettingsInput& input)
{
    lt::settings_pack pack;
    pack.set_str(lt::settings_pack::peer_fingerprint, lt::generate_fingerprint("LT", 0, 13, 0, 0));
    pack.set_int(lt::settings_pack::upload_rate_limit, RateToBytesPerSecond(input.upload_rate));
    pack.set_int(lt::settings_pack::download_rate_limit, RateToBytesPerSecond(input.download_rate));
    pack.set_int(lt::settings_pack::connections_limit,
                 input.max_connections > 0 ? input.max_connections : std::numeric_limits<int>::max());
    const std::string port = std::to_string(input.port);
    pack.set_str(lt::settings_pack::listen_interfaces,
                 input.loopback_only ? "127.0.0.1:" + port : "0.0.0.0:" + port + ",[::]:" + port);
    const bool discovery = input.discovery && !input.loopback_only;
    pack.set_bool(lt::settings_pack::enable_upnp, discovery);
    pack.set_bool(lt::settings_pack::enable_natpmp, discovery);
    pack.set_bool(lt::settings_pack::enable_lsd, discovery);
    pack.set_bool(lt::settings_pack::enable_dht, input.dht && !input.loopback_only);
    if (input.loopback_only)
        pack.set_str(lt::settings_pack::dht_bootstrap_nodes, "");
    // Peers we connect to are reached over TCP, the BitTorrent transport the download system
    // was made for; uTP's user-space congestion control held a loopback transfer to under
    // half of TCP's rate. Peers that come in over uTP are still accepted.
    pack.set_bool(lt::settings_pack::enable_outgoing_utp, false);
    // The session's internal tick (new connections, request queues, bandwidth quota) at the
    // finer resolution its manual suggests: at the default 500 ms a new peer waited up to
    // half a second before its first byte.
    pack.set_int(lt::settings_pack::tick_interval, 100);
    // The defaults suit slow links and hold a fast peer back: a seeder keeps only 500 KiB
    // read ahead for a peer, so each refill waits on the disk; a downloader stops reading its
    // sockets once 1 MiB waits for the disk. Four disk threads in place of ten hand jobs
    // over faster on a busy machine. Only unchoked peers (eight) get a send buffer filled.
    pack.set_int(lt::settings_pack::send_buffer_watermark, 4 * 1024 * 1024);
    pack.set_int(lt::settings_pack::send_buffer_low_watermark, 1024 * 1024);
    pack.set_int(lt::settings_pack::send_buffer_watermark_factor, 150);
    pack.set_int(lt::settings_pack::max_queued_disk_bytes, 8 * 1024 * 1024);
    pack.set_int(lt::settings_pack::aio_threads, 4);
    return pack;
}

TorrentWrapper::TorrentWrapper() : m_impl(std::make_unique<Impl>(*this))
{
    wxLogMessage("TorrentWrapper::TorrentWrapper()");
    Settings& store = settings();
    for (int i = 0; i < kTrackerCount; ++i)
        m_impl->trackers.Add(store.GetTorrentTracker(i));
    m_impl->tracker_port = store.GetTorrentTrackerPort();
    m_impl->torrent_file_port = store.GetTorrentFilePort();
    m_impl->state.loopback_only = store.GetTorrentLoopbackOnly() || TorrentLoopbackSwitchSet();
    m_impl->state.port = store.GetTorrentPort();
    m_impl->state.max_connections = store.GetTorrentMaxConnections();
    m_impl->state.upload_rate = store.GetTorrentUploadRate();
    m_impl->state.download_rate = store.GetTorrentDownloadRate();

    // The session starts what its first settings enable, so they are the composed ones.
    // Its default plugins already hold the metadata transfer and the peer exchange.
    lt::session_params params(ComposeSessionSettings(m_impl->state));
    m_impl->session = std::make_unique<lt::session>(std::move(params));

    m_impl->SetDiscovery(true);
    m_impl->socket = std::make_unique<Socket>(*this, false);
    UpdateSettings();
}

TorrentWrapper::~TorrentWrapper()
{
    wxLogMessage("TorrentWrapper::~TorrentWrapper()");
    m_impl->socket->SetTimeout(kDestructorTimeoutSeconds);
    m_impl->SetDiscovery(false);
    DisconnectFromTorrentSystem();
    // abort() lets the session's threads wind down while the proxy goes, so exit is prompt.
    {
        lt::session_proxy proxy = m_impl->session->abort();
        m_impl->session.reset();
    }
    m_impl->socket.reset();
}

bool TorrentWrapper::IsConnectedToP2PSystem() const
{
    return m_impl->session != nullptr;
}

bool TorrentWrapper::IsConnectedToTorrentSystem() const
{
    return m_impl->socket && m_impl->socket->State() == Socket::STATE_CONNECTED;
}

int TorrentWrapper::GetTorrentSystemStatus() const
{
    if (!IsConnectedToTorrentSystem())
        return TORRENT_SYSTEM_DOWN;
    return m_impl->ingame ? TORRENT_SYSTEM_INGAME : TORRENT_SYSTEM_UP;
}

bool TorrentWrapper::ConnectToTorrentSystem(int index)
{
    if (IsConnectedToTorrentSystem())
        return true;
    if (index >= 0 && index < int(m_impl->trackers.size())) {
        m_impl->socket->Connect(m_impl->trackers[index], static_cast<unsigned short>(m_impl->tracker_port));
        m_impl->current_tracker = index;
        m_impl->connecting = true;
        return IsConnectedToTorrentSystem();
    }
    m_impl->connecting = false;
    m_impl->current_tracker = 0;
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY,
                                _("Tried all known trackers for torrent system. No connection could be established"),
                                _("Torrent system failure"), wxOK | wxICON_INFORMATION);
    return false;
}

void TorrentWrapper::DisconnectFromTorrentSystem()
{
    if (IsConnectedToTorrentSystem())
        m_impl->socket->Disconnect();
}

void TorrentWrapper::RotateTrackers()
{
    if (!m_impl->connecting)
        return;
    if (IsConnectedToTorrentSystem())
        m_impl->connecting = false;
    else
        ConnectToTorrentSystem(m_impl->current_tracker + 1);
}

void TorrentWrapper::SendToTorrentSystem(const wxString& line)
{
    if (!IsConnectedToTorrentSystem())
        return;
    // Nicks and query ids from peers reach these lines: a line feed would start another.
    if (line.find('\n') != wxString::npos) {
        wxLogWarning("T send refused, the line holds a line feed: %s", line);
        return;
    }
    wxLogMessage("T send: %s", line);
    m_impl->socket->Send(line + "\n");
}

void TorrentWrapper::UpdateSettings()
{
    try {
        Settings& store = settings();
        const bool throttled = m_impl->ingame && store.GetTorrentSuspendMode() != 0;
        m_impl->state.upload_rate = throttled ? store.GetTorrentThrottledUploadRate() : store.GetTorrentUploadRate();
        m_impl->state.download_rate =
            throttled ? store.GetTorrentThrottledDownloadRate() : store.GetTorrentDownloadRate();
        m_impl->state.max_connections = store.GetTorrentMaxConnections();
        m_impl->state.port = store.GetTorrentPort();
        m_impl->Apply();
    } catch (const std::exception& e) {
        wxLogError("%s", e.what());
    }
}

void TorrentWrapper::SetIngameStatus(bool ingame)
{
    if (ingame == m_impl->ingame)
        return;
    m_impl->ingame = ingame;
    if (!IsConnectedToTorrentSystem())
        return;
    try {
        Settings& store = settings();
        const std::vector<lt::torrent_handle> torrents = m_impl->session->get_torrents();
        const bool pause = store.GetTorrentSuspendMode() == 0;
        if (!ingame) {
            m_impl->SetDht(true);
            if (pause) {
                for (const lt::torrent_handle& handle : torrents)
                    handle.resume();
            } else {
                m_impl->SetRates(store.GetTorrentUploadRate(), store.GetTorrentDownloadRate());
            }
        } else {
            if (pause) {
                for (const lt::torrent_handle& handle : torrents)
                    handle.pause();
            } else {
                m_impl->SetRates(store.GetTorrentThrottledUploadRate(), store.GetTorrentThrottledDownloadRate());
            }
            m_impl->SetDht(false);
        }
    } catch (const std::exception& e) {
        wxLogError("%s", e.what());
    }
}

void TorrentWrapper::OnUpdate()
{
    // Taken on every call, so that the queue stays short; the statistics feed the totals.
    std::vector<lt::alert*> alerts;
    m_impl->session->pop_alerts(&alerts);
    for (const lt::alert* alert : alerts)
        if (const auto* stats = lt::alert_cast<lt::session_stats_alert>(alert))
            m_impl->TakeStatistics(*stats);
    if (++m_impl->upkeep < kUpkeepInterval)
        return;
    m_impl->upkeep = 0;
    m_impl->session->post_session_stats();
    RotateTrackers();
    m_impl->Upkeep();
}

TorrentTable& TorrentWrapper::GetTorrentTable()
{
    return m_impl->table;
}

void TorrentWrapper::OnConnected(Socket* /*sock*/)
{
    wxLogMessage("torrent system connected");
    m_impl->linked = true;
    // What an earlier connection left half-sent is no start of this one's first line.
    m_impl->lines.ClearBuffer();
    try {
        m_impl->SetDht(true);
    } catch (const std::exception& e) {
        wxLogError("%s", e.what());
    }
    m_impl->table = TorrentTable();
}

void TorrentWrapper::OnDisconnected(Socket* /*sock*/)
{
    wxLogMessage("torrent system disconnected");
    wxArrayString resume;
    for (const TorrentTable::PRow& row : m_impl->table.QueuedRows())
        resume.Add(row->hash);
    const TorrentTable::HandleIndex handles = m_impl->table.RowsByHandle();
    for (const auto& [handle, row] : handles) {
        try {
            if (!handle.status().is_seeding)
                resume.Add(row->hash);
        } catch (const std::exception& e) {
            wxLogError("%s", e.what());
        }
    }
    if (m_impl->session) {
        for (const auto& entry : handles) {
            try {
                m_impl->session->remove_torrent(entry.first);
            } catch (const std::exception& e) {
                wxLogError("%s", e.what());
            }
        }
        if (m_impl->linked) {
            try {
                m_impl->SetDht(false);
            } catch (const std::exception& e) {
                wxLogError("%s", e.what());
            }
        }
    }
    m_impl->table = TorrentTable();
    if (m_impl->linked) {
        try {
            // Hashes asked for while the link was down wait in the stored list too; they
            // stay ahead of this connection's, and none is kept twice.
            Settings& store = settings();
            wxArrayString stored = store.GetTorrentResumeList();
            for (const wxString& hash : resume) {
                if (stored.Index(hash) == wxNOT_FOUND)
                    stored.Add(hash);
            }
            store.SetTorrentResumeList(stored);
        } catch (const GlobalDestroyedError&) {
        }
    }
    m_impl->linked = false;
}

void TorrentWrapper::OnDataReceived(Socket* sock)
{
    if (sock == nullptr)
        return;
    m_impl->lines.Feed(sock->Receive());
}

void TorrentWrapper::ReceiveAndExecute(const wxString& line)
{
    m_impl->lines.ReceiveAndExecute(line);
}

void TorrentWrapper::Impl::TakeStatistics(const lt::session_stats_alert& stats)
{
    static const int received_index = lt::find_metric_idx("net.recv_bytes");
    static const int sent_index = lt::find_metric_idx("net.sent_bytes");
    if (received_index < 0 || sent_index < 0)
        return;
    const auto counters = stats.counters();
    const std::int64_t received = counters[received_index];
    const std::int64_t sent = counters[sent_index];
    if (totals.seen) {
        const double seconds = std::chrono::duration<double>(stats.timestamp() - totals.sampled).count();
        if (seconds > 0) {
            totals.inspeed = double(received - totals.received) / seconds;
            totals.outspeed = double(sent - totals.sent) / seconds;
        }
    }
    totals.received = received;
    totals.sent = sent;
    totals.sampled = stats.timestamp();
    totals.seen = true;
}

lt::session& TorrentSession(TorrentWrapper& wrapper)
{
    return *wrapper.GetImpl().session;
}

TorrentWrapper& torrent()
{
    static GlobalObjectHolder<TorrentWrapper> holder;
    return holder.GetInstance();
}
