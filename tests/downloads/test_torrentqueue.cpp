// Requests, the queue's upkeep and joining, over a fake tracker and a fake web server on
// loopback, with a second torrent session in the test as the seeder.
#include "downloads/torrentsession.h"
#include "downloads/torrentwrapperimpl.h"

#include "downloads/downloadstest.h"
#include "downloads/loopbackpeer.h"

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


// The hash is decimal text in tracker lines, in requests and in the torrent's web path, while the
// map from CollectGuiInfos has the number 1234 as its key.
constexpr const char* kHash = "1234";
constexpr const char* kName = "Fjordlands";
constexpr const char* kFile = "fjordlands.sd7";

// A folder holding one file of some tens of KiB, and its torrent.
struct Fixture : TorrentedFile
{
    Fixture() : TorrentedFile(kFile, 48, 'a') {}
};

// A seeder: a second session on loopback holding the fixture's file in seed mode.
class Seeder : public LoopbackPeer
{
public:
    // The session reads its data from the fixture's folder, so the fixture has to outlive the
    // seeder.
    explicit Seeder(const Fixture& fixture)
        : LoopbackPeer(fixture.torrent, std::string(fixture.folder.utf8_str()), Role::kSeed)
    {
    }
};

class TorrentQueue : public DownloadsTest
{
protected:
    void LinkWithFiles()
    {
        // Set before Link, so that the wrapper does not start with another port for torrent files.
        settings().SetTorrentFilePort(m_http.Port());
        Link();
        m_tracker.SendLine(std::string("T+|") + kHash + "|" + kName + "|MAP");
        m_tracker.SendLine("T+|99|Stored elsewhere|FOO");
        // The answer to PING shows that the lines sent before it have been worked through, so the
        // rows exist from here on. Clearing the received lines lets later checks see just what the
        // test itself causes. A failed ASSERT_ leaves this helper, not the test that called it.
        m_tracker.SendLine("PING");
        ASSERT_TRUE(m_tracker.WaitForLine("PING"));
        m_tracker.ClearReceived();
    }

    // One upkeep: the 20th call of the periodic work.
    void Upkeep()
    {
        // Any 20 calls in a row contain one upkeep, wherever the count stands. After an odd number
        // of single calls it merely falls on an earlier turn of the loop.
        for (int i = 0; i < 20; ++i)
            m_wrapper->OnUpdate();
    }

    // Looked up afresh on each call. The result is dereferenced by the tests, so the row must have
    // been announced first, as LinkWithFiles does.
    TorrentTable::PRow Row() { return m_wrapper->GetTorrentTable().RowByHash(kHash); }

    FakeHttpServer m_http;
    Fixture m_fixture;
};

TEST_F(TorrentQueue, RequestsAnswerWithTheirCodes)
{
    PointAt(m_tracker.Port());
    m_wrapper = std::make_unique<TorrentWrapper>();
    // This wrapper has had no "T+" lines, so it has no row even for kHash and answers 7, as for an
    // unknown hash.
    EXPECT_EQ(m_wrapper->RequestFileByHash(kHash), 7);
    m_wrapper.reset();

    LinkWithFiles();
    EXPECT_EQ(m_wrapper->RequestFileByHash("555"), 7);
    EXPECT_EQ(m_wrapper->RequestFileByName("No such map"), 7);
    // A request that is accepted is answered 6 and the row becomes ROW_QUEUED. Asking again while
    // it waits gives 3 and changes nothing.
    EXPECT_EQ(m_wrapper->RequestFileByName(kName), 6);
    EXPECT_EQ(Row()->status, ROW_QUEUED);
    EXPECT_EQ(m_wrapper->RequestFileByHash(kHash), 3);
    TransferInfoMap infos = m_wrapper->CollectGuiInfos();
    // One entry for the queued row and one for the totals; the row "99" was announced but not
    // requested, so it is not listed.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos.at(1234).name, kName);
    EXPECT_EQ(infos.at(1234).downloadstatus, ROW_QUEUED);
    EXPECT_FLOAT_EQ(infos.at(1234).numcopies, -1.0f);
    m_wrapper->SetIngameStatus(true);
    // In game only the totals.
    infos = m_wrapper->CollectGuiInfos();
    EXPECT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos.count(kTransferTotalsKey), 1u);
    // In game a request is turned down with 2. After the game the same hash gives 3, because its
    // row has been set to ROW_STORED by then.
    EXPECT_EQ(m_wrapper->RequestFileByHash("99"), 2);
    m_wrapper->SetIngameStatus(false);
    m_wrapper->GetTorrentTable().RowByHash("99")->status = ROW_STORED;
    EXPECT_EQ(m_wrapper->RequestFileByHash("99"), 3);

    // Cancelling a queued request: back to none, and it never starts.
    EXPECT_TRUE(m_wrapper->RemoveTorrentByHash(kHash));
    EXPECT_EQ(Row()->status, ROW_NONE);
    Upkeep();
    EXPECT_EQ(m_http.Requests().size(), 0u);
    // The row is back at ROW_NONE, so there is nothing left to cancel.
    EXPECT_FALSE(m_wrapper->RemoveTorrentByHash(kHash));
}

