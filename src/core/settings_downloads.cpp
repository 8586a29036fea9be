// Keys of the group "/Torrent": the download system and its options page.
#include "core/settings.h"

#include <iterator>

// Neither accessor checks the range, so a caller must pass and expect whatever number the store
// holds.
int Settings::GetTorrentPort() { return ReadInt("/Torrent/Port", 8453); }
void Settings::SetTorrentPort(int port) { WriteInt("/Torrent/Port", port); }

int Settings::GetTorrentMaxConnections() { return ReadInt("/Torrent/MaxConnections", 250); }
void Settings::SetTorrentMaxConnections(int count) { WriteInt("/Torrent/MaxConnections", count); }

// The default of -1 reaches the caller unchanged, so code that uses this rate must handle a
// negative number. The same holds for the upload rate.
int Settings::GetTorrentDownloadRate() { return ReadInt("/Torrent/DownloadRate", -1); }
void Settings::SetTorrentDownloadRate(int rate) { WriteInt("/Torrent/DownloadRate", rate); }

int Settings::GetTorrentUploadRate() { return ReadInt("/Torrent/UploadRate", -1); }
void Settings::SetTorrentUploadRate(int rate) { WriteInt("/Torrent/UploadRate", rate); }

// Kept apart from the normal rates, so throttling in suspend mode 1 does not overwrite what the
// user chose for ordinary use. Unlike those rates, the throttled ones default to 0.
int Settings::GetTorrentThrottledDownloadRate() { return ReadInt("/Torrent/ThrottledDownloadRate", 0); }
void Settings::SetTorrentThrottledDownloadRate(int rate) { WriteInt("/Torrent/ThrottledDownloadRate", rate); }

int Settings::GetTorrentThrottledUploadRate() { return ReadInt("/Torrent/ThrottledUploadRate", 0); }
void Settings::SetTorrentThrottledUploadRate(int rate) { WriteInt("/Torrent/ThrottledUploadRate", rate); }

// 0 = pause every download while a game runs, 1 = throttle to the two rates above.
int Settings::GetTorrentSuspendMode() { return ReadInt("/Torrent/SuspendMode", 0); }
// Stores the number as given. The getter does not map unknown values back to a known mode either.
void Settings::SetTorrentSuspendMode(int mode) { WriteInt("/Torrent/SuspendMode", mode); }

// 0 = with the lobby connection, 1 = at program start, 2 = only by hand.
int Settings::GetTorrentAutoStartMode() { return ReadInt("/Torrent/AutoStartMode", 0); }
void Settings::SetTorrentAutoStartMode(int mode) { WriteInt("/Torrent/AutoStartMode", mode); }

namespace {
// The position is the index in the key, so reordering the hosts changes the default of each index
// without a stored value. The array length also sets the range that the getter accepts: a fourth
// host would make index 3 valid.
const wxString kDefaultTrackers[] = {"tracker1.vossmere.example", "tracker2.vossmere.example",
                                     "tracker3.vossmere.example"};
} // namespace

wxString Settings::GetTorrentTracker(int index)
{
    // Checked before the read because the default is taken from the array even when a value is
    // stored. With three hosts, -1 and 3 both give an empty string.
    if (index < 0 || index >= int(std::size(kDefaultTrackers)))
        return wxEmptyString;
    return ReadString(wxString::Format("/Torrent/Trackers/%d", index), kDefaultTrackers[index]);
}
void Settings::SetTorrentTracker(int index, const wxString& host)
{
    // Use the indices the getter accepts: for others it returns an empty string without looking at
    // the store.
    WriteString(wxString::Format("/Torrent/Trackers/%d", index), host);
}

// One port entry without an index, while the hosts are stored one by one.
int Settings::GetTorrentTrackerPort() { return ReadInt("/Torrent/TrackerPort", 8202); }
void Settings::SetTorrentTrackerPort(int port) { WriteInt("/Torrent/TrackerPort", port); }

bool Settings::GetTorrentLoopbackOnly() { return ReadBool("/Torrent/LoopbackOnly", false); }
void Settings::SetTorrentLoopbackOnly(bool loopback_only) { WriteBool("/Torrent/LoopbackOnly", loopback_only); }

int Settings::GetTorrentFilePort() { return ReadInt("/Torrent/TorrentFilePort", 80); }
void Settings::SetTorrentFilePort(int port) { WriteInt("/Torrent/TorrentFilePort", port); }
