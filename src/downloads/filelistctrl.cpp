/*
 * Lists the files and sorts them with free comparison functions. Sort publishes the dialog and the
 * sort order in two globals, then gives CompareRows to the toolkit. The callback receives only
 * item data, which RowOf turns back into a hash text to look up the row in the dialog. A header
 * click updates m_sortorder and sorts again.
 */
#include "downloads/filelistctrl.h"

#include "downloads/filelistdialog.h"
#include "downloads/headersort.h"
#include "ui/iconimagelist.h"
#include "widgets/listsort.h"

#include <wx/intl.h>

namespace {

constexpr int kCriteria = 3;

// Shared by all lists of this class, so Sort sets both right before SortItems.
const FileListDialog* g_dialog = nullptr;
const SortOrder* g_order = nullptr;

int CompareTexts(const wxString& a, const wxString& b)
{
    const int result = a.compare(b);
    // Reduced to -1, 0 or 1, so CompareRows can negate the result without overflow.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

TorrentTable::PRow RowOf(wxIntPtr data)
{
    if (g_dialog == nullptr)
        return TorrentTable::PRow();
    // The cast undoes a sign extension: where the data is 32 bits wide, hash 4000000000 arrives as
    // -294967296 and becomes 4000000000 again. The text must equal the dialog's key exactly.
    return g_dialog->GetRowByHash(wxString::Format("%lu", static_cast<unsigned long>(static_cast<uint32_t>(data))));
}

wxString UpperName(const TorrentTable::PRow& row)
{
    // A row that is not found counts as an empty name and sorts before named ones.
    return row.ok() ? row->name.Upper() : wxString();
}

wxString TypeOf(const TorrentTable::PRow& row)
{
    return row.ok() ? FileListCtrl::TypeText(row->type) : wxString();
}

int CompareColumn(wxIntPtr first, wxIntPtr second, int column)
{
    switch (column) {
    case 0:
        return CompareTexts(UpperName(RowOf(first)), UpperName(RowOf(second)));
    case 1:
        return CompareTexts(TypeOf(RowOf(first)), TypeOf(RowOf(second)));
    // Hashes compare as unsigned numbers, so 9 comes before 10, which a comparison of texts would
    // reverse.
    case 2: {
        const auto a = static_cast<uint32_t>(first);
        const auto b = static_cast<uint32_t>(second);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    default:
        return 0;
    }
}

// The toolkit's sort is not stable, so one comparison applies the criteria in turn.
int wxCALLBACK CompareRows(wxIntPtr first, wxIntPtr second, wxIntPtr /*unused*/)
{
    for (int level = 0; level < kCriteria; ++level) {
        const auto found = g_order->find(level);
        if (found == g_order->end())
            continue;
        const int result = CompareColumn(first, second, found->second.col);
        // The first criterion that separates the rows decides. With equal names and the types
        // "Map" and "Mod", level 1 gives -1; direction 1 keeps it and a direction of -1 makes it
        // 1.
        if (result != 0)
            return found->second.direction > 0 ? result : -result;
    }
    return 0;
}

} // namespace

wxBEGIN_EVENT_TABLE(FileListCtrl, CustomListCtrl)
    EVT_LIST_ITEM_RIGHT_CLICK(FileListCtrl::ID_LIST, FileListCtrl::OnListRightClick)
    EVT_LIST_COL_CLICK(FileListCtrl::ID_LIST, FileListCtrl::OnColClick)
wxEND_EVENT_TABLE()

FileListCtrl::FileListCtrl(wxWindow* parent, FileListDialog* dialog)
    : CustomListCtrl(parent, ID_LIST, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxLC_REPORT | wxLC_ALIGN_LEFT,
                     "FileListCtrl", kColumnCount, true, UserActions::ActionHighlight),
      m_parent_dialog(dialog)
{
    const char* const headers[kColumnCount] = {"Name", "Type", "Hash"};
    for (int column = 0; column < kColumnCount; ++column) {
        wxListItem item;
        item.SetText(wxGetTranslation(headers[column]));
        item.SetImage(ICON_EMPTY);
        InsertColumn(column, item, wxGetTranslation(headers[column]), true);
    }
    // Until a header is clicked, rows sort by name, then type, then hash, all ascending.
    m_sortorder[0] = {0, 1};
    m_sortorder[1] = {1, 1};
    m_sortorder[2] = {2, 1};
}

wxString FileListCtrl::TypeText(int type)
{
    return type == 0 ? _("Map") : _("Mod");
}

void FileListCtrl::GetSelectedHashes(wxArrayString& hashes) const
{
    // The search starts after the given item, so -1 includes the top row.
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        hashes.Add(wxString::Format("%lu", static_cast<unsigned long>(static_cast<uint32_t>(GetItemData(item)))));
}

void FileListCtrl::SetColumnWidths()
{
    // Fits each column to the texts present now, so it has to be called again after a refill.
    for (int column = 0; column < kColumnCount; ++column)
        SetColumnWidth(column, wxLIST_AUTOSIZE);
}

void FileListCtrl::Sort()
{
    g_dialog = m_parent_dialog;
    g_order = &m_sortorder;
    SortItems(CompareRows, 0);
}

void FileListCtrl::SetTipWindowText(long /*item_hit*/, const wxPoint& /*position*/)
{
    m_tiptext.clear();
}

void FileListCtrl::HighlightItem(long /*item*/)
{
}

void FileListCtrl::OnListRightClick(wxListEvent& /*event*/)
{
}

void FileListCtrl::OnColClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    // The toolkit reports -1 for a click beside the last header.
    if (column < 0 || column >= kColumnCount)
        return;
    ApplyHeaderClick(*this, m_sortorder, column, kCriteria);
    Sort();
}
