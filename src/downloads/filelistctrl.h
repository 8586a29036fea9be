#ifndef VX_DOWNLOADS_FILELISTCTRL_H
#define VX_DOWNLOADS_FILELISTCTRL_H

// The file search dialog's list: Name, Type and Hash of the tracker's files, several rows
// selectable, sorted by up to three criteria picked by clicking headers. Each row's item
// data is its file's hash value, whose decimal text finds the row in the dialog.

#include "widgets/customlistctrl.h"

#include <wx/arrstr.h>

class FileListDialog;

class FileListCtrl : public CustomListCtrl
{
public:
    enum { ID_LIST = 5999 };
    static constexpr int kColumnCount = 3;

    FileListCtrl(wxWindow* parent, FileListDialog* dialog);

    // The hash texts of the selected rows, from the top row down.
    void GetSelectedHashes(wxArrayString& hashes) const;
    void SetColumnWidths();
    void Sort();

    const SortOrder& GetSortOrder() const { return m_sortorder; }

    // The Type column's text of a row type.
    static wxString TypeText(int type);

protected:
    void SetTipWindowText(long item_hit, const wxPoint& position) override;
    void HighlightItem(long item) override;

private:
    void OnListRightClick(wxListEvent& event);
    void OnColClick(wxListEvent& event);

    FileListDialog* m_parent_dialog;

    wxDECLARE_EVENT_TABLE();
};

#endif
