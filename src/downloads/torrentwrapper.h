#ifndef VX_DOWNLOADS_TORRENTWRAPPER_H
#define VX_DOWNLOADS_TORRENTWRAPPER_H

// The download system: the link to the download tracker, and the transfers it leads to.
// The link and the transfers are not built yet: the link never comes up, so nothing is
// sent or fetched.

#include <wx/string.h>

class TorrentWrapper
{
public:
    TorrentWrapper();
    ~TorrentWrapper();

    TorrentWrapper(const TorrentWrapper&) = delete;
    TorrentWrapper& operator=(const TorrentWrapper&) = delete;

    bool IsConnectedToP2PSystem() const;
    // Whether the link to the download tracker is up.
    bool IsConnectedToTorrentSystem() const;
    // Connects the link to the tracker of that index in the list of known trackers (0:
    // the first); true when the link is up.
    bool ConnectToTorrentSystem(int index);
    // Closes the link to the tracker when it is up.
    void DisconnectFromTorrentSystem();

    // Sends the line, followed by a line feed, to the tracker when the link is up;
    // otherwise does nothing.
    void SendToTorrentSystem(const wxString& line);

    // Queue the download of a map or game; the result code of the request.
    int RequestFileByHash(const wxString& hash);
    int RequestFileByName(const wxString& name);

    // A game starts (true) or has ended (false): transfers are held back meanwhile.
    void SetIngameStatus(bool ingame);
    // The download system's own periodic work, every tick of the controller.
    void OnUpdate();
};

// The process-wide download system, created on first use.
TorrentWrapper& torrent();

#endif
