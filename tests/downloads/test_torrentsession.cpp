// The torrent session behind the download system, read back from its settings: made on
// loopback only, with the stored limits, and held back while a game runs.
#include "downloads/torrentsession.h"

#include "downloads/downloadstest.h"

#include "support/temporaryhome.h"
#include "support/destroyglobals.h"

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/file_storage.hpp>
#include <libtorrent/torrent_flags.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <wx/filename.h>
#include <wx/ffile.h>

#include <chrono>
#include <limits>

namespace lt = libtorrent;

namespace {

using Pack = lt::settings_pack;

void ExpectLoopbackOnly(lt::session& session, int port)
{
    const Pack s = session.get_settings();
    EXPECT_EQ(s.get_str(Pack::listen_interfaces), "127.0.0.1:" + std::to_string(port));
    EXPECT_FALSE(s.get_bool(Pack::enable_upnp));
    EXPECT_FALSE(s.get_bool(Pack::enable_natpmp));
    EXPECT_FALSE(s.get_bool(Pack::enable_lsd));
    EXPECT_FALSE(s.get_bool(Pack::enable_dht));
    EXPECT_EQ(s.get_str(Pack::dht_bootstrap_nodes), "");
}

TEST(SessionSettings, RatesAsTable)
{
    // Rates are stored in kilobytes, and zero or less means unlimited, which libtorrent writes as
    // 0. The upper rows sit on both sides of the overflow: 2097151 * 1024 is 2147482624 and still
    // fits an int, while 2097152 * 1024 is 2147483648, one more than an int holds, so the result
    // is clamped to the maximum.
    const struct {
        int kb;
        int bytes;
    } cases[] = {{-1, 0}, {0, 0}, {10, 10240}, {2097151, 2097151 * 1024}, {2097152, std::numeric_limits<int>::max()},
                 {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
    for (const auto& c : cases)
        EXPECT_EQ(RateToBytesPerSecond(c.kb), c.bytes) << c.kb;
}

TEST(SessionSettings, WithoutLoopbackTheSessionListensEverywhereAndDiscovers)
{
    // The connection limit and the rates are left alone here, so the 250 and 0 expected below
    // follow from the defaults of SessionSettingsInput.
    SessionSettingsInput input;
    input.port = 8453;
    input.dht = true;
    const Pack pack = ComposeSessionSettings(input);
    EXPECT_EQ(pack.get_str(Pack::listen_interfaces), "0.0.0.0:8453,[::]:8453");
    EXPECT_TRUE(pack.get_bool(Pack::enable_upnp));
    EXPECT_TRUE(pack.get_bool(Pack::enable_natpmp));
    EXPECT_TRUE(pack.get_bool(Pack::enable_lsd));
    EXPECT_TRUE(pack.get_bool(Pack::enable_dht));
    EXPECT_EQ(pack.get_int(Pack::connections_limit), 250);
    EXPECT_EQ(pack.get_int(Pack::upload_rate_limit), 0);

    // Zero stands for no limit on connections and is handed to libtorrent as the largest int,
    // since a literal 0 would not say that.
    input.max_connections = 0;
    EXPECT_EQ(ComposeSessionSettings(input).get_int(Pack::connections_limit), std::numeric_limits<int>::max());
    // The input still asks for DHT from above, so the false expected below shows that loopback
    // wins over the stored DHT choice.
    input.loopback_only = true;
    const Pack loopback = ComposeSessionSettings(input);
    EXPECT_EQ(loopback.get_str(Pack::listen_interfaces), "127.0.0.1:8453");
    EXPECT_FALSE(loopback.get_bool(Pack::enable_dht));
    EXPECT_FALSE(loopback.get_bool(Pack::enable_upnp));
}

// Connections we make go over TCP; peers coming in over either transport are taken.
TEST(SessionSettings, OutgoingPeersOverTcpIncomingOverBoth)
{
    // The transport choice must not depend on where the session listens, so both values of the
    // loopback flag expect the same four answers.
    for (const bool loopback : {false, true}) {
        SessionSettingsInput input;
        input.loopback_only = loopback;
        const Pack pack = ComposeSessionSettings(input);
        EXPECT_TRUE(pack.get_bool(Pack::enable_outgoing_tcp)) << loopback;
        EXPECT_FALSE(pack.get_bool(Pack::enable_outgoing_utp)) << loopback;
        EXPECT_TRUE(pack.get_bool(Pack::enable_incoming_tcp)) << loopback;
        EXPECT_TRUE(pack.get_bool(Pack::enable_incoming_utp)) << loopback;
    }
}

class TorrentSessionTest : public DownloadsTest
{
protected:
    // Dereferences m_wrapper, so a test has to call Link() or make the wrapper itself first. The
    // reference belongs to that wrapper and must not be used after it is reset.
    lt::session& Session() { return TorrentSession(*m_wrapper); }

    // A torrent of one small file, added paused-free and unmanaged, as downloads are.
    lt::torrent_handle AddTorrent()
    {
        // CreateTempFileName leaves an empty file behind to reserve the name. It has to go before
        // Mkdir can make a folder of the same name.
        const wxString folder = wxFileName::CreateTempFileName("vx-torrent");
        wxRemoveFile(folder);
        wxFileName::Mkdir(folder);
        wxFFile file(folder + "/piece.bin", "wb");
        file.Write(wxString(std::string(1024, 'x')));
        // The file must be closed before set_piece_hashes reads it back from disk, or buffered
        // bytes could be missing from the hash.
        file.Close();
        lt::file_storage files;
        lt::add_files(files, std::string((folder + "/piece.bin").utf8_str()));
        // The piece length is 16 KiB and the file 1024 bytes, so the torrent has a single piece.
        lt::create_torrent made(files, 16 * 1024);
        // Takes the folder that holds the file, not the file itself, because the names in
        // file_storage are relative to it. The hashes must be set before generate() is called.
        lt::set_piece_hashes(made, std::string(folder.utf8_str()));
        std::vector<char> buffer;
        lt::bencode(std::back_inserter(buffer), made.generate());
        lt::add_torrent_params params;
        params.ti = std::make_shared<lt::torrent_info>(buffer, lt::from_span);
        // The save path is the folder the file was just written to, so the torrent's content is
        // already in place.
        params.save_path = std::string(folder.utf8_str());
        // Both flags are on by default in add_torrent_params. Left auto-managed, the torrent could
        // be paused or resumed by libtorrent's own queue, and the paused flag would no longer tell
        // what the wrapper did.
        params.flags &= ~(lt::torrent_flags::auto_managed | lt::torrent_flags::paused);
        return Session().add_torrent(params);
    }
};

TEST_F(TorrentSessionTest, MadeWithTheDefaultsOnLoopback)
{
    Link();
    const Pack s = Session().get_settings();
    EXPECT_EQ(s.get_str(Pack::peer_fingerprint), lt::generate_fingerprint("LT", 0, 13, 0, 0));
    EXPECT_EQ(s.get_int(Pack::upload_rate_limit), 0);
    EXPECT_EQ(s.get_int(Pack::download_rate_limit), 0);
    EXPECT_EQ(s.get_int(Pack::connections_limit), 250);
    ExpectLoopbackOnly(Session(), settings().GetTorrentPort());

    // Entering and leaving a game goes through the session's settings again, and the way back must
    // not switch discovery on or widen the listening address.
    m_wrapper->SetIngameStatus(true);
    m_wrapper->SetIngameStatus(false);
    ExpectLoopbackOnly(Session(), settings().GetTorrentPort());
}

TEST_F(TorrentSessionTest, TheSwitchOverridesAStoredLoopbackOfFalse)
{
    PointAt(m_tracker.Port());
    // The stored value says the opposite of the switch, so a loopback session can come from the
    // environment alone.
    settings().SetTorrentLoopbackOnly(false);
    // The variable is set just around the constructor, which is when the switch has to be seen.
    // The environment belongs to the whole process, so it is removed at once to keep it from
    // reaching later tests.
    setenv(kTorrentLoopbackSwitch, "1", 1);
    m_wrapper = std::make_unique<TorrentWrapper>();
    unsetenv(kTorrentLoopbackSwitch);
    ExpectLoopbackOnly(Session(), settings().GetTorrentPort());
}

TEST_F(TorrentSessionTest, TheConfiguredPortAcceptsALoopbackConnection)
{
    Link();
    const int port = settings().GetTorrentPort();
    // libtorrent opens its listen sockets in the background, hence the wait. Comparing the port
    // matters too, as the session could be listening on another one if the configured port was
    // taken.
    ASSERT_TRUE(PumpUntil([&] { return Session().is_listening() && Session().listen_port() == port; }));
    EXPECT_TRUE(AcceptsOnLoopback(port));
}

TEST_F(TorrentSessionTest, PauseModeHoldsTorrentsDuringAGame)
{
    // The suspend mode is not set here: the test counts on 0, the value the throttle tests put
    // back when they finish.
    Link();
    // The torrent goes straight into the session and has no row in the torrent table, so the hold
    // must reach torrents that the table does not know.
    const lt::torrent_handle handle = AddTorrent();
    ASSERT_TRUE(handle.is_valid());
    m_wrapper->SetIngameStatus(true);
    EXPECT_TRUE(handle.flags() & lt::torrent_flags::paused);
    EXPECT_FALSE(Session().get_settings().get_bool(Pack::enable_dht));
    m_wrapper->SetIngameStatus(false);
    EXPECT_FALSE(handle.flags() & lt::torrent_flags::paused);
    // DHT was off before the game because of loopback, so leaving the game must restore that state
    // and not simply enable it.
    EXPECT_FALSE(Session().get_settings().get_bool(Pack::enable_dht));
    EXPECT_EQ(m_wrapper->GetTorrentSystemStatus(), TORRENT_SYSTEM_UP);
}

TEST_F(TorrentSessionTest, ThrottleModeSetsTheThrottledLimitsDuringAGame)
{
    Link();
    Settings& store = settings();
    store.SetTorrentSuspendMode(1);
    store.SetTorrentThrottledUploadRate(5);
    store.SetTorrentThrottledDownloadRate(20);
    store.SetTorrentUploadRate(100);
    store.SetTorrentDownloadRate(-1);
    // Changing the store does not touch the session by itself; UpdateSettings carries the values
    // over. Here 100 becomes 100 * 1024 = 102400 and the download rate of -1 becomes 0, unlimited.
    m_wrapper->UpdateSettings();
    EXPECT_EQ(Session().get_settings().get_int(Pack::upload_rate_limit), 102400);

    m_wrapper->SetIngameStatus(true);
    EXPECT_EQ(Session().get_settings().get_int(Pack::upload_rate_limit), 5120);
    EXPECT_EQ(Session().get_settings().get_int(Pack::download_rate_limit), 20480);
    // The same value again changes nothing, and Apply during the game keeps the throttle.
    m_wrapper->SetIngameStatus(true);
    // With the game still on, the new throttled rate is applied and not the normal one: 7 * 1024 =
    // 7168, where the normal upload rate would give 102400.
    store.SetTorrentThrottledUploadRate(7);
    m_wrapper->UpdateSettings();
    EXPECT_EQ(Session().get_settings().get_int(Pack::upload_rate_limit), 7168);

    m_wrapper->SetIngameStatus(false);
    EXPECT_EQ(Session().get_settings().get_int(Pack::upload_rate_limit), 102400);
    EXPECT_EQ(Session().get_settings().get_int(Pack::download_rate_limit), 0);
    // The settings outlive this test, so the values go back to what the other tests expect to
    // find.
    store.SetTorrentSuspendMode(0);
    store.SetTorrentUploadRate(-1);
    store.SetTorrentThrottledUploadRate(0);
    store.SetTorrentThrottledDownloadRate(0);
}

TEST_F(TorrentSessionTest, InGameWithTheLinkDownOnlySetsTheFlag)
{
    PointAt(m_tracker.Port());
    settings().SetTorrentSuspendMode(1);
    settings().SetTorrentThrottledUploadRate(5);
    // The wrapper is made without connecting, which leaves the link down while the session already
    // exists.
    m_wrapper = std::make_unique<TorrentWrapper>();
    m_wrapper->SetIngameStatus(true);
    // A throttle in force would read 5 * 1024 = 5120 here. The limit stays 0, and the status stays
    // down because the missing link outranks the game.
    EXPECT_EQ(Session().get_settings().get_int(Pack::upload_rate_limit), 0);
    EXPECT_EQ(m_wrapper->GetTorrentSystemStatus(), TORRENT_SYSTEM_DOWN);
    m_wrapper->ConnectToTorrentSystem(0);
    ASSERT_TRUE(PumpUntil([this] { return m_wrapper->IsConnectedToTorrentSystem(); }));
    // The flag set while the link was down was remembered, so the status goes directly to in-game
    // once connected.
    EXPECT_EQ(m_wrapper->GetTorrentSystemStatus(), TORRENT_SYSTEM_INGAME);
    settings().SetTorrentSuspendMode(0);
    settings().SetTorrentThrottledUploadRate(0);
}

TEST_F(TorrentSessionTest, TheDestructorStoresTheResumeListOnce)
{
    Link();
    m_tracker.SendLine("T+|5|Five|MAP");
    // Lines are handled in order, so the answer to this keep-alive proves that the row for hash 5
    // is in the table before it is looked up.
    m_tracker.SendLine("PING");
    ASSERT_TRUE(m_tracker.WaitForLine("PING"));
    TorrentTable& table = m_wrapper->GetTorrentTable();
    table.SetRowStatus(table.RowByHash("5"), ROW_QUEUED);
    // Destroying the wrapper ends the life of the table too, so the reference above is dead from
    // here on and the result is read from the settings.
    m_wrapper.reset();
    const wxArrayString stored = settings().GetTorrentResumeList();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], "5");
}

} // namespace
