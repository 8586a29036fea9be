// Opening a web page. On GTK the toolkit asks GTK's URI handlers first and then runs
// xdg-open from PATH; the test gives the process XDG folders without any handler, then
// either a recording xdg-open early on PATH or none at all.

#include "engine-settings/editorutils.h"
#include "support/eventloop.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "ui/customdialogs.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Set before main: GLib reads the XDG folders once, when the toolkit starts.
struct NoUriHandlers
{
    NoUriHandlers()
    {
        char pattern[] = "/tmp/vx-openurl-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        root = pattern;
        for (const char* sub : {"/data", "/config", "/empty-bin", "/bin"})
            mkdir((root + sub).c_str(), 0700);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root + "/config").c_str(), 1);
        unsetenv("XDG_CURRENT_DESKTOP");
        unsetenv("KDE_FULL_SESSION");
        unsetenv("GTK_USE_PORTAL");
    }
    ~NoUriHandlers()
    {
        // The toolkit is gone by now.
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
    std::string root;
};
NoUriHandlers g_no_handlers;

class OpenUrlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(g_no_handlers.root.empty());
        const char* path = getenv("PATH");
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
    const std::string launcher = Root() + "/bin/xdg-open";
    {
        wxFFile script(launcher, "w");
        ASSERT_TRUE(script.IsOpened());
        script.Write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".tmp' && mv '" + record + ".tmp' '" + record +
                     "'\n");
    }
    ASSERT_EQ(chmod(launcher.c_str(), 0700), 0);
    setenv("PATH", (Root() + "/bin:/usr/bin:/bin").c_str(), 1);

    LogCapture log;
    const wxString url = "http://example.invalid/help/page?topic=video&lang=en";
    OpenUrlInBrowser(url);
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
