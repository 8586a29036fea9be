// The demo server's download tracker: what it announces reaches the download system's
// table, the stand-in's files marked present, and its keep-alive and query are answered.
#include "support/demolobby/demolobby.h"

#include "downloads/downloadstest.h"

#include "support/temporaryhome.h"
#include "support/destroyglobals.h"

namespace {

class DemoTracker : public DownloadsTest
{
};

TEST_F(DemoTracker, AnnouncesTheStandinsFilesAndTwoMissingOnes)
{
    const DemoContent content = LoadDemoContent(VX_STANDIN_DIR);
    ASSERT_FALSE(content.maps.empty());
    ASSERT_FALSE(content.games.empty());
    // Set before Link(), since these lines go out when the client connects.
    m_tracker.SetOnConnectLines(DemoTrackerLines(content));
    Link();

    const std::string map = content.maps.front().first;
    const wxString hash = corvane().GetMap(wxString::FromUTF8(map)).hash;
    // These two lines come from the client: its reply to the keep-alive and its yes to the query
    // for the first map's hash. Waiting for them first lets the table be read below without
    // pumping.
    ASSERT_TRUE(m_tracker.WaitForLine("PING"));
    ASSERT_TRUE(m_tracker.WaitForLine("QH|1|" + std::string(HashToSignedText(hash).utf8_str())));

    TorrentTable& table = m_wrapper->GetTorrentTable();
    EXPECT_EQ(table.RowsByHash().size(), content.maps.size() + content.games.size() + 2);
    for (const auto& [name, checksum] : content.maps) {
        const TorrentTable::PRow row = table.RowByName(wxString::FromUTF8(name));
        ASSERT_TRUE(row.ok()) << name;
        EXPECT_EQ(row->hash, wxString::Format("%u", checksum)) << name;
        EXPECT_EQ(row->status, ROW_STORED) << name;
    }
    for (const std::string& game : content.games) {
        const TorrentTable::PRow row = table.RowByName(wxString::FromUTF8(game));
        ASSERT_TRUE(row.ok()) << game;
        EXPECT_EQ(row->type, 1) << game;
        EXPECT_EQ(row->status, ROW_STORED) << game;
    }
    for (const char* missing : {kDemoMissingMap, kDemoMissingGame}) {
        const TorrentTable::PRow row = table.RowByName(missing);
        ASSERT_TRUE(row.ok()) << missing;
        EXPECT_EQ(row->status, ROW_NONE) << missing;
    }
}

} // namespace
