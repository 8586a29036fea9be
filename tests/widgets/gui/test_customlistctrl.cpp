// The ordinary list base in a real frame: selection by item data with its restore
// point, whole-list selection, widths stored on request and row highlighting.
#include "widgets/gui/listtestsupport.h"

#include "support/screenshot.h"

namespace {

// Item data of the selected rows, in row order.
std::vector<long> SelectedData(SampleList* list)
{
    std::vector<long> data;
    // The search starts at -1, before the first row, and goes on from the row last found until -1
    // says there are no more.
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        data.push_back(static_cast<long>(list->GetItemData(row)));
    return data;
}

// Replaces the rows and numbers their data from 100, so after a fill row 3 carries 103. The offset
// keeps a row index from passing for item data in the tests.
void Fill(SampleList* list, std::initializer_list<const char*> nicks)
{
    list->DeleteAllItems();
    long data = 100;
    for (const char* nick : nicks)
        list->AddRow(nick, data++);
}

} // namespace

TEST_F(ListTest, PlainListStoresWidthsOnlyWhenAsked)
{
    auto* list = Place(new SampleList(m_frame, "PlainWidths"));
    EXPECT_EQ(list->GetColumnWidth(0), 80);
    // The column is 80 wide, yet the settings answer 0: building the list stored nothing.
    EXPECT_EQ(settings().GetColumnWidth("PlainWidths", 0), 0);

    EXPECT_TRUE(list->SetColumnWidth(0, wxLIST_AUTOSIZE_USEHEADER));
    // The special value itself is stored, not the pixel width it led to.
    EXPECT_EQ(settings().GetColumnWidth("PlainWidths", 0), wxLIST_AUTOSIZE_USEHEADER);
    // A stored width wins over the requested one: 33 is applied although 90 is asked for.
    settings().SetColumnWidth("PlainWidths", 1, 33);
    list->SetColumnWidth(1, 90);
    EXPECT_EQ(list->GetColumnWidth(1), 33);
    // One pixel past the width of column 0 falls into column 1.
    EXPECT_EQ(list->GetColumnFromPos(list->GetColumnWidth(0) + 1), 1);

    wxListItem item;
    item.SetText("Extra");
    item.SetWidth(40);
    // The final false makes the new column fixed, which the refused drag of column 2 shows below.
    list->InsertColumn(2, item, "Third column", false);
    EXPECT_EQ(list->GetColumnCount(), 3);

    // Sends the begin-drag event by hand and reports whether a handler vetoed it. An event starts
    // out allowed, so column 5, which doesn't exist, may be dragged.
    auto drag = [&](int column) {
        wxListEvent event(wxEVT_LIST_COL_BEGIN_DRAG, list->GetId());
        event.SetEventObject(list);
        event.m_col = column;
        list->GetEventHandler()->ProcessEvent(event);
        return event.IsAllowed();
    };
    EXPECT_TRUE(drag(0));
    EXPECT_FALSE(drag(1));
    EXPECT_FALSE(drag(2));
    EXPECT_TRUE(drag(5));

    // The qualified call goes past the list's own SetColumnWidth, which would apply the stored
    // width instead of 77. It leaves the control as a user's drag would, so the end-drag event
    // alone accounts for the stored 77.
    list->wxListCtrl::SetColumnWidth(0, 77);
    wxListEvent end(wxEVT_LIST_COL_END_DRAG, list->GetId());
    end.SetEventObject(list);
    end.m_col = 0;
    list->GetEventHandler()->ProcessEvent(end);
    EXPECT_EQ(settings().GetColumnWidth("PlainWidths", 0), 77);
}

