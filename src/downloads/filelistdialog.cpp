/*
 * Builds the file search window and fills its list. The constructor takes the rows from the
 * torrent table, keyed by hash text, and UpdateList shows those that pass the filter panel. Each
 * list item carries its hash as a number, through which the list finds its row again by
 * GetRowByHash. OnDownload turns the selected items back into hash texts and requests each file.
 */
#include "downloads/filelistdialog.h"

#include "content/icorvane.h"
#include "downloads/filelistctrl.h"
#include "downloads/filelistfilter.h"
#include "downloads/torrentwrapper.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <exception>

namespace {
constexpr int kUnknownHash = 7;
}

wxBEGIN_EVENT_TABLE(FileListDialog, wxDialog)
    EVT_BUTTON(FileListDialog::ID_DOWNLOAD_BUTTON, FileListDialog::OnDownload)
wxEND_EVENT_TABLE()

FileListDialog::FileListDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Search and download files"), wxDefaultPosition, wxSize(800, 600),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxCLIP_CHILDREN)
{
    m_count_label = new wxStaticText(this, wxID_ANY, _("Files displayed"));
    m_list = new FileListCtrl(this, this);
    // m_filter gets its value only when the panel's constructor has returned, so a refill
    // requested from inside it takes the early exit in UpdateList.
    m_filter = new FileListFilter(this, wxID_ANY, this);
    m_download_button = new wxButton(this, ID_DOWNLOAD_BUTTON, _("Download selected"), wxDefaultPosition,
                                     wxSize(-1, 28));
    // The rows must be in place before UpdateList, which reads only m_rows. This is the first real
    // fill, now that list and panel both exist.
    m_rows = torrent().GetTorrentTable().RowsByHash();
    UpdateList();

    m_main_sizer = new wxBoxSizer(wxVERTICAL);
    auto* list_band = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 here and for the band gives the list the extra height when the window grows;
    // the other bands keep theirs.
    list_band->Add(m_list, 1, wxEXPAND | wxALL, 5);
    m_main_sizer->Add(list_band, 1, wxEXPAND | wxALL, 5);
    m_main_sizer->Add(new wxBoxSizer(wxHORIZONTAL), 0, wxEXPAND | wxALL, 5);
    auto* filter_band = new wxBoxSizer(wxVERTICAL);
    filter_band->Add(m_filter, 0, wxEXPAND | wxALL, 5);
    m_main_sizer->Add(filter_band, 0, wxEXPAND | wxALL, 5);
    auto* button_band = new wxBoxSizer(wxHORIZONTAL);
    button_band->Add(m_download_button, 0, wxALIGN_LEFT);
    m_main_sizer->Add(button_band, 0, wxEXPAND | wxALL, 5);
    m_main_sizer->Add(m_count_label, 0, wxEXPAND | wxALL, 5);
    SetSizer(m_main_sizer);
    Layout();
}

FileListDialog::~FileListDialog() = default;

void FileListDialog::UpdateList()
{
    // The filter panel asks for a refill while it is being made, before the list exists.
    if (m_list == nullptr || m_filter == nullptr) {
        if (m_count_label != nullptr)
            m_count_label->SetLabel(wxString::Format(_("%u files displayed"), 0u));
        return;
    }
    // The list is rebuilt from nothing, so a selection does not survive a refill.
    m_list->DeleteAllItems();
    unsigned int count = 0;
    for (const auto& [hash, row] : m_rows) {
        if (!row.ok())
            continue;
        // Stays false for a type other than 0 or 1.
        bool present = false;
        if (row->type == 0)
            present = corvane().MapExists(row->name, row->hash);
        else if (row->type == 1)
            present = corvane().ModExists(row->name, row->hash);
        // Updated before AddTorrentRow applies the filter, so a filter that looks at this flag
        // sees the current state.
        row->SetContentLocal(present);
        // Only rows really added are counted, so the label leaves out those the filter rejects.
        if (AddTorrentRow(row))
            ++count;
    }
    m_count_label->SetLabel(wxString::Format(_("%u files displayed"), count));
    m_list->SetColumnWidths();
}

bool FileListDialog::AddTorrentRow(const TorrentTable::PRow& row)
{
    if (!row.ok() || !m_filter->RowPassesFilter(row))
        return false;
    try {
        // Inserting at the item count appends the row; the returned index then addresses its other
        // columns.
        const long index = m_list->InsertItem(m_list->GetItemCount(), row->name);
        m_list->SetItem(index, 1, FileListCtrl::TypeText(row->type));
        m_list->SetItem(index, 2, row->hash);
        unsigned long value = 0;
        row->hash.ToULong(&value);
        // Links the item to its row: the hash "123" is stored as 123, and FileListCtrl formats it
        // as "123" again to find the key in m_rows.
        m_list->SetItemPtrData(index, static_cast<wxUIntPtr>(value));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TorrentTable::PRow FileListDialog::GetRowByHash(const wxString& hash) const
{
    // An unknown hash gives an empty pointer, so callers must test ok() before using the row.
    const auto found = m_rows.find(hash);
    return found == m_rows.end() ? TorrentTable::PRow() : found->second;
}

wxString FileListDialog::GetCountText() const
{
    return m_count_label->GetLabel();
}

void FileListDialog::OnDownload(wxCommandEvent& /*event*/)
{
    wxArrayString hashes;
    // The hashes are collected before the first request, so the loop does not depend on the
    // selection staying as it is.
    m_list->GetSelectedHashes(hashes);
    for (const wxString& hash : hashes) {
        // An unknown hash is logged and the remaining files are still requested.
        if (torrent().RequestFileByHash(hash) == kUnknownHash)
            wxLogError("%s", _("unknown hash ") + hash);
    }
}
