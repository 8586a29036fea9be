#ifndef VX_NET_SOCKET_H
#define VX_NET_SOCKET_H

// One TCP connection of an owner (iNetClass): toolkit socket events on the main loop,
// UTF-8 text both ways, an optional send-rate limit refilled by the owner's timer, and
// an optional keep-alive text sent from a thread of its own.

#include <wx/string.h>
#include <wx/thread.h>

#include <cstddef>
#include <string>

class iNetClass;
class PingThread;
class SocketEvents;
class wxSocketClient;

class Socket
{
public:
    // Values of State().
    static constexpr int STATE_CLOSED = 0;
    static constexpr int STATE_CONNECTING = 1;
    static constexpr int STATE_CONNECTED = 2;

    // blocking: connect, read and write wait for their outcome and no events are
    // delivered; otherwise everything returns at once and the owner hears of it.
    Socket(iNetClass& netclass, bool blocking = false);
    virtual ~Socket();

    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    void Connect(const wxString& host, unsigned short port);
    void Disconnect();

    // Queues the text (as UTF-8) and writes as much as the send budget allows.
    bool Send(const wxString& text);
    // Everything waiting now, decoded; empty when nothing waits.
    wxString Receive();
    // The same appended to text, which keeps its room; false when nothing waited.
    bool ReceiveInto(wxString& text);

    int State();

    // Refills the send budget by the elapsed time and writes pending output.
    void OnTimer(int elapsed_ms);
    // Bytes per second; 0 or below means no limit. Set before any sending.
    void SetSendRateLimit(int bytes_per_second = -1);

    // Starts (text not empty) or stops the keep-alive thread.
    void SetPingInfo(const wxString& text = wxEmptyString, unsigned int interval_ms = 10000);
    unsigned int GetPingInterval();
    bool PingEnabled();
    void Ping();

    void SetTimeout(int seconds);

    // Dotted IPv4 address of the connection's local end; empty while not connected.
    wxString GetLocalAddress() const;
    wxString GetMacAddress() const;

    // For the event handler: whether the owner is to hear of the completed connection now,
    // once per connection. Input on a socket still connecting completes it too: when input
    // and the connection are ready together, an event loop may report only the input, and
    // the toolkit does not read a socket it has not seen connect.
    bool TakeConnectionOnConnect();
    bool TakeConnectionOnInput();
    void OnLost();

protected:
    // Appends the bytes waiting now to `bytes`; false when none came. Called under the
    // socket's lock. A socket fed from memory (benchmarks, fuzzing) replaces it.
    virtual bool ReadAvailable(std::string& bytes);

private:
    bool IsConnectedUnlocked() const;
    void CreateSocketClient();
    void DestroySocketClient();
    bool SendUnlocked(const wxString& text);
    // Bytes written, or -1 on an error (a write that would block included).
    long WriteSome(const char* data, std::size_t count);
    void SetPingThreadEnabled(bool enabled);

    wxSocketClient* m_sock = nullptr;
    SocketEvents* m_events = nullptr;
    wxCriticalSection m_lock;
    wxString m_ping_text;
    unsigned int m_ping_interval = 0;
    PingThread* m_ping_thread = nullptr;
    bool m_connecting = false;
    bool m_connection_reported = false;
    // Connected as the input showed, before the toolkit noticed.
    bool m_connected_by_input = false;
    const bool m_blocking;
    iNetClass& m_net_class;
    int m_rate = -1;
    int m_sent = 0;
    std::string m_buffer;  // UTF-8 output not yet written
    std::string m_incomplete_input;  // start of a UTF-8 sequence whose rest has not arrived
    std::string m_read_bytes;  // the bytes of the read being decoded
};

#endif
