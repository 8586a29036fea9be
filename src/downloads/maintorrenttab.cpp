/*
 * Lays out the Downloads page and refreshes it from the download system. OnUpdate sets the buttons
 * and the status, then passes a fresh collection of records to ShowTransfers, which stores it,
 * shows the totals and has RebuildRows hand the keys to the list. The list gets keys only and
 * looks the records up through the map pointer given to SetInfoMap. That map must therefore stay
 * alive and be filled in before the rows are set.
 */
#include "downloads/maintorrenttab.h"

#include "downloads/filelistdialog.h"
#include "downloads/torrentlistctrl.h"
#include "downloads/torrentwrapper.h"
#include "ui/auimanagercontainer.h"
#include "widgets/colorbutton.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>
#include <vector>

namespace {

constexpr float kKilobyte = 1024.0f;
constexpr int kSquareSize = 20;

} // namespace

wxBEGIN_EVENT_TABLE(MainTorrentTab, wxPanel)
    EVT_BUTTON(MainTorrentTab::ID_CANCEL_BUTTON, MainTorrentTab::OnCancelDownload)
    EVT_BUTTON(MainTorrentTab::ID_SEARCH_BUTTON, MainTorrentTab::OnSearchFile)
wxEND_EVENT_TABLE()

MainTorrentTab::MainTorrentTab(wxWindow* parent, Ui& ui)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL), m_ui(ui)
{
    RegisterPane(this, "maintorrenttab");
    m_main_sizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* list_band = new wxBoxSizer(wxVERTICAL);
    wxStaticText* caption = new wxStaticText(this, ID_OUTGOING, _("Transfers in progress: "));
    m_torrent_list = new TorrentListCtrl(this, m_ui);
    list_band->Add(caption, 0, wxALL, 5);
    list_band->Add(m_torrent_list, 2, wxEXPAND | wxALL, 5);

    m_outgoing_label = new wxStaticText(this, ID_OUTGOING, _("Total Outgoing: "));
    m_incoming_label = new wxStaticText(this, ID_INCOMING, _("Total Incoming: "));
    // Serves as a coloured lamp only: the event table has no entry for it, and OnUpdate sets its
    // colour.
    m_status_square = new ColorButton(this, wxID_ANY, wxBitmap(kSquareSize, kSquareSize), wxDefaultPosition,
                                      wxSize(kSquareSize, kSquareSize), wxBORDER_NONE, wxDefaultValidator, "button");
    m_status_text = new wxStaticText(this, wxID_ANY, _("unknown"));
    m_cancel_button = new wxButton(this, ID_CANCEL_BUTTON, _("Cancel Download"));
    m_publish_button = new wxButton(this, ID_PUBLISH_BUTTON, _("Publish new file"));
    m_search_button = new wxButton(this, ID_SEARCH_BUTTON, _("Search file"));

    wxBoxSizer* info_band = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* totals = new wxBoxSizer(wxHORIZONTAL);
    totals->Add(m_outgoing_label, 1, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    totals->Add(m_incoming_label, 1, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    wxBoxSizer* status = new wxBoxSizer(wxHORIZONTAL);
    status->Add(m_status_square, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    status->Add(m_status_text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
    info_band->Add(totals, 0, wxALL, 5);
    info_band->Add(status, 1, wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : {m_cancel_button, m_publish_button, m_search_button})
        buttons->Add(button, 1, wxALIGN_BOTTOM | wxALL, 5);

    // The list's band alone has a proportion, so it takes all the spare height while the status
    // line and the buttons keep their own.
    m_main_sizer->Add(list_band, 2, wxEXPAND, 0);
    m_main_sizer->Add(info_band, 0, wxALL, 5);
    m_main_sizer->Add(buttons, 0, wxALL, 5);
    SetSizer(m_main_sizer);
    m_main_sizer->SetSizeHints(this);
    Layout();

    // What a download system not yet linked to its tracker reports: no transfer, nothing
    // moved. The session itself starts with the first tick, after the window is shown.
    m_transfer_infos[kTransferTotalsKey].downloadstatus = ROW_LEECHING;
    TorrentListCtrl::SetInfoMap(&m_transfer_infos);
    m_torrent_list->Layout();
    // The totals record is the only one so far and gets no row, so the list starts empty.
    RebuildRows();
}

MainTorrentTab::~MainTorrentTab()
{
    // The records go before the list, a child destroyed later: it keeps no pointer to them.
    TorrentListCtrl::SetInfoMap(nullptr);
    m_torrent_list->SetRows({});
    if (m_file_list_dialog != nullptr)
        m_file_list_dialog->Destroy();
}

// The buttons follow the link to the tracker, while the square and its text follow the system's
// status. These are two separate queries, so neither should be derived from the other.
void MainTorrentTab::OnUpdate()
{
    TorrentWrapper& downloads = torrent();
    const bool linked = downloads.IsConnectedToTorrentSystem();
    for (wxButton* button : {m_cancel_button, m_publish_button, m_search_button})
        button->Enable(linked);

    switch (downloads.GetTorrentSystemStatus()) {
    case TORRENT_SYSTEM_UP:
        m_status_square->SetColor(wxColour(0, 255, 0));
        m_status_text->SetLabel(_("Status: connected"));
        break;
    case TORRENT_SYSTEM_INGAME:
        m_status_square->SetColor(wxColour(0, 0, 255));
        m_status_text->SetLabel(_("Status: throttled or paused (ingame)"));
        break;
    case TORRENT_SYSTEM_DOWN:
        m_status_square->SetColor(wxColour(255, 0, 0));
        m_status_text->SetLabel(_("Status: not connected"));
        break;
    default:
        m_status_square->SetColor(wxColour(255, 255, 255));
        m_status_text->SetLabel(_("Status: unknown"));
        break;
    }

    ShowTransfers(downloads.CollectGuiInfos());
}

void MainTorrentTab::ShowTransfers(TransferInfoMap infos)
{
    // Must come before the records and rows are replaced, while the list still knows which row is
    // selected; RestoreSelection at the end relies on it.
    m_torrent_list->SetSelectionRestorePoint();
    m_transfer_infos = std::move(infos);
    // If the collection has no totals, this lookup adds a default record under their key. The
    // rates are divided by 1024 for display: 1536 is shown as 1.50 KB/s.
    const TransferInfo& totals = m_transfer_infos[kTransferTotalsKey];
    m_outgoing_label->SetLabel(wxString::Format(_("Total Outgoing: %.2f KB/s"), totals.outspeed / kKilobyte));
    m_incoming_label->SetLabel(wxString::Format(_("Total Incoming: %.2f KB/s"), totals.inspeed / kKilobyte));
    // The list reads one map for every list: this page's, whatever another list set.
    TorrentListCtrl::SetInfoMap(&m_transfer_infos);
    RebuildRows();
    // The new label texts may differ in width from the old ones, so the sizers have to place them
    // again.
    Layout();
    m_torrent_list->RestoreSelection();
}

void MainTorrentTab::RebuildRows()
{
    std::vector<uint32_t> keys;
    keys.reserve(m_transfer_infos.size());
    for (auto& [key, info] : m_transfer_infos) {
        // The totals share the map with the real transfers under a reserved key and must not show
        // up as a row.
        if (key == kTransferTotalsKey)
            continue;
        // Writes into the stored record itself, since the loop variable is a reference; on a copy
        // the ETA would be lost to the list.
        FillTransferRow(info);
        keys.push_back(static_cast<uint32_t>(key));
    }
    // One sort, after every ETA is in.
    m_torrent_list->SetRows(std::move(keys));
}

// The ETA is the number of bytes left divided by the incoming rate, in whole seconds. With
// 10,000,000 bytes in all, 4,000,000 downloaded and a rate of 50,000, it is 120. It stays at -1,
// meaning unknown, while there is no progress or no incoming data, which also rules out a division
// by zero.
void MainTorrentTab::FillTransferRow(TransferInfo& info)
{
    info.eta = -1;
    if (info.progress > 0 && info.inspeed > 0) {
        // A tiny rate gives more seconds than an int holds.
        const double seconds = static_cast<uint32_t>(info.filesize - info.downloaded) / static_cast<double>(info.inspeed);
        // With 3,000,000 bytes left at a rate of 0.001 the result is 3,000,000,000 seconds, which
        // is capped at the largest int; converting such a value directly would be undefined.
        info.eta = seconds >= 2147483647.0 ? 2147483647 : static_cast<int>(seconds);
    }
}

void MainTorrentTab::OnCancelDownload(wxCommandEvent& /*event*/)
{
    // The download system is asked by hash in decimal text, so item data of 12345 is sent as
    // "12345". The row is not removed here: it goes when a later refresh brings records without
    // it.
    torrent().RemoveTorrentByHash(wxString::Format("%ld", m_torrent_list->GetSelectedData()));
}

void MainTorrentTab::OnSearchFile(wxCommandEvent& /*event*/)
{
    // Show returns at once, so the dialog outlives this handler. The pointer is kept for the
    // destructor, which destroys the dialog along with the page.
    m_file_list_dialog = new FileListDialog(this);
    m_file_list_dialog->Show();
}
