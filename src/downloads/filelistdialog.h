#ifndef VX_DOWNLOADS_FILELISTDIALOG_H
#define VX_DOWNLOADS_FILELISTDIALOG_H

// "Search and download files": the files the download tracker had announced when the
// dialog opened, narrowed by the filter panel, and the selected ones requested from the
// download system. The rows are shared with the torrent table, so later status changes
// show; files announced or withdrawn later do not. Not modal; closing it hides it.

#include "downloads/torrenttable.h"

#include <wx/dialog.h>

class FileListCtrl;
class FileListFilter;
class wxBoxSizer;
class wxButton;
class wxStaticText;

class FileListDialog : public wxDialog
{
public:
    enum { ID_DOWNLOAD_BUTTON = 5999 };

    explicit FileListDialog(wxWindow* parent);
    ~FileListDialog() override;

    void UpdateList();
    bool AddTorrentRow(const TorrentTable::PRow& row);
    TorrentTable::PRow GetRowByHash(const wxString& hash) const;

    FileListCtrl& GetList() { return *m_list; }
    FileListFilter& GetFilter() { return *m_filter; }
    wxString GetCountText() const;

private:
    void OnDownload(wxCommandEvent& event);

    wxBoxSizer* m_main_sizer = nullptr;
    FileListCtrl* m_list = nullptr;
    TorrentTable::HashIndex m_rows;
    FileListFilter* m_filter = nullptr;
    wxStaticText* m_count_label = nullptr;
    wxButton* m_download_button = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
