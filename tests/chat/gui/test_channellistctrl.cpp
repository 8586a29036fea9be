// The channel list in a real frame: its columns and order, the comparison and the
// three-level sort, the search filter with its counter, sorting while filtered, the
// topic tooltips, the order kept for the next list and joining an activated row.
#include "widgets/gui/listtestsupport.h"

#include <wx/fileconf.h>
#include <wx/uiaction.h>

#include "chat/channellistctrl.h"
#include "support/fakeui/fakeui.h"
#include "support/screenshot.h"

namespace {

class ProbeList : public ChannelListctrl
{
public:
    using ChannelListctrl::ChannelListctrl;
    using ChannelListctrl::SetTipWindowText;

    static SortOrder& Order() { return m_sortorder; }
    const wxString& PendingTip() const { return m_tiptext; }
    bool TipTimerRunning() const { return m_tiptimer.IsRunning(); }

    // The shown rows as "name/count/topic", blank-separated (the topic left out when empty).
    wxString Rows() const
    {
        wxString text;
        for (long row = 0; row < GetItemCount(); ++row) {
            wxString cell = OnGetItemText(row, 0) + "/" + OnGetItemText(row, 1);
            if (!OnGetItemText(row, 2).empty())
                cell += "/" + OnGetItemText(row, 2);
            text += (text.empty() ? "" : " ") + cell;
        }
        return text;
    }

    // The names of the selected rows.
    wxString Selected() const
    {
        wxString text;
        for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
             row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            text += (text.empty() ? "" : " ") + OnGetItemText(row, 0);
        return text;
    }
};

class ChannelListTest : public ListTest
{
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        // Every test starts as on a first run: no order or widths saved, no order in memory.
        ForgetOrder();
        settings().DeleteGroupAt("/GUI/ColoumnWidths/ChannelListCtrl");
        FakeUi::Clear();
        // The real pointer away from the list: only the motions a test makes reach it.
        const wxSize screen = wxGetDisplaySize();
        wxUIActionSimulator().MouseMove(screen.GetWidth() - 1, screen.GetHeight() - 1);
        PumpFor(20);
    }

    static void ForgetOrder()
    {
        settings().DeleteGroupAt("/UI/SortOrder/ChannelListCtrl");
        ProbeList::Order().clear();
    }

    struct Row {
        const char* name;
        int users;
        const char* topic;
    };

    ProbeList* MakeList(const std::vector<Row>& rows)
    {
        auto* list = Place(new ProbeList(m_frame));
        for (const Row& row : rows)
            list->AddChannel(row.name, row.users, row.topic);
        return list;
    }

    // The x of the middle of a column, in the rows window's coordinates.
    static int ColumnMiddle(wxListCtrl* list, int column)
    {
        int x = 0;
        for (int c = 0; c < column; ++c)
            x += list->GetColumnWidth(c);
        return x + list->GetColumnWidth(column) / 2;
    }
};

int Sign(int n)
{
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

} // namespace

TEST(ChannelListCompare, ColumnsCompareAsTheirKindWithoutRegardToCase)
{
    const struct {
        const char* what;
        ChannelInfo a;
        ChannelInfo b;
        int column;
        int direction;
        int sign;
    } cases[] = {
        {"names differing only in case", {"Main", 1, "x"}, {"main", 2, "y"}, 0, 1, 0},
        {"name case ignored", {"alpha", 1, ""}, {"Beta", 1, ""}, 0, 1, -1},
        {"name descending", {"alpha", 1, ""}, {"Beta", 1, ""}, 0, -1, 1},
        {"name prefix first", {"dev", 1, ""}, {"Devel", 1, ""}, 0, 1, -1},
        {"counts as numbers", {"x", 9, ""}, {"x", 10, ""}, 1, 1, -1},
        {"counts descending", {"x", 10, ""}, {"x", 9, ""}, 1, -1, -1},
        {"equal counts", {"x", 5, "a"}, {"y", 5, "b"}, 1, 1, 0},
        {"topic case ignored", {"x", 1, "ZEBRA"}, {"y", 1, "apple"}, 2, 1, 1},
        {"topics differing only in case", {"x", 1, "Hi"}, {"y", 1, "hI"}, 2, 1, 0},
        {"empty topic first", {"x", 1, ""}, {"y", 1, "a"}, 2, 1, -1},
        {"column beyond the list", {"a", 1, "a"}, {"b", 2, "b"}, 3, 1, 0},
        {"no column", {"a", 1, "a"}, {"b", 2, "b"}, -1, 1, 0},
        {"no direction", {"a", 1, "a"}, {"b", 2, "b"}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.sign, Sign(ChannelListctrl::CompareByColumn(c.a, c.b, c.column, c.direction)));
    }
}

