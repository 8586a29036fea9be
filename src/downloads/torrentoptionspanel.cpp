/*
 * Lays out the download settings as two radio groups and six number fields, and carries values
 * between them and the settings store. The constructor creates the controls first and then fills
 * them through OnRestore, the same path that later discards unsaved edits. Edits stay in the
 * controls until OnApply writes them all to the store and then has the torrent system take them
 * up. The mode numbers are translated in both directions here, so reading and writing must agree.
 */
#include "downloads/torrentoptionspanel.h"

#include "core/conversion.h"
#include "core/settings.h"
#include "downloads/torrentwrapper.h"
#include "ui/auimanagercontainer.h"

#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kBorder = 5;
// Pixels per scroll step in both directions; with a rate of 0 the window would not scroll.
constexpr int kScrollRate = 3;

void Add(wxSizer* sizer, wxWindow* window)
{
    sizer->Add(window, 0, wxALL, kBorder);
}

void Add(wxSizer* sizer, wxSizer* nested)
{
    sizer->Add(nested, 0, wxALL, kBorder);
}

wxStaticBoxSizer* Box(wxWindow* parent, const wxString& label)
{
    return new wxStaticBoxSizer(wxVERTICAL, parent, label);
}

// A label and its field on one line, in the given order.
wxTextCtrl* FieldRow(wxWindow* parent, wxSizer* box, int id, const wxString& label, bool label_first)
{
    // The sizer only places the two controls. They are children of `parent`, which destroys them,
    // and the row itself belongs to `box` once added.
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    wxTextCtrl* field = new wxTextCtrl(parent, id, wxEmptyString);
    wxStaticText* text = new wxStaticText(parent, wxID_ANY, label);
    if (label_first) {
        Add(row, text);
        Add(row, field);
    } else {
        Add(row, field);
        Add(row, text);
    }
    Add(box, row);
    return field;
}

void ShowNumber(wxTextCtrl* field, int value)
{
    field->SetValue(wxString::Format("%d", value));
}

int ReadNumber(const wxTextCtrl* field)
{
    return static_cast<int>(StringToLong(field->GetValue()));
}

} // namespace

wxBEGIN_EVENT_TABLE(TorrentOptionsPanel, wxScrolledWindow)
wxEND_EVENT_TABLE()

