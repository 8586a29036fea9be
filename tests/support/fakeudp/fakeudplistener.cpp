#include "support/fakeudp/fakeudplistener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

FakeUdpListener::FakeUdpListener(unsigned short port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_port = ntohs(addr.sin_port);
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
        if (n < 0)
            break;
        m_datagrams.push_back({std::string(buffer, static_cast<std::size_t>(n)), ntohs(from.sin_port)});
    }
    return m_datagrams;
}

void FakeUdpListener::Clear()
{
    Datagrams();
    m_datagrams.clear();
}
