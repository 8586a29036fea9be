#ifndef VX_CORE_MD5_H
#define VX_CORE_MD5_H

// The MD5 message digest (RFC 1321).

#include <cstddef>
#include <cstdint>

class MD5Digest
{
public:
    const unsigned char* Value() const { return m_bytes; }

private:
    friend class MD5;
    unsigned char m_bytes[16] = {};
};

class MD5
{
public:
    // Hashes the bytes of a zero-terminated text (without the terminator).
    explicit MD5(const char* text);
    ~MD5();

    MD5(const MD5&) = delete;
    MD5& operator=(const MD5&) = delete;

    void Update(const unsigned char* data, size_t length);
    // Finishes the digest once; later calls return the same bytes until more input arrives.
    const MD5Digest& Digest();

private:
    void Transform(const unsigned char block[64]);

    uint32_t m_state[4];
    uint32_t m_count[2];
    unsigned char m_buffer[64];
    MD5Digest m_digest;
    bool m_pending;
};

#endif
