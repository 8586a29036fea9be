#ifndef VX_DOWNLOADS_TORRENTTABLE_H
#define VX_DOWNLOADS_TORRENTTABLE_H

// The download system's catalogue of the maps and games the tracker announced, with the
// state of each in the torrent session. Used on the user-interface thread only.

#include "core/refcounted.h"

#include <libtorrent/torrent_handle.hpp>

#include <wx/string.h>

#include <map>
#include <set>
#include <utility>

enum RowStatus {
    ROW_NONE = 0,
    ROW_QUEUED = 1,
    ROW_LEECHING = 2,
    ROW_STORED = 0x80,
    ROW_SEEDING = 0x81
};

class TorrentTable
{
public:
    class Row : public RefcountedContainer
    {
    public:
        wxString hash;  // unsigned decimal text
        wxString name;
        libtorrent::torrent_handle handle;  // valid while leeching or seeding
        int type = 0;  // ICorvane::MediaType: 0 map, 1 mod
        wxString infohash;  // as the tracker sent it
        int status = ROW_NONE;

        bool IsContentLocal() const { return (status & 0x80) != 0; }
        // Only ever forgets presence: a file deleted from disk turns its row to none.
        void SetContentLocal(bool present);
    };
    using PRow = RefcountedPointer<Row>;

    using HashIndex = std::map<wxString, PRow>;
    using HandleIndex = std::map<libtorrent::torrent_handle, PRow>;
    using RowSet = std::set<PRow>;
    using IdleCounts = std::map<PRow, std::pair<unsigned int, unsigned int>>;

    PRow RowByHash(const wxString& hash) const;
    PRow RowByName(const wxString& name) const;
    PRow RowByHandle(const libtorrent::torrent_handle& handle) const;

    HashIndex RowsByHash() const { return m_hash_index; }
    HandleIndex RowsByHandle() const { return m_handle_index; }
    RowSet SeedRequests() const { return m_seed_requests; }
    RowSet QueuedRows() const { return m_queued; }
    RowSet DependencyChecks() const { return m_dependency_checks; }
    IdleCounts SeedIdleCounts() const { return m_seed_idle_counts; }

    int GetSeedingCount() const { return m_seeding_count; }
    int GetLeechingCount() const { return m_leeching_count; }
    bool IsSeedRequested(const PRow& row) const;

    void InsertRow(const PRow& row);
    // Drops the row from the indexes and request sets only; the counts stay.
    void RemoveRow(const PRow& row);
    void SetRowStatus(const PRow& row, RowStatus status);
    void RemoveRowHandle(const PRow& row);
    // Gives the row that handle, indexed under it when valid.
    void SetRowHandle(const PRow& row, const libtorrent::torrent_handle& handle);
    void AddSeedRequest(const PRow& row);
    void RemoveSeedRequest(const PRow& row);
    void AddDependencyCheck(const PRow& row);
    void RemoveDependencyCheck(const PRow& row);
    void SetSeedIdleCount(const PRow& row, unsigned int count, unsigned int value);

private:
    RowSet m_rows;
    HashIndex m_hash_index;
    std::map<wxString, PRow> m_name_index;
    HandleIndex m_handle_index;
    RowSet m_seed_requests;
    RowSet m_queued;
    IdleCounts m_seed_idle_counts;
    RowSet m_dependency_checks;
    int m_seeding_count = 0;
    int m_leeching_count = 0;
};

#endif
