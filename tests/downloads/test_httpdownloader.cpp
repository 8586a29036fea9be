// The HTTP downloader against a fake web server, its boxes recorded on the user-interface
// thread, and the unpacking of downloaded archives it shares with the self-updater.
#include "downloads/httpdownloader.h"
#include "downloads/zipunpack.h"

#include "downloads/downloadstest.h"
#include "support/eventloop.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/fakeui/fakeui.h"
#include "support/releasekey/releasekey.h"
#include "ui/ui.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>

#include <cstdlib>

namespace {

// A fresh folder of the test's own, with a subfolder "dl" that downloads go to, inside a
// parent the archives' "../" entries would reach.
class HttpDownloaderTest : public testing::Test
{
protected:
    // ASSERT_ macros return from SetUp on failure and the test body is then skipped, so no
    // download starts without its folder.
    void SetUp() override
    {
        // A proxy named in the environment could take requests meant for the loopback server, so
        // both variables go before a download starts.
        unsetenv("http_proxy");
        unsetenv("all_proxy");
        // mkdtemp writes the chosen name over the X's in place. The pattern therefore has to be a
        // writable array, and it holds the real folder name afterwards.
        char pattern[] = "/tmp/vx-httpdl-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Both paths end in a slash, since the tests join names by plain concatenation. It also
        // keeps a prefix check against m_folder from matching a sibling such as "dlx/".
        m_root = wxString(pattern) + "/";
        m_folder = m_root + "dl/";
        ASSERT_TRUE(wxMkdir(m_folder));
        // The recording controller and its boxes, which the global handler's boxes reach.
        ui();
        FakeUi::Clear();
    }

    void TearDown() override
    {
        ::chmod(m_folder.fn_str(), 0755);
        // Removing entries needs write permission on the folder that holds them, which is why the
        // mode is set before the recursive removal.
        wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
        FakeUi::Clear();
    }

    std::vector<FakeUiCall> Boxes() { return FakeUi::CallsTo("ShowCustomMessageBoxNoModal"); }

    // The one box a download shows.
    FakeUiCall WaitForBox()
    {
        // Waits for a first box, then pumps 50 ms more so that a second one would show up in the
        // count. The checks are EXPECT_ because ASSERT_ needs a void function. After a time-out an
        // empty FakeUiCall comes back, so the caller's comparisons fail without front() being
        // called on an empty vector.
        EXPECT_TRUE(PumpUntil([this] { return !Boxes().empty(); }));
        PumpFor(50);
        const auto boxes = Boxes();
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? FakeUiCall() : boxes.front();
    }

    // Host and path without scheme or port; the port goes to the downloader as its own last
    // argument.
    wxString Url(const std::string& path) { return "127.0.0.1" + wxString(path); }

