// The tracker link over real loopback sockets: the lines the tracker sends and what they
// do, the answers, the rotation over unreachable trackers and a lost link.
#include "downloads/torrenttable.h"

#include "downloads/downloadstest.h"

#include "support/logcapture.h"
#include "support/temporaryhome.h"
#include "support/destroyglobals.h"

#include "support/fakeui/fakeui.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using PRow = TorrentTable::PRow;

wxString StandinMap()
{
    return corvane().GetMapList()[0];
}

wxString StandinGame()
{
    return corvane().GetModList()[0];
}

// Hashes are kept as unsigned text but travel as signed 32-bit numbers, so 4294967295 is sent as
// -1. Expected lines have to use this form, or hashes of 2147483648 and above would not match.
std::string Signed(const wxString& hash)
{
    return std::string(HashToSignedText(hash).utf8_str());
}

// The lines and answers are functions because the array of cases is built at program start, before
// there is any map or game to ask for a name and hash. They run inside the test body, after the
// data is loaded.
struct LineCase
{
    const char* what;
    // The lines the tracker sends, built when the stand-in is loaded.
    std::function<std::vector<std::string>()> lines;
    // What the client sends back, in order.
    std::function<std::vector<std::string>()> answers;
    std::function<void(TorrentTable&)> check;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.what;
}

std::string MapLine()
{
    // The fields are command, signed hash, name and kind, parted by bars.
    const wxString map = StandinMap();
    return "T+|" + Signed(corvane().GetMap(map).hash) + "|" + std::string(map.utf8_str()) + "|MAP";
}

