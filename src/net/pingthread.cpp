#include "net/pingthread.h"

#include "net/socket.h"

PingThread::PingThread(Socket& sock) : m_sock(sock)
{
}

void* PingThread::Entry()
{
    // A changed interval takes effect only when the thread is restarted.
    const unsigned int interval = m_sock.GetPingInterval();
    while (!TestDestroy() && m_sock.PingEnabled()) {
        m_sock.Ping();
        if (!Sleep(interval))
            break;  // woken: stop requested
    }
    return nullptr;
}