TEST_F(TorrentQueue, AQueuedFileIsFetchedFromTheSeederAndMovedIntoTheDataFolder)
{
    m_http.SetBody(std::string("/torrents/") + kHash + ".torrent", m_fixture.torrent);
    LinkWithFiles();
    ASSERT_EQ(m_wrapper->RequestFileByHash(kHash), 6);
    // Requesting only queues. The first 19 calls must leave the row alone; the 20th fetches the
    // torrent file, joins it and reports "N+" to the tracker.
    for (int i = 0; i < 19; ++i)
        m_wrapper->OnUpdate();
    EXPECT_EQ(Row()->status, ROW_QUEUED);
    m_wrapper->OnUpdate();
    ASSERT_EQ(Row()->status, ROW_LEECHING);
    EXPECT_TRUE(Row()->handle.is_valid());
    EXPECT_TRUE(m_tracker.WaitForLine(std::string("N+|") + kHash));
    EXPECT_EQ(m_http.RequestCount(std::string("/torrents/") + kHash + ".torrent"), 1);

    Seeder seeder(m_fixture);
    // The seeder is pointed straight at the wrapper's port, so the two sessions need no tracker or
    // discovery to meet.
    seeder.ConnectTo(settings().GetTorrentPort());
    // A copy of the handle is polled without calling OnUpdate. The transfer can finish in the
    // session while the row still says ROW_LEECHING, which is the state the snapshot below checks.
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
    // A file left by an earlier run would make the existence check pass without a move.
    wxRemoveFile(target);
    LogCapture log;
    // This upkeep notices the finished download: it moves the file, marks the row ROW_STORED and
    // lets go of the handle.
    Upkeep();
    EXPECT_EQ(Row()->status, ROW_STORED);
    EXPECT_FALSE(Row()->handle.is_valid());
    EXPECT_TRUE(wxFileExists(target)) << target;
    EXPECT_TRUE(log.HasContaining("torrent: Moved"));
    EXPECT_EQ(m_wrapper->GetTorrentTable().DependencyChecks().size(), 1u);
    // The reload arrives through the event loop, so it is waited for and not checked at once.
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
    // Written beside the fixture's file and closed before hashing, so that its bytes are on disk
    // when the pieces are read.
    wxFFile second(folder + "/second.txt", "wb");
    second.Write(wxString("second file"));
    second.Close();
    lt::file_storage files;
    lt::add_files(files, std::string(folder.utf8_str()));
    lt::create_torrent made(files, 16 * 1024);
    // The paths in the storage begin with the folder's own name, so hashing needs the parent.
    // Without a trailing slash wxFileName takes the last part as a file name: for "/tmp/x" GetPath
    // gives "/tmp".
    lt::set_piece_hashes(made, std::string(wxFileName(folder).GetPath().utf8_str()));
    std::string torrent;
    lt::bencode(std::back_inserter(torrent), made.generate());
    return torrent;
}

