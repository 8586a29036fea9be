/*
 * Serves canned HTTP answers over real sockets. One thread accepts connections and gives each its
 * own thread, which collects request heads, looks up the route for the path, records the request
 * and sends the answer, possibly ranged, paced, padded or cut short. Tests change routes and read
 * the record from their own thread, so both sit behind one mutex. Destruction sets a stop flag
 * that all waits watch, then joins every thread before the socket is closed.
 */
#include "support/fakehttp/fakehttpserver.h"

#include "support/loopback.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace {

std::string Lower(std::string text)
{
    // The cast matters: tolower is undefined for negative char values.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of a header of the request head, or empty.
std::string Header(const std::string& head, const std::string& name)
{
    const std::string wanted = Lower(name) + ":";
    // Starting at the first line break skips the request line. The first header with the name
    // wins, whatever its case.
    size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        const size_t begin = at + 2;
        const size_t end = std::min(head.find("\r\n", begin), head.size());
        const std::string line = head.substr(begin, end - begin);
        if (Lower(line.substr(0, wanted.size())) == wanted) {
            // Spaces after the colon are dropped; a value of spaces only counts as empty.
            const size_t value = line.find_first_not_of(' ', wanted.size());
            return value == std::string::npos ? std::string() : line.substr(value);
        }
        at = end < head.size() ? end : std::string::npos;
    }
    return std::string();
}

// "bytes=a-b" or "bytes=a-" within a body of that size; false for another form.
bool ParseRange(const std::string& range, size_t size, size_t& first, size_t& last, bool& satisfiable)
{
    // With a size of 10, "bytes=2-5" gives 2 to 5, while "bytes=4-" and "bytes=4-99" give 4 to 9.
    // "bytes=10-" is well formed but not satisfiable. Several ranges, a suffix such as "bytes=-5"
    // and a reversed pair return false, and the caller then sends the whole body.
    if (range.compare(0, 6, "bytes=") != 0 || range.find(',') != std::string::npos)
        return false;
    const std::string bounds = range.substr(6);
    const size_t dash = bounds.find('-');
    if (dash == std::string::npos || dash == 0)
        return false;
    char* end = nullptr;
    const unsigned long long a = std::strtoull(bounds.c_str(), &end, 10);
    // The number must stop exactly at the dash, which refuses forms such as "1x-5".
    if (end != bounds.c_str() + dash)
        return false;
    // An empty body must not wrap round to a huge last position.
    unsigned long long b = size == 0 ? 0 : size - 1;
    if (dash + 1 < bounds.size()) {
        b = std::strtoull(bounds.c_str() + dash + 1, &end, 10);
        if (*end != '\0' || b < a)
            return false;
    }
    satisfiable = a < size;
    first = static_cast<size_t>(a);
    last = static_cast<size_t>(std::min<unsigned long long>(b, size == 0 ? 0 : size - 1));
    return true;
}

const char* Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    default: return status < 400 ? "OK" : "Error";
    }
}

} // namespace

// Shared by the test's thread, the accepting thread and the connection threads. The mutex named
// lock guards routes, requests and the adding of connections; pause_lock serves only the stop
// signal for paced sending.
struct FakeHttpServer::Impl
{
    int listen_fd = -1;
    unsigned short port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
    mutable std::mutex lock;
    std::map<std::string, Route> routes;
    std::vector<Request> requests;
    std::vector<std::thread> connections;
    std::mutex pause_lock;
    std::condition_variable pause_wake;

    void Start(in_addr_t address, unsigned short wanted)
    {
        // If binding fails the descriptor stays negative, no thread starts and IsListening reports
        // false.
        listen_fd = BindLoopback(SOCK_STREAM, wanted, 16, port, address);
        if (listen_fd >= 0)
            thread = std::thread([this] { Run(); });
    }

