#include "downloads/torrentwrapper.h"

#include "core/globalobjectholder.h"

namespace {
// RequestFile's answer while the tracker link is down.
constexpr int kNotConnected = 1;
} // namespace

TorrentWrapper::TorrentWrapper() = default;
TorrentWrapper::~TorrentWrapper() = default;

// There is no tracker link yet, so nothing is ever sent.
bool TorrentWrapper::IsConnectedToP2PSystem() const
{
    return false;
}

bool TorrentWrapper::IsConnectedToTorrentSystem() const
{
    return false;
}

// No tracker is known yet, so no link comes up.
bool TorrentWrapper::ConnectToTorrentSystem(int /*index*/)
{
    return IsConnectedToTorrentSystem();
}

void TorrentWrapper::DisconnectFromTorrentSystem()
{
}

void TorrentWrapper::SendToTorrentSystem(const wxString& /*line*/)
{
}

int TorrentWrapper::RequestFileByHash(const wxString& /*hash*/)
{
    return kNotConnected;
}

int TorrentWrapper::RequestFileByName(const wxString& /*name*/)
{
    return kNotConnected;
}

void TorrentWrapper::SetIngameStatus(bool /*ingame*/)
{
}

void TorrentWrapper::OnUpdate()
{
}

TorrentWrapper& torrent()
{
    static GlobalObjectHolder<TorrentWrapper> holder;
    return holder.GetInstance();
}