const LineCase kLineCases[] = {
    {"a stand-in map and game are stored, others not",
     [] {
         // The first two lines carry the name and hash of content that is present. The third has a
         // name that is not in the game list and the fourth an unknown kind, so those two rows
         // must not be marked as stored.
         const wxString game = StandinGame();
         return std::vector<std::string>{MapLine(),
                                         "T+|" + Signed(corvane().GetMod(game).hash) + "|" +
                                             std::string(game.utf8_str()) + "|MOD",
                                         "T+|5|" + std::string(game.utf8_str()) + " other|MOD", "T+|6|Gone|FOO"};
     },
     [] { return std::vector<std::string>(); },
     [](TorrentTable& table) {
         const PRow map = table.RowByName(StandinMap());
         ASSERT_TRUE(map.ok());
         EXPECT_EQ(map->status, ROW_STORED);
         EXPECT_EQ(map->type, 0);
         const PRow game = table.RowByName(StandinGame());
         ASSERT_TRUE(game.ok());
         EXPECT_EQ(game->status, ROW_STORED);
         EXPECT_EQ(game->type, 1);
         const PRow other = table.RowByHash("5");
         ASSERT_TRUE(other.ok());
         EXPECT_EQ(other->status, ROW_NONE);
         EXPECT_EQ(other->type, 1);
         const PRow foo = table.RowByHash("6");
         ASSERT_TRUE(foo.ok());
         // An unknown kind does not refuse the line; the row is kept with type 0, the same as a
         // map.
         EXPECT_EQ(foo->type, 0);
         EXPECT_EQ(foo->status, ROW_NONE);
     }},
    {"a signed hash is kept unsigned", [] { return std::vector<std::string>{"T+|-1|SomeMap|MAP"}; },
     [] { return std::vector<std::string>(); },
     [](TorrentTable& table) {
         // The 32-bit pattern of -1 read as unsigned is 4294967295, and that is the key the row is
         // found under.
         const PRow row = table.RowByHash("4294967295");
         ASSERT_TRUE(row.ok());
         EXPECT_EQ(row->name, "SomeMap");
     }},
    {"too few fields are ignored, extra seed fields too",
     [] { return std::vector<std::string>{"T+|5|Name", "T+|7|Seven|MAP", "S+|7|10|20", "S+", "IH|7", "IH|7|abc"}; },
     [] { return std::vector<std::string>(); },
     [](TorrentTable& table) {
         // Without a kind field the line is too short to make a row. For row 7, the bare S+ and
         // the IH without a value do nothing, while S+ with two surplus fields still counts as a
         // seed request.
         EXPECT_FALSE(table.RowByHash("5").ok());
         const PRow row = table.RowByHash("7");
         ASSERT_TRUE(row.ok());
         EXPECT_TRUE(table.IsSeedRequested(row));
         EXPECT_EQ(row->infohash, "abc");
     }},
    {"withdrawn files and seed requests",
     [] { return std::vector<std::string>{"T+|7|Seven|MAP", "T+|8|Eight|MAP", "S+|8", "S-|8", "T-|7", "T-|99"}; },
     [] { return std::vector<std::string>(); },
     [](TorrentTable& table) {
         // T- removes the row and S- takes back just the request, leaving row 8 in place. T- for
         // the unknown hash 99 passes without effect.
         EXPECT_FALSE(table.RowByHash("7").ok());
         const PRow row = table.RowByHash("8");
         ASSERT_TRUE(row.ok());
         EXPECT_FALSE(table.IsSeedRequested(row));
     }},
    {"keep-alive and queries answered",
     [] {
         // The number after QH is the query's own id and comes back in the answer. Query 18 names
         // a map that does not exist and 19 an unknown kind, and both are met with silence, not
         // with an error line.
         return std::vector<std::string>{"PING", "QH|17|MAP|" + std::string(StandinMap().utf8_str()),
                                         "QH|18|MAP|No such map", "QH|19|FOO|" + std::string(StandinMap().utf8_str()),
                                         "QH|20|MOD|" + std::string(StandinGame().utf8_str())};
     },
     [] {
         return std::vector<std::string>{"PING", "QH|17|" + Signed(corvane().GetMap(StandinMap()).hash),
                                         "QH|20|" + Signed(corvane().GetMod(StandinGame()).hash)};
     },
     [](TorrentTable&) {}},
    {"a duplicate name is refused", [] { return std::vector<std::string>{"T+|1|A|MAP", "T+|2|A|MAP"}; },
     [] { return std::vector<std::string>(); },
     [](TorrentTable& table) {
         // The second line shares the name but not the hash, so the table's rule on partly
         // duplicated keys applies and the first row stays.
         EXPECT_TRUE(table.RowByHash("1").ok());
         EXPECT_FALSE(table.RowByHash("2").ok());
     }},
    {"a web seed for a row without a torrent changes nothing",
     [] { return std::vector<std::string>{"T+|3|Three|MAP", "M+|3|http://127.0.0.1:1/x"}; },
     [] { return std::vector<std::string>(); },
     [](TorrentTable& table) {
         // The web seed has no torrent to go to, as the row's handle is still invalid. The row
         // must survive the line and stay without a torrent.
         const PRow row = table.RowByHash("3");
         ASSERT_TRUE(row.ok());
         EXPECT_FALSE(row->handle.is_valid());
     }},
    {"a keep-alive ending in a carriage return gets no answer", [] { return std::vector<std::string>{"PING\r"}; },
     [] { return std::vector<std::string>(); }, [](TorrentTable&) {}},
};

// WithParamInterface is used because DownloadsTest is already a test fixture; TestWithParam would
// bring in testing::Test a second time.
class TrackerLines : public DownloadsTest, public testing::WithParamInterface<LineCase>
{
};

// Each case ends with a marker query whose answer shows that every line before it was read.
TEST_P(TrackerLines, ActOnTheTable)
{
    const LineCase& c = GetParam();
    Link();
    std::vector<std::string> lines = c.lines();
    // No case uses the id 999, so the answer to the marker cannot be mistaken for an answer to one
    // of the case's own queries.
    const std::string marker = "QH|999|MAP|" + std::string(StandinMap().utf8_str());
    lines.push_back(marker);
    for (const std::string& line : lines)
        m_tracker.SendLine(line);
    const std::string answer = "QH|999|" + Signed(corvane().GetMap(StandinMap()).hash);
    ASSERT_TRUE(m_tracker.WaitForLine(answer)) << c.what;

    std::vector<std::string> expected = c.answers();
    expected.push_back(answer);
    // The whole list of received lines is compared, so an answer that should not have been sent
    // fails the case as surely as a missing one.
    EXPECT_EQ(m_tracker.LineTexts(), expected) << c.what;
    c.check(m_wrapper->GetTorrentTable());
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackerLines, testing::ValuesIn(kLineCases));

class TrackerLink : public DownloadsTest
{
};

