#ifndef VX_TESTS_WIDGETS_GUI_LISTTESTSUPPORT_H
#define VX_TESTS_WIDGETS_GUI_LISTTESTSUPPORT_H

// Sample lists of both bases in a frame, over a settings store in a temporary HOME.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "core/settings.h"
#include "options/useractions.h"
#include "support/eventloop.h"
#include "support/temporaryhome.h"
#include "widgets/customlistctrl.h"
#include "widgets/customvirtlistctrl.h"
#include "widgets/listctrlcommon.h"

struct Person {
    wxString nick;
    int rank;
    int id;
};

// A virtual list of people: columns nick, rank (width fixed) and id.
class SampleVirtList : public CustomVirtListCtrl<const Person*>
{
public:
    SampleVirtList(wxWindow* parent, const wxString& name, int width0 = 80, int width1 = 60, int width2 = 50)
        : CustomVirtListCtrl<const Person*>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxLC_REPORT | wxLC_SINGLE_SEL, name, 3, 3, &ComparePeople)
    {
        AddColumn(0, width0, "Nick", "Name of the player");
        AddColumn(1, width1, "Rank", "Rank of the player", false);
        AddColumn(2, width2, "Id", "Number of the player");
        if (m_sortorder.empty()) {
            m_sortorder[0] = SortOrderEntry{0, 1};
            m_sortorder[1] = SortOrderEntry{1, 1};
            m_sortorder[2] = SortOrderEntry{2, 1};
        }
    }

    static int ComparePeople(const Person* a, const Person* b, int column, int direction)
    {
        switch (column) {
        case 0: return direction * CompareSimple(a->nick, b->nick);
        case 1: return direction * CompareSimple(a->rank, b->rank);
        case 2: return direction * CompareSimple(a->id, b->id);
        default: return 0;
        }
    }

    // New rows in place of the old ones, without Clear (which drops a saved selection).
    void SetRows(const std::vector<const Person*>& rows)
    {
        m_data = rows;
        SetItemCount(static_cast<long>(m_data.size()));
    }

    void Add(const Person* person)
    {
        m_data.push_back(person);
        SetItemCount(static_cast<long>(m_data.size()));
        MarkDirtySort();
    }

    wxString OnGetItemText(long item, long column) const override
    {
        const Person* p = m_data[item];
        switch (column) {
        case 0: return p->nick;
        case 1: return wxString::Format("%d", p->rank);
        case 2: return wxString::Format("%d", p->id);
        default: return wxString();
        }
    }
    int OnGetItemImage(long) const override { return -1; }
    int OnGetItemColumnImage(long, long) const override { return -1; }
    wxListItemAttr* OnGetItemAttr(long item) const override { return HighlightItemUser(item, m_data[item]->nick); }

    int GetIndexFromData(const Person* const& data) const override
    {
        const auto it = std::find(m_data.begin(), m_data.end(), data);
        return it == m_data.end() ? -1 : static_cast<int>(it - m_data.begin());
    }

    // Row order as nicks.
    wxString Nicks() const
    {
        wxString text;
        for (const Person* p : m_data)
            text += (text.empty() ? "" : " ") + p->nick;
        return text;
    }

    // Selected rows as nicks.
    wxString SelectedNicks() const
    {
        wxString text;
        for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
             row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            text += (text.empty() ? "" : " ") + m_data[row]->nick;
        return text;
    }

    using CustomVirtListCtrl<const Person*>::SetTipWindowText;
    static SortOrder& Order() { return m_sortorder; }
    wxTipWindow* TipWindow() const { return m_tipwindow; }
    const wxString& PendingTip() const { return m_tiptext; }
    bool TipTimerRunning() const { return m_tiptimer.IsRunning(); }
    bool DirtySort() const { return m_dirty_sort; }
    int sorts = 0;

