#ifndef VX_DOWNLOADS_TORRENTSESSION_H
#define VX_DOWNLOADS_TORRENTSESSION_H

// The torrent session behind TorrentWrapper, for the download system's own files and its
// tests: the settings it is given, composed without a session, and the session itself.

#include <libtorrent/session.hpp>
#include <libtorrent/settings_pack.hpp>

class TorrentWrapper;

// The environment switch of the demo run: when set (to anything but "0"), the session is
// loopback-only whatever the store says. Read when the download system is made.
extern const char* const kTorrentLoopbackSwitch;
bool TorrentLoopbackSwitchSet();

struct SessionSettingsInput
{
    int upload_rate = -1;  // KB/s, 0 or below: no limit
    int download_rate = -1;
    int max_connections = 250;  // 0 or below: no limit
    int port = 8453;
    bool loopback_only = false;  // listen on 127.0.0.1 only, no discovery, no DHT
    bool discovery = true;       // UPnP, NAT-PMP and local discovery (stopped at the end)
    bool dht = false;            // whether the DHT is to run
};

// KB/s to the session's bytes per second: 0 means no limit, and the largest rate is
// the largest the session takes.
int RateToBytesPerSecond(int kilobytes_per_second);

// Everything the download system sets in the session.
libtorrent::settings_pack ComposeSessionSettings(const SessionSettingsInput& input);

libtorrent::session& TorrentSession(TorrentWrapper& wrapper);

#endif
