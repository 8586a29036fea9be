// The demo server's HTTP source: a torrent and a web seed for each one-file archive, the
// tracker's answer that names the web seed, and a download of the demo's missing map from
// that web seed alone, through the program's download system, into the engine data folder.
#include "support/demolobby/demohttpsource.h"

#include "downloads/httpfetch.h"
#include "downloads/torrentwrapperimpl.h"

#include "downloads/downloadstest.h"

#include "support/fakeui/fakeui.h"
#include "support/logcapture.h"
#include "support/fakehttp/rawhttpget.h"
#include "support/programrun.h"
#include "support/temporaryhome.h"
#include "support/destroyglobals.h"

#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <wx/filefn.h>

#include <algorithm>

namespace lt = libtorrent;

namespace {

// The pointer goes into the list that Files() hands out, so it is for use while the source is
// alive. It is nullptr when no file has the name, which is why the tests assert on it before they
// read a field.
const DemoFile* FileOf(const DemoHttpSource& source, const std::string& name)
{
    for (const DemoFile& file : source.Files())
        if (file.name == name)
            return &file;
    return nullptr;
}

// Keeps what follows the last slash: "maps/a.sdp" gives "a.sdp". Without a slash rfind returns
// npos, the added 1 wraps it to 0, and the whole text comes back.
std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The tracker lines carry checksums as signed 32-bit decimals, while torrent paths and table rows
// use the unsigned form. 4294967295 becomes "-1"; a value below 2147483648 reads the same in both.
std::string Signed(uint32_t checksum)
{
    return std::to_string(static_cast<int32_t>(checksum));
}

// Compares four views of one content: the files, the map list, the tracker lines and the lobby's
// battles. A checksum that differs between them would let a client see a battle's map and yet not
// find its download.
TEST(DemoHttpSource, TheDemoOffersTheInstallsOneFileMapAndTheMapAndGameItLacks)
{
    const DemoContent content = LoadDemoContent(VX_STANDIN_DIR);
    const DemoFile* shipped = content.File("Saltmarsh Crossing");
    const DemoFile* map = content.File(kDemoMissingMap);
    const DemoFile* game = content.File(kDemoMissingGame);
    ASSERT_NE(shipped, nullptr);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(content.files.size(), 3u);
    EXPECT_TRUE(shipped->installed);
    EXPECT_FALSE(map->installed);
    EXPECT_FALSE(game->installed);
    EXPECT_EQ(map->kind, "MAP");
    EXPECT_EQ(game->kind, "MOD");
    EXPECT_EQ(FileName(map->path), "thornwood_vale_v2.sdp");
    EXPECT_EQ(FileName(game->path), "skyforge_0.9.sdp");
    // The installed one-file map keeps the checksum the install lists.
    const auto listed = std::find_if(content.maps.begin(), content.maps.end(),
                                     [](const auto& m) { return m.first == "Saltmarsh Crossing"; });
    // Has to stop the test here when the map is not listed, since the next line dereferences the
    // iterator.
    ASSERT_NE(listed, content.maps.end());
    EXPECT_EQ(listed->second, shipped->checksum);

    // The tracker announces the missing two under their checksums, and the battle on the
    // missing map carries the same one.
    const std::vector<std::string> lines = DemoTrackerLines(content);
    // Looks for the complete line, so a wrong checksum, name or type makes the search fail, not
    // just a missing announcement.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "T+|" + Signed(map->checksum) + "|" + kDemoMissingMap + "|MAP"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "T+|" + Signed(game->checksum) + "|" + kDemoMissingGame + "|MOD"),
              lines.end());
    DemoLobby lobby(content);
    // Counted because the check inside the loop runs for matching battles alone; with no such
    // battle the loop would pass without having compared anything.
    int on_missing_map = 0;
    for (const DemoBattle& battle : lobby.Battles()) {
        if (battle.map == kDemoMissingMap) {
            EXPECT_EQ(battle.map_hash, map->checksum);
            ++on_missing_map;
        }
    }
    EXPECT_EQ(on_missing_map, 1);
    EXPECT_EQ(std::count_if(lobby.Battles().begin(), lobby.Battles().end(),
                            [](const DemoBattle& b) { return b.game == kDemoMissingGame; }),
              1);
}

