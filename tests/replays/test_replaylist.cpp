// The replay list over the content library's demo folders: the files of the stand-in
// install and the ones each test writes into the engine's writable folder, read at once
// or in timed steps into records with running ids, and deleted.
#include "replays/replaylist.h"
#include "replays/replaylistctrl.h"
#include "replays/replaytab.h"
#include "replays/replaytest.h"

#include "content/icorvane.h"
#include "support/eventloop.h"
#include "support/logcapture.h"
#include "ui/lobby/lobbytest.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/frame.h>

#include <set>
#include <stdexcept>

namespace {

// Each test gets an empty writable folder and a ReplayTab in a frame of its own. The list and the
// page that shows it are thus checked together: what List() loads has to appear in Rows().
class ReplayListTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        // Done before the tab exists, so that files left by a test that stopped early are not
        // listed.
        ClearWritableDemos();
        m_frame = new wxFrame(nullptr, wxID_ANY, "replays", wxDefaultPosition, wxSize(900, 500));
        m_tab = new ReplayTab(m_frame, ui());
        m_frame->Show();
    }

    void TearDown() override
    {
        // The window goes first, and its end is waited for, so that the tab is gone before its
        // files and the base fixture's surroundings are.
        DestroyAndWait(m_frame);
        ClearWritableDemos();
        LobbyControllerTest::TearDown();
    }

    ReplayList& List() { return m_tab->GetReplayList(); }
    long Rows() { return m_tab->GetListCtrl().GetRowCount(); }

    // How many replays the stand-in install has of its own.
    static int InstallReplays()
    {
        // The library also lists the files written by a test, so this is the install's own number
        // only while the writable folder is empty. Later it gives the total, which FillTo() relies
        // on.
        std::vector<wxString> names;
        corvane().GetReplayList(names);
        return static_cast<int>(names.size());
    }

    // Fills the writable folder up to count names in all, named to come first.
    static void FillTo(int count)
    {
        const std::string bytes = ReplayBytes(standin::ReplayHeader(), SimpleScript());
        // Starts at the number already there, so a second call adds just what is missing: going
        // from 299 to 300 writes one file, numbered 299.
        for (int i = InstallReplays(); i < count; ++i)
            WriteDemo(wxString::Format("00000000_%06d_Filler_0.82.6.trp", i), bytes);
        // A failed ASSERT in a helper leaves the helper and not the test that called it.
        ASSERT_EQ(InstallReplays(), count);
    }

    // The from and to of every LoadReplays call logged.
    static std::vector<std::pair<int, int>> Loads(LogCapture& log)
    {
        std::vector<std::pair<int, int>> loads;
        for (const LogLine& line : log.Lines()) {
            int from = 0, to = 0, call = 0;
            // The line has to begin with "ReplayList::", so the closing "done
            // ReplayList::LoadReplays" lines do not match and each call is counted once.
            if (std::sscanf(line.text.utf8_string().c_str(), "ReplayList::LoadReplays(%d,%d) call #%d", &from, &to,
                            &call) == 3)
                loads.emplace_back(from, to);
        }
        return loads;
    }

    wxFrame* m_frame = nullptr;
    // A child window of m_frame, destroyed along with it.
    ReplayTab* m_tab = nullptr;
};

TEST_F(ReplayListTest, LargeFoldersLoadInSteps)
{
    struct Case {
        int names;
        long at_once;
        std::vector<std::pair<int, int>> loads;
    };
    // Below 300 names one call reads them all. From 300 on each step takes 50, and a step that
    // gets fewer ends the load. With exactly 300 the sixth step is still full, so an empty one,
    // 300 to 300, has to follow.
    const Case cases[] = {
        {299, 299, {{0, 299}}},
        {300, 50, {{0, 50}, {50, 100}, {100, 150}, {150, 200}, {200, 250}, {250, 300}, {300, 300}}},
        {301, 50, {{0, 50}, {50, 100}, {100, 150}, {150, 200}, {200, 250}, {250, 300}, {300, 301}}},
    };
    // The folder is not cleared between cases; each one adds a single file to the last, so the
    // counts have to rise.
    for (const Case& c : cases) {
        FillTo(c.names);
        LogCapture log;
        List().RemoveAll();
        List().RefreshList();
        EXPECT_EQ(Rows(), c.at_once) << c.names;
        EXPECT_EQ(List().IsLoading(), c.names >= 300) << c.names;
        // The further steps run from the event loop, so nothing more is loaded until events are
        // pumped.
        ASSERT_TRUE(PumpUntil([&] { return !List().IsLoading(); }, 10000));
        EXPECT_EQ(Rows(), c.names);
        EXPECT_EQ(Loads(log), c.loads) << c.names;
        // Each call is logged twice with the one counter.
        EXPECT_TRUE(log.HasContaining(wxString::Format("done ReplayList::LoadReplays(%d,%d) ",
                                                       c.loads.back().first, c.loads.back().second)));
    }
}

