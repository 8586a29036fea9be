#ifndef VX_TESTS_SUPPORT_FAKETORRENT_FAKETORRENT_H
#define VX_TESTS_SUPPORT_FAKETORRENT_FAKETORRENT_H

// A download system whose tracker link is always up and records every line sent to it.
// Link vx_fake_torrent instead of vx_downloads.

#include <wx/string.h>

#include <functional>
#include <vector>

namespace FakeTorrent {

// Every line sent, oldest first.
std::vector<wxString> Sent();
void Clear();
// Called with each line as it is sent (nullptr: none).
void SetOnSend(std::function<void(const wxString&)> on_send);

} // namespace FakeTorrent

#endif
