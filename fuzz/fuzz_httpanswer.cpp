// A web server's whole answer (status line, headers and body, cut anywhere) as the one
// HTTP client reads it for the version query, handed over one end of a socket pair.
// Checks: the outcome is one of the mapped numbers, no body above the query's limit is
// kept, and a 200 answer with one Content-Length and no transfer coding never succeeds
// with a shorter body.
#include "downloads/httpfetch.h"
#include "downloads/updateversion.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Below the socket pair's buffer, so the whole answer is written before the fetch reads.
constexpr size_t kMaxAnswer = 60000;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "http answer check failed: %s\n", what);
    std::abort();
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The Content-Length of a plain 200 answer, or -1 when the answer is anything else.
long PromisedLength(const std::string& answer)
{
    const size_t end = answer.find("\r\n\r\n");
    if (end == std::string::npos || answer.compare(0, 13, "HTTP/1.1 200 ") != 0)
        return -1;
    const std::string head = Lower(answer.substr(0, end + 2));
    if (head.find("transfer-encoding") != std::string::npos)
        return -1;
    const size_t first = head.find("\r\ncontent-length:");
    if (first == std::string::npos || head.find("\r\ncontent-length:", first + 1) != std::string::npos)
        return -1;
    size_t at = first + 17;
    while (at < head.size() && head[at] == ' ')
        ++at;
    size_t digits = at;
    while (digits < head.size() && std::isdigit(static_cast<unsigned char>(head[digits])))
        ++digits;
    if (digits == at || digits - at > 9 || head.compare(digits, 2, "\r\n") != 0)
        return -1;
    return std::strtol(head.c_str() + at, nullptr, 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string answer(reinterpret_cast<const char*>(data), std::min(size, kMaxAnswer));
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    size_t sent = 0;
    while (sent < answer.size()) {
        const ssize_t n = ::send(ends[1], answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    // The server ends its side: the client reads the answer and then the end.
    ::shutdown(ends[1], SHUT_WR);
    std::string body;
    const int result = HttpFetchOverSocket(ends[0], "/latest.txt", body, kLatestVersionLimit);
    ::close(ends[1]);
    switch (result) {
    case HTTP_FETCH_OK:
    case HTTP_FETCH_NETWORK:
    case HTTP_FETCH_NO_CONNECT:
    case HTTP_FETCH_BAD_URL:
    case HTTP_FETCH_NO_FILE:
    case HTTP_FETCH_OTHER:
    case HTTP_FETCH_TOO_LARGE:
        break;
    default:
        Fail("an outcome outside the mapped numbers");
    }
    const long promised = PromisedLength(answer);
    if (result == HTTP_FETCH_OK && promised >= 0 && body.size() < static_cast<size_t>(promised))
        Fail("success with a body shorter than its Content-Length");
    if (body.size() > kLatestVersionLimit)
        Fail("a body above the limit kept");
    if (result == HTTP_FETCH_TOO_LARGE && !body.empty())
        Fail("a refused body kept");
    return 0;
}
