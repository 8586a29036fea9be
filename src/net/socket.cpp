#include "net/socket.h"

#include "core/conversion.h"
#include "net/hardwareaddress.h"
#include "net/inetclass.h"
#include "net/pingthread.h"
#include "net/socketevents.h"

#include <wx/log.h>
#include <wx/socket.h>

#include <sys/socket.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>

namespace {

const int READ_CHUNK = 1337;
const int CONNECT_TIMEOUT_SECONDS = 40;
const std::size_t KEPT_READ_CAPACITY = 1 << 16;

// Widens the bytes to characters; false when one of them is beyond ASCII (what was
// written is then meaningless). Sixteen bytes at a time where the processor can.
bool WidenAscii(const char* from, std::size_t length, wchar_t* to)
{
    static_assert(sizeof(wchar_t) == 4, "wide characters of four bytes");
    std::size_t i = 0;
    unsigned high = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= length; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        high |= static_cast<unsigned>(_mm_movemask_epi8(bytes));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        const __m128i upper = _mm_unpackhi_epi8(bytes, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 4), _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), _mm_unpacklo_epi16(upper, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 12), _mm_unpackhi_epi16(upper, zero));
    }
#endif
    for (; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(from[i]);
        high |= c & 0x80u;
        to[i] = static_cast<wchar_t>(c);
    }
    return high == 0;
}

// Appends the bytes decoded as UTF-8; false when they are not UTF-8 (the text is then as
// it was). What a server sends is mostly plain ASCII, which the toolkit's checked
// conversion takes a few dozen instructions a byte to decode: such text is widened
// directly into the caller's text, through a small buffer, without a decoded copy.
bool AppendUtf8(const char* data, std::size_t size, wxString& text)
{
    const std::size_t start = text.length();
    text.reserve(start + size);
    wchar_t wide[1024];
    for (std::size_t done = 0; done < size;) {
        const std::size_t count = std::min(size - done, sizeof wide / sizeof wide[0]);
        if (!WidenAscii(data + done, count, wide)) {
            text.Truncate(start);
            // The toolkit's decoder takes sequences beyond U+10FFFF: each becomes U+FFFD
            // here, before any part of the program converts the text back.
            wxString decoded = wxString::FromUTF8(data, size);
            if (decoded.empty())
                return false;
            ReplaceInvalidCodePoints(decoded);
            text += decoded;
            return true;
        }
        text.append(wide, count);
        done += count;
    }
    return true;
}

// Length of an unfinished multi-byte sequence at the end of the bytes: a lead byte
// within the last three bytes, followed by fewer continuation bytes than it announces.
std::size_t IncompleteUtf8Tail(const std::string& bytes)
{
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char c = static_cast<unsigned char>(bytes[size - back]);
        if ((c & 0xC0) == 0x80)
            continue;  // continuation byte: look further back for the lead
        std::size_t needed = 0;
        if ((c & 0xE0) == 0xC0)
            needed = 2;
        else if ((c & 0xF0) == 0xE0)
            needed = 3;
        else if ((c & 0xF8) == 0xF0)
            needed = 4;
        return needed > back ? back : 0;
    }
    return 0;
}

wxString DecodeFallback(const std::string& bytes)
{
    wxString text(bytes.data(), wxConvLocal, bytes.size());
    if (text.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    ReplaceInvalidCodePoints(text);
    return text;
}

} // namespace

Socket::Socket(iNetClass& netclass, bool blocking) : m_blocking(blocking), m_net_class(netclass)
{
}

Socket::~Socket()
{
    Disconnect();
    wxCriticalSectionLocker lock(m_lock);
    DestroySocketClient();
    delete m_events;
    m_events = nullptr;
}

void Socket::CreateSocketClient()
{
    m_sock = new wxSocketClient(wxSOCKET_NONE);
    m_sock->SetClientData(this);
    if (m_blocking) {
        delete m_events;
        m_events = nullptr;
        return;
    }
    if (m_events == nullptr)
        m_events = new SocketEvents(m_net_class);
    m_sock->SetFlags(wxSOCKET_NOWAIT);
    m_sock->SetEventHandler(*m_events, SocketEvents::SOCKET_ID);
    m_sock->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_CONNECTION_FLAG | wxSOCKET_LOST_FLAG);
    m_sock->Notify(true);
}

void Socket::DestroySocketClient()
{
    m_connected_by_input = false;
    if (m_sock == nullptr)
        return;
    m_sock->Destroy();
    m_sock = nullptr;
}

