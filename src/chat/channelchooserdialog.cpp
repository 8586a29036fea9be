/*
 * Wraps the channel panel in a dialog and passes channel calls on to it. The constructor restores
 * the stored position and size, the first showing centres the dialog if there was no position, and
 * the destructor stores both again.
 */
#include "chat/channelchooserdialog.h"

#include "chat/channelchooserpanel.h"
#include "core/settings.h"
#include "ui/uiutils.h"

#include <wx/sizer.h>

namespace {
const char* const kGeometryName = "CHANNELCHOOSER";
}

ChannelChooserDialog::ChannelChooserDialog(wxWindow* parent, wxWindowID id, const wxString& title, long style)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, style)
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    m_panel = new ChannelChooserPanel(this);
    sizer->Add(m_panel, 1, wxALL | wxEXPAND, 5);
    SetSizer(sizer);

    Settings& store = settings();
    const wxPoint pos = store.GetWindowPos(kGeometryName, wxDefaultPosition);
    const wxSize size = store.GetWindowSize(kGeometryName, wxSize(470, 400));
    SetSize(pos.x, pos.y, size.x, size.y, wxSIZE_AUTO);
    Layout();
    // The default position doubles as the sign that nothing was stored; centring is then left to
    // Show.
    m_placed = pos != wxDefaultPosition;
}

bool ChannelChooserDialog::Show(bool show)
{
    // Done once only, so a dialog that was moved and hidden reappears where the user left it.
    if (show && !m_placed) {
        CentreOnParent();
        m_placed = true;
    }
    return wxDialog::Show(show);
}

ChannelChooserDialog::~ChannelChooserDialog()
{
    SaveWindowGeometry(kGeometryName, *this);
}

void ChannelChooserDialog::ClearChannels()
{
    m_panel->ClearChannels();
}

void ChannelChooserDialog::AddChannel(const wxString& name, int usercount, const wxString& topic)
{
    m_panel->AddChannel(name, usercount, topic);
    FitInside();
    Layout();
}
