// The one HTTP client against a fake web server: outcomes mapped to the toolkit's numbers.
#include "downloads/httpfetch.h"

#include "downloads/downloadstest.h"

#include "support/fakehttp/fakehttpserver.h"
#include "support/peakmemory.h"

#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

TEST(HttpFetch, OutcomesAsTable)
{
    unsetenv("http_proxy");
    FakeHttpServer http;
    http.SetBody("/whole", "twelve bytes");
    http.SetRoute("/cut", {200, std::string(1000, 'x'), 10});
    http.SetRoute("/moved", {302, "", -1});
    // With no length announced, the close of the connection is the only end mark. Such a body
    // counts as whole, whereas "/cut" announces more than it sends.
    FakeHttpServer::Route unsized{200, "ended by the close", -1};
    unsized.send_length = false;
    http.SetRoute("/unsized", unsized);
    // 15 bytes in pieces of 4 make four pieces, 20 ms apart, so the client has to put the body
    // together from several reads.
    FakeHttpServer::Route paced{200, "slow but steady", -1};
    paced.pace_bytes = 4;
    paced.pace_ms = 20;
    http.SetRoute("/paced", paced);
    const unsigned short closed = FreeLoopbackPort();
    const struct {
        const char* what;
        unsigned short port;
        const char* path;
        int result;
        // nullptr leaves the body unchecked: how much of a cut answer has been stored is not
        // promised.
        const char* body;
    } cases[] = {
        {"a whole body", http.Port(), "/whole", HTTP_FETCH_OK, "twelve bytes"},
        {"an error answer", http.Port(), "/missing", HTTP_FETCH_NO_FILE, ""},
        {"a refused connection", closed, "/whole", HTTP_FETCH_NO_CONNECT, ""},
        {"a body cut short", http.Port(), "/cut", HTTP_FETCH_NETWORK, nullptr},
        {"a path with a blank", http.Port(), "/a b", HTTP_FETCH_BAD_URL, ""},
        {"a path without its slash", http.Port(), "whole", HTTP_FETCH_BAD_URL, ""},
        {"a redirect is not followed", http.Port(), "/moved", HTTP_FETCH_OK, ""},
        {"a body without a length, ended by the close", http.Port(), "/unsized", HTTP_FETCH_OK, "ended by the close"},
        {"a paced body", http.Port(), "/paced", HTTP_FETCH_OK, "slow but steady"},
        {"no host", 0, "/whole", HTTP_FETCH_BAD_URL, ""},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so an expected empty body cannot be the remains of the case before,
        // nor hide them.
        std::string body;
        EXPECT_EQ(HttpFetchToMemory("127.0.0.1", c.port, c.path, body), c.result) << c.what;
        if (c.body != nullptr) {
            EXPECT_EQ(body, c.body) << c.what;
        }
    }
}

TEST(HttpFetch, AStalledBodyTimesOut)
{
    FakeHttpServer http;
    FakeHttpServer::Route stalled{200, std::string(64, 's'), -1};
    // One byte every 5 s against a stall time of 1 s: the fetch has to give up in the first gap.
    // The whole body would take more than five minutes.
    stalled.pace_bytes = 1;
    stalled.pace_ms = 5000;
    http.SetRoute("/stalled", stalled);
    SetHttpFetchStallSeconds(1);
    std::string body;
    EXPECT_EQ(HttpFetchToMemory("127.0.0.1", http.Port(), "/stalled", body), HTTP_FETCH_NETWORK);
    // A failed fetch may leave part of the body behind, but not all 64 bytes.
    EXPECT_LT(body.size(), 64u);
    // A slow body that keeps coming is no stall.
    FakeHttpServer::Route slow{200, std::string(40, 'w'), -1};
    // 40 bytes in pieces of 8 make five pieces 300 ms apart, more than 1 s in total. No single gap
    // reaches 1 s, so the fetch succeeds: the limit is on silence, not on the whole duration.
    slow.pace_bytes = 8;
    slow.pace_ms = 300;
    http.SetRoute("/slow", slow);
    // body still holds whatever the stalled fetch left; the exact comparison below fails if the
    // new body is appended to it.
    EXPECT_EQ(HttpFetchToMemory("127.0.0.1", http.Port(), "/slow", body), HTTP_FETCH_OK);
    EXPECT_EQ(body, std::string(40, 'w'));
    // The stall time is not tied to one fetch, so the 1 s would carry over into later tests of the
    // same process.
    SetHttpFetchStallSeconds(10);
}

