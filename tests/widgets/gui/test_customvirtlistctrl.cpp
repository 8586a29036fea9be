// The virtual list base in a real frame: widths and sort orders kept under the list's
// name, header clicks, sorting, selection keeping and highlighting by user group.
#include "widgets/gui/listtestsupport.h"

#include <wx/fileconf.h>
#include <wx/uiaction.h>

#include "chat/channelinfo.h"
#include "support/screenshot.h"
#include "ui/iconimagelist.h"

// Rows held by value, as the channel list holds them: every member must build for them.
template class CustomVirtListCtrl<ChannelInfo>;

namespace {

const Person kAnna{"anna", 3, 30};
const Person kBert{"bert", 1, 10};
const Person kCora{"cora", 2, 20};
const Person kDirk{"dirk", 1, 40};

void Fill(SampleVirtList* list)
{
    for (const Person* p : {&kCora, &kAnna, &kDirk, &kBert})
        list->Add(p);
    list->SortList();
}

int HeaderImage(wxListCtrl* list, int column)
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    list->GetColumn(column, item);
    return item.GetImage();
}

// The generic header's begin-drag as it sends it; true when the drag may go on.
bool BeginDrag(wxListCtrl* list, int column)
{
    wxListEvent event(wxEVT_LIST_COL_BEGIN_DRAG, list->GetId());
    event.SetEventObject(list);
    event.m_col = column;
    list->GetEventHandler()->ProcessEvent(event);
    return event.IsAllowed();
}

} // namespace

