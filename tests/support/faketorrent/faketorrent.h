#ifndef VX_TESTS_SUPPORT_FAKETORRENT_FAKETORRENT_H
#define VX_TESTS_SUPPORT_FAKETORRENT_FAKETORRENT_H

// A download system that records what it is asked. Its line to the tracker always takes
// what is sent (recorded); the tracker link's state (IsConnectedToTorrentSystem) is down
// at first, comes up on ConnectToTorrentSystem and goes down on DisconnectFromTorrentSystem.
// Link vx_fake_torrent instead of vx_downloads.

#include <wx/string.h>

#include <functional>
#include <vector>

namespace FakeTorrent {

// Every line sent, oldest first.
std::vector<wxString> Sent();
// Forgets the lines, the requests and the tick count, and takes the link down.
void Clear();
// Called with each line as it is sent (nullptr: none).
void SetOnSend(std::function<void(const wxString&)> on_send);

// Every request about the link, oldest first: "ConnectToTorrentSystem <index>" and
// "DisconnectFromTorrentSystem".
std::vector<wxString> LinkCalls();
void ClearLinkCalls();

// Every request but the lines and the periodic work, oldest first: the link's,
// "SetIngameStatus 1" (or 0), "RequestFileByHash <hash>", "RequestFileByName <name>",
// "UpdateSettings", "RemoveTorrentByHash <hash>". Its table stays as a test fills it; no line reaches it.
std::vector<wxString> Calls();
// How often OnUpdate ran.
int UpdateCount();
void SetLinked(bool linked);

// While gone, torrent() raises GlobalDestroyedError, as the real accessor does at shutdown.
void SetGone(bool gone);

} // namespace FakeTorrent

#endif
