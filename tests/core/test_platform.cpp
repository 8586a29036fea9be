/*
 * Runs the platform helpers on small files in a temporary folder and on the real system, and
 * checks the set-up of the program's log. The file tests write their input, call the helper, then
 * read back the result or the captured log lines. The log test replaces process-wide settings and
 * the buffer of standard output, so its order of set-up and restoring matters.
 */
#include "core/logtargets.h"
#include "core/platform.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <iterator>
#include <string>

namespace {

class TempDir
{
public:
    TempDir()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a modifiable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/vx-core-XXXXXX";
        m_path = mkdtemp(tmpl);
    }
    ~TempDir() { wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE); }
    // Without a name this gives the folder itself.
    wxString Path(const wxString& name = {}) const { return name.empty() ? m_path : m_path + "/" + name; }

private:
    wxString m_path;
};

void Write(const wxString& path, const wxString& text)
{
    // Mode "w" empties an existing file, and the file is closed on return, so the text is on hand
    // for the code under test.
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
    // The largest value sits in the middle, so taking the first or the last would fail. The
    // fraction is cut: 3400.512 becomes "3400".
    Write(dir.Path("cpuinfo"), "processor\t: 0\ncpu MHz\t\t: 1200.000\nprocessor\t: 1\ncpu MHz\t\t: 3400.512\n"
                               "processor\t: 2\ncpu MHz\t\t: 800.0\n");
    EXPECT_EQ(GetCpuSpeedMHzFromCpuInfo(dir.Path("cpuinfo")), "3400");

    // The last line counts too, also without a line end.
    Write(dir.Path("lastline"), "processor\t: 0\ncpu MHz\t\t: 800.0\nprocessor\t: 1\ncpu MHz\t\t: 2600.1");
    EXPECT_EQ(GetCpuSpeedMHzFromCpuInfo(dir.Path("lastline")), "2600");
    Write(dir.Path("single"), "cpu MHz\t\t: 1800.000\n");
    EXPECT_EQ(GetCpuSpeedMHzFromCpuInfo(dir.Path("single")), "1800");

    // No speed line and no file both give "0", not an empty string.
    Write(dir.Path("nospeed"), "processor\t: 0\nmodel name\t: something\n");
    EXPECT_EQ(GetCpuSpeedMHzFromCpuInfo(dir.Path("nospeed")), "0");
    EXPECT_EQ(GetCpuSpeedMHzFromCpuInfo(dir.Path("missing")), "0");

    // The system's own file, which reports no size and cannot seek, is read whole and
    // without an error in the log (the user sees error lines).
    long mhz = -1;
    {
        LogCapture log;
        EXPECT_TRUE(GetCpuSpeedMHz().ToLong(&mhz));
        // Smaller level numbers are more severe in wxLog, so greater than wxLOG_Warning means
        // neither a warning nor an error.
        for (const LogLine& line : log.Lines())
            EXPECT_GT(line.level, wxLOG_Warning) << line.text;
    }
    std::ifstream cpuinfo("/proc/cpuinfo");
    const std::string text((std::istreambuf_iterator<char>(cpuinfo)), std::istreambuf_iterator<char>());
    // Some processors' cpuinfo has no such line; the expected speed is then 0, so the test holds
    // there too.
    if (text.find("cpu MHz") != std::string::npos)
        EXPECT_GT(mhz, 0);
    else
        EXPECT_EQ(mhz, 0);
}

TEST(Platform, Facts)
{
    EXPECT_EQ(GetProgramVersion(), "0.0.1.10446");
    EXPECT_EQ(GetLibraryExtension(), ".so");
    const wxString folder = GetExecutableFolder();
    EXPECT_FALSE(folder.EndsWith("/"));
    // Relies on the test program being named test_core.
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

    // Without overwriting, the existing a.txt keeps its text and the call still returns true,
    // while the hidden file and the subfolder are copied.
    EXPECT_TRUE(CopyDirectory(dir.Path("from"), dir.Path("to"), false));
    EXPECT_EQ(Read(dir.Path("to/a.txt")), "old a");
    EXPECT_EQ(Read(dir.Path("to/.hidden")), "hidden");
    EXPECT_EQ(Read(dir.Path("to/sub/b.txt")), "b");

    LogCapture log;
    // The source now ends in a slash, which must make no difference to the paths built from it.
    EXPECT_TRUE(CopyDirectory(dir.Path("from") + "/", dir.Path("to"), true));
    EXPECT_EQ(Read(dir.Path("to/a.txt")), "new a");
    // Folders and files that already exist are no failures the user would see.
    for (const LogLine& line : log.Lines())
        EXPECT_GT(line.level, wxLOG_Warning) << line.text;

    // Here the target folder does not exist beforehand, so the copy has to create it.
    EXPECT_TRUE(CopyDirectory(dir.Path("from"), dir.Path("fresh"), false));
    EXPECT_EQ(Read(dir.Path("fresh/sub/b.txt")), "b");
}

TEST(Platform, CopyDirectoryOfMissingFolderFails)
{
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(CopyDirectory(dir.Path("nothing"), dir.Path("to"), true));
    // The message shows the path with a slash added, although the caller passed none.
    EXPECT_TRUE(log.Has(dir.Path("nothing") + "/ does not exist.  Can not copy directory.", wxLOG_Error));
    EXPECT_FALSE(wxDirExists(dir.Path("to")));
}

TEST(LogTargets, StandardOutputAtTraceLevelAndThePreviousTargetStillServed)
{
    LogCapture previous;
    // Both settings start away from the values expected below, so the checks prove that
    // SetupLogTargets changed them.
    wxLog::SetLogLevel(wxLOG_Warning);
    wxLog::SetVerbose(false);
    std::ostringstream out;
    // Redirected before the set-up, so that lines the new target writes land in the string stream.
    std::streambuf* const stdoutBuffer = std::cout.rdbuf(out.rdbuf());

    SetupLogTargets();
    EXPECT_EQ(wxLog::GetLogLevel(), wxLOG_Trace);
    EXPECT_TRUE(wxLog::GetVerbose());
    wxLogVerbose("verbose line");
    // The target may hold lines back until a flush, so the text is looked for after this.
    wxLog::FlushActive();
    EXPECT_NE(out.str().find("verbose line"), std::string::npos);
    EXPECT_TRUE(previous.Has("verbose line", wxLOG_Info));

    // The chain puts the previous target back and frees the stream target.
    delete wxLog::GetActiveTarget();
    // Must happen before the string stream is destroyed, or std::cout would keep pointing at a
    // dead buffer.
    std::cout.rdbuf(stdoutBuffer);
    EXPECT_EQ(wxLog::GetActiveTarget(), &previous);
}

} // namespace