TEST_F(ReplayListTest, IdsCountReadableFilesOnly)
{
    const std::string good = ReplayBytes(standin::ReplayHeader(), SimpleScript());
    standin::ReplayHeader noScript;
    noScript.scriptLength = 0;
    const wxString a = WriteDemo("00000000_000000_A_1.trp", good);
    WriteDemo("00000000_000001_B_1.trp", ReplayBytes(noScript, SimpleScript()));
    const wxString c = WriteDemo("00000000_000002_C_1.trp", good);
    // Less the three files just written, one of which is listed by the library but cannot be read.
    const int install = InstallReplays() - 3;

    List().RefreshList();
    EXPECT_EQ(List().GetReplay(0).filename, a);
    // The unreadable file between the two uses up no id, so C gets 1 and not 2.
    EXPECT_EQ(List().GetReplay(1).filename, c);
    EXPECT_EQ(static_cast<int>(List().GetReplaysMap().size()), 2 + install);
    EXPECT_EQ(Rows(), 2 + install);
    try {
        // The ids run from 0 to 1 + install, which makes this the first one without a record.
        List().GetReplay(2 + install);
        FAIL() << "a record beyond the last";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ReplayList_Iter::GetReplay(): no such replay");
    }

    // A second refresh goes on with the ids; the page shows each replay once.
    List().RefreshList();
    // The first refresh used the ids up to 1 + install. Its records are gone after the second, and
    // A now has the next free id. RemoveAll() below is what starts the ids at 0 again.
    EXPECT_EQ(List().GetReplaysMap().begin()->first, 2 + install);
    EXPECT_EQ(List().GetReplay(2 + install).filename, a);
    EXPECT_EQ(Rows(), 2 + install);

    List().RemoveAll();
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(List().GetReplaysMap().empty());
    List().RefreshList();
    EXPECT_EQ(List().GetReplay(0).filename, a);
}

TEST_F(ReplayListTest, LoadingNothingOnlyLogs)
{
    List().RefreshList();
    const long rows = Rows();
    LogCapture log;
    // An empty range, then one that starts beyond the last name. Neither adds a row, and the log
    // shows the numbers as they were passed.
    List().LoadReplays(5, 5);
    List().LoadReplays(1000, 2000);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Loads(log), (std::vector<std::pair<int, int>>{{5, 5}, {1000, 2000}}));
    EXPECT_TRUE(log.HasContaining("done ReplayList::LoadReplays(1000,2000) "));
}

TEST_F(ReplayListTest, RemoveAllDuringASteppedLoad)
{
    FillTo(300);
    LogCapture log;
    List().RefreshList();
    ASSERT_TRUE(List().IsLoading());
    List().RemoveAll();
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(List().GetFilenames().empty());
    ASSERT_TRUE(PumpUntil([&] { return !List().IsLoading(); }, 2000));
    EXPECT_EQ(Rows(), 0);
    // The step that was already due still runs. It starts at 50, finds no names left, so its end
    // is 0, and this ends the load.
    EXPECT_EQ(Loads(log), (std::vector<std::pair<int, int>>{{0, 50}, {50, 0}}));
}

TEST_F(ReplayListTest, DeletionDuringASteppedLoadListsEveryOtherFile)
{
    // Row 10 is deleted with 50 names loaded. The names behind it move down by one, so the one at
    // 50 is now at 49, and a next step that began at 50 would pass over it.
    FillTo(320);
    List().RefreshList();
    ASSERT_EQ(Rows(), 50);
    // The page's turn: the row goes while its record still exists.
    const Replay& doomed = List().GetReplay(10);
    // Copied, because doomed refers to the record that RemoveReplay(10) takes away.
    const wxString name = doomed.filename;
    ASSERT_TRUE(List().DeleteReplayFile(10));
    m_tab->GetListCtrl().RemoveReplay(doomed);
    List().RemoveReplay(10);
    EXPECT_FALSE(wxFileName::FileExists(WritableDemos() + name.AfterLast('/')));
    EXPECT_EQ(Rows(), 49);

    ASSERT_TRUE(PumpUntil([&] { return !List().IsLoading(); }, 10000));
    std::vector<wxString> names;
    corvane().GetReplayList(names);
    ASSERT_EQ(names.size(), 319u);
    EXPECT_EQ(List().GetFilenames(), names);
    // A set, since the rows of the page need not be in the library's order.
    std::set<wxString> shown;
    for (long row = 0; row < Rows(); ++row)
        shown.insert(m_tab->GetListCtrl().GetRow(row)->filename);
    EXPECT_EQ(shown, std::set<wxString>(names.begin(), names.end()));
}

TEST_F(ReplayListTest, DeletingAFileAlreadyGone)
{
    const wxString name = WriteDemo("00000000_000000_Gone_1.trp", ReplayBytes(standin::ReplayHeader(), SimpleScript()));
    List().RefreshList();
    ASSERT_EQ(List().GetReplay(0).filename, name);
    // The file goes without the list knowing. DeleteReplay() then reports failure and keeps both
    // the record and the name.
    ASSERT_TRUE(wxRemoveFile(WritableDemos() + name.AfterLast('/')));
    EXPECT_FALSE(List().DeleteReplay(0));
    EXPECT_EQ(List().GetReplay(0).filename, name);
    EXPECT_EQ(List().GetFilenames().front(), name);

    // The install's own replays are not the user's to delete.
    const auto install = std::prev(List().GetReplaysMap().end());
    EXPECT_FALSE(List().DeleteReplay(install->first));
    EXPECT_NO_THROW(List().GetReplay(install->first));

    // One that is there goes with its name and record.
    WriteDemo("00000000_000000_Gone_1.trp", ReplayBytes(standin::ReplayHeader(), SimpleScript()));
    // Record 0 was kept by the failed attempt, so it can be deleted without a refresh once its
    // file is back.
    EXPECT_TRUE(List().DeleteReplay(0));
    EXPECT_THROW(List().GetReplay(0), std::runtime_error);
    EXPECT_NE(List().GetFilenames().front(), name);
}

TEST_F(ReplayListTest, NothingWithoutALibrary)
{
    corvane().FreeCorvaneLib();
    ASSERT_FALSE(corvane().IsLoaded());
    List().RefreshList();
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(List().GetFilenames().empty());
    // Loads the library again for the tests that follow.
    ui().ReloadCorvane();
}

} // namespace
