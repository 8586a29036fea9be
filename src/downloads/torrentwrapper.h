#ifndef VX_DOWNLOADS_TORRENTWRAPPER_H
#define VX_DOWNLOADS_TORRENTWRAPPER_H

// The download system: the line-protocol link to the download tracker, the table of the
// files it announced and the BitTorrent session that fetches and seeds them. The session
// stays behind a pointer to an implementation, so callers never include the torrent
// library.

#include "downloads/transferinfo.h"
#include "net/inetclass.h"

#include <wx/string.h>

#include <memory>

class Socket;
class TorrentTable;

// GetTorrentSystemStatus.
enum TorrentSystemStatus {
    TORRENT_SYSTEM_DOWN = 0,
    TORRENT_SYSTEM_UP = 1,
    TORRENT_SYSTEM_INGAME = 2
};

class TorrentWrapper : public iNetClass
{
public:
    TorrentWrapper();
    ~TorrentWrapper() override;

    TorrentWrapper(const TorrentWrapper&) = delete;
    TorrentWrapper& operator=(const TorrentWrapper&) = delete;

    bool IsConnectedToP2PSystem() const;
    // Whether the link to the download tracker is up.
    bool IsConnectedToTorrentSystem() const;
    int GetTorrentSystemStatus() const;
    // Starts an attempt at the tracker of that index in the list of known trackers (0:
    // the first), or shows the failure box past the last; true when the link is up.
    bool ConnectToTorrentSystem(int index);
    // Closes the link to the tracker when it is up.
    void DisconnectFromTorrentSystem();
    // Replaces an attempt that has not succeeded by one at the next tracker.
    void RotateTrackers();

    // Sends the line, followed by a line feed, to the tracker when the link is up;
    // otherwise does nothing. A line holding a line feed is refused.
    void SendToTorrentSystem(const wxString& line);

    // Queue the download of a map or game; the result code of the request.
    int RequestFileByHash(const wxString& hash);
    int RequestFileByName(const wxString& name);
    // Takes the file's torrent out of the session, or its request out of the queue; false
    // when the table has no such row or the session has no torrent of it.
    bool RemoveTorrentByHash(const wxString& hash);

    // The stored limits, port and connection limit, applied to the session at once.
    void UpdateSettings();
    // A game starts (true) or has ended (false): transfers are held back meanwhile.
    void SetIngameStatus(bool ingame);
    // The download system's own periodic work, every tick of the controller.
    void OnUpdate();

    TorrentTable& GetTorrentTable();
    // The transfers and the totals, for the Downloads page.
    TransferInfoMap CollectGuiInfos();

    void OnConnected(Socket* sock) override;
    void OnDisconnected(Socket* sock) override;
    void OnDataReceived(Socket* sock) override;
    void ReceiveAndExecute(const wxString& line);

    struct Impl;
    // For the download system's own files (see torrentsession.h).
    Impl& GetImpl() { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

// The process-wide download system, created on first use.
TorrentWrapper& torrent();

#endif