TEST_F(ListTest, WidthsAndOrderAreKeptUnderTheListsName)
{
    auto* list = Place(new SampleVirtList(m_frame, "PeopleList", 80, 60, -1));
    EXPECT_EQ(settings().GetColumnWidth("PeopleList", 0), 80);
    EXPECT_EQ(settings().GetColumnWidth("PeopleList", 1), 60);
    // The toolkit's special widths are stored as given.
    EXPECT_EQ(settings().GetColumnWidth("PeopleList", 2), wxLIST_AUTOSIZE);
    EXPECT_GT(list->GetColumnWidth(2), 0);

    ClickHeader(list, 1);
    EXPECT_EQ(Text(SampleVirtList::Order()), "1/-1 0/1 2/1");
    // Written by the destructor only.
    EXPECT_TRUE(settings().GetSortOrder("PeopleList").empty());
    list->Destroy();

    const wxString file = SavedFile();
    EXPECT_NE(file.Find("[GUI/ColoumnWidths/PeopleList]"), wxNOT_FOUND) << file;
    {
        wxFileConfig stored(wxEmptyString, wxEmptyString, settings().GetChosenPath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(stored.ReadLong("/GUI/ColoumnWidths/PeopleList/0", 0), 80);
        EXPECT_EQ(stored.ReadLong("/UI/SortOrder/PeopleList/0/col", -9), 1);
        EXPECT_EQ(stored.ReadLong("/UI/SortOrder/PeopleList/0/dir", -9), -1);
        EXPECT_EQ(stored.ReadLong("/UI/SortOrder/PeopleList/2/col", -9), 2);
    }

    // Another order in memory; a new list of that name brings the saved one back, and its
    // saved widths replace the ones it gives.
    SampleVirtList::Order().clear();
    auto* again = Place(new SampleVirtList(m_frame, "PeopleList", 30, 30, 30));
    EXPECT_EQ(Text(SampleVirtList::Order()), "1/-1 0/1 2/1");
    EXPECT_EQ(again->GetColumnWidth(0), 80);
    EXPECT_EQ(again->GetColumnWidth(1), 60);
    EXPECT_EQ(settings().GetColumnWidth("PeopleList", 0), 80);

    // A saved 0 counts as nothing saved: the given width is applied and stored.
    settings().SetColumnWidth("ZeroList", 1, 0);
    auto* zero = Place(new SampleVirtList(m_frame, "ZeroList", 80, 45, 50));
    EXPECT_EQ(zero->GetColumnWidth(1), 45);
    EXPECT_EQ(settings().GetColumnWidth("ZeroList", 1), 45);
    // A later SetColumnWidth applies the saved width, not the asked one.
    zero->SetColumnWidth(1, 99);
    EXPECT_EQ(zero->GetColumnWidth(1), 45);
}

TEST_F(ListTest, ListsOfOneRowTypeShareTheirOrder)
{
    auto* first = Place(new SampleVirtList(m_frame, "NickListA"));
    auto* second = Place(new SampleVirtList(m_frame, "NickListB"));
    Fill(first);
    Fill(second);
    EXPECT_EQ(second->Nicks(), "anna bert cora dirk");

    ClickHeader(first, 2);  // id, descending
    EXPECT_EQ(first->Nicks(), "dirk anna cora bert");
    second->SortList(true);
    EXPECT_EQ(second->Nicks(), "dirk anna cora bert");

    first->Destroy();
    second->Destroy();
    EXPECT_EQ(Text(settings().GetSortOrder("NickListA")), "2/-1 0/1 1/1");
    EXPECT_EQ(Text(settings().GetSortOrder("NickListB")), "2/-1 0/1 1/1");
}

TEST_F(ListTest, HeaderClicksSortAndShowTheArrowOfThePrimaryColumn)
{
    auto* list = Place(new SampleVirtList(m_frame, "ArrowList"));
    SampleVirtList::Order() = SortOrder{{0, {0, 1}}, {1, {1, 1}}, {2, {2, 1}}};
    Fill(list);
    EXPECT_EQ(list->Nicks(), "anna bert cora dirk");

    ClickHeader(list, 1);  // rank, opposite of the previous primary's direction
    EXPECT_EQ(list->Nicks(), "anna cora bert dirk");
    EXPECT_EQ(HeaderImage(list, 1), ICON_DOWN);
    EXPECT_EQ(HeaderImage(list, 0), ICON_EMPTY);

    ClickHeader(list, 1);
    EXPECT_EQ(list->Nicks(), "bert dirk cora anna");
    EXPECT_EQ(HeaderImage(list, 1), ICON_UP);

    ClickHeader(list, 0);
    EXPECT_EQ(HeaderImage(list, 0), ICON_DOWN);
    EXPECT_EQ(HeaderImage(list, 1), ICON_EMPTY);
    EXPECT_EQ(list->Nicks(), "dirk cora bert anna");

    // A click on no column does nothing.
    const int sorts = list->sorts;
    ClickHeader(list, -1);
    EXPECT_EQ(list->sorts, sorts);

    // An order with no levels: level 0 comes with direction 0 and the downward arrow, and
    // every sort compares that level as equal.
    SampleVirtList::Order().clear();
    ClickHeader(list, 2);
    EXPECT_EQ(Text(SampleVirtList::Order()), "2/0 0/0 0/0");
    EXPECT_EQ(HeaderImage(list, 2), ICON_DOWN);
    SaveScreenshot(m_frame, "customvirtlistctrl");
}

TEST_F(ListTest, SortRunsWhenRowsChangedOrWhenForced)
{
    auto* list = Place(new SampleVirtList(m_frame, "DirtyList"));
    list->Add(&kBert);
    list->Add(&kAnna);
    EXPECT_TRUE(list->DirtySort());
    list->SortList();
    EXPECT_EQ(list->sorts, 1);
    EXPECT_FALSE(list->DirtySort());
    EXPECT_EQ(list->Nicks(), "anna bert");
    list->SortList();
    EXPECT_EQ(list->sorts, 1);
    list->SortList(true);
    EXPECT_EQ(list->sorts, 2);
}

TEST_F(ListTest, EqualRowsSwapFromSortToSort)
{
    auto* list = Place(new SampleVirtList(m_frame, "TieList"));
    // Rank only: bert and dirk share rank 1.
    SampleVirtList::Order() = SortOrder{{0, {1, 1}}, {1, {1, 1}}, {2, {1, 1}}};
    list->Add(&kBert);
    list->Add(&kDirk);
    list->SortList();
    EXPECT_EQ(list->Nicks(), "dirk bert");
    list->SortList(true);
    EXPECT_EQ(list->Nicks(), "bert dirk");
}

TEST_F(ListTest, FixedColumnsCannotBeDraggedAndOtherWidthsAreStoredAtOnce)
{
    auto* list = Place(new SampleVirtList(m_frame, "DragList"));
    EXPECT_FALSE(BeginDrag(list, 1));
    EXPECT_TRUE(BeginDrag(list, 0));
    // A column without a record.
    EXPECT_TRUE(BeginDrag(list, 7));

    // Real drags of the dividers in the header: the fixed column keeps its width.
    Fill(list);
    wxUIActionSimulator sim;
    auto drag_divider = [&](int right_of_column) {
        int x = 0;
        for (int column = 0; column <= right_of_column; ++column)
            x += list->GetColumnWidth(column);
        const wxPoint divider = list->ClientToScreen(wxPoint(x - 1, 8));
        sim.MouseMove(divider);
        PumpFor(50);
        sim.MouseDown();
        PumpFor(50);
        sim.MouseMove(divider + wxPoint(30, 0));
        PumpFor(50);
        sim.MouseUp();
        PumpFor(50);
    };
    drag_divider(1);
    EXPECT_EQ(list->GetColumnWidth(1), 60);
    EXPECT_EQ(settings().GetColumnWidth("DragList", 1), 60);

    // Tried again when another program on the X server took the pointer meanwhile.
    bool stored = false;
    for (int attempt = 0; attempt < 3 && !stored; ++attempt) {
        drag_divider(0);
        stored = PumpUntil([&] { return settings().GetColumnWidth("DragList", 0) != 80; }, 2000);
    }
    ASSERT_TRUE(stored);
    EXPECT_GT(list->GetColumnWidth(0), 80);
    EXPECT_EQ(settings().GetColumnWidth("DragList", 0), list->GetColumnWidth(0));
}

TEST_F(ListTest, GetColumnFromPosSumsTheWidths)
{
    auto* list = Place(new SampleVirtList(m_frame, "PosList", 80, 60, 50));
    const std::pair<int, int> cases[] = {{0, 0}, {79, 0}, {80, 1}, {139, 1}, {140, 2}, {189, 2}, {190, -1}, {500, -1}};
    for (const auto& [x, column] : cases)
        EXPECT_EQ(list->GetColumnFromPos(x), column) << x;
}

TEST_F(ListTest, AnAutomaticWidthFitsTheHeaderAndTheVisibleCells)
{
    // The generic control measures no cells of a virtual list: the list does.
    const Person wide{"a-rather-long-nickname-here", 1, 123456789};
    auto* list = Place(new SampleVirtList(m_frame, "AutoList", -1, 60, -1));
    EXPECT_GE(list->GetColumnWidth(0), list->GetTextExtent("Nick").x);
    EXPECT_GE(list->GetColumnWidth(2), list->GetTextExtent("Id").x);
    list->Add(&kAnna);
    list->Add(&wide);
    list->SetColumnWidth(0, wxLIST_AUTOSIZE);
    list->SetColumnWidth(2, wxLIST_AUTOSIZE);
    EXPECT_EQ(list->GetColumnWidth(0), list->GetTextExtent(wide.nick).x + listctrl::kAutosizeMargin);
    EXPECT_EQ(list->GetColumnWidth(2), list->GetTextExtent("123456789").x + listctrl::kAutosizeMargin);
    // A fixed width stays as given.
    EXPECT_EQ(list->GetColumnWidth(1), 60);
}

TEST_F(ListTest, SelectionIsKeptAcrossASortAndARefill)
{
    auto* list = Place(new SampleVirtList(m_frame, "SelectList"));
    SampleVirtList::Order() = SortOrder{{0, {0, 1}}, {1, {1, 1}}, {2, {2, 1}}};
    Fill(list);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);  // cora
    ASSERT_EQ(list->GetSelectedIndex(), 2);
    EXPECT_EQ(list->GetSelectedData(), &kCora);

    ClickHeader(list, 1);  // by rank, descending: anna cora bert dirk
    EXPECT_EQ(list->SelectedNicks(), "cora");
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(list->GetSelectedData(), &kCora);

    ClickHeader(list, 0);  // by nick again: anna bert cora dirk
    EXPECT_EQ(list->SelectedNicks(), "cora");
    EXPECT_EQ(list->GetSelectedIndex(), 2);

    // A refill: the saved row comes back where it now is; a row that is gone is skipped.
    list->SaveSelection();
    list->SelectNone();
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    list->SetRows({&kDirk, &kBert, &kCora});
    list->RestoreSelection();
    EXPECT_EQ(list->SelectedNicks(), "cora");
    list->SaveSelection();
    list->SelectNone();
    list->SetRows({&kAnna});
    list->RestoreSelection();
    EXPECT_EQ(list->SelectedNicks(), "");

    // Clear drops rows and the saved selection; the remembered row names no row then.
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SaveSelection();
    list->Clear();
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_EQ(list->GetSelectedData(), nullptr);
    list->SetRows({&kAnna});
    list->RestoreSelection();
    EXPECT_EQ(list->SelectedNicks(), "");
}