TEST(DemoHttpSource, ServesTorrentsAndWebSeedsWithRanges)
{
    // Takes any proxy setting out of this process's environment, so that no proxy named there
    // comes between the fetches below and the loopback server.
    unsetenv("http_proxy");
    const DemoContent content = LoadDemoContent(VX_STANDIN_DIR);
    // Port 0 lets the system pick a free port, so the requests below ask the source for the port
    // it got.
    DemoHttpSource source("127.0.0.1", 0, content.files, 1024, 1);
    ASSERT_TRUE(source.IsListening());
    EXPECT_TRUE(source.Problems().empty());
    ASSERT_EQ(source.Files().size(), 3u);
    for (const DemoFile& file : source.Files()) {
        SCOPED_TRACE(file.name);
        const std::string bytes = ReadFile(file.path);
        ASSERT_GT(bytes.size(), 0u);
        std::string torrent;
        // A torrent's path holds the unsigned checksum, unlike the signed number in the tracker's
        // lines.
        ASSERT_EQ(HttpFetchToMemory("127.0.0.1", source.Port(),
                                    "/torrents/" + std::to_string(file.checksum) + ".torrent", torrent),
                  HTTP_FETCH_OK);
        lt::error_code failed;
        // The from_span tag makes libtorrent parse the bytes in memory; a plain string would be
        // taken as a file name. With the error code argument a malformed torrent is reported
        // through failed and not thrown.
        const lt::torrent_info info(torrent, failed, lt::from_span);
        ASSERT_FALSE(failed) << failed.message();
        ASSERT_EQ(info.num_files(), 1);
        // The torrent holds the bare file name with no folder before it, the same name that the
        // web seed path under /files/ ends with.
        EXPECT_EQ(info.files().file_path(lt::file_index_t{0}), FileName(file.path));
        EXPECT_EQ(info.total_size(), static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(info.piece_length(), 16 * 1024);
        std::string body;
        ASSERT_EQ(HttpFetchToMemory("127.0.0.1", source.Port(), "/files/" + FileName(file.path), body), HTTP_FETCH_OK);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole archives into
        // the test's output.
        EXPECT_TRUE(body == bytes);
    }
    // The downloadable map is big enough for several pieces, and sent in paced pieces.
    const DemoFile* map = FileOf(source, kDemoMissingMap);
    ASSERT_NE(map, nullptr);
    const std::string bytes = ReadFile(map->path);
    // More than 163840 bytes, so the ranges below that start at 16384 and 32768 lie inside the
    // file and beyond its first piece.
    ASSERT_GT(bytes.size(), 10u * 16 * 1024);
    const std::string path = "/files/" + FileName(map->path);
    const std::string size = std::to_string(bytes.size());
    // Each row gives a Range value, the expected status, the slice of the file and the
    // Content-Range line. Both ends of a range count, so 16384-16483 is 100 bytes. An end past the
    // file is cut to its last byte, and a start past it gives 416 with an empty body. An unknown
    // unit or a reversed range is ignored: status 200, the whole file, and an empty last field,
    // meaning that the header must be absent.
    const struct {
        const char* range;
        int status;
        size_t first;
        size_t length;
        std::string content_range;
    } ranges[] = {
        {"bytes=16384-16483", 206, 16384, 100, "Content-Range: bytes 16384-16483/" + size},
        {"bytes=0-0", 206, 0, 1, "Content-Range: bytes 0-0/" + size},
        {"bytes=32768-", 206, 32768, bytes.size() - 32768,
         "Content-Range: bytes 32768-" + std::to_string(bytes.size() - 1) + "/" + size},
        {"bytes=100-999999999", 206, 100, bytes.size() - 100,
         "Content-Range: bytes 100-" + std::to_string(bytes.size() - 1) + "/" + size},
        {"bytes=999999999-", 416, 0, 0, "Content-Range: bytes */" + size},
        {"lines=1-2", 200, 0, bytes.size(), ""},
        {"bytes=9-2", 200, 0, bytes.size(), ""},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.range);
        // The header is passed as raw text, so it has to bring its own line end.
        const RawHttpAnswer answer = RawHttpGet(source.Port(), path, std::string("Range: ") + r.range + "\r\n");
        EXPECT_EQ(answer.status, r.status);
        EXPECT_TRUE(answer.body == bytes.substr(r.first, r.length)) << answer.body.size();
        if (!r.content_range.empty()) {
            EXPECT_NE(answer.head.find(r.content_range), std::string::npos) << answer.head;
        } else {
            EXPECT_EQ(answer.head.find("Content-Range"), std::string::npos) << answer.head;
        }
    }
    // Taken before the request for an unknown torrent at the end, so the last entries are the rows
    // of the table in their order.
    const std::vector<FakeHttpServer::Request> received = source.Server().Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().range, "bytes=9-2");
    // Third from the end is the row that starts past the file; the two rows with ignored ranges
    // came after it.
    EXPECT_EQ(received[received.size() - 3].status, 416);
    EXPECT_EQ(source.Server().RequestCount("/torrents/1.torrent"), 0);
    std::string none;
    EXPECT_EQ(HttpFetchToMemory("127.0.0.1", source.Port(), "/torrents/1.torrent", none), HTTP_FETCH_NO_FILE);
}

