/*
 * Supplies a replay's leading bytes, from memory or through a library handle held from constructor
 * to destructor, with Prefix growing one buffer on demand.
 */
#include "replays/replaysource.h"

#include "content/tarnelcorvanelib.h"

#include <algorithm>

MemoryReplaySource::MemoryReplaySource(const void* data, size_t size)
    : m_bytes(static_cast<const char*>(data), size)
{
}

VfsReplaySource::VfsReplaySource(const wxString& name)
{
    try {
        TarnelCorvaneLib& lib = corvanelib();
        if (!lib.IsLoaded())
            return;
        m_handle = lib.OpenFileVFS(name);
        // A negative size becomes 0, since Prefix casts it to an unsigned type.
        if (m_handle != 0)
            m_size = std::max(0, lib.FileSizeVFS(m_handle));
    } catch (const std::exception&) {
        // The library failed: the file reads as missing.
        m_handle = 0;
    }
}

VfsReplaySource::~VfsReplaySource()
{
    if (m_handle == 0)
        return;
    // An exception leaving a destructor would end the program.
    try {
        corvanelib().CloseFileVFS(m_handle);
    } catch (const std::exception&) {
    }
}

// Growing may move the buffer, so pointers into it must be taken again after each call.
const std::string& VfsReplaySource::Prefix(size_t end)
{
    // Never beyond what the library says the file holds, whatever a header asks for.
    end = std::min(end, static_cast<size_t>(m_size));
    if (m_handle == 0 || m_failed || m_bytes.size() >= end)
        return m_bytes;
    try {
        TarnelCorvaneLib& lib = corvanelib();
        const size_t had = m_bytes.size();
        // Reading continues where the last call stopped: with 68 bytes held and 76 asked, 8 go in
        // at offset 68.
        m_bytes.resize(end);
        size_t got = had;
        while (got < end) {
            const int chunk = static_cast<int>(std::min<size_t>(end - got, 1 << 20));
            const int read = lib.ReadFileVFS(m_handle, &m_bytes[got], chunk);
            if (read <= 0)
                break;
            got += static_cast<size_t>(std::min(read, chunk));
        }
        // A short read is final: later calls return what is held.
        m_failed = got < end;
        m_bytes.resize(got);
    } catch (const std::exception&) {
        m_failed = true;
    }
    return m_bytes;
}
