#include "downloads/torrentwrapper.h"

#include "core/globalobjectholder.h"

TorrentWrapper::TorrentWrapper() = default;
TorrentWrapper::~TorrentWrapper() = default;

// There is no tracker link yet, so nothing is ever sent.
bool TorrentWrapper::IsConnectedToP2PSystem() const
{
    return false;
}

// No tracker is known yet, so no link comes up.
bool TorrentWrapper::ConnectToTorrentSystem(int /*index*/)
{
    return IsConnectedToP2PSystem();
}

void TorrentWrapper::DisconnectFromTorrentSystem()
{
}

void TorrentWrapper::SendToTorrentSystem(const wxString& /*line*/)
{
}

TorrentWrapper& torrent()
{
    static GlobalObjectHolder<TorrentWrapper> holder;
    return holder.GetInstance();
}
