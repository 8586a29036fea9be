// The one HTTP client against a fake web server: outcomes mapped to the toolkit's numbers.
#include "downloads/httpfetch.h"

#include "downloads/downloadstest.h"

#include "support/fakehttp/fakehttpserver.h"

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
    const unsigned short closed = FreeLoopbackPort();
    const struct {
        const char* what;
        unsigned short port;
        const char* path;
        int result;
        const char* body;
    } cases[] = {
        {"a whole body", http.Port(), "/whole", HTTP_FETCH_OK, "twelve bytes"},
        {"an error answer", http.Port(), "/missing", HTTP_FETCH_NO_FILE, ""},
        {"a refused connection", closed, "/whole", HTTP_FETCH_NO_CONNECT, ""},
        {"a body cut short", http.Port(), "/cut", HTTP_FETCH_NETWORK, nullptr},
        {"a path with a blank", http.Port(), "/a b", HTTP_FETCH_BAD_URL, ""},
        {"a path without its slash", http.Port(), "whole", HTTP_FETCH_BAD_URL, ""},
        {"a redirect is not followed", http.Port(), "/moved", HTTP_FETCH_OK, ""},
    };
    for (const auto& c : cases) {
        std::string body;
        EXPECT_EQ(HttpFetchToMemory("127.0.0.1", c.port, c.path, body), c.result) << c.what;
        if (c.body != nullptr)
            EXPECT_EQ(body, c.body) << c.what;
    }
}

TEST(HttpFetch, AFileIsOnlyPutInPlaceWhenWhole)
{
    FakeHttpServer http;
    http.SetBody("/whole", "twelve bytes");
    http.SetRoute("/cut", {200, std::string(1000, 'x'), 10});
    const wxString file = wxFileName::CreateTempFileName("vx-fetch");
    wxRemoveFile(file);
    EXPECT_EQ(HttpFetchToFile("127.0.0.1", http.Port(), "/cut", file), HTTP_FETCH_NETWORK);
    EXPECT_FALSE(wxFileExists(file));
    EXPECT_FALSE(wxFileExists(file + ".part"));
    EXPECT_EQ(HttpFetchToFile("127.0.0.1", http.Port(), "/whole", file), HTTP_FETCH_OK);
    EXPECT_TRUE(wxFileExists(file));
    EXPECT_EQ(wxFileName::GetSize(file), 12u);
    wxRemoveFile(file);
}

} // namespace