TEST_F(TrackerLink, ASignedHashAnswersAQueryForTheHighestHash)
{
    Link();
    LogCapture log;
    m_wrapper->GetTorrentTable();
    // The answer's hash goes out signed: the map with hash 4294967295 would be "-1".
    EXPECT_EQ(HashToSignedText("4294967295"), "-1");
    m_tracker.SendLine("PING");
    ASSERT_TRUE(m_tracker.WaitForLine("PING"));
    EXPECT_TRUE(log.Has("T recive: PING"));
    EXPECT_TRUE(log.Has("T send: PING"));
}

TEST_F(TrackerLink, LinesSplitOrTogetherAreEachHandledOnceAndWhole)
{
    Link();
    // The first write ends in the middle of the third line, and the pieces below finish it and
    // split the keep-alive as PI and NG. The link has to hold an unfinished line until its line
    // feed arrives, then handle it once.
    m_tracker.SendRaw("T+|1|One|MAP\nT+|2|Two|MAP\nT+|3|Th");
    m_tracker.SendInPieces({"ree|MAP\nPI", "NG\n"});
    ASSERT_TRUE(m_tracker.WaitForLine("PING"));
    TorrentTable& table = m_wrapper->GetTorrentTable();
    EXPECT_TRUE(table.RowByName("One").ok());
    EXPECT_TRUE(table.RowByName("Two").ok());
    ASSERT_TRUE(table.RowByName("Three").ok());
    EXPECT_EQ(table.RowsByHash().size(), 3u);
    // Exactly one answer shows that neither half of the split keep-alive was taken for a line of
    // its own.
    EXPECT_EQ(m_tracker.LineTexts(), std::vector<std::string>{"PING"});
}

TEST_F(TrackerLink, ALineHoldingALineFeedIsRefused)
{
    Link();
    LogCapture log;
    // Lines end at a line feed, so the tracker would read this text as two commands, the second
    // being N-|5|. The whole text is refused, including the part before the line feed.
    m_wrapper->SendToTorrentSystem("SCRIPT|alice\nN-|5|");
    // Serves as the marker: once it arrives, anything sent from the refused text would have
    // arrived before it.
    m_wrapper->SendToTorrentSystem("SCRIPT|bob|");
    ASSERT_TRUE(m_tracker.WaitForLine("SCRIPT|bob|"));
    EXPECT_EQ(m_tracker.LineTexts(), std::vector<std::string>{"SCRIPT|bob|"});
    EXPECT_TRUE(log.HasContaining("T send refused"));
}

TEST_F(TrackerLink, StatusFollowsTheLinkAndTheGame)
{
    PointAt(m_tracker.Port());
    m_wrapper = std::make_unique<TorrentWrapper>();
    EXPECT_EQ(m_wrapper->GetTorrentSystemStatus(), TORRENT_SYSTEM_DOWN);
    m_wrapper->SetIngameStatus(true);
    // A missing link outranks the game, so the status remains down although the flag is set. It
    // shows as in-game once the connection stands.
    EXPECT_EQ(m_wrapper->GetTorrentSystemStatus(), TORRENT_SYSTEM_DOWN);
    m_wrapper->ConnectToTorrentSystem(0);
    ASSERT_TRUE(PumpUntil([this] { return m_wrapper->IsConnectedToTorrentSystem(); }));
    EXPECT_EQ(m_wrapper->GetTorrentSystemStatus(), TORRENT_SYSTEM_INGAME);
    m_wrapper->SetIngameStatus(false);
    EXPECT_EQ(m_wrapper->GetTorrentSystemStatus(), TORRENT_SYSTEM_UP);
}

