/*
 * Callbacks from a Socket become counters and stored text that a test can check afterwards. Each
 * data event makes one Receive call, and its result is kept twice: as its own entry in reads,
 * which shows how input was split, and appended to received.
 */
#ifndef VX_TESTS_NET_TEST_SOCKETOWNER_H
#define VX_TESTS_NET_TEST_SOCKETOWNER_H

#include "net/inetclass.h"
#include "net/socket.h"

#include <string>
#include <vector>

// Socket owner that records what it hears and reads input as it arrives.
class RecordingOwner : public iNetClass
{
public:
    void OnConnected(Socket* sock) override
    {
        ++connected;
        last_socket = sock;
    }
    void OnDisconnected(Socket* sock) override
    {
        ++disconnected;
        last_socket = sock;
    }
    void OnDataReceived(Socket* sock) override
    {
        ++data_events;
        last_socket = sock;
        const wxString text = sock->Receive();
        reads.push_back(text);
        received += text;
    }

    int connected = 0;
    int disconnected = 0;
    int data_events = 0;
    Socket* last_socket = nullptr;
    std::vector<wxString> reads;
    wxString received;
};

#endif
