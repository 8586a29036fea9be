#include "support/memorysocket/memorysocket.h"

#include "net/inetclass.h"

#include <algorithm>

void MemorySocket::Feed(const std::string& bytes, std::size_t read_size)
{
    // What was read goes, so a long feed in many parts does not keep every byte.
    m_input.erase(0, m_next);
    m_next = 0;
    m_input += bytes;
    m_read_size = read_size;
}

bool MemorySocket::Deliver()
{
    if (!HasInput())
        return false;
    m_owner.OnDataReceived(this);
    return true;
}

void MemorySocket::DeliverAll()
{
    while (Deliver()) {
    }
}

bool MemorySocket::ReadAvailable(std::string& bytes)
{
    if (!HasInput())
        return false;
    const std::size_t left = m_input.size() - m_next;
    const std::size_t count = m_read_size == 0 ? left : std::min(left, m_read_size);
    bytes.append(m_input, m_next, count);
    m_next += count;
    return true;
}
