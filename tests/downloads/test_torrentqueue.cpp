// Requests, the queue's upkeep and joining, over a fake tracker and a fake web server on
// loopback, with a second torrent session in the test as the seeder.
#include "downloads/torrentsession.h"
#include "downloads/torrentwrapperimpl.h"

#include "downloads/downloadstest.h"

#include "core/checks.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "support/temporaryhome.h"
#include "support/destroyglobals.h"

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/file_storage.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/torrent_flags.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <memory>

namespace lt = libtorrent;

namespace {


constexpr const char* kHash = "1234";
constexpr const char* kName = "Fjordlands";
constexpr const char* kFile = "fjordlands.sd7";

// A folder holding one file of some tens of KiB, and its torrent.
struct Fixture
{
    Fixture()
    {
        folder = wxFileName::CreateTempFileName("vx-seed");
        wxRemoveFile(folder);
        wxFileName::Mkdir(folder);
        std::string bytes;
        for (int i = 0; i < 48 * 1024; ++i)
            bytes.push_back(static_cast<char>('a' + i % 23));
        wxFFile file(folder + "/" + kFile, "wb");
        file.Write(bytes.data(), bytes.size());
        file.Close();
        lt::file_storage files;
        lt::add_files(files, std::string((folder + "/" + kFile).utf8_str()));
        lt::create_torrent made(files, 16 * 1024);
        lt::set_piece_hashes(made, std::string(folder.utf8_str()));
        lt::bencode(std::back_inserter(torrent), made.generate());
    }
    ~Fixture()
    {
        wxLogNull quiet;
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    wxString folder;
    std::string torrent;
};

// A seeder: a second session on loopback holding the fixture's file in seed mode.
class Seeder
{
public:
    explicit Seeder(const Fixture& fixture)
    {
        SessionSettingsInput input;
        input.loopback_only = true;
        input.port = 0;
        m_session = std::make_unique<lt::session>(lt::session_params(ComposeSessionSettings(input)));
        lt::add_torrent_params params;
        params.ti = std::make_shared<lt::torrent_info>(fixture.torrent, lt::from_span);
        params.save_path = std::string(fixture.folder.utf8_str());
        params.flags |= lt::torrent_flags::seed_mode;
        params.flags &= ~(lt::torrent_flags::auto_managed | lt::torrent_flags::paused);
        m_handle = m_session->add_torrent(params);
    }
    ~Seeder()
    {
        lt::session_proxy proxy = m_session->abort();
        m_session.reset();
    }

    void ConnectTo(int port)
    {
        m_handle.connect_peer(lt::tcp::endpoint(lt::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port)));
    }

private:
    std::unique_ptr<lt::session> m_session;
    lt::torrent_handle m_handle;
};

class TorrentQueue : public DownloadsTest
{
protected:
    void LinkWithFiles()
    {
        settings().SetTorrentFilePort(m_http.Port());
        Link();
        m_tracker.SendLine(std::string("T+|") + kHash + "|" + kName + "|MAP");
        m_tracker.SendLine("T+|99|Stored elsewhere|FOO");
        m_tracker.SendLine("PING");
        ASSERT_TRUE(m_tracker.WaitForLine("PING"));
        m_tracker.ClearReceived();
    }

    // One upkeep: the 20th call of the periodic work.
    void Upkeep()
    {
        for (int i = 0; i < 20; ++i)
            m_wrapper->OnUpdate();
    }

    TorrentTable::PRow Row() { return m_wrapper->GetTorrentTable().RowByHash(kHash); }

    FakeHttpServer m_http;
    Fixture m_fixture;
};

TEST_F(TorrentQueue, RequestsAnswerWithTheirCodes)
{
    PointAt(m_tracker.Port());
    m_wrapper = std::make_unique<TorrentWrapper>();
    EXPECT_EQ(m_wrapper->RequestFileByHash(kHash), 7);
    m_wrapper.reset();

    LinkWithFiles();
    EXPECT_EQ(m_wrapper->RequestFileByHash("555"), 7);
    EXPECT_EQ(m_wrapper->RequestFileByName("No such map"), 7);
    EXPECT_EQ(m_wrapper->RequestFileByName(kName), 6);
    EXPECT_EQ(Row()->status, ROW_QUEUED);
    EXPECT_EQ(m_wrapper->RequestFileByHash(kHash), 3);
    TransferInfoMap infos = m_wrapper->CollectGuiInfos();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos.at(1234).name, kName);
    EXPECT_EQ(infos.at(1234).downloadstatus, ROW_QUEUED);
    EXPECT_FLOAT_EQ(infos.at(1234).numcopies, -1.0f);
    m_wrapper->SetIngameStatus(true);
    // In game only the totals.
    infos = m_wrapper->CollectGuiInfos();
    EXPECT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos.count(kTransferTotalsKey), 1u);
    EXPECT_EQ(m_wrapper->RequestFileByHash("99"), 2);
    m_wrapper->SetIngameStatus(false);
    m_wrapper->GetTorrentTable().RowByHash("99")->status = ROW_STORED;
    EXPECT_EQ(m_wrapper->RequestFileByHash("99"), 3);

    // Cancelling a queued request: back to none, and it never starts.
    EXPECT_TRUE(m_wrapper->RemoveTorrentByHash(kHash));
    EXPECT_EQ(Row()->status, ROW_NONE);
    Upkeep();
    EXPECT_EQ(m_http.Requests().size(), 0u);
    EXPECT_FALSE(m_wrapper->RemoveTorrentByHash(kHash));
}

