#ifndef VX_DOWNLOADS_TORRENTWRAPPER_H
#define VX_DOWNLOADS_TORRENTWRAPPER_H

// The download system: the link to the download tracker, and the transfers it leads to.

#include <wx/string.h>

class TorrentWrapper
{
public:
    TorrentWrapper();
    ~TorrentWrapper();

    TorrentWrapper(const TorrentWrapper&) = delete;
    TorrentWrapper& operator=(const TorrentWrapper&) = delete;

    bool IsConnectedToP2PSystem() const;

    // Connects the link to the tracker of that index in the list of known trackers (0:
    // the first); true when the link is up.
    bool ConnectToTorrentSystem(int index);
    // Closes the link to the tracker when it is up.
    void DisconnectFromTorrentSystem();

    // Sends the line, followed by a line feed, to the tracker when the link is up;
    // otherwise does nothing.
    void SendToTorrentSystem(const wxString& line);
};

// The process-wide download system, created on first use.
TorrentWrapper& torrent();

#endif
