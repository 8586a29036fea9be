#ifndef VX_DOWNLOADS_MAINTORRENTTAB_H
#define VX_DOWNLOADS_MAINTORRENTTAB_H

// The main window's Downloads page: the transfers of the download system, the state of
// its link as a coloured square, the total rates, and Cancel Download, Publish new file
// (no action yet) and Search file.

#include "downloads/transferinfo.h"

#include <wx/scrolwin.h>

class ColorButton;
class FileListDialog;
class TorrentListCtrl;
class Ui;
class wxBoxSizer;
class wxButton;
class wxStaticText;

class MainTorrentTab : public wxScrolledWindow
{
public:
    enum {
        ID_CANCEL_BUTTON = 6000,
        ID_PUBLISH_BUTTON = 6001,
        ID_OUTGOING = 6004,
        ID_INCOMING = 6005,
        ID_SEARCH_BUTTON = 6006
    };

    MainTorrentTab(wxWindow* parent, Ui& ui);
    ~MainTorrentTab() override;

    // Buttons, status line, rates and rows, every 20th tick of the controller.
    void OnUpdate();

    TorrentListCtrl& GetList() { return *m_torrent_list; }

    // The rows of these records (the totals excepted), which the page keeps; the selection
    // is carried over by item data. The part of a refresh after the collection.
    void ShowTransfers(TransferInfoMap infos);
    const TransferInfoMap& GetTransfers() const { return m_transfer_infos; }

    // The record's ETA, which the list's cells and its sort read.
    static void FillTransferRow(TransferInfo& info);

private:
    // The list's rows anew from m_transfer_infos.
    void RebuildRows();
    void OnCancelDownload(wxCommandEvent& event);
    void OnSearchFile(wxCommandEvent& event);

    wxStaticText* m_incoming_label = nullptr;
    wxStaticText* m_outgoing_label = nullptr;
    wxStaticText* m_status_text = nullptr;
    wxButton* m_cancel_button = nullptr;
    wxButton* m_publish_button = nullptr;
    wxButton* m_search_button = nullptr;
    ColorButton* m_status_square = nullptr;
    TorrentListCtrl* m_torrent_list = nullptr;
    Ui& m_ui;
    TransferInfoMap m_transfer_infos;
    wxBoxSizer* m_main_sizer = nullptr;
    FileListDialog* m_file_list_dialog = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