TEST_F(TorrentQueue, AQueuedFileIsFetchedFromTheSeederAndMovedIntoTheDataFolder)
{
    m_http.SetBody(std::string("/torrents/") + kHash + ".torrent", m_fixture.torrent);
    LinkWithFiles();
    ASSERT_EQ(m_wrapper->RequestFileByHash(kHash), 6);
    for (int i = 0; i < 19; ++i)
        m_wrapper->OnUpdate();
    EXPECT_EQ(Row()->status, ROW_QUEUED);
    m_wrapper->OnUpdate();
    ASSERT_EQ(Row()->status, ROW_LEECHING);
    EXPECT_TRUE(Row()->handle.is_valid());
    EXPECT_TRUE(m_tracker.WaitForLine(std::string("N+|") + kHash));
    EXPECT_EQ(m_http.RequestCount(std::string("/torrents/") + kHash + ".torrent"), 1);

    Seeder seeder(m_fixture);
    seeder.ConnectTo(settings().GetTorrentPort());
    const lt::torrent_handle handle = Row()->handle;
    // A finished torrent's piece information is let go a moment after it turns to seeding; until
    // then the session still reports its distributed copies.
    ASSERT_TRUE(PumpUntil([&] {
        const lt::torrent_status status = handle.status();
        return status.is_seeding && status.distributed_copies < 0;
    }, 20000));

    // The snapshot: the finished transfer with its figures, and the totals.
    const TransferInfoMap infos = m_wrapper->CollectGuiInfos();
    ASSERT_EQ(infos.count(1234), 1u);
    const TransferInfo& info = infos.at(1234);
    EXPECT_EQ(info.name, kFile);
    EXPECT_EQ(info.hash, kHash);
    EXPECT_EQ(info.downloadstatus, ROW_LEECHING);
    EXPECT_FLOAT_EQ(info.progress, 1.0f);
    EXPECT_FLOAT_EQ(info.numcopies, -1.0f);
    EXPECT_EQ(info.filesize, 48u * 1024u);
    EXPECT_EQ(info.downloaded, 48u * 1024u);
    ASSERT_EQ(infos.count(kTransferTotalsKey), 1u);
    EXPECT_EQ(infos.at(kTransferTotalsKey).downloadstatus, 2);

    const wxString target = settings().GetTarnelDataDir() + "/maps/" + kFile;
    wxRemoveFile(target);
    LogCapture log;
    Upkeep();
    EXPECT_EQ(Row()->status, ROW_STORED);
    EXPECT_FALSE(Row()->handle.is_valid());
    EXPECT_TRUE(wxFileExists(target)) << target;
    EXPECT_TRUE(log.HasContaining("torrent: Moved"));
    EXPECT_EQ(m_wrapper->GetTorrentTable().DependencyChecks().size(), 1u);
    EXPECT_TRUE(PumpUntil([] { return !FakeUi::CallsTo("Ui::ReloadCorvane").empty(); }));
    EXPECT_TRUE(m_wrapper->GetTorrentTable().RowsByHandle().empty());

    // The totals are the session's byte counters, from its statistics, which every upkeep
    // asks for and the next calls take.
    EXPECT_TRUE(PumpUntil([&] {
        m_wrapper->OnUpdate();
        return m_wrapper->CollectGuiInfos().at(kTransferTotalsKey).downloaded >= 48u * 1024u;
    }));
    wxRemoveFile(target);
}

