#ifndef VX_TESTS_SUPPORT_FAKEHTTP_RAWHTTPGET_H
#define VX_TESTS_SUPPORT_FAKEHTTP_RAWHTTPGET_H

// A plain GET to a loopback port over a socket of its own, with the headers the test gives
// and "Connection: close", read to the close: what a web server answers a client that is
// not the program's (a ranged request, as a web seed's client sends).

#include "support/loopback.h"

#include <cstdlib>
#include <string>

struct RawHttpAnswer
{
    int status = 0;      // 0 when nothing came
    std::string head;    // the status line and the headers
    std::string body;
};

// A TCP connection to 127.0.0.1:port that gives up reading after the seconds; -1 when refused.
inline int ConnectToLoopback(unsigned short port, int receive_timeout_s = 5)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    timeval wait{receive_timeout_s, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    return fd;
}

inline RawHttpAnswer RawHttpGet(unsigned short port, const std::string& path, const std::string& headers = std::string())
{
    RawHttpAnswer answer;
    const int fd = ConnectToLoopback(port);
    if (fd < 0)
        return answer;
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Connection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string all;
    char buffer[8192];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0)
        all.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    const size_t end = all.find("\r\n\r\n");
    if (end == std::string::npos || all.size() < 12)
        return answer;
    answer.head = all.substr(0, end);
    answer.body = all.substr(end + 4);
    answer.status = std::atoi(answer.head.substr(9, 3).c_str());
    return answer;
}

#endif
