// The torrent table: its insert rules, status bookkeeping, removal and reset.
#include "downloads/torrenttable.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

namespace {

using PRow = TorrentTable::PRow;

// The status is written directly into the row, without SetRowStatus, so no table count or queued
// set knows about it. That is fine for ROW_NONE and ROW_STORED, the two values used here.
PRow MakeRow(const wxString& hash, const wxString& name, int status = ROW_NONE)
{
    PRow row(new TorrentTable::Row);
    row->hash = hash;
    row->name = name;
    row->status = status;
    return row;
}

// The first row is always hash 1 with the name Alpha; a case describes the second insert and what
// it leaves behind. With same_row set, the second hash and name no longer build a row but still
// serve for the lookups.
struct InsertCase
{
    const char* what;
    const char* second_hash;
    const char* second_name;
    bool same_row;
    std::vector<const char*> warnings;
    bool second_indexed;  // the hash index then names the second row
};

// GoogleTest finds this overload by argument lookup and prints the case's text in place of its raw
// bytes.
void PrintTo(const InsertCase& c, std::ostream* out)
{
    *out << c.what;
}

class TorrentTableInsert : public testing::TestWithParam<InsertCase>
{
};

TEST_P(TorrentTableInsert, FollowsTheDuplicateRules)
{
    const InsertCase& c = GetParam();
    TorrentTable table;
    const PRow first = MakeRow("1", "Alpha");
    table.InsertRow(first);
    const PRow second = c.same_row ? first : MakeRow(c.second_hash, c.second_name);
    // Capturing starts after the first insert, so the lines compared below come from the second
    // one.
    LogCapture log;
    table.InsertRow(second);

    std::vector<wxString> warnings;
    for (const LogLine& line : log.Lines())
        if (line.level == wxLOG_Warning)
            warnings.push_back(line.text);
    // Has to be an ASSERT: the loop indexes the expected warnings by the captured count and would
    // run past their end if there were more captured than expected.
    ASSERT_EQ(warnings.size(), c.warnings.size()) << c.what;
    for (size_t i = 0; i < warnings.size(); ++i)
        EXPECT_EQ(warnings[i], c.warnings[i]) << c.what;

    // A row is found in each case, even after a refused insert, because the hash then still leads
    // to the first row. Only the comparison with the second row tells the outcomes apart.
    const PRow by_hash = table.RowByHash(c.second_hash);
    ASSERT_TRUE(by_hash.ok()) << c.what;
    EXPECT_EQ(by_hash == second, c.second_indexed) << c.what;
    EXPECT_EQ(table.RowByName(c.second_name) == second, c.second_indexed) << c.what;
    EXPECT_TRUE(table.RowsByHandle().empty()) << c.what;
}

// Two rows sharing both keys can replace one another cleanly. With hash 1 but the name Beta, the
// hash index would move to the new row while Alpha still led to the old one, so the table refuses
// the insert and keeps both indexes as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, TorrentTableInsert,
    testing::Values(
        InsertCase{"new keys", "2", "Beta", false, {}, true},
        InsertCase{"both duplicated",
                   "1",
                   "Alpha",
                   false,
                   {"TorrentTable: inserting row with duplicate hash!", "TorrentTable: inserting row with duplicate name!"},
                   true},
        InsertCase{"hash duplicated only",
                   "1",
                   "Beta",
                   false,
                   {"TorrentTable: inserting row with duplicate hash!",
                    "TorrentTable: insert would cause inconsistency, not all keys are duplicated!",
                    "TorrentTable: insert not done!"},
                   false},
        InsertCase{"the same row twice",
                   "1",
                   "Alpha",
                   true,
                   {"TorrentTable: inserting the row twice!", "TorrentTable: inserting row with duplicate hash!",
                    "TorrentTable: inserting row with duplicate name!"},
                   true}));

// The mirror of the parameterized case: here the name is the duplicated key and the hash is new. A
// refusal must not leave hash 2 behind in the hash index.
TEST(TorrentTable, OneKeyDuplicatedLeavesEveryContainerUnchanged)
{
    TorrentTable table;
    const PRow first = MakeRow("1", "Alpha");
    table.InsertRow(first);
    table.InsertRow(MakeRow("2", "Alpha"));
    EXPECT_EQ(table.RowsByHash().size(), 1u);
    EXPECT_FALSE(table.RowByHash("2").ok());
    EXPECT_EQ(table.RowByName("Alpha"), first);
}

