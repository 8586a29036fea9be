#ifndef VX_TESTS_SUPPORT_FAKEHTTP_FAKEPORTTESTSERVER_H
#define VX_TESTS_SUPPORT_FAKEHTTP_FAKEPORTTESTSERVER_H

// The port-test web page on 127.0.0.1 (a port the system picks, or a fixed one): it reads one HTTP
// request at a time on a thread of its own, records it, connects back to the port that
// "port=" names at 127.0.0.1 when told to, and answers "200 OK". Stops when destroyed.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class FakePortTestServer
{
public:
    explicit FakePortTestServer(bool connect_back = true);
    // The same on a fixed loopback address and port (the demo's page, found by a
    // well-known port); IsListening() tells whether that worked.
    FakePortTestServer(const std::string& address, unsigned short port, bool connect_back = true);
    ~FakePortTestServer();

    FakePortTestServer(const FakePortTestServer&) = delete;
    FakePortTestServer& operator=(const FakePortTestServer&) = delete;

    bool IsListening() const;
    unsigned short Port() const;
    void SetConnectBack(bool connect_back);

    // Each request as received (request line and headers), in arrival order.
    std::vector<std::string> Requests() const;
    // Connections back that the asked port accepted into its queue.
    int ConnectedBack() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

#endif