// Calls AnswerTracker directly, with no tracker running. An answer repeats the number just as it
// was asked, signed or unsigned. An unknown checksum, an empty or malformed number, or another
// command gives no lines.
TEST(DemoHttpSource, TheTrackerNamesTheWebSeedOfAFileBeingDownloaded)
{
    const DemoContent content = LoadDemoContent(VX_STANDIN_DIR);
    DemoHttpSource source("127.0.0.1", 0, content.files);
    const DemoFile* map = FileOf(source, kDemoMissingMap);
    const DemoFile* game = FileOf(source, kDemoMissingGame);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(game, nullptr);
    // The system picked the port, so the expected web seed addresses have to be built from it.
    const std::string port = std::to_string(source.Port());
    const struct {
        std::string line;
        std::vector<std::string> answer;
    } cases[] = {
        {"N+|" + Signed(map->checksum),
         {"M+|" + Signed(map->checksum) + "|http://127.0.0.1:" + port + "/files/thornwood_vale_v2.sdp"}},
        {"N+|" + Signed(game->checksum),
         {"M+|" + Signed(game->checksum) + "|http://127.0.0.1:" + port + "/files/skyforge_0.9.sdp"}},
        // The unsigned form names the same file.
        {"N+|" + std::to_string(map->checksum),
         {"M+|" + std::to_string(map->checksum) + "|http://127.0.0.1:" + port + "/files/thornwood_vale_v2.sdp"}},
        {"N+|12345", {}},
        {"N+|", {}},
        {"N+|12x", {}},
        {"N-|" + Signed(map->checksum), {}},
        {"PING", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(source.AnswerTracker(c.line), c.answer) << c.line;
}

class DemoDownload : public DownloadsTest
{
protected:
    // Twenty updates in a row with no wait between them, for steps of the download system that
    // need more than one update to get through.
    void Upkeep()
    {
        for (int i = 0; i < 20; ++i)
            m_wrapper->OnUpdate();
    }

    // As the controller's reload does: the library read again.
    static void ReloadContent()
    {
        // The working directory is noted before the library is loaded and set again afterwards, so
        // a change made by the load does not reach the relative paths of later code.
        const wxString cwd = wxGetCwd();
        corvane().FreeCorvaneLib();
        ASSERT_TRUE(corvane().LoadCorvaneLib(wxString::FromUTF8(CORVANE_STANDIN_FULL)));
        wxSetWorkingDirectory(cwd);
    }
};

// Follows one file from the announcement through request, web seed download, move into the data
// folder and reload. The steps build on each other, so the order matters: upkeep starts the
// download, later upkeep moves the finished file, and upkeep after the reload looks at what the
// map depends on.
TEST_F(DemoDownload, TheMissingMapComesFromTheWebSeedAloneAndIsListedAfterTheReload)
{
    const DemoContent content = LoadDemoContent(VX_STANDIN_DIR);
    DemoHttpSource source("127.0.0.1", 0, content.files, 16 * 1024, 1);
    const DemoFile* map = FileOf(source, kDemoMissingMap);
    ASSERT_NE(map, nullptr);
    // The lines, the responder and the port are set before Link(), because the tracker sends the
    // lines as soon as the client connects and the download system needs the port to fetch
    // torrents.
    m_tracker.SetOnConnectLines(DemoTrackerLines(content));
    m_tracker.SetResponder([&source](const FakeLobbyLine& line) { return source.AnswerTracker(line.text); });
    settings().SetTorrentFilePort(source.Port());
    Link();
    ASSERT_TRUE(m_tracker.WaitForLine("PING"));
    // The map's base archive, announced under a checksum nobody has.
    m_tracker.SendLine("T+|4242|tarnel_mapassets.sdd|MAP");
    // The row must be in the table before the download ends; otherwise the dependency step at the
    // end would have nothing to queue.
    ASSERT_TRUE(PumpUntil([this] { return m_wrapper->GetTorrentTable().RowByName("tarnel_mapassets.sdd").ok(); }));

    const wxString name = wxString::FromUTF8(kDemoMissingMap);
    const wxString target = settings().GetTarnelDataDir() + "/maps/thornwood_vale_v2.sdp";
    // If the file or the map were already there, its presence at the end would prove nothing about
    // the download.
    ASSERT_FALSE(wxFileExists(target));
    ASSERT_FALSE(corvane().MapExists(name));
    ASSERT_EQ(m_wrapper->RequestFileByName(name), 6);
    Upkeep();
    const TorrentTable::PRow row = m_wrapper->GetTorrentTable().RowByName(name);
    ASSERT_EQ(row->status, ROW_LEECHING);
    // The table keeps the hash unsigned although the tracker announced it signed, and the client's
    // N+ line below turns it back into the signed form.
    EXPECT_EQ(row->hash, wxString::Format("%u", map->checksum));
    EXPECT_TRUE(m_tracker.WaitForLine("N+|" + Signed(map->checksum)));
    // No upkeep meanwhile: it would move the finished file away before it is looked at.
    const lt::torrent_handle handle = row->handle;
    ASSERT_TRUE(PumpUntil([&] { return handle.status().is_seeding; }, 30000));
    // Only the web seed had it, asked for by ranges.
    int ranged = 0;
    // Counts answers with status 206 to requests that named a range, so a plain fetch of the whole
    // file would not satisfy the check.
    for (const FakeHttpServer::Request& request : source.Server().Received())
        if (request.path == "/files/thornwood_vale_v2.sdp" && request.status == 206 && !request.range.empty())
            ++ranged;
    EXPECT_GT(ranged, 0);

    LogCapture log;
    // This round finds the finished torrent, moves the file to the maps folder and marks the row
    // stored.
    Upkeep();
    EXPECT_EQ(row->status, ROW_STORED);
    ASSERT_TRUE(wxFileExists(target)) << target;
    EXPECT_TRUE(ReadFile(std::string(target.utf8_str())) == ReadFile(map->path));
    // The user interface here records the reload request without acting on it, so the test reloads
    // the library itself below. The event loop has to run before the recorded call shows up.
    EXPECT_TRUE(PumpUntil([] { return !FakeUi::CallsTo("Ui::ReloadCorvane").empty(); }));

    // The stand-in lists the download under the hash the tracker announced, and the next
    // upkeep asks for the map's archives by name: the announced base archive is queued.
    ASSERT_NO_FATAL_FAILURE(ReloadContent());
    EXPECT_TRUE(corvane().MapExists(name, row->hash));
    // Still not asked for after the reload alone, which shows that the queueing checked below is
    // the work of the upkeep between the two lines.
    EXPECT_EQ(m_wrapper->GetTorrentTable().RowByName("tarnel_mapassets.sdd")->status, ROW_NONE);
    Upkeep();
    EXPECT_EQ(m_wrapper->GetTorrentTable().RowByName("tarnel_mapassets.sdd")->status, ROW_QUEUED);
    EXPECT_TRUE(m_wrapper->GetTorrentTable().DependencyChecks().empty());
    // Removes the map and reads the library again, so tests that follow in this process find the
    // content as it was before.
    wxRemoveFile(target);
    ReloadContent();
}

} // namespace
