#ifndef VX_DOWNLOADS_HTTPFETCH_H
#define VX_DOWNLOADS_HTTPFETCH_H

// One plain-HTTP GET to a host and port the program names, with no proxy, no redirects and
// no other scheme. Error answers and cut-short bodies fail. It waits 10 seconds for the
// connection and gives up on a transfer stalled for 10 seconds. Each fetch reads at most
// the bytes its caller allows: a larger answer is refused by its Content-Length before its
// body comes, or as soon as the body passes the limit. The outcome is one of the toolkit's
// protocol error numbers, as the texts shown to the user expect.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

enum HttpFetchResult {
    HTTP_FETCH_OK = 0,
    HTTP_FETCH_NETWORK = 1,     // time-out, receive error, body cut short
    HTTP_FETCH_NO_CONNECT = 3,  // name not found, connection refused
    HTTP_FETCH_BAD_URL = 4,
    HTTP_FETCH_NO_FILE = 6,     // an error answer (4xx, 5xx)
    HTTP_FETCH_OTHER = 99,      // anything else: not one of the toolkit's numbers
    HTTP_FETCH_TOO_LARGE = 100  // an answer larger than the caller's limit
};

// The limit of a fetch into memory that names none.
constexpr size_t kHttpMemoryLimit = 16u << 20;
// For a file that is only written to disk, of any size.
constexpr std::uint64_t kHttpNoLimit = 0;

// path starts with "/". The body is written to a temporary file beside `file`, renamed
// over it only when complete. limit: the most bytes of body, kHttpNoLimit for any size.
int HttpFetchToFile(const wxString& host, int port, const wxString& path, const wxString& file,
                    std::uint64_t limit = kHttpNoLimit);
int HttpFetchToMemory(const wxString& host, int port, const wxString& path, std::string& body,
                      size_t limit = kHttpMemoryLimit);
// The same GET of "http://127.0.0.1:80" + path over a socket connected already (one end of a
// socket pair), which the fetch closes: a server's answer without a port or a name look-up.
int HttpFetchOverSocket(int socket, const wxString& path, std::string& body, size_t limit = kHttpMemoryLimit);

// The stall time-out, 10 seconds; the tests shorten it.
void SetHttpFetchStallSeconds(long seconds);

#endif
