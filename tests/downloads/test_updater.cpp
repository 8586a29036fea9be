// The self-updater against fake version and web hosts on loopback, on a copy of an
// executable in a folder of the test's own, its boxes recorded and its question answered
// by the recording user interface.
#include "downloads/updater.h"
#include "downloads/updateversion.h"

#include "core/platform.h"
#include "core/settings.h"

#include "downloads/downloadstest.h"
#include "support/eventloop.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/fakehttp/rawhttpget.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "support/peakmemory.h"
#include "support/loopback.h"
#include "support/releasekey/releasekey.h"
#include "support/temporaryhome.h"
#include "support/destroyglobals.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>

namespace {

// A typical test decides what two local HTTP servers will answer, runs a check through the
// updater, and then looks at the boxes recorded, the requests received and the files on disk. The
// fixture holds the servers, a signing key pair and a temporary installation. Offer fills the
// servers and has to come before Check, which starts the updater and turns the event loop until
// the download has ended. The settings and the running executable's path are shared with the whole
// program, so SetUp points them at the test's own servers and files. The last test needs none of
// this and calls the version text functions directly.
const char* const kQueryFailed =
    "There was an error checking for the latest version.\nPlease try again later.\nIf the problem persists, please "
    "use Help->Report Bug to report this bug.";
const char* const kDownloadFailed =
    "There was an error downloading for the latest version.\nPlease try again later.\nIf the problem persists, please "
    "use Help->Report Bug to report this bug.";

// Either part can be left out, so a test can see how the installation copes with a release that
// lacks the program or the translations.
std::string Release(bool with_exe = true, bool with_locale = true)
{
    std::vector<ZipMember> members;
    if (with_exe)
        members.push_back({"vossmere.exe", "new program"});
    if (with_locale) {
        members.push_back({"locale/", ""});
        members.push_back({"locale/de/", ""});
        members.push_back({"locale/de/vossmere.mo", "german"});
    }
    return BuildZip(members);
}

class Updater : public DownloadsTest
{
protected:
    // The two servers are members and so exist before this runs, which is why their ports can go
    // straight into the settings.
    void SetUp() override
    {
        char pattern[] = "/tmp/vx-update-XXXXXX";
        // mkdtemp writes the real name over the six X's, so the pattern must be a writable array
        // and is of use only after the call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = wxString(pattern) + "/";
        m_install = m_root + "install/";
        ASSERT_TRUE(wxMkdir(m_install));
        ASSERT_TRUE(wxMkdir(m_install + "locale"));
        m_exe = m_install + "vossmere";
        // The mode 0750 set next differs from the 0755 expected after an installation, so a mode
        // merely carried over from the old program would be noticed.
        ASSERT_TRUE(WriteFileBytes(m_exe, "old program"));
        ::chmod(m_exe.fn_str(), 0750);
        SetRunningExecutablePath(m_exe);

        m_key = MakeReleaseKeyPair();
        ASSERT_EQ(m_key.public_hex.length(), 64u);
        Settings& store = settings();
        store.SetUpdateVersionHost("127.0.0.1");
        store.SetUpdateVersionPort(m_versions.Port());
        store.SetUpdateWebHost("127.0.0.1");
        store.SetUpdateWebPort(m_web.Port());
        store.SetUpdatePublicKey(m_key.public_hex);
        // This folder lies below the lobby's write folder and not below m_root, so TearDown has to
        // delete it separately.
        m_update = store.GetLobbyWriteDir() + "update/";
        FakeUi::Clear();
        // With Yes as the answer, a test that says nothing goes on to the download; one that wants
        // to stop at the question sets wxNO itself.
        FakeUi::SetMessageBoxAnswer(wxYES);
    }

    // The write permission comes back first: a folder left at 0555 by a test would keep its files
    // from being deleted.
    void TearDown() override
    {
        ::chmod(m_install.fn_str(), 0755);
        SetRunningExecutablePath(wxString());
        // Mutes the wx log until the method returns, since m_update does not exist after a test
        // that downloaded nothing and deleting it then fails.
        wxLogNull quiet;
        wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
        wxFileName::Rmdir(m_update, wxPATH_RMDIR_RECURSIVE);
        FakeUi::SetMessageBoxAnswer(wxOK);
        FakeUi::Clear();
        DownloadsTest::TearDown();
    }