TorrentOptionsPanel::TorrentOptionsPanel(wxWindow* parent, Ui& ui)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL), m_ui(ui)
{
    RegisterPane(this, "torrentoptionspanel");
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* autostart = Box(this, _("Torrent system autostart"));
    // wxRB_GROUP opens a group that the following radio buttons join until the next one with that
    // style, so the creation order decides which buttons exclude each other. All three share one
    // id; their state is read through the member pointers.
    m_autostart_login = new wxRadioButton(this, ID_AUTOSTART_RADIO, _("at lobby connection (default)"),
                                          wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_autostart_start = new wxRadioButton(this, ID_AUTOSTART_RADIO, _("at lobby start"));
    m_autostart_manual = new wxRadioButton(this, ID_AUTOSTART_RADIO, _("manual"));
    Add(autostart, m_autostart_login);
    Add(autostart, m_autostart_start);
    Add(autostart, m_autostart_manual);
    // Possible this early because it touches only the three buttons just made. OnRestore sets them
    // again later.
    SetAutoStartRadio();
    Add(main, autostart);

    wxStaticBoxSizer* suspend = Box(this, _("At game start suspend mode"));
    // Opens the second group; without the style these two buttons would join the autostart group
    // and clear its choice.
    m_suspend_pause = new wxRadioButton(this, ID_SUSPEND_RADIO, _("Pause all torrents"), wxDefaultPosition,
                                        wxDefaultSize, wxRB_GROUP);
    m_suspend_throttle = new wxRadioButton(this, ID_SUSPEND_RADIO, _("Throttle speeds:"));
    Add(suspend, m_suspend_pause);
    Add(suspend, m_suspend_throttle);
    m_throttled_up = FieldRow(this, suspend, ID_THROTTLE_UP, _("upload (KB/s)"), true);
    m_throttled_down = FieldRow(this, suspend, ID_THROTTLE_DOWN, _("download (KB/s)"), true);
    Add(main, suspend);

    wxStaticBoxSizer* numbers = Box(this, _("Numbers"));
    m_maxup = FieldRow(this, numbers, ID_MAXUP, _("maximum upload speed in KB/sec(-1 for infinite)"), false);
    m_maxdown = FieldRow(this, numbers, ID_MAXDOWN, _("maximum download speed in KB/sec (-1 for infinite)"), false);
    m_port = FieldRow(this, numbers, ID_P2PPORT, _("port used for torrent connections"), false);
    m_maxconn = FieldRow(this, numbers, ID_MAXCONN, _("maximum number of concurrent connections"), false);
    Add(main, numbers);

    wxCommandEvent dummy;
    // Has to come after the last FieldRow call, because it writes to all six fields and both
    // groups. The event is only there to fit the signature and is not read.
    OnRestore(dummy);

    // From here the panel owns the main sizer and, through it, the nested ones.
    SetSizer(main);
    SetScrollRate(kScrollRate, kScrollRate);
    Layout();
}

// Mode 1 is lobby start and 2 is manual; 0 and any unknown number select the login button. Setting
// one button clears the others of its group. OnApply holds the reverse mapping.
void TorrentOptionsPanel::SetAutoStartRadio()
{
    switch (settings().GetTorrentAutoStartMode()) {
    case 1:
        m_autostart_start->SetValue(true);
        break;
    case 2:
        m_autostart_manual->SetValue(true);
        break;
    default:
        m_autostart_login->SetValue(true);
        break;
    }
}

void TorrentOptionsPanel::OnRestore(wxCommandEvent& /*event*/)
{
    Settings& store = settings();
    ShowNumber(m_maxconn, store.GetTorrentMaxConnections());
    ShowNumber(m_port, store.GetTorrentPort());
    ShowNumber(m_maxdown, store.GetTorrentDownloadRate());
    ShowNumber(m_maxup, store.GetTorrentUploadRate());
    ShowNumber(m_throttled_up, store.GetTorrentThrottledUploadRate());
    ShowNumber(m_throttled_down, store.GetTorrentThrottledDownloadRate());
    SetAutoStartRadio();
    // Any mode other than 0 shows as throttling. A stored 3, for example, selects that button and
    // is written back as 1 by the next OnApply.
    if (store.GetTorrentSuspendMode() != 0)
        m_suspend_throttle->SetValue(true);
    else
        m_suspend_pause->SetValue(true);
}

void TorrentOptionsPanel::OnApply(wxCommandEvent& /*event*/)
{
    Settings& store = settings();
    store.SetTorrentUploadRate(ReadNumber(m_maxup));
    store.SetTorrentDownloadRate(ReadNumber(m_maxdown));
    store.SetTorrentPort(ReadNumber(m_port));
    store.SetTorrentMaxConnections(ReadNumber(m_maxconn));
    store.SetTorrentThrottledUploadRate(ReadNumber(m_throttled_up));
    store.SetTorrentThrottledDownloadRate(ReadNumber(m_throttled_down));

    // Manual is assumed unless one of the other two buttons is set, giving 0 for login, 1 for
    // start and 2 for manual, as SetAutoStartRadio reads them.
    int mode = 2;
    if (m_autostart_login->GetValue())
        mode = 0;
    else if (m_autostart_start->GetValue())
        mode = 1;
    store.SetTorrentAutoStartMode(mode);
    store.SetTorrentSuspendMode(m_suspend_throttle->GetValue() ? 1 : 0);

    // Comes last, so that every new value is in the store before the torrent system is told to
    // update.
    torrent().UpdateSettings();
}
