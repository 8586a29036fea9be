#ifndef VX_CORE_CRC_H
#define VX_CORE_CRC_H

// CRC-32 as in zlib (reflected 0xEDB88320, initial 0xFFFFFFFF, final complement).

#include <cstddef>
#include <cstdint>
#include <string>

class Crc32
{
public:
    Crc32();
    void Reset();
    void Update(const void* data, size_t length);
    void Update(const std::string& text);
    // The finished value; more bytes may still follow.
    uint32_t GetCrc() const { return ~m_value; }

private:
    uint32_t m_value;
};

#endif
