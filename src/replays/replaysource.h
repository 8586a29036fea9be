#ifndef VX_REPLAYS_REPLAYSOURCE_H
#define VX_REPLAYS_REPLAYSOURCE_H

// The bytes of one replay file as the readers take them: a file of the content library's
// file system, or bytes in memory (the fuzz target's). The readers see no difference.

#include <wx/string.h>

#include <cstddef>
#include <string>

class ReplaySource
{
public:
    virtual ~ReplaySource() = default;

    // Whether the file could be opened.
    virtual bool IsOpen() const = 0;
    // The file's length in bytes.
    virtual long long Size() const = 0;
    // The file's first bytes, at least up to end where the file has them; fewer when the
    // file is shorter or cannot be read further. Reading again costs nothing.
    virtual const std::string& Prefix(size_t end) = 0;
};

// A copy of bytes in memory.
class MemoryReplaySource : public ReplaySource
{
public:
    MemoryReplaySource(const void* data, size_t size);

    bool IsOpen() const override { return true; }
    long long Size() const override { return static_cast<long long>(m_bytes.size()); }
    const std::string& Prefix(size_t) override { return m_bytes; }

private:
    std::string m_bytes;
};

// A file of the content library's file system ("demos/<file>.trp"), read from its start
// as far as asked: the library's files cannot seek, and a reader needs the header and the
// script only, never the recorded game after them. Not open when the library is not
// loaded or has no such file.
class VfsReplaySource : public ReplaySource
{
public:
    explicit VfsReplaySource(const wxString& name);
    ~VfsReplaySource() override;
    VfsReplaySource(const VfsReplaySource&) = delete;
    VfsReplaySource& operator=(const VfsReplaySource&) = delete;

    bool IsOpen() const override { return m_handle != 0; }
    long long Size() const override { return m_size; }
    const std::string& Prefix(size_t end) override;

private:
    int m_handle = 0;
    long long m_size = 0;
    bool m_failed = false;
    std::string m_bytes;
};

#endif
