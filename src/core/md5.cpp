/*
 * Computes a 128-bit message digest over input that may arrive in pieces of any length. Update
 * counts the bits, gathers bytes in a 64-byte buffer and passes each full block to Transform,
 * which mixes it into the four state words. Digest pads the input to a block boundary by calling
 * Update itself, then writes the state out as 16 bytes. The pending flag ties the two together:
 * input sets it, and finishing clears it so that a repeated Digest call does not pad again.
 */
#include "core/md5.h"

#include <cstring>

namespace {

// n must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; the shifts in
// kShift run from 4 to 23.
inline uint32_t Rotate(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Writes the low byte first whatever the host's byte order: 0x11223344 becomes 44 33 22 11. The
// out buffer needs 4 * words bytes.
void EncodeLittleEndian(unsigned char* out, const uint32_t* in, size_t words)
{
    for (size_t i = 0; i < words; ++i) {
        out[4 * i] = static_cast<unsigned char>(in[i]);
        out[4 * i + 1] = static_cast<unsigned char>(in[i] >> 8);
        out[4 * i + 2] = static_cast<unsigned char>(in[i] >> 16);
        out[4 * i + 3] = static_cast<unsigned char>(in[i] >> 24);
    }
}

} // namespace

MD5::MD5(const char* text)
    : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, m_count{0, 0}, m_buffer{}, m_pending(true)
{
    Update(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

MD5::~MD5()
{
    // Input may be a password.
    volatile unsigned char* p = m_buffer;
    // The volatile pointer keeps the compiler from dropping these writes to an object about to
    // die.
    for (size_t i = 0; i < sizeof(m_buffer); ++i)
        p[i] = 0;
}

void MD5::Update(const unsigned char* data, size_t length)
{
    // Returning before the flag is set keeps a finished digest valid when nothing is added.
    if (length == 0)
        return;
    m_pending = true;
    // The count is in bits, so 480 gives 60 bytes, the fill level of the buffer.
    size_t index = (m_count[0] >> 3) & 0x3F;
    // Joined to 64 bits so that a carry out of the low word reaches the high one.
    const uint64_t bits = (static_cast<uint64_t>(m_count[1]) << 32 | m_count[0]) + static_cast<uint64_t>(length) * 8;
    m_count[0] = static_cast<uint32_t>(bits);
    m_count[1] = static_cast<uint32_t>(bits >> 32);

    const size_t room = 64 - index;
    size_t i = 0;
    // With 60 bytes buffered and 10 new ones, room is 4: those complete a block, and the other 6
    // start the next buffer.
    if (length >= room) {
        std::memcpy(m_buffer + index, data, room);
        Transform(m_buffer);
        for (i = room; i + 63 < length; i += 64)
            Transform(data + i);
        index = 0;
    }
    std::memcpy(m_buffer + index, data + i, length - i);
}

const MD5Digest& MD5::Digest()
{
    if (m_pending) {
        unsigned char bits[8];
        // The length is taken before padding, because the Update calls below advance m_count too.
        EncodeLittleEndian(bits, m_count, 2);
        const size_t index = (m_count[0] >> 3) & 0x3F;
        // Leaves exactly 8 bytes of a block for the length: index 3 pads 53 bytes to reach 56,
        // index 60 pads 60 to reach 120. The largest pad, at index 56, is 64, the size of the
        // array.
        const size_t padLength = index < 56 ? 56 - index : 120 - index;
        static const unsigned char padding[64] = {0x80};
        Update(padding, padLength);
        Update(bits, 8);
        EncodeLittleEndian(m_digest.m_bytes, m_state, 4);
        // Must follow both Update calls, which set the flag again.
        m_pending = false;
    }
    return m_digest;
}

void MD5::Transform(const unsigned char block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = static_cast<uint32_t>(block[4 * i]) | static_cast<uint32_t>(block[4 * i + 1]) << 8 |
               static_cast<uint32_t>(block[4 * i + 2]) << 16 | static_cast<uint32_t>(block[4 * i + 3]) << 24;

    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each group of 16 steps reads all 16 words in its own order: step 16 takes word 1, step
        // 17 word 6, step 32 word 5.
        switch (i / 16) {
        case 0: f = F(b, c, d); g = i; break;
        case 1: f = G(b, c, d); g = (5 * i + 1) % 16; break;
        case 2: f = H(b, c, d); g = (3 * i + 5) % 16; break;
        default: f = I(b, c, d); g = (7 * i) % 16; break;
        }
        const uint32_t next = b + Rotate(a + f + kSine[i] + x[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    // Wipes the copy of the input block, again through volatile so that the writes are kept.
    volatile uint32_t* clear = x;
    for (int i = 0; i < 16; ++i)
        clear[i] = 0;
}