TEST(TorrentTable, StatusMovesKeepTheCountsAndTheQueuedSet)
{
    TorrentTable table;
    const PRow row = MakeRow("7", "Seven");
    const PRow other = MakeRow("8", "Eight", ROW_STORED);
    table.InsertRow(row);
    table.InsertRow(other);

    table.SetRowStatus(row, ROW_QUEUED);
    // Setting the same status again must not add the row a second time.
    table.SetRowStatus(row, ROW_QUEUED);
    EXPECT_EQ(table.QueuedRows().size(), 1u);

    table.SetRowStatus(row, ROW_LEECHING);
    EXPECT_TRUE(table.QueuedRows().empty());
    EXPECT_EQ(table.GetLeechingCount(), 1);

    table.SetRowStatus(other, ROW_SEEDING);
    EXPECT_EQ(table.GetSeedingCount(), 1);
    // A status change first takes the row out of its old count and then adds it to the new one.
    // Stored rows have no count, so seeding falls from 1 to 0 and nothing else moves.
    table.SetRowStatus(other, ROW_STORED);
    EXPECT_EQ(table.GetSeedingCount(), 0);

    table.SetRowStatus(row, ROW_SEEDING);
    EXPECT_EQ(table.GetLeechingCount(), 0);
    EXPECT_EQ(table.GetSeedingCount(), 1);
    table.SetRowStatus(row, ROW_NONE);
    EXPECT_EQ(table.GetSeedingCount(), 0);
    EXPECT_FALSE(row->handle.is_valid());
    EXPECT_EQ(row->status, ROW_NONE);

    // A null row is accepted and ignored, so the result of a failed lookup can be passed on
    // without a check.
    table.SetRowStatus(PRow(), ROW_QUEUED);
    EXPECT_TRUE(table.QueuedRows().empty());
}

TEST(TorrentTable, RemoveRowOnALeechingRowKeepsTheCount)
{
    TorrentTable table;
    const PRow row = MakeRow("9", "Nine");
    table.InsertRow(row);
    table.AddSeedRequest(row);
    table.SetRowStatus(row, ROW_LEECHING);
    table.RemoveRow(row);
    EXPECT_FALSE(table.RowByHash("9").ok());
    EXPECT_FALSE(table.RowByName("Nine").ok());
    EXPECT_FALSE(table.IsSeedRequested(row));
    // RemoveRow clears the indexes and the seed request but does not go through the status
    // bookkeeping. Whoever wants the count to fall has to give the row another status first, as
    // SetRowStatus is what lowers it.
    EXPECT_EQ(table.GetLeechingCount(), 1);
}

TEST(TorrentTable, SetContentLocalOnlyForgetsPresence)
{
    TorrentTable table;
    const PRow absent = MakeRow("1", "A");
    // Passing true never raises a status: a row at ROW_NONE stays there, and a seeding row keeps
    // seeding.
    absent->SetContentLocal(true);
    EXPECT_EQ(absent->status, ROW_NONE);

    const PRow seeding = MakeRow("2", "B", ROW_STORED);
    table.InsertRow(seeding);
    table.SetRowStatus(seeding, ROW_SEEDING);
    EXPECT_TRUE(seeding->IsContentLocal());
    seeding->SetContentLocal(true);
    EXPECT_EQ(seeding->status, ROW_SEEDING);
    seeding->SetContentLocal(false);
    EXPECT_EQ(seeding->status, ROW_NONE);
    // SetContentLocal works on the row alone and cannot reach the table, so the count still
    // includes a row whose own status is now ROW_NONE.
    EXPECT_EQ(table.GetSeedingCount(), 1);
}

TEST(TorrentTable, AResetReleasesTheRowsButAHeldRowStaysValid)
{
    TorrentTable table;
    PRow held = MakeRow("3", "Three");
    table.InsertRow(held);
    table.InsertRow(MakeRow("4", "Four"));
    table.AddSeedRequest(held);
    table.SetSeedIdleCount(held, 2, 5);
    // Copying a table copies the pointers and not the rows, so both tables lead to the same row
    // object and a change through one is seen through the other.
    TorrentTable copy = table;
    EXPECT_EQ(copy.RowByHash("3"), held);
    EXPECT_EQ(copy.SeedIdleCounts().at(held), std::make_pair(2u, 5u));

    // Both tables must be reset, since each holds references to the rows. After that the local
    // pointer is what keeps row 3 alive, while row 4 has no holder left.
    table = TorrentTable();
    copy = TorrentTable();
    EXPECT_FALSE(table.RowByHash("3").ok());
    EXPECT_TRUE(table.SeedRequests().empty());
    EXPECT_EQ(held->name, "Three");
    EXPECT_TRUE(held->IsReferenced());
}

} // namespace