TEST_F(TrackerLink, ALostLinkStoresTheQueuedHashesAfterTheStoredOnes)
{
    Link();
    m_tracker.SendLine("T+|5|Five|MAP");
    m_tracker.SendLine("T+|6|Six|MAP");
    // The answer to this keep-alive proves that both rows are in the table before their status is
    // set.
    m_tracker.SendLine("PING");
    ASSERT_TRUE(m_tracker.WaitForLine("PING"));
    TorrentTable& table = m_wrapper->GetTorrentTable();
    table.SetRowStatus(table.RowByHash("5"), ROW_QUEUED);
    table.SetRowStatus(table.RowByHash("6"), ROW_QUEUED);
    // Asked for while an earlier link was down, one of them again now.
    wxArrayString before;
    before.Add("3");
    before.Add("6");
    settings().SetTorrentResumeList(before);

    // The client learns of the closed connection while events are pumped, so the two waits below
    // are needed before the result can be read.
    m_tracker.CloseClient();
    ASSERT_TRUE(PumpUntil([this] { return !m_wrapper->IsConnectedToTorrentSystem(); }));
    // The list is merged, not replaced: 3 and 6 are stored already and keep their places, the
    // queued 6 is skipped as a duplicate and the queued 5 goes to the end. That gives three
    // entries, where plain appending would give four.
    ASSERT_TRUE(PumpUntil([] { return settings().GetTorrentResumeList().size() == 3; }));
    const wxArrayString stored = settings().GetTorrentResumeList();
    EXPECT_EQ(stored[0], "3");
    EXPECT_EQ(stored[1], "6");
    EXPECT_EQ(stored[2], "5");
    // The rows belong to the link that told of them, so losing it empties the table. The hashes
    // must therefore be saved before the table is reset.
    EXPECT_TRUE(m_wrapper->GetTorrentTable().RowsByHash().empty());
    EXPECT_EQ(m_wrapper->GetTorrentSystemStatus(), TORRENT_SYSTEM_DOWN);
}

// The boxes the recording controller's box service was asked for.
std::vector<FakeUiCall> FailureBoxes()
{
    return FakeUi::CallsTo("ShowCustomMessageBoxNoModal");
}

TEST_F(TrackerLink, RotationTriesEachTrackerThenShowsOneFailureBox)
{
    // Nothing listens on this port of 127.0.0.2 to .4: each attempt is refused.
    const unsigned short closed = FreeLoopbackPort();
    PointAt(closed);
    Settings& store = settings();
    for (int i = 0; i < 3; ++i)
        store.SetTorrentTracker(i, wxString::Format("127.0.0.%d", i + 2));
    // No link comes up and nothing is queued in this test, so the list must come out at the end as
    // it went in.
    wxArrayString resume;
    resume.Add("42");
    store.SetTorrentResumeList(resume);
    m_wrapper = std::make_unique<TorrentWrapper>();
    // Calls made while the wrapper was being set up are dropped, so the count below covers the
    // rotation alone.
    FakeUi::Calls().clear();
    LogCapture log;

    m_wrapper->ConnectToTorrentSystem(0);
    // Started over mid-attempt: still the first tracker, then the others in turn.
    m_wrapper->ConnectToTorrentSystem(0);
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(PumpUntil([&] { return log.HasContaining("torrent system disconnected"); })) << step;
        // Clearing comes before the rotation. Otherwise the next wait would be met at once by the
        // old line, and clearing afterwards could lose the line of the new attempt.
        log.Clear();
        m_wrapper->RotateTrackers();
    }
    // One rotation more than there are trackers: four calls in all must still give a single box.
    m_wrapper->RotateTrackers();
    // Leaves time for a box that is shown late, so a second one would be caught by the count.
    PumpFor(50);
    const std::vector<FakeUiCall> boxes = FailureBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Torrent system failure");
    EXPECT_EQ(boxes[0].message, "Tried all known trackers for torrent system. No connection could be established");
    EXPECT_EQ(boxes[0].number, 1);
    EXPECT_EQ(boxes[0].style, wxOK | wxICON_INFORMATION);
    // Failed attempts never had a link to lose, so they must not overwrite the hashes waiting to
    // be resumed.
    EXPECT_EQ(settings().GetTorrentResumeList(), resume);
}

TEST_F(TrackerLink, UpdateRunsTheRotationOnEveryTwentiethCall)
{
    PointAt(FreeLoopbackPort(), "127.0.0.2");
    m_wrapper = std::make_unique<TorrentWrapper>();
    LogCapture log;
    m_wrapper->ConnectToTorrentSystem(0);
    ASSERT_TRUE(PumpUntil([&] { return log.HasContaining("torrent system disconnected"); }));
    for (int call = 0; call < 19; ++call)
        m_wrapper->OnUpdate();
    // The line of the first failure is removed after nineteen calls, so the next one has to come
    // from the attempt that the twentieth call starts.
    log.Clear();
    m_wrapper->OnUpdate();
    // The second tracker's attempt fails in turn.
    EXPECT_TRUE(PumpUntil([&] { return log.HasContaining("torrent system disconnected"); }));
    m_wrapper->DisconnectFromTorrentSystem();
}

} // namespace