TEST_F(ListTest, PlainListRemembersTheSelectionByItemData)
{
    auto* list = Place(new SampleList(m_frame, "PlainSelect", wxLC_REPORT | wxLC_SINGLE_SEL));
    Fill(list, {"r0", "r1", "r2", "r3", "r4", "r5"});
    list->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Row 3 was filled with 100 + 3, so data and index differ and can't be mixed up.
    EXPECT_EQ(list->GetSelectedData(), 103);
    EXPECT_EQ(list->GetSelectedIndex(), 3);

    // Deselecting another row keeps it; deselecting or deleting it forgets it.
    wxListEvent other(wxEVT_LIST_ITEM_DESELECTED, list->GetId());
    // The event is sent by hand because row 5 isn't selected, so changing its state would not
    // report a deselection.
    other.SetEventObject(list);
    other.m_itemIndex = 5;
    list->GetEventHandler()->ProcessEvent(other);
    EXPECT_EQ(list->GetSelectedData(), 103);
    list->SetItemState(3, 0, wxLIST_STATE_SELECTED);
    EXPECT_EQ(list->GetSelectedData(), -1);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(list->GetSelectedData(), 102);
    // The rows below move up, so a remembered index of 2 would now name r3; both the data and the
    // index have to be dropped.
    list->DeleteItem(2);
    EXPECT_EQ(list->GetSelectedData(), -1);
    EXPECT_EQ(list->GetSelectedIndex(), -1);

    // The restore point names the object: after a refill in another order its row is
    // selected wherever it now is.
    Fill(list, {"r0", "r1", "r2", "r3"});
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetSelectionRestorePoint();
    EXPECT_EQ(list->PreviousSelectedIndex(), 1);
    // The restore point must outlive the deletion of the rows. The refill is in reverse order, so
    // 101 moves from row 1 to row 2, and restoring by index would wrongly select 102.
    list->DeleteAllItems();
    list->AddRow("r3", 103);
    list->AddRow("r2", 102);
    list->AddRow("r1", 101);
    list->AddRow("r0", 100);
    list->RestoreSelection();
    EXPECT_EQ(SelectedData(list), std::vector<long>{101});
    EXPECT_EQ(list->GetIndexFromData(101), 2);
    // Data that no row carries gives -1, the same answer as for no selection.
    EXPECT_EQ(list->GetIndexFromData(555), -1);

    // The object gone: nothing is selected.
    list->DeleteAllItems();
    list->AddRow("r0", 100);
    list->AddRow("r2", 102);
    list->RestoreSelection();
    EXPECT_TRUE(SelectedData(list).empty());

    // No restore point: nothing is selected either.
    list->AddRow("r1", 101);
    // The row with 101 is back in the list, so a restore point that survived the reset would
    // select it again below.
    list->ResetSelection();
    EXPECT_EQ(list->PreviousSelectedIndex(), -1);
    EXPECT_EQ(list->GetSelectedData(), -1);
    list->RestoreSelection();
    EXPECT_TRUE(SelectedData(list).empty());
}

TEST_F(ListTest, PlainListSelectsAllNoneAndTheInverse)
{
    auto* list = Place(new SampleList(m_frame, "PlainInverse"));
    Fill(list, {"r0", "r1", "r2", "r3"});
    list->SelectAll();
    EXPECT_EQ(SelectedData(list), (std::vector<long>{100, 101, 102, 103}));
    list->SelectNone();
    // A state mask of -1 asks for every state bit, so a leftover focus would show up as well as a
    // selection.
    for (long row = 0; row < 4; ++row)
        EXPECT_EQ(list->GetItemState(row, -1), 0) << row;

    // Row 1 gets the focus only and row 2 the selection only, which tells apart how the inverse
    // treats each state.
    list->SetItemState(1, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_EQ(list->GetItemState(1, -1), wxLIST_STATE_FOCUSED);
    list->SelectInverse();
    EXPECT_EQ(list->GetItemState(1, -1), 0);  // focused, not selected: neither afterwards
    EXPECT_EQ(list->GetItemState(2, -1), 0);
    // Rows 0 and 3 had neither state and are now selected; row 2 lost its selection.
    EXPECT_EQ(SelectedData(list), (std::vector<long>{100, 103}));
}

TEST_F(ListTest, PlainListColoursRowsByUserGroup)
{
    auto* list = Place(new SampleList(m_frame, "PlainHighlight"));
    const wxColour original = list->GetBackgroundColour();
    // The background at construction is kept apart from the current one. The green set next must
    // not turn up on rows outside a group.
    EXPECT_EQ(list->ConstructionBackground(), original);
    list->SetBackgroundColour(wxColour(10, 200, 10));
    Fill(list, {"anna", "cora", "boom", "bert"});
    // Yellow marks the last row: had the walk reached bert, who is in no group, it would have
    // painted the row with the original background.
    list->SetItemBackgroundColour(3, *wxYELLOW);

    SetGroup("Mates", wxArrayString(1, "cora"), UserActions::ActionHighlight, wxColour(90, 20, 160));
    list->UpdateHighlights();
    EXPECT_EQ(list->GetItemBackgroundColour(1), wxColour(90, 20, 160));
    EXPECT_EQ(list->GetItemBackgroundColour(0), original);
    // A walk that ends early must still thaw the list, or it would stop repainting.
    EXPECT_FALSE(list->IsFrozen());
    // The walk ended at the row that failed: the row after it was not touched.
    EXPECT_EQ(list->GetItemBackgroundColour(3), *wxYELLOW);
    SaveScreenshot(m_frame, "customlistctrl");

    // Out of the group: back to the background the list had when it was built.
    DropGroup("Mates");
    // Only this row is coloured anew, without another walk over the list. The group is gone, so
    // the old purple has to be replaced, not just left alone.
    list->HighlightItemUser(1, "cora");
    EXPECT_EQ(list->GetItemBackgroundColour(1), original);

    // Highlighting off colours nobody.
    SetGroup("Mates", wxArrayString(1, "anna"), UserActions::ActionHighlight, wxColour(90, 20, 160));
    // The last argument switches highlighting off for this list. The group does hold anna and has
    // the highlight action, so only that switch can keep her row plain.
    auto* plain = Place(new SampleList(m_frame, "PlainNoHighlight", wxLC_REPORT, false));
    plain->AddRow("anna", 1);
    plain->HighlightItemUser(0, "anna");
    EXPECT_EQ(plain->GetItemBackgroundColour(0), plain->ConstructionBackground());
    DropGroup("Mates");
}
