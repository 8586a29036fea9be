/*
 * Performs the GET with libcurl and turns its result into the program's own codes. The public
 * functions differ only in where the body goes: each sets up a Receiver whose keep function stores
 * the bytes, and Fetch runs the transfer, during which libcurl hands every piece to Receive. Fetch
 * blocks until the transfer ends, so the receiver and the objects it refers to can live on the
 * caller's stack. The stall time and the one-time libcurl set-up are shared by all threads.
 */
#include "downloads/httpfetch.h"

#include <curl/curl.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>

namespace {

constexpr long kConnectTimeoutSeconds = 10;
// Atomic because download threads read it while another thread may set it. A transfer takes the
// value once, at its start.
std::atomic<long> stall_seconds{10};

// Several download threads may make the first fetch together; call_once lets one of them
// initialise libcurl while the others wait.
void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int MapCode(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HTTP_FETCH_OK;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return HTTP_FETCH_NO_CONNECT;
    case CURLE_HTTP_RETURNED_ERROR:
        return HTTP_FETCH_NO_FILE;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
        return HTTP_FETCH_NETWORK;
    case CURLE_URL_MALFORMAT:
        return HTTP_FETCH_BAD_URL;
    default:
        return HTTP_FETCH_OTHER;
    }
}

// Where a body goes, and how much of it may come.
struct Receiver
{
    // A false ends the transfer with a write error, which MapCode turns into HTTP_FETCH_OTHER.
    std::function<bool(const char*, size_t)> keep; // false: the bytes could not be kept
    std::uint64_t limit = kHttpNoLimit;
    std::uint64_t received = 0;
    bool too_large = false;
};

// Returning fewer bytes than were offered makes libcurl abort. With a limit of 100 and 90
// received, a piece of 10 is kept and a piece of 20 is refused whole. The subtraction cannot wrap,
// since the received count never passes the limit, whereas adding the two sizes could.
size_t Receive(char* data, size_t size, size_t count, void* out)
{
    Receiver& receiver = *static_cast<Receiver*>(out);
    const size_t bytes = size * count;
    // An answer without a Content-Length (or with a false one) is cut off here.
    if (receiver.limit != kHttpNoLimit && bytes > receiver.limit - receiver.received) {
        receiver.too_large = true;
        return 0;
    }
    receiver.received += bytes;
    return receiver.keep(data, bytes) ? bytes : 0;
}

curl_socket_t GivenSocket(void* given, curlsocktype /*purpose*/, curl_sockaddr* /*address*/)
{
    return *static_cast<curl_socket_t*>(given);
}

// Tells libcurl to skip its own connect call, which would fail on a socket that is connected
// already.
int AlreadyConnected(void* /*given*/, curl_socket_t /*socket*/, curlsocktype /*purpose*/)
{
    return CURL_SOCKOPT_ALREADY_CONNECTED;
}

int Fetch(const wxString& host, int port, const wxString& path, Receiver& receiver, curl_socket_t* given = nullptr)
{
    InitialiseOnce();
    // A space or line break in the path would split the request line, so such a path is refused
    // before any connection is made.
    if (host.empty() || port <= 0 || port > 65535 || !path.StartsWith("/") || path.find_first_of(" \r\n") != wxString::npos)
        return HTTP_FETCH_BAD_URL;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return HTTP_FETCH_OTHER;
    const std::string url = std::string(wxString::Format("http://%s:%d%s", host, port, path).utf8_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // Keeps libcurl from using signals for its time-outs, which is not sound in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Without this an error page would arrive as an ordinary body and be stored as the file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Less than one byte per second for the whole stall time ends the transfer as a time-out.
    // There is no limit on the total time, so a slow but moving download may run for hours.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stall_seconds.load());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
    // A Content-Length above the limit ends the transfer before its body.
    if (receiver.limit != kHttpNoLimit)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(receiver.limit));
    if (given != nullptr) {
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, GivenSocket);
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, given);
        curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, AlreadyConnected);
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Tested before MapCode: a cut-off in Receive reaches this point as a plain write error and
    // would otherwise be reported as HTTP_FETCH_OTHER.
    if (code == CURLE_FILESIZE_EXCEEDED || receiver.too_large) {
        wxLogWarning("The answer to %s is larger than %llu bytes: refused.", wxString::FromUTF8(url),
                     static_cast<unsigned long long>(receiver.limit));
        return HTTP_FETCH_TOO_LARGE;
    }
    return MapCode(code);
}

// After a failure other than a too large answer, body may hold the part that had arrived, so
// callers must go by the result.
int FetchToString(const wxString& host, int port, const wxString& path, std::string& body, size_t limit,
                  curl_socket_t* given = nullptr)
{
    body.clear();
    Receiver receiver;
    receiver.keep = [&body](const char* data, size_t bytes) {
        body.append(data, bytes);
        return true;
    };
    receiver.limit = limit;
    const int result = Fetch(host, port, path, receiver, given);
    // What came of a refused answer is no part of any result.
    if (result == HTTP_FETCH_TOO_LARGE)
        std::string().swap(body);
    return result;
}

} // namespace

int HttpFetchToFile(const wxString& host, int port, const wxString& path, const wxString& file, std::uint64_t limit)
{
    const wxString part = file + ".part";
    FILE* out = std::fopen(part.fn_str(), "wb");
    if (out == nullptr)
        return HTTP_FETCH_OTHER;
    Receiver receiver;
    receiver.keep = [out](const char* data, size_t bytes) { return std::fwrite(data, 1, bytes, out) == bytes; };
    receiver.limit = limit;
    int result = Fetch(host, port, path, receiver);
    // Closing writes out buffered data and can fail, for example on a full disk, so success is
    // known only now. It comes first in the condition so that the file is closed after a failed
    // fetch too, and before the rename or removal.
    if (std::fclose(out) != 0 && result == HTTP_FETCH_OK)
        result = HTTP_FETCH_OTHER;
    if (result == HTTP_FETCH_OK && !wxRenameFile(part, file, true))
        result = HTTP_FETCH_OTHER;
    if (result != HTTP_FETCH_OK) {
        wxLogNull quiet;
        wxRemoveFile(part);
    }
    return result;
}

int HttpFetchToMemory(const wxString& host, int port, const wxString& path, std::string& body, size_t limit)
{
    return FetchToString(host, port, path, body, limit);
}

void SetHttpFetchStallSeconds(long seconds)
{
    stall_seconds = seconds;
}

int HttpFetchOverSocket(int socket, const wxString& path, std::string& body, size_t limit)
{
    curl_socket_t given = socket;
    // The host and port only shape the URL and the request's Host header; no connection to them is
    // opened.
    return FetchToString("127.0.0.1", 80, path, body, limit, &given);
}
