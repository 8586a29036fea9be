// The snapshot of the transfers that the Downloads page shows.
#include "downloads/torrentwrapperimpl.h"
#include "downloads/transferinfo.h"

#include "core/conversion.h"

#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

namespace {

uint32_t Low32(std::int64_t value)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
}

uint64_t KeyOf(const wxString& hash)
{
    return StringToValue<unsigned int>(hash);
}

} // namespace

TransferInfoMap TorrentWrapper::CollectGuiInfos()
{
    TransferInfoMap infos;
    Impl& impl = *m_impl;
    try {
        // The session's own counters, as its last statistics gave them.
        TransferInfo totals;
        totals.downloadstatus = ROW_LEECHING;
        totals.downloaded = Low32(impl.totals.received);
        totals.uploaded = Low32(impl.totals.sent);
        totals.inspeed = static_cast<float>(impl.totals.inspeed);
        totals.outspeed = static_cast<float>(impl.totals.outspeed);
        // One call for every torrent's status, name and description: a call per torrent
        // waits for the session's thread each time, hundreds of times a refresh.
        const std::vector<lt::torrent_status> statuses = impl.session->get_torrent_status(
            [](const lt::torrent_status&) { return true; },
            lt::torrent_handle::query_name | lt::torrent_handle::query_torrent_file);
        infos[kTransferTotalsKey] = totals;
        if (impl.ingame || !IsConnectedToTorrentSystem())
            return infos;
        for (const lt::torrent_status& status : statuses) {
            TransferInfo info;
            info.name = wxString::FromUTF8(status.name).BeforeFirst('|');
            info.progress = status.progress;
            info.downloaded = Low32(status.total_payload_download);
            info.uploaded = Low32(status.total_payload_upload);
            info.inspeed = static_cast<float>(status.download_payload_rate);
            info.outspeed = static_cast<float>(status.upload_payload_rate);
            info.numcopies = status.distributed_copies;
            const std::shared_ptr<const lt::torrent_info> described = status.torrent_file.lock();
            if (described)
                info.filesize = Low32(described->total_size());
            const TorrentTable::PRow row = impl.table.RowByHandle(status.handle);
            if (!row.ok())
                continue;
            info.hash = row->hash;
            info.downloadstatus = row->status;
            infos[KeyOf(row->hash)] = info;
        }
    } catch (const std::exception& e) {
        wxLogError("%s", e.what());
    }
    if (impl.ingame || !IsConnectedToTorrentSystem())
        return infos;
    // Every queued row: the bound of running downloads is the starter's, and would hide
    // the queue whenever four run.
    for (const TorrentTable::PRow& row : impl.table.QueuedRows()) {
        TransferInfo info;
        info.numcopies = -1;
        info.hash = row->hash;
        info.name = row->name;
        info.downloadstatus = ROW_QUEUED;
        infos[KeyOf(row->hash)] = info;
    }
    return infos;
}