TEST_F(ListTest, ADeselectedOrDeletedRememberedRowIsForgotten)
{
    auto* list = Place(new SampleVirtList(m_frame, "ForgetList"));
    Fill(list);
    auto send = [&](wxEventType type, long row) {
        wxListEvent event(type, list->GetId());
        event.SetEventObject(list);
        event.m_itemIndex = row;
        list->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_LIST_ITEM_SELECTED, 3);
    EXPECT_EQ(list->GetSelectedIndex(), 3);
    send(wxEVT_LIST_ITEM_DESELECTED, 1);
    EXPECT_EQ(list->GetSelectedIndex(), 3);
    send(wxEVT_LIST_ITEM_DESELECTED, 3);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    send(wxEVT_LIST_ITEM_SELECTED, 2);
    send(wxEVT_LIST_DELETE_ITEM, 2);
    EXPECT_EQ(list->GetSelectedIndex(), -1);

    // Through the control itself.
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    list->SetItemState(1, 0, wxLIST_STATE_SELECTED);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
}

TEST_F(ListTest, SelectNoneClearsSelectionAndFocus)
{
    auto* list = Place(new SampleVirtList(m_frame, "NoneList"));
    Fill(list);
    list->SetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, -1);
    list->SelectNone();
    for (long row = 0; row < list->GetItemCount(); ++row)
        EXPECT_EQ(list->GetItemState(row, -1), 0) << row;
}