    // The release of that version, signed by the test's key unless a signature is given.
    void Offer(const wxString& version, const std::string& archive, const std::string* signature = nullptr)
    {
        // The line end makes the check clean the text on the ordinary path too, not just in the
        // table of odd answers.
        m_versions.SetBody("/latest.txt", std::string(version.utf8_str()) + "\n");
        const std::string path(ReleaseArchivePath(version).utf8_str());
        m_web.SetBody(path, archive);
        // A null signature means the archive is signed here; a given one is served as it is, even
        // if it does not match.
        m_web.SetBody(path + ".sig", signature != nullptr ? *signature : SignRelease(archive, m_key.private_raw));
    }

    // Runs the check and waits for the download's outcome, when one was started.
    void Check()
    {
        updater().CheckForUpdates();
        // When no download was started the condition holds at once, so this also serves the tests
        // that end at a box.
        ASSERT_TRUE(PumpUntil([] { return !updater().IsDownloading(); }, 20000));
        // Gives events still queued at the end of the download their turn before the caller looks
        // at the boxes.
        PumpFor(20);
    }

    // Boxes as "caption|message", in order, modal or not.
    std::vector<wxString> Boxes()
    {
        // A box without a caption gives a text that begins with the bar, as in "|Error
        // connecting!", which the expected lists below rely on.
        std::vector<wxString> boxes;
        for (const FakeUiCall& call : FakeUi::Calls())
            if (call.what.StartsWith("ShowCustomMessageBox"))
                boxes.push_back(call.caption + "|" + call.message);
        return boxes;
    }

    bool Untouched()
    {
        // Looks at the program, its backup and a translation, because an update that failed
        // halfway could leave just one of them changed.
        return ReadFileBytes(m_exe) == "old program" && !wxFileExists(m_exe + ".bak") &&
               !wxFileExists(m_install + "locale/de/vossmere.mo");
    }