TEST_F(TorrentQueue, CancellingARunningDownloadTellsTheTracker)
{
    m_http.SetBody(std::string("/torrents/") + kHash + ".torrent", m_fixture.torrent);
    LinkWithFiles();
    ASSERT_EQ(m_wrapper->RequestFileByHash(kHash), 6);
    Upkeep();
    ASSERT_EQ(Row()->status, ROW_LEECHING);
    EXPECT_TRUE(m_wrapper->RemoveTorrentByHash(kHash));
    EXPECT_EQ(Row()->status, ROW_NONE);
    EXPECT_EQ(m_wrapper->GetTorrentTable().GetLeechingCount(), 0);
    EXPECT_TRUE(m_tracker.WaitForLine(std::string("N-|") + kHash));

    // The torrent file is kept and used again without asking the host.
    ASSERT_EQ(m_wrapper->RequestFileByHash(kHash), 6);
    Upkeep();
    EXPECT_EQ(Row()->status, ROW_LEECHING);
    EXPECT_EQ(m_http.RequestCount(std::string("/torrents/") + kHash + ".torrent"), 1);
}

// A torrent of two files of the fixture's folder.
std::string TwoFileTorrent(const wxString& folder)
{
    wxFFile second(folder + "/second.txt", "wb");
    second.Write(wxString("second file"));
    second.Close();
    lt::file_storage files;
    lt::add_files(files, std::string(folder.utf8_str()));
    lt::create_torrent made(files, 16 * 1024);
    lt::set_piece_hashes(made, std::string(wxFileName(folder).GetPath().utf8_str()));
    std::string torrent;
    lt::bencode(std::back_inserter(torrent), made.generate());
    return torrent;
}

TEST_F(TorrentQueue, ABadTorrentFileFailsTheJoin)
{
    const std::string two_files = TwoFileTorrent(m_fixture.folder);
    const struct {
        const char* what;
        FakeHttpServer::Route route;
        const char* log;
    } cases[] = {
        {"not bencoded", {200, "not a torrent", -1}, "torrent has invalid encoding"},
        {"no torrent", {200, "d3:fooi1ee", -1}, "torrent has invalid encoding"},
        {"an error answer", {404, "", -1}, "(3) info file download failed"},
        {"cut short", {200, std::string(4000, 'x'), 100}, "(3) info file download failed"},
        {"two files", {200, two_files, -1}, "torrent contains an invalid number of files"},
    };
    LinkWithFiles();
    for (const auto& c : cases) {
        wxRemoveFile(GetTorrentFilePath(kHash).GetFullPath());
        m_http.SetRoute(std::string("/torrents/") + kHash + ".torrent", c.route);
        ASSERT_EQ(m_wrapper->RequestFileByHash(kHash), 6) << c.what;
        LogCapture log;
        Upkeep();
        EXPECT_EQ(Row()->status, ROW_NONE) << c.what;
        EXPECT_TRUE(log.HasContaining(c.log)) << c.what;
        EXPECT_TRUE(m_tracker.LineTexts().empty()) << c.what;
    }
}

TEST_F(TorrentQueue, ATorrentAlreadyInTheSessionIsRefused)
{
    m_http.SetBody(std::string("/torrents/") + kHash + ".torrent", m_fixture.torrent);
    LinkWithFiles();
    lt::add_torrent_params params;
    params.ti = std::make_shared<lt::torrent_info>(m_fixture.torrent, lt::from_span);
    params.save_path = std::string(m_fixture.folder.utf8_str());
    TorrentSession(*m_wrapper).add_torrent(params);
    ASSERT_EQ(m_wrapper->RequestFileByHash(kHash), 6);
    LogCapture log;
    Upkeep();
    EXPECT_EQ(Row()->status, ROW_NONE);
    EXPECT_FALSE(log.HasContaining("(5) Joining torrent: done"));
    EXPECT_TRUE(m_tracker.LineTexts().empty());
}

TEST_F(TorrentQueue, TheResumeListQueuesWhatTheTrackerAnnounced)
{
    LinkWithFiles();
    wxArrayString resume;
    resume.Add("777");
    resume.Add(kHash);
    settings().SetTorrentResumeList(resume);
    m_wrapper->SetIngameStatus(true);
    Upkeep();
    EXPECT_EQ(settings().GetTorrentResumeList().size(), 2u);
    m_wrapper->SetIngameStatus(false);
    Upkeep();
    EXPECT_EQ(settings().GetTorrentResumeList(), wxArrayString(1, &resume[0]));
    // Queued by the resume step after the downloads were started: it waits for the next.
    EXPECT_EQ(Row()->status, ROW_QUEUED);
}

TEST(DataSubdir, NamesTheTwoTypesAndRaisesOnAnyOther)
{
    EXPECT_EQ(GetDataSubdirForType(0), "maps");
    EXPECT_EQ(GetDataSubdirForType(1), "mods");
    try {
        GetDataSubdirForType(2);
        ADD_FAILURE() << "no exception";
    } catch (const assert_exception& e) {
        EXPECT_NE(std::string(e.what()).find("Unhandled ICorvane::MediaType value"), std::string::npos) << e.what();
    }
}

} // namespace