TEST_F(TorrentQueue, ABadTorrentFileFailsTheJoin)
{
    // Made once, before the loop, because it adds a second file to the fixture's folder.
    const std::string two_files = TwoFileTorrent(m_fixture.folder);
    const struct {
        // "d3:fooi1ee" is well-formed bencoding, a dictionary with foo = 1, but describes no
        // torrent. It is logged with the same words as text that cannot be decoded.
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
        // A torrent file kept from an earlier case would be used again without asking the server,
        // and the new route would go untested.
        wxRemoveFile(GetTorrentFilePath(kHash).GetFullPath());
        m_http.SetRoute(std::string("/torrents/") + kHash + ".torrent", c.route);
        // The 6 also shows that the failed join before it set the row back: a row still queued
        // would answer 3.
        ASSERT_EQ(m_wrapper->RequestFileByHash(kHash), 6) << c.what;
        LogCapture log;
        Upkeep();
        EXPECT_EQ(Row()->status, ROW_NONE) << c.what;
        EXPECT_TRUE(log.HasContaining(c.log)) << c.what;
        // A join that fails must not be announced, so no "N+" line may have gone out.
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
    // Added to the session directly, so the torrent table knows nothing of it. The later join of
    // the same torrent then meets a duplicate that its own row gave no hint of.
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
    // "777" was never announced, kHash was. In game the list stays untouched; the upkeep
    // afterwards queues kHash and takes it off, while "777" stays for a later announcement.
    resume.Add("777");
    resume.Add(kHash);
    settings().SetTorrentResumeList(resume);
    m_wrapper->SetIngameStatus(true);
    Upkeep();
    EXPECT_EQ(settings().GetTorrentResumeList().size(), 2u);
    m_wrapper->SetIngameStatus(false);
    Upkeep();
    // The constructor takes a count and a pointer to strings, so this is a list holding just
    // "777".
    EXPECT_EQ(settings().GetTorrentResumeList(), wxArrayString(1, &resume[0]));
    // Queued by the resume step after the downloads were started: it waits for the next.
    EXPECT_EQ(Row()->status, ROW_QUEUED);
}

// A torrent of one file, made from a copy of `source` under the name `name` in a folder
// of its own.
struct CopyTorrent
{
    // The members below are initialised before this body runs, so the temporary folder already
    // exists when the file is copied into it.
    CopyTorrent(const wxString& source, const wxString& name)
    {
        wxCopyFile(source, folder + "/" + name);
        torrent = SingleFileTorrent(folder + "/" + name);
    }
    TemporaryFolder temporary{"vx-copy"};
    // Refers to the member above, which therefore has to be declared first. A copied object would
    // still refer to the first one's folder, so several of these are best held by pointer.
    const wxString& folder = temporary.path;
    std::string torrent;
};

// A second session that downloads a torrent into a folder of its own from the peer it is
// told to connect to.
struct LeechFolder
{
    TemporaryFolder temporary{"vx-leech"};
    const wxString& folder = temporary.path;
};

// Bases are built in the order listed, so the folder exists before the peer gets its path, and it
// is removed after the peer is gone. As a member of this class it would come too late for the
// peer's constructor.
class Leecher : public LeechFolder, public LoopbackPeer
{
public:
    explicit Leecher(const std::string& torrent)
        : LoopbackPeer(torrent, std::string(folder.utf8_str()), Role::kLeech)
    {
    }
};

// A file that cannot be opened gives an empty string, so two missing files compare equal. The
// callers make sure of the archive's existence first.
std::string Bytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    // The buffer has the file's full length for the read and is then cut to the bytes actually
    // read.
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

// The stand-in ships "Saltmarsh Crossing" as a one-file archive, which can be seeded.
class SeedJoin : public TorrentQueue
{
protected:
    void SetUp() override
    {
        const CorvaneMap map = corvane().GetMap(wxString(kShipped));
        m_hash = map.hash;
        ASSERT_FALSE(m_hash.empty());
        const int index = corvane().GetMapIndex(kShipped);
        ASSERT_GE(index, 0);
        const wxString archive = corvane().GetMapArchive(index);
        ASSERT_EQ(archive, "saltmarsh_crossing.sdp");
        // Just the folder part of the returned path is kept and the archive's name is put behind
        // it.
        m_archive = wxFileName(corvane().GetArchivePath(archive)).GetPathWithSep() + archive;
        ASSERT_TRUE(wxFileExists(m_archive)) << m_archive;
    }

    // Linked, with the shipped map announced (present, so stored) and asked to be seeded.
    void LinkAndAskForTheSeed(const std::string& torrent)
    {
        m_http.SetBody("/torrents/" + std::string(m_hash.utf8_str()) + ".torrent", torrent);
        LinkWithFiles();
        // Tracker lines carry the hash in its signed text, while the web path and the table lookup
        // use m_hash as it is. Finding the row through Shipped() shows that both forms lead to the
        // same row.
        m_tracker.SendLine("T+|" + std::string(HashToSignedText(m_hash).utf8_str()) + "|" + kShipped + "|MAP");
        m_tracker.SendLine("S+|" + std::string(HashToSignedText(m_hash).utf8_str()));
        m_tracker.SendLine("PING");
        ASSERT_TRUE(m_tracker.WaitForLine("PING"));
        m_tracker.ClearReceived();
        ASSERT_EQ(Shipped()->status, ROW_STORED);
        ASSERT_TRUE(m_wrapper->GetTorrentTable().IsSeedRequested(Shipped()));
    }

    TorrentTable::PRow Shipped() { return m_wrapper->GetTorrentTable().RowByHash(m_hash); }

    static constexpr const char* kShipped = "Saltmarsh Crossing";
    wxString m_hash;
    wxString m_archive;
};

TEST_F(SeedJoin, TheShippedArchiveIsSeededUnderTheTorrentsOwnNameToAnotherSession)
{
    // Contents and modification time are noted first, because renaming inside the torrent and
    // seeding must not touch the player's archive.
    const std::string before = Bytes(m_archive);
    const wxDateTime modified = wxFileName(m_archive).GetModificationTime();
    // Only the base name differs from the local archive; the extension is the same, so the join
    // goes ahead with a renamed entry.
    CopyTorrent released(m_archive, "saltmarsh_release_1.sdp");
    LinkAndAskForTheSeed(released.torrent);
    LogCapture log;
    Upkeep();
    ASSERT_EQ(Shipped()->status, ROW_SEEDING);
    EXPECT_TRUE(log.HasContaining("filename differs from torrent, renaming file in torrent info"));
    EXPECT_TRUE(log.HasContaining("New filename in torrent: saltmarsh_crossing.sdp"));
    EXPECT_TRUE(log.HasContaining("(5) Joining torrent: done"));
    EXPECT_EQ(m_wrapper->GetTorrentTable().GetSeedingCount(), 1);
    // A seed tells the tracker nothing.
    EXPECT_TRUE(m_tracker.LineTexts().empty());

    Leecher leecher(released.torrent);
    leecher.ConnectTo(settings().GetTorrentPort());
    ASSERT_TRUE(PumpUntil([&] { return leecher.handle.status().is_seeding; }, 20000));
    // The other session gets the file under the torrent's own name, so the renaming stays on the
    // seeding side. Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole archive.
    EXPECT_TRUE(Bytes(leecher.folder + "/saltmarsh_release_1.sdp") == before);
    EXPECT_TRUE(Bytes(m_archive) == before);
    EXPECT_EQ(wxFileName(m_archive).GetModificationTime(), modified);

    // Cancelling a finished seed leaves the map stored and tells nobody.
    EXPECT_TRUE(m_wrapper->RemoveTorrentByHash(m_hash));
    EXPECT_EQ(Shipped()->status, ROW_STORED);
    EXPECT_TRUE(m_tracker.LineTexts().empty());
}

TEST_F(SeedJoin, ATorrentOfAnotherExtensionIsNotSeeded)
{
    CopyTorrent other(m_archive, "saltmarsh_crossing.sd7");
    LinkAndAskForTheSeed(other.torrent);
    LogCapture log;
    Upkeep();
    EXPECT_EQ(Shipped()->status, ROW_STORED);
    EXPECT_TRUE(log.HasContaining("file extension locally differs, not joining torrent"));
    EXPECT_FALSE(log.HasContaining("(4) Joining torrent"));
    // The request is dropped and not just skipped, so the next upkeeps do not try this torrent
    // again.
    EXPECT_FALSE(m_wrapper->GetTorrentTable().IsSeedRequested(Shipped()));
    EXPECT_TRUE(m_wrapper->GetTorrentTable().RowsByHandle().empty());
}

TEST_F(SeedJoin, AtMostTenSeedsAndOnlyStoredOnes)
{
    CopyTorrent released(m_archive, "saltmarsh_crossing.sdp");
    LinkAndAskForTheSeed(released.torrent);
    TorrentTable& table = m_wrapper->GetTorrentTable();
    // A requested seed that is not here stays requested and is not joined.
    table.AddSeedRequest(Row());
    ASSERT_EQ(Row()->status, ROW_NONE);
    // Ten seeds running already.
    std::vector<TorrentTable::PRow> running;
    for (int i = 0; i < 10; ++i) {
        m_tracker.SendLine("T+|" + std::to_string(500 + i) + "|Seeded " + std::to_string(i) + "|MAP");
    }
    m_tracker.SendLine("PING");
    ASSERT_TRUE(m_tracker.WaitForLine("PING"));
    for (int i = 0; i < 10; ++i) {
        running.push_back(table.RowByHash(wxString::Format("%d", 500 + i)));
        ASSERT_TRUE(running.back().ok());
        // The status alone makes a row count as a seed; no real torrents stand behind these ten.
        table.SetRowStatus(running.back(), ROW_SEEDING);
    }
    ASSERT_EQ(table.GetSeedingCount(), 10);
    Upkeep();
    EXPECT_EQ(Shipped()->status, ROW_STORED);
    EXPECT_TRUE(table.IsSeedRequested(Shipped()));
    // With ten seeds running the torrent file is not even asked for, and the request stays for a
    // later upkeep.
    EXPECT_EQ(m_http.Requests().size(), 0u);

    // Nine seeds are left, so the next upkeep takes the shipped map as the tenth.
    table.SetRowStatus(running.back(), ROW_STORED);
    Upkeep();
    EXPECT_EQ(Shipped()->status, ROW_SEEDING);
    EXPECT_EQ(table.GetSeedingCount(), 10);
    EXPECT_EQ(Row()->status, ROW_NONE);
    EXPECT_TRUE(table.IsSeedRequested(Row()));
    EXPECT_EQ(m_http.RequestCount(std::string("/torrents/") + kHash + ".torrent"), 0);
}

TEST_F(SeedJoin, AnIdleSeedIsDroppedAfterSixtyOneUpkeeps)
{
    CopyTorrent released(m_archive, "saltmarsh_crossing.sdp");
    LinkAndAskForTheSeed(released.torrent);
    Upkeep();
    ASSERT_EQ(Shipped()->status, ROW_SEEDING);
    const lt::torrent_handle handle = Shipped()->handle;
    ASSERT_TRUE(PumpUntil([&] { return handle.status().is_seeding; }));
    TorrentTable& table = m_wrapper->GetTorrentTable();
    // The counts are kept per row, with the number of idle upkeeps as the first of the pair. A row
    // not counted yet has no entry and reads as 0.
    const auto idle = [&] {
        const auto counts = table.SeedIdleCounts();
        const auto found = counts.find(Shipped());
        return found == counts.end() ? 0u : found->second.first;
    };
    // The joining upkeep may have counted once already, if the torrent was ready by then.
    if (idle() == 0)
        Upkeep();
    ASSERT_EQ(idle(), 1u);
    // Every upkeep without upload counts; past 60 the request is dropped.
    for (unsigned int count = 2; count <= 60; ++count) {
        Upkeep();
        ASSERT_EQ(idle(), count);
    }
    EXPECT_TRUE(table.IsSeedRequested(Shipped()));
    EXPECT_EQ(Shipped()->status, ROW_SEEDING);
    Upkeep();
    // The count can still be read after the seed has been dropped, so leaving the session does not
    // clear the entry.
    EXPECT_EQ(idle(), 61u);
    // No longer requested, the seed leaves the session; the map stays stored.
    EXPECT_FALSE(table.IsSeedRequested(Shipped()));
    EXPECT_EQ(Shipped()->status, ROW_STORED);
    EXPECT_FALSE(Shipped()->handle.is_valid());
    EXPECT_TRUE(table.RowsByHandle().empty());
}

// Five downloads of files of their own.
class FiveDownloads : public TorrentQueue
{
protected:
    void SetUp() override
    {
        // Each a torrent of its own: the files' names differ, and so do the info hashes.
        for (int i = 0; i < 5; ++i) {
            // Held by pointer because a CopyTorrent refers to its own member and must stay where
            // it was built. The hashes are 700 to 704, and each torrent is served under its own
            // number.
            m_files.push_back(std::make_unique<CopyTorrent>(m_fixture.folder + "/" + kFile,
                                                            wxString::Format("file%d.sd7", i)));
            m_http.SetBody("/torrents/" + std::to_string(700 + i) + ".torrent", m_files.back()->torrent);
        }
    }

    std::vector<std::unique_ptr<CopyTorrent>> m_files;
};

TEST_F(FiveDownloads, FourRunAndTheFifthStartsWhenOneIsCancelled)
{
    LinkWithFiles();
    for (int i = 0; i < 5; ++i)
        m_tracker.SendLine("T+|" + std::to_string(700 + i) + "|File " + std::to_string(i) + "|MAP");
    m_tracker.SendLine("PING");
    ASSERT_TRUE(m_tracker.WaitForLine("PING"));
    TorrentTable& table = m_wrapper->GetTorrentTable();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(m_wrapper->RequestFileByHash(wxString::Format("%d", 700 + i)), 6) << i;
    // A single upkeep starts downloads until four are running, not one per upkeep. The fifth stays
    // queued.
    Upkeep();
    EXPECT_EQ(table.GetLeechingCount(), 4);
    EXPECT_EQ(table.QueuedRows().size(), 1u);
    // The snapshot lists the four running and the queued one.
    TransferInfoMap infos = m_wrapper->CollectGuiInfos();
    // Four running, one queued and the entry for the totals make six.
    EXPECT_EQ(infos.size(), 6u);
    // The row is copied out of the set within this one expression, so it can still be used once
    // the set has changed.
    TorrentTable::PRow waiting = *table.QueuedRows().begin();
    // Another upkeep with four running must not start the fifth.
    Upkeep();
    EXPECT_EQ(waiting->status, ROW_QUEUED);

    TorrentTable::PRow running;
    // Which four were started is not laid down, so a running one is searched for; the last match
    // is taken.
    for (int i = 0; i < 5; ++i) {
        const TorrentTable::PRow row = table.RowByHash(wxString::Format("%d", 700 + i));
        if (row->status == ROW_LEECHING)
            running = row;
    }
    ASSERT_TRUE(running.ok());
    EXPECT_TRUE(m_wrapper->RemoveTorrentByHash(running->hash));
    // Cancelling frees a place at once, but the waiting download starts with the next upkeep.
    EXPECT_EQ(table.GetLeechingCount(), 3);
    Upkeep();
    EXPECT_EQ(waiting->status, ROW_LEECHING);
    EXPECT_EQ(table.GetLeechingCount(), 4);
    EXPECT_TRUE(table.QueuedRows().empty());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_http.RequestCount("/torrents/" + std::to_string(700 + i) + ".torrent"), 1) << i;
}

TEST(DataSubdir, NamesTheTwoTypesAndRaisesOnAnyOther)
{
    EXPECT_EQ(GetDataSubdirForType(0), "maps");
    EXPECT_EQ(GetDataSubdirForType(1), "mods");
    // Caught by hand because the message is checked too, which EXPECT_THROW would not allow.
    // ADD_FAILURE covers a call that returns normally.
    try {
        GetDataSubdirForType(2);
        ADD_FAILURE() << "no exception";
    } catch (const assert_exception& e) {
        EXPECT_NE(std::string(e.what()).find("Unhandled ICorvane::MediaType value"), std::string::npos) << e.what();
    }
}

} // namespace
