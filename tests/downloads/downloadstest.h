#ifndef VX_TESTS_DOWNLOADS_DOWNLOADSTEST_H
#define VX_TESTS_DOWNLOADS_DOWNLOADSTEST_H

// A download system of the test's own: the stand-in content library loaded, a fake
// tracker on loopback named by the store, and a loopback-only session on a free port.

#include "content/icorvane.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "downloads/torrenttable.h"
#include "downloads/torrentwrapper.h"

#include "support/eventloop.h"
#include "support/faketracker/faketracker.h"
#include "support/loopback.h"

#include "ui/ui.h"

#include <gtest/gtest.h>

#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <memory>

// A folder of its own under the temporary folder, removed with what it holds.
struct TemporaryFolder
{
    explicit TemporaryFolder(const wxString& prefix)
    {
        path = wxFileName::CreateTempFileName(prefix);
        wxRemoveFile(path);
        wxFileName::Mkdir(path);
    }
    ~TemporaryFolder()
    {
        wxLogNull quiet;
        wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    wxString path;
};

// The single-file torrent of the file, in pieces of 16 KiB, bencoded.
inline std::string SingleFileTorrent(const wxString& file)
{
    libtorrent::file_storage files;
    libtorrent::add_files(files, std::string(file.utf8_str()));
    libtorrent::create_torrent made(files, 16 * 1024);
    libtorrent::set_piece_hashes(made, std::string(wxFileName(file).GetPath().utf8_str()));
    std::string torrent;
    libtorrent::bencode(std::back_inserter(torrent), made.generate());
    return torrent;
}

// A file of some KiB of a repeating pattern in a folder of its own, and its torrent.
struct TorrentedFile
{
    TorrentedFile(const wxString& name, int kib, char first)
    {
        for (int i = 0; i < kib * 1024; ++i)
            bytes.push_back(static_cast<char>(first + i % 23));
        wxFFile file(folder + "/" + name, "wb");
        file.Write(bytes.data(), bytes.size());
        file.Close();
        torrent = SingleFileTorrent(folder + "/" + name);
    }

    TemporaryFolder temporary{"vx-file"};
    const wxString& folder = temporary.path;
    std::string bytes;
    std::string torrent;
};

// Whether a TCP connection to that port of 127.0.0.1 is accepted.
inline bool AcceptsOnLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<unsigned short>(port));
    const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return accepted;
}

class DownloadsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        unsetenv("http_proxy");
        unsetenv("https_proxy");
        unsetenv("all_proxy");
        // The recording controller (vx_fake_ui) takes the content reload that a finished
        // download asks for.
        ui();
        const wxString cwd = wxGetCwd();
        ASSERT_TRUE(corvane().LoadCorvaneLib(wxString::FromUTF8(CORVANE_STANDIN_FULL)));
        wxSetWorkingDirectory(cwd);
    }
    static void TearDownTestSuite() { corvane().FreeCorvaneLib(); }

    // Points the store at the tracker (or, for 0, at nothing) before the wrapper is made.
    void PointAt(unsigned short tracker_port, const wxString& host = "127.0.0.1")
    {
        Settings& store = settings();
        for (int i = 0; i < 3; ++i)
            store.SetTorrentTracker(i, host);
        store.SetTorrentTrackerPort(tracker_port);
        store.SetTorrentLoopbackOnly(true);
        store.SetTorrentPort(FreeLoopbackPort());
        store.SetTorrentResumeList(wxArrayString());
        // What an earlier test of the run stored goes back to the defaults.
        store.SetTorrentSuspendMode(0);
        store.SetTorrentUploadRate(-1);
        store.SetTorrentDownloadRate(-1);
        store.SetTorrentThrottledUploadRate(0);
        store.SetTorrentThrottledDownloadRate(0);
        store.SetTorrentMaxConnections(250);
        store.SetTorrentAutoStartMode(0);
    }

    // The wrapper linked to the test's tracker.
    void Link()
    {
        PointAt(m_tracker.Port());
        m_wrapper = std::make_unique<TorrentWrapper>();
        m_wrapper->ConnectToTorrentSystem(0);
        ASSERT_TRUE(PumpUntil([this] { return m_wrapper->IsConnectedToTorrentSystem(); }));
        ASSERT_TRUE(m_tracker.WaitForClient());
    }

    void TearDown() override { m_wrapper.reset(); }

    FakeDownloadTracker m_tracker;
    std::unique_ptr<TorrentWrapper> m_wrapper;
};

#endif