    // The fixture is built anew for each test, so the server's first recorded request belongs to
    // the running test.
    FakeHttpServer m_http;
    wxString m_root;
    wxString m_folder;
};

TEST_F(HttpDownloaderTest, AZipIsUnpackedBesideTheDestination)
{
    m_http.SetBody("/files/pack.zip", BuildZip({{"one.txt", "first"}, {"two.txt", "second"}}));
    // After the destination come the notify flag, the failure text, the success text and the port.
    // An empty text selects the built-in message.
    HttpDownloader download(Url("/files/pack.zip"), m_folder + "pack.zip", true, "", "", m_http.Port());
    // The unpacked files are read right after the box with no further wait, so the box must not
    // come before the unpacking is done.
    const FakeUiCall box = WaitForBox();
    EXPECT_EQ(box.caption, "Download complete");
    EXPECT_EQ(box.message, "127.0.0.1/files/pack.zip\nsuccessfully unzipped in:\n" + m_folder + "pack.zip");
    EXPECT_EQ(ReadFileBytes(m_folder + "one.txt"), "first");
    EXPECT_EQ(ReadFileBytes(m_folder + "two.txt"), "second");
    EXPECT_EQ(m_http.Requests().front(), "GET /files/pack.zip HTTP/1.1");
}

TEST_F(HttpDownloaderTest, ASuccessTextReplacesTheWholeMessageAndAnyBodyCountsAsUnpacked)
{
    // The body is no archive, yet the second download below still reports "successfully unzipped"
    // and leaves the bytes as they came. The success message is thus no proof that anything was
    // unpacked.
    m_http.SetBody("/plain", "not an archive");
    {
        HttpDownloader download(Url("/plain"), m_folder + "plain.bin", true, "", "All there.", m_http.Port());
        EXPECT_EQ(WaitForBox().message, "All there.");
    }
    // Without this the first download's box would still be recorded: WaitForBox would count two
    // and return the older one.
    FakeUi::Clear();
    HttpDownloader download(Url("/plain"), m_folder + "again.bin", true, "", "", m_http.Port());
    EXPECT_EQ(WaitForBox().message, "127.0.0.1/plain\nsuccessfully unzipped in:\n" + m_folder + "again.bin");
    EXPECT_EQ(ReadFileBytes(m_folder + "again.bin"), "not an archive");
}

TEST_F(HttpDownloaderTest, FailuresGiveTheFailedBoxWithTheErrorNumber)
{
    // The body has 5000 bytes but breaks off after 100, so the client sees the transfer end early.
    m_http.SetRoute("/cut", {200, std::string(5000, 'x'), 100});
    m_http.SetBody("/whole", "body");
    // Nothing listens on this port, so connecting to it is refused.
    const unsigned short closed = FreeLoopbackPort();
    const wxString locked = m_root + "locked/";
    ASSERT_TRUE(wxMkdir(locked));
    ::chmod(locked.fn_str(), 0555);
    struct Case
    {
        const char* what;
        unsigned short port;
        const char* path;
        wxString destination;
        const char* failure_text;
        // The last number in the message. Both unwritable destinations expect 99 although the
        // server has a good answer for "/whole"; the other numbers come from the fetch itself.
        int number;
    };
    std::vector<Case> cases = {
        {"an error answer", m_http.Port(), "/missing", m_folder + "a", "", 6},
        {"a refused connection", closed, "/whole", m_folder + "b", "", 3},
        {"a body cut short", m_http.Port(), "/cut", m_folder + "c", "No luck.", 1},
        {"a destination in a missing folder", m_http.Port(), "/whole", m_folder + "none/d", "", 99},
    };
    // Root writes into read-only folders.
    if (::geteuid() != 0)
        cases.push_back({"a destination in a read-only folder", m_http.Port(), "/whole", locked + "d", "", 99});
    for (const auto& c : cases) {
        // The boxes of the previous case must go first, as WaitForBox expects exactly one.
        FakeUi::Clear();
        HttpDownloader download(Url(c.path), c.destination, true, c.failure_text, "", c.port);
        const FakeUiCall box = WaitForBox();
        EXPECT_EQ(box.caption, "Download failed") << c.what;
        // A failure text of the caller's replaces the "Could not save" lines but not the number.
        // The cut body gives "No luck.", then "Error number: 1" on the next line.
        const wxString start = *c.failure_text != '\0'
                                   ? wxString(c.failure_text)
                                   : "Could not save\n" + Url(c.path) + "\nto:\n" + c.destination;
        EXPECT_EQ(box.message, start + wxString::Format("\nError number: %d", c.number)) << c.what;
        EXPECT_FALSE(wxFileExists(c.destination)) << c.what;
    }
    ::chmod(locked.fn_str(), 0755);
}

TEST_F(HttpDownloaderTest, WithoutNotifyNothingShowsAndTheZipStaysPacked)
{
    // With the notify flag false both the box and the unpacking are left out: the archive stays as
    // a file and inside.txt never appears.
    m_http.SetBody("/pack.zip", BuildZip({{"inside.txt", "x"}}));
    { HttpDownloader fetched(Url("/pack.zip"), m_folder + "pack.zip", false, "", "", m_http.Port()); }
    { HttpDownloader missing(Url("/gone"), m_folder + "gone", false, "", "", m_http.Port()); }
    // One download shows its end by its file. The other leaves no file, so the request seen by the
    // server is the only sign of it.
    ASSERT_TRUE(PumpUntil([&] { return wxFileExists(m_folder + "pack.zip") && m_http.RequestCount("/gone") == 1; }));
    // The server counts a request before the client has dealt with the answer, so a wrong box
    // could still be on its way. The extra 300 ms give it time to show.
    PumpFor(300);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(wxFileExists(m_folder + "inside.txt"));
}

TEST_F(HttpDownloaderTest, AUrlWithoutASlashAsksForTheRoot)
{
    m_http.SetBody("/", "root page");
    // With no slash the whole text is the host, and the path sent becomes "/".
    HttpDownloader download("127.0.0.1", m_folder + "index", true, "", "done", m_http.Port());
    EXPECT_EQ(WaitForBox().message, "done");
    EXPECT_EQ(m_http.Requests().front(), "GET / HTTP/1.1");
    EXPECT_EQ(ReadFileBytes(m_folder + "index"), "root page");
}

TEST_F(HttpDownloaderTest, FolderEntriesAreNotMadeSoTheirFilesStayUnwritten)
{
    // "sub/" is an entry of its own but no folder is made for it, so neither inner.txt nor
    // deeper.txt can be written. last.txt stands behind both to show that a failed entry does not
    // stop the ones after it.
    m_http.SetBody("/tree.zip", BuildZip({{"top.txt", "top"}, {"sub/", ""}, {"sub/inner.txt", "inner"},
                                          {"missing/deeper.txt", "deeper"}, {"last.txt", "last"}}));
    HttpDownloader download(Url("/tree.zip"), m_folder + "tree.zip", true, "", "", m_http.Port());
    EXPECT_EQ(WaitForBox().message, "127.0.0.1/tree.zip\nsuccessfully saved to:\n" + m_folder +
                                        "tree.zip\n unzipping failed, please correct manually");
    EXPECT_EQ(ReadFileBytes(m_folder + "top.txt"), "top");
    EXPECT_EQ(ReadFileBytes(m_folder + "last.txt"), "last");
    EXPECT_FALSE(wxDirExists(m_folder + "sub"));
    EXPECT_FALSE(wxDirExists(m_folder + "missing"));
}

TEST_F(HttpDownloaderTest, EntriesNeverReachOutsideTheFolder)
{
    // Unpacking happens in "dl/", so "../up.txt" would land in m_root, where the test can look for
    // it. The backslash form has to be refused too, although a backslash is an ordinary character
    // in file names here.
    m_http.SetBody("/evil.zip", BuildZip({{"../up.txt", "a"}, {"..\\back.txt", "b"}, {"/abs.txt", "c"},
                                          {"fine.txt", "d"}}));
    HttpDownloader download(Url("/evil.zip"), m_folder + "evil.zip", true, "", "", m_http.Port());
    WaitForBox();
    EXPECT_FALSE(wxFileExists(m_root + "up.txt"));
    EXPECT_FALSE(wxFileExists(m_root + "back.txt"));
    EXPECT_FALSE(wxFileExists("/abs.txt"));
    EXPECT_EQ(ReadFileBytes(m_folder + "fine.txt"), "d");
    // The named checks cover the expected escapes. This walk through m_root and its subfolders
    // also catches a file that ended up under some other name.
    wxArrayString outside;
    wxDir::GetAllFiles(m_root, &outside);
    for (const wxString& file : outside)
        EXPECT_TRUE(file.StartsWith(m_folder)) << file;
}

TEST_F(HttpDownloaderTest, TheThreadOutlivesItsOwner)
{
    m_http.SetBody("/late", "late body");
    // The object is gone as soon as its constructor returns, and so are the temporary strings
    // passed to it. The running download must not use either of them.
    delete new HttpDownloader(Url("/late"), m_folder + "late", true, "", "", m_http.Port());
    EXPECT_EQ(WaitForBox().caption, "Download complete");
    EXPECT_EQ(ReadFileBytes(m_folder + "late"), "late body");
}

TEST(ZipEntryTarget, NamesAsTable)
{
    // Backslashes count as separators and "." parts drop out. A ".." part gives an empty target
    // even where it would stay inside: "sub/.." names the folder itself, not a file. In "a..b.txt"
    // the dots are part of a name, so it passes.
    const wxString folder = "/tmp/vx-target/";
    const struct {
        const char* name;
        const char* target;  // empty: skipped
    } cases[] = {
        {"a.txt", "/tmp/vx-target/a.txt"},
        {"sub/a.txt", "/tmp/vx-target/sub/a.txt"},
        {"sub\\a.txt", "/tmp/vx-target/sub/a.txt"},
        {"./a.txt", "/tmp/vx-target/a.txt"},
        {"../a.txt", ""},
        {"..\\a.txt", ""},
        {"sub/../../a.txt", ""},
        {"sub/..", ""},
        {"/a.txt", ""},
        {"\\a.txt", ""},
        {"C:\\a.txt", ""},
        {"", ""},
        {".", ""},
        {"a..b.txt", "/tmp/vx-target/a..b.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZipEntryTarget(folder, c.name), wxString(c.target)) << c.name;
}

} // namespace

namespace {

// An archive of another ZIP writer (deflated entries, folder entries before their files),
// which once kept the unpacking reading for ever.
TEST(UnpackZipArchive, AnArchiveOfAnotherWriterUnpacksWhole)
{
    char pattern[] = "/tmp/vx-unpack-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const wxString folder = wxString(pattern) + "/";
    // The target folder starts out empty, yet a file two folders deep is expected below. This call
    // therefore has to make folders, unlike the unpacking after a download.
    EXPECT_TRUE(UnpackZipArchive(VX_RELEASE_SEED, folder, true));
    EXPECT_EQ(ReadFileBytes(folder + "vossmere.exe"), "program");
    EXPECT_EQ(ReadFileBytes(folder + "locale/de/vossmere.mo"), "mo");
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

} // namespace
