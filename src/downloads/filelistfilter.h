#ifndef VX_DOWNLOADS_FILELISTFILTER_H
#define VX_DOWNLOADS_FILELISTFILTER_H

// The filter panel of the file search dialog: a name (a plain text or an extended regular
// expression, letter case ignored), a type (any, maps, games) and whether files already
// on disk are hidden. Every change refills the dialog's list once. Nothing is stored.

#include "downloads/torrenttable.h"

#include <wx/panel.h>

#include <memory>

class FileListDialog;
class wxCheckBox;
class wxChoice;
class wxRegEx;
class wxStaticText;
class wxTextCtrl;

class FileListFilter : public wxPanel
{
public:
    enum { ID_NAME_TEXT = 0, ID_TYPE_CHOICE = 1, ID_ONDISK_CHECK = 2 };

    FileListFilter(wxWindow* parent, wxWindowID id, FileListDialog* dialog, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~FileListFilter() override;

    bool RowPassesFilter(const TorrentTable::PRow& row);
    void OnChange();

private:
    void OnChangeName(wxCommandEvent& event);
    void OnChangeType(wxCommandEvent& event);
    void OnChangeOnDisk(wxCommandEvent& event);
    void CompileName();

    FileListDialog* m_dialog;
    wxStaticText* m_name_label = nullptr;
    wxTextCtrl* m_name_text = nullptr;
    std::unique_ptr<wxRegEx> m_name_expression;
    wxStaticText* m_type_label = nullptr;
    wxChoice* m_type_choice = nullptr;
    int m_type_filter = -1;
    wxCheckBox* m_on_disk_check = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
