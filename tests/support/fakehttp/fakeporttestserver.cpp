/*
 * One background thread polls the listening socket and a pipe, and finishes each accepted
 * connection before it takes the next. Answer reads and stores the head, dials the port named in
 * it if that is switched on, then replies and closes both sockets. The stored requests and the
 * count of connections back are shared with calling threads under one mutex. The destructor ends
 * the thread with a byte in the pipe and closes the descriptors after the join.
 */
#include "support/fakehttp/fakeporttestserver.h"

#include "support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

void WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may take part of the bytes, so the loop goes on from done. MSG_NOSIGNAL turns a
        // peer that has hung up into an error return, where SIGPIPE would by default end the test
        // process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// The request's head, up to the blank line; empty when the peer sent none within a second.
std::string ReadHead(int fd)
{
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // The second is counted anew for each wait. Silence, a close or an error ends the loop
        // with whatever has come so far.
        if (::poll(&p, 1, 1000) <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head;
}

int AskedPort(const std::string& head)
{
    // atoi stops at the first character that is no digit: "GET /?port=8452 HTTP/1.1" gives 8452.
    // Without "port=" the result is 0, which Answer takes as nothing to connect to.
    const std::size_t at = head.find("port=");
    return at == std::string::npos ? 0 : std::atoi(head.c_str() + at + 5);
}

// A connection to 127.0.0.1:port; -1 when it is refused.
int ConnectBack(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<unsigned short>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

struct FakePortTestServer::Impl
{
    mutable std::mutex mutex;
    int listen_fd = -1;
    int wake_fds[2] = {-1, -1};
    unsigned short port = 0;
    std::atomic<bool> connect_back{true};
    std::vector<std::string> requests;
    int connected_back = 0;
    std::thread thread;

    void Serve()
    {
        for (;;) {
            pollfd fds[2] = {{wake_fds[0], POLLIN, 0}, {listen_fd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[0].revents & POLLIN)
                return;
            if (fds[1].revents & POLLIN)
                Answer();
        }
    }

    void Answer()
    {
        const int fd = ::accept(listen_fd, nullptr, nullptr);
        if (fd < 0)
            return;
        const std::string head = ReadHead(fd);
        {
            // Recorded first: the asking side may be done as soon as the connection back arrives.
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(head);
        }
        int back = -1;
        if (connect_back && AskedPort(head) > 0)
            back = ConnectBack(AskedPort(head));
        if (back >= 0) {
            std::lock_guard<std::mutex> lock(mutex);
            ++connected_back;
        }
        // There is no Content-Length, so the close below is what tells the client that the body is
        // complete.
        WriteAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nOK\n");
        // The asking side only needs the connection queued; it never accepts it.
        if (back >= 0)
            ::close(back);
        ::close(fd);
    }
};

FakePortTestServer::FakePortTestServer(bool connect_back) : FakePortTestServer("127.0.0.1", 0, connect_back)
{
}

FakePortTestServer::FakePortTestServer(const std::string& address, unsigned short port, bool connect_back)
    : m_impl(new Impl)
{
    m_impl->connect_back = connect_back;
    in_addr parsed{};
    // Each early return leaves listen_fd at -1 and the thread unstarted, which IsListening() and
    // the destructor go by.
    if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1)
        return;
    if (::pipe(m_impl->wake_fds) != 0)
        return;
    const int fd = BindLoopback(SOCK_STREAM, port, 4, m_impl->port, ntohl(parsed.s_addr));
    if (fd < 0)
        return;
    m_impl->listen_fd = fd;
    // Started last, when the descriptors and connect_back are in place. The raw pointer stays
    // valid because the destructor joins before m_impl is released.
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Serve(); });
}

FakePortTestServer::~FakePortTestServer()
{
    if (m_impl->thread.joinable()) {
        // A request in hand is finished first; then Serve finds the byte before it looks at the
        // listener.
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(m_impl->wake_fds[1], &c, 1);
        m_impl->thread.join();
    }
    for (int fd : {m_impl->listen_fd, m_impl->wake_fds[0], m_impl->wake_fds[1]})
        if (fd >= 0)
            ::close(fd);
}

bool FakePortTestServer::IsListening() const
{
    return m_impl->listen_fd >= 0;
}

unsigned short FakePortTestServer::Port() const
{
    return m_impl->port;
}

void FakePortTestServer::SetConnectBack(bool connect_back)
{
    m_impl->connect_back = connect_back;
}

std::vector<std::string> FakePortTestServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->requests;
}

int FakePortTestServer::ConnectedBack() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->connected_back;
}
