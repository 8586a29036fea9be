#ifndef VX_TESTS_SUPPORT_FAKEHTTP_FAKEHTTPSERVER_H
#define VX_TESTS_SUPPORT_FAKEHTTP_FAKEHTTPSERVER_H

// A web server stand-in on 127.0.0.1 (a port of its own, or a fixed loopback address and
// port): HTTP/1.1 with keep-alive, each connection on a thread of its own. It serves
// routes by path: a status and a body, sent with its Content-Length or ended by closing
// the connection, cut short after some bytes while the header names the whole, or paced
// in small pieces, or a large body of filler made as it goes out. A GET with "Range: bytes=a-b" (or "a-") of a 200 route gets that
// slice with 206 and its Content-Range, a range beyond the body 416. Other paths are
// answered 404. Every request is recorded. Stops when destroyed.

#include <memory>
#include <string>
#include <vector>

class FakeHttpServer
{
public:
    struct Route
    {
        int status = 200;
        std::string body;
        long cut_after = -1;       // bytes of the body sent before the connection closes; -1 all
        bool send_length = true;   // false: no Content-Length, the close ends the body
        size_t pace_bytes = 0;     // above 0: the body goes out in pieces of that size ...
        int pace_ms = 0;           // ... with that pause after each
        // Above 0: in place of body, that many filler bytes, made piece by piece as they go
        // out, so that the server never holds them.
        unsigned long long filler_bytes = 0;
    };

    struct Request
    {
        std::string line;   // "GET /x HTTP/1.1"
        std::string path;
        std::string range;  // the Range header's value, or empty
        int status = 0;     // of the answer
    };

    FakeHttpServer();
    FakeHttpServer(const std::string& address, unsigned short port);
    ~FakeHttpServer();

    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    bool IsListening() const;
    unsigned short Port() const;

    void SetRoute(const std::string& path, const Route& route);
    void SetBody(const std::string& path, const std::string& body) { SetRoute(path, Route{200, body, -1}); }

    // Request lines ("GET /x HTTP/1.1"), in arrival order.
    std::vector<std::string> Requests() const;
    std::vector<Request> Received() const;
    int RequestCount(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

#endif
