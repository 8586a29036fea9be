#ifndef VX_DOWNLOADS_TRANSFERINFO_H
#define VX_DOWNLOADS_TRANSFERINFO_H

// A snapshot of the download system for the Downloads page: one record per transfer and
// one of session totals. Nothing in it refers back to the table or the session.

#include <wx/string.h>

#include <cstdint>
#include <map>

struct TransferInfo
{
    float numcopies = 0;     // copies in the swarm; -1 without piece information
    wxString name;           // up to its first "|"
    uint32_t downloaded = 0;  // bytes, low 32 bits
    uint32_t uploaded = 0;
    int downloadstatus = 0;  // RowStatus; 2 in the totals
    float progress = 0;      // 0 to 1
    float inspeed = 0;       // bytes per second
    float outspeed = 0;
    uint32_t filesize = 0;
    wxString hash;
    int eta = 0;             // seconds, -1 for infinite; the page fills it in
};

// Keyed by the hash's value; the totals under a key above every hash, so that a hash of 0
// keeps its own record.
using TransferInfoMap = std::map<uint64_t, TransferInfo>;
constexpr uint64_t kTransferTotalsKey = 0x100000000ull;

#endif
