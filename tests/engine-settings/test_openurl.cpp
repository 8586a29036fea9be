// Opening a web page: with a recording xdg-open early on PATH, or none at all.

#include "engine-settings/browserlauncher.h"
#include "engine-settings/editorutils.h"
#include "support/eventloop.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "ui/customdialogs.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

namespace {

class OpenUrlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // With an empty root the paths built from Root() would start at the top of the file
        // system.
        ASSERT_FALSE(g_no_handlers.root.empty());
        const char* path = getenv("PATH");
        // getenv gives null when PATH is unset, and a std::string must not be built from null.
        m_path = path ? path : "";
        FakeUi::Clear();
    }
    void TearDown() override { setenv("PATH", m_path.c_str(), 1); }

    std::string Root() const { return g_no_handlers.root; }

private:
    std::string m_path;
};

TEST_F(OpenUrlTest, TheLauncherReceivesTheAddress)
{
    const std::string record = Root() + "/launched.txt";
    ASSERT_TRUE(g_no_handlers.InstallRecordingLauncher(record));

    LogCapture log;
    // The "?" and "&" mean something to a shell, so the address arrives whole only if no shell
    // takes it apart on the way.
    const wxString url = "http://example.invalid/help/page?topic=video&lang=en";
    OpenUrlInBrowser(url);
    // The launcher is a separate program that may still be starting when the call returns, so the
    // test runs the event loop until its record exists.
    ASSERT_TRUE(PumpUntil([&] { return wxFileExists(record); })) << "the launcher never ran";
    wxFFile file(record);
    wxString launched;
    file.ReadAll(&launched);
    EXPECT_EQ(launched, url + "\n");
    EXPECT_TRUE(FakeUi::Calls().empty());
    EXPECT_FALSE(log.Has("can't launch default browser"));
}

TEST_F(OpenUrlTest, WithoutABrowserTheUserIsTold)
{
    // PATH now names this one folder, so no xdg-open elsewhere on the machine can be found.
    // TearDown puts the old PATH back.
    setenv("PATH", (Root() + "/empty-bin").c_str(), 1);
    LogCapture log;
    const wxString url = "http://example.invalid/forum";
    OpenUrlInBrowser(url);
    EXPECT_TRUE(log.Has("can't launch default browser", wxLOG_Warning));

    const auto boxes = FakeUi::CallsTo("ShowCustomMessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].number, BOX_KIND_LOBBY);
    EXPECT_EQ(boxes[0].message, "Couldn't launch browser. URL is: " + url);
    EXPECT_EQ(boxes[0].caption, "Couldn't launch browser.");
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_INFORMATION);
    EXPECT_EQ(boxes[0].x, -1);
    EXPECT_EQ(boxes[0].y, -1);
}

} // namespace
