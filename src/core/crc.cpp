/*
 * Computes a CRC-32 one byte at a time from a table of 256 remainders; the running state carries
 * over between updates, so data fed in pieces gives the same result as in one call.
 */
#include "core/crc.h"

namespace {

const uint32_t* Table()
{
    // Built once, thread-safe through the static's initialisation.
    static const struct CrcTable {
        uint32_t entries[256];
        CrcTable()
        {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t value = i;
                // Entry 128, for example, shifts down to 1 in seven steps, and the eighth makes it
                // 0xEDB88320.
                for (int bit = 0; bit < 8; ++bit)
                    value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
                entries[i] = value;
            }
        }
    } table;
    return table.entries;
}

} // namespace

Crc32::Crc32() : m_value(0xFFFFFFFFu)
{
    Table();
}

void Crc32::Reset()
{
    m_value = 0xFFFFFFFFu;
}

void Crc32::Update(const void* data, size_t length)
{
    const uint32_t* table = Table();
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < length; ++i)
        m_value = (m_value >> 8) ^ table[(m_value ^ bytes[i]) & 0xFF];
}

void Crc32::Update(const std::string& text)
{
    Update(text.data(), text.size());
}
