#include "downloads/maintorrenttab.h"

#include "core/conversion.h"
#include "downloads/filelistdialog.h"
#include "downloads/torrentlistctrl.h"
#include "downloads/torrentwrapper.h"
#include "ui/auimanagercontainer.h"
#include "widgets/colorbutton.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr double kMegabyte = 1048576.0;
constexpr float kKilobyte = 1024.0f;
constexpr int kSquareSize = 20;

// The RowStatus values the list names.
constexpr int kQueued = 1;
constexpr int kLeeching = 2;
constexpr int kSeeding = 0x81;

wxString StatusText(int status)
{
    switch (status) {
    case kSeeding:
        return _("seeding");
    case kLeeching:
        return _("leeching");
    case kQueued:
        return _("queued");
    default:
        return wxString();
    }
}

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

    m_main_sizer->Add(list_band, 2, wxEXPAND, 0);
    m_main_sizer->Add(info_band, 0, wxALL, 5);
    m_main_sizer->Add(buttons, 0, wxALL, 5);
    SetSizer(m_main_sizer);
    m_main_sizer->SetSizeHints(this);
    Layout();

    m_transfer_infos = torrent().CollectGuiInfos();
    TorrentListCtrl::SetInfoMap(&m_transfer_infos);
    m_torrent_list->Layout();
    for (auto& [key, info] : m_transfer_infos)
        if (key != kTransferTotalsKey)
            AddTransferRow(info);
    m_torrent_list->Sort();
}

MainTorrentTab::~MainTorrentTab()
{
    TorrentListCtrl::SetInfoMap(nullptr);
    if (m_file_list_dialog != nullptr)
        m_file_list_dialog->Destroy();
}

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

    m_torrent_list->SetSelectionRestorePoint();
    m_transfer_infos = downloads.CollectGuiInfos();
    const TransferInfo& totals = m_transfer_infos[kTransferTotalsKey];
    m_outgoing_label->SetLabel(wxString::Format(_("Total Outgoing: %.2f KB/s"), totals.outspeed / kKilobyte));
    m_incoming_label->SetLabel(wxString::Format(_("Total Incoming: %.2f KB/s"), totals.inspeed / kKilobyte));
    m_torrent_list->DeleteAllItems();
    // The comparisons read one map for every list: this page's, whatever another list set.
    TorrentListCtrl::SetInfoMap(&m_transfer_infos);
    for (auto& [key, info] : m_transfer_infos)
        if (key != kTransferTotalsKey)
            AddTransferRow(info);
    // Once after the rows are filled: the same order, without a sort per row.
    m_torrent_list->Sort();
    Layout();
    m_torrent_list->RestoreSelection();
}

void MainTorrentTab::AddTransferRow(TransferInfo& info)
{
    const long index = m_torrent_list->InsertItem(m_torrent_list->GetItemCount(), info.name);
    m_torrent_list->SetItemPtrData(index, static_cast<wxUIntPtr>(StringToValue<unsigned int>(info.hash)));
    FillTransferRow(index, info);
}

void MainTorrentTab::FillTransferRow(long index, TransferInfo& info)
{
    info.eta = -1;
    if (info.progress > 0 && info.inspeed > 0) {
        // A tiny rate gives more seconds than an int holds.
        const double seconds = static_cast<uint32_t>(info.filesize - info.downloaded) / static_cast<double>(info.inspeed);
        info.eta = seconds >= 2147483647.0 ? 2147483647 : static_cast<int>(seconds);
    }
    TorrentListCtrl& list = *m_torrent_list;
    list.SetItem(index, 0, info.name);
    list.SetItem(index, 1, info.numcopies > 0 ? FloatToString(info.numcopies) : _("not available"));
    list.SetItem(index, 2, FloatToString(static_cast<float>(info.downloaded / kMegabyte)));
    list.SetItem(index, 3, FloatToString(static_cast<float>(info.uploaded / kMegabyte)));
    list.SetItem(index, 4, StatusText(info.downloadstatus));
    list.SetItem(index, 5, FloatToString(info.progress * 100));
    list.SetItem(index, 6, FloatToString(info.outspeed / kKilobyte));
    list.SetItem(index, 7, FloatToString(info.inspeed / kKilobyte));
    list.SetItem(index, 8, (info.eta >= 0 ? IntToString(info.eta) : wxString("inf.")) + " s");
    list.SetItem(index, 9, wxString::Format("%.3f", info.filesize / kMegabyte));
}

void MainTorrentTab::OnCancelDownload(wxCommandEvent& /*event*/)
{
    torrent().RemoveTorrentByHash(wxString::Format("%ld", m_torrent_list->GetSelectedData()));
}

void MainTorrentTab::OnSearchFile(wxCommandEvent& /*event*/)
{
    m_file_list_dialog = new FileListDialog(this);
    m_file_list_dialog->Show();
}
