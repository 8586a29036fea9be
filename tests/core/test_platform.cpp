#include "core/platform.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

class TempDir
{
public:
    TempDir()
    {
        char tmpl[] = "/tmp/vx-core-XXXXXX";
        m_path = mkdtemp(tmpl);
    }
    ~TempDir() { wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE); }
    wxString Path(const wxString& name = {}) const { return name.empty() ? m_path : m_path + "/" + name; }

private:
    wxString m_path;
};

void Write(const wxString& path, const wxString& text)
{
    wxFFile file(path, "w");
    file.Write(text);
}

wxString Read(const wxString& path)
{
    wxFFile file(path, "r");
    wxString text;
    file.ReadAll(&text);
    return text;
}

TEST(Platform, CpuSpeedIsTheLargestCpuMHz)
{
    TempDir dir;
    Write(dir.Path("cpuinfo"), "processor\t: 0\ncpu MHz\t\t: 1200.000\nprocessor\t: 1\ncpu MHz\t\t: 3400.512\n"
                               "processor\t: 2\ncpu MHz\t\t: 800.0\n");
    EXPECT_EQ(GetCpuSpeedMHzFromCpuInfo(dir.Path("cpuinfo")), "3400");

    Write(dir.Path("nospeed"), "processor\t: 0\nmodel name\t: something\n");
    EXPECT_EQ(GetCpuSpeedMHzFromCpuInfo(dir.Path("nospeed")), "0");
    EXPECT_EQ(GetCpuSpeedMHzFromCpuInfo(dir.Path("missing")), "0");

    long mhz = -1;
    EXPECT_TRUE(GetCpuSpeedMHz().ToLong(&mhz));
    EXPECT_GE(mhz, 0);
}

TEST(Platform, Facts)
{
    EXPECT_EQ(GetProgramVersion(), "0.0.1.10446");
    EXPECT_EQ(GetLibraryExtension(), ".so");
    const wxString folder = GetExecutableFolder();
    EXPECT_FALSE(folder.EndsWith("/"));
    EXPECT_TRUE(wxFileExists(folder + "/test_core"));
}

TEST(Platform, CopyDirectoryCopiesTreeAndKeepsFilesWithoutOverwrite)
{
    TempDir dir;
    wxMkdir(dir.Path("from"));
    wxMkdir(dir.Path("from/sub"));
    Write(dir.Path("from/a.txt"), "new a");
    Write(dir.Path("from/.hidden"), "hidden");
    Write(dir.Path("from/sub/b.txt"), "b");
    wxMkdir(dir.Path("to"));
    Write(dir.Path("to/a.txt"), "old a");

    EXPECT_TRUE(CopyDirectory(dir.Path("from"), dir.Path("to"), false));
    EXPECT_EQ(Read(dir.Path("to/a.txt")), "old a");
    EXPECT_EQ(Read(dir.Path("to/.hidden")), "hidden");
    EXPECT_EQ(Read(dir.Path("to/sub/b.txt")), "b");

    EXPECT_TRUE(CopyDirectory(dir.Path("from") + "/", dir.Path("to"), true));
    EXPECT_EQ(Read(dir.Path("to/a.txt")), "new a");

    EXPECT_TRUE(CopyDirectory(dir.Path("from"), dir.Path("fresh"), false));
    EXPECT_EQ(Read(dir.Path("fresh/sub/b.txt")), "b");
}

TEST(Platform, CopyDirectoryOfMissingFolderFails)
{
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(CopyDirectory(dir.Path("nothing"), dir.Path("to"), true));
    EXPECT_TRUE(log.Has(dir.Path("nothing") + "/ does not exist.  Can not copy directory.", wxLOG_Error));
    EXPECT_FALSE(wxDirExists(dir.Path("to")));
}

} // namespace
