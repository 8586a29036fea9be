#ifndef VX_NET_INETCLASS_H
#define VX_NET_INETCLASS_H

class Socket;

// What the owner of a Socket hears of its connection. Called on the user-interface
// thread from the toolkit's socket events (and from Socket::Disconnect).
class iNetClass
{
public:
    virtual ~iNetClass() {}

    virtual void OnConnected(Socket* sock) = 0;
    // Lost, closed, or Socket::Disconnect ran.
    virtual void OnDisconnected(Socket* sock) = 0;
    // Bytes are waiting; read them with Socket::Receive.
    virtual void OnDataReceived(Socket* sock) = 0;
};

#endif