void Socket::Connect(const wxString& host, unsigned short port)
{
    SetPingThreadEnabled(false);

    wxCriticalSectionLocker lock(m_lock);
    m_connecting = true;
    wxIPV4address addr;
    addr.Hostname(host);
    addr.Service(port);

    DestroySocketClient();
    // What was queued or half-received belongs to the old connection; carrying it over
    // would put stale lines, or a broken character, at the start of the new one.
    m_connection_reported = false;
    m_connected_by_input = false;
    m_buffer.clear();
    m_sent = 0;
    m_incomplete_input.clear();

    CreateSocketClient();
    m_sock->Connect(addr, m_blocking);
    // Set after connecting: it bounds later reads and writes, not the attempt.
    m_sock->SetTimeout(CONNECT_TIMEOUT_SECONDS);
}

void Socket::Disconnect()
{
    if (m_sock != nullptr)
        m_sock->SetTimeout(0);
    m_net_class.OnDisconnected(this);
    SetPingThreadEnabled(false);
    if (m_sock != nullptr) {
        wxCriticalSectionLocker lock(m_lock);
        DestroySocketClient();
        m_incomplete_input.clear();
    }
}

bool Socket::Send(const wxString& text)
{
    wxCriticalSectionLocker lock(m_lock);
    return SendUnlocked(text);
}

bool Socket::SendUnlocked(const wxString& text)
{
    if (m_sock == nullptr) {
        wxLogError("Socket NULL");
        return false;
    }
    m_buffer += text.utf8_string();

    std::size_t count = m_buffer.size();
    if (m_rate > 0 && count > 0) {
        const int budget = m_rate - m_sent;
        count = budget > 0 ? std::min(count, static_cast<std::size_t>(budget)) : 0;
    }
    if (count == 0)
        return true;  // budget used up: the bytes wait for the next refill

    const long written = WriteSome(m_buffer.data(), count);
    if (written < 0)
        return false;  // nothing is dropped; a later send or refill retries
    m_buffer.erase(0, static_cast<std::size_t>(written));
    m_sent += static_cast<int>(written);
    return true;
}

long Socket::WriteSome(const char* data, std::size_t count)
{
    if (m_blocking) {
        m_sock->Write(data, static_cast<wxUint32>(count));
        return m_sock->Error() ? -1 : static_cast<long>(m_sock->LastCount());
    }
    // In no-wait mode the bytes go to the descriptor directly: the toolkit's own write
    // re-arms its event monitoring, which is not safe from the keep-alive thread while
    // the main loop watches the same descriptor.
    const wxSOCKET_T fd = m_sock->GetSocket();
    if (!m_sock->IsOk())
        return -1;
    ssize_t written;
    do
        written = ::send(fd, data, count, MSG_DONTWAIT | MSG_NOSIGNAL);
    while (written < 0 && errno == EINTR);
    return written < 0 ? -1 : static_cast<long>(written);
}

wxString Socket::Receive()
{
    wxString text;
    ReceiveInto(text);
    return text;
}

bool Socket::ReceiveInto(wxString& text)
{
    wxCriticalSectionLocker lock(m_lock);
    // The bytes' room is kept from read to read, unless a large read left it large.
    std::string& bytes = m_read_bytes;
    bytes.assign(m_incomplete_input);
    if (!ReadAvailable(bytes))
        return false;

    // A character split between two reads is completed by the next one; only bytes
    // that are not UTF-8 at all go to the other encodings.
    const std::size_t tail = IncompleteUtf8Tail(bytes);
    const std::size_t body = bytes.size() - tail;
    if (!AppendUtf8(bytes.data(), body, text)) {
        m_incomplete_input.clear();
        text += DecodeFallback(bytes);
    } else {
        m_incomplete_input.assign(bytes, body, tail);
    }
    if (bytes.capacity() > KEPT_READ_CAPACITY)
        std::string().swap(bytes);
    return true;
}

bool Socket::ReadAvailable(std::string& bytes)
{
    if (m_sock == nullptr) {
        wxLogError("Socket NULL");
        return false;
    }
    bool read_any = false;
    char chunk[READ_CHUNK];
    if (m_connected_by_input && !m_sock->IsConnected()) {
        // The toolkit reads nothing before it has seen the connection complete.
        for (;;) {
            ssize_t count;
            do
                count = ::recv(m_sock->GetSocket(), chunk, READ_CHUNK, MSG_DONTWAIT);
            while (count < 0 && errno == EINTR);
            if (count <= 0)
                break;
            bytes.append(chunk, static_cast<std::size_t>(count));
            read_any = true;
        }
        // A read through the toolkit, empty, arms its input notification again.
        m_sock->Read(chunk, 0);
    } else {
        for (;;) {
            m_sock->Read(chunk, READ_CHUNK);
            const wxUint32 count = m_sock->LastCount();
            if (count > 0) {
                bytes.append(chunk, count);
                read_any = true;
            }
            if (count != static_cast<wxUint32>(READ_CHUNK))
                break;
        }
    }
    return read_any;
}

