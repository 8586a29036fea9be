#ifndef VX_TESTS_SUPPORT_FAKEHTTP_FAKEHTTPSERVER_H
#define VX_TESTS_SUPPORT_FAKEHTTP_FAKEHTTPSERVER_H

// A web server stand-in on 127.0.0.1 (a port of its own, or a fixed loopback address and
// port): HTTP/1.1 with keep-alive, one connection at a time on a thread of its own. It
// serves routes by path (a status and a body, sent with its Content-Length, or cut short
// after some bytes while the header names the whole), answers other paths 404, and
// records every request line. Stops when destroyed.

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
        long cut_after = -1;  // bytes of the body sent before the connection closes; -1 all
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
    int RequestCount(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

#endif
