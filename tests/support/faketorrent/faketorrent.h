#ifndef VX_TESTS_SUPPORT_FAKETORRENT_FAKETORRENT_H
#define VX_TESTS_SUPPORT_FAKETORRENT_FAKETORRENT_H

// A download system whose tracker link is always up and records every line sent to it,
// and every request to connect or disconnect the link. Link vx_fake_torrent instead of
// vx_downloads.

#include <wx/string.h>

#include <functional>
#include <vector>

namespace FakeTorrent {

// Every line sent, oldest first.
std::vector<wxString> Sent();
void Clear();
// Called with each line as it is sent (nullptr: none).
void SetOnSend(std::function<void(const wxString&)> on_send);

// Every request about the link, oldest first: "ConnectToTorrentSystem <index>" and
// "DisconnectFromTorrentSystem".
std::vector<wxString> LinkCalls();
void ClearLinkCalls();

// While gone, torrent() raises GlobalDestroyedError, as the real accessor does at shutdown.
void SetGone(bool gone);

} // namespace FakeTorrent

#endif
