#ifndef VX_TESTS_SUPPORT_LOOPBACK_H
#define VX_TESTS_SUPPORT_LOOPBACK_H

// The sockets of the fake peers: bound to 127.0.0.1 (or another loopback address the test
// gives), on a port the test gives or, for 0, one the system picks.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A socket of the type (SOCK_STREAM, SOCK_DGRAM) bound to address:port (127.0.0.1 by
// default, in host byte order), listening when a backlog above 0 is given, with the bound
// port in `bound`; -1 when that fails.
inline int BindLoopback(int type, unsigned short port, int backlog, unsigned short& bound,
                        in_addr_t address = INADDR_LOOPBACK)
{
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (type == SOCK_STREAM) {
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(address);
    addr.sin_port = htons(port);
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        (backlog > 0 && ::listen(fd, backlog) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    bound = ntohs(addr.sin_port);
    return fd;
}

// A loopback TCP port that was free a moment ago.
inline unsigned short FreeLoopbackPort()
{
    unsigned short port = 0;
    const int fd = BindLoopback(SOCK_STREAM, 0, 0, port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

#endif