protected:
    void Sort() override
    {
        ++sorts;
        if (m_data.empty())
            return;
        SaveSelection();
        InsertionSort(m_data, m_comparator);
        RestoreSelection();
    }
};

// An ordinary list whose rows carry item data; HighlightItem colours rows by the nick in
// column 0 and fails on the nick "boom".
class SampleList : public CustomListCtrl
{
public:
    SampleList(wxWindow* parent, const wxString& name, long style = wxLC_REPORT, bool highlight = true)
        : CustomListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, name, 2, highlight)
    {
        AddColumn(0, 80, "Nick", "Name of the player");
        AddColumn(1, 60, "Size", "Fixed column", false);
    }

    long AddRow(const wxString& nick, long data)
    {
        const long row = InsertItem(GetItemCount(), nick);
        SetItemData(row, data);
        return row;
    }

    void HighlightItem(long item) override
    {
        if (GetItemText(item) == "boom")
            throw std::runtime_error("no user for the row");
        HighlightItemUser(item, GetItemText(item));
    }

    long PreviousSelectedIndex() const { return m_prev_selected_index; }
    wxTipWindow* TipWindow() const { return m_tipwindow; }
    const wxColour& ConstructionBackground() const { return m_bg_color; }
};

// A point of a row at x, in the rows window's coordinates.
inline wxPoint InRows(wxListCtrl* list, long row, int x)
{
    wxRect rect;
    list->GetItemRect(row, rect);
    wxWindow* rows = listctrl::RowsWindow(*list);
    const wxPoint screen = list->ClientToScreen(wxPoint(x, rect.y + rect.height / 2));
    return rows->ScreenToClient(screen);
}

// A motion over the rows as the rows window receives it.
inline void Move(wxListCtrl* list, const wxPoint& pos)
{
    wxWindow* rows = listctrl::RowsWindow(*list);
    wxMouseEvent event(wxEVT_MOTION);
    event.SetPosition(pos);
    event.SetEventObject(rows);
    rows->GetEventHandler()->ProcessEvent(event);
}

// A click on a column header as the header sends it.
inline void ClickHeader(wxListCtrl* list, int column)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, list->GetId());
    event.SetEventObject(list);
    event.m_col = column;
    list->GetEventHandler()->ProcessEvent(event);
}

// A sort order as "column/direction" per level.
inline std::string Text(const SortOrder& order)
{
    std::string text;
    for (const auto& [level, entry] : order)
        text += (text.empty() ? "" : " ") + std::to_string(entry.col) + "/" + std::to_string(entry.direction);
    return text;
}

// The frame of one test.
class ListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Right of where other suites put their windows, which would send crossing events
        // to the rows under a resting pointer.
        m_frame = new wxFrame(nullptr, wxID_ANY, "lists", wxPoint(860, 40), wxSize(400, 300));
        m_frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_frame->Show();
    }

    void TearDown() override
    {
        // Gone from the screen before the next test's frame takes its place.
        EXPECT_TRUE(DestroyAndWait(m_frame));
    }

    template <class List>
    List* Place(List* list)
    {
        m_frame->GetSizer()->Add(list, 1, wxEXPAND);
        m_frame->Layout();
        PumpFor(20);
        return list;
    }

    // The configuration file as SaveSettings writes it.
    static wxString SavedFile()
    {
        settings().SaveSettings();
        wxFFile file(settings().GetChosenPath(), "rb");
        wxString text;
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        return text;
    }

    // A group with members, the highlight action and a colour, known to the user groups.
    static void SetGroup(const wxString& group, const wxArrayString& members, int actions, const wxColour& colour)
    {
        settings().AddGroup(group);
        settings().SetGroupMembers(members, group);
        settings().SetGroupActions(group, actions);
        settings().SetGroupHLColor(colour, group);
        useractions().Reload();
    }

    static void DropGroup(const wxString& group)
    {
        settings().DeleteGroup(group);
        useractions().Reload();
    }

    wxFrame* m_frame = nullptr;
};

#endif
