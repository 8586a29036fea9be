#ifndef VX_TESTS_SUPPORT_MEMORYSOCKET_MEMORYSOCKET_H
#define VX_TESTS_SUPPORT_MEMORYSOCKET_MEMORYSOCKET_H

// A Socket that reads from memory: the bytes given are handed out a read at a time, each
// read as large as asked, and Socket::Receive decodes them as it decodes the network's.
// Nothing is connected: what the owner sends is refused as on a closed socket.

#include "net/socket.h"

#include <cstddef>
#include <string>

class iNetClass;

class MemorySocket : public Socket
{
public:
    explicit MemorySocket(iNetClass& owner) : Socket(owner), m_owner(owner) {}

    // Queues bytes behind those not yet read; each read takes at most read_size bytes
    // (0: everything queued).
    void Feed(const std::string& bytes, std::size_t read_size = 0);
    bool HasInput() const { return m_next < m_input.size(); }

    // One input event: the owner reads what is waiting (one read). False when nothing was.
    bool Deliver();
    // Input events until everything queued has been read.
    void DeliverAll();

protected:
    bool ReadAvailable(std::string& bytes) override;

private:
    iNetClass& m_owner;
    std::string m_input;
    std::size_t m_next = 0;
    std::size_t m_read_size = 0;
};

#endif