    FakeHttpServer m_versions;
    // Kept apart from the version host so that an empty request list here means that neither
    // archive nor signature was asked for.
    FakeHttpServer m_web;
    ReleaseKeyPair m_key;
    wxString m_root;
    wxString m_install;
    wxString m_exe;
    wxString m_update;
};

// The row with 0.0.1 asks the same question as the one with 9.9: the check looks for a difference
// from the own version, not for a higher number.
TEST_F(Updater, TheVersionAnswerAsTable)
{
    const wxString own = GetProgramVersion();
    const wxString question_start = "Not up to date|Your Vossmere version is not up to date.\n\nYour Version: " + own +
                                    "\nLatest Version: ";
    const struct {
        const char* what;
        std::string body;
        int status;
        std::vector<wxString> boxes;
    } cases[] = {
        {"blanks, tabs and CRLF removed", " 9.\t9 \r\n", 200,
         {question_start + "9.9\n\nWould you like for me to autodownload the new version? Changes will take effect "
                           "next you launch the lobby again."}},
        {"the own version in another letter case", std::string(own.Upper().utf8_str()) + "\n", 200, {}},
        {"the own version", std::string(own.Lower().utf8_str()), 200, {}},
        {"a lower version", "0.0.1", 200,
         {question_start + "0.0.1\n\nWould you like for me to autodownload the new version? Changes will take effect "
                           "next you launch the lobby again."}},
        {"an error answer", "", 404, {"|Error connecting! Error is: File doesn't exit", wxString("Error|") + kQueryFailed}},
        {"an empty body", "", 200, {wxString("Error|") + kQueryFailed}},
        {"a text that is no version", "1.0/x", 200, {wxString("Error|") + kQueryFailed}},
        {"the failure sentinel itself", "-1", 200, {wxString("Error|") + kQueryFailed}},
    };
    FakeUi::SetMessageBoxAnswer(wxNO);
    for (const auto& c : cases) {
        // Recorded calls add up, so without this a row would also see the boxes of the rows before
        // it.
        FakeUi::Clear();
        // The -1 sends the whole body; a count there cuts it short, as the 40 does for an archive
        // further down.
        m_versions.SetRoute("/latest.txt", {c.status, c.body, -1});
        Check();
        EXPECT_EQ(Boxes(), c.boxes) << c.what;
        EXPECT_TRUE(m_web.Requests().empty()) << c.what;
        EXPECT_TRUE(Untouched()) << c.what;
        EXPECT_FALSE(wxDirExists(m_update)) << c.what;
    }
}

// The query hands back the body as it came; the check cleans it. (Asked here directly, the
// real self-updater is linked over the recording one of the fake user interface.)
TEST_F(Updater, TheQueryReturnsTheBodyAsItCame)
{
    m_versions.SetBody("/latest.txt", " 1.2\r\n");
    EXPECT_EQ(GetLatestVersion(), " 1.2\r\n");
    EXPECT_EQ(m_versions.Requests().front(), "GET /latest.txt HTTP/1.1");
    // A query that succeeds shows nothing; the question about the new version belongs to the
    // check.
    EXPECT_TRUE(FakeUi::Calls().empty());
}

TEST_F(Updater, ARefusedConnectionGivesBothBoxes)
{
    settings().SetUpdateVersionPort(FreeLoopbackPort());
    Check();
    // The query reports the failed connection first, in a box without a caption, and the check
    // then adds its own general one.
    const std::vector<wxString> expected = {"|Error connecting! Error is: Failed to connect to server",
                                            wxString("Error|") + kQueryFailed};
    EXPECT_EQ(Boxes(), expected);
}

TEST_F(Updater, ASignedReleaseReplacesTheExecutableAndTheTranslations)
{
    Offer("9.9", Release());
    Check();
    // The first box is the question, the second the outcome.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes().back(), "Success|Update complete. The changes will be available next lobby start.");
    const std::vector<std::string> requests = {"GET /windows/vossmere-9.9-win32.zip HTTP/1.1",
                                               "GET /windows/vossmere-9.9-win32.zip.sig HTTP/1.1"};
    // Comparing the whole list fixes the order, archive before signature, and rules out a repeated
    // request.
    EXPECT_EQ(m_web.Requests(), requests);
    EXPECT_EQ(ReadFileBytes(m_exe), "new program");
    EXPECT_EQ(ReadFileBytes(m_exe + ".bak"), "old program");
    struct stat info {};
    ASSERT_EQ(::stat(m_exe.fn_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_EQ(ReadFileBytes(m_install + "locale/de/vossmere.mo"), "german");

    // The next update deletes the backup first and keeps the replaced one.
    Offer("9.10", Release());
    Check();
    // The program replaced this time is the one installed by 9.9, so the backup goes from "old
    // program" to "new program".
    EXPECT_EQ(ReadFileBytes(m_exe + ".bak"), "new program");
}

TEST_F(Updater, WithoutTranslationsThePartialSuccessBox)
{
    Offer("9.9", Release(true, false));
    Check();
    ASSERT_FALSE(Boxes().empty());
    // Missing translations do not undo the new program; they only change the box at the end.
    EXPECT_EQ(Boxes().back(), "Partial success|Binary updated successfully. \nSome translation files could not be "
                              "updated.\nPlease report this in #vossmere after restarting.");
    EXPECT_EQ(ReadFileBytes(m_exe), "new program");
}

TEST_F(Updater, WithoutTheExecutableTheOldOneIsBackInPlace)
{
    Offer("9.9", Release(false, true));
    Check();
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "Error|There was an error while trying to replace the current executable version\n "
                              "manual copy is necessary from: " + m_update + "\n to: " + m_exe +
                                  "\nPlease use Help->Report Bug to report this bug.");
    EXPECT_EQ(ReadFileBytes(m_exe), "old program");
    // No backup may be left over, so the old program stands under its own name alone.
    EXPECT_FALSE(wxFileExists(m_exe + ".bak"));
}

TEST_F(Updater, AReleaseThatFailsTheCheckIsNeverUnpacked)
{
    const std::string archive = Release();
    // Right key but wrong bytes here, right bytes but wrong key in the next line: each signature
    // fails for one reason only.
    const std::string of_other_bytes = SignRelease("other bytes", m_key.private_raw);
    const std::string by_other_key = SignRelease(archive, MakeReleaseKeyPair().private_raw);
    const std::string path(ReleaseArchivePath("9.9").utf8_str());
    const struct {
        const char* what;
        // Each function calls Offer first and may then replace one route, so a case starts from a
        // complete release whatever the case before it served.
        std::function<void()> serve;
    } cases[] = {
        {"no signature", [&] { Offer("9.9", archive); m_web.SetRoute(path + ".sig", {404, "", -1}); }},
        {"a signature of other bytes", [&] { Offer("9.9", archive, &of_other_bytes); }},
        {"a signature by another key", [&] { Offer("9.9", archive, &by_other_key); }},
        {"an archive cut short", [&] { Offer("9.9", archive); m_web.SetRoute(path, {200, archive, 40}); }},
    };
    for (const auto& c : cases) {
        FakeUi::Clear();
        c.serve();
        Check();
        ASSERT_FALSE(Boxes().empty()) << c.what;
        EXPECT_EQ(Boxes().back(), wxString("Error|") + kDownloadFailed) << c.what;
        EXPECT_TRUE(Untouched()) << c.what;
        // The folder itself may exist after a download, so the test looks for entries of the
        // archive in it.
        EXPECT_FALSE(wxFileExists(m_update + "vossmere.exe")) << c.what;
        EXPECT_FALSE(wxDirExists(m_update + "locale")) << c.what;
    }
}

// A signature or an archive of 200 MB, with its length or ended by the close: refused at
// its limit, nothing installed, and the peak memory hardly moves.
TEST_F(Updater, ASignatureOrAnArchiveAboveItsLimitIsRefused)
{
    const std::string archive = Release();
    const std::string path(ReleaseArchivePath("9.9").utf8_str());
    FakeHttpServer::Route huge{200, "", -1};
    // 200 shifted left by 20 is 209,715,200 bytes, asked for as a count so that the test need not
    // build the body as a string.
    huge.filler_bytes = 200ull << 20;
    FakeHttpServer::Route huge_unsized = huge;
    // Without a length the client cannot refuse the answer by its header and has to count the
    // bytes as they arrive.
    huge_unsized.send_length = false;
    const struct {
        const char* what;
        std::string path;
        FakeHttpServer::Route route;
    } cases[] = {
        {"a signature with its length", path + ".sig", huge},
        {"a signature ended by the close", path + ".sig", huge_unsized},
        {"an archive with its length", path, huge},
        {"an archive ended by the close", path, huge_unsized},
    };
    for (const auto& c : cases) {
        FakeUi::Clear();
        // Offering again restores the route that the previous case replaced, so just one of the
        // two files is oversized at a time.
        Offer("9.9", archive);
        m_web.SetRoute(c.path, c.route);
        // Created right before the check, so that building and signing the archive does not count
        // as growth.
        const PeakMemoryGrowth memory;
        Check();
        const long growth_kib = memory.GrowthKiB();
        ASSERT_FALSE(Boxes().empty()) << c.what;
        EXPECT_EQ(Boxes().back(), wxString("Error|") + kDownloadFailed) << c.what;
        EXPECT_TRUE(Untouched()) << c.what;
        EXPECT_FALSE(wxFileExists(m_update + "vossmere.exe")) << c.what;
        EXPECT_FALSE(wxFileExists(m_update + "temp.zip.part")) << c.what;
        // A negative growth fails here instead of passing as a value below the limit.
        EXPECT_GE(growth_kib, 0) << c.what;
        // 8 * 1024 KiB is 8 MiB, a twenty-fifth of the body, so holding the whole answer in memory
        // would go far over it.
        EXPECT_LT(growth_kib, 8 * 1024) << c.what << (memory.Reset() ? "" : ": peak not reset");
    }
}

TEST_F(Updater, WithoutAReleaseKeyNothingIsDownloaded)
{
    Offer("9.9", Release());
    // Offer signs with m_key and not with this setting, so the release on the server stays valid
    // and only the updater lacks its key.
    settings().SetUpdatePublicKey(wxString());
    Check();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(Boxes().back().StartsWith("Error|Updates cannot be verified")) << Boxes().back();
    EXPECT_TRUE(Boxes().back().Contains("/windows/vossmere-9.9-win32.zip")) << Boxes().back();
    EXPECT_TRUE(m_web.Requests().empty());
    EXPECT_TRUE(Untouched());
}

TEST_F(Updater, EntriesNeverReachOutsideTheUpdateFolder)
{
    // The program comes last, so its installation shows that unpacking went on past the three
    // entries that point elsewhere.
    Offer("9.9", BuildZip({{"../escaped.txt", "a"}, {"..\\escaped2.txt", "b"}, {"/abs-escaped.txt", "c"},
                           {"vossmere.exe", "new program"}}));
    Check();
    // GetPath drops the final slash and BeforeLast then drops "update", so "/a/update/" becomes
    // "/a/", the place where "../" would lead.
    const wxString above = wxFileName(m_update).GetPath().BeforeLast('/') + "/";
    EXPECT_FALSE(wxFileExists(above + "escaped.txt"));
    EXPECT_FALSE(wxFileExists(above + "escaped2.txt"));
    EXPECT_FALSE(wxFileExists("/abs-escaped.txt"));
    EXPECT_EQ(ReadFileBytes(m_exe), "new program");
}

TEST_F(Updater, ASecondCheckDuringADownloadIsRefused)
{
    Offer("9.9", Release());
    // The web host serves one connection at a time: one held open keeps the download waiting.
    const int held = ConnectToLoopback(m_web.Port());
    ASSERT_GE(held, 0);
    LogCapture log;
    updater().CheckForUpdates();
    ASSERT_TRUE(updater().IsDownloading());
    updater().CheckForUpdates();
    // One request means that the second check gave up before it even asked for the version.
    EXPECT_EQ(m_versions.RequestCount("/latest.txt"), 1);
    EXPECT_TRUE(log.HasContaining("being downloaded already"));
    ::close(held);
    // With the held connection closed the server gets to the waiting download, and the first check
    // ends as if there had been no second.
    ASSERT_TRUE(PumpUntil([] { return !updater().IsDownloading(); }, 20000));
    EXPECT_EQ(ReadFileBytes(m_exe), "new program");
}

TEST_F(Updater, AnUnwritableInstallationFolderIsReportedBeforeAnyDownload)
{
    Offer("9.9", Release());
    std::vector<std::function<void()>> folders = {
        [this] { SetRunningExecutablePath(m_root + "gone/vossmere"); },
    };
    // Root writes into read-only folders.
    if (::geteuid() != 0)
        folders.push_back([this] { ::chmod(m_install.fn_str(), 0555); });
    for (const auto& make_unwritable : folders) {
        FakeUi::Clear();
        make_unwritable();
        Check();
        // The question still comes first; the folder is looked at after the Yes and before any
        // request to the web host.
        ASSERT_EQ(Boxes().size(), 2u);
        EXPECT_EQ(Boxes().back(), "Error|Unable to write to the lobby installation directory.\nPlease update "
                                  "manually or enable write permissions for the current user.");
        EXPECT_TRUE(m_web.Requests().empty());
        // Needed before the next case: with the path still in the missing folder, the read-only
        // one would not be tested at all.
        SetRunningExecutablePath(m_exe);
    }
}

TEST(UpdateVersion, TextsAsTable)
{
    // Cleaning removes only white space, so "a b\tc" becomes "abc", while "1.0/x" keeps its slash
    // and is then refused as a version.
    const struct {
        const char* raw;
        const char* clean;
        bool valid;
    } cases[] = {
        {" 1.2.3\r\n", "1.2.3", true}, {"v1_2-rc.3", "v1_2-rc.3", true}, {"", "", false},
        {"1.0/x", "1.0/x", false},     {"1.0%20", "1.0%20", false},       {"a b\tc", "abc", true},
        {"1.0?x=1", "1.0?x=1", false}, {"..", "..", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanVersionText(c.raw), wxString(c.clean)) << c.raw;
        EXPECT_EQ(IsVersionText(CleanVersionText(c.raw)), c.valid) << c.raw;
    }
    // The longest accepted text has 64 characters.
    EXPECT_FALSE(IsVersionText(wxString(65, '1')));
    EXPECT_TRUE(IsVersionText(wxString(64, '1')));
    EXPECT_FALSE(IsOtherVersion("1.0RC", "1.0rc"));
    EXPECT_TRUE(IsOtherVersion("1.0", "1.1"));
    EXPECT_EQ(ReleaseArchivePath("2.0"), "/windows/vossmere-2.0-win32.zip");
}

} // namespace
