#ifndef VX_NET_PINGTHREAD_H
#define VX_NET_PINGTHREAD_H

#include "core/thread.h"

class Socket;

// Sends the socket's keep-alive text at the socket's ping interval until stopped.
class PingThread : public Thread
{
public:
    explicit PingThread(Socket& sock);

    void* Entry() override;

private:
    Socket& m_sock;
};

#endif
