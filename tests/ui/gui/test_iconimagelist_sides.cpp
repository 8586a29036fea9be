// The icon list's side pictures, read through the process-wide content access from the
// stand-in library: added once and cached, brought to the list's size, and the digit
// icons when a game's pictures cannot be read.
#include "ui/iconimagelist.h"

#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/platform.h"
#include "model/modeltest.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>

namespace {

const wxString kStandin = wxString::FromUTF8(CORVANE_STANDIN_FULL);
// Sides "Meridian" and "Ashfall"; a copy of the content gives Ashfall a 32x32 picture.
const wxString kVeldt = "Veldt Wars 3.1";
// Sides "Meridian", "Ashfall" and "Tidewardens".
const wxString kIron = "Iron Tide 1.4";

class SideIcons : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = wxFileName::CreateTempFileName("vx-content");
        wxRemoveFile(s_folder);
        ASSERT_TRUE(CopyDirectory(wxString::FromUTF8(CORVANE_STANDIN_CONTENT), s_folder, true));
        const wxString pictures = s_folder + "/games/veldt_wars_v3.1.sdd/SidePics";
        ASSERT_TRUE(wxFileName::Mkdir(pictures, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        // A blue square on white (which the content access makes clear).
        wxImage large(32, 32);
        large.SetRGB(wxRect(0, 0, 32, 32), 255, 255, 255);
        large.SetRGB(wxRect(4, 4, 24, 24), 40, 90, 200);
        ASSERT_TRUE(large.SaveFile(pictures + "/ASHFALL.bmp", wxBITMAP_TYPE_BMP));
        setenv("CORVANE_CONTENT_DIR", s_folder.utf8_str(), 1);
        // Loading moves the working folder into the engine's: it is put back.
        const wxString cwd = wxGetCwd();
        ASSERT_TRUE(corvane().LoadCorvaneLib(kStandin));
        wxSetWorkingDirectory(cwd);
    }

    static void TearDownTestSuite()
    {
        corvane().FreeCorvaneLib();
        unsetenv("CORVANE_CONTENT_DIR");
        wxFileName::Rmdir(s_folder, wxPATH_RMDIR_RECURSIVE);
    }

    void SetUp() override { calls.Attach(kStandin); }

    static wxString s_folder;
    StandinCalls calls;
};

wxString SideIcons::s_folder;

TEST_F(SideIcons, PicturesAreAddedOnceAndBroughtToTheListSize)
{
    IconImageList& list = icons();
    const int count = list.GetImageCount();
    const int meridian = list.GetSideIcon(kVeldt, 0);
    EXPECT_EQ(meridian, count);
    EXPECT_EQ(calls.LastArgs(kStandin, "OpenFileVFS"), "SidePics/MERIDIAN.bmp");
    // The list shows the library's own picture, its white ground clear.
    const wxImage picture = corvane().GetSidePicture(kVeldt, "Meridian");
    const wxImage shown = list.GetBitmap(meridian).ConvertToImage();
    ASSERT_EQ(shown.GetSize(), wxSize(16, 16));
    ASSERT_TRUE(shown.HasAlpha());
    EXPECT_EQ(shown.GetAlpha(0, 0), 0);
    EXPECT_EQ(shown.GetAlpha(8, 8), 255);
    EXPECT_EQ(shown.GetRed(8, 8), picture.GetRed(8, 8));
    EXPECT_EQ(shown.GetBlue(8, 8), picture.GetBlue(8, 8));

    // Asked again: the same index, and the library is not asked for the picture.
    const int opened = calls.Count(kStandin, "OpenFileVFS");
    EXPECT_EQ(list.GetSideIcon(kVeldt, 0), meridian);
    EXPECT_EQ(calls.Count(kStandin, "OpenFileVFS"), opened);

    // A larger picture takes one cell, scaled down.
    const int ashfall = list.GetSideIcon(kVeldt, 1);
    EXPECT_EQ(ashfall, count + 1);
    EXPECT_EQ(list.GetImageCount(), count + 2);
    const wxImage scaled = list.GetBitmap(ashfall).ConvertToImage();
    ASSERT_EQ(scaled.GetSize(), wxSize(16, 16));
    EXPECT_EQ(scaled.GetAlpha(0, 0), 0);
    EXPECT_NEAR(scaled.GetRed(8, 8), 40, 2);
    EXPECT_NEAR(scaled.GetGreen(8, 8), 90, 2);
    EXPECT_NEAR(scaled.GetBlue(8, 8), 200, 2);
}

TEST_F(SideIcons, UnreadablePicturesGiveTheDigitIcons)
{
    IconImageList& list = icons();
    const int count = list.GetImageCount();
    // No side picture can be opened.
    calls.Fail(kStandin, "OpenFileVFS");
    EXPECT_EQ(list.GetSideIcon(kIron, 0), list.IconSideFallback0);
    EXPECT_EQ(list.GetSideIcon(kIron, 1), list.IconSideFallback1);
    EXPECT_EQ(list.GetSideIcon(kIron, 2), -1);
    EXPECT_EQ(calls.LastArgs(kStandin, "OpenFileVFS"), "SidePics/TIDEWARDENS.bmp");

    // A file with nothing in it, and one whose bytes are no picture (an empty image, no
    // failure raised), fail the same way.
    calls.Attach(kStandin);
    calls.Result(kStandin, "FileSizeVFS", "0");
    EXPECT_EQ(list.GetSideIcon(kIron, 2), -1);
    calls.Attach(kStandin);
    calls.Result(kStandin, "ReadFileVFS", "0");
    EXPECT_EQ(list.GetSideIcon(kIron, 2), -1);
    EXPECT_EQ(list.GetImageCount(), count);

    // A side number beyond the side list has an empty side name.
    calls.Attach(kStandin);
    EXPECT_EQ(list.GetSideIcon(kIron, 3), -1);
    EXPECT_EQ(calls.LastArgs(kStandin, "OpenFileVFS"), "SidePics/.bmp");
    EXPECT_EQ(list.GetSideIcon(kIron, -1), -1);

    // Readable again: side 2 is tried again and gets its picture; the digit icons of sides
    // 0 and 1 stay, as the library is not asked for them again.
    const int tidewardens = list.GetSideIcon(kIron, 2);
    EXPECT_EQ(tidewardens, count);
    EXPECT_EQ(list.GetSideIcon(kIron, 2), tidewardens);
    const int opened = calls.Count(kStandin, "OpenFileVFS");
    EXPECT_EQ(list.GetSideIcon(kIron, 0), list.IconSideFallback0);
    EXPECT_EQ(list.GetSideIcon(kIron, 1), list.IconSideFallback1);
    EXPECT_EQ(calls.Count(kStandin, "OpenFileVFS"), opened);
}

TEST_F(SideIcons, SidesWithoutNamesAreToldApartByNumber)
{
    IconImageList& list = icons();
    // A game the content does not know has no side names.
    EXPECT_EQ(list.GetSideIcon("No Such Game", 1), list.IconSideFallback1);
    EXPECT_EQ(list.GetSideIcon("No Such Game", 0), list.IconSideFallback0);
    EXPECT_EQ(list.GetSideIcon("No Such Game", 2), -1);
    EXPECT_EQ(list.GetSideIcon("No Such Game", 1), list.IconSideFallback1);

    // Without a library the content access raises: the same answers.
    corvane().FreeCorvaneLib();
    EXPECT_EQ(list.GetSideIcon(kVeldt, 1), list.IconSideFallback1);
    EXPECT_EQ(list.GetSideIcon(kVeldt, 0), list.IconSideFallback0);
    // Loaded again, the named side gets its picture.
    const wxString cwd = wxGetCwd();
    ASSERT_TRUE(corvane().LoadCorvaneLib(kStandin));
    wxSetWorkingDirectory(cwd);
    const int meridian = list.GetSideIcon(kVeldt, 0);
    EXPECT_GT(meridian, list.IconSyncWarning);
}

} // namespace
