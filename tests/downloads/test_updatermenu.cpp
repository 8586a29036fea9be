// Tools › "Check for new Version" in the real main window: the version host and the web
// host are fake ones on loopback, the running executable a copy in a folder of the test's
// own, and the real boxes are answered by pressing their buttons.
#include "downloads/updater.h"
#include "downloads/updateversion.h"

#include "core/platform.h"
#include "core/settings.h"
#include "ui/customdialogs.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/peakmemory.h"
#include "support/releasekey/releasekey.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"

#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>

namespace {

// The tests start the update check from the main window's menu and follow it through the dialogs a
// user would see to the files it leaves. One local server plays both hosts, telling them apart by
// path; Announce gives it a version with a signed archive, and Check chooses the menu entry. A
// button press for the question has to be lined up before Check, while the boxes that report an
// outcome stay open and are found among the top-level windows. SetUp points the global settings
// and executable path at a temporary installation, and TearDown clears the path and the key.
class UpdateMenu : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        // A proxy inherited from the environment could take the loopback requests away from the
        // fake server.
        unsetenv("http_proxy");
        char pattern[] = "/tmp/vx-updatemenu-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_install = wxString(pattern) + "/";
        ASSERT_TRUE(wxMkdir(m_install + "locale"));
        m_exe = m_install + "vossmere";
        ASSERT_TRUE(WriteFileBytes(m_exe, "old program"));
        ::chmod(m_exe.fn_str(), 0755);
        SetRunningExecutablePath(m_exe);
        m_key = MakeReleaseKeyPair();
        Settings& store = settings();
        store.SetUpdateVersionHost("127.0.0.1");
        store.SetUpdateVersionPort(m_http.Port());
        store.SetUpdateWebHost("127.0.0.1");
        store.SetUpdateWebPort(m_http.Port());
        store.SetUpdatePublicKey(m_key.public_hex);
    }

    void TearDown() override
    {
        SetRunningExecutablePath(wxString());
        wxLogNull quiet;
        wxFileName::Rmdir(m_install, wxPATH_RMDIR_RECURSIVE);
        // The unpacked release lies in the lobby's write folder, outside m_install, so it is
        // deleted separately.
        wxFileName::Rmdir(settings().GetLobbyWriteDir() + "update", wxPATH_RMDIR_RECURSIVE);
        settings().SetUpdatePublicKey(wxString());
        LobbyControllerTest::TearDown();
    }

    void Announce(const std::string& version)
    {
        m_http.SetBody("/latest.txt", version + "\n");
        const std::string path(ReleaseArchivePath(wxString::FromUTF8(version)).utf8_str());
        // Kept in a variable because the signature must cover exactly the bytes that are served.
        const std::string archive =
            BuildZip({{"vossmere.exe", "new program"}, {"locale/", ""}, {"locale/vossmere.mo", "catalogue"}});
        m_http.SetBody(path, archive);
        m_http.SetBody(path + ".sig", SignRelease(archive, m_key.private_raw));
    }

    static wxDialog* ShownBox(const wxString& title)
    {
        // The title must match in full, and a dialog that exists but is hidden does not count;
        // null means none is shown.
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsShown() && dialog->GetTitle() == title)
                return dialog;
        return nullptr;
    }

    // A shown box whose text holds the words.
    static wxDialog* BoxSaying(const wxString& words)
    {
        // A closed dialog can stay in this list until wx really deletes it, so one on its way out
        // is passed over and a wait for its end can succeed.
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(top);
                dialog && dialog->IsShown() && !dialog->IsBeingDeleted() && DialogText(*dialog).Contains(words))
                return dialog;
        return nullptr;
    }

    void Check() { ChooseMenu(ui().mw(), MainWindow::ID_MENU_VERSION_CHECK); }

    FakeHttpServer m_http;
    ReleaseKeyPair m_key;
    wxString m_install;
    wxString m_exe;
};

TEST_F(UpdateMenu, TheOwnVersionEndsTheCheckSilently)
{
    m_http.SetBody("/latest.txt", std::string(GetProgramVersion().utf8_str()) + "\r\n");
    DialogAnswerer none;
    Check();
    PumpFor(200);
    EXPECT_EQ(none.Answered(), 0);
    // Shows that the check did run; otherwise a menu entry that did nothing would pass as silent
    // too.
    EXPECT_EQ(m_http.RequestCount("/latest.txt"), 1);
    EXPECT_EQ(ShownBox("Error"), nullptr);
}

