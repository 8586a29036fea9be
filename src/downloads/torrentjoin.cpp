// Joining a row's torrent to the session, as a download or as a seed of an archive on disk,
// with its torrent file fetched once from the tracker host.
#include "downloads/torrentwrapperimpl.h"

#include "content/icorvane.h"
#include "core/checks.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "downloads/httpfetch.h"

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/bdecode.hpp>
#include <libtorrent/torrent_flags.hpp>
#include <libtorrent/torrent_info.hpp>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <vector>

namespace {

// The two row types handled here. GetDataSubdirForType takes only these, while LocalArchive looks
// up every type other than kMediaMap among the mods.
constexpr int kMediaMap = 0;
constexpr int kMediaMod = 1;
// The largest torrent file the session itself loads from disk.
constexpr size_t kTorrentFileLimit = 10000000;

// An empty result stands for every failure alike: a file that cannot be opened, has no bytes or is
// over the limit. JoinTorrent reports all of them as a bad encoding.
std::vector<char> ReadWholeFile(const wxString& path)
{
    std::vector<char> bytes;
    wxFFile file;
    {
        // Keeps wxWidgets from logging its own error when the open fails. The scope ends before
        // the read, so read errors are still logged.
        wxLogNull quiet;
        if (!file.Open(path, "rb"))
            return bytes;
    }
    const wxFileOffset length = file.Length();
    // Length() gives -1 when it fails, so the sign is tested before the cast, which would turn -1
    // into a huge size. A file of exactly 10000000 bytes still passes.
    if (length <= 0 || static_cast<unsigned long long>(length) > kTorrentFileLimit)
        return bytes;
    bytes.resize(static_cast<size_t>(length));
    // Cut to the bytes really read, so that a short read leaves no zero bytes at the end for the
    // decoder.
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

// The archive on disk of a stored map or game; empty when the library lacks it.
wxString LocalArchive(const TorrentTable::PRow& row)
{
    ICorvane& content = corvane();
    wxString archive;
    if (row->type == kMediaMap) {
        // The index lookup below goes by name alone, so the hash is matched first: a map of the
        // same name with another hash must not be offered as this torrent's data.
        if (!content.MapExists(row->name, row->hash))
            return wxString();
        const int index = content.GetMapIndex(row->name);
        if (index == -1)
            return wxString();
        archive = content.GetMapArchive(index);
    } else {
        if (!content.ModExists(row->name, row->hash))
            return wxString();
        const int index = content.GetModIndex(row->name);
        if (index == -1)
            return wxString();
        archive = content.GetModArchive(index);
    }
    return archive;
}

} // namespace

// DownloadTorrentFile writes to this path and JoinTorrent reads the same one back, so both must
// build it here.
wxFileName GetTorrentFilePath(const wxString& hash)
{
    return wxFileName(settings().GetTorrentDir().GetPathWithSep() + hash + ".torrent");
}

// Names the folder below the download folder in JoinTorrent and below the data folder in
// HandleCompleted, so a finished file keeps its kind of folder when it is moved.
wxString GetDataSubdirForType(int type)
{
    switch (type) {
    case kMediaMap:
        return "maps";
    case kMediaMod:
        return "mods";
    default:
        ASSERT_EXCEPTION(false, "Unhandled ICorvane::MediaType value");
    }
    return wxString();
}

bool TorrentWrapper::Impl::DownloadTorrentFile(const wxString& hash)
{
    Settings& store = settings();
    // Tested before the file on disk, so without a data folder the answer is false even when the
    // torrent file is already there.
    if (store.GetTarnelDataDir().empty())
        return false;
    const wxFileName path = GetTorrentFilePath(hash);
    // A readable file from an earlier call is taken as it is, with no request sent. Its content is
    // first looked at when JoinTorrent decodes it.
    if (path.FileExists() && path.IsFileReadable())
        return true;
    wxLogMessage("torrent system downloading torrent info %s", hash);
    const wxString host = current_tracker < int(trackers.size()) ? trackers[current_tracker] : wxString();
    // The size limit is the one ReadWholeFile applies, so a file accepted here is not turned down
    // there as too large.
    const bool fetched = HttpFetchToFile(host, torrent_file_port, "/torrents/" + hash + ".torrent", path.GetFullPath(),
                                         kTorrentFileLimit) == HTTP_FETCH_OK;
    if (fetched)
        wxLogMessage("torrent system downloading torrent info %s successful", hash);
    else
        wxLogMessage("torrent system downloading torrent info %s failed", hash);
    return fetched;
}

// Takes a row from its torrent file into the session. The status and handle change only once
// add_torrent has succeeded; on false the callers decide what becomes of the row: StartDownload
// sets it to ROW_NONE, JoinRequestedSeeds drops the request.
bool TorrentWrapper::Impl::JoinTorrent(const TorrentTable::PRow& row, bool seed)
{
    if (!row.ok())
        return false;
    wxLogMessage("(1) Joining torrent, name=%s", row->name);
    if (ingame)
        return false;
    wxLogMessage("(2) Joining torrent. IsSeed: %s status: %d", seed ? "1" : "0", row->status);
    // A seed needs its archive on disk, so the row must be stored; a download starts from an idle
    // or queued row. A row already leeching or seeding fails both tests and is not joined twice.
    if (seed ? row->status != ROW_STORED : (row->status != ROW_NONE && row->status != ROW_QUEUED))
        return false;

    wxString save_folder;
    wxFileName local_file;
    if (!seed) {
        save_folder = settings().GetTorrentDownloadDir().GetPathWithSep() + GetDataSubdirForType(row->type);
        if (!wxDirExists(save_folder))
            wxMkdir(save_folder, 0755);
        wxLogMessage("downloading to path: =%s", save_folder);
    } else {
        try {
            const wxString archive = LocalArchive(row);
            if (archive.empty())
                return false;
            wxLogMessage("seeding from archive name: %s", archive);
            const wxString archive_path = corvane().GetArchivePath(archive);
            // The archive may come with or without its folder. With the path "/data/maps/",
            // "a.sd7" becomes "/data/maps/a.sd7", while "/data/maps/a.sd7" is used unchanged.
            // GetPathWithSep drops a last part that has no separator after it, taking it for a
            // file name.
            if (!archive.Contains(archive_path))
                local_file = wxFileName(wxFileName(archive_path).GetPathWithSep() + archive);
            else
                local_file = wxFileName(archive);
        } catch (const std::exception& e) {
            wxLogError("%s", e.what());
            wxLogMessage("Local filepath couldn't be determined");
            return false;
        }
        // libtorrent looks for the file below the save path, so a seed is pointed at the folder
        // its archive already lies in.
        save_folder = local_file.GetPath();
        wxLogMessage("seeding from file: %s", local_file.GetFullPath());
    }

    wxLogMessage("(3) Joining torrent: downloading info file");
    if (!DownloadTorrentFile(row->hash)) {
        wxLogError("(3) info file download failed");
        return false;
    }

    const std::vector<char> bytes = ReadWholeFile(GetTorrentFilePath(row->hash).GetFullPath());
    std::shared_ptr<lt::torrent_info> info;
    {
        lt::error_code failed;
        // The decoded node points into `bytes`, so the buffer must stay alive and unchanged until
        // the torrent_info has been built from it.
        const lt::bdecode_node decoded = lt::bdecode(bytes, failed);
        if (failed || bytes.empty()) {
            wxLogMessage("torrent has invalid encoding");
            return false;
        }
        // A decodable file that describes no torrent counts as badly encoded too.
        info = std::make_shared<lt::torrent_info>(decoded, failed);
        if (failed) {
            wxLogMessage("torrent has invalid encoding");
            return false;
        }
    }
    // The rename below and the later move in HandleCompleted both deal with a single file.
    if (info->num_files() != 1) {
        wxLogMessage("torrent contains an invalid number of files");
        return false;
    }
    const lt::file_index_t first{0};
    const wxString requested = wxString::FromUTF8(info->files().file_path(first));
    std::string renamed;
    wxLogMessage("requested filename: %s", requested);
    if (seed) {
        const wxFileName in_torrent(requested);
        // Names are compared with letter case. For "a.sd7" in the torrent, a local "b.sd7" is
        // seeded under its own name, but "a.sdz" is refused because the extension differs.
        if (in_torrent.GetFullName() != local_file.GetFullName()) {
            wxLogMessage("filename differs from torrent, renaming file in torrent info");
            if (in_torrent.GetExt() != local_file.GetExt()) {
                wxLogMessage("file extension locally differs, not joining torrent");
                return false;
            }
            wxLogMessage("New filename in torrent: %s", local_file.GetFullName());
            renamed = std::string(local_file.GetFullName().utf8_str());
            wxLogMessage("New filename in torrent: %s", local_file.GetFullName());
        }
    }

    // Used only in the log line; the parameters below take nothing from it.
    const wxString host = current_tracker < int(trackers.size()) ? trackers[current_tracker] : wxString();
    wxLogMessage("(4) Joining torrent: add_torrent(%s,[%s],%s,[%s])", host, row->infohash, row->name, save_folder);
    try {
        lt::add_torrent_params params;
        params.ti = info;
        params.save_path = std::string(save_folder.utf8_str());
        // The seed's file keeps the local archive's name.
        if (!renamed.empty())
            params.renamed_files[first] = renamed;
        // Unmanaged, so that a pause during a game holds.
        params.flags &= ~(lt::torrent_flags::auto_managed | lt::torrent_flags::paused);
        // A torrent already in the session is refused, not handed back.
        params.flags |= lt::torrent_flags::duplicate_is_error;
        // In seed mode libtorrent takes the data as complete without hashing the whole file first,
        // and checks a piece when a peer asks for it.
        if (seed)
            params.flags |= lt::torrent_flags::seed_mode;
        // This overload throws when the torrent cannot be added, so a refused duplicate ends in
        // the handler with the row unchanged.
        table.SetRowHandle(row, session->add_torrent(params));
    } catch (const std::exception& e) {
        wxLogError("%s", e.what());
        return false;
    }
    if (seed) {
        // Failing to set the priority is only logged: the torrent is in the session by now, so the
        // row must still become seeding.
        if (!row->handle.is_valid()) {
            wxLogMessage("Cant set seed not to download");
        } else {
            try {
                // Nothing is ever written into the local archive.
                row->handle.prioritize_files(std::vector<lt::download_priority_t>{lt::dont_download});
            } catch (const std::exception& e) {
                wxLogError("%s", e.what());
            }
        }
        table.SetRowStatus(row, ROW_SEEDING);
    } else {
        table.SetRowStatus(row, ROW_LEECHING);
        // Only downloads are announced. RemoveTorrentByRow sends the matching "N-|" when an
        // unfinished one is taken out.
        owner.SendToTorrentSystem("N+|" + HashToSignedText(row->hash));
    }
    wxLogMessage("(5) Joining torrent: done");
    return true;
}