TEST(HttpFetch, AFileIsOnlyPutInPlaceWhenWhole)
{
    FakeHttpServer http;
    http.SetBody("/whole", "twelve bytes");
    http.SetRoute("/cut", {200, std::string(1000, 'x'), 10});
    // CreateTempFileName also creates the file. It is removed so that the existence checks speak
    // of the fetch alone.
    const wxString file = wxFileName::CreateTempFileName("vx-fetch");
    wxRemoveFile(file);
    EXPECT_EQ(HttpFetchToFile("127.0.0.1", http.Port(), "/cut", file), HTTP_FETCH_NETWORK);
    EXPECT_FALSE(wxFileExists(file));
    // The ".part" name beside the destination must be gone after a failure as well, or cut
    // downloads would pile up.
    EXPECT_FALSE(wxFileExists(file + ".part"));
    EXPECT_EQ(HttpFetchToFile("127.0.0.1", http.Port(), "/whole", file), HTTP_FETCH_OK);
    EXPECT_TRUE(wxFileExists(file));
    EXPECT_EQ(wxFileName::GetSize(file), 12u);
    wxRemoveFile(file);
}

// Answers around a fetch's limit. A refused answer leaves nothing behind; one that stalls
// once past the limit is refused at the limit, not after the stall time-out.
TEST(HttpFetch, AnswersAboveTheLimitAreRefused)
{
    unsetenv("http_proxy");
    constexpr size_t kLimit = 4096;
    constexpr unsigned long long kHuge = 200ull << 20;
    FakeHttpServer http;
    // Builds an uncut 200 answer. The filler comes on top of the body, so a huge answer needs no
    // huge string in the test, whose memory is measured below.
    const auto route = [](const std::string& body, unsigned long long filler, bool length) {
        FakeHttpServer::Route made{200, body, -1};
        made.filler_bytes = filler;
        made.send_length = length;
        return made;
    };
    http.SetRoute("/at-limit", route(std::string(kLimit, 'a'), 0, true));
    http.SetRoute("/one-over", route(std::string(kLimit + 1, 'b'), 0, true));
    // Without a length the excess can be noticed only by counting what arrives; with one it can be
    // known from the header.
    http.SetRoute("/one-over-unsized", route(std::string(kLimit + 1, 'c'), 0, false));
    http.SetRoute("/huge", route("", kHuge, true));
    http.SetRoute("/huge-unsized", route("", kHuge, false));
    FakeHttpServer::Route stalls = route("", 1 << 20, false);
    // The first piece of 64 KiB is already 16 times the limit of 4096, and the next comes a minute
    // later. A fetch that waited for it would end in the stall time-out with HTTP_FETCH_NETWORK.
    stalls.pace_bytes = 64 * 1024;
    stalls.pace_ms = 60000;
    http.SetRoute("/stalls-past-limit", stalls);
    const struct {
        const char* path;
        int result;
        size_t body_bytes;
    } cases[] = {
        {"/at-limit", HTTP_FETCH_OK, kLimit},
        {"/one-over", HTTP_FETCH_TOO_LARGE, 0},
        {"/one-over-unsized", HTTP_FETCH_TOO_LARGE, 0},
        {"/huge", HTTP_FETCH_TOO_LARGE, 0},
        {"/huge-unsized", HTTP_FETCH_TOO_LARGE, 0},
        {"/stalls-past-limit", HTTP_FETCH_TOO_LARGE, 0},
    };
    // Created after the routes are set up, so their strings do not count as growth.
    const PeakMemoryGrowth memory;
    for (const auto& c : cases) {
        // The old text shows that a refused fetch empties the body: the expected size is 0, not
        // the 16 bytes put in here.
        std::string body = "left from before";
        EXPECT_EQ(HttpFetchToMemory("127.0.0.1", http.Port(), c.path, body, kLimit), c.result) << c.path;
        EXPECT_EQ(body.size(), c.body_bytes) << c.path;
    }
    // Far below the 200 MB offered, twice.
    EXPECT_GE(memory.GrowthKiB(), 0);
    // The bound is 8 MiB. If the peak could not be reset, the failure message says that the growth
    // is measured from an older peak.
    EXPECT_LT(memory.GrowthKiB(), 8 * 1024) << (memory.Reset() ? "" : "peak not reset: growth above the old peak");

    // A file is only written up to its limit, and a refused one is not left.
    const wxString file = wxFileName::CreateTempFileName("vx-fetch-limit");
    wxRemoveFile(file);
    for (const char* path : {"/huge", "/huge-unsized"}) {
        EXPECT_EQ(HttpFetchToFile("127.0.0.1", http.Port(), path, file, 1 << 20), HTTP_FETCH_TOO_LARGE) << path;
        EXPECT_FALSE(wxFileExists(file)) << path;
        EXPECT_FALSE(wxFileExists(file + ".part")) << path;
    }
    // The limit is inclusive for files as well: 4096 bytes pass with a limit of 4096.
    EXPECT_EQ(HttpFetchToFile("127.0.0.1", http.Port(), "/at-limit", file, kLimit), HTTP_FETCH_OK);
    EXPECT_EQ(wxFileName::GetSize(file), kLimit);
    wxRemoveFile(file);
}

} // namespace
