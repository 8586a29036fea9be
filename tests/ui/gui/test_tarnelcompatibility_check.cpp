// The engine-compatibility rule acted upon over the store's engine profiles, whose
// content libraries are copies of the stand-in reporting versions of the test's own.
#include "ui/tarnelcompatibility.h"

#include "core/settings.h"
#include "ui/custommessagebox.h"
#include "ui/gui/windowactions.h"
#include "ui/uitest.h"

#include "support/destroyglobals.h"
#include "support/eventloop.h"
#include "support/logcapture.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stattext.h>

#include <memory>

namespace {

// Builds a temporary store with two engine profiles and runs the compatibility check over it,
// counting the reload callbacks. The profiles report different versions and "b-old" is current at
// the start, so asking for 7.1-test forces a switch to "a-new", while 6.0 matches neither. The
// outcome is read from the returned value, the current profile, the reload count, the log and the
// message box.
const wxString kFull = wxString::FromUTF8(CORVANE_STANDIN_FULL);

class CompatibilityTest : public UiTest
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vx-compat-XXXXXX";
        // mkdtemp writes the folder's real name over the X's, so it needs a writable array and has
        // to run before the name is copied.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        ASSERT_TRUE(wxFileName::Mkdir(m_root + "/user") && wxFileName::Mkdir(m_root + "/bin"));
        m_store = std::make_unique<Settings>(m_root + "/user", m_root + "/bin");
        // "a-new" reports 7.1-test, "b-old" the stand-in's own version.
        ASSERT_TRUE(wxFileName::Mkdir(m_root + "/engine-new"));
        ASSERT_TRUE(wxCopyFile(kFull, m_root + "/engine-new/corvane.so"));
        wxFFile engine(m_root + "/engine-new/engine.txt", "w");
        ASSERT_TRUE(engine.Write("[engine]\nname = Tarnel\nversion = 7.1-test\n"));
        // Writes out the buffered text, so that engine.txt is complete when the version list is
        // read below.
        engine.Close();
        m_store->SetCorvanePath("a-new", m_root + "/engine-new/corvane.so");
        m_store->SetCorvanePath("b-old", kFull);
        m_store->SetCurrentTarnelIndex("b-old");
        const TarnelVersionList versions = m_store->GetTarnelVersionList();
        ASSERT_EQ(versions.size(), 2u);
        ASSERT_EQ(versions.at("a-new"), "7.1-test");
        m_old_version = versions.at("b-old");
    }

    void TearDown() override
    {
        // The store goes before the folders it was built on are deleted.
        m_store.reset();
        wxLogNull quiet;
        wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
        UiTest::TearDown();
    }

    bool Check(const wxString& required)
    {
        return CheckTarnelCompatibility(required, *m_store, [this] { ++m_reloads; });
    }

    wxString m_root;
    std::unique_ptr<Settings> m_store;
    wxString m_old_version;
    int m_reloads = 0;
};

TEST_F(CompatibilityTest, AMatchSwitchesTheProfileOnceAndReloads)
{
    LogCapture log;
    EXPECT_TRUE(Check("7.1-test"));
    EXPECT_EQ(m_store->GetCurrentTarnelIndex(), "a-new");
    EXPECT_EQ(m_reloads, 1);
    EXPECT_TRUE(log.Has("server enforce usage of version: 7.1-test, switching to profile: a-new"));

    // Already current: no switch, no reload, nothing logged.
    log.Clear();
    EXPECT_TRUE(Check("7.1-test"));
    EXPECT_EQ(m_reloads, 1);
    EXPECT_FALSE(log.HasContaining("switching to profile"));
    EXPECT_EQ(FindTopLevel<CustomMessageBox>(), nullptr);
}

TEST_F(CompatibilityTest, NoMatchWarnsAndTellsTheUser)
{
    LogCapture log;
    EXPECT_FALSE(Check("6.0"));
    EXPECT_EQ(m_store->GetCurrentTarnelIndex(), "b-old");
    EXPECT_EQ(m_reloads, 0);
    EXPECT_TRUE(log.Has("no tarnel version supported by the server found", wxLOG_Warning));

    // The box is modeless, so the check has already returned while it is still open.
    CustomMessageBox* box = FindTopLevel<CustomMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsModal());
    EXPECT_EQ(box->GetTitle(), "Tarnel error");
    EXPECT_EQ(TextsOf(box), "No compatible installed tarnel version has been found, this server requires version: 6.0\n"
                          "Your current installed versions are: 7.1-test " +
                              m_old_version + "\nOnline play is currently disabled.");
}

TEST_F(CompatibilityTest, AnyVersionOrNoneShowsNothing)
{
    // The results differ, but both calls leave the profile, the reload count and the windows as
    // they were.
    EXPECT_TRUE(Check("*"));
    EXPECT_FALSE(Check(""));
    EXPECT_EQ(m_reloads, 0);
    EXPECT_EQ(m_store->GetCurrentTarnelIndex(), "b-old");
    EXPECT_EQ(FindTopLevel<CustomMessageBox>(), nullptr);
}

} // namespace
