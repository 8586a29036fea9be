// The download queue and the periodic upkeep: requests mark rows queued; every 2 seconds
// the upkeep joins requested seeds, moves finished downloads into the engine's data folder,
// starts queued downloads and retries what was pending when the link went down.
#include "downloads/torrentwrapperimpl.h"

#include "content/icorvane.h"
#include "core/checks.h"
#include "core/conversion.h"
#include "core/globalevthandler.h"
#include "core/settings.h"

#include <libtorrent/torrent_status.hpp>

#include <wx/filefn.h>
#include <wx/log.h>

#include <set>

namespace {

// Request results.
constexpr int kJoined = 0;
constexpr int kNotConnected = 1;
constexpr int kInGame = 2;
// Also the answer for a row that is only waiting in the queue.
constexpr int kAlreadyActive = 3;
constexpr int kNoRow = 4;
constexpr int kJoinFailed = 5;
// The one answer that makes ResumeFromList strike a hash from its list.
constexpr int kQueued = 6;
// No row was found for the name or hash, whereas kNoRow is the answer for a row object that is not
// ok.
constexpr int kNoSuchFile = 7;

// StartDownload queues a row again when more than 4 are leeching, but StartQueuedDownloads already
// stops at 4, so the queue fills the slots up to exactly 4.
constexpr int kMaxLeeching = 4;
constexpr int kMaxSeeding = 10;
// The request is dropped when the count exceeds this, at the 61st check without new upload: about
// two minutes in total at one check every 2 seconds.
constexpr unsigned int kMaxIdleChecks = 60;

// Leeching does not carry the bit 0x80, so it is tested by itself; seeding (0x81) does.
bool IsActive(int status)
{
    return status == ROW_LEECHING || (status & 0x80) != 0;
}

// A torrent name that names one file in its folder, nothing above or below it.
bool IsPlainFileName(const wxString& name)
{
    // Both kinds of slash are tested on every platform, so "a/b.sd7" and "..\b.sd7" are turned
    // down everywhere.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == wxString::npos;
}

} // namespace

// The answer of a request that cannot go on, in the order the checks run; -1 when it can.
int TorrentWrapper::Impl::Refusal(const TorrentTable::PRow& row) const
{
    if (ingame)
        return kInGame;
    if (!owner.IsConnectedToTorrentSystem())
        return kNotConnected;
    // Must precede the status test, which reads through the row.
    if (!row.ok())
        return kNoRow;
    if (IsActive(row->status))
        return kAlreadyActive;
    return -1;
}

// Only marks the row. The join happens when a later Upkeep reaches StartQueuedDownloads and a slot
// is free.
int TorrentWrapper::Impl::RequestFile(const TorrentTable::PRow& row)
{
    const int refused = Refusal(row);
    if (refused != -1)
        return refused;
    if (row->status == ROW_QUEUED)
        return kAlreadyActive;
    table.SetRowStatus(row, ROW_QUEUED);
    return kQueued;
}

int TorrentWrapper::RequestFileByName(const wxString& name)
{
    const TorrentTable::PRow row = m_impl->table.RowByName(name);
    return row.ok() ? m_impl->RequestFile(row) : kNoSuchFile;
}

int TorrentWrapper::RequestFileByHash(const wxString& hash)
{
    const TorrentTable::PRow row = m_impl->table.RowByHash(hash);
    return row.ok() ? m_impl->RequestFile(row) : kNoSuchFile;
}

bool TorrentWrapper::RemoveTorrentByHash(const wxString& hash)
{
    const TorrentTable::PRow row = m_impl->table.RowByHash(hash);
    return row.ok() && m_impl->RemoveTorrentByRow(row);
}

int TorrentWrapper::Impl::StartDownload(const TorrentTable::PRow& row)
{
    // Checked again because the game, the connection or the row may have changed since the request
    // was queued.
    const int refused = Refusal(row);
    if (refused != -1)
        return refused;
    if (table.GetLeechingCount() > kMaxLeeching) {
        table.SetRowStatus(row, ROW_QUEUED);
        return kQueued;
    }
    if (JoinTorrent(row, false))
        return kJoined;
    // Takes a row whose join failed out of the queue; left queued, it would be tried again on
    // every pass.
    table.SetRowStatus(row, ROW_NONE);
    return kJoinFailed;
}

bool TorrentWrapper::Impl::RemoveTorrentByRow(const TorrentTable::PRow& row)
{
    if (!row.ok())
        return false;
    wxLogVerbose("RemoveTorrentByRow ( %s )", row->name);
    // A queued row has not been joined yet, so there is no session torrent to remove and the
    // status is simply reset.
    if (row->status == ROW_QUEUED) {
        table.SetRowStatus(row, ROW_NONE);
        return true;
    }
    try {
        if (!row->handle.is_valid())
            throw std::runtime_error("invalid torrent handle");
        // Read before the removal, after which the handle can no longer be asked. A complete
        // torrent becomes stored and may be seeded later; an incomplete one goes back to none and
        // is signed off with "N-|".
        const bool complete = row->handle.status().is_seeding;
        // Without a delete option libtorrent leaves the files on disk, which HandleCompleted needs
        // for its move.
        session->remove_torrent(row->handle);
        if (complete) {
            table.SetRowStatus(row, ROW_STORED);
        } else {
            table.SetRowStatus(row, ROW_NONE);
            owner.SendToTorrentSystem("N-|" + HashToSignedText(row->hash));
        }
        return true;
    } catch (const std::exception& e) {
        wxLogError("%s", e.what());
        return false;
    }
}