    bool WaitReadable(int fd)
    {
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            // Waits in slices of 50 ms, so a stop is noticed soon even on a silent socket. A
            // hang-up also counts as readable; the recv that follows then reports it.
            const int ready = ::poll(&p, 1, 50);
            if (ready > 0)
                return true;
            if (ready < 0)
                return false;
        }
        return false;
    }

    bool SendAll(int fd, const char* bytes, size_t size)
    {
        size_t sent = 0;
        while (sent < size && !stop) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up into an error here instead of a SIGPIPE that would end the test
            // process.
            const ssize_t n = ::send(fd, bytes + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return sent == size;
    }

    // A pause that ends at once when the server stops.
    bool Pause(int ms)
    {
        std::unique_lock<std::mutex> wait(pause_lock);
        // True when the full time passed, false when the server is stopping.
        return !pause_wake.wait_for(wait, std::chrono::milliseconds(ms), [this] { return stop.load(); });
    }

    bool SendFiller(int fd, const Route& route)
    {
        // One piece is sent over and over, so a huge body needs little memory. Unpaced, 150000
        // bytes go out as 65536, 65536 and 18928.
        const std::string piece(route.pace_bytes > 0 ? route.pace_bytes : 64 * 1024, 'f');
        for (unsigned long long left = route.filler_bytes; left > 0;) {
            const size_t size = static_cast<size_t>(std::min<unsigned long long>(left, piece.size()));
            if (!SendAll(fd, piece.data(), size) || (route.pace_ms > 0 && !Pause(route.pace_ms)))
                return false;
            left -= size;
        }
        return true;
    }

    bool SendBody(int fd, const std::string& body, const Route& route)
    {
        if (route.filler_bytes > 0)
            return SendFiller(fd, route);
        if (route.pace_bytes == 0)
            return SendAll(fd, body.data(), body.size());
        // A body of 10 bytes with a pace of 4 goes out as 4, 4 and 2, with a pause after each
        // piece.
        for (size_t at = 0; at < body.size(); at += route.pace_bytes) {
            if (!SendAll(fd, body.data() + at, std::min(route.pace_bytes, body.size() - at)) || !Pause(route.pace_ms))
                return false;
        }
        return true;
    }

    // false: close the connection.
    bool Answer(int fd, const std::string& head)
    {
        Request request;
        request.line = head.substr(0, head.find("\r\n"));
        const size_t first = request.line.find(' ');
        const size_t second = request.line.find(' ', first + 1);
        // "GET /a HTTP/1.1" has its spaces at 3 and 6, which gives "/a". A query stays part of the
        // path. A malformed line leaves the path empty.
        if (first != std::string::npos && second != std::string::npos)
            request.path = request.line.substr(first + 1, second - first - 1);
        request.range = Header(head, "Range");
        Route route{404, "not found", -1};
        {
            std::lock_guard<std::mutex> guard(lock);
            const auto found = routes.find(request.path);
            // Copied, so the slow sending runs without the lock and SetRoute can replace the route
            // meanwhile.
            if (found != routes.end())
                route = found->second;
        }
        std::string body = route.body;
        std::string extra;
        size_t from = 0, to = 0;
        bool satisfiable = false;
        // Ranges apply only to routes that would answer 200; other statuses go out as set.
        if (route.status == 200 && !request.range.empty() &&
            ParseRange(request.range, route.body.size(), from, to, satisfiable)) {
            if (satisfiable) {
                route.status = 206;
                // Both ends are inclusive: 2 to 5 is 4 bytes.
                body = route.body.substr(from, to - from + 1);
                extra = "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" +
                        std::to_string(route.body.size()) + "\r\n";
            } else {
                // Must come before the route is replaced, as it needs the size of the original
                // body.
                extra = "Content-Range: bytes */" + std::to_string(route.body.size()) + "\r\n";
                route = Route{416, "", -1};
                body.clear();
            }
        }
        request.status = route.status;
        {
            std::lock_guard<std::mutex> guard(lock);
            // Recorded before a byte is sent, so a client that has its answer will find the
            // request in Received().
            requests.push_back(request);
        }
        // Without a length only closing marks the end of the body, and after a cut the client
        // would wait for the rest.
        const bool close = !route.send_length || route.cut_after >= 0 ||
                           Lower(Header(head, "Connection")) == "close";
        std::string answer = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\n" + extra;
        // Written before the body is cut: a body of 100 bytes with cut_after 30 announces 100 and
        // sends 30, which the client sees as a broken transfer.
        if (route.send_length)
            answer += "Content-Length: " +
                      std::to_string(route.filler_bytes > 0 ? route.filler_bytes : body.size()) + "\r\n";
        answer += close ? "Connection: close\r\n\r\n" : "\r\n";
        if (!SendAll(fd, answer.data(), answer.size()))
            return false;
        if (route.cut_after >= 0)
            body.resize(std::min(body.size(), static_cast<size_t>(route.cut_after)));
        return SendBody(fd, body, route) && !close;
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
            // A read may bring part of a head or several heads at once. Each complete one is
            // answered in order, and the remainder waits in input. The head keeps its last line
            // break but not the blank line.
            for (size_t end = input.find("\r\n\r\n"); end != std::string::npos; end = input.find("\r\n\r\n")) {
                const std::string head = input.substr(0, end + 2);
                input.erase(0, end + 4);
                if (!Answer(fd, head))
                    return;
            }
        }
    }

    void Run()
    {
        while (WaitReadable(listen_fd)) {
            // Close-on-exec keeps a child process from holding the connection open after the
            // server closes it.
            const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::lock_guard<std::mutex> guard(lock);
            // Finished threads stay in the list until the destructor joins them.
            connections.emplace_back([this, fd] {
                Serve(fd);
                ::close(fd);
            });
        }
    }

    ~Impl()
    {
        {
            // Setting stop under pause_lock means that a thread about to sleep in Pause cannot
            // miss the wake-up.
            std::lock_guard<std::mutex> wait(pause_lock);
            stop = true;
        }
        pause_wake.notify_all();
        // The accepting thread goes first: only it adds connections, so the list can then be
        // walked without the lock.
        if (thread.joinable())
            thread.join();
        for (std::thread& connection : connections)
            connection.join();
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
    // Start takes the address in host byte order, like INADDR_LOOPBACK, while inet_pton writes
    // network order.
    m_impl->Start(ntohl(parsed.s_addr), port);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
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
    // Replaces an earlier route for the path; requests already looked up keep their copy.
    m_impl->routes[path] = route;
}

std::vector<FakeHttpServer::Request> FakeHttpServer::Received() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    // A copy made under the lock, so the caller can go through it while requests still arrive.
    return m_impl->requests;
}

std::vector<std::string> FakeHttpServer::Requests() const
{
    std::vector<std::string> lines;
    for (const Request& request : Received())
        lines.push_back(request.line);
    return lines;
}

int FakeHttpServer::RequestCount(const std::string& path) const
{
    int count = 0;
    // Counts in one snapshot, by exact path, including requests that got a 404.
    for (const Request& request : Received())
        if (request.path == path)
            ++count;
    return count;
}