TEST_F(ChannelListTest, BuildsItsColumnsAndTheDefaultOrderWhenNoneIsSaved)
{
    auto* list = Place(new ProbeList(m_frame, 77, "channellistctrl", wxLC_ICON));
    EXPECT_EQ(list->GetId(), ChannelListctrl::kListId);
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(list->HasFlag(wxLC_SINGLE_SEL));
    EXPECT_TRUE(list->HasFlag(wxLC_VIRTUAL));
    EXPECT_FALSE(list->HasFlag(wxLC_ICON));
    ASSERT_EQ(list->GetColumnCount(), 3);
    const char* const labels[] = {"Channel", "# users", "topic"};
    for (int column = 0; column < 3; ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        EXPECT_EQ(item.GetText(), labels[column]);
        // Sized to the contents until the user drags a column; empty, to the header.
        EXPECT_EQ(settings().GetColumnWidth("ChannelListCtrl", column), wxLIST_AUTOSIZE);
        EXPECT_GE(list->GetColumnWidth(column), list->GetTextExtent(labels[column]).x);
    }
    EXPECT_EQ(Text(ProbeList::Order()), "0/1 1/1 2/1");
    EXPECT_EQ(list->GetCountText(), "Displaying 0 out of 0 channels");
    EXPECT_EQ(list->GetItemCount(), 0);

    // The name column grows with the channels that come in.
    const wxString wide = "a-channel-with-a-rather-long-name";
    list->AddChannel("dev", 3, "");
    list->AddChannel(wide, 1, "");
    EXPECT_GE(list->GetColumnWidth(0), list->GetTextExtent(wide).x);
    // A width the user gave wins.
    settings().SetColumnWidth("ChannelListCtrl", 0, 70);
    list->AddChannel("help", 1, "");
    EXPECT_EQ(list->GetColumnWidth(0), 70);
}

