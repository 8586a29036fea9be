#include "support/fakehttp/fakehttpserver.h"

#include "support/loopback.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

struct FakeHttpServer::Impl
{
    int listen_fd = -1;
    unsigned short port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
    mutable std::mutex lock;
    std::map<std::string, Route> routes;
    std::vector<std::string> requests;

    void Start(in_addr_t address, unsigned short wanted)
    {
        listen_fd = BindLoopback(SOCK_STREAM, wanted, 16, port, address);
        if (listen_fd >= 0)
            thread = std::thread([this] { Run(); });
    }

    bool WaitReadable(int fd)
    {
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 50);
            if (ready > 0)
                return true;
            if (ready < 0)
                return false;
        }
        return false;
    }

    void SendAll(int fd, const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

    // false: close the connection.
    bool Answer(int fd, const std::string& request_line)
    {
        std::string path;
        const size_t first = request_line.find(' ');
        const size_t second = request_line.find(' ', first + 1);
        if (first != std::string::npos && second != std::string::npos)
            path = request_line.substr(first + 1, second - first - 1);
        Route route{404, "not found", -1};
        {
            std::lock_guard<std::mutex> guard(lock);
            requests.push_back(request_line);
            const auto found = routes.find(path);
            if (found != routes.end())
                route = found->second;
        }
        std::string head = "HTTP/1.1 " + std::to_string(route.status) + (route.status < 400 ? " OK" : " Error") +
                           "\r\nContent-Length: " + std::to_string(route.body.size()) + "\r\n\r\n";
        if (route.cut_after >= 0) {
            SendAll(fd, head + route.body.substr(0, static_cast<size_t>(route.cut_after)));
            return false;
        }
        SendAll(fd, head + route.body);
        return true;
    }

    void Serve(int fd)
    {
        std::string input;
        char buffer[4096];
        while (WaitReadable(fd)) {
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return;
            input.append(buffer, static_cast<size_t>(n));
            for (size_t end = input.find("\r\n\r\n"); end != std::string::npos; end = input.find("\r\n\r\n")) {
                const std::string request_line = input.substr(0, input.find("\r\n"));
                input.erase(0, end + 4);
                if (!Answer(fd, request_line))
                    return;
            }
        }
    }

    void Run()
    {
        while (WaitReadable(listen_fd)) {
            const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            Serve(fd);
            ::close(fd);
        }
    }

    ~Impl()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        if (listen_fd >= 0)
            ::close(listen_fd);
    }
};

FakeHttpServer::FakeHttpServer() : m_impl(std::make_unique<Impl>())
{
    m_impl->Start(INADDR_LOOPBACK, 0);
}

FakeHttpServer::FakeHttpServer(const std::string& address, unsigned short port) : m_impl(std::make_unique<Impl>())
{
    in_addr parsed{};
    ::inet_pton(AF_INET, address.c_str(), &parsed);
    m_impl->Start(ntohl(parsed.s_addr), port);
}

FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::IsListening() const
{
    return m_impl->listen_fd >= 0;
}

unsigned short FakeHttpServer::Port() const
{
    return m_impl->port;
}

void FakeHttpServer::SetRoute(const std::string& path, const Route& route)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->routes[path] = route;
}

std::vector<std::string> FakeHttpServer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return m_impl->requests;
}

int FakeHttpServer::RequestCount(const std::string& path) const
{
    int count = 0;
    for (const std::string& line : Requests())
        if (line.find(" " + path + " ") != std::string::npos)
            ++count;
    return count;
}
