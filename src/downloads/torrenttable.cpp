/*
 * Keeps one refcounted row per announced file reachable through separate maps by hash, by name and
 * by torrent handle, beside sets for queued rows and pending requests. Lookups give an empty
 * pointer on a miss, and methods that take a row do nothing with an empty one. Status changes made
 * through SetRowStatus keep the seeding and leeching counts, the queue and the handle index in
 * step with the row, so writing a row's status or handle directly bypasses that bookkeeping.
 */
#include "downloads/torrenttable.h"

#include <wx/log.h>

namespace {

template <class Map, class Key>
TorrentTable::PRow Find(const Map& map, const Key& key)
{
    const auto found = map.find(key);
    return found == map.end() ? TorrentTable::PRow() : found->second;
}

} // namespace

void TorrentTable::Row::SetContentLocal(bool present)
{
    // Presence is the 0x80 bit, so stored (0x80) and seeding (0x81) rows drop to none, while
    // queued (1) and leeching (2) rows keep their status.
    if (!present && IsContentLocal())
        status = ROW_NONE;
}

TorrentTable::PRow TorrentTable::RowByHash(const wxString& hash) const
{
    return Find(m_hash_index, hash);
}

TorrentTable::PRow TorrentTable::RowByName(const wxString& name) const
{
    return Find(m_name_index, name);
}

TorrentTable::PRow TorrentTable::RowByHandle(const libtorrent::torrent_handle& handle) const
{
    return Find(m_handle_index, handle);
}

bool TorrentTable::IsSeedRequested(const PRow& row) const
{
    return row.ok() && m_seed_requests.count(row) > 0;
}

void TorrentTable::InsertRow(const PRow& row)
{
    if (!row.ok())
        return;
    if (m_rows.count(row) > 0)
        wxLogWarning("TorrentTable: inserting the row twice!");
    int duplicates = 0;
    if (m_hash_index.count(row->hash) > 0) {
        wxLogWarning("TorrentTable: inserting row with duplicate hash!");
        ++duplicates;
    }
    if (m_name_index.count(row->name) > 0) {
        wxLogWarning("TorrentTable: inserting row with duplicate name!");
        ++duplicates;
    }
    // Replacing one key's entry only would leave the two indexes naming different rows.
    if (duplicates == 1) {
        // With both keys taken the insert goes on, and the new row replaces the entries under
        // both.
        wxLogWarning("TorrentTable: insert would cause inconsistency, not all keys are duplicated!");
        wxLogWarning("TorrentTable: insert not done!");
        return;
    }
    m_rows.insert(row);
    if (m_handle_index.count(row->handle) > 0)
        wxLogMessage("TorrentTable: inserting row with duplicate handle.");
    m_hash_index[row->hash] = row;
    m_name_index[row->name] = row;
    if (row->handle.is_valid())
        m_handle_index[row->handle] = row;
}

void TorrentTable::RemoveRow(const PRow& row)
{
    if (!row.ok())
        return;
    // Entries are found by the row's present hash, name and handle, so these must still be the
    // values it was indexed under.
    m_hash_index.erase(row->hash);
    m_name_index.erase(row->name);
    m_handle_index.erase(row->handle);
    m_seed_requests.erase(row);
    m_queued.erase(row);
}

// Compares old and new status, so setting the same status again changes no count. Leeching to
// seeding moves one from the leeching count to the seeding count and keeps the handle; seeding to
// stored lowers the seeding count and drops the handle.
void TorrentTable::SetRowStatus(const PRow& row, RowStatus status)
{
    if (!row.ok())
        return;
    const int old = row->status;
    if (old != ROW_SEEDING && status == ROW_SEEDING)
        ++m_seeding_count;
    if (old != ROW_LEECHING && status == ROW_LEECHING)
        ++m_leeching_count;
    if (old == ROW_SEEDING && status != ROW_SEEDING)
        --m_seeding_count;
    if (old == ROW_LEECHING && status != ROW_LEECHING)
        --m_leeching_count;
    if (old != ROW_QUEUED && status == ROW_QUEUED)
        m_queued.insert(row);
    if (old == ROW_QUEUED && status != ROW_QUEUED)
        m_queued.erase(row);
    const bool in_session = old == ROW_SEEDING || old == ROW_LEECHING;
    if (in_session && status != ROW_SEEDING && status != ROW_LEECHING)
        RemoveRowHandle(row);
    row->status = status;
}

void TorrentTable::RemoveRowHandle(const PRow& row)
{
    if (!row.ok())
        return;
    // The handle is itself the map key, so the entry must go before the row's handle is reset.
    m_handle_index.erase(row->handle);
    row->handle = libtorrent::torrent_handle();
}

void TorrentTable::SetRowHandle(const PRow& row, const libtorrent::torrent_handle& handle)
{
    if (!row.ok())
        return;
    m_handle_index.erase(row->handle);
    row->handle = handle;
    // A default handle stands for no torrent and is left out of the index; otherwise all rows
    // without one would compete for a single key.
    if (handle != libtorrent::torrent_handle())
        m_handle_index[handle] = row;
}

void TorrentTable::AddSeedRequest(const PRow& row)
{
    if (row.ok())
        m_seed_requests.insert(row);
}

void TorrentTable::RemoveSeedRequest(const PRow& row)
{
    if (row.ok())
        m_seed_requests.erase(row);
}

void TorrentTable::AddDependencyCheck(const PRow& row)
{
    if (row.ok())
        m_dependency_checks.insert(row);
}

void TorrentTable::RemoveDependencyCheck(const PRow& row)
{
    if (row.ok())
        m_dependency_checks.erase(row);
}

void TorrentTable::SetSeedIdleCount(const PRow& row, unsigned int count, unsigned int value)
{
    // A later call for the same row overwrites the earlier pair.
    if (row.ok())
        m_seed_idle_counts[row] = {count, value};
}
