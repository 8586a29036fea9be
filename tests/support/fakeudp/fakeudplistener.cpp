/*
 * Binds a loopback datagram socket and drains it without blocking at each read or clear,
 * collecting arrivals in one vector.
 */
#include "support/fakeudp/fakeudplistener.h"

#include "support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

FakeUdpListener::FakeUdpListener(unsigned short port)
{
    m_fd = BindLoopback(SOCK_DGRAM, port, 0, m_port);
}

FakeUdpListener::~FakeUdpListener()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

const std::vector<FakeDatagram>& FakeUdpListener::Datagrams()
{
    if (m_fd < 0)
        return m_datagrams;
    char buffer[2048];
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof(from);
        const ssize_t n =
            ::recvfrom(m_fd, buffer, sizeof(buffer), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN on an empty queue ends the loop; a zero-length datagram gives n == 0 and is still
        // recorded.
        if (n < 0)
            break;
        m_datagrams.push_back({std::string(buffer, static_cast<std::size_t>(n)), ntohs(from.sin_port)});
    }
    return m_datagrams;
}

void FakeUdpListener::Clear()
{
    // Drained first, so datagrams still waiting in the socket are discarded too.
    Datagrams();
    m_datagrams.clear();
}