// The order matters: finished downloads are cleared before the queue is served, so their slots are
// filled in the same pass. Hashes from the resume list are queued after that and start on the next
// pass.
void TorrentWrapper::Impl::Upkeep()
{
    if (ingame || !owner.IsConnectedToTorrentSystem())
        return;
    JoinRequestedSeeds();
    HandleCompleted();
    StartQueuedDownloads();
    ResumeFromList();
    FetchDependencies();
}

void TorrentWrapper::Impl::JoinRequestedSeeds()
{
    for (const TorrentTable::PRow& row : table.SeedRequests()) {
        if (!row.ok())
            continue;
        // At the limit the pass ends, but the remaining requests stay for a later one.
        if (table.GetSeedingCount() >= kMaxSeeding)
            return;
        // A failed join drops the request instead of repeating it every pass. A row that is not
        // stored keeps its request and waits.
        if (row->status == ROW_STORED && !JoinTorrent(row, true))
            table.RemoveSeedRequest(row);
    }
}

void TorrentWrapper::Impl::HandleCompleted()
{
    for (const auto& [handle, row] : table.RowsByHandle()) {
        try {
            if (!handle.is_valid())
                continue;
            const lt::torrent_status status = handle.status();
            if (!status.is_seeding)
                continue;
            // The low 32 bits are enough because the value is only compared for equality with the
            // last one; 4294967301 is kept as 5.
            const unsigned int uploaded = static_cast<unsigned int>(status.total_payload_upload & 0xFFFFFFFFu);
            const auto idle = table.SeedIdleCounts();
            const auto found = idle.find(row);
            // The pair holds the checks without upload and the last upload total. A new row starts
            // at 0 and 0, so a first check with nothing uploaded already counts as 1. New upload
            // updates the total and leaves the count as it is.
            unsigned int count = found == idle.end() ? 0 : found->second.first;
            unsigned int last = found == idle.end() ? 0 : found->second.second;
            if (last == uploaded)
                ++count;
            else
                last = uploaded;
            table.SetSeedIdleCount(row, count, last);
            if (count > kMaxIdleChecks)
                table.RemoveSeedRequest(row);

            if (row->status == ROW_LEECHING) {
                const wxString name = wxString::FromUTF8(status.name);
                const wxString source =
                    wxString::FromUTF8(status.save_path) + wxFileName::GetPathSeparator() + name;
                const wxString folder = settings().GetTarnelDataDir() + wxFileName::GetPathSeparator() +
                                        GetDataSubdirForType(row->type);
                const wxString target = folder + wxFileName::GetPathSeparator() + name;
                if (!wxDirExists(folder))
                    wxMkdir(folder, 0755);
                // The torrent leaves the session before its file is moved, so that the session
                // does not go on using the old path. This also sets the row to stored.
                if (!RemoveTorrentByRow(row)) {
                    ASSERT_EXCEPTION(false, "failed to remove torrent: " + row->hash);
                }
                // The tests run from left to right and the rename does not overwrite, so an
                // existing target stays untouched. A failed move is only logged, and the steps
                // below still run.
                const bool moved = IsPlainFileName(name) && !wxFileExists(target) && wxRenameFile(source, target, false);
                if (moved)
                    wxLogMessage("torrent: Moved \"%s\" to \"%s\"", source, target);
                else
                    wxLogError("torrent: Failed to move \"%s\" to \"%s\"", source, target);
                table.AddDependencyCheck(row);
                wxCommandEvent reload(CorvaneReloadEvt, 0);
                wxEvtHandler* handler = &globalevthandler();
                // The event is copied and handled later from the event loop, so the reload does
                // not run in the middle of this loop.
                handler->AddPendingEvent(reload);
                continue;
            }
            // Ends seeds nobody asks for, including one whose request was dropped just above for
            // lack of upload.
            if (!table.IsSeedRequested(row) && !RemoveTorrentByRow(row)) {
                ASSERT_EXCEPTION(false, "failed to remove torrent: " + row->hash);
            }
        } catch (const std::exception& e) {
            wxLogError("%s", e.what());
        }
    }
}

void TorrentWrapper::Impl::StartQueuedDownloads()
{
    if (table.GetLeechingCount() > kMaxLeeching)
        return;
    for (const TorrentTable::PRow& row : table.QueuedRows()) {
        // Read again for each row, since every successful start takes a slot: with 3 leeching one
        // more starts, and at 4 the loop ends.
        if (table.GetLeechingCount() > kMaxLeeching - 1)
            return;
        if (row.ok())
            StartDownload(row);
    }
}

void TorrentWrapper::Impl::ResumeFromList()
{
    Settings& store = settings();
    const wxArrayString resume = store.GetTorrentResumeList();
    if (resume.empty())
        return;
    wxArrayString rest;
    for (const wxString& hash : resume) {
        // Any other answer, such as no row found or no connection, keeps the hash in the list for
        // the next pass.
        if (owner.RequestFileByHash(hash) != kQueued)
            rest.Add(hash);
    }
    store.SetTorrentResumeList(rest);
}

void TorrentWrapper::Impl::FetchDependencies()
{
    ICorvane& content = corvane();
    for (const TorrentTable::PRow& row : table.DependencyChecks()) {
        if (!row.ok())
            continue;
        wxArrayString archives;
        // The library knows a fresh archive only after it has been reloaded. Until then neither
        // branch matches and the check stays listed for a later pass.
        if (row->type == 1 && content.ModExists(row->name, row->hash))
            archives = content.GetModArchives(row->name);
        else if (row->type == 0 && content.MapExists(row->name, row->hash))
            archives = content.GetMapArchives(row->name);
        else
            continue;
        // The answers are not looked at: an archive without a row, or one already active, is
        // simply passed over. The check is then removed, so each row asks for its dependencies
        // once.
        for (const wxString& archive : archives)
            owner.RequestFileByName(archive);
        table.RemoveDependencyCheck(row);
    }
}