TEST_F(ChannelListTest, HeaderClicksSortByThreeLevels)
{
    // The server's order; "Main" and "main" are one name to the sort.
    const std::vector<Row> reported = {{"main", 5, "b"}, {"Main", 5, "A"}, {"dev", 10, "x"},
                                       {"Main", 3, "z"}, {"dev", 9, "x"},  {"help", 10, ""}};
    const struct {
        const char* what;
        std::vector<int> clicks;
        std::string order;
        const char* rows;
    } cases[] = {
        {"no click", {}, "0/1 1/1 2/1", "main/5/b Main/5/A dev/10/x Main/3/z dev/9/x help/10"},
        {"users first: descending, then name and topic ascending", {1}, "1/-1 0/1 2/1",
         "dev/10/x help/10 dev/9/x Main/5/A main/5/b Main/3/z"},
        {"name first: descending, then users and topic ascending", {0}, "0/-1 1/1 2/1",
         "Main/3/z Main/5/A main/5/b help/10 dev/9/x dev/10/x"},
        {"users twice: ascending", {1, 1}, "1/1 0/1 2/1", "Main/3/z Main/5/A main/5/b dev/9/x dev/10/x help/10"},
        {"topic after users: ascending, then users descending", {1, 2}, "2/1 1/-1 0/1",
         "help/10 Main/5/A main/5/b dev/10/x dev/9/x Main/3/z"},
        {"name again after users", {1, 0}, "0/1 1/-1 2/1", "dev/10/x dev/9/x help/10 Main/5/A main/5/b Main/3/z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetOrder();
        ProbeList* list = MakeList(reported);
        for (int column : c.clicks)
            ClickHeader(list, column);
        EXPECT_EQ(Text(ProbeList::Order()), c.order);
        EXPECT_EQ(list->Rows(), c.rows);
        list->Destroy();
    }

    // The default order, applied by a forced sort: names differing only in case go by
    // user count, then by topic.
    ForgetOrder();
    ProbeList* list = MakeList(reported);
    list->SortList(true);
    EXPECT_EQ(list->Rows(), "dev/9/x dev/10/x help/10 Main/3/z Main/5/A main/5/b");
    list->Destroy();

    // Channels equal on every level change places at every sort.
    ForgetOrder();
    list = MakeList({{"Dev", 1, "T"}, {"dev", 1, "t"}});
    list->SortList(true);
    EXPECT_EQ(list->Rows(), "dev/1/t Dev/1/T");
    list->SortList(true);
    EXPECT_EQ(list->Rows(), "Dev/1/T dev/1/t");
}

TEST_F(ChannelListTest, TheFilterShowsNamesHoldingTheTextAndTheCounterFollows)
{
    ProbeList* list =
        MakeList({{"main", 12, "welcome"}, {"Main", 3, ""}, {"mainland", 4, ""}, {"dev", 7, ""}, {"help-main", 1, ""}});
    EXPECT_EQ(list->GetCountText(), "Displaying 5 out of 5 channels");
    EXPECT_EQ(list->OnGetItemText(0, 1), "12");
    // Outside the rows and the columns there is no text.
    EXPECT_EQ(list->OnGetItemText(0, 3), "");
    EXPECT_EQ(list->OnGetItemText(5, 0), "");
    EXPECT_EQ(list->OnGetItemImage(0), -1);
    EXPECT_EQ(list->OnGetItemColumnImage(0, 1), -1);

    const struct {
        const char* filter;
        const char* rows;
        long count;
        const char* counter;
    } cases[] = {
        {"main", "main/12/welcome mainland/4 help-main/1", 3, "Displaying 3 out of 5 channels"},
        {"Main", "Main/3", 1, "Displaying 1 out of 5 channels"},
        {"in", "main/12/welcome Main/3 mainland/4 help-main/1", 4, "Displaying 4 out of 5 channels"},
        {"zzz", "", 0, "Displaying 0 out of 5 channels"},
        {"", "main/12/welcome Main/3 mainland/4 dev/7 help-main/1", 5, "Displaying 5 out of 5 channels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        list->ApplyFilter(c.filter);
        EXPECT_EQ(list->Rows(), c.rows);
        EXPECT_EQ(list->GetItemCount(), c.count);
        EXPECT_EQ(list->GetCountText(), c.counter);
    }

    // A channel arriving while the filter hides rows is shown last, until the next filter.
    list->ApplyFilter("main");
    list->AddChannel("other", 2, "");
    EXPECT_EQ(list->Rows(), "main/12/welcome mainland/4 help-main/1 other/2");
    EXPECT_EQ(list->GetCountText(), "Displaying 4 out of 6 channels");
    list->ApplyFilter("main");
    EXPECT_EQ(list->Rows(), "main/12/welcome mainland/4 help-main/1");

    list->ClearChannels();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->Rows(), "");
    EXPECT_EQ(list->GetCountText(), "Displaying 0 out of 0 channels");
    // The next list arrives whole; the filter holds again when applied.
    list->AddChannel("dev", 1, "");
    list->AddChannel("mainland", 2, "");
    EXPECT_EQ(list->GetCountText(), "Displaying 2 out of 2 channels");
    list->ApplyFilter("");
    EXPECT_EQ(list->Rows(), "dev/1 mainland/2");
}

TEST_F(ChannelListTest, SortingWhileFilteredKeepsTheMatchingRowsAndTheSelection)
{
    ProbeList* list =
        MakeList({{"alpha", 3, ""}, {"beta", 1, ""}, {"alphabet", 2, ""}, {"gamma", 5, ""}, {"alpine", 4, ""}});
    list->ApplyFilter("alp");
    ASSERT_EQ(list->Rows(), "alpha/3 alphabet/2 alpine/4");
    // Row 1 shows the channel at place 2 of the data.
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_EQ(list->Selected(), "alphabet");
    // Shown last, although the filter does not take it.
    list->AddChannel("zeta", 9, "");

    ClickHeader(list, 1);  // users, descending
    EXPECT_EQ(list->Rows(), "alpine/4 alpha/3 alphabet/2");
    EXPECT_EQ(list->Selected(), "alphabet");
    EXPECT_EQ(list->GetCountText(), "Displaying 3 out of 6 channels");
    ClickHeader(list, 1);
    EXPECT_EQ(list->Rows(), "alphabet/2 alpha/3 alpine/4");
    EXPECT_EQ(list->Selected(), "alphabet");
    SaveScreenshot(m_frame, "channellistctrl");

    // The data is sorted whole: without the filter every channel is in the new order.
    list->ApplyFilter("");
    EXPECT_EQ(list->Rows(), "beta/1 alphabet/2 alpha/3 alpine/4 gamma/5 zeta/9");
    // A new filter leaves no row selected.
    EXPECT_EQ(list->Selected(), "");

    list->ApplyFilter("alp");
    EXPECT_EQ(list->GetIndexFromData(ChannelInfo("alpine", 0, "")), 2);
    EXPECT_EQ(list->GetIndexFromData(ChannelInfo("Alpine", 4, "")), -1);
    EXPECT_EQ(list->GetIndexFromData(ChannelInfo("beta", 1, "")), -1);
}

TEST_F(ChannelListTest, OnlyTheTopicColumnShowsATipWithTheTopicOfThatRow)
{
    ProbeList* list = MakeList({{"main", 12, "welcome to main"}, {"dev", 3, "builds and bugs"}, {"devel", 1, ""}});
    list->ApplyFilter("dev");
    const int row_y = 5;

    const struct {
        const char* what;
        long row;
        int x;
        const char* tip;
    } cases[] = {
        {"name column", 0, ColumnMiddle(list, 0), ""},
        {"users column", 0, ColumnMiddle(list, 1), ""},
        {"topic column", 0, ColumnMiddle(list, 2), "builds and bugs"},
        {"topic column, empty topic", 1, ColumnMiddle(list, 2), ""},
        {"beyond the columns", 0, ColumnMiddle(list, 2) + list->GetColumnWidth(2), ""},
        {"beyond the shown rows", 2, ColumnMiddle(list, 2), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list->SetTipWindowText(0, wxPoint(ColumnMiddle(list, 2), row_y));
        ASSERT_EQ(list->PendingTip(), "builds and bugs");
        list->SetTipWindowText(c.row, wxPoint(c.x, row_y));
        EXPECT_EQ(list->PendingTip(), c.tip);
    }

    // The mouse resting over a row's topic arms that topic.
    Move(list, InRows(list, 0, ColumnMiddle(list, 2)));
    EXPECT_EQ(list->PendingTip(), "builds and bugs");
    EXPECT_TRUE(list->TipTimerRunning());
    Move(list, InRows(list, 0, ColumnMiddle(list, 0)));
    EXPECT_EQ(list->PendingTip(), "");
}

TEST_F(ChannelListTest, TheOrderIsKeptForTheNextList)
{
    ProbeList* first = MakeList({{"a", 1, ""}});
    ClickHeader(first, 2);
    ClickHeader(first, 1);
    EXPECT_EQ(Text(ProbeList::Order()), "1/1 2/-1 0/1");
    first->Destroy();
    {
        settings().SaveSettings();
        wxFileConfig saved(wxEmptyString, wxEmptyString, settings().GetChosenPath(), wxEmptyString,
                           wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(saved.ReadLong("/UI/SortOrder/ChannelListCtrl/0/col", -9), 1);
        EXPECT_EQ(saved.ReadLong("/UI/SortOrder/ChannelListCtrl/1/dir", -9), -1);
    }

    // A later list takes the saved order instead of its default, and sorts by it.
    ProbeList::Order().clear();
    ProbeList* second = MakeList({{"x", 2, "b"}, {"y", 2, "a"}, {"z", 5, "c"}});
    EXPECT_EQ(Text(ProbeList::Order()), "1/1 2/-1 0/1");
    second->SortList(true);
    EXPECT_EQ(second->Rows(), "x/2/b y/2/a z/5/c");
}

TEST_F(ChannelListTest, ActivatingARowJoinsItsChannel)
{
    ProbeList* list = MakeList({{"main", 12, ""}, {"dev", 3, ""}, {"devel", 1, ""}});
    list->ApplyFilter("de");
    ASSERT_EQ(list->Rows(), "dev/3 devel/1");

    // A double click on row 1, which shows the channel at place 2. Another program on the
    // same X server may take the pointer meanwhile: then it is tried again.
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(1, rect));
    wxUIActionSimulator sim;
    for (int attempt = 0; attempt < 3 && FakeUi::CallsTo("Ui::JoinChannel").empty(); ++attempt) {
        sim.MouseMove(list->ClientToScreen(wxPoint(20 + attempt, rect.y + rect.height / 2)));
        PumpFor(30);
        sim.MouseDblClick();
        PumpUntil([] { return !FakeUi::CallsTo("Ui::JoinChannel").empty(); }, 2000);
    }
    auto joins = FakeUi::CallsTo("Ui::JoinChannel");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].message, "devel");
    EXPECT_EQ(joins[0].caption, "");

    // No row, or a row beyond the shown ones: nothing.
    FakeUi::Clear();
    for (long row : {-1L, 2L, 40L}) {
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
        event.SetEventObject(list);
        event.m_itemIndex = row;
        list->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_TRUE(FakeUi::CallsTo("Ui::JoinChannel").empty());

    // After a sort a row stands for the channel it now shows.
    ClickHeader(list, 1);
    ClickHeader(list, 1);
    ASSERT_EQ(list->Rows(), "devel/1 dev/3");
    wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    event.SetEventObject(list);
    event.m_itemIndex = 0;
    list->GetEventHandler()->ProcessEvent(event);
    joins = FakeUi::CallsTo("Ui::JoinChannel");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].message, "devel");
}
