#include "support/faketorrent/faketorrent.h"

#include "core/globalobjectholder.h"
#include "downloads/torrentwrapper.h"

namespace {

std::vector<wxString> g_sent;
std::function<void(const wxString&)> g_on_send;
std::vector<wxString> g_link_calls;
bool g_gone = false;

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

std::vector<wxString> LinkCalls()
{
    return g_link_calls;
}

void ClearLinkCalls()
{
    g_link_calls.clear();
}

void SetGone(bool gone)
{
    g_gone = gone;
}

} // namespace FakeTorrent

TorrentWrapper::TorrentWrapper() = default;
TorrentWrapper::~TorrentWrapper() = default;

bool TorrentWrapper::IsConnectedToP2PSystem() const
{
    return true;
}

bool TorrentWrapper::ConnectToTorrentSystem(int index)
{
    g_link_calls.push_back(wxString::Format("ConnectToTorrentSystem %d", index));
    return true;
}

void TorrentWrapper::DisconnectFromTorrentSystem()
{
    g_link_calls.push_back("DisconnectFromTorrentSystem");
}

void TorrentWrapper::SendToTorrentSystem(const wxString& line)
{
    g_sent.push_back(line);
    if (g_on_send)
        g_on_send(line);
}

TorrentWrapper& torrent()
{
    if (g_gone)
        throw GlobalDestroyedError();
    static TorrentWrapper instance;
    return instance;
}
