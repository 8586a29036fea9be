#include "support/faketorrent/faketorrent.h"

#include "downloads/torrentwrapper.h"

namespace {

std::vector<wxString> g_sent;
std::function<void(const wxString&)> g_on_send;

} // namespace

namespace FakeTorrent {

std::vector<wxString> Sent()
{
    return g_sent;
}

void Clear()
{
    g_sent.clear();
}

void SetOnSend(std::function<void(const wxString&)> on_send)
{
    g_on_send = std::move(on_send);
}

} // namespace FakeTorrent

TorrentWrapper::TorrentWrapper() = default;
TorrentWrapper::~TorrentWrapper() = default;

bool TorrentWrapper::IsConnectedToP2PSystem() const
{
    return true;
}

void TorrentWrapper::SendToTorrentSystem(const wxString& line)
{
    g_sent.push_back(line);
    if (g_on_send)
        g_on_send(line);
}

TorrentWrapper& torrent()
{
    static TorrentWrapper instance;
    return instance;
}