int Socket::State()
{
    if (m_sock == nullptr)
        return STATE_CLOSED;
    wxCriticalSectionLocker lock(m_lock);
    if (IsConnectedUnlocked()) {
        m_connecting = false;
        return STATE_CONNECTED;
    }
    return m_connecting ? STATE_CONNECTING : STATE_CLOSED;
}

bool Socket::IsConnectedUnlocked() const
{
    return m_sock != nullptr && (m_sock->IsConnected() || m_connected_by_input);
}

bool Socket::TakeConnectionOnConnect()
{
    wxCriticalSectionLocker lock(m_lock);
    if (m_connection_reported)
        return false;
    m_connection_reported = true;
    return true;
}

bool Socket::TakeConnectionOnInput()
{
    wxCriticalSectionLocker lock(m_lock);
    if (m_connection_reported || m_sock == nullptr)
        return false;
    if (!m_sock->IsConnected()) {
        // Readable while connecting: connected, unless the attempt failed.
        const wxSOCKET_T fd = m_sock->GetSocket();
        int error = 0;
        socklen_t length = sizeof(error);
        sockaddr_storage peer;
        socklen_t peer_length = sizeof(peer);
        if (!m_connecting || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0 ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) != 0)
            return false;
        m_connected_by_input = true;
        m_connecting = false;
    }
    m_connection_reported = true;
    return true;
}

void Socket::OnLost()
{
    wxCriticalSectionLocker lock(m_lock);
    m_connected_by_input = false;
}

void Socket::OnTimer(int elapsed_ms)
{
    wxCriticalSectionLocker lock(m_lock);
    if (m_rate > 0) {
        m_sent -= static_cast<int>(elapsed_ms / 1000.0 * m_rate);
        if (m_sent < 0)
            m_sent = 0;
        if (!m_buffer.empty())
            SendUnlocked(wxString());
    } else {
        m_sent = 0;
    }
}

void Socket::SetSendRateLimit(int bytes_per_second)
{
    m_rate = bytes_per_second;
}

void Socket::SetPingInfo(const wxString& text, unsigned int interval_ms)
{
    {
        wxCriticalSectionLocker lock(m_lock);
        m_ping_text = text;
        m_ping_interval = interval_ms;
    }
    // The thread takes the lock to send, so it is started and stopped without it.
    SetPingThreadEnabled(!text.empty());
}

unsigned int Socket::GetPingInterval()
{
    wxCriticalSectionLocker lock(m_lock);
    return m_ping_interval;
}

bool Socket::PingEnabled()
{
    wxCriticalSectionLocker lock(m_lock);
    return !m_ping_text.empty();
}

void Socket::Ping()
{
    wxString text;
    {
        wxCriticalSectionLocker lock(m_lock);
        text = m_ping_text;
    }
    if (!text.empty())
        Send(text);
}

void Socket::SetPingThreadEnabled(bool enabled)
{
    if (enabled) {
        if (m_ping_thread != nullptr)
            return;
        m_ping_thread = new PingThread(*this);
        m_ping_thread->Create();
        m_ping_thread->SetPriority(WXTHREAD_MAX_PRIORITY);
        m_ping_thread->Run();
        return;
    }
    if (m_ping_thread == nullptr)
        return;
    m_ping_thread->Stop();
    delete m_ping_thread;
    m_ping_thread = nullptr;
    wxCriticalSectionLocker lock(m_lock);
    m_ping_interval = 0;
    m_ping_text.clear();
}

void Socket::SetTimeout(int seconds)
{
    if (m_sock != nullptr)
        m_sock->SetTimeout(seconds);
}

wxString Socket::GetLocalAddress() const
{
    if (!IsConnectedUnlocked())
        return wxString();
    wxIPV4address local;
    if (!m_sock->GetLocal(local))
        return wxString();
    return local.IPAddress();
}

wxString Socket::GetMacAddress() const
{
    return GetFirstAdapterHardwareAddress();
}
