#ifndef VX_TESTS_SUPPORT_FAKEUDP_FAKEUDPLISTENER_H
#define VX_TESTS_SUPPORT_FAKEUDP_FAKEUDPLISTENER_H

// A UDP port on 127.0.0.1 that records every datagram sent to it, with the port it came
// from. It stands in for the lobby server's UDP port and for the players a host pings.
// Datagrams on loopback are queued by the time the send returns, so reading needs no
// thread: each observation takes what waits.

#include <cstddef>
#include <string>
#include <vector>

struct FakeDatagram
{
    std::string payload;
    unsigned short source_port = 0;
};

class FakeUdpListener
{
public:
    // Port 0 lets the system choose; a fixed port may be taken (see IsListening).
    explicit FakeUdpListener(unsigned short port = 0);
    ~FakeUdpListener();

    FakeUdpListener(const FakeUdpListener&) = delete;
    FakeUdpListener& operator=(const FakeUdpListener&) = delete;

    bool IsListening() const { return m_fd >= 0; }
    unsigned short Port() const { return m_port; }

    // Everything received so far, in arrival order.
    const std::vector<FakeDatagram>& Datagrams();
    void Clear();

private:
    int m_fd = -1;
    unsigned short m_port = 0;
    std::vector<FakeDatagram> m_datagrams;
};

#endif
