// The demo's version host and release, served as the demo server serves them, fetched with
// the program's own HTTP client and checked against the build's demo key.
#include "core/version.h"
#include "downloads/httpfetch.h"
#include "downloads/releasesignature.h"
#include "downloads/updateversion.h"
#include "downloads/zipunpack.h"

#include "support/demolobby/demoupdate.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/releasekey/releasekey.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>

namespace {

// Builds a small copy of a build folder, with a program and one catalogue, in a temporary folder,
// and describes it in m_update. Each test then decides whether an update is offered and serves it
// from the fixture's own HTTP server.
class DemoUpdateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        unsetenv("http_proxy");
        // A writable array, since mkdtemp puts the folder's real name in place of the X
        // characters.
        char pattern[] = "/tmp/vx-demoupdate-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = wxString(pattern) + "/";
        ASSERT_TRUE(wxFileName::Mkdir(m_root + "build/locale/de", 0755, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(WriteFileBytes(m_root + "build/vossmere", "the built program"));
        ASSERT_TRUE(WriteFileBytes(m_root + "build/locale/de/vossmere.mo", "catalogue"));
        // The first value leaves the offer off; the test of an offered update turns it on before
        // it serves anything.
        m_update = {false, std::string((m_root + "build/vossmere").utf8_str()),
                    std::string((m_root + "build/locale").utf8_str()), VX_DEMO_RELEASE_KEY_FILE};
    }

    void TearDown() override { wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE); }

    // Checks the fetch result against the expected one and carries on after a mismatch, so the
    // caller gets whatever body arrived, possibly an empty one.
    std::string Get(const wxString& path, int expected = HTTP_FETCH_OK)
    {
        std::string body;
        EXPECT_EQ(HttpFetchToMemory("127.0.0.1", m_http.Port(), path, body), expected) << path;
        return body;
    }

    FakeHttpServer m_http;
    wxString m_root;
    DemoUpdate m_update;
};

TEST_F(DemoUpdateTest, ByDefaultTheOwnVersionIsAnnounced)
{
    ASSERT_TRUE(ServeDemoUpdate(m_http, m_update));
    // The version is the text before the first space: "1.2 beta" gives "1.2". With no space the
    // whole text is used.
    const std::string own = std::string(kVersionText).substr(0, std::string(kVersionText).find(' '));
    EXPECT_EQ(Get("/latest.txt"), own + "\n");
    EXPECT_EQ(DemoOwnVersion(), own);
    // With no offer, even the path of the newer release must answer that there is no such file.
    Get(ReleaseArchivePath(DemoNewerVersion()), HTTP_FETCH_NO_FILE);
}

TEST_F(DemoUpdateTest, OfferingAnUpdateServesASignedReleaseOfTheBuiltProgram)
{
    m_update.offer = true;
    ASSERT_TRUE(ServeDemoUpdate(m_http, m_update));
    // The served text ends with a newline, so it is cleaned before it is compared as a version.
    const wxString latest = CleanVersionText(wxString::FromUTF8(Get("/latest.txt")));
    EXPECT_TRUE(IsVersionText(latest));
    EXPECT_TRUE(IsOtherVersion(latest, DemoOwnVersion()));
    EXPECT_EQ(std::string(latest.utf8_str()), DemoNewerVersion());

    const std::string archive = Get(ReleaseArchivePath(latest));
    const std::string signature = Get(ReleaseArchivePath(latest) + ".sig");
    wxString why;
    EXPECT_TRUE(VerifyReleaseSignature(archive, signature, VX_DEMO_RELEASE_PUBLIC_KEY, why)) << why;
    // A single added byte must make the same signature fail, which shows that the check covers the
    // archive's content.
    EXPECT_FALSE(VerifyReleaseSignature(archive + "x", signature, VX_DEMO_RELEASE_PUBLIC_KEY, why));

    ASSERT_TRUE(wxMkdir(m_root + "unpacked"));
    ASSERT_TRUE(WriteFileBytes(m_root + "release.zip", archive));
    ASSERT_TRUE(UnpackZipArchive(m_root + "release.zip", m_root + "unpacked/", true));
    // The release stores the program under its Windows name, although the build's file is called
    // plain vossmere.
    EXPECT_EQ(ReadFileBytes(m_root + "unpacked/vossmere.exe"), "the built program");
    EXPECT_EQ(ReadFileBytes(m_root + "unpacked/locale/de/vossmere.mo"), "catalogue");
}

TEST_F(DemoUpdateTest, TheBuildDefaultsNameTheDemoKeyAndTheWebSource)
{
    const std::string defaults = ReadFileBytes(VOSSMERE_GLOBAL_CONF);
    EXPECT_NE(std::string(VX_DEMO_RELEASE_PUBLIC_KEY), "");
    EXPECT_NE(defaults.find(std::string("PublicKey=") + VX_DEMO_RELEASE_PUBLIC_KEY + "\n"), std::string::npos)
        << defaults;
    // The version host and port must lead to the demo's own web source on the loopback address.
    EXPECT_NE(defaults.find("VersionHost=127.0.0.1\n"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("WebPort=" + std::to_string(VX_DEMO_HTTP_PORT) + "\n"), std::string::npos) << defaults;
    // The private half stays in the build folder, never beside the program's defaults.
    EXPECT_EQ(defaults.find("PRIVATE"), std::string::npos);
}

} // namespace