TEST_F(UpdateMenu, NoLeavesTheInstallationAsItWas)
{
    Announce("0.0.1");
    wxString question;
    DialogAnswerer answer;
    answer.Press(wxID_NO, [&](wxDialog& box) {
        // The text is copied while the box is open, because the box cannot be relied on after its
        // button is pressed.
        question = DialogText(box);
        SaveScreenshot(&box, "update-question");
    });
    Check();
    EXPECT_TRUE(answer.Done());
    EXPECT_TRUE(question.Contains("Latest Version: 0.0.1")) << question;
    // After a No the archive is not even asked for.
    EXPECT_EQ(m_http.RequestCount(std::string(ReleaseArchivePath("0.0.1").utf8_str())), 0);
    EXPECT_EQ(ReadFileBytes(m_exe), "old program");
}

TEST_F(UpdateMenu, YesInstallsTheSignedRelease)
{
    Announce("9.9.9");
    DialogAnswerer answer;
    answer.Press(wxID_YES);
    Check();
    EXPECT_TRUE(answer.Done());
    // The download goes on after Check has returned, so the box has to be waited for.
    ASSERT_TRUE(PumpUntil([] { return ShownBox("Success") != nullptr; }, 20000));
    wxDialog* success = ShownBox("Success");
    EXPECT_TRUE(DialogText(*success).Contains("Update complete.")) << DialogText(*success);
    EXPECT_FALSE(SaveScreenshot(success, "update-success").empty());
    EXPECT_EQ(ReadFileBytes(m_exe), "new program");
    EXPECT_EQ(ReadFileBytes(m_exe + ".bak"), "old program");
    EXPECT_EQ(ReadFileBytes(m_install + "locale/vossmere.mo"), "catalogue");
    // The success box does not block and would otherwise stay open into the next test.
    CloseGlobalMessageBoxes();
}

// A version host that answers with 200 MB, with its length or ended by the close: the query
// stops at its limit, both error boxes come and close by their buttons, and the peak memory
// hardly moves.
TEST_F(UpdateMenu, AVersionAnswerFarAboveItsLimitEndsInTheErrorBoxes)
{
    // Both rounds run in one test, so the server's request list carries over from the first to the
    // second.
    for (const bool with_length : {true, false}) {
        SCOPED_TRACE(with_length ? "with its length" : "ended by the close");
        FakeHttpServer::Route huge{200, "", -1};
        huge.filler_bytes = 200ull << 20;
        huge.send_length = with_length;
        m_http.SetRoute("/latest.txt", huge);
        const PeakMemoryGrowth memory;
        Check();
        // Both boxes are open at the same time, so neither waits for the other to be closed.
        ASSERT_TRUE(PumpUntil([] {
            return BoxSaying("Error connecting! Error is: ") != nullptr &&
                   BoxSaying("There was an error checking for the latest version.") != nullptr;
        }));
        // Read before the buttons are pressed, so the growth covers the query and the showing of
        // both boxes.
        const long growth_kib = memory.GrowthKiB();
        wxDialog* query = BoxSaying("Error connecting! Error is: ");
        EXPECT_TRUE(DialogText(*query).Contains("Unknown Error")) << DialogText(*query);
        EXPECT_TRUE(PressButton(query, wxID_OK));
        wxDialog* check = BoxSaying("There was an error checking for the latest version.");
        EXPECT_EQ(check->GetTitle(), "Error");
        EXPECT_TRUE(PressButton(check, wxID_OK));
        // The boxes must be gone before the next round, which would otherwise find these and not
        // wait for its own.
        EXPECT_TRUE(PumpUntil([] {
            return BoxSaying("Error connecting!") == nullptr && BoxSaying("checking for the latest version") == nullptr;
        }));
        EXPECT_GE(growth_kib, 0);
        EXPECT_LT(growth_kib, 8 * 1024) << (memory.Reset() ? "" : "peak not reset: growth above the old peak");
        // The total is 1 after the first round and 2 after the second, so a refused answer is not
        // asked for again.
        EXPECT_EQ(m_http.Requests().size(), with_length ? 1u : 2u);
        EXPECT_EQ(ReadFileBytes(m_exe), "old program");
    }
}

} // namespace