TEST_F(ListTest, AnEmptyListRefreshesNothing)
{
    auto* list = Place(new SampleVirtList(m_frame, "EmptyList"));
    list->RefreshVisibleItems();
    list->Clear();
    list->SortList(true);
    EXPECT_EQ(list->GetItemCount(), 0);
    Fill(list);
    list->RefreshVisibleItems();
}

TEST_F(ListTest, RowsOfHighlightedUsersTakeTheirGroupsColour)
{
    SetGroup("Friends", wxArrayString(1, &kCora.nick), UserActions::ActionHighlight, wxColour(200, 30, 40));
    SetGroup("Quiet", wxArrayString(1, &kBert.nick), UserActions::ActionIgnoreChat, wxColour(0, 0, 255));
    auto* list = Place(new SampleVirtList(m_frame, "HighlightList"));
    SampleVirtList::Order() = SortOrder{{0, {0, 1}}, {1, {1, 1}}, {2, {2, 1}}};
    Fill(list);

    const wxListItemAttr* attr = list->HighlightItemUser(2, "cora");
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->GetBackgroundColour(), wxColour(200, 30, 40));
    EXPECT_EQ(list->HighlightItemUser(0, "anna"), nullptr);
    EXPECT_EQ(list->HighlightItemUser(1, "bert"), nullptr);  // a group without the action
    list->SetHighlightAction(UserActions::ActionIgnoreChat);
    ASSERT_NE(list->HighlightItemUser(1, "bert"), nullptr);
    EXPECT_EQ(list->HighlightItemUser(1, "bert")->GetBackgroundColour(), wxColour(0, 0, 255));
    list->SetHighlightAction(UserActions::ActionHighlight);

    // As painted: cora's row in the group's colour, anna's in the list's own.
    const wxImage shot = GrabWindow(m_frame);
    ASSERT_TRUE(shot.IsOk());
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(2, row));
    const wxPoint pixel =
        list->ClientToScreen(wxPoint(row.x + 185, row.y + row.height / 2)) - m_frame->GetScreenRect().GetTopLeft();
    EXPECT_EQ(wxColour(shot.GetRed(pixel.x, pixel.y), shot.GetGreen(pixel.x, pixel.y), shot.GetBlue(pixel.x, pixel.y)),
              wxColour(200, 30, 40));
    SaveScreenshot(m_frame, "customvirtlistctrl_highlight");

    // Out of the group, out of colour.
    DropGroup("Friends");
    EXPECT_EQ(list->HighlightItemUser(2, "cora"), nullptr);
    DropGroup("Quiet");
}

TEST(ListIcons, SortArrowsAndTheBlankPicture)
{
    auto picture = [](int index) {
        wxImage img = icons().GetBitmap(index).ConvertToImage();
        if (img.HasMask())
            img.InitAlpha();
        return img;
    };
    auto opaque_black = [](const wxImage& img, int x, int y) {
        return img.GetAlpha(x, y) == 255 && img.GetRed(x, y) == 0 && img.GetGreen(x, y) == 0 && img.GetBlue(x, y) == 0;
    };
    const wxImage up = picture(ICON_UP);
    const wxImage down = picture(ICON_DOWN);
    const wxImage blank = picture(ICON_EMPTY);
    for (const wxImage* img : {&up, &down, &blank}) {
        ASSERT_EQ(img->GetWidth(), 16);
        ASSERT_EQ(img->GetHeight(), 16);
        ASSERT_TRUE(img->HasAlpha());
        EXPECT_EQ(img->GetAlpha(0, 0), 0);
    }
    // The point of the triangle at the top for up, at the bottom for down.
    EXPECT_TRUE(opaque_black(up, 7, 6));
    EXPECT_EQ(up.GetAlpha(4, 6), 0);
    EXPECT_TRUE(opaque_black(up, 4, 9));
    EXPECT_TRUE(opaque_black(down, 4, 6));
    EXPECT_EQ(down.GetAlpha(4, 9), 0);
    EXPECT_TRUE(opaque_black(down, 7, 9));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(blank.GetAlpha(x, y), 0) << x << "," << y;
}
